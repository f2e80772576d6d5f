// The "Estado" page: choosing a complementary or corrective declaration
// clears the earlier declaration's date, amount and fine.

#include "ui/sale/state_page.h"

#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "core/store/value_names.h"
#include "ui_Entidad_Grales.h"

namespace vadrel::ui {
namespace {

constexpr const char* kAmountPicture = "$999,999,999.99";
constexpr int kNormal = 1;

}  // namespace

StatePage::StatePage(app::Program& program, QWidget* parent)
    : CalcPage(program, parent), form_(std::make_unique<::Ui::Entidad_Grales>()) {
  form_->setupUi(this);
  store::ValueStore* values = &program_.values;
  form_->entity->addItems({"Aguascalientes", "Guanajuato"});
  form_->entity->SetLabel("Entidad");
  form_->entity->BindText(values, names::WM_CENTIDAD);
  form_->declarationType->Bind(values, names::WM_NTDECLA);
  form_->declarationType->SetOnChange([this](int type) { TypeChosen(type); });
  form_->complementNumber->SetPicture("9");
  form_->complementNumber->SetValidation([](double digit) { return digit >= 0; });
  form_->complementNumber->Bind(values, names::WM_NCOMP);
  form_->declarationDate->Bind(values, names::WM_DFDEC);
  form_->previousAmount->SetPicture(kAmountPicture);
  form_->previousAmount->Bind(values, names::WM_NMONTANT);
  form_->fine->SetPicture(kAmountPicture);
  form_->fine->Bind(values, names::WM_NMULCORR);
  connect(form_->declarationDate, &MaskedField::confirmed, this, &StatePage::Refresh);
  SetUpPrevious(form_->previous);
  SetUpNext(form_->next);
  Refresh();
}

StatePage::~StatePage() = default;

BoundComboBox* StatePage::entityList() const { return form_->entity; }
BoundRadioGroup* StatePage::declarationTypeGroup() const { return form_->declarationType; }
MaskedField* StatePage::complementNumberField() const { return form_->complementNumber; }
DateField* StatePage::declarationDateField() const { return form_->declarationDate; }
MaskedField* StatePage::previousAmountField() const { return form_->previousAmount; }
MaskedField* StatePage::fineField() const { return form_->fine; }
BitmapButton* StatePage::previousButton() const { return form_->previous; }
BitmapButton* StatePage::nextButton() const { return form_->next; }

void StatePage::Refresh() {
  CalcPage::Refresh();
  form_->earlier->setEnabled(program_.values.GetNumber(names::WM_NTDECLA) != kNormal);
}

void StatePage::TypeChosen(int type) {
  if (type != kNormal) {
    program_.values.SetDate(names::WM_DFDEC, Date());
    program_.values.SetNumber(names::WM_NMONTANT, 0);
    program_.values.SetNumber(names::WM_NMULCORR, 0);
  }
  Refresh();
}

}  // namespace vadrel::ui
