// The ribbon commands of the other federal calculations: the stand-alone
// Art. 154 calculation, late payments and referred appraisals, added to the
// main window's command map under their ribbon names.
#pragma once

#include <QWidget>

#include "shell/ribbon.h"
#include "vadrel/program.h"

// Adds "CALCULOISR154", "PAGOEXT" and "AVAREF"; each screen opens modal
// over parent. program and parent must outlive the commands.
void AddOtherCalcCommands(vadrel::ui::Ribbon::Commands& commands, vadrel::app::Program& program,
                          QWidget* parent);
