// The runner's "Set" mode: a small dialog over its settings (printer,
// paper, margins, offset for pre-printed paper), saved to the settings file
// of the program folder.
#pragma once

#include <QDialog>
#include <string>

#include "app/reports/runner_settings.h"
#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/base/ui.h"

class QComboBox;
class QDoubleSpinBox;

namespace vadrel::ui {

class RunnerSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  RunnerSettingsDialog(const app::RunnerSettings& settings, QWidget* parent = nullptr);

  // The values on screen.
  app::RunnerSettings settings() const;

 private:
  QComboBox* printer_;
  QComboBox* paper_;
  QDoubleSpinBox* margin_left_;
  QDoubleSpinBox* margin_top_;
  QDoubleSpinBox* margin_right_;
  QDoubleSpinBox* margin_bottom_;
  QDoubleSpinBox* offset_x_;
  QDoubleSpinBox* offset_y_;
};

// Reads the settings of program_folder (a damaged file is named in a
// warning and the defaults are shown), shows the dialog and, when accepted,
// writes them. The failed write is returned; a cancelled dialog is Ok.
Status EditRunnerSettings(FileSystem& fs, Ui& ui, const std::string& program_folder, QWidget* parent = nullptr);

// The settings a print uses: those of the file, or the defaults after a
// warning naming a damaged file.
app::RunnerSettings LoadRunnerSettings(FileSystem& fs, Ui& ui, const std::string& program_folder);

}  // namespace vadrel::ui
