// The late-payment screen PAGOEXT (dialog PagoExt_Grales): amount due, due
// date and payment date; the update and the surcharges recompute on leaving
// a field, and "Calcular" previews the one-page sheet RIMPPAGO.
#pragma once

#include <memory>

#include "ui/tax/dated_amount_screen.h"

namespace Ui {
class PagoExt_Grales;
}

namespace vadrel::ui {

class LatePaymentDialog : public UpdateScreen {
  Q_OBJECT

 public:
  explicit LatePaymentDialog(app::Program& program, QWidget* parent = nullptr);
  ~LatePaymentDialog() override;

  // The read-only amounts: the original, the update, the updated amount,
  // the updated amount again, the surcharges and the net to pay.
  MaskedField* originalField() const;
  MaskedField* updateField() const;
  MaskedField* updatedField() const;
  MaskedField* surchargesField() const;
  MaskedField* netField() const;

 protected:
  bool Recompute() override;
  void Repaint() override;
  void PrintSheet() override;

 private:
  std::unique_ptr<::Ui::PagoExt_Grales> form_;
};

// The sheet's title, which names the print job.
inline constexpr const char* kLatePaymentSheetTitle = "Pagos Extemporaneos";

// RIMPPAGO("PANTALLA"): the sheet of the current values, previewed.
void LatePaymentSheetLines(app::Program& program, QWidget* parent);

// PAGOEXT: the ribbon command: the modal screen.
void ShowLatePaymentScreen(app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
