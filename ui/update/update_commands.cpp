// The update command of the ribbon and the program's own install.

#include "ui/update/update_commands.h"

#include <QApplication>
#include <QDir>

#include "app/update/table_update.h"
#include "core/store/alias_names.h"

namespace vadrel::ui {

// All three paths come from the running executable, so the updater is expected in that same
// folder.
app::ProgramInstall RunningProgramInstall() {
  app::ProgramInstall install;
  install.install_folder = QCoreApplication::applicationDirPath().toStdString();
  install.updater = QDir(QCoreApplication::applicationDirPath()).filePath("vadrel-updater").toStdString();
  install.restart = QCoreApplication::applicationFilePath().toStdString();
  return install;
}

void AddUpdateCommands(CommandMap& commands, app::Program& program, std::function<void()> after_tables) {
  // The lambda holds program by reference, so program must outlive the command map.
  commands["ACTUALIZATABLAS"] = [&program, after_tables] {
    const bool replaced = app::UpdateTables(program, app::UpdateBaseUrl(program));
    // A missing TIndices table after the update means the table set could not be opened again.
    if (program.tables.Get(aliases::TIndices) == nullptr) {
      QApplication::exit(1);  // the reason was shown
      return;
    }
    // Runs only when tables were actually replaced and a callback was given.
    if (replaced && after_tables) after_tables();
  };
}

}  // namespace vadrel::ui
