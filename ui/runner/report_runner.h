// The report runner (the program vadrel-report): started by the program
// with no arguments after it has written the command record of Report.dbf,
// it does what the record's MODE says — preview and print a format over its
// data table, design a new format or edit one, or edit its settings — and
// ends. For scripts it also prints a format to a PDF file (--pdf).
#pragma once

#include <QStringList>
#include <string>

#include "app/reports/report_command.h"
#include "app/reports/report_format.h"
#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/base/ui.h"

class QWidget;

namespace vadrel::ui {

// Test door: when this environment variable names a file, the "Print" mode
// writes its pages to that PDF file instead of showing the preview.
inline constexpr char kPrintToPdfVariable[] = "VADREL_REPORT_PDF";

// The folder of a command's PATH: the text without its last separator ("\"
// or "/"); a blank PATH is current_folder.
std::string CommandFolder(const std::string& path, const std::string& current_folder);

// Reads the format `report` of folder (a file name, found without regard to
// case) and lays it out over its data table: the table of folder named by
// the format's page record (name + ".dbf", found without regard to case),
// none when that name is blank. The table is opened shared and only read;
// one that the program holds open exclusively (Presup) is read from a copy
// of its file taken at once. NotFound for a missing format or data table;
// the reader's Corruption for a damaged format (naming the file).
Status LayoutFormatFile(FileSystem& fs, const std::string& folder, const std::string& report,
                        app::ReportLayout* layout);

// Runs one command of the record, with current_folder for a blank PATH.
// The reason of a failure is shown in a stop box through ui. Returns the
// exit status: 0 done, 1 failed.
int RunReportCommand(FileSystem& fs, Ui& ui, const app::ReportCommand& command, const std::string& current_folder,
                     QWidget* parent = nullptr);

// The whole program over its arguments (without the program's name): no
// arguments, the command record of the current folder; "--pdf OUT FORMAT
// [--dir FOLDER]", the format printed to a PDF file; "--help", "--version".
// Returns the exit status.
int RunReportRunner(const QStringList& args);

}  // namespace vadrel::ui
