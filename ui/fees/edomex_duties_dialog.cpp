// The duties screen: one page, and the two exclusive sub-boxes of 83-d.

#include "ui/fees/edomex_duties_dialog.h"

#include "app/fees/edomex_duties.h"
#include "core/store/value_names.h"
#include "ui_DerechosEdoMex_Grales1.h"

namespace vadrel::ui {

EdomexDutiesDialog::EdomexDutiesDialog(app::Program& program, QWidget* parent)
    : FeeScreenDialog(program, app::EdomexDutyScreen(), "Calculo de derechos de registro Edo. Mex.", parent),
      page_(std::make_unique<::Ui::DerechosEdoMex_Grales1>()) {
  auto* page = new QWidget;
  page_->setupUi(page);
  AddPage(page, "Derechos 1");
  Wire();
}

EdomexDutiesDialog::~EdomexDutiesDialog() = default;

// Ticking either 83-d sub-box clears the other, so at most one stays ticked; unticking changes
// nothing.
void EdomexDutiesDialog::BoxChanged(const std::string& name, bool checked) {
  if (!checked) return;
  if (name == names::WLADQUI83D) SetBox(names::WLTERR83D, false);
  if (name == names::WLTERR83D) SetBox(names::WLADQUI83D, false);
}

void EdomexDutiesDialog::UpdateEnabling() {
  // Both sub-boxes are enabled only while WLART83D is true in the store.
  const bool d = program_.values.GetLogical(names::WLART83D);
  Enable(names::WLADQUI83D, d);
  Enable(names::WLTERR83D, d);
}

void ShowEdomexDuties(app::Program& program, QWidget* parent) {
  // Modal; the dialog is destroyed when exec returns.
  EdomexDutiesDialog dialog(program, parent);
  dialog.exec();
}

}  // namespace vadrel::ui
