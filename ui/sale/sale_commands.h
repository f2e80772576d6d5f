// The ribbon commands of the sales on real estate, added to the main
// window's command map, and the sale windows registered for "Abrir calculo
// almacenado".
#pragma once

#include <QWidget>

#include "ui/kit/command_map.h"
#include "app/program/program.h"

// Adds "SOLOTERRENO" and "SOLOCONST" and registers the windows of the
// land-only and construction-only cases with the saved-calculation opener. The windows open
// modal over parent; program and parent must outlive the commands.
void AddSaleCommands(vadrel::ui::CommandMap& commands, vadrel::app::Program& program, QWidget* parent);
