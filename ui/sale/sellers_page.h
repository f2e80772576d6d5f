// SellersPage: the "Vendedores" page of the sale window (Vendedores_Grales):
// the seller count and equal shares that rebuild AuxVen, the non-taxed
// percentage, the VAT amounts, the seller grid and the "Calcular" button.
#pragma once

#include <memory>

#include "ui/sale/calc_page.h"

namespace Ui {
class Vendedores_Grales;
}

namespace vadrel::ui {

class BitmapButton;
class BoundCheckBox;
class MaskedField;
class TableGrid;

class SellersPage : public CalcPage {
  Q_OBJECT

 public:
  explicit SellersPage(app::Program& program, QWidget* parent = nullptr);
  ~SellersPage() override;

  MaskedField* countField() const;
  BoundCheckBox* equalSharesBox() const;
  MaskedField* exemptPercentField() const;
  MaskedField* vatBaseField() const;
  MaskedField* vatRateField() const;
  MaskedField* vatTotalField() const;
  TableGrid* grid() const;
  BitmapButton* previousButton() const;
  BitmapButton* calculateButton() const;

  // Fields and grid read again; "Porcentajes iguales" enabled while the
  // seller count is not 0, the non-taxed percentage while it has not been
  // applied (WM_LCALEX false).
  void Refresh() override;

 signals:
  // "Calcular" was pressed (the field being typed already confirmed).
  void calculateRequested();

 private:
  void CountLeft();
  void EqualSharesChanged(bool equal);
  void VatLeft();
  void UpdateEnabled();

  std::unique_ptr<::Ui::Vendedores_Grales> form_;
};

}  // namespace vadrel::ui
