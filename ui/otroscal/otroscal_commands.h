// The ribbon commands of the other federal calculations ("Otros Calculos"):
// for now the stand-alone Art. 154 calculation, added to the main window's
// command map under its ribbon name.
#pragma once

#include <QWidget>

#include "shell/ribbon.h"
#include "vadrel/program.h"

// Adds "CALCULOISR154"; the screen opens modal over parent. program and
// parent must outlive the commands.
void AddOtherCalcCommands(vadrel::ui::Ribbon::Commands& commands, vadrel::app::Program& program,
                          QWidget* parent);
