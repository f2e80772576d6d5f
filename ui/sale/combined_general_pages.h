// The "Generales" pages of land and construction sold together with their
// own dialogs: SameDateGeneralPage (TerrYConstMisma_Grales: one acquisition
// date, land and construction costs) and SeparateDatesGeneralPage
// (TerrYConst_Grales: each part's acquisition date and cost and its sale
// price). Both carry the home exemption controls; the 80/20 cases use the
// construction page (ConstructionGeneralPage).
#pragma once

#include <memory>

#include "ui/sale/calc_page.h"

class QLabel;

namespace Ui {
class TerrYConstMisma_Grales;
class TerrYConst_Grales;
}  // namespace Ui

namespace vadrel::ui {

class BitmapButton;
class BoundCheckBox;
class BoundRadioGroup;
class DateField;
class HouseControls;
class MaskedField;

class SameDateGeneralPage : public CalcPage {
  Q_OBJECT

 public:
  explicit SameDateGeneralPage(app::Program& program, QWidget* parent = nullptr);
  ~SameDateGeneralPage() override;

  DateField* purchaseDateField() const;     // WM_DCFCOMPRA
  MaskedField* landCostField() const;       // WM_NCATCOSTOCOMPRA
  MaskedField* constructionCostField() const;  // WM_NCACCOSTOCOMPRA
  DateField* saleDateField() const;
  MaskedField* salePriceField() const;
  BoundRadioGroup* calculationKindGroup() const;
  BoundCheckBox* houseBox() const;
  BoundCheckBox* exemptBox() const;
  MaskedField* udiField() const;
  QLabel* noteLabel() const;
  MaskedField* deedNumberField() const;
  DateField* paymentDateField() const;
  BitmapButton* nextButton() const;

  void Refresh() override;

 private:
  std::unique_ptr<::Ui::TerrYConstMisma_Grales> form_;
  HouseControls* house_;
};

class SeparateDatesGeneralPage : public CalcPage {
  Q_OBJECT

 public:
  explicit SeparateDatesGeneralPage(app::Program& program, QWidget* parent = nullptr);
  ~SeparateDatesGeneralPage() override;

  DateField* landPurchaseDateField() const;          // WM_DTFCOMPRA
  MaskedField* landCostField() const;                // WM_NCATCOSTOCOMPRA
  DateField* constructionPurchaseDateField() const;  // WM_DCFCOMPRA
  MaskedField* constructionCostField() const;        // WM_NCACCOSTOCOMPRA
  DateField* saleDateField() const;
  MaskedField* landPriceField() const;               // WM_NPRECITERRENOVENTA
  MaskedField* constructionPriceField() const;       // WM_NPRECIOVENTA_1525
  BoundRadioGroup* calculationKindGroup() const;
  BoundCheckBox* houseBox() const;
  BoundCheckBox* exemptBox() const;
  MaskedField* udiField() const;
  MaskedField* deedNumberField() const;
  DateField* paymentDateField() const;
  BitmapButton* nextButton() const;

  void Refresh() override;

 private:
  std::unique_ptr<::Ui::TerrYConst_Grales> form_;
  HouseControls* house_;
};

}  // namespace vadrel::ui
