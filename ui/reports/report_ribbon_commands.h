// The ribbon commands of the tab "FORMATOS": edit a format, the runner's
// general settings, a new format, and the preview of a format with its data.
#pragma once

#include "ui/kit/command_map.h"
#include "app/program/program.h"

namespace vadrel::ui {

// Adds "EDITAREPORTE", "FREP_SET", "FREP_NEW" and "PREVREP", each over the
// program folder. program must outlive the commands.
void AddReportCommands(CommandMap& commands, app::Program& program);

}  // namespace vadrel::ui
