// The "FORMATOS" commands driven as a user would: the list of formats with
// no format at all, a format chosen from the list and previewed with no
// data table closed, and the list dialog itself. The runner is a real
// program that records what it was told.

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/startup/startup.h"
#include "modal_driver.h"
#include "recording_runner.h"
#include "ui/interaction/qt_ui.h"
#include "ui/kit/bitmap_button.h"
#include "ui/kit/gradient_dialog.h"
#include "ui/reports/report_list_dialog.h"
#include "ui/reports/report_ribbon_commands.h"
#include "ui/shell/bitmaps.h"

namespace vadrel::ui {

using vadrel::testing::AnswerBox;
using vadrel::testing::BoxSeen;
using vadrel::testing::RecordingRunner;
using vadrel::testing::WhenShown;

// Shares one program between the tests: it is started in dir_ with its own interface, and the
// report commands are added to commands_ once, so each test only changes the format files and the
// runner it records with.
class TstReportCommands : public QObject {
  Q_OBJECT

 private:
  // The program's folder: format files, data tables, bitmaps and the "go" file of the waiting
  // script all live here.
  QTemporaryDir dir_;
  // Holds the scripts and runner paths the tests start, kept apart from the program's folder so
  // RemoveFormats never touches them.
  QTemporaryDir bin_;
  std::unique_ptr<QtUi> ui_;
  std::unique_ptr<app::Program> program_;
  // Filled by AddReportCommands; each entry is called with no arguments, as a ribbon button would.
  CommandMap commands_;

  // Both letter cases are removed so the list dialog starts from no formats at all; a QVERIFY
  // failing here returns only from this helper.
  void RemoveFormats() {
    QDir folder(dir_.path());
    for (const QString& name : folder.entryList({"*.FRX", "*.frx"}, QDir::Files)) QVERIFY(folder.remove(name));
  }
  // One byte is enough: the list dialog and the preview command only need the name, not a readable
  // format.
  void Touch(const QString& name) {
    QFile f(QDir(dir_.path()).filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
  }

 private slots:
  // The order matters: bitmaps are written before the interface exists, the program needs the
  // interface, and the commands need a started program.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(bin_.isValid());
    // An empty result is required before anything else is built.
    QVERIFY(EnsureBitmaps(dir_.path()).isEmpty());
    ui_ = std::make_unique<QtUi>(nullptr);
    program_ = std::make_unique<app::Program>(*FileSystem::Default(), *ui_);
    QVERIFY(app::StartProgram(*program_, dir_.path().toStdString()));
    AddReportCommands(commands_, *program_);
  }
  // Closes every table the program opened, including F15CAgs, which the preview tests expect to
  // stay open.
  void cleanupTestCase() { QVERIFY(program_->tables.CloseAll().ok()); }

  void theFourCommandsAreThere() {
    for (const char* id : {"EDITAREPORTE", "FREP_SET", "FREP_NEW", "PREVREP"}) QVERIFY2(commands_.contains(id), id);
  }

  // With no format in the folder the command still shows its message and then calls the runner
  // once.
  void previewWithoutFormatsSaysSoAndStillStartsTheRunner() {
    RemoveFormats();
    RecordingRunner runner(bin_.path().toStdString(), dir_.path().toStdString());
    BoxSeen seen;
    // Set up before the command runs so the message box is answered as soon as it appears and its
    // text kept in seen.
    AnswerBox(&seen, QMessageBox::Ok);
    commands_["PREVREP"]();
    QCOMPARE(seen.text, QStringLiteral("No existen reportes"));
    QCOMPARE(runner.Runs(), std::vector<std::string>{"held"});  // no data table closed
    QCOMPARE(runner.Command(0, "MODE"), std::string("Print"));
    // Nothing chosen is sent as eight blanks before the extension.
    QCOMPARE(runner.Command(0, "REPORT"), std::string("        .FRX"));
  }

