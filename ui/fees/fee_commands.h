// The commands of the state fees and duties: the ribbon's "Aranceles
// notariales" and "Derechos de registro", also run by the "Aranceles" and
// "Derechos" buttons of the sale window.
#pragma once

#include <QWidget>

#include "ui/kit/command_map.h"
#include "app/program/program.h"

namespace vadrel::ui {

// CALCULAARANCELES: the state chooser with "Aguascalientes" and "Edo.
// Mex.", then the fee screen of the state shown in it.
void ChooseFeeState(app::Program& program, QWidget* parent);

// CALCULADERECHOS: the state chooser with "Edo. Mex." alone, then the duties
// screen.
void ChooseDutyState(app::Program& program, QWidget* parent);

// Adds "CALCULAARANCELES" and "CALCULADERECHOS"; each screen opens modal
// over parent. program and parent must outlive the commands.
void AddFeeCommands(vadrel::ui::CommandMap& commands, vadrel::app::Program& program, QWidget* parent);

}  // namespace vadrel::ui
