// The deductions page: each entry's date and amount bound to the family's
// value names, row 1 of the improvement arrays bound element by element;
// nothing is checked here, the calculation warns about the dates.

#include "ui/sale/deductions_page.h"

#include <QCheckBox>
#include <QPushButton>

#include "ui/sale/improvements_dialog.h"
#include "ui/kit/list_element_binding.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "ui_Calculos_Deducciones.h"

namespace vadrel::ui {
namespace {

// Money picture shared by every entry amount and the improvement row 1 amount.
constexpr const char* kMoneyPicture = "$99999,999,999.99";

// The form's name of an entry's control: "gnaDate1", "cmvAmount2".
QString ControlName(app::ExpenseEntry entry, const char* what) {
  // entry.second is zero-based. For example, if ExpenseCode gives "GNA" and second is 0, the
  // result is "gna" + "Date" + "1" = "gnaDate1". The result must match the form's object name
  // exactly, or findChild returns null.
  return QString::fromLatin1(app::ExpenseCode(entry.kind)).toLower() + what + QString::number(entry.second + 1);
}

}  // namespace

// row_one_ is parented to the page, so Qt deletes it with the page. form_ and row_one_ are
// initialised in their declaration order.
DeductionsPage::DeductionsPage(app::Program& program, app::DeductionFamily family, QWidget* parent)
    : CalcPage(program, parent), family_(family), form_(std::make_unique<::Ui::Calculos_Deducciones>()),
      row_one_(new ListElementBinding(program.values, this)) {
  // setupUi must run first: dateField and amountField find the controls that it creates.
  form_->setupUi(this);
  // Every entry gets its date bound to the family's "DFE" name and its amount to its "NIA" name.
  // The money picture is set before binding.
  for (const app::ExpenseEntry& entry : app::kEntriesByKind) {
    dateField(entry)->Bind(&program_.values, app::EntryValueName(family_, entry, "DFE"));
    amountField(entry)->SetPicture(kMoneyPicture);
    amountField(entry)->Bind(&program_.values, app::EntryValueName(family_, entry, "NIA"));
  }
  form_->improvementAmount->SetPicture(kMoneyPicture);
  // Element 0 is improvement row 1. The improvements dialog binds elements from 1 upward, so the
  // page and the dialog never bind the same element.
  row_one_->BindDate(form_->improvementDate, app::ImprovementArrayName(family_, app::ImprovementArray::kDate), 0);
  row_one_->BindNumber(form_->improvementAmount,
                       app::ImprovementArrayName(family_, app::ImprovementArray::kImporte), 0);
  row_one_->BindLogical(form_->improvementDepreciate,
                        app::ImprovementArrayName(family_, app::ImprovementArray::kDepreciate), 0);
  connect(form_->moreImprovements, &QPushButton::clicked, this, &DeductionsPage::MoreImprovements);
  SetUpPrevious(form_->previous);
  SetUpNext(form_->next);
}

// Defaulted here, where Ui::Calculos_Deducciones is a complete type, so the unique_ptr can delete
// it.
DeductionsPage::~DeductionsPage() = default;

DateField* DeductionsPage::dateField(app::ExpenseEntry entry) const {
  return findChild<DateField*>(ControlName(entry, "Date"));
}
MaskedField* DeductionsPage::amountField(app::ExpenseEntry entry) const {
  return findChild<MaskedField*>(ControlName(entry, "Amount"));
}
DateField* DeductionsPage::improvementDateField() const { return form_->improvementDate; }
MaskedField* DeductionsPage::improvementAmountField() const { return form_->improvementAmount; }
QCheckBox* DeductionsPage::improvementDepreciateBox() const { return form_->improvementDepreciate; }
QPushButton* DeductionsPage::moreImprovementsButton() const { return form_->moreImprovements; }
BitmapButton* DeductionsPage::previousButton() const { return form_->previous; }
BitmapButton* DeductionsPage::nextButton() const { return form_->next; }

// The row 1 fields are bound through row_one_ rather than through their own Bind, so they are
// refreshed separately after the base page.
void DeductionsPage::Refresh() {
  CalcPage::Refresh();
  row_one_->Refresh();
}

void DeductionsPage::MoreImprovements() {
  // If the entry being typed is not accepted, the dialog does not open.
  if (!ConfirmTyping()) return;
  CaptureMoreImprovements(program_, family_, this);
  // Runs after the modal dialog closes, so row 1 shows the arrays as they then stand.
  row_one_->Refresh();
}

}  // namespace vadrel::ui
