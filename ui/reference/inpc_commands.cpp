// Binds the reference-table screens to their ribbon command names.
// Each command runs its modal editor over the program's open tables.

#include "ui/reference/inpc_commands.h"

#include "ui/reference/inpc_editor.h"
#include "ui/reference/minimum_wage_editor.h"

void AddReferenceEditorCommands(vadrel::ui::CommandMap& commands, vadrel::app::Program& program,
                      QWidget* parent) {
  commands["EDTINDICES"] = [&program, parent] { vadrel::ui::EditInpcIndices(program, parent); };
  commands["EDRECARGOS"] = [&program, parent] { vadrel::ui::EditSurchargeRates(program, parent); };
  commands["EDSALMIN"] = [&program, parent] { vadrel::ui::EditMinimumWages(program, parent); };
}
