// The report runner's general settings: the printer, the paper, its margins
// and the offset that moves every item to suit pre-printed paper. Kept in a
// small text file of the program folder (layout in doc/runner_settings.md).
#pragma once

#include <string>

#include "core/base/file_system.h"
#include "core/base/status.h"

namespace vadrel::app {

// The settings file's name in the program folder.
inline constexpr char kRunnerSettingsFile[] = "vadrel-report.cfg";

// The paper a format is printed on: its own page, or a paper of the office.
inline constexpr char kPaperFormat[] = "format";
inline constexpr char kPaperLetter[] = "letter";
inline constexpr char kPaperLegal[] = "legal";
inline constexpr char kPaperA4[] = "a4";

inline constexpr double kMaxRunnerMargin = 100;  // mm
inline constexpr double kMaxRunnerOffset = 100;  // mm, either way

struct RunnerSettings {
  std::string printer;               // blank: the system's default printer
  std::string paper = kPaperFormat;  // one of the kPaper* names
  double margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;  // mm
  // Added to every item's position, in mm: a form whose boxes come out
  // 2 mm low on the office's pre-printed paper takes offset_y -2.
  double offset_x = 0, offset_y = 0;

  bool operator==(const RunnerSettings&) const = default;
};

// Checks the values: a known paper, margins 0 to 100 mm, offsets -100 to
// 100 mm, a printer name of one line. InvalidArgument naming the value.
Status ValidateRunnerSettings(const RunnerSettings& settings);

// Reads the settings file of program_folder (found without regard to case).
// A missing file gives the defaults and Ok. A damaged file gives the
// defaults in *settings and Corruption naming the file, the line and the
// fault, so the caller can say so and go on with them.
Status ReadRunnerSettings(FileSystem& fs, const std::string& program_folder, RunnerSettings* settings);

// Writes the settings file whole or not at all (a file of that name in any
// case is replaced). Settings that break a rule are refused, nothing written.
Status WriteRunnerSettings(FileSystem& fs, const std::string& program_folder, const RunnerSettings& settings);

}  // namespace vadrel::app
