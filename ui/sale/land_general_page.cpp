// The land "Generales" page: every control bound to its value; leaving the
// sale date makes it the payment date as well.

#include "ui/sale/land_general_page.h"

#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "core/store/value_names.h"
#include "ui_SoloTerreno_Grales.h"

namespace vadrel::ui {
namespace {

// Money picture for the purchase cost and the sale price.
constexpr const char* kMoneyPicture = "$99999,999,999.99";
// Length given to the deed number field as a text field.
constexpr int kDeedLength = 12;

}  // namespace

LandGeneralPage::LandGeneralPage(app::Program& program, QWidget* parent)
    : CalcPage(program, parent), form_(std::make_unique<::Ui::SoloTerreno_Grales>()) {
  // setupUi creates the controls that the following lines bind and configure.
  form_->setupUi(this);
  store::ValueStore* values = &program_.values;
  form_->purchaseDate->Bind(values, names::WM_DFCOMPRATERR);
  form_->purchaseCost->SetPicture(kMoneyPicture);
  form_->purchaseCost->Bind(values, names::WM_NACOSTOCOMPRATERR);
  form_->saleDate->Bind(values, names::WM_DFVENTA);
  form_->salePrice->SetPicture(kMoneyPicture);
  // The sale price is bound to WM_NPRECIOVENTA_1525.
  form_->salePrice->Bind(values, names::WM_NPRECIOVENTA_1525);
  form_->calcType->Bind(values, names::WM_NTIPOCA);
  form_->deedNumber->SetTextKind(kDeedLength);
  form_->deedNumber->Bind(values, names::WM_CNOFACT);
  form_->paymentDate->Bind(values, names::WM_DFECPAG);
  // Runs on each confirmed leave of the sale date. Because of that, a payment date typed earlier
  // is overwritten each time.
  connect(form_->saleDate, &MaskedField::confirmed, this, &LandGeneralPage::SaleDateLeft);
  SetUpNext(form_->next);
}

// Defaulted here so the unique_ptr sees Ui::SoloTerreno_Grales as a complete type.
LandGeneralPage::~LandGeneralPage() = default;

DateField* LandGeneralPage::purchaseDateField() const { return form_->purchaseDate; }
MaskedField* LandGeneralPage::purchaseCostField() const { return form_->purchaseCost; }
DateField* LandGeneralPage::saleDateField() const { return form_->saleDate; }
MaskedField* LandGeneralPage::salePriceField() const { return form_->salePrice; }
BoundRadioGroup* LandGeneralPage::calculationKindGroup() const { return form_->calcType; }
MaskedField* LandGeneralPage::deedNumberField() const { return form_->deedNumber; }
DateField* LandGeneralPage::paymentDateField() const { return form_->paymentDate; }
BitmapButton* LandGeneralPage::nextButton() const { return form_->next; }

void LandGeneralPage::SaleDateLeft() {
  // Copies the date as it stands. For example, a sale date of 15/03 makes the payment date 15/03
  // as well.
  program_.values.SetDate(names::WM_DFECPAG, program_.values.GetDate(names::WM_DFVENTA));
  // The store write alone does not repaint the field, so it is refreshed here to show the copied
  // date.
  form_->paymentDate->Refresh();
}

}  // namespace vadrel::ui
