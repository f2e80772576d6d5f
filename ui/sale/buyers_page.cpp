// The buyer page: a count typed and confirmed rebuilds the buyer records
// (the focus only passing through it keeps them), and the Declaranot button
// writes both files from the party tables.

#include "ui/sale/buyers_page.h"

#include <utility>

#include "app/sale/declaration_files.h"
#include "ui/kit/party_grid.h"
#include "app/sale/sale_case.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/masked_field.h"
#include "ui/kit/party_key_columns.h"
#include "ui/kit/xlsx_export.h"
#include "ui/kit/table_grid.h"
#include "core/store/value_names.h"
#include "core/store/alias_names.h"
#include "ui_Adquirientes_Grales.h"

namespace vadrel::ui {
namespace {

std::vector<GridColumn> BuyerColumns() {
  return {
      {"#", GridColumn::kPosition, "999", "", 25, false, Qt::AlignRight | Qt::AlignVCenter},
      {"Nombre", "Nombre", "", "", 200, true},
      {"Domicilio", "Domi", "", "", 175, true},
      RfcColumn(),
      CurpColumn(),
  };
}

}  // namespace

BuyersPage::BuyersPage(app::Program& program, std::string saved_name, QWidget* parent)
    : CalcPage(program, parent), saved_name_(std::move(saved_name)),
      form_(std::make_unique<::Ui::Adquirientes_Grales>()) {
  form_->setupUi(this);
  form_->buyerCount->SetPicture("999");
  form_->buyerCount->SetValidation([](double count) { return count >= 0; });
  form_->buyerCount->Bind(&program_.values, names::WM_NADQUI);
  connect(form_->buyerCount, &MaskedField::edited, this, &BuyersPage::CountTyped);

  ShowPartyGrid(form_->grid, program_.tables.Get(aliases::AuxAdq), BuyerColumns());
  OfferExcelExport(form_->grid, program_, "Adquirientes");
  form_->grid->SetUi(&program_.ui);

  SetUpPrevious(form_->previous);
  SetUpNext(form_->next);
  SetUpButton(form_->declaranot, "Generar Archivos para Declaranot", "GENDEC.BMP");
  connect(form_->declaranot, &QToolButton::clicked, this, &BuyersPage::WriteDeclarations);
}

BuyersPage::~BuyersPage() = default;

MaskedField* BuyersPage::countField() const { return form_->buyerCount; }
TableGrid* BuyersPage::grid() const { return form_->grid; }
BitmapButton* BuyersPage::previousButton() const { return form_->previous; }
BitmapButton* BuyersPage::nextButton() const { return form_->next; }
BitmapButton* BuyersPage::declarationButton() const { return form_->declaranot; }

void BuyersPage::Refresh() {
  CalcPage::Refresh();
  form_->grid->Refresh();
}

void BuyersPage::CountTyped() {
  const Status st = app::ResetBuyers(program_, static_cast<int>(program_.values.GetNumber(names::WM_NADQUI)));
  if (!st.ok()) program_.ui.Stop(st.message());  // the grid shows what the table holds
  form_->grid->Refresh();
  form_->grid->GoTop();
}

void BuyersPage::WriteDeclarations() {
  if (!ConfirmTyping()) return;
  // Written or not (a box said why), the grids show the tables as they are.
  (void)app::WriteSaleDeclarationFiles(program_, program_.program_folder, saved_name_);
  form_->grid->Refresh();
  form_->grid->GoTop();
  emit declarationsWritten();
}

}  // namespace vadrel::ui
