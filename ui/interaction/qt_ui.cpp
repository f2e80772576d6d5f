// QtUi: each Ui call as a modal Qt dialog. Texts from the program arrive in
// UTF-8 and go to Qt as plain text (no markup is interpreted).

#include "ui/interaction/qt_ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QVBoxLayout>

#include "ui/kit/progress_dialog.h"
#include "ui/preview/sheet_preview.h"

namespace vadrel::ui {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A button's accessible name is its caption without the mnemonic marker.
void NameAfterCaption(QAbstractButton* button) {
  QString caption = button->text();
  caption.remove(QRegularExpression(QStringLiteral("&(?!&)")));
  button->setAccessibleName(caption);
}

// Runs a message box; the button the user pressed (NoButton when the box was
// closed without one).
QMessageBox::StandardButton RunBox(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                   const std::string& text, QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton default_button) {
  QMessageBox box(icon, title, Q(text), buttons, parent);
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(default_button);
  if (buttons.testFlag(QMessageBox::No)) box.setEscapeButton(QMessageBox::No);
  for (QAbstractButton* button : box.buttons()) NameAfterCaption(button);
  box.exec();
  return box.standardButton(box.clickedButton());
}

QString TitleOr(const std::string& title, const QString& fallback) {
  return title.empty() ? fallback : Q(title);
}

}  // namespace

void QtUi::Info(const std::string& text, const std::string& title) {
  RunBox(parent_, QMessageBox::Information, TitleOr(title, tr("Información")), text, QMessageBox::Ok,
         QMessageBox::Ok);
}

void QtUi::Warning(const std::string& text, const std::string& title) {
  RunBox(parent_, QMessageBox::Warning, TitleOr(title, tr("Advertencia")), text, QMessageBox::Ok,
         QMessageBox::Ok);
}

void QtUi::Stop(const std::string& text, const std::string& title) {
  RunBox(parent_, QMessageBox::Critical, TitleOr(title, tr("Error")), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtUi::YesNo(const std::string& text, const std::string& title) {
  return RunBox(parent_, QMessageBox::Question, TitleOr(title, tr("Pregunta")), text,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

QString QtUi::FileFilter(const std::string& filter) {
  const QStringList parts = Q(filter).split(QLatin1Char('|'));
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QStringList patterns =
        parts[i + 1].split(QRegularExpression(QStringLiteral("[;,\\s]+")), Qt::SkipEmptyParts);
    if (patterns.isEmpty()) continue;
    filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(QLatin1Char(' ')));
  }
  return filters.join(QStringLiteral(";;"));
}

std::string QtUi::ChooseFile(const FileChoice& choice) {
  QFileDialog dialog(parent_, Q(choice.title), Q(choice.folder), FileFilter(choice.filter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (choice.purpose == FileChoice::Purpose::kSave) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return dialog.selectedFiles().constFirst().toStdString();
}

std::optional<std::string> QtUi::InputText(const std::string& title, const std::string& prompt,
                                           const std::string& value) {
  QDialog dialog(parent_);
  dialog.setWindowTitle(Q(title));
  auto* label = new QLabel(Q(prompt), &dialog);
  label->setTextFormat(Qt::PlainText);
  auto* edit = new QLineEdit(Q(value), &dialog);
  edit->setAccessibleName(Q(prompt));
  edit->setMinimumWidth(320);
  label->setBuddy(edit);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* accept = buttons->addButton(tr("Aceptar"), QDialogButtonBox::AcceptRole);
  QPushButton* cancel = buttons->addButton(tr("Cancelar"), QDialogButtonBox::RejectRole);
  NameAfterCaption(accept);
  NameAfterCaption(cancel);
  accept->setDefault(true);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(label);
  layout->addWidget(edit);
  layout->addWidget(buttons);
  edit->selectAll();
  edit->setFocus();
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return edit->text().toStdString();
}

void QtUi::RunWithProgress(const std::string& title, const std::string& text,
                           const std::function<void(Progress& bar)>& work) {
  ProgressDialog dialog(Q(title), Q(text), parent_);
  dialog.Run(work);
}

void QtUi::ShowSheet(const Sheet& sheet) { ShowSheetPreview(sheet, parent_); }

}  // namespace vadrel::ui
