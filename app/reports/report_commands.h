// The program's side of the report runner: sending it one command through
// the command record and waiting for it, choosing a format of the program
// folder from a list, editing a format, and printing a format with its
// data table. The runner (VADREL_REPORT_RUNNER, by default vadrel-report)
// is started with no arguments in the program folder once the record is
// written, reads the record, does the work and ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/base/status.h"
#include "app/program/program.h"

namespace vadrel::app {

// The environment variable that names the runner, and its default name.
inline constexpr char kReportRunnerVariable[] = "VADREL_REPORT_RUNNER";
inline constexpr char kDefaultReportRunner[] = "vadrel-report";

// What a format is called when none was chosen: eight blanks.
inline constexpr char kNoReportName[] = "        ";

// The runner's program name: the variable's value, or the default when it
// is unset or blank.
std::string ReportRunnerName();

// The runner's path: a name with a folder as it is; otherwise beside the
// running program, then on PATH. NotFound naming where it was looked for.
Status FindReportRunner(std::string* path);

// The format's file name as the command record takes it: an absent name
// (nullopt) counts as eight blanks; ".FRX" is appended when the name in
// upper case does not end in ".FRX" (the name keeps its case:
// "15cags.frx"). An empty name gives ".FRX" alone, as "Set" and "New" send.
std::string ReportFileName(const std::optional<std::string>& name);

// FREP: writes the command (mode, the program folder followed by "/", the
// format's file name) into the first record of `reporte` under a record
// lock, starts the runner in program_folder and waits until it ends. False
// after a stop box with the reason when the record cannot be written or the
// runner cannot be found, started, or ends with a failure status.
[[nodiscard]] bool RunReportCommand(Program& program, const std::string& mode, const std::optional<std::string>& name,
                                    const std::string& program_folder);

// The ".FRX" files of program_folder (the extension in any case; folders
// are left out), sorted by name so that the list is the same on every
// system (the directory's own order is not stable across file systems).
Status ListReportFormats(FileSystem& fs, const std::string& program_folder, std::vector<std::string>* names);

// SELREPORTE: the list dialog REPORTES_LISTA over the folder's formats.
// *chosen is the selected name, or eight blanks when none was selected or
// there is none (after the box "No existen reportes"). False after a stop
// box when the folder cannot be read.
[[nodiscard]] bool ChooseReportFormat(Program& program, const std::string& program_folder, std::string* chosen);

// EDITAREPORTE: ChooseReportFormat, then RunReportCommand("Edit", chosen):
// the runner starts even when nothing was chosen. False when either fails.
[[nodiscard]] bool EditReportFormat(Program& program, const std::string& program_folder);

// The format that prints a data name, and the data table around it.
struct ReportPrint {
  std::string format;  // the format's file name
  std::string table;   // the alias of its data table; "" when none
};

// The formats of the data names the program prints (compared in upper
// case): "F15CAgs" -> "15CAGS.FRX", "F15CAgsR" -> "15CAGSR.FRX", "F15CGto"
// -> "15CGTO.FRX", each over F15CAgs. false for another name.
bool ReportForData(const std::string& data_name, ReportPrint* print);
// The data table of a format chosen from the list: F15CAgs for the three
// form 15C formats (name compared in upper case), none for another.
std::string DataTableOfFormat(const std::string& format);

// PREVREP: prints a format with its data. An empty data name chooses the
// format with ChooseReportFormat. The data table, when there is one, is
// closed before the runner starts and opened again after it ends (also
// after a failure) from program_folder under its alias, exclusively and
// with its index attached again (the forms that follow rewrite it). False after a stop box naming the failed step.
[[nodiscard]] bool PrintReportFormat(Program& program, const std::string& data_name,
                                     const std::string& program_folder);

}  // namespace vadrel::app
