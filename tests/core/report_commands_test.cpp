// The commands sent to the report runner: the command record each one
// writes, the list of formats, the data table freed around a print, and a
// runner that cannot be started. The runner is a real program (a script).

#include "app/reports/report_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "recording_runner.h"
#include "scripted_ui.h"
#include "test_util.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

using vadrel::testing::RecordingRunner;
using vadrel::testing::ScriptedUi;
using vadrel::testing::TempDir;
using vadrel::testing::WriteFileBytes;

class ReportCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = std::make_unique<Program>(*FileSystem::Default(), ui_);
    ASSERT_TRUE(StartProgram(*program_, dir_.path()));
    // Only the formats each test puts there.
    std::vector<std::string> names;
    ASSERT_TRUE(FileSystem::Default()->ListDir(dir_.path(), &names).ok());
    for (const std::string& name : names) {
      if (name.size() > 4 && (name.substr(name.size() - 4) == ".FRX" || name.substr(name.size() - 4) == ".frx")) {
        ASSERT_TRUE(FileSystem::Default()->Remove(dir_.File(name)).ok());
      }
    }
    ui_.events.clear();
  }
  void TearDown() override {
    program_.reset();
    ::unsetenv("VADREL_REPORT_RUNNER");
  }
  bool Stopped() const {
    for (const auto& e : ui_.events)
      if (e.kind == "stop") return true;
    return false;
  }
  std::string LastStop() const {
    for (auto it = ui_.events.rbegin(); it != ui_.events.rend(); ++it)
      if (it->kind == "stop") return it->text;
    return "";
  }

  TempDir dir_;
  TempDir bin_;  // where the runner script lives
  ScriptedUi ui_;
  std::unique_ptr<Program> program_;
};

TEST_F(ReportCommandsTest, EachCommandWritesTheRecordAndWaitsForTheRunner) {
  struct Case {
    const char* mode;
    std::optional<std::string> name;
    const char* report;
  };
  const Case cases[] = {
      {"New", "", ".FRX"},                   // "Nuevo Formato"
      {"Set", "", ".FRX"},                   // "Configuracion general"
      {"Edit", "15cags.frx", "15cags.frx"},  // the case is kept: only the test is in upper case
      {"Print", "PRESUP", "PRESUP.FRX"},
      {"Edit", "Mi.Frx", "Mi.Frx"},
      {"Edit", std::nullopt, "        .FRX"},  // absent: eight blanks
  };
  RecordingRunner runner(bin_.path(), dir_.path());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.report);
    EXPECT_TRUE(RunReportCommand(*program_, c.mode, c.name, dir_.path()));
    ASSERT_EQ(runner.Runs().size(), static_cast<size_t>(n + 1)) << "the runner ran before the call returned";
    EXPECT_EQ(runner.Command(n, "MODE"), c.mode);
    EXPECT_EQ(runner.Command(n, "PATH"), dir_.path() + "/");
    EXPECT_EQ(runner.Command(n, "REPORT"), c.report);
    ++n;
  }
  EXPECT_FALSE(Stopped());
  // The runner was started by its path, in the program folder.
  ASSERT_FALSE(ui_.events.empty());
  EXPECT_EQ(ui_.events.back().kind, "run");
  EXPECT_EQ(ui_.events.back().text, runner.script());
  EXPECT_EQ(ui_.events.back().title, dir_.path());
}

TEST_F(ReportCommandsTest, NamedPrintFreesTheFormTableDuringTheRun) {
  RecordingRunner runner(bin_.path(), dir_.path());
  ASSERT_NE(program_->tables.Get("F15CAgs"), nullptr);
  EXPECT_TRUE(PrintReportFormat(*program_, "F15CGto", dir_.path()));
  ASSERT_EQ(runner.Runs(), std::vector<std::string>{"free"});
  EXPECT_EQ(runner.Command(0, "MODE"), "Print");
  EXPECT_EQ(runner.Command(0, "REPORT"), "15CGTO.FRX");
  // Open again under its alias, exclusively, with its index (the next
  // forms rewrite the table): another process cannot open it now.
  xbase::Table* form = program_->tables.Get("F15CAgs");
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->shared());
  EXPECT_TRUE(form->has_index());
  std::string out;
  EXPECT_NE(vadrel::testing::RunCommand(vadrel::testing::ShellQuote(VADREL_CLI_PATH) + " dump " +
                                            vadrel::testing::ShellQuote(dir_.File("F15CAgs.dbf")) + " 2>&1",
                                        &out),
            0);
}

TEST_F(ReportCommandsTest, DataNamesPickTheirFormatInAnyCase) {
  struct Case {
    const char* data;
    const char* format;
  };
  const Case cases[] = {{"F15CAgs", "15CAGS.FRX"}, {"f15cagsr", "15CAGSR.FRX"}, {"F15CGTO", "15CGTO.FRX"}};
  for (const Case& c : cases) {
    ReportPrint print;
    ASSERT_TRUE(ReportForData(c.data, &print)) << c.data;
    EXPECT_EQ(print.format, c.format);
    EXPECT_EQ(print.table, "F15CAgs");
  }
  ReportPrint other;
  EXPECT_FALSE(ReportForData("Presup", &other));
  EXPECT_EQ(DataTableOfFormat("15cagsr.frx"), "F15CAgs");
  EXPECT_EQ(DataTableOfFormat("PRESUP.FRX"), "");
}

