// The four captions' finders on empty, zero-only, filled and unreadable
// tables.

#include "app/reference/latest_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "read_failing_fs.h"
#include "scripted_ui.h"
#include "test_util.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

class LatestDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartProgram(program_, dir_.path())); }
  void Year(int year, std::initializer_list<std::pair<std::string, double>> months) {
    xbase::Table& t = *program_.tables.Get("TIndices");
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Anio", year).ok());
    for (const auto& [field, value] : months) ASSERT_TRUE(t.PutNumber(field, value).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  void Header(const std::string& alias, int numero, const std::string& nombre) {
    xbase::Table& t = *program_.tables.Get(alias);
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Numero", numero).ok());
    ASSERT_TRUE(t.PutString("Nombre", nombre).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  vadrel::testing::TempDir dir_;
  vadrel::testing::ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
};

TEST_F(LatestDataTest, EmptyTablesSayThereIsNothing) {
  EXPECT_EQ("NO HAY INDICES", FindLatestInpc(program_));
  EXPECT_EQ("NO HAY TASAS", FindLatestSurchargeRate(program_));
  EXPECT_EQ("NO HAY TABLA", FindLatestTariffTable(program_));
  EXPECT_EQ("NO HAY TABLA", FindLatestAdjustmentTable(program_));
  Year(2012, {});
  EXPECT_EQ("NO HAY INDICES", FindLatestInpc(program_));
}

TEST_F(LatestDataTest, LatestMonthWalksBackAcrossYears) {
  Year(2011, {{"Noviembre", 102.707}, {"Diciembre", 103.551}, {"OctInt", 1.13}, {"DicInt", 1.125}});
  Year(2012, {});  // the latest year has nothing yet
  Year(2010, {{"Diciembre", 99.742}});
  EXPECT_EQ("DICIEMBRE 2011 (103.5510)", FindLatestInpc(program_));
  EXPECT_EQ("DICIEMBRE 2011 (1.13)", FindLatestSurchargeRate(program_));
}

TEST_F(LatestDataTest, NewestTableIsTheHighestNumber) {
  Header("Tablas", 10, "Tarifa anual 2012");
  Header("Tablas", 2, "tarifa 2010");
  Header("Tablas", 1, "tarifa 2002");
  Header("TCongres", 3, "Ajuste Congreso");
  EXPECT_EQ("TARIFA ANUAL 2012", FindLatestTariffTable(program_));
  EXPECT_EQ("AJUSTE CONGRESO", FindLatestAdjustmentTable(program_));
}

// A disk that fails under a table is not an empty table: the caption names
// the file that could not be read.
TEST(LatestDataUnreadable, AFailedReadIsNamedNotTakenForNoData) {
  vadrel::testing::TempDir dir;
  vadrel::testing::ScriptedUi ui;
  vadrel::testing::ReadFailingFs fs;
  Program program(fs, ui);
  ASSERT_TRUE(StartProgram(program, dir.path()));
  for (const char* alias : {"Tablas", "TCongres"}) {
    xbase::Table& t = *program.tables.Get(alias);
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Numero", 1).ok());
    ASSERT_TRUE(t.PutString("Nombre", "Tarifa").ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  fs.failing = "Tablas.";
  EXPECT_EQ("NO SE PUDO LEER TABLAS.DBF", FindLatestTariffTable(program));
  EXPECT_EQ("TARIFA", FindLatestAdjustmentTable(program));
  fs.failing = "ndices.";
  EXPECT_EQ("NO SE PUDO LEER TINDICES.DBF", FindLatestInpc(program));
  EXPECT_EQ("NO SE PUDO LEER TINDICES.DBF", FindLatestSurchargeRate(program));
  fs.failing.clear();
  EXPECT_EQ("NO HAY INDICES", FindLatestInpc(program));
}

}  // namespace
}  // namespace vadrel::app
