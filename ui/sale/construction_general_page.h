// ConstructionGeneralPage: the "Generales" page SoloConst_Grales: purchase
// and sale, the kind of calculation, the home exemption controls, the deed
// number and the payment date. The construction-only sale binds it to its
// construction values; the 80/20 cases of land and construction bought
// together bind it to their acquisition date and total cost.
#pragma once

#include <memory>
#include <string>

#include "ui/sale/calc_page.h"

class QLabel;

namespace Ui {
class SoloConst_Grales;
}

namespace vadrel::ui {

class BitmapButton;
class BoundCheckBox;
class BoundRadioGroup;
class DateField;
class HouseControls;
class MaskedField;

class ConstructionGeneralPage : public CalcPage {
  Q_OBJECT

 public:
  // The construction-only page: WM_DCFCOMPRACONST, WM_NCACOSTOCOMPRACONST
  // and the check "SOLOCONST".
  explicit ConstructionGeneralPage(app::Program& program, QWidget* parent = nullptr);
  // The page over other acquisition date and cost values and another case
  // name for the check.
  ConstructionGeneralPage(app::Program& program, const std::string& acquisition_date,
                          const std::string& acquisition_cost, const std::string& exemption_case,
                          QWidget* parent = nullptr);
  ~ConstructionGeneralPage() override;

  DateField* purchaseDateField() const;
  MaskedField* purchaseCostField() const;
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

  // The values shown again, then what is enabled set from WM_LESCASA,
  // WM_LCALCAS, WM_LEXENT and WM_NTIPOCA (a calculation may have changed
  // them all).
  void Refresh() override;

 private:
  void SaleDateLeft();

  std::unique_ptr<::Ui::SoloConst_Grales> form_;
  HouseControls* house_;
};

}  // namespace vadrel::ui
