// The command record: how the program tells the report runner what to do.
// The first record of Report.dbf in the program folder holds the mode, the
// program folder and the format's file name; the program writes it under a
// record lock and starts the runner, which reads it, does the work and ends.
#pragma once

#include <string>

#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/xbase/table.h"

namespace vadrel::app {

// The runner's modes, as written in `MODE`.
inline constexpr char kReportModeSet[] = "Set";      // the runner's general settings
inline constexpr char kReportModeNew[] = "New";      // a new format
inline constexpr char kReportModeEdit[] = "Edit";    // edit the named format
inline constexpr char kReportModePrint[] = "Print";  // preview and print the named format

// The command table's file name in the program folder.
inline constexpr char kReportCommandFile[] = "Report.dbf";

struct ReportCommand {
  std::string mode;    // one of the modes above
  std::string path;    // the program folder followed by the folder separator
  std::string report;  // the format's file name without folder, ending in ".FRX" (any case)
};

// Writes the command into the first record of `table` (Report.dbf, as the
// program holds it, shared): the record is locked, the three fields written
// and committed, and the lock released. A table without records gets one.
// Busy when another user holds the record; InvalidArgument when a value
// does not fit its field; nothing is written then.
Status WriteReportCommand(xbase::Table& table, const ReportCommand& command);

// Reads the command record of Report.dbf in program_folder (found without
// regard to case, opened shared, only read, closed again). NotFound when the
// file is missing or has no record; Corruption naming the file when it
// lacks one of the three fields.
Status ReadReportCommand(FileSystem& fs, const std::string& program_folder, ReportCommand* command);

}  // namespace vadrel::app