TEST_F(ReportCommandsTest, PreviewOfAChosenFormatWithoutDataLeavesTheTablesAlone) {
  WriteFileBytes(dir_.File("PRESUP.FRX"), "x");
  WriteFileBytes(dir_.File("15CAGS.FRX"), "x");
  ui_.list_answers.push_back("PRESUP.FRX");
  RecordingRunner runner(bin_.path(), dir_.path());
  EXPECT_TRUE(PrintReportFormat(*program_, "", dir_.path()));
  ASSERT_EQ(runner.Runs(), std::vector<std::string>{"held"});  // F15CAgs stayed open
  EXPECT_EQ(runner.Command(0, "REPORT"), "PRESUP.FRX");
  ASSERT_NE(program_->tables.Get("F15CAgs"), nullptr);
  EXPECT_TRUE(program_->tables.Get("F15CAgs")->has_index());  // never closed
}

TEST_F(ReportCommandsTest, PreviewOfAFormChosenFromTheListFreesItsTable) {
  WriteFileBytes(dir_.File("15cagsr.frx"), "x");
  ui_.list_answers.push_back("15cagsr.frx");
  RecordingRunner runner(bin_.path(), dir_.path());
  EXPECT_TRUE(PrintReportFormat(*program_, "", dir_.path()));
  EXPECT_EQ(runner.Runs(), std::vector<std::string>{"free"});
  EXPECT_EQ(runner.Command(0, "REPORT"), "15cagsr.frx");
  EXPECT_NE(program_->tables.Get("F15CAgs"), nullptr);
}

TEST_F(ReportCommandsTest, TheListHoldsTheFormatsSortedByName) {
  for (const char* name : {"b.FRX", "A.frx", "notas.txt", "FRX", "c.FRX.bak"}) WriteFileBytes(dir_.File(name), "x");
  ASSERT_EQ(::mkdir(dir_.File("carpeta.FRX").c_str(), 0755), 0);
  ui_.list_answers.push_back("");  // closed with nothing selected
  std::string chosen;
  ASSERT_TRUE(ChooseReportFormat(*program_, dir_.path(), &chosen));
  EXPECT_EQ(chosen, "        ");
  ASSERT_EQ(ui_.list_choices.size(), 1u);
  const ListChoice& shown = ui_.list_choices[0];
  EXPECT_EQ(shown.items, (std::vector<std::string>{"A.frx", "b.FRX"}));
  EXPECT_EQ(shown.caption, "Seleccionar Reporte");
  EXPECT_EQ(shown.label, "Reportes:");
  EXPECT_EQ(shown.button, "Salir");
  EXPECT_EQ(shown.bitmap, "ok.BMP");
  EXPECT_EQ(shown.tooltip, "Salir");
}

TEST_F(ReportCommandsTest, WithoutFormatsTheEditorStillStarts) {
  RecordingRunner runner(bin_.path(), dir_.path());
  EXPECT_TRUE(EditReportFormat(*program_, dir_.path()));
  ASSERT_GE(ui_.events.size(), 1u);
  EXPECT_EQ(ui_.events[0].kind, "info");
  EXPECT_EQ(ui_.events[0].text, "No existen reportes");
  EXPECT_TRUE(ui_.list_choices.empty());
  ASSERT_EQ(runner.Runs().size(), 1u);
  EXPECT_EQ(runner.Command(0, "MODE"), "Edit");
  EXPECT_EQ(runner.Command(0, "REPORT"), "        .FRX");
}

TEST_F(ReportCommandsTest, ARunnerThatFailsIsReportedAndTheTableComesBack) {
  RecordingRunner runner(bin_.path(), dir_.path(), 3);
  EXPECT_FALSE(PrintReportFormat(*program_, "F15CAgs", dir_.path()));
  EXPECT_EQ(runner.Runs(), std::vector<std::string>{"free"});
  EXPECT_NE(LastStop().find("estado 3"), std::string::npos) << LastStop();
  ASSERT_NE(program_->tables.Get("F15CAgs"), nullptr);
  EXPECT_FALSE(program_->tables.Get("F15CAgs")->shared());
}

TEST_F(ReportCommandsTest, AMissingRunnerIsAStopNeverSilence) {
  const std::string missing = bin_.File("no-such-runner");
  ::setenv("VADREL_REPORT_RUNNER", missing.c_str(), 1);
  EXPECT_FALSE(RunReportCommand(*program_, "Set", "", dir_.path()));
  EXPECT_NE(LastStop().find(missing), std::string::npos) << LastStop();
  // Not executable is the same.
  WriteFileBytes(missing, "#!/bin/sh\nexit 0\n");
  ::chmod(missing.c_str(), 0644);
  ui_.events.clear();
  EXPECT_FALSE(PrintReportFormat(*program_, "F15CAgs", dir_.path()));
  EXPECT_TRUE(Stopped());
  EXPECT_NE(program_->tables.Get("F15CAgs"), nullptr);
}

TEST_F(ReportCommandsTest, ARunnerNamedWithoutFolderIsFoundOnThePath) {
  RecordingRunner runner(bin_.path(), dir_.path());
  const char* old_path = std::getenv("PATH");
  const std::string saved = old_path ? old_path : "";
  ::setenv("PATH", (bin_.path() + ":" + saved).c_str(), 1);
  ::setenv("VADREL_REPORT_RUNNER", "recording-runner.sh", 1);
  std::string found;
  const Status st = FindReportRunner(&found);
  ::setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(st.ok()) << st.ToString();
  EXPECT_EQ(found, bin_.File("recording-runner.sh"));
  ::unsetenv("VADREL_REPORT_RUNNER");
  EXPECT_EQ(ReportRunnerName(), "vadrel-report");
}

}  // namespace
}  // namespace vadrel::app
