// Binds the fee and duty commands to their ribbon names.

#include "ui/fees/fee_commands.h"

#include "ui/fees/ags_fees_dialog.h"
#include "ui/fees/edomex_duties_dialog.h"
#include "ui/fees/edomex_fees_dialog.h"
#include "ui/fees/state_chooser_dialog.h"

namespace vadrel::ui {

// Position 1 is "Edo. Mex."; any other result, position 0 included, shows the Aguascalientes
// screen.
void ChooseFeeState(app::Program& program, QWidget* parent) {
  if (ChooseState(program, {"Aguascalientes", "Edo. Mex."}, parent) == 1) {
    ShowEdomexFees(program, parent);
  } else {
    ShowAgsFees(program, parent);
  }
}

// The chosen position is ignored: the duties screen opens after the chooser however it was closed.
void ChooseDutyState(app::Program& program, QWidget* parent) {
  ChooseState(program, {"Edo. Mex."}, parent);
  ShowEdomexDuties(program, parent);
}

// The lambdas capture program by reference and parent as a raw pointer, so nothing keeps either
// alive.
void AddFeeCommands(vadrel::ui::CommandMap& commands, vadrel::app::Program& program, QWidget* parent) {
  commands["CALCULAARANCELES"] = [&program, parent] { vadrel::ui::ChooseFeeState(program, parent); };
  commands["CALCULADERECHOS"] = [&program, parent] { vadrel::ui::ChooseDutyState(program, parent); };
}

}  // namespace vadrel::ui
