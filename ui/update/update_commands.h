// The internet update in the window: the ribbon command "Actualizacion de
// tablas por internet" and the running program's install for releases.
#pragma once

#include <functional>

#include "ui/kit/command_map.h"
#include "app/program/program.h"
#include "app/update/program_update.h"

namespace vadrel::ui {

// The running program's install: the folder of its executable, the updater
// beside it, and itself to start again.
app::ProgramInstall RunningProgramInstall();

// Adds "ACTUALIZATABLAS": ACTUALIZATABLAS over the server of the startup
// record. after_tables runs once the tables were replaced (the main window
// refreshes its captions). When the table set could not be opened again
// the program ends with status 1, as after a failed reindex.
void AddUpdateCommands(CommandMap& commands, app::Program& program, std::function<void()> after_tables);

}  // namespace vadrel::ui
