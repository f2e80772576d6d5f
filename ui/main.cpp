// vadrel: the notary calculator's window. Starts in the current folder,
// which is the program folder; its "datos" subfolder holds the tables.

#include <QApplication>

#include "ui/shell/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return vadrel::ui::RunProgram(app);
}
