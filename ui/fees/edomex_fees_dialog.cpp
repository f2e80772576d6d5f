// The Estado de México fee screen: one page, and the enabling of the
// controls of items 8, 9, 16 and 21 by their boxes.

#include "ui/fees/edomex_fees_dialog.h"

#include "app/fees/edomex_fees.h"
#include "core/store/value_names.h"
#include "ui_ArancelesEdoMex_Grales1.h"

namespace vadrel::ui {

// The page must be added before Wire, because Wire finds each control by object name below the
// folder; Wire ends in a recalculation, which also runs UpdateEnabling for the opening state.
EdomexFeesDialog::EdomexFeesDialog(app::Program& program, QWidget* parent)
    : FeeScreenDialog(program, app::EdomexFeeScreen(), "Calculo de Aranceles Edo. Mex.", parent),
      page_(std::make_unique<::Ui::ArancelesEdoMex_Grales1>()) {
  auto* page = new QWidget;
  page_->setupUi(page);
  AddPage(page, "Aranceles 1");
  Wire();
}

EdomexFeesDialog::~EdomexFeesDialog() = default;

// Runs at the end of every recalculation and reads the stored values, not the widgets, so the
// enabling always matches what was just calculated.
void EdomexFeesDialog::UpdateEnabling() {
  const store::ValueStore& v = program_.values;
  const bool testament = v.GetLogical(names::WLART8);
  Enable(names::WLSIMPLART8, testament);
  Enable(names::WLFUERAART8, testament);
  Enable(names::WLINICIOART9, v.GetLogical(names::WLART9));
  // This field depends on WLINICIOART9 alone, so it stays enabled while WLINICIOART9 is off, even
  // with WLART9 off.
  Enable(names::WNMONTOART9, !v.GetLogical(names::WLINICIOART9));
  // Inverted: ticking WLSINVALORART16 disables both item 16 fields.
  const bool valued = !v.GetLogical(names::WLSINVALORART16);
  Enable(names::WNTDOCTOART16, valued);
  Enable(names::WNNUMHOJASART16, valued);
  Enable(names::WLINTERESART21, v.GetLogical(names::WLART21));
}

// The dialog lives on the stack, and exec blocks until it closes.
void ShowEdomexFees(app::Program& program, QWidget* parent) {
  EdomexFeesDialog dialog(program, parent);
  dialog.exec();
}

}  // namespace vadrel::ui