  void previewOfAFormatChosenFromTheList() {
    RemoveFormats();
    Touch("PRESUP.FRX");
    Touch("15CAGS.FRX");
    RecordingRunner runner(bin_.path().toStdString(), dir_.path().toStdString());
    QString caption, label, tooltip;
    QStringList items;
    int selected_at_first = 0;
    bool gradient = false, bitmap = false;
    // Runs once the dialog is shown: records what it displays, picks PRESUP.FRX and leaves through
    // the close button, which the command takes as the choice made.
    WhenShown<ReportListDialog>([&](ReportListDialog* dialog) {
      caption = dialog->windowTitle();
      label = dialog->findChild<QLabel*>("labelItems")->text();
      for (int i = 0; i < dialog->itemList()->count(); ++i) items << dialog->itemList()->itemText(i);
      selected_at_first = dialog->itemList()->currentIndex();
      gradient = !dialog->gradient().empty();
      bitmap = dialog->closeButton()->hasBitmap();
      tooltip = dialog->closeButton()->toolTip();
      dialog->itemList()->setCurrentIndex(dialog->itemList()->findText("PRESUP.FRX"));
      QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    });
    commands_["PREVREP"]();
    QCOMPARE(caption, QStringLiteral("Seleccionar Reporte"));
    QCOMPARE(label, QStringLiteral("Reportes:"));
    // The formats were created in the other order, so the dialog does not list them by creation.
    QCOMPARE(items, QStringList({"15CAGS.FRX", "PRESUP.FRX"}));
    // No item is preselected; the user must pick one.
    QCOMPARE(selected_at_first, -1);
    QVERIFY(gradient);
    QVERIFY(bitmap);
    QCOMPARE(tooltip, QStringLiteral("Salir"));
    // Printed with F15CAgs left open: Presup is no data table of the program's.
    QCOMPARE(runner.Runs(), std::vector<std::string>{"held"});
    QCOMPARE(runner.Command(0, "REPORT"), std::string("PRESUP.FRX"));
    // The form 15C table still has its index, so it was not closed for this print.
    QVERIFY(program_->tables.Get("F15CAgs")->has_index());
  }

  // No formats are removed here; both commands send only ".FRX", with no blanks, since they choose
  // no format.
  void newFormatAndSettingsSendTheirModes() {
    RecordingRunner runner(bin_.path().toStdString(), dir_.path().toStdString());
    commands_["FREP_NEW"]();
    commands_["FREP_SET"]();
    QCOMPARE(runner.Runs().size(), size_t(2));
    QCOMPARE(runner.Command(0, "MODE"), std::string("New"));
    QCOMPARE(runner.Command(0, "REPORT"), std::string(".FRX"));
    QCOMPARE(runner.Command(1, "MODE"), std::string("Set"));
    QCOMPARE(runner.Command(1, "REPORT"), std::string(".FRX"));
  }

  // Uses RunAndWait directly, without the report commands.
  void theWindowTakesNoInputWhileTheRunnerRuns() {
    // The runner waits for the test to say "go", so the check below is made
    // while it runs; it then ends with status 3.
    const QString script = bin_.filePath("waiting-runner.sh");
    QFile f(script);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The script looks for "go" in its working directory, which is dir_, the second argument given
    // to RunAndWait below.
    f.write("#!/bin/sh\nwhile [ ! -f go ]; do sleep 0.05; done\nexit 3\n");
    f.close();
    QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool disabled_during_run = false;
    // A zero timer fires from the event loop RunAndWait keeps running, so the window is checked
    // while the script is still waiting.
    QTimer::singleShot(0, [&] {
      disabled_during_run = !window.isEnabled();
      QFile go(QDir(dir_.path()).filePath("go"));
      // Creating "go" lets the script leave its loop and end with status 3.
      QVERIFY(go.open(QIODevice::WriteOnly));
    });
    const Status st = ui_->RunAndWait(script.toStdString(), dir_.path().toStdString());
    QVERIFY(disabled_during_run);
    QVERIFY(window.isEnabled());
    QVERIFY(!st.ok());
    // A nonzero exit status makes the result fail with the status in its message.
    QVERIFY2(QString::fromStdString(st.message()).contains("estado 3"), st.message().c_str());
    // Removed so a later run of the script would wait again instead of ending at once.
    QVERIFY(QFile::remove(QDir(dir_.path()).filePath("go")));
    // A program that is not there is not started.
    QVERIFY(!ui_->RunAndWait(bin_.filePath("missing").toStdString(), dir_.path().toStdString()).ok());
  }

  // The environment variable points the runner at a path that does not exist; it is unset right
  // after the command so the other tests use their own runner.
  void aRunnerThatCannotStartIsAStopBox() {
    const std::string missing = bin_.filePath("no-such-runner").toStdString();
    qputenv("VADREL_REPORT_RUNNER", QByteArray::fromStdString(missing));
    BoxSeen seen;
    AnswerBox(&seen, QMessageBox::Ok);
    commands_["FREP_NEW"]();
    qunsetenv("VADREL_REPORT_RUNNER");
    // The stop box names the path that could not be started.
    QVERIFY2(seen.text.contains(QString::fromStdString(missing)), qPrintable(seen.text));
    QCOMPARE(seen.title, QStringLiteral("Error"));
  }
};

}  // namespace vadrel::ui

QTEST_MAIN(vadrel::ui::TstReportCommands)
#include "tst_report_commands.moc"
