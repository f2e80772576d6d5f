// "forma15c": a saved land sale calculated again by the driver, then form
// 15C filled into F15CAgs of the folder without starting the runner.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/sale/land_sale.h"
#include "app/sale/sale_case.h"
#include "app/sale/sale_cases.h"
#include "app/saved/calc_files.h"
#include "app/startup/startup.h"
#include "core/base/date.h"
#include "core/xbase/table.h"
#include "sale_fixture.h"
#include "scripted_ui.h"
#include "test_util.h"

namespace vadrel {
namespace {

using testing::RunCommand;
using testing::ShellQuote;
using testing::TempDir;

Date D(const char* dmy) { return *Date::ParseDmy(dmy); }

class CliForma15cTest : public ::testing::Test {
 protected:
  void SetUp() override { SaveCase(); }

  int Cli(const std::string& args, std::string* out) {
    return RunCommand(ShellQuote(VADREL_CLI_PATH) + " --dir " + ShellQuote(dir_.path()) + " " + args + " 2>&1",
                      out);
  }
  // Land bought 15/03/2005 for 100,000.00 and sold 15/03/2010 for
  // 140,000.00 by one seller, paid the same day: with every factor 1 the
  // gain is 40,000.00, the state's 5 % is 2,000.00 and the tax (about
  // 5,100.00 over the five years) is larger, so EntFed is 2,000.00.
  void SaveCase() {
    testing::ScriptedUi ui;
    app::Program program(*FileSystem::Default(), ui);
    ScopedToday today(D("01/06/2011"));
    ASSERT_TRUE(app::StartProgram(program, dir_.path()));
    ASSERT_TRUE(testing::PutSaleTables(program).ok());
    {
      app::SaleCase sale(program, app::LandSaleSpec(app::kSoloTerrenoSin));
      ASSERT_TRUE(sale.StartNew().ok());
      store::ValueStore& v = program.values;
      v.SetDate("WM_DFCOMPRATERR", D("15/03/2005"));
      v.SetNumber("WM_NACOSTOCOMPRATERR", 100000);
      v.SetDate("WM_DFVENTA", D("15/03/2010"));
      v.SetDate("WM_DFECPAG", D("15/03/2010"));
      v.SetNumber("WM_NPRECIOVENTA_1525", 140000);
      v.SetNumber("WM_NVENGRABADOS", 1);
      v.SetText("WM_CNOFACT", "778");
      v.SetText("WM_CCALLEI", "Calle Uno");
      ASSERT_TRUE(app::ResetSellers(program, 1, false).ok());
      xbase::Table& sellers = *program.tables.Get("AuxVen");
      ASSERT_TRUE(sellers.GoTop().ok());
      ASSERT_TRUE(sellers.PutString("Nombre", "JUAN PÉREZ").ok());
      ASSERT_TRUE(sellers.PutString("RFC", "PEPJ700101AAA").ok());
      ASSERT_TRUE(sellers.PutNumber("AProp", 100).ok());
      ASSERT_TRUE(sellers.Commit().ok());
      ASSERT_TRUE(app::CalculateLandOnlySale(program, app::kSoloTerrenoSin));
      ui.files.push_back(dir_.File("calculos/tierra"));
      ASSERT_TRUE(sale.Save());
    }
    ASSERT_TRUE(program.tables.CloseAll().ok());
  }
  std::unique_ptr<xbase::Table> Form() {
    std::unique_ptr<xbase::Table> t;
    EXPECT_TRUE(xbase::Table::Open(*FileSystem::Default(), dir_.File("F15CAgs.dbf"), xbase::ShareMode::kShared, &t).ok());
    return t;
  }
  TempDir dir_;
};

TEST_F(CliForma15cTest, FillsTheFormOfTheSellerWithoutARunner) {
  // A runner that would fail: the driver must not start it.
  ::setenv("VADREL_REPORT_RUNNER", "/bin/false", 1);
  std::string out;
  const int status = Cli("forma15c calculos/TIERRA.MEC --yes", &out);
  ::unsetenv("VADREL_REPORT_RUNNER");
  ASSERT_EQ(0, status) << out;
  EXPECT_NE(out.find("[ask] Se imprimira una Caratula por cada enajenante\n"), std::string::npos) << out;
  EXPECT_NE(out.find("[ask] Se imprimira un Reverso por cada enajenante\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("[stop]"), std::string::npos) << out;

  std::unique_ptr<xbase::Table> f = Form();
  ASSERT_TRUE(f);
  ASSERT_EQ(f->RecCount(), 1u);
  ASSERT_TRUE(f->GoTo(1).ok());
  EXPECT_EQ(f->GetString("NomEna"), "JUAN PÉREZ");
  EXPECT_EQ(f->GetString("RFCEna"), "PEPJ700101AAA");
  EXPECT_EQ(f->GetString("TipoDec"), "N");
  EXPECT_EQ(f->GetDate("FechaFirma"), D("15/03/2010"));
  EXPECT_EQ(f->GetNumber("aGan"), 40000);
  EXPECT_EQ(f->GetNumber("bPago"), 2000);
  EXPECT_EQ(f->GetNumber("dIPagar"), 2000);
  EXPECT_EQ(f->GetNumber("AISR"), 2000);
  EXPECT_EQ(f->GetNumber("BAct"), 0);
  EXPECT_EQ(f->GetNumber("CRec"), 0);
  EXPECT_EQ(f->GetNumber("ETotal"), 2000);
  EXPECT_EQ(f->GetString("CalleIn"), "Calle Uno");
  EXPECT_EQ(f->GetString("Escritura"), "778");
  f.reset();

  // "dump" shows the record: the header and one line.
  ASSERT_EQ(0, Cli("dump F15CAgs.dbf", &out)) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
  EXPECT_NE(out.find("JUAN PÉREZ"), std::string::npos) << out;
}

TEST_F(CliForma15cTest, AnsweredNoFillsNothing) {
  std::string out;
  ASSERT_EQ(0, Cli("forma15c calculos/TIERRA.MEC", &out)) << out;
  EXPECT_NE(out.find("[ask] Se imprimira una Caratula por cada enajenante\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("Reverso"), std::string::npos) << out;
  std::unique_ptr<xbase::Table> f = Form();
  ASSERT_TRUE(f);
  EXPECT_EQ(f->RecCount(), 0u);
}

TEST_F(CliForma15cTest, RefusesWhatItCannotRun) {
  std::string out;
  EXPECT_EQ(2, Cli("forma15c", &out));
  EXPECT_EQ(2, Cli("forma15c calculos/TIERRA.MEC extra", &out)) << out;
  EXPECT_EQ(2, Cli("forma15c calculos/TIERRA.MED --yes", &out)) << out;
  EXPECT_EQ(1, Cli("forma15c calculos/OTRA.MEC --yes", &out)) << out;
}

}  // namespace
}  // namespace vadrel
