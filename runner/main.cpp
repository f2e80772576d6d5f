// vadrel-report: the report runner, installed beside the program. The
// program starts it with no arguments in the program folder after writing
// the command record of Report.dbf; scripts call it with --pdf.

#include <QApplication>
#include <cstring>

#include "ui/runner/report_runner.h"

int main(int argc, char** argv) {
  // Printing to a PDF file needs no screen: a script on a machine without
  // one still runs, unless the caller chose a platform itself.
  bool windowless = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pdf") == 0 || std::strcmp(argv[i], "--help") == 0 ||
        std::strcmp(argv[i], "--version") == 0) {
      windowless = true;
    }
  }
  if (windowless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vadrel-report"));
  QStringList args = QApplication::arguments();
  args.removeFirst();
  return vadrel::ui::RunReportRunner(args);
}
