// Binds the reference-table screens to their ribbon command names.
// Each command runs its modal editor over the program's open tables.

#include "tablas/index_commands.h"

#include "tablas/index_editor.h"
#include "tablas/minimum_wage_editor.h"

void AddIndexCommands(vadrel::ui::Ribbon::Commands& commands, vadrel::app::Program& program,
                      QWidget* parent) {
  commands["EDTINDICES"] = [&program, parent] { vadrel::ui::EDTINDICES(program, parent); };
  commands["EDRECARGOS"] = [&program, parent] { vadrel::ui::EDRECARGOS(program, parent); };
  commands["EDSALMIN"] = [&program, parent] { vadrel::ui::EDSALMIN(program, parent); };
}
