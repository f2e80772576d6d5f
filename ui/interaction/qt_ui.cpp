// QtUi: each Ui call as a modal Qt dialog. Texts from the program arrive in
// UTF-8 and go to Qt as plain text (no markup is interpreted).

#include "ui/interaction/qt_ui.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QProcess>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QVBoxLayout>

#include "ui/kit/message_box.h"
#include "ui/kit/progress_dialog.h"
#include "ui/preview/sheet_preview.h"
#include "ui/reports/report_list_dialog.h"

namespace vadrel::ui {
namespace {

// fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// An empty title gives the fallback; any other title is used as given.
QString TitleOr(const std::string& title, const QString& fallback) {
  return title.empty() ? fallback : Q(title);
}

}  // namespace

void QtUi::Info(const std::string& text, const std::string& title) {
  RunMessageBox(parent_, QMessageBox::Information, TitleOr(title, tr("Información")), text, QMessageBox::Ok,
         QMessageBox::Ok);
}

void QtUi::Warning(const std::string& text, const std::string& title) {
  RunMessageBox(parent_, QMessageBox::Warning, TitleOr(title, tr("Advertencia")), text, QMessageBox::Ok,
         QMessageBox::Ok);
}

void QtUi::Stop(const std::string& text, const std::string& title) {
  RunMessageBox(parent_, QMessageBox::Critical, TitleOr(title, tr("Error")), text, QMessageBox::Ok, QMessageBox::Ok);
}

// Any answer but Yes gives false, and No is the default button, so Enter or Escape means no.
bool QtUi::YesNo(const std::string& text, const std::string& title) {
  return RunMessageBox(parent_, QMessageBox::Question, TitleOr(title, tr("Pregunta")), text,
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// "Calculos | *.MEC |" splits into "Calculos ", " *.MEC " and an empty part. At i = 0 this gives
// "Calculos (*.MEC)". At i = 2 the test 3 < 3 fails, so a trailing unpaired part is ignored.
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

// Returns an empty string on cancel or when nothing was selected; otherwise the first selected
// path.
std::string QtUi::ChooseFile(const FileChoice& choice) {
  QFileDialog dialog(parent_, Q(choice.title), Q(choice.folder), FileFilter(choice.filter));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  if (choice.purpose == FileChoice::Purpose::kSave) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets a save name a file that does not exist yet.
    dialog.setFileMode(QFileDialog::AnyFile);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return dialog.selectedFiles().constFirst().toStdString();
}

// Returns nullopt on cancel; an accepted empty line gives an empty string, not nullopt.
std::optional<std::string> QtUi::InputText(const std::string& title, const std::string& prompt,
                                           const std::string& value) {
  QDialog dialog(parent_);
  dialog.setWindowTitle(Q(title));
  auto* label = new QLabel(Q(prompt), &dialog);
  // Plain text, so markup in the prompt is shown as typed.
  label->setTextFormat(Qt::PlainText);
  auto* edit = new QLineEdit(Q(value), &dialog);
  edit->setAccessibleName(Q(prompt));
  edit->setMinimumWidth(320);
  // The buddy lets a mnemonic in the prompt move the focus to the edit.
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
  // All the text is selected, so typing replaces the given value.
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

std::string QtUi::ChooseFromList(const ListChoice& choice) { return ChooseFromReportList(choice, parent_); }

// No arguments are passed. ForwardedChannels sends the program's output to this process's own
// stdout and stderr.
Status QtUi::RunAndWait(const std::string& program, const std::string& working_folder) {
  QProcess process;
  process.setProgram(Q(program));
  process.setArguments({});
  process.setWorkingDirectory(Q(working_folder));
  process.setProcessChannelMode(QProcess::ForwardedChannels);

  // Every window that takes input now is disabled for the run and enabled
  // again after it.
  QList<QPointer<QWidget>> disabled;
  // Only visible, enabled windows are recorded, so a window that was already disabled stays
  // disabled afterwards.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && w->isEnabled()) {
      w->setEnabled(false);
      disabled.append(w);
    }
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QEventLoop loop;
  bool failed_to_start = false;
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  // Only FailedToStart ends the wait here; other errors are followed by finished, which quits the
  // loop.
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) {
      failed_to_start = true;
      loop.quit();
    }
  });
  process.start();
  process.closeWriteChannel();  // the runner reads nothing from the program
  // The loop is entered only while the process still runs. If it already failed or ended, the quit
  // came before exec and would be lost, and exec would never return.
  if (!failed_to_start && process.state() != QProcess::NotRunning) loop.exec();
  QApplication::restoreOverrideCursor();
  // A window destroyed during the run reads as null through QPointer and is skipped.
  for (const QPointer<QWidget>& w : disabled) {
    if (w) w->setEnabled(true);
  }

  // The failure is checked both by the flag and by error(), so a start failure is caught whether
  // or not the loop ran.
  if (failed_to_start || process.error() == QProcess::FailedToStart) {
    return Status::IOError(program + ": no se pudo ejecutar: " + process.errorString().toStdString());
  }
  // A crash is checked before the exit code, which means nothing after a crash.
  if (process.exitStatus() == QProcess::CrashExit) {
    return Status::IOError(program + ": termino de forma anormal");
  }
  if (process.exitCode() != 0) {
    return Status::IOError(program + ": termino con el estado " + std::to_string(process.exitCode()));
  }
  return Status::Ok();
}

}  // namespace vadrel::ui
