// The Art. 154 tariff: brackets by amount (limits, the top bracket, half
// cents), the table in force by date, the boxes of a missing or empty table
// with the breakdown values they leave, no tax on no income, and tariff
// files that cannot be read.

#include "app/tax/tariff154.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/messages/error_messages.h"
#include "scripted_ui.h"
#include "test_util.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

using Event = vadrel::testing::ScriptedUi::Event;

Date D(const char* dmy) { return *Date::ParseDmy(dmy); }

// The tax, which must not fail here.
double Tax(Program& program, double amount, Date date) {
  double tax = -1;
  EXPECT_TRUE(ApplyArt154Tariff(program, amount, date, &tax).ok());
  return tax;
}

struct Row {
  double linf, lsup, cuota, porc;
};

class Tariff154Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartProgram(program_, dir_.path()));
    ui_.events.clear();  // the start-up meter
  }
  void Table(int numero, const char* vigencia, int rengs, const std::vector<Row>& rows) {
    xbase::Table& h = *program_.tables.Get("Tablas");
    ASSERT_TRUE(h.Append().ok());
    ASSERT_TRUE(h.PutNumber("Numero", numero).ok());
    ASSERT_TRUE(h.PutDate("Vigencia", D(vigencia)).ok());
    ASSERT_TRUE(h.PutNumber("Rengs", rengs).ok());
    ASSERT_TRUE(h.UnlockAll().ok());
    xbase::Table& r = *program_.tables.Get("Con_Tab");
    for (const Row& row : rows) {
      ASSERT_TRUE(r.Append().ok());
      ASSERT_TRUE(r.PutNumber("Numero", numero).ok());
      ASSERT_TRUE(r.PutNumber("LInf", row.linf).ok());
      ASSERT_TRUE(r.PutNumber("LSup", row.lsup).ok());
      ASSERT_TRUE(r.PutNumber("Cuota", row.cuota).ok());
      ASSERT_TRUE(r.PutNumber("Porc", row.porc).ok());
    }
    ASSERT_TRUE(r.UnlockAll().ok());
  }
  // A three-bracket table of round figures, and the annual tariff in force
  // from 2010 (its last row open-ended with LSup 0, as the editor leaves it).
  void Fixture() {
    Table(1, "01/01/2012", 3,
          {{0.01, 1000.00, 0.00, 2.00}, {1000.01, 5000.00, 20.00, 10.00}, {5000.01, 99999999.99, 420.00, 20.00}});
    Table(7, "01/01/2010", 8,
          {{0.01, 5952.84, 0.00, 1.92},
           {5952.85, 50524.92, 114.24, 6.40},
           {50524.93, 88793.04, 2966.76, 10.88},
           {88793.05, 103218.00, 7130.88, 16.00},
           {103218.01, 123580.20, 9438.60, 17.92},
           {123580.21, 249243.48, 13087.44, 21.36},
           {249243.49, 392841.96, 39929.04, 23.52},
           {392841.97, 0, 73703.40, 30.00}});
  }
  double Value(const char* name) const { return program_.values.GetNumber(name); }
  vadrel::testing::TempDir dir_;
  vadrel::testing::ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
};

