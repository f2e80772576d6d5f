// The pages' common part: the navigation buttons and the refresh of every
// control bound to a named value.

#include "ui/sale/calc_page.h"

#include <QApplication>

#include "ui/kit/bitmap_button.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/masked_field.h"

namespace vadrel::ui {

CalcPage::CalcPage(app::Program& program, QWidget* parent) : QWidget(parent), program_(program) {}

void CalcPage::Refresh() {
  for (MaskedField* field : findChildren<MaskedField*>())
    if (!field->boundName().empty()) field->Refresh();
  for (BoundCheckBox* box : findChildren<BoundCheckBox*>()) box->Refresh();
  for (BoundRadioGroup* group : findChildren<BoundRadioGroup*>()) group->Refresh();
  for (BoundComboBox* list : findChildren<BoundComboBox*>()) list->Refresh();
}

void CalcPage::SetUpButton(BitmapButton* button, const QString& caption, const QString& bitmap) {
  button->SetCaption(caption);
  button->SetBitmap(QString::fromStdString(program_.program_folder), bitmap);
}

void CalcPage::SetUpPrevious(BitmapButton* button) {
  SetUpButton(button, "Anterior", "ANTERIOR.BMP");
  connect(button, &QToolButton::clicked, this, [this] {
    if (ConfirmTyping()) emit previousRequested();
  });
}

void CalcPage::SetUpNext(BitmapButton* button) {
  SetUpButton(button, "Siguiente", "SIGUIENTE.BMP");
  connect(button, &QToolButton::clicked, this, [this] {
    if (ConfirmTyping()) emit nextRequested();
  });
}

bool CalcPage::ConfirmTyping() {
  // The buttons take no focus, so the field being typed in is still editing.
  auto* field = qobject_cast<MaskedField*>(QApplication::focusWidget());
  if (field == nullptr || !isAncestorOf(field) || !field->isEditing()) return true;
  return field->Confirm();
}

void CalcPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Refresh();
}

}  // namespace vadrel::ui
