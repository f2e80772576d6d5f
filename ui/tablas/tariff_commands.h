// The ribbon commands of the table screens: "BUSCAART154" (the tariff
// tables) and "BUSCATCONGRES" (the Congress adjustment tables).
#pragma once

#include <QWidget>

#include "shell/ribbon.h"
#include "vadrel/program.h"

namespace vadrel::ui {

// Adds both commands; each opens its list screen over parent with the
// button images of the program folder.
void AddTariffCommands(vadrel::ui::Ribbon::Commands& commands, vadrel::app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
