// Saves whole or not at all: each save is run with its first, second, ...
// write, sync or rename failing until it runs through. After a failure every
// file it touches holds exactly its old contents (a reference table: its old
// records, in every order), no temporary is left and the user was told why;
// after the run that succeeds every file is new.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "app/sale/declaration_files.h"
#include "faulty_fs.h"
#include "app/saved/calc_files.h"
#include "app/reference/inpc_table.h"
#include "app/reference/minimum_wage.h"
#include "app/reference/tariff_tables.h"
#include "scripted_ui.h"
#include "test_util.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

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
  ASSERT_TRUE(SaveSaleCalculation(*program_));
  Sale(2500000.5, {"Nuevo"}, {"Comprador Nuevo", "Otro Comprador"});
  ui_.files.push_back(Out("nuevo"));
  ASSERT_TRUE(SaveSaleCalculation(*program_));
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
              return SaveSaleCalculation(*program_);
            },
            "No se pudo grabar el calculo: ");
}

TEST_F(WholeSavesTest, AFirstSaveThatFailsLeavesNoFile) {
  Sale(1000, {"Uno"}, {"Dos"});
  ui_.files.push_back(Out("nuevo"));
  ASSERT_TRUE(SaveSaleCalculation(*program_));
  const Files new_files = OutFiles();
  FaultLoop({}, new_files,
            [&] {
              ui_.files.push_back(Out("nuevo"));
              return SaveSaleCalculation(*program_);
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
              return WriteSaleDeclarationFiles(*program_, dir_.path(), "");
            },
            "No se pudieron generar los archivos: ");
}

// What a reference table holds: its visible records in record order and in
// the order of each tag, every record as its stored fields. An index that
// disagrees with its table shows as a difference between the orders.
using TableView = std::vector<std::vector<std::string>>;

TableView View(const std::string& path) {
  std::unique_ptr<xbase::Table> t;
  EXPECT_TRUE(xbase::Table::Open(*FileSystem::Default(), path, xbase::ShareMode::kShared, &t).ok()) << path;
  if (!t) return {};
  const Status attached = t->AttachIndex();
  EXPECT_TRUE(attached.ok() || attached.IsNotFound()) << attached.ToString();
  TableView view;
  for (int order = 0; order <= t->TagCount(); ++order) {
    EXPECT_TRUE(t->SetOrder(order).ok());
    std::vector<std::string> records;
    for (Status st = t->GoTop(); st.ok() && !t->Eof(); st = t->Skip(1)) {
      std::string record;
      for (const xbase::FieldDef& f : t->fields()) record += t->GetRaw(f.name) + "|";
      records.push_back(record);
    }
    if (order > 0) std::sort(records.begin(), records.end());  // the same set in every order
    view.push_back(records);
  }
  return view;
}

