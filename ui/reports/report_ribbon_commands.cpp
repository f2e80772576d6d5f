// Each "FORMATOS" button runs its command to the end; a failure has been
// shown in its own box, so the result is not needed here.

#include "ui/reports/report_ribbon_commands.h"

#include "app/reports/report_command.h"
#include "app/reports/report_commands.h"

namespace vadrel::ui {

void AddReportCommands(CommandMap& commands, app::Program& program) {
  commands["EDITAREPORTE"] = [&program] {
    static_cast<void>(app::EditReportFormat(program, program.program_folder));
  };
  commands["FREP_SET"] = [&program] {
    static_cast<void>(app::RunReportCommand(program, app::kReportModeSet, "", program.program_folder));
  };
  commands["FREP_NEW"] = [&program] {
    static_cast<void>(app::RunReportCommand(program, app::kReportModeNew, "", program.program_folder));
  };
  commands["PREVREP"] = [&program] {
    static_cast<void>(app::PrintReportFormat(program, "", program.program_folder));
  };
}

}  // namespace vadrel::ui
