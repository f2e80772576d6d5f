// LandGeneralPage: the "Generales" page of the land-only sale
// (SoloTerreno_Grales): acquisition date and cost, sale date and price, the
// kind of calculation, the deed number and the payment date.
#pragma once

#include <memory>

#include "ui/sale/calc_page.h"

namespace Ui {
class SoloTerreno_Grales;
}

namespace vadrel::ui {

class BitmapButton;
class BoundRadioGroup;
class DateField;
class MaskedField;

class LandGeneralPage : public CalcPage {
  Q_OBJECT

 public:
  explicit LandGeneralPage(app::Program& program, QWidget* parent = nullptr);
  ~LandGeneralPage() override;

  DateField* purchaseDateField() const;
  MaskedField* purchaseCostField() const;
  DateField* saleDateField() const;
  MaskedField* salePriceField() const;
  BoundRadioGroup* calculationKindGroup() const;
  MaskedField* deedNumberField() const;
  DateField* paymentDateField() const;
  BitmapButton* nextButton() const;

 private:
  void SaleDateLeft();

  std::unique_ptr<::Ui::SoloTerreno_Grales> form_;
};

}  // namespace vadrel::ui
