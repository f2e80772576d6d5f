// The INPC and adjustment factors over small tables: month fallbacks around
// the new year, missing years, rounding of the ratio, the table in force by
// date and the adjustment rows by years held.

#include "app/tax/update_factors.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "scripted_ui.h"
#include "core/store/catalog.h"
#include "test_util.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

using Event = vadrel::testing::ScriptedUi::Event;

Date D(const char* dmy) { return *Date::ParseDmy(dmy); }

// The figures of the lookups, which must not fail here.
double InpcFactorOf(Program& program, Date acquisition, Date sale, double& acquisition_index, double& sale_index) {
  double factor = -1;
  EXPECT_TRUE(InpcUpdateFactor(program, acquisition, sale, acquisition_index, sale_index, &factor).ok());
  return factor;
}
double AdjustmentFactor(Program& program, double years, Date date, bool* found = nullptr) {
  double factor = -1;
  EXPECT_TRUE(AdjustmentFactor(program, years, date, &factor, found).ok());
  return factor;
}
int InForce(Program& program, const std::string& alias, Date date) {
  int number = -1;
  EXPECT_TRUE(TableInForce(program, alias, date, &number).ok());
  return number;
}

class UpdateFactorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartProgram(program_, dir_.path()));
    ui_.events.clear();  // the start-up meter
  }
  void Year(int year, std::vector<std::pair<int, double>> months) {
    xbase::Table& t = *program_.tables.Get("TIndices");
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Anio", year).ok());
    for (const auto& [month, value] : months) ASSERT_TRUE(t.PutNumber(store::InpcField(month), value).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  void Header(const std::string& alias, int numero, const char* vigencia, int rengs = 0) {
    xbase::Table& t = *program_.tables.Get(alias);
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Numero", numero).ok());
    if (*vigencia) {
      ASSERT_TRUE(t.PutDate("Vigencia", D(vigencia)).ok());
    }
    ASSERT_TRUE(t.PutNumber("Rengs", rengs).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  void AdjustmentRow(int numero, double linf, double lsup, double factor) {
    xbase::Table& t = *program_.tables.Get("Con_TCon");
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Numero", numero).ok());
    ASSERT_TRUE(t.PutNumber("LInf", linf).ok());
    ASSERT_TRUE(t.PutNumber("LSup", lsup).ok());
    ASSERT_TRUE(t.PutNumber("Factor", factor).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  // The INPC of 2005 and 2010 to 2012 as published, plus made-up years for
  // the fallbacks and the rounding of the ratio.
  void IndexFixture() {
    Year(2005, {{3, 78.2260901}});  // January 0: nothing before 2005 on file
    Year(2010, {{12, 99.7420921}});
    Year(2011, {{4, 100.789}, {5, 100.046}, {11, 102.707}, {12, 103.551}});
    Year(2012, {{1, 104.284}, {11, 107.0}});  // December not yet published
    Year(2013, {});
    Year(2000, {{1, 100}, {2, 123.456}, {3, 99.996}, {4, 99}, {5, 200}, {6, 100}, {7, 123.454}, {8, 100.005}});
  }
  vadrel::testing::TempDir dir_;
  vadrel::testing::ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
};

TEST(UpdateFactorsYears, YearsHeldAndBestFactor) {
  struct Case {
    const char* acquisition;
    const char* sale;
    int years;
  };
  const Case cases[] = {
      {"15/03/2005", "10/06/2011", 6}, {"15/06/2005", "10/06/2011", 5}, {"15/06/2005", "15/06/2011", 6},
      {"01/01/2011", "31/12/2011", 1}, {"31/12/2010", "01/01/2011", 1}, {"10/01/2000", "09/01/2030", 29},
      {"10/06/2012", "10/01/2011", 1},  // sale before acquisition
  };
  for (const Case& c : cases) EXPECT_EQ(c.years, YearsHeld(D(c.acquisition), D(c.sale))) << c.acquisition << " " << c.sale;

  EXPECT_EQ(1.3, BestFactor(1.3, 1.2));
  EXPECT_EQ(1.2, BestFactor(1.2, 1.2));
  EXPECT_EQ(1.0, BestFactor(0, 1.0));
}

TEST_F(UpdateFactorsTest, InpcFactorByMonthAndFallback) {
  IndexFixture();
  struct Case {
    const char* acquisition;
    const char* sale;
    double factor;
    double acquisition_index;
    double sale_index;
  };
  const Case cases[] = {
      // May 2011 for a June sale
      {"15/03/2005", "10/06/2011", 1.2789, 78.2260901, 100.046},
      // January: December of the year before; the 2012 record is not needed
      {"15/03/2005", "20/01/2012", 1.3237, 78.2260901, 103.551},
      // January with December still 0: November of the year before
      {"15/03/2005", "20/01/2013", 1.3678, 78.2260901, 107.0},
      // February: January of the same year
      {"15/03/2005", "05/02/2012", 1.3331, 78.2260901, 104.284},
      // February with January 0 and December before 0: factor 1, November not tried
      {"15/03/2005", "05/02/2013", 1, 78.2260901, 0},
      // March with February 0: January of the same year
      {"15/03/2005", "10/03/2012", 1.3331, 78.2260901, 104.284},
      // April with March and February 0: the second month back is used, even 0
      {"15/03/2005", "10/04/2012", 1, 78.2260901, 0},
      // ratios rounded half away from zero at 4 decimals, never cut
      {"10/01/2000", "15/03/2000", 1.2346, 100, 123.456},
      {"10/01/2000", "15/08/2000", 1.2345, 100, 123.454},
      {"10/01/2000", "15/09/2000", 1.0001, 100, 100.005},
      {"10/01/2000", "15/04/2000", 1, 100, 99.996},
      {"10/01/2000", "15/05/2000", 1, 100, 99},
      {"10/01/2000", "15/06/2000", 2, 100, 200},
      {"10/01/2000", "15/07/2000", 1, 100, 100},
      // bought in the sale month: the month before is lower
      {"10/02/2000", "20/02/2000", 1, 123.456, 100},
      // acquisition index 0
      {"10/12/2000", "15/03/2000", 1, 0, 123.456},
  };
  for (const Case& c : cases) {
    double acquisition = -1, sale = -1;
    EXPECT_EQ(c.factor, InpcFactorOf(program_, D(c.acquisition), D(c.sale), acquisition, sale))
        << c.acquisition << " " << c.sale;
    EXPECT_EQ(c.acquisition_index, acquisition) << c.acquisition << " " << c.sale;
    EXPECT_EQ(c.sale_index, sale) << c.acquisition << " " << c.sale;
  }
  EXPECT_TRUE(ui_.events.empty());
  EXPECT_EQ(program_.tables.Get("TIndices")->order(), 1);
}

TEST_F(UpdateFactorsTest, InpcFactorMissingYearsAndEmptyDates) {
  IndexFixture();
  struct Case {
    const char* acquisition;
    const char* sale;
    std::vector<Event> events;
  };
  const std::vector<Case> cases = {
      {"", "10/06/2011", {}},
      {"15/03/2005", "", {}},
      {"15/03/2004", "10/06/2011", {{"info", "No existe indice", ""}, {"info", "2004", ""}}},
      {"15/03/2005", "10/06/2014", {{"info", "No existe indice", ""}, {"info", "2014", ""}}},
      // January: the year before is missing
      {"15/03/2005", "20/01/2010", {{"info", "No existe indice", ""}, {"info", "2009", ""}}},
      // February with January 0: the year before is missing
      {"15/03/2005", "05/02/2005", {{"info", "No existe indice", ""}, {"info", "2004", ""}}},
  };
  for (const Case& c : cases) {
    ui_.events.clear();
    double acquisition = -1, sale = -1;
    EXPECT_EQ(1, InpcFactorOf(program_, D(c.acquisition), D(c.sale), acquisition, sale)) << c.acquisition << " " << c.sale;
    EXPECT_EQ(-1, acquisition);  // receivers untouched
    EXPECT_EQ(-1, sale);
    EXPECT_EQ(c.events, ui_.events) << c.acquisition << " " << c.sale;
  }
}

TEST_F(UpdateFactorsTest, InpcFactorIntoNamedValues) {
  IndexFixture();
  double factor = 0;
  ASSERT_TRUE(
      InpcUpdateFactor(program_, D("15/03/2005"), D("10/06/2011"), "WM_NINPCCOMPRATERR", "WM_NINPCVENTATERR", &factor).ok());
  EXPECT_EQ(1.2789, factor);
  EXPECT_EQ(78.2260901, program_.values.GetNumber("WM_NINPCCOMPRATERR"));
  EXPECT_EQ(100.046, program_.values.GetNumber("WM_NINPCVENTATERR"));
}

TEST_F(UpdateFactorsTest, TableInForceByDate) {
  EXPECT_EQ(0, InForce(program_, "Tablas", D("01/01/2010")));
  Header("Tablas", 2, "01/01/2010");
  Header("Tablas", 1, "01/01/2002");
  Header("Tablas", 3, "01/01/2010");  // same date as 2, stored later
  Header("Tablas", 4, "01/07/2005");
  struct Case {
    const char* date;
    int numero;
  };
  const Case cases[] = {
      {"15/06/1999", 3},  // before the first table: the newest
      {"01/01/2002", 1},  // on a start date: the table that starts
      {"30/06/2005", 1}, {"01/07/2005", 4}, {"31/12/2009", 4},
      {"01/01/2010", 3},  // equal dates: the one stored last
      {"01/01/2020", 3}, {"", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(c.numero, InForce(program_, "Tablas", D(c.date))) << c.date;
}

TEST_F(UpdateFactorsTest, SingleTableIsAlwaysInForce) {
  Header("TCongres", 9, "01/01/2010");
  for (const char* date : {"15/06/1999", "01/01/2010", "01/01/2030"})
    EXPECT_EQ(9, InForce(program_, "TCongres", D(date))) << date;
}

TEST_F(UpdateFactorsTest, AdjustmentFactorByYearsAndDate) {
  Header("TCongres", 2, "01/01/2010", 3);
  Header("TCongres", 1, "01/01/2002", 3);
  AdjustmentRow(2, 1, 1.999, 1.05);
  AdjustmentRow(1, 1, 1.999, 1.1);
  AdjustmentRow(2, 2, 4.999, 1.3);
  AdjustmentRow(1, 2, 2.999, 1.2);
  AdjustmentRow(2, 2, 10, 9.9999);  // overlaps: the earlier row wins
  AdjustmentRow(1, 3, 99, 1.5);
  struct Case {
    double years;
    const char* date;
    double factor;
    int table;
  };
  const Case cases[] = {
      {2, "31/12/2009", 1.2, 1}, {2, "01/01/2010", 1.3, 2}, {2, "15/06/2013", 1.3, 2},
      {2, "15/06/1999", 1.3, 2}, {1, "01/01/2002", 1.1, 1}, {3, "01/01/2011", 1.3, 2},
      {7, "01/01/2011", 9.9999, 2}, {11, "01/01/2011", 0, 2},  // outside every row: 0
      {1.999, "01/01/2002", 1.1, 1}, {40, "01/01/2005", 1.5, 1},
  };
  for (const Case& c : cases) {
    program_.values.SetNumber("WM_NTABAJUSTE", 0);
    EXPECT_EQ(c.factor, AdjustmentFactor(program_, c.years, D(c.date))) << c.years << " " << c.date;
    EXPECT_EQ(c.table, program_.values.GetNumber("WM_NTABAJUSTE")) << c.years << " " << c.date;
  }
  EXPECT_TRUE(ui_.events.empty());
  // The rows are left unrestricted on their first row in number order.
  xbase::Table& rows = *program_.tables.Get("Con_TCon");
  EXPECT_EQ(2u, rows.RecNo());
  int visible = 0;
  for (Status st = rows.GoTop(); !rows.Eof(); st = rows.Skip()) {
    ASSERT_TRUE(st.ok());
    ++visible;
  }
  EXPECT_EQ(6, visible);
  EXPECT_EQ(1, program_.tables.Get("TCongres")->GetNumber("Numero"));  // the last table used
}

TEST_F(UpdateFactorsTest, HeadersThatCannotBePutInVigenciaOrderAreAFailure) {
  // Walked in number order, 2 (2010) would be taken for 2009 instead of 1.
  Header("TCongres", 1, "01/01/2002", 1);
  Header("TCongres", 2, "01/01/2010", 1);
  AdjustmentRow(1, 1, 99, 1.1);
  AdjustmentRow(2, 1, 99, 1.3);
  ASSERT_TRUE(vadrel::testing::KeepOnlyNumberTag(program_.tables, "TCongres"));
  program_.values.SetNumber("WM_NTABAJUSTE", 77);
  int number = -1;
  Status st = TableInForce(program_, "TCongres", D("31/12/2009"), &number);
  EXPECT_TRUE(st.IsNotFound()) << st.ToString();
  EXPECT_NE(std::string::npos, st.message().find("Vigencia")) << st.message();
  double factor = -1;
  st = AdjustmentFactor(program_, 2, D("31/12/2009"), &factor);
  EXPECT_NE(std::string::npos, st.message().find("Vigencia")) << st.ToString();
  EXPECT_EQ(77, program_.values.GetNumber("WM_NTABAJUSTE"));
  EXPECT_TRUE(ui_.events.empty());  // the caller shows the stop box
}

TEST_F(UpdateFactorsTest, AdjustmentFactorWithoutTables) {
  program_.values.SetNumber("WM_NTABAJUSTE", 77);
  bool found = true;
  EXPECT_EQ(0, AdjustmentFactor(program_, 3, D("01/01/2011"), &found));
  EXPECT_FALSE(found);
  EXPECT_EQ(77, program_.values.GetNumber("WM_NTABAJUSTE"));
  EXPECT_EQ(std::vector<Event>({{"warn", "No existe la tabla solicitada", ""}}), ui_.events);

  // A table without rows: 0 and no message.
  ui_.events.clear();
  Header("TCongres", 4, "01/01/2010", 0);
  EXPECT_EQ(0, AdjustmentFactor(program_, 3, D("01/01/2011"), &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(4, program_.values.GetNumber("WM_NTABAJUSTE"));
  EXPECT_TRUE(ui_.events.empty());
}

}  // namespace
}  // namespace vadrel::app
