// The construction "Generales" page: every control bound to its value; the
// home controls open one another as they are ticked and close for good once
// a calculation has applied the housing proportion.

#include "ui/sale/construction_general_page.h"

#include "ui/sale/udi_notice_dialog.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "core/store/value_store.h"
#include "core/store/value_names.h"
#include "ui_SoloConst_Grales.h"

namespace vadrel::ui {
namespace {

// The money picture shared by the purchase cost and the sale price.
constexpr const char* kMoneyPicture = "$99999,999,999.99";
constexpr const char* kUdiPicture = "99.99999";
constexpr int kDeedLength = 12;
// The case name handed to CheckHomeExemption when the UDI value is left.
constexpr const char* kCaseName = "SOLOCONST";

}  // namespace

// The sale and payment dates and the deed number are bound to the same names as on the combined
// pages, so those values are shared with them.
ConstructionGeneralPage::ConstructionGeneralPage(app::Program& program, QWidget* parent)
    : CalcPage(program, parent), form_(std::make_unique<::Ui::SoloConst_Grales>()) {
  form_->setupUi(this);
  store::ValueStore* values = &program_.values;
  form_->purchaseDate->Bind(values, names::WM_DCFCOMPRACONST);
  form_->purchaseCost->SetPicture(kMoneyPicture);
  form_->purchaseCost->Bind(values, names::WM_NCACOSTOCOMPRACONST);
  form_->saleDate->Bind(values, names::WM_DFVENTA);
  form_->salePrice->SetPicture(kMoneyPicture);
  form_->salePrice->Bind(values, names::WM_NPRECIOVENTA_1525);
  form_->calcType->Bind(values, names::WM_NTIPOCA);
  form_->house->Bind(values, names::WM_LESCASA);
  form_->exempt->Bind(values, names::WM_LEXENT);
  form_->udiValue->SetPicture(kUdiPicture);
  form_->udiValue->Bind(values, names::WM_NVALUDI);
  form_->deedNumber->SetTextKind(kDeedLength);
  form_->deedNumber->Bind(values, names::WM_CNOFACT);
  form_->paymentDate->Bind(values, names::WM_DFECPAG);

  // Confirming the sale date copies it into the payment date (see SaleDateLeft).
  connect(form_->saleDate, &MaskedField::confirmed, this, &ConstructionGeneralPage::SaleDateLeft);
  // A change of calculation kind only recomputes which controls are open, since it decides whether
  // the house box can be ticked.
  form_->calcType->SetOnChange([this](int) { UpdateEnabled(); });
  form_->house->SetOnChange([this](bool checked) { HouseChanged(checked); });
  form_->exempt->SetOnChange([this](bool checked) { ExemptChanged(checked); });
  // Every accepted leave, with the value changed or not, runs the check.
  connect(form_->udiValue, &MaskedField::confirmed, this, &ConstructionGeneralPage::UdiLeft);
  SetUpNext(form_->next);
  // Sets the enabled states from the stored values before the page is first shown.
  UpdateEnabled();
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
  UpdateEnabled();
}

void ConstructionGeneralPage::SaleDateLeft() {
  // Overwrites any payment date typed before, then refreshes its field, which does not follow the
  // store by itself.
  program_.values.SetDate(names::WM_DFECPAG, program_.values.GetDate(names::WM_DFVENTA));
  form_->paymentDate->Refresh();
}

void ConstructionGeneralPage::HouseChanged(bool checked) {
  // Unticking the house also clears WM_LEXENT, so an exemption never stays set without a house.
  // The exempt box is refreshed to show it.
  if (!checked) {
    program_.values.SetLogical(names::WM_LEXENT, false);
    form_->exempt->Refresh();
  }
  UpdateEnabled();
  // Focus moves to the exempt box only when it has just opened, that is, the house is ticked and
  // the proportion has not been applied.
  if (form_->exempt->isEnabled()) form_->exempt->setFocus(Qt::TabFocusReason);
}

void ConstructionGeneralPage::ExemptChanged(bool) {
  UpdateEnabled();
  // Focus moves to the UDI field when ticking the exemption opened it.
  if (form_->udiValue->isEnabled()) form_->udiValue->setFocus(Qt::TabFocusReason);
}

// The exemption check runs with this case's name and the window as the parent of anything it
// shows.
void ConstructionGeneralPage::UdiLeft() { CheckHomeExemption(program_, kCaseName, window()); }

// The enabled rules are these. The calculation kind is open only while the house is unticked. The
// house box is open only with WM_NTIPOCA == 1, the exemption only with the house ticked, and the
// UDI field only with the exemption ticked. The last three also need WM_LCALCAS to be false. For
// example, with WM_NTIPOCA = 2 the house box is closed. Once WM_LCALCAS is true, the house,
// exemption and UDI controls stay closed whatever is ticked.
void ConstructionGeneralPage::UpdateEnabled() {
  const store::ValueStore& values = program_.values;
  const bool house = values.GetLogical(names::WM_LESCASA);
  const bool open = !values.GetLogical(names::WM_LCALCAS);  // the proportion not applied yet
  form_->calcType->setEnabled(!house);
  form_->house->setEnabled(open && values.GetNumber(names::WM_NTIPOCA) == 1);
  form_->exempt->setEnabled(open && house);
  form_->udiValue->setEnabled(open && values.GetLogical(names::WM_LEXENT));
}

}  // namespace vadrel::ui
