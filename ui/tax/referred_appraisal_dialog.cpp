// The referred-appraisal screen: CALCULAAVAREF on leaving any input, the
// four amounts repainted from WNCANTIDAD and WNCANACT.

#include "ui/tax/referred_appraisal_dialog.h"

#include "ui/kit/bitmap_button.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "app/tax/referred_appraisal.h"
#include "core/store/value_names.h"
#include "ui_AvaRef_Grales.h"

namespace vadrel::ui {

// The base constructor creates the values first; setupUi must run before Wire reads the form's
// widgets.
ReferredAppraisalDialog::ReferredAppraisalDialog(app::Program& program, QWidget* parent)
    : UpdateScreen(program, parent), form_(std::make_unique<::Ui::AvaRef_Grales>()) {
  form_->setupUi(this);
  // Four read-only amounts are passed in the order Repaint fills them; the calculate bitmap is
  // named here with its own spelling.
  Wire({form_->amount, form_->earlierDate, form_->laterDate, form_->quit, form_->calculate,
        {form_->original, form_->update, form_->updated, form_->eighty}},
       "Calculadora.BMP");
}

ReferredAppraisalDialog::~ReferredAppraisalDialog() = default;

MaskedField* ReferredAppraisalDialog::originalField() const { return form_->original; }
MaskedField* ReferredAppraisalDialog::updateField() const { return form_->update; }
// Returns the form's field named updated, which holds the referred amount.
MaskedField* ReferredAppraisalDialog::referredField() const { return form_->updated; }
MaskedField* ReferredAppraisalDialog::eightyField() const { return form_->eighty; }

// Its result becomes computed_ through Leave, so a failed calculation blocks the sheet until a
// later try succeeds.
bool ReferredAppraisalDialog::Recompute() { return app::CalculateReferredAppraisal(program_); }

// With WNCANTIDAD 1000 and WNCANACT 1200: original 1000, update 200, referred 1200, eighty 960.
void ReferredAppraisalDialog::Repaint() {
  const store::ValueStore& v = program_.values;
  const double amount = v.GetNumber(names::WNCANTIDAD);
  const double referred = v.GetNumber(names::WNCANACT);
  Show(form_->original, amount);
  Show(form_->update, referred - amount);
  Show(form_->updated, referred);
  // The 80 % is derived here for display only and is not written back to the values.
  Show(form_->eighty, referred * 0.8);
}

void ReferredAppraisalDialog::PrintSheet() { ReferredAppraisalSheetLines(program_, this); }

void ReferredAppraisalSheetLines(app::Program& program, QWidget* parent) {
  ShowUpdateSheet(kReferredAppraisalSheetTitle, app::ReferredAppraisalSheetLines(program), parent);
}

// The dialog lives on the stack, and exec blocks until the screen is closed; the values are
// discarded with it.
void ShowReferredAppraisalScreen(app::Program& program, QWidget* parent) {
  ReferredAppraisalDialog dialog(program, parent);
  dialog.exec();
}

}  // namespace vadrel::ui
