// The main window: title with the notary's name and number, the ribbon with
// every command, the four captions of the latest reference data and the
// message bar. Closing it in any way asks "¿Desea salir?".
#pragma once

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "ui/shell/ribbon.h"
#include "app/program/program.h"

namespace vadrel::ui {

// The four captions, computed once at start.
struct LatestData {
  QString inpc, rate, tariff, adjustment;
};

// The four captions' data as the tables hold them now.
LatestData ComputeLatestData(app::Program& program);

// "Lic. NAME;    Notario Público No.     12": the number right-aligned in six.
QString MainWindowTitle(const app::Program& program);
// The message bar's text.
QString MessageBarText();

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow(app::Program& program, const LatestData& latest, QWidget* parent = nullptr);

  Ribbon* ribbon() const { return ribbon_; }
  QString captionText(int row) const;  // 0..3: INPC, rate, tariff, adjustment
  QString messageBarText() const { return message_->text(); }
  // Shows the captions anew (after the tables were replaced).
  void ShowLatestData(const LatestData& latest);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Ribbon::Commands BuildCommands();
  void AddCaptions(const LatestData& latest);

  app::Program& program_;
  Ribbon* ribbon_ = nullptr;
  QLabel* message_ = nullptr;
  QLabel* captions_[4] = {};
};

// The program: start-up in the current folder, the update check (which may
// replace the tables, or hand over to the updater and end the program),
// then the window until it is closed. Returns the process's exit status.
int RunProgram(QApplication& app);

// Loads Qt's Spanish translations and the font substitutes the program
// relies on ("Courier New", "Arial").
void InstallSpanish(QApplication& app);

// Writes a picture of the window with each ribbon tab in front into folder:
// "main-window-1.png" ... "main-window-7.png".
[[nodiscard]] bool SaveScreenshots(MainWindow& window, const QString& folder);

}  // namespace vadrel::ui
