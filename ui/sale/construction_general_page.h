// ConstructionGeneralPage: the "Generales" page of the construction-only
// sale (SoloConst_Grales): purchase and sale, the kind of calculation, the
// home exemption controls, the deed number and the payment date.
#pragma once

#include <memory>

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
class MaskedField;

class ConstructionGeneralPage : public CalcPage {
  Q_OBJECT

 public:
  explicit ConstructionGeneralPage(app::Program& program, QWidget* parent = nullptr);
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
  void HouseChanged(bool checked);
  void ExemptChanged(bool checked);
  void UdiLeft();
  void UpdateEnabled();

  std::unique_ptr<::Ui::SoloConst_Grales> form_;
};

}  // namespace vadrel::ui
