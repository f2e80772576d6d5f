// StatePage: the "Estado" page of the sale window (Entidad_Grales): the
// state entity, the declaration type and the data of an earlier
// declaration, which only complementary and corrective ones take.
#pragma once

#include <memory>

#include "ui/sale/calc_page.h"

namespace Ui {
class Entidad_Grales;
}

namespace vadrel::ui {

class BitmapButton;
class BoundComboBox;
class BoundRadioGroup;
class DateField;
class MaskedField;

class StatePage : public CalcPage {
  Q_OBJECT

 public:
  explicit StatePage(app::Program& program, QWidget* parent = nullptr);
  ~StatePage() override;

  BoundComboBox* entityList() const;
  BoundRadioGroup* declarationTypeGroup() const;
  MaskedField* complementNumberField() const;
  DateField* declarationDateField() const;
  MaskedField* previousAmountField() const;
  MaskedField* fineField() const;
  BitmapButton* previousButton() const;
  BitmapButton* nextButton() const;

  // The earlier-declaration fields are enabled unless the type is "Normal".
  void Refresh() override;

 private:
  void TypeChosen(int type);

  std::unique_ptr<::Ui::Entidad_Grales> form_;
};

}  // namespace vadrel::ui
