// Binds the other federal calculation screens to their ribbon command
// names; each command runs its modal screen over the program's tables.

#include "ui/tax/tax_commands.h"

#include "ui/tax/art154_dialog.h"
#include "ui/tax/late_payment_dialog.h"
#include "ui/tax/referred_appraisal_dialog.h"

void AddTaxCommands(vadrel::ui::CommandMap& commands, vadrel::app::Program& program,
                          QWidget* parent) {
  commands["CALCULOISR154"] = [&program, parent] { vadrel::ui::ShowArt154Screen(program, parent); };
  commands["PAGOEXT"] = [&program, parent] { vadrel::ui::ShowLatePaymentScreen(program, parent); };
  commands["AVAREF"] = [&program, parent] { vadrel::ui::ShowReferredAppraisalScreen(program, parent); };
}
