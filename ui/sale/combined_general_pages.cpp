// The combined "Generales" pages: every control bound to its value; the
// sale date becomes the payment date when it is left.

#include "ui/sale/combined_general_pages.h"

#include "ui/sale/house_controls.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "core/store/value_store.h"
#include "core/store/value_names.h"
#include "ui_TerrYConstMisma_Grales.h"
#include "ui_TerrYConst_Grales.h"

namespace vadrel::ui {
namespace {

// The one money picture shared by every cost and price field on both pages.
constexpr const char* kMoneyPicture = "$99999,999,999.99";
// The deed number's text length, passed to SetTextKind.
constexpr int kDeedLength = 12;

// Gives the field the money picture and binds it to the named value. Both pages use it for their
// costs and prices.
void BindAmount(MaskedField* field, store::ValueStore* values, const char* name) {
  field->SetPicture(kMoneyPicture);
  field->Bind(values, name);
}

// The sale date, the deed number and the payment date, which both pages
// have: leaving the sale date makes it the payment date as well.
void BindSaleAndDeed(CalcPage* page, store::ValueStore* values, DateField* sale, MaskedField* deed,
                     DateField* payment) {
  // Both pages bind the same three names, so the sale date, the deed and the payment date carry
  // over whichever page was filled.
  sale->Bind(values, names::WM_DFVENTA);
  deed->SetTextKind(kDeedLength);
  deed->Bind(values, names::WM_CNOFACT);
  payment->Bind(values, names::WM_DFECPAG);
  // Each confirmed sale date overwrites the payment date with the sale date read back from the
  // store, discarding any payment date typed before. The payment field is refreshed because
  // changing the store does not redraw it. The page is the connection context, so the lambda's
  // captured pointers are not used once the page is gone.
  QObject::connect(sale, &MaskedField::confirmed, page, [values, payment] {
    values->SetDate(names::WM_DFECPAG, values->GetDate(names::WM_DFVENTA));
    payment->Refresh();
  });
}

}  // namespace

// One acquisition date (WM_DCFCOMPRA), the land and construction costs, and a single sale price
// (WM_NPRECIOVENTA_1525).
SameDateGeneralPage::SameDateGeneralPage(app::Program& program, QWidget* parent)
    : CalcPage(program, parent), form_(std::make_unique<::Ui::TerrYConstMisma_Grales>()) {
  form_->setupUi(this);
  store::ValueStore* values = &program_.values;
  form_->purchaseDate->Bind(values, names::WM_DCFCOMPRA);
  BindAmount(form_->landCost, values, names::WM_NCATCOSTOCOMPRA);
  BindAmount(form_->constructionCost, values, names::WM_NCACCOSTOCOMPRA);
  BindAmount(form_->salePrice, values, names::WM_NPRECIOVENTA_1525);
  BindSaleAndDeed(this, values, form_->saleDate, form_->deedNumber, form_->paymentDate);
  // HouseControls receives "MISMA" and the four home controls. It is parented to the page, so it
  // is deleted with the page. The page sets up only "Siguiente".
  house_ = new HouseControls(program_, "MISMA", form_->calcType, form_->house, form_->exempt, form_->udiValue, this);
  SetUpNext(form_->next);
}

SameDateGeneralPage::~SameDateGeneralPage() = default;

DateField* SameDateGeneralPage::purchaseDateField() const { return form_->purchaseDate; }
MaskedField* SameDateGeneralPage::landCostField() const { return form_->landCost; }
MaskedField* SameDateGeneralPage::constructionCostField() const { return form_->constructionCost; }
DateField* SameDateGeneralPage::saleDateField() const { return form_->saleDate; }
MaskedField* SameDateGeneralPage::salePriceField() const { return form_->salePrice; }
BoundRadioGroup* SameDateGeneralPage::calculationKindGroup() const { return form_->calcType; }
BoundCheckBox* SameDateGeneralPage::houseBox() const { return form_->house; }
BoundCheckBox* SameDateGeneralPage::exemptBox() const { return form_->exempt; }
MaskedField* SameDateGeneralPage::udiField() const { return form_->udiValue; }
QLabel* SameDateGeneralPage::noteLabel() const { return form_->note; }
MaskedField* SameDateGeneralPage::deedNumberField() const { return form_->deedNumber; }
DateField* SameDateGeneralPage::paymentDateField() const { return form_->paymentDate; }
BitmapButton* SameDateGeneralPage::nextButton() const { return form_->next; }

// The home controls' enabled states are recomputed after the base has shown the current values.
void SameDateGeneralPage::Refresh() {
  CalcPage::Refresh();
  house_->UpdateEnabled();
}

// Each part has its own acquisition date (land WM_DTFCOMPRA, construction WM_DCFCOMPRA) and its
// own sale price. The construction price uses WM_NPRECIOVENTA_1525, the same name as the single
// sale price of SameDateGeneralPage.
SeparateDatesGeneralPage::SeparateDatesGeneralPage(app::Program& program, QWidget* parent)
    : CalcPage(program, parent), form_(std::make_unique<::Ui::TerrYConst_Grales>()) {
  form_->setupUi(this);
  store::ValueStore* values = &program_.values;
  form_->landPurchaseDate->Bind(values, names::WM_DTFCOMPRA);
  BindAmount(form_->landCost, values, names::WM_NCATCOSTOCOMPRA);
  form_->constructionPurchaseDate->Bind(values, names::WM_DCFCOMPRA);
  BindAmount(form_->constructionCost, values, names::WM_NCACCOSTOCOMPRA);
  BindAmount(form_->landPrice, values, names::WM_NPRECITERRENOVENTA);
  BindAmount(form_->constructionPrice, values, names::WM_NPRECIOVENTA_1525);
  BindSaleAndDeed(this, values, form_->saleDate, form_->deedNumber, form_->paymentDate);
  // Same wiring as the same-date page, with "DIF" handed to HouseControls.
  house_ = new HouseControls(program_, "DIF", form_->calcType, form_->house, form_->exempt, form_->udiValue, this);
  SetUpNext(form_->next);
}

SeparateDatesGeneralPage::~SeparateDatesGeneralPage() = default;

DateField* SeparateDatesGeneralPage::landPurchaseDateField() const { return form_->landPurchaseDate; }
MaskedField* SeparateDatesGeneralPage::landCostField() const { return form_->landCost; }
DateField* SeparateDatesGeneralPage::constructionPurchaseDateField() const { return form_->constructionPurchaseDate; }
MaskedField* SeparateDatesGeneralPage::constructionCostField() const { return form_->constructionCost; }
DateField* SeparateDatesGeneralPage::saleDateField() const { return form_->saleDate; }
MaskedField* SeparateDatesGeneralPage::landPriceField() const { return form_->landPrice; }
MaskedField* SeparateDatesGeneralPage::constructionPriceField() const { return form_->constructionPrice; }
BoundRadioGroup* SeparateDatesGeneralPage::calculationKindGroup() const { return form_->calcType; }
BoundCheckBox* SeparateDatesGeneralPage::houseBox() const { return form_->house; }
BoundCheckBox* SeparateDatesGeneralPage::exemptBox() const { return form_->exempt; }
MaskedField* SeparateDatesGeneralPage::udiField() const { return form_->udiValue; }
MaskedField* SeparateDatesGeneralPage::deedNumberField() const { return form_->deedNumber; }
DateField* SeparateDatesGeneralPage::paymentDateField() const { return form_->paymentDate; }
BitmapButton* SeparateDatesGeneralPage::nextButton() const { return form_->next; }

// As on the same-date page, the home controls follow the values just shown.
void SeparateDatesGeneralPage::Refresh() {
  CalcPage::Refresh();
  house_->UpdateEnabled();
}

}  // namespace vadrel::ui