// Reference-table edits run on a fresh copy of a folder holding two tariff
// tables, two INPC years and the wages, with the n-th write, sync or rename
// failing; the tables they touch are then compared with their old and new
// contents.
class ReferenceEditsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptedUi ui;
    Program program(*FileSystem::Default(), ui);
    ASSERT_TRUE(StartProgram(program, template_.path()));
    TariffTables ops(program, TariffFamily());
    ASSERT_TRUE(ops.UseNumberOrder());
    for (int number : {1, 2}) {
      ASSERT_TRUE(ops.MakeRows(number + 1, number));
      double limit = 0;
      std::vector<uint32_t> recnos;
      ASSERT_TRUE(ops.RowsOf(number, &recnos).ok());
      for (uint32_t recno : recnos) {
        ASSERT_TRUE(ops.rows()->GoTo(recno).ok());
        ASSERT_TRUE(ops.rows()->PutNumber("LInf", limit += 1000).ok());
        ASSERT_TRUE(ops.rows()->Commit().ok());
      }
      ASSERT_TRUE(ops.Save(EditMode::kAlta, {number, "Tarifa " + std::to_string(number), Date::FromYmd(2010 + number, 1, 1),
                                             number + 1, 0}));
    }
    ASSERT_TRUE(AppendIndicesYear(program).ok());
    ASSERT_TRUE(AppendIndicesYear(program).ok());
    ASSERT_TRUE((MinimumWage{59.82, 58.13, 56.70, 3}.Store(program)).ok());
    ASSERT_TRUE(program.tables.CloseAll().ok());
  }

  std::map<std::string, TableView> Views(const std::string& folder) {
    std::map<std::string, TableView> views;
    for (const char* file : {"Tablas.dbf", "Con_Tab.dbf", "Tindices.dbf", "SalMin.dbf"})
      views[file] = View(folder + "/datos/" + file);
    return views;
  }

  struct Run {
    bool done = false;    // what the edit returned
    bool failed = false;  // the chosen step came
    std::string step;
    std::string told;  // the last stop box, or the returned failure
    std::map<std::string, TableView> views;
  };

  using Edit = std::function<bool(Program&, ScriptedUi&, std::string* told)>;
  using Prepare = std::function<void(Program&)>;

  // The edit on a fresh copy with the n-th step failing (0: none); prepare
  // runs before, with nothing failing.
  Run RunEdit(int n, const Prepare& prepare, const Edit& edit) {
    TempDir work;
    std::filesystem::copy(template_.path(), work.path(), std::filesystem::copy_options::recursive |
                                                             std::filesystem::copy_options::overwrite_existing);
    FaultyFs fs;
    ScriptedUi ui;
    Run run;
    {
      Program program(fs, ui);
      EXPECT_TRUE(StartProgram(program, work.path()));
      if (prepare) prepare(program);
      ui.events.clear();
      fs.FailAt(n);
      run.done = edit(program, ui, &run.told);
      run.failed = fs.failed();
      run.step = fs.failed_step();
      fs.FailAt(0);
      for (const auto& e : ui.events) {
        if (e.kind == "stop") run.told = e.text;
      }
      EXPECT_TRUE(program.tables.CloseAll().ok());
    }
    run.views = Views(work.path());
    return run;
  }

  // Every failure leaves the old tables (as prepare left them) and is told;
  // the run with no failure gives the new ones.
  void FaultLoop(const Edit& edit, const Prepare& prepare = nullptr) {
    const auto old_views = RunEdit(0, prepare, [](Program&, ScriptedUi&, std::string*) { return true; }).views;
    const Run clean = RunEdit(0, prepare, edit);
    ASSERT_TRUE(clean.done);
    ASSERT_NE(old_views, clean.views);
    int n = 1;
    for (;; ++n) {
      ASSERT_LT(n, 200) << "never succeeded";
      const Run run = RunEdit(n, prepare, edit);
      if (!run.failed) {
        EXPECT_TRUE(run.done);
        EXPECT_EQ(clean.views, run.views);
        break;
      }
      SCOPED_TRACE("step " + std::to_string(n) + ": " + run.step);
      EXPECT_FALSE(run.done);
      EXPECT_EQ(old_views, run.views);
      EXPECT_NE(std::string::npos, run.told.find("injected failure")) << run.told;
    }
    EXPECT_GT(n, 2);  // more than one step was made to fail
  }

  TempDir template_;
};

TEST_F(ReferenceEditsTest, SavingANewTariffTable) {
  FaultLoop(
      [](Program& program, ScriptedUi& ui, std::string*) {
        TariffTables ops(program, TariffFamily(), [](int) { return false; });
        if (!ops.UseNumberOrder()) return false;
        const bool saved = ops.Save(EditMode::kAlta, {7, "Nueva", Date::FromYmd(2012, 1, 1), 2, 0});
        // "Alta Efectuada" only after the table is on file.
        EXPECT_EQ(saved, !ui.events.empty() && ui.events.back().text == "Alta Efectuada");
        return saved;
      },
      [](Program& program) {  // the rows, made when the count was typed
        TariffTables ops(program, TariffFamily());
        ASSERT_TRUE(ops.UseNumberOrder());
        ASSERT_TRUE(ops.MakeRows(2, 7));
      });
}

TEST_F(ReferenceEditsTest, SavingAnEditedTariffTable) {
  FaultLoop([](Program& program, ScriptedUi&, std::string*) {
    TariffTables ops(program, TariffFamily(), [](int) { return false; });
    if (!ops.UseNumberOrder()) return false;
    if (!ops.Seek("2")) return false;
    TableHeader buffer = ops.LoadCurrent();
    buffer.nombre = "Tarifa corregida";
    buffer.vigencia = Date::FromYmd(2009, 6, 30);  // moves in the Vigencia order too
    return ops.Save(EditMode::kEdita, buffer);
  });
}

TEST_F(ReferenceEditsTest, DeletingATariffTableWithItsRows) {
  FaultLoop([](Program& program, ScriptedUi& ui, std::string*) {
    TariffTables ops(program, TariffFamily(), [](int) { return false; });
    if (!ops.UseNumberOrder()) return false;
    if (!ops.Seek("2")) return false;
    ui.yes_no.push_back(true);
    return ops.Delete(ops.LoadCurrent());
  });
}

TEST_F(ReferenceEditsTest, AddingAnInpcYear) {
  FaultLoop([](Program& program, ScriptedUi&, std::string* told) {
    const Status st = AppendIndicesYear(program);
    *told = st.message();
    return st.ok();
  });
}

TEST_F(ReferenceEditsTest, StoringTheWages) {
  FaultLoop([](Program& program, ScriptedUi&, std::string* told) {
    const Status st = MinimumWage{62.33, 60.57, 59.08, 1}.Store(program);
    *told = st.message();
    return st.ok();
  });
}

}  // namespace
}  // namespace vadrel::app
