// The ribbon commands of the reference-table screens: the INPC editor, the
// surcharge-rate editor and the minimum wages editor, added to the main
// window's command map under their ribbon names.
#pragma once

#include <QWidget>

#include "ui/kit/command_map.h"
#include "app/program/program.h"

// Adds "EDTINDICES", "EDRECARGOS" and "EDSALMIN"; the screens open modal
// over parent. program and parent must outlive the commands.
void AddReferenceEditorCommands(vadrel::ui::CommandMap& commands, vadrel::app::Program& program,
                      QWidget* parent);
