// The settings dialog: every value in one form, "Aceptar" and "Cancelar".

#include "ui/runner/settings_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vadrel::ui {
namespace {

// One decimal, steps of half a millimetre. The value is set after the range, so a saved value
// outside [low, high] shows as the nearer bound, and settings() then returns that bound.
QDoubleSpinBox* MmBox(const char* name, double low, double high, double value, QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setRange(low, high);
  box->setDecimals(1);
  box->setSingleStep(0.5);
  box->setSuffix(QStringLiteral(" mm"));
  box->setValue(value);
  return box;
}

}  // namespace

RunnerSettingsDialog::RunnerSettingsDialog(const app::RunnerSettings& settings, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(tr("Configuración general de reportes"));
  auto* layout = new QVBoxLayout(this);

  auto* printing = new QGroupBox(tr("Impresión"), this);
  auto* form = new QFormLayout(printing);
  printer_ = new QComboBox(printing);
  printer_->setObjectName(QStringLiteral("printer"));
  // Empty data stands for the default printer; settings() returns it as an empty name.
  printer_->addItem(tr("(impresora predeterminada)"), QString());
  for (const QString& name : QPrinterInfo::availablePrinterNames()) printer_->addItem(name, name);
  const QString current = QString::fromStdString(settings.printer);
  // A saved printer that is no longer installed is still listed, so accepting the dialog doesn't
  // lose it.
  if (!current.isEmpty() && printer_->findData(current) < 0) printer_->addItem(current, current);
  // std::max turns a not-found -1 into the first entry.
  printer_->setCurrentIndex(std::max(0, printer_->findData(current)));
  form->addRow(tr("Impresora:"), printer_);

  paper_ = new QComboBox(printing);
  paper_->setObjectName(QStringLiteral("paper"));
  // The data are the settings' paper constants, which ReportPageLayout compares against.
  paper_->addItem(tr("La del formato"), QString::fromLatin1(app::kPaperFormat));
  paper_->addItem(tr("Carta"), QString::fromLatin1(app::kPaperLetter));
  paper_->addItem(tr("Oficio (legal)"), QString::fromLatin1(app::kPaperLegal));
  paper_->addItem(tr("A4"), QString::fromLatin1(app::kPaperA4));
  // A paper value not in the list shows as the format's own paper.
  paper_->setCurrentIndex(std::max(0, paper_->findData(QString::fromStdString(settings.paper))));
  form->addRow(tr("Papel:"), paper_);
  layout->addWidget(printing);

  auto* margins = new QGroupBox(tr("Márgenes de la impresora"), this);
  auto* margin_form = new QFormLayout(margins);
  margin_left_ = MmBox("marginLeft", 0, app::kMaxRunnerMargin, settings.margin_left, margins);
  margin_top_ = MmBox("marginTop", 0, app::kMaxRunnerMargin, settings.margin_top, margins);
  margin_right_ = MmBox("marginRight", 0, app::kMaxRunnerMargin, settings.margin_right, margins);
  margin_bottom_ = MmBox("marginBottom", 0, app::kMaxRunnerMargin, settings.margin_bottom, margins);
  margin_form->addRow(tr("Izquierdo:"), margin_left_);
  margin_form->addRow(tr("Superior:"), margin_top_);
  margin_form->addRow(tr("Derecho:"), margin_right_);
  margin_form->addRow(tr("Inferior:"), margin_bottom_);
  layout->addWidget(margins);

  auto* offset = new QGroupBox(tr("Desplazamiento para papel preimpreso"), this);
  auto* offset_form = new QFormLayout(offset);
  // Offsets may be negative, within ±kMaxRunnerOffset.
  offset_x_ = MmBox("offsetX", -app::kMaxRunnerOffset, app::kMaxRunnerOffset, settings.offset_x, offset);
  offset_y_ = MmBox("offsetY", -app::kMaxRunnerOffset, app::kMaxRunnerOffset, settings.offset_y, offset);
  offset_x_->setToolTip(tr("Positivo mueve todo a la derecha"));
  offset_y_->setToolTip(tr("Positivo mueve todo hacia abajo"));
  offset_form->addRow(tr("Horizontal:"), offset_x_);
  offset_form->addRow(tr("Vertical:"), offset_y_);
  layout->addWidget(offset);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Spanish texts for the two standard buttons.
  buttons->button(QDialogButtonBox::Ok)->setText(tr("Aceptar"));
  buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancelar"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// Read from the widgets at call time, so it holds the values as they stand, accepted or not.
app::RunnerSettings RunnerSettingsDialog::settings() const {
  app::RunnerSettings s;
  s.printer = printer_->currentData().toString().toStdString();
  s.paper = paper_->currentData().toString().toStdString();
  s.margin_left = margin_left_->value();
  s.margin_top = margin_top_->value();
  s.margin_right = margin_right_->value();
  s.margin_bottom = margin_bottom_->value();
  s.offset_x = offset_x_->value();
  s.offset_y = offset_y_->value();
  return s;
}

app::RunnerSettings LoadRunnerSettings(FileSystem& fs, Ui& ui, const std::string& program_folder) {
  app::RunnerSettings settings;
  // After a failed read the settings are returned as the read left them, with a warning.
  Status st = app::ReadRunnerSettings(fs, program_folder, &settings);
  if (!st.ok()) {
    ui.Warning("No se pudo leer la configuración de reportes; se usan los valores de fábrica.\n" + st.message());
  }
  return settings;
}

Status EditRunnerSettings(FileSystem& fs, Ui& ui, const std::string& program_folder, QWidget* parent) {
  RunnerSettingsDialog dialog(LoadRunnerSettings(fs, ui, program_folder), parent);
  // A cancelled dialog writes nothing and is Ok.
  if (dialog.exec() != QDialog::Accepted) return Status::Ok();
  return app::WriteRunnerSettings(fs, program_folder, dialog.settings());
}

}  // namespace vadrel::ui
