// A land sale with deductions and two sellers calculated and saved through
// the program's own steps, then run again by the driver: "calc" prints the
// very lines of the sheet, "declaranot" writes the two files; unknown case
// codes and missing files are refused.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/base/date.h"
#include "app/sale/deductions.h"
#include "app/sale/land_sale.h"
#include "app/sale/sale_case.h"
#include "app/saved/calc_files.h"
#include "sale_fixture.h"
#include "scripted_ui.h"
#include "core/store/value_file.h"
#include "test_util.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel {
namespace {

using testing::ReadFileBytes;
using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;

Date D(const char* dmy) { return *Date::ParseDmy(dmy); }

class CliSaleTest : public ::testing::Test {
 protected:
  int Cli(const std::string& args, std::string* out, bool with_errors = false) {
    return RunCommand(ShellQuote(VADREL_CLI_PATH) + " --dir " + ShellQuote(dir_.path()) + " " + args +
                          (with_errors ? " 2>&1" : " 2>/dev/null"),
                      out);
  }
  // Captures, calculates and saves as calculos/CASO1; gives the sheet.
  Sheet SaveCase() {
    testing::ScriptedUi ui;
    app::Program program(*FileSystem::Default(), ui);
    ScopedToday today(D("01/06/2011"));
    EXPECT_TRUE(app::StartProgram(program, dir_.path()));
    EXPECT_TRUE(testing::PutSaleTables(program).ok());
    Sheet sheet;
    {
      app::SaleCase sale(program, app::LandSaleSpec(app::kSoloTerrenoCon));
      sale.StartNew();
      store::ValueStore& v = program.values;
      v.SetDate("WM_DFCOMPRATERR", D("15/03/2005"));
      v.SetNumber("WM_NACOSTOCOMPRATERR", 100000);
      v.SetDate("WM_DFVENTA", D("15/03/2010"));
      v.SetDate("WM_DFECPAG", D("15/03/2010"));
      v.SetNumber("WM_NPRECIOVENTA_1525", 140000);
      v.SetNumber("WM_NVENGRABADOS", 2);
      app::ResetSellers(program, 2, false);
      xbase::Table& sellers = *program.tables.Get("AuxVen");
      const char* names[] = {"JUAN PÉREZ", "ANA LÓPEZ"};
      const double shares[] = {60, 40};
      int i = 0;
      for (Status st = sellers.GoTop(); st.ok() && !sellers.Eof(); st = sellers.Skip(), ++i) {
        EXPECT_TRUE(sellers.PutString("Nombre", names[i]).ok());
        EXPECT_TRUE(sellers.PutString("RFC", i == 0 ? "PEPJ700101AAA" : "LOAA800202BBB").ok());
        EXPECT_TRUE(sellers.PutNumber("AProp", shares[i]).ok());
      }
      EXPECT_TRUE(sellers.Commit().ok());
      xbase::Table& buyers = *program.tables.Get("AuxAdq");
      EXPECT_TRUE(buyers.GoTop().ok());
      EXPECT_TRUE(buyers.PutString("Nombre", "LUIS GÓMEZ").ok());
      EXPECT_TRUE(buyers.Commit().ok());
      // a notarial expense and three improvements, the second depreciated
      const app::ExpenseEntry gna{app::ExpenseKind::kGNA, 0};
      v.SetDate(app::EntryValueName(app::DeductionFamily::kLand, gna, "DFE"), D("15/03/2005"));
      v.SetNumber(app::EntryValueName(app::DeductionFamily::kLand, gna, "NIA"), 3000);
      using app::ImprovementArray;
      auto set_row = [&](ImprovementArray array, int row, store::Value value) {
        store::Value* list = v.FindMutable(app::ImprovementArrayName(app::DeductionFamily::kLand, array));
        ASSERT_NE(nullptr, list);
        (*list->mutable_list())[static_cast<size_t>(row)] = value;
      };
      const char* dates[] = {"10/01/2006", "10/01/2007", "10/01/2008"};
      for (int row = 0; row < 3; ++row) {
        set_row(ImprovementArray::kDate, row, store::Value::FromDate(D(dates[row])));
        set_row(ImprovementArray::kImporte, row, store::Value::Number(1000.0 * (row + 1)));
      }
      set_row(ImprovementArray::kDepreciate, 1, store::Value::Logical(true));
      EXPECT_TRUE(app::CalculateLandOnlySale(program, app::kSoloTerrenoCon));
      EXPECT_EQ(1u, ui.sheets.size());
      if (!ui.sheets.empty()) sheet = ui.sheets.front();
      ui.files.push_back(dir_.File("calculos/caso1"));
      EXPECT_TRUE(sale.Save());
    }
    program.tables.CloseAll();
    return sheet;
  }
  TempDir dir_;
};

TEST_F(CliSaleTest, CalcPrintsTheSheetOfTheSavedCase) {
  const Sheet sheet = SaveCase();
  ASSERT_FALSE(sheet.lines.empty());
  std::string expected;
  for (const std::string& line : sheet.lines) expected += line + "\n";
  // the improvements came back from their saved texts
  EXPECT_NE(std::string::npos, expected.find("Fecha Mejoras Terreno")) << expected;

  std::string out;
  ASSERT_EQ(0, Cli("calc calculos/CASO1.MEC", &out)) << out;
  EXPECT_EQ(expected, out);
  // a second run of the same file gives the same sheet again
  ASSERT_EQ(0, Cli("calc calculos/caso1.mec", &out)) << out;
  EXPECT_EQ(expected, out);
}

TEST_F(CliSaleTest, DeclaranotWritesBothFiles) {
  SaveCase();
  std::string out;
  ASSERT_EQ(0, Cli("declaranot calculos/CASO1.MEC salida_Enajenantes.TXT", &out, true)) << out;
  EXPECT_NE(std::string::npos, out.find("[info] Los archivo se generaron en: ")) << out;
  const std::string sellers = ReadFileBytes(dir_.File("SALIDA_Enajenantes.TXT"));
  const std::string buyers = ReadFileBytes(dir_.File("SALIDA_Adquirientes.TXT"));
  EXPECT_EQ(0u, sellers.find("1|PEPJ700101AAA||JUAN P\xC9REZ||" " 60.0000|84000|0|")) << sellers;
  EXPECT_NE(std::string::npos, sellers.find("\r\n1|LOAA800202BBB||ANA L\xD3PEZ||" " 40.0000|56000|0|")) << sellers;
  EXPECT_EQ("1|||LUIS G\xD3MEZ||\r\n", buyers);
}

TEST_F(CliSaleTest, RefusesUnknownCasesAndMissingFiles) {
  SaveCase();
  // the same calculation marked as a case whose calculation is not here
  {
    store::ValueStore values;
    ASSERT_TRUE(store::RestoreValueFile(*FileSystem::Default(), dir_.File("calculos/CASO1.MEC"), values).ok());
    values.SetText("WM_CTIPOCA", "TerrConstSin");
    ASSERT_TRUE(store::WriteValueFile(*FileSystem::Default(), dir_.File("calculos/CASO1.MEC"), values, "WM").ok());
  }
  std::string out;
  EXPECT_EQ(2, Cli("calc calculos/CASO1.MEC", &out, true));
  EXPECT_EQ("the calculation of case \"TerrConstSin\" is not available\n", out);
  EXPECT_EQ(1, Cli("calc calculos/OTRO.MEC", &out, true));
  EXPECT_EQ("[warn] Archivo inexistente\n", out);
  EXPECT_EQ(2, Cli("calc", &out, true));
}

}  // namespace
}  // namespace vadrel
