// The ribbon commands of the other federal calculations: the stand-alone
// Art. 154 calculation, late payments and referred appraisals, added to the
// main window's command map under their ribbon names.
#pragma once

#include <QWidget>

#include "ui/kit/command_map.h"
#include "app/program/program.h"

// Adds "CALCULOISR154", "PAGOEXT" and "AVAREF"; each screen opens modal
// over parent. program and parent must outlive the commands.
void AddTaxCommands(vadrel::ui::CommandMap& commands, vadrel::app::Program& program,
                          QWidget* parent);
