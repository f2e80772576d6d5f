// ImprovementsDialog: improvement rows 2 to 20 of a deductions family
// (dialog Mejoras_Grales, "Otras Mejoras o Construcciones del Terreno"):
// date, amount and "Depreciar" per row, written straight into the arrays.
#pragma once

#include <memory>

#include "app/sale/deductions.h"
#include "ui/kit/gradient_dialog.h"
#include "app/program/program.h"

class QCheckBox;

namespace Ui {
class Mejoras_Grales;
}

namespace vadrel::ui {

class BitmapButton;
class DateField;
class ListElementBinding;
class MaskedField;

class ImprovementsDialog : public GradientDialog {
  Q_OBJECT

 public:
  static constexpr int kFirstRow = 2;

  ImprovementsDialog(app::Program& program, app::DeductionFamily family, QWidget* parent = nullptr);
  ~ImprovementsDialog() override;

  // Row 2 to 20.
  DateField* dateField(int row) const;
  MaskedField* amountField(int row) const;
  QCheckBox* depreciateBox(int row) const;
  BitmapButton* acceptButton() const;

  // There is no cancel: every way out keeps what was typed, the entry being
  // typed included when it is accepted.
  void done(int result) override;

 private:
  std::unique_ptr<::Ui::Mejoras_Grales> form_;
  ListElementBinding* rows_;
};

// CAPTURAOTRASMEJORASTERRENO / CAPTURAOTRASMEJORASCONSTRUCCION: the modal dialog.
void CaptureMoreImprovements(app::Program& program, app::DeductionFamily family, QWidget* parent);

}  // namespace vadrel::ui
