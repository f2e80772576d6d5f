// The late-payment screen: CALCULAPAGO on leaving any input, the six amounts
// repainted from WNCANTIDAD, WNCANACT and WNINTERES.

#include "ui/tax/late_payment_dialog.h"

#include "ui/kit/bitmap_button.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "core/store/value_names.h"
#include "ui_PagoExt_Grales.h"

namespace vadrel::ui {

// The base constructor has already created the values before setupUi builds the form that Wire
// binds to them.
LatePaymentDialog::LatePaymentDialog(app::Program& program, QWidget* parent)
    : UpdateScreen(program, parent), form_(std::make_unique<::Ui::PagoExt_Grales>()) {
  form_->setupUi(this);
  // The six read-only amounts are passed in the order Repaint fills them; all six get the money
  // picture and start at 0.
  Wire({form_->amount, form_->earlierDate, form_->laterDate, form_->quit, form_->calculate,
        {form_->original, form_->update, form_->updated, form_->updatedAgain, form_->surcharges, form_->net}},
       "CALCULADORA.BMP");
}

LatePaymentDialog::~LatePaymentDialog() = default;

MaskedField* LatePaymentDialog::originalField() const { return form_->original; }
MaskedField* LatePaymentDialog::updateField() const { return form_->update; }
MaskedField* LatePaymentDialog::updatedField() const { return form_->updated; }
MaskedField* LatePaymentDialog::surchargesField() const { return form_->surcharges; }
MaskedField* LatePaymentDialog::netField() const { return form_->net; }

// Wire connects each input's confirmed signal to Leave, which stores this result as computed_ and
// then repaints.
bool LatePaymentDialog::Recompute() { return app::RecalculateLatePayment(program_); }

// With WNCANTIDAD 1000, WNCANACT 1150 and WNINTERES 200: original 1000, update 150, updated 1150
// in both fields, surcharges 200, net 1350.
void LatePaymentDialog::Repaint() {
  const store::ValueStore& v = program_.values;
  const double amount = v.GetNumber(names::WNCANTIDAD);
  const double updated = v.GetNumber(names::WNCANACT);
  const double surcharges = v.GetNumber(names::WNINTERES);
  Show(form_->original, amount);
  // The update is not stored as a value; it is the updated amount minus the original.
  Show(form_->update, updated - amount);
  Show(form_->updated, updated);
  Show(form_->updatedAgain, updated);
  Show(form_->surcharges, surcharges);
  Show(form_->net, updated + surcharges);
}

// The dialog is passed as the preview's parent, so the preview opens over this screen.
void LatePaymentDialog::PrintSheet() { LatePaymentSheetLines(program_, this); }

void LatePaymentSheetLines(app::Program& program, QWidget* parent) {
  ShowUpdateSheet(kLatePaymentSheetTitle, app::LatePaymentSheetLines(program), parent);
}

void ShowLatePaymentScreen(app::Program& program, QWidget* parent) {
  // The dialog lives on the stack, and exec blocks until "Salir" accepts it; its destructor then
  // discards the values.
  LatePaymentDialog dialog(program, parent);
  dialog.exec();
}

}  // namespace vadrel::ui
