// vadrel-report: the report runner, installed beside the program. The
// program starts it with no arguments in the program folder after writing
// the command record of Report.dbf; scripts call it with --pdf.

#include <QApplication>

#include "ui/runner/report_runner.h"

int main(int argc, char** argv) {
  // Only the start without arguments shows windows; printing to a PDF file
  // (and the usage) needs no screen, so a script on a machine without one
  // still runs, unless the caller chose a platform itself.
  if (argc > 1 && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("vadrel-report"));
  QStringList args = QApplication::arguments();
  args.removeFirst();
  return vadrel::ui::RunReportRunner(args);
}
