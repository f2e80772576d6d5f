// DeductionsPage: the "Deducciones" page (Calculos_Deducciones) of the "con
// deducciones" cases for one family, land or construction: the ten expense
// entries and improvement row 1, with the button to rows 2 to 20.
#pragma once

#include <memory>

#include "ui/sale/calc_page.h"
#include "app/sale/deductions.h"

class QCheckBox;
class QPushButton;

namespace Ui {
class Calculos_Deducciones;
}

namespace vadrel::ui {

class BitmapButton;
class DateField;
class ListElementBinding;
class MaskedField;

class DeductionsPage : public CalcPage {
  Q_OBJECT

 public:
  DeductionsPage(app::Program& program, app::DeductionFamily family, QWidget* parent = nullptr);
  ~DeductionsPage() override;

  app::DeductionFamily family() const { return family_; }
  // The date and the amount of an entry.
  DateField* dateField(app::ExpenseEntry entry) const;
  MaskedField* amountField(app::ExpenseEntry entry) const;
  // Improvement row 1.
  DateField* improvementDateField() const;
  MaskedField* improvementAmountField() const;
  QCheckBox* improvementDepreciateBox() const;
  QPushButton* moreImprovementsButton() const;
  BitmapButton* previousButton() const;
  BitmapButton* nextButton() const;

  void Refresh() override;

 private:
  void MoreImprovements();

  app::DeductionFamily family_;
  std::unique_ptr<::Ui::Calculos_Deducciones> form_;
  ListElementBinding* row_one_;
};

}  // namespace vadrel::ui
