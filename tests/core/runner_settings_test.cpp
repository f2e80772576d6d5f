// The report runner's settings file: defaults when missing, written and
// read back, a damaged file named with its line (and the defaults used),
// bad values refused before writing, a failed write keeping the old file.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/reports/runner_settings.h"
#include "faulty_fs.h"
#include "test_util.h"

namespace vadrel::app {
namespace {

using vadrel::testing::FaultyFs;
using vadrel::testing::ReadFileBytes;
using vadrel::testing::TempDir;
using vadrel::testing::WriteFileBytes;

FileSystem& Fs() { return *FileSystem::Default(); }

RunnerSettings Sample() {
  RunnerSettings s;
  s.printer = "Oficina planta baja";
  s.paper = kPaperLegal;
  s.margin_left = 5;
  s.margin_top = 6.5;
  s.margin_right = 7;
  s.margin_bottom = 8;
  s.offset_x = 1.5;
  s.offset_y = -2;
  return s;
}

TEST(RunnerSettingsTest, MissingFileGivesTheDefaults) {
  TempDir dir;
  RunnerSettings read = Sample();
  ASSERT_TRUE(ReadRunnerSettings(Fs(), dir.path(), &read).ok());
  EXPECT_EQ(RunnerSettings(), read);
  EXPECT_EQ("format", read.paper);
  EXPECT_EQ("", read.printer);
  EXPECT_EQ(0, read.offset_y);
}

TEST(RunnerSettingsTest, WrittenAndReadBackAndFoundInAnyCase) {
  TempDir dir;
  // An older file under another case is the one replaced.
  WriteFileBytes(dir.File("VADREL-REPORT.CFG"), "paper = a4\n");
  ASSERT_TRUE(WriteRunnerSettings(Fs(), dir.path(), Sample()).ok());
  EXPECT_FALSE(std::filesystem::exists(dir.File("vadrel-report.cfg")));
  EXPECT_EQ(
      "# Report runner settings (vadrel-report). Lengths in millimetres.\n"
      "printer = Oficina planta baja\n"
      "paper = legal\n"
      "margin_left = 5.00\n"
      "margin_top = 6.50\n"
      "margin_right = 7.00\n"
      "margin_bottom = 8.00\n"
      "offset_x = 1.50\n"
      "offset_y = -2.00\n",
      ReadFileBytes(dir.File("VADREL-REPORT.CFG")));
  RunnerSettings read;
  ASSERT_TRUE(ReadRunnerSettings(Fs(), dir.path(), &read).ok());
  EXPECT_EQ(Sample(), read);
}

TEST(RunnerSettingsTest, HandWrittenFileWithCommentsAndLaterNames) {
  TempDir dir;
  WriteFileBytes(dir.File("vadrel-report.cfg"),
                 "# ajuste de la forma 15C\r\n\r\n  offset_y=-1.5  \r\npaper = letter\r\ncolor = azul\r\n");
  RunnerSettings read;
  ASSERT_TRUE(ReadRunnerSettings(Fs(), dir.path(), &read).ok());
  RunnerSettings expected;
  expected.offset_y = -1.5;
  expected.paper = "letter";
  EXPECT_EQ(expected, read);
}

TEST(RunnerSettingsTest, DamagedFileIsNamedWithItsLineAndTheDefaultsAreUsed) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"paper = letter\noffset_y = 2,5\n", "vadrel-report.cfg line 2: offset_y \"2,5\" is not a number of millimetres"},
      {"printer = X\nmargins 5\n", "vadrel-report.cfg line 2: no \"=\" between name and value"},
      {"paper = carta\n", "vadrel-report.cfg line 1: unknown paper \"carta\""},
      {"offset_x = 2mm\n", "vadrel-report.cfg line 1: offset_x \"2mm\" is not a number of millimetres"},
      {"margin_top = -1\n", "vadrel-report.cfg: margin_top -1.0 mm outside 0.0 to 100.0 mm"},
      {"offset_y = 150\n", "vadrel-report.cfg: offset_y 150.0 mm outside -100.0 to 100.0 mm"},
      {"offset_y = .\n", "vadrel-report.cfg line 1: offset_y \".\" is not a number of millimetres"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir;
    WriteFileBytes(dir.File("vadrel-report.cfg"), c.text);
    RunnerSettings read = Sample();
    Status st = ReadRunnerSettings(Fs(), dir.path(), &read);
    EXPECT_TRUE(st.IsCorruption()) << st.ToString();
    EXPECT_EQ(c.message, st.message());
    EXPECT_EQ(RunnerSettings(), read);  // nothing of the damaged file is used
  }
}

TEST(RunnerSettingsTest, BadValuesAreRefusedAndNothingIsWritten) {
  TempDir dir;
  RunnerSettings s = Sample();
  s.offset_x = 100.5;
  Status st = WriteRunnerSettings(Fs(), dir.path(), s);
  EXPECT_TRUE(st.IsInvalidArgument()) << st.ToString();
  EXPECT_EQ("offset_x 100.5 mm outside -100.0 to 100.0 mm", st.message());
  s = Sample();
  s.printer = "dos\nlineas";
  EXPECT_FALSE(WriteRunnerSettings(Fs(), dir.path(), s).ok());
  s = Sample();
  s.paper = "oficio";
  EXPECT_FALSE(WriteRunnerSettings(Fs(), dir.path(), s).ok());
  EXPECT_FALSE(std::filesystem::exists(dir.File("vadrel-report.cfg")));
}

TEST(RunnerSettingsTest, AFailedWriteKeepsTheOldFile) {
  TempDir dir;
  ASSERT_TRUE(WriteRunnerSettings(Fs(), dir.path(), RunnerSettings()).ok());
  const std::string old = ReadFileBytes(dir.File("vadrel-report.cfg"));
  FaultyFs fs;
  for (int n = 1;; ++n) {
    fs.FailAt(n);
    Status st = WriteRunnerSettings(fs, dir.path(), Sample());
    if (!fs.failed()) {
      ASSERT_TRUE(st.ok()) << st.ToString();
      break;
    }
    SCOPED_TRACE(fs.failed_step());
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(old, ReadFileBytes(dir.File("vadrel-report.cfg")));
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(1, files);  // no temporary left behind
  }
  RunnerSettings read;
  ASSERT_TRUE(ReadRunnerSettings(Fs(), dir.path(), &read).ok());
  EXPECT_EQ(Sample(), read);
}

}  // namespace
}  // namespace vadrel::app
