// The home controls of the "Generales" pages and the check behind the UDI
// value.

#include "ui/sale/house_controls.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

#include "ui/sale/udi_notice_dialog.h"
#include "ui/kit/bound_controls.h"
#include "ui/kit/masked_field.h"
#include "core/store/value_store.h"
#include "core/store/value_names.h"

namespace vadrel::ui {
namespace {

constexpr const char* kUdiPicture = "99.99999";

}  // namespace

HouseControls::HouseControls(app::Program& program, std::string exemption_case, BoundRadioGroup* kind,
                             BoundCheckBox* house, BoundCheckBox* exempt, MaskedField* udi, QWidget* page)
    : QObject(page), program_(program), exemption_case_(std::move(exemption_case)), kind_(kind), house_(house),
      exempt_(exempt), udi_(udi), page_(page) {
  store::ValueStore* values = &program_.values;
  kind_->Bind(values, names::WM_NTIPOCA);
  house_->Bind(values, names::WM_LESCASA);
  exempt_->Bind(values, names::WM_LEXENT);
  udi_->SetPicture(kUdiPicture);
  udi_->Bind(values, names::WM_NVALUDI);
  kind_->SetOnChange([this](int) { UpdateEnabled(); });
  house_->SetOnChange([this](bool checked) { HouseChanged(checked); });
  exempt_->SetOnChange([this](bool) { ExemptChanged(); });
  // Every accepted leave, with the value changed or not, runs the check.
  connect(udi_, &MaskedField::confirmed, this, &HouseControls::UdiLeft);
  UpdateEnabled();
}

void HouseControls::UpdateEnabled() {
  const store::ValueStore& values = program_.values;
  const bool house = values.GetLogical(names::WM_LESCASA);
  const bool open = !values.GetLogical(names::WM_LCALCAS);  // the proportion not applied yet
  kind_->setEnabled(!house);
  house_->setEnabled(open && values.GetNumber(names::WM_NTIPOCA) == 1);
  exempt_->setEnabled(open && house);
  udi_->setEnabled(open && values.GetLogical(names::WM_LEXENT));
}

void HouseControls::HouseChanged(bool checked) {
  if (!checked) {
    program_.values.SetLogical(names::WM_LEXENT, false);
    exempt_->Refresh();
  }
  UpdateEnabled();
  if (exempt_->isEnabled()) exempt_->setFocus(Qt::TabFocusReason);
}

void HouseControls::ExemptChanged() {
  UpdateEnabled();
  if (udi_->isEnabled()) udi_->setFocus(Qt::TabFocusReason);
}

void HouseControls::UdiLeft() {
  QWidget* window = page_->window();
  CheckHomeExemption(program_, exemption_case_, window);
  if (!program_.values.GetLogical(names::WLSALECALCULO)) return;
  // The land excess was sent on: the window closes without its question,
  // once the field that ran the check is done with its leave.
  QPointer<QWidget> closing(window);
  QTimer::singleShot(0, window, [closing] {
    if (closing) closing->close();
  });
}

}  // namespace vadrel::ui
