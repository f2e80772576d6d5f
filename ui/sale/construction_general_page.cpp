// The construction "Generales" page: every control bound to its value; the
// home controls open one another as they are ticked and close for good once
// a calculation has applied the housing proportion.

#include "ui/sale/construction_general_page.h"

#include "ui/sale/house_controls.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "core/store/value_store.h"
#include "core/store/value_names.h"
#include "ui_SoloConst_Grales.h"

namespace vadrel::ui {
namespace {

constexpr const char* kMoneyPicture = "$99999,999,999.99";
constexpr int kDeedLength = 12;

}  // namespace

ConstructionGeneralPage::ConstructionGeneralPage(app::Program& program, QWidget* parent)
    : ConstructionGeneralPage(program, names::WM_DCFCOMPRACONST, names::WM_NCACOSTOCOMPRACONST, "SOLOCONST", parent) {}

ConstructionGeneralPage::ConstructionGeneralPage(app::Program& program, const std::string& acquisition_date,
                                                 const std::string& acquisition_cost,
                                                 const std::string& exemption_case, QWidget* parent)
    : CalcPage(program, parent), form_(std::make_unique<::Ui::SoloConst_Grales>()) {
  form_->setupUi(this);
  store::ValueStore* values = &program_.values;
  form_->purchaseDate->Bind(values, acquisition_date);
  form_->purchaseCost->SetPicture(kMoneyPicture);
  form_->purchaseCost->Bind(values, acquisition_cost);
  form_->saleDate->Bind(values, names::WM_DFVENTA);
  form_->salePrice->SetPicture(kMoneyPicture);
  form_->salePrice->Bind(values, names::WM_NPRECIOVENTA_1525);
  form_->deedNumber->SetTextKind(kDeedLength);
  form_->deedNumber->Bind(values, names::WM_CNOFACT);
  form_->paymentDate->Bind(values, names::WM_DFECPAG);
  house_ = new HouseControls(program_, exemption_case, form_->calcType, form_->house, form_->exempt,
                             form_->udiValue, this);

  connect(form_->saleDate, &MaskedField::confirmed, this, &ConstructionGeneralPage::SaleDateLeft);
  SetUpNext(form_->next);
}

ConstructionGeneralPage::~ConstructionGeneralPage() = default;

DateField* ConstructionGeneralPage::purchaseDateField() const { return form_->purchaseDate; }
MaskedField* ConstructionGeneralPage::purchaseCostField() const { return form_->purchaseCost; }
DateField* ConstructionGeneralPage::saleDateField() const { return form_->saleDate; }
MaskedField* ConstructionGeneralPage::salePriceField() const { return form_->salePrice; }
BoundRadioGroup* ConstructionGeneralPage::calculationKindGroup() const { return form_->calcType; }
BoundCheckBox* ConstructionGeneralPage::houseBox() const { return form_->house; }
BoundCheckBox* ConstructionGeneralPage::exemptBox() const { return form_->exempt; }
MaskedField* ConstructionGeneralPage::udiField() const { return form_->udiValue; }
QLabel* ConstructionGeneralPage::noteLabel() const { return form_->note; }
MaskedField* ConstructionGeneralPage::deedNumberField() const { return form_->deedNumber; }
DateField* ConstructionGeneralPage::paymentDateField() const { return form_->paymentDate; }
BitmapButton* ConstructionGeneralPage::nextButton() const { return form_->next; }

void ConstructionGeneralPage::Refresh() {
  CalcPage::Refresh();
  house_->UpdateEnabled();
}

void ConstructionGeneralPage::SaleDateLeft() {
  program_.values.SetDate(names::WM_DFECPAG, program_.values.GetDate(names::WM_DFVENTA));
  form_->paymentDate->Refresh();
}

}  // namespace vadrel::ui
