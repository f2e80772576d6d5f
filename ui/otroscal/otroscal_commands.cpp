// Binds the other federal calculation screens to their ribbon command
// names; each command runs its modal screen over the program's tables.

#include "otroscal/otroscal_commands.h"

#include "otroscal/art154_dialog.h"
#include "otroscal/late_payment_dialog.h"
#include "otroscal/referred_appraisal_dialog.h"

void AddOtherCalcCommands(vadrel::ui::Ribbon::Commands& commands, vadrel::app::Program& program,
                          QWidget* parent) {
  commands["CALCULOISR154"] = [&program, parent] { vadrel::ui::CALCULOISR154(program, parent); };
  commands["PAGOEXT"] = [&program, parent] { vadrel::ui::PAGOEXT(program, parent); };
  commands["AVAREF"] = [&program, parent] { vadrel::ui::AVAREF(program, parent); };
}
