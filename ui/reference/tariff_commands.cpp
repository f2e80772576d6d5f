// Hooks the two list screens of the numbered tables into the ribbon's
// command map under the names its buttons run.

#include "ui/reference/tariff_commands.h"

#include "ui/reference/tariff_list_dialog.h"

namespace vadrel::ui {

void AddTariffCommands(vadrel::ui::CommandMap& commands, vadrel::app::Program& program, QWidget* parent) {
  commands.insert("BUSCAART154", [&program, parent] {
    ShowTariffTableList(program, QString::fromStdString(program.program_folder), parent);
  });
  commands.insert("BUSCATCONGRES", [&program, parent] {
    ShowAdjustmentTableList(program, QString::fromStdString(program.program_folder), parent);
  });
}

}  // namespace vadrel::ui
