// The Estado de México fee screen: one page, and the enabling of the
// controls of items 8, 9, 16 and 21 by their boxes.

#include "fees/edomex_fees_dialog.h"

#include "fees/edomex_fees.h"
#include "ui_ArancelesEdoMex_Grales1.h"

namespace vadrel::ui {

EdomexFeesDialog::EdomexFeesDialog(app::Program& program, QWidget* parent)
    : FeeScreenDialog(program, app::EdomexFeeScreen(), "Calculo de Aranceles Edo. Mex.", parent),
      page_(std::make_unique<::Ui::ArancelesEdoMex_Grales1>()) {
  auto* page = new QWidget;
  page_->setupUi(page);
  AddPage(page, "Aranceles 1");
  Wire();
}

EdomexFeesDialog::~EdomexFeesDialog() = default;

void EdomexFeesDialog::UpdateEnabling() {
  const store::ValueStore& v = program_.values;
  const bool testament = v.GetLogical("WLART8");
  Enable("WLSIMPLART8", testament);
  Enable("WLFUERAART8", testament);
  Enable("WLINICIOART9", v.GetLogical("WLART9"));
  Enable("WNMONTOART9", !v.GetLogical("WLINICIOART9"));
  const bool valued = !v.GetLogical("WLSINVALORART16");
  Enable("WNTDOCTOART16", valued);
  Enable("WNNUMHOJASART16", valued);
  Enable("WLINTERESART21", v.GetLogical("WLART21"));
}

void ShowEdomexFees(app::Program& program, QWidget* parent) {
  EdomexFeesDialog dialog(program, parent);
  dialog.exec();
}

}  // namespace vadrel::ui
