// Hooks the two list screens of the numbered tables into the ribbon's
// command map under the names its buttons run.

#include "tablas/tariff_commands.h"

#include "tablas/tariff_list_dialog.h"

namespace vadrel::ui {

void AddTariffCommands(vadrel::ui::Ribbon::Commands& commands, vadrel::app::Program& program, QWidget* parent) {
  commands.insert("BUSCAART154", [&program, parent] {
    BUSCAART154(program, QString::fromStdString(program.program_folder), parent);
  });
  commands.insert("BUSCATCONGRES", [&program, parent] {
    BUSCATCONGRES(program, QString::fromStdString(program.program_folder), parent);
  });
}

}  // namespace vadrel::ui
