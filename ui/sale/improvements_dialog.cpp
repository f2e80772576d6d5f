// The further improvements dialog: nineteen rows bound to elements 1..19
// of the family's date, amount and "Depreciar" arrays.

#include "ui/sale/improvements_dialog.h"

#include <QApplication>
#include <QCheckBox>

#include "ui/kit/list_element_binding.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/date_field.h"
#include "ui/kit/masked_field.h"
#include "ui_Mejoras_Grales.h"

namespace vadrel::ui {
namespace {

// Same money picture as the deductions page amounts.
constexpr const char* kMoneyPicture = "$99999,999,999.99";

}  // namespace

// rows_ is parented to the dialog. setupUi runs before the loop because the row finders look up
// controls it creates.
ImprovementsDialog::ImprovementsDialog(app::Program& program, app::DeductionFamily family, QWidget* parent)
    : GradientDialog(parent), form_(std::make_unique<::Ui::Mejoras_Grales>()),
      rows_(new ListElementBinding(program.values, this)) {
  form_->setupUi(this);
  // The three array names depend only on family, so they are computed once outside the loop.
  const std::string dates = app::ImprovementArrayName(family, app::ImprovementArray::kDate);
  const std::string amounts = app::ImprovementArrayName(family, app::ImprovementArray::kImporte);
  const std::string depreciate = app::ImprovementArrayName(family, app::ImprovementArray::kDepreciate);
  // Row numbers map to element row - 1. Row 2 binds element 1, and so on upward, which leaves
  // element 0 to the deductions page.
  for (int row = kFirstRow; row <= app::kImprovementRows; ++row) {
    amountField(row)->SetPicture(kMoneyPicture);
    rows_->BindDate(dateField(row), dates, row - 1);
    rows_->BindNumber(amountField(row), amounts, row - 1);
    rows_->BindLogical(depreciateBox(row), depreciate, row - 1);
  }
  // accept reaches done() below, like every other way of closing the dialog.
  form_->accept->SetCaption("Aceptar");
  form_->accept->SetBitmap(QString::fromStdString(program.program_folder), "ok.BMP");
  connect(form_->accept, &QToolButton::clicked, this, &QDialog::accept);
}

ImprovementsDialog::~ImprovementsDialog() = default;

DateField* ImprovementsDialog::dateField(int row) const {
  // Row 7, for example, looks up "date7". A row with no such control yields null.
  return findChild<DateField*>(QStringLiteral("date%1").arg(row));
}
MaskedField* ImprovementsDialog::amountField(int row) const {
  return findChild<MaskedField*>(QStringLiteral("amount%1").arg(row));
}
QCheckBox* ImprovementsDialog::depreciateBox(int row) const {
  return findChild<QCheckBox*>(QStringLiteral("depreciate%1").arg(row));
}
BitmapButton* ImprovementsDialog::acceptButton() const { return form_->accept; }

// Every close passes through here, whatever the result. If focus sits in a MaskedField of this
// dialog that is mid-edit, that edit is confirmed first. A failed Confirm returns early and keeps
// the dialog open.
void ImprovementsDialog::done(int result) {
  auto* field = qobject_cast<MaskedField*>(QApplication::focusWidget());
  if (field != nullptr && isAncestorOf(field) && field->isEditing() && !field->Confirm()) return;
  GradientDialog::done(result);
}

// The dialog lives on the stack and exec blocks. The result is ignored because the rows write into
// the arrays as they are typed.
void CaptureMoreImprovements(app::Program& program, app::DeductionFamily family, QWidget* parent) {
  ImprovementsDialog dialog(program, family, parent);
  dialog.exec();
}

}  // namespace vadrel::ui
