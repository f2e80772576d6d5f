// The seller page: a count typed and confirmed rebuilds the seller records
// (also when the same number is typed again), the equal-shares box spreads
// the shares, and the VAT total follows its base and rate. The focus only
// passing through the count (a page shown, a click elsewhere) keeps the
// sellers as they are: a reopened case must calculate with its own.

#include "ui/sale/sellers_page.h"

#include "ui/kit/party_grid.h"
#include "app/sale/sale_case.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/masked_field.h"
#include "ui/kit/party_key_columns.h"
#include "ui/kit/xlsx_export.h"
#include "ui/kit/table_grid.h"
#include "core/store/value_names.h"
#include "core/store/alias_names.h"
#include "ui_Vendedores_Grales.h"

namespace vadrel::ui {
namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

std::vector<GridColumn> SellerColumns() {
  return {
      {"#", GridColumn::kPosition, "999", "", 25, false, kRight},
      {"Prop.", "AProp", "999.9999%", "999.9999", 82, true, kRight, GridMove::kDown},
      {"Nombre", "Nombre", "", "", 150, true},
      {"Domicilio", "Domi", "", "", 150, true},
      RfcColumn(),
      CurpColumn(),
  };
}

}  // namespace

SellersPage::SellersPage(app::Program& program, QWidget* parent)
    : CalcPage(program, parent), form_(std::make_unique<::Ui::Vendedores_Grales>()) {
  form_->setupUi(this);
  store::ValueStore* values = &program_.values;

  form_->sellerCount->SetPicture("999");
  form_->sellerCount->SetValidation([](double count) { return count >= 0; });
  form_->sellerCount->Bind(values, names::WM_NVENGRABADOS);
  connect(form_->sellerCount, &MaskedField::edited, this, &SellersPage::CountTyped);

  form_->equalShares->Bind(values, names::WM_LPORCIGUALES);
  form_->equalShares->SetOnChange([this](bool equal) { EqualSharesChanged(equal); });

  form_->exemptPercent->SetPicture("999.99");
  form_->exemptPercent->Bind(values, names::WM_NTOTALEX);
  form_->vatBase->SetPicture("999,999,999.99");
  form_->vatBase->Bind(values, names::WM_NIMPIVA);
  form_->vatRate->SetPicture("999.99");
  form_->vatRate->Bind(values, names::WM_NPORIVA);
  form_->vatTotal->SetPicture("999,999,999.99");
  form_->vatTotal->Bind(values, names::WM_NTOTIVA);
  connect(form_->vatBase, &MaskedField::confirmed, this, &SellersPage::VatLeft);
  connect(form_->vatRate, &MaskedField::confirmed, this, &SellersPage::VatLeft);

  ShowPartyGrid(form_->grid, program_.tables.Get(aliases::AuxVen), SellerColumns());
  OfferExcelExport(form_->grid, program_, "Vendedores");
  form_->grid->SetUi(&program_.ui);

  SetUpPrevious(form_->previous);
  SetUpButton(form_->calculate, "Calcular", "Calculadora.BMP");
  connect(form_->calculate, &QToolButton::clicked, this, [this] {
    if (ConfirmTyping()) emit calculateRequested();
  });
  UpdateEnabled();
}

SellersPage::~SellersPage() = default;

MaskedField* SellersPage::countField() const { return form_->sellerCount; }
BoundCheckBox* SellersPage::equalSharesBox() const { return form_->equalShares; }
MaskedField* SellersPage::exemptPercentField() const { return form_->exemptPercent; }
MaskedField* SellersPage::vatBaseField() const { return form_->vatBase; }
MaskedField* SellersPage::vatRateField() const { return form_->vatRate; }
MaskedField* SellersPage::vatTotalField() const { return form_->vatTotal; }
TableGrid* SellersPage::grid() const { return form_->grid; }
BitmapButton* SellersPage::previousButton() const { return form_->previous; }
BitmapButton* SellersPage::calculateButton() const { return form_->calculate; }

void SellersPage::Refresh() {
  CalcPage::Refresh();
  form_->grid->Refresh();
  UpdateEnabled();
}

void SellersPage::CountTyped() {
  const Status st = app::ResetSellers(program_, static_cast<int>(program_.values.GetNumber(names::WM_NVENGRABADOS)),
                                      program_.values.GetLogical(names::WM_LPORCIGUALES));
  if (!st.ok()) program_.ui.Stop(st.message());  // the grid shows what the table holds
  form_->grid->Refresh();
  form_->grid->GoTop();
  UpdateEnabled();
}

void SellersPage::EqualSharesChanged(bool equal) {
  if (const Status st = app::SetEqualShares(program_, equal); !st.ok()) program_.ui.Stop(st.message());
  form_->grid->Refresh();
  form_->grid->GoTop();
}

void SellersPage::VatLeft() {
  app::RecomputeVat(program_);
  form_->vatTotal->Refresh();
}

void SellersPage::UpdateEnabled() {
  form_->equalShares->setEnabled(program_.values.GetNumber(names::WM_NVENGRABADOS) != 0);
  form_->exemptPercent->setEnabled(!program_.values.GetLogical(names::WM_LCALEX));
}

}  // namespace vadrel::ui
