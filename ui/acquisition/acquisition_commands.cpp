// Binds the acquisition ribbon buttons to their commands and the window of
// every case of the table of acquisition cases to its calculation type.

#include "ui/acquisition/acquisition_commands.h"

#include <QPointer>

#include "app/acquisition/acquisition_case.h"
#include "app/saved/calc_files.h"
#include "ui/acquisition/acquisition_window.h"

namespace vadrel::ui {

// Each row of AcquisitionCaseTable gives two entries. One is a ribbon command under the row's
// command name that opens a new case (saved name ""). The other is a saved-calculation opener
// under the row's code that opens the case from the saved base name.
void AddAcquisitionCommands(CommandMap& commands, app::Program& program, QWidget* parent) {
  // QPointer turns null if parent is destroyed. RunAcquisitionCase then gets nullptr, and
  // AcquisitionWindowParent falls back to the main window.
  QPointer<QWidget> owner(parent);
  for (const app::AcquisitionCaseDescription& description : app::AcquisitionCaseTable()) {
    // Each lambda keeps its own copy of the code, independent of the loop variable.
    const std::string code = description.code;
    commands[QString::fromUtf8(description.command)] = [&program, owner, code] {
      RunAcquisitionCase(program, code, "", owner);
    };
    // The opener uses the Program it is handed, not a captured one.
    app::RegisterCalcScreen(code, [owner, code](app::Program& p, const std::string& base) {
      RunAcquisitionCase(p, code, base, owner);
    });
  }
}

// These wrappers pass a fixed code; an unknown code or a failed start opens nothing.
void OpenDonation(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunAcquisitionCase(program, app::kDonacion, saved_name, parent);
}
void OpenPrescription(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunAcquisitionCase(program, app::kPrescripcion, saved_name, parent);
}
void OpenImprovements(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunAcquisitionCase(program, app::kConstMej, saved_name, parent);
}
void OpenArt153(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunAcquisitionCase(program, app::kArt153, saved_name, parent);
}
void OpenArt189(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunAcquisitionCase(program, app::kArt189, saved_name, parent);
}
void OpenArt190(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunAcquisitionCase(program, app::kArt190, saved_name, parent);
}

}  // namespace vadrel::ui