TEST_F(Tariff154Test, BracketsAndBreakdown) {
  Fixture();
  struct Case {
    double amount;
    const char* date;
    int table;
    double linf, excess, porc, marginal, cuota, tax;
  };
  const Case cases[] = {
      {3000.00, "15/06/2012", 1, 1000.01, 1999.99, 10, 200.00, 20, 220.00},
      {1000.00, "15/06/2012", 1, 0.01, 999.99, 2, 20.00, 0, 20.00},       // on the upper limit
      {1000.01, "15/06/2012", 1, 1000.01, 0, 10, 0, 20, 20.00},           // one cent above
      {5000.00, "15/06/2012", 1, 1000.01, 3999.99, 10, 400.00, 20, 420.00},
      {5000.01, "15/06/2012", 1, 5000.01, 0, 20, 0, 420, 420.00},
      {10000.00, "15/06/2012", 1, 5000.01, 4999.99, 20, 1000.00, 420, 1420.00},
      {0.26, "15/06/2012", 1, 0.01, 0.25, 2, 0.01, 0, 0.01},              // half a cent at 2 %
      {1000.26, "15/06/2012", 1, 1000.01, 0.25, 10, 0.03, 20, 20.03},     // 0.025 at 10 %
      {100000000.00, "15/06/2012", 1, 5000.01, 99994999.99, 20, 19999000.00, 420, 19999420.00},  // above the top
      {100000.00, "15/06/2011", 7, 88793.05, 11206.95, 16, 1793.11, 7130.88, 8923.99},
      {500000.00, "31/12/2011", 7, 392841.97, 107158.03, 30, 32147.41, 73703.40, 105850.81},  // LSup 0
      {3000.00, "01/01/2012", 1, 1000.01, 1999.99, 10, 200.00, 20, 220.00},  // on the start date
      {3000.00, "31/12/2011", 7, 0.01, 2999.99, 1.92, 57.60, 0, 57.60},
      {3000.00, "15/06/2005", 1, 1000.01, 1999.99, 10, 200.00, 20, 220.00},  // before every table: the newest
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " " + c.date);
    EXPECT_EQ(c.tax, Tax(program_, c.amount, D(c.date)));
    EXPECT_EQ(c.table, Value("WM_NTABISR"));
    EXPECT_EQ(c.linf, Value("WNLIMITEINFERIOR"));
    EXPECT_NEAR(c.excess, Value("WNEXEDENTELIMITE"), 1e-6);
    EXPECT_EQ(c.porc, Value("WNPORCENTAJE"));
    EXPECT_EQ(c.marginal, Value("WNIMARGINAL"));
    EXPECT_EQ(c.cuota, Value("WNCUOTA"));
    EXPECT_EQ(c.tax, Value("WNIMPUESTO"));
  }
  EXPECT_TRUE(ui_.events.empty());
  // Tablas in number order on the table used; Con_Tab unrestricted on its first row.
  xbase::Table& headers = *program_.tables.Get("Tablas");
  EXPECT_EQ(1, headers.order());
  EXPECT_EQ(1, headers.GetNumber("Numero"));
  xbase::Table& rows = *program_.tables.Get("Con_Tab");
  EXPECT_EQ(1u, rows.RecNo());
  int visible = 0;
  for (Status st = rows.GoTop(); !rows.Eof(); st = rows.Skip()) {
    ASSERT_TRUE(st.ok());
    ++visible;
  }
  EXPECT_EQ(11, visible);
}

TEST_F(Tariff154Test, RowCountDecidesTheLastBracket) {
  // Rengs 0: the first row, whatever the amount. Rengs 2 of 3 rows: the
  // second row takes every amount above the first bracket.
  Table(3, "01/01/2012", 0, {{0.01, 1000.00, 0.00, 2.00}, {1000.01, 5000.00, 20.00, 10.00}});
  Table(4, "01/01/2013", 2,
        {{0.01, 1000.00, 0.00, 2.00}, {1000.01, 5000.00, 20.00, 10.00}, {5000.01, 9999.99, 420.00, 20.00}});
  EXPECT_EQ(60.00, Tax(program_, 3000.00, D("15/06/2012")));
  EXPECT_EQ(0.01, Value("WNLIMITEINFERIOR"));
  EXPECT_EQ(820.00, Tax(program_, 9000.00, D("15/06/2013")));
  EXPECT_EQ(1000.01, Value("WNLIMITEINFERIOR"));
}

TEST_F(Tariff154Test, AHeaderCountingMoreRowsThanTheTableHoldsIsRefused) {
  // Rengs 3 over two rows: an amount past the second row has no bracket.
  Table(9, "01/01/2012", 3, {{0.01, 1000.00, 0.00, 2.00}, {1000.01, 5000.00, 20.00, 10.00}});
  program_.values.SetNumber("WNIMPUESTO", 5);
  double tax = -1;
  const Status st = ApplyArt154Tariff(program_, 9000.00, D("15/06/2012"), &tax);
  EXPECT_TRUE(st.IsCorruption()) << st.ToString();
  EXPECT_NE(std::string::npos, st.message().find("Con_Tab: la tabla 009 tiene menos renglones que los 3")) << st.message();
  EXPECT_EQ(5, Value("WNIMPUESTO"));
  // An amount within the rows there are is still taxed.
  EXPECT_EQ(220.00, Tax(program_, 3000.00, D("15/06/2012")));
  EXPECT_TRUE(program_.tables.Get("Con_Tab")->RecNo() == 1u);  // unrestricted again
}

