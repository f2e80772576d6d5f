// Saves whole or not at all: each save is run with its first, second, ...
// write, sync or rename failing until it runs through. After a failure every
// file it touches holds exactly its old contents, no temporary is left and
// the user was told why; after the run that succeeds every file is new.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "enajena/declaration_files.h"
#include "faulty_fs.h"
#include "procgral/calc_files.h"
#include "scripted_ui.h"
#include "test_util.h"
#include "vadrel/startup.h"
#include "xbase/table.h"

namespace vadrel::app {
namespace {

using vadrel::testing::FaultyFs;
using vadrel::testing::ReadFileBytes;
using vadrel::testing::ScriptedUi;
using vadrel::testing::TempDir;
using vadrel::testing::WriteFileBytes;

using Files = std::map<std::string, std::string>;  // name -> bytes

class WholeSavesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = std::make_unique<Program>(fs_, ui_);
    ASSERT_TRUE(StartProgram(*program_, dir_.path()));
    ASSERT_TRUE(FileSystem::Default()->CreateDir(Out()).ok());
    ui_.events.clear();
  }

  std::string Out(const std::string& name = "") const { return dir_.File("out") + (name.empty() ? "" : "/" + name); }

  // Every file of the output folder with its bytes.
  Files OutFiles() const {
    std::vector<std::string> names;
    EXPECT_TRUE(FileSystem::Default()->ListDir(Out(), &names).ok());
    Files files;
    for (const std::string& n : names) files[n] = ReadFileBytes(Out(n));
    return files;
  }
  void SetOutFiles(const Files& files) {
    for (const auto& [name, bytes] : OutFiles()) ASSERT_TRUE(FileSystem::Default()->Remove(Out(name)).ok());
    for (const auto& [name, bytes] : files) WriteFileBytes(Out(name), bytes);
  }

  // Empties a party table and gives it one record per name.
  void Parties(const char* alias, const std::vector<std::string>& names) {
    xbase::Table& t = *program_->tables.Get(alias);
    ASSERT_TRUE(t.Zap().ok());
    for (const std::string& name : names) {
      ASSERT_TRUE(t.Append().ok());
      ASSERT_TRUE(t.PutString("Nombre", name).ok());
      ASSERT_TRUE(t.PutNumber("AProp", 100.0 / static_cast<double>(names.size())).ok());
    }
    ASSERT_TRUE(t.Commit().ok());
  }
  // A calculated sale case: its price and its parties.
  void Sale(double price, const std::vector<std::string>& sellers, const std::vector<std::string>& buyers) {
    program_->values.SetText("WM_CTIPOCALCULO", "SoloTerrenoSin");
    program_->values.SetNumber("WM_NPRECIOVENTA_1525", price);
    program_->values.SetNumber("WM_NTIPOCA", 1);
    program_->values.SetLogical("WLYACALCULADO", true);
    Parties("AuxVen", sellers);
    Parties("AuxAdq", buyers);
  }

  // Runs save with the n-th step failing, n = 1, 2, ..., from the old files
  // each time, until it runs through; then the files must be the new ones.
  // After each failure: save gave false, the files are the old ones, and the
  // last box was a stop box starting with refusal.
  void FaultLoop(const Files& old_files, const Files& new_files, const std::function<bool()>& save,
                 const std::string& refusal) {
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 500) << "never succeeded";
      SetOutFiles(old_files);
      ui_.events.clear();
      fs_.FailAt(n);
      const bool saved = save();
      const bool failed = fs_.failed();
      const std::string step = fs_.failed_step();
      fs_.FailAt(0);
      if (!failed) {
        EXPECT_TRUE(saved);
        EXPECT_EQ(new_files, OutFiles());
        ASSERT_FALSE(ui_.events.empty());
        EXPECT_EQ("info", ui_.events.back().kind) << ui_.events.back().text;
        EXPECT_GT(n, 6);  // several steps were made to fail
        return;
      }
      SCOPED_TRACE("step " + std::to_string(n) + ": " + step);
      EXPECT_FALSE(saved);
      EXPECT_EQ(old_files, OutFiles());
      ASSERT_FALSE(ui_.events.empty());
      EXPECT_EQ("stop", ui_.events.back().kind);
      EXPECT_EQ(0u, ui_.events.back().text.rfind(refusal, 0)) << ui_.events.back().text;
      EXPECT_NE(std::string::npos, ui_.events.back().text.find("injected failure")) << ui_.events.back().text;
    }
  }

  TempDir dir_;
  FaultyFs fs_;
  ScriptedUi ui_;
  std::unique_ptr<Program> program_;
};

TEST_F(WholeSavesTest, ASavedCalculationIsThreeNewFilesOrThreeOldOnes) {
  // The old save, and the new one under another name, give the bytes of each.
  Sale(1000, {"Antes Uno", "Antes Dos"}, {"Comprador Antes"});
  ui_.files.push_back(Out("caso1"));
  ASSERT_TRUE(GRABACALCULO(*program_));
  Sale(2500000.5, {"Nuevo"}, {"Comprador Nuevo", "Otro Comprador"});
  ui_.files.push_back(Out("nuevo"));
  ASSERT_TRUE(GRABACALCULO(*program_));
  const Files all = OutFiles();
  const Files old_files = {{"CASO1.MEC", all.at("CASO1.MEC")},
                           {"CASO1E.dbf", all.at("CASO1E.dbf")},
                           {"CASO1A.dbf", all.at("CASO1A.dbf")}};
  const Files new_files = {{"CASO1.MEC", all.at("NUEVO.MEC")},
                           {"CASO1E.dbf", all.at("NUEVOE.dbf")},
                           {"CASO1A.dbf", all.at("NUEVOA.dbf")}};
  for (const auto& [name, bytes] : old_files) ASSERT_NE(bytes, new_files.at(name)) << name;

  FaultLoop(old_files, new_files,
            [&] {
              ui_.files.push_back(Out("caso1"));
              return GRABACALCULO(*program_);
            },
            "No se pudo grabar el calculo: ");
}

TEST_F(WholeSavesTest, AFirstSaveThatFailsLeavesNoFile) {
  Sale(1000, {"Uno"}, {"Dos"});
  ui_.files.push_back(Out("nuevo"));
  ASSERT_TRUE(GRABACALCULO(*program_));
  const Files new_files = OutFiles();
  FaultLoop({}, new_files,
            [&] {
              ui_.files.push_back(Out("nuevo"));
              return GRABACALCULO(*program_);
            },
            "No se pudo grabar el calculo: ");
}

TEST_F(WholeSavesTest, TheDeclarationFilesAreBothNewOrBothOld) {
  Sale(1000, {"Antes"}, {"Comprador Antes"});
  const Files old_files = {{"CASO1_Enajenantes.TXT", "old sellers\r\n"}, {"CASO1_Adquirientes.TXT", "old buyers\r\n"}};
  Sale(2000, {"Nuevo Uno", "Nuevo Dos"}, {"Comprador Nuevo"});
  const Files new_files = {
      {"CASO1_Enajenantes.TXT", "1|||Nuevo Uno|| 50.0000|0|0|0|||0|0|0|0|\r\n1|||Nuevo Dos|| 50.0000|0|0|0|||0|0|0|0|\r\n"},
      {"CASO1_Adquirientes.TXT", "1|||Comprador Nuevo||\r\n"}};
  FaultLoop(old_files, new_files,
            [&] {
              ui_.files.push_back(Out("caso1"));
              return GENDECLARANOT(*program_, dir_.path(), "");
            },
            "No se pudieron generar los archivos: ");
}

}  // namespace
}  // namespace vadrel::app
