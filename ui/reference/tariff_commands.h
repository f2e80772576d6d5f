// The ribbon commands of the table screens: "BUSCAART154" (the tariff
// tables) and "BUSCATCONGRES" (the Congress adjustment tables).
#pragma once

#include <QWidget>

#include "ui/kit/command_map.h"
#include "app/program/program.h"

namespace vadrel::ui {

// Adds both commands; each opens its list screen over parent with the
// button images of the program folder.
void AddTariffCommands(vadrel::ui::CommandMap& commands, vadrel::app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