TEST_F(Tariff154Test, EqualStartDatesUseTheTableStoredLast) {
  Table(5, "01/01/2012", 1, {{0.01, 0, 0.00, 2.00}});
  Table(6, "01/01/2012", 1, {{0.01, 0, 0.00, 10.00}});
  EXPECT_EQ(100.00, Tax(program_, 1000.01, D("15/06/2012")));
  EXPECT_EQ(6, Value("WM_NTABISR"));
}

TEST_F(Tariff154Test, MissingOrEmptyTable) {
  program_.values.SetNumber("WM_NTABISR", 77);
  program_.values.SetNumber("WNIMPUESTO", 5);
  EXPECT_EQ(0, Tax(program_, 3000.00, D("15/06/2012")));
  EXPECT_EQ(std::vector<Event>({{"info", "No existe la tabla de isr seleccionada", ""}}), ui_.events);
  EXPECT_EQ(77, Value("WM_NTABISR"));
  EXPECT_EQ(5, Value("WNIMPUESTO"));

  ui_.events.clear();
  Table(8, "01/01/2012", 3, {});
  EXPECT_EQ(0, Tax(program_, 3000.00, D("15/06/2012")));
  ErrorMessage damaged = ErrorMessageFor(99);
  EXPECT_EQ(std::vector<Event>({{"stop", damaged.text, damaged.title}, {"info", "4", ""}}), ui_.events);
  EXPECT_EQ(8, Value("WM_NTABISR"));  // set before the rows were looked for
  EXPECT_EQ(5, Value("WNIMPUESTO"));
}

TEST_F(Tariff154Test, NoIncomeOwesNoTax) {
  // The first bracket starts at 0.01: 0 would pay 2 % of -0.01 and a loss
  // a negative tax. No table is read and nothing but the tax is set.
  Fixture();
  for (double amount : {0.0, -0.01, -3000.0}) {
    SCOPED_TRACE(amount);
    program_.values.SetNumber("WM_NTABISR", 77);
    program_.values.SetNumber("WNLIMITEINFERIOR", 5);
    program_.values.SetNumber("WNIMPUESTO", 5);
    std::optional<Tariff154Breakdown> b;
    ASSERT_TRUE(ApplyTariff154(program_, amount, D("15/06/2012"), &b).ok());
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(0, b->tax);
    EXPECT_EQ(0, b->table);
    EXPECT_EQ(0, Value("WNIMPUESTO"));
    EXPECT_EQ(77, Value("WM_NTABISR"));
    EXPECT_EQ(5, Value("WNLIMITEINFERIOR"));
    EXPECT_EQ(0, Tax(program_, amount, D("15/06/2012")));
  }
  EXPECT_TRUE(ui_.events.empty());
}

TEST_F(Tariff154Test, TariffIndexWithoutTheVigenciaTagIsRefused) {
  // In number order table 7 (2010) would be taken for 2012: 57.60 for 220.00.
  Fixture();
  ASSERT_TRUE(vadrel::testing::KeepOnlyNumberTag(program_.tables, "Tablas"));
  program_.values.SetNumber("WNIMPUESTO", 5);
  double tax = -1;
  const Status st = ApplyArt154Tariff(program_, 3000.00, D("15/06/2012"), &tax);
  EXPECT_TRUE(st.IsNotFound()) << st.ToString();
  EXPECT_NE(std::string::npos, st.message().find("Vigencia")) << st.message();
  EXPECT_NE(std::string::npos, st.message().find("Tablas")) << st.message();
  EXPECT_EQ(5, Value("WNIMPUESTO"));
  EXPECT_TRUE(ui_.events.empty());  // the caller shows the stop box
}

}  // namespace
}  // namespace vadrel::app
