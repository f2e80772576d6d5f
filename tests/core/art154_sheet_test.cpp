// The stand-alone Art. 154 calculation without its window: the table list
// entries, the compute step over the tariff, and the thirteen sheet lines
// with their pictures and column.

#include "app/tax/art154_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_ui.h"
#include "test_util.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

Date D(const char* dmy) { return *Date::ParseDmy(dmy); }

struct Row {
  double linf, lsup, cuota, porc;
};

class Art154SheetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartProgram(program_, dir_.path()));
    ui_.events.clear();
  }
  void Table(int numero, const char* vigencia, const std::vector<Row>& rows) {
    xbase::Table& h = *program_.tables.Get("Tablas");
    ASSERT_TRUE(h.Append().ok());
    ASSERT_TRUE(h.PutNumber("Numero", numero).ok());
    ASSERT_TRUE(h.PutDate("Vigencia", D(vigencia)).ok());
    ASSERT_TRUE(h.PutNumber("Rengs", static_cast<double>(rows.size())).ok());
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
  // The three-bracket table of round figures.
  void Example(int numero, const char* vigencia) {
    Table(numero, vigencia,
          {{0.01, 1000.00, 0.00, 2.00}, {1000.01, 5000.00, 20.00, 10.00}, {5000.01, 99999999.99, 420.00, 20.00}});
  }
  vadrel::testing::TempDir dir_;
  vadrel::testing::ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
};

TEST(Art154Sheet, EntryText) {
  EXPECT_EQ(Art154TableEntry(3, Date::FromYmd(2012, 1, 1)), "0003  FECHA:01/01/2012");
  EXPECT_EQ(Art154TableEntry(12, Date::FromYmd(2010, 12, 31)), "0012  FECHA:31/12/2010");
}

TEST(Art154Sheet, WorkedExampleLines) {
  Art154Figures f{3000.00, 1000.01, 1999.99, 10.00, 200.00, 20.00, 220.00};
  const std::vector<std::pair<int, std::string>> lines = Art154SheetLines(f);
  ASSERT_EQ(lines.size(), 13u);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].first, static_cast<int>(i) + 1);
  const std::string pad(56, ' ');
  EXPECT_EQ(lines[0].second, "Calculo del Impuesto");
  EXPECT_EQ(lines[1].second, " ");
  EXPECT_EQ(lines[2].second, "    Base del Impuesto:                                  $      3,000.00");
  EXPECT_EQ(lines[3].second, "(-) Limite Inferior:" + std::string(36, ' ') + "       1,000.01");
  EXPECT_EQ(lines[4].second, pad + "---------------");
  EXPECT_EQ(lines[5].second, "(=) Excedente del Limite Inferior:                      $      1,999.99");
  EXPECT_EQ(lines[6].second, "(X) Porcentaje para aplicarse sobre el limite inferior:           10.00%");
  EXPECT_EQ(lines[7].second, pad + "---------------");
  EXPECT_EQ(lines[8].second, "(=) Impuesto marginal:                                  $        200.00");
  EXPECT_EQ(lines[9].second, "(+) Cuota fija:" + std::string(41, ' ') + "          20.00");
  EXPECT_EQ(lines[10].second, pad + "===============");
  EXPECT_EQ(lines[11].second, "(=) Impuesto:                                           $        220.00");
  EXPECT_EQ(lines[12].second, std::string(75, '-'));
  // Every figure starts in the same column.
  for (int i : {2, 3, 5, 6, 8, 9, 11}) EXPECT_EQ(lines[i].second.size(), i == 6 ? 72u : 71u) << i;
}

TEST(Art154Sheet, NothingForZeroOrLess) {
  EXPECT_TRUE(Art154SheetLines(Art154Figures{}).empty());
  Art154Figures negative;
  negative.amount = -5;
  EXPECT_TRUE(Art154SheetLines(negative).empty());
}

TEST_F(Art154SheetTest, ListInNumberOrder) {
  Example(7, "01/01/2013");
  Example(3, "01/01/2012");
  std::vector<Art154TableChoice> list;
  ASSERT_TRUE(Art154TableList(program_, &list).ok());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].entry, "0003  FECHA:01/01/2012");
  EXPECT_EQ(list[1].entry, "0007  FECHA:01/01/2013");
  EXPECT_EQ(list[0].vigencia, D("01/01/2012"));
  Date date;
  ASSERT_TRUE(Art154EntryDate(program_, list[1].entry, Date(), &date).ok());
  EXPECT_EQ(date, D("01/01/2013"));
  ASSERT_TRUE(Art154EntryDate(program_, "0099  FECHA:01/01/2000", D("02/02/2002"), &date).ok());
  EXPECT_EQ(date, D("02/02/2002"));
}

TEST_F(Art154SheetTest, ComputeWritesTheBreakdown) {
  Example(3, "01/01/2012");
  program_.values.SetNumber("WNINGGRAV", 3000.00);
  ASSERT_TRUE(Art154Compute(program_, D("01/01/2012")).ok());
  EXPECT_DOUBLE_EQ(program_.values.GetNumber("WNIMPUESTO"), 220.00);
  const Art154Figures f = Art154FiguresFrom(program_.values);
  EXPECT_DOUBLE_EQ(f.lower_limit, 1000.01);
  EXPECT_NEAR(f.excess, 1999.99, 1e-9);
  EXPECT_DOUBLE_EQ(f.percentage, 10.00);
  EXPECT_DOUBLE_EQ(f.marginal, 200.00);
  EXPECT_DOUBLE_EQ(f.quota, 20.00);
  program_.values.SetNumber("WNINGGRAV", 0);
  ASSERT_TRUE(Art154Compute(program_, D("01/01/2012")).ok());
  EXPECT_DOUBLE_EQ(program_.values.GetNumber("WNIMPUESTO"), 0.0);
  EXPECT_TRUE(ui_.events.empty());
}

TEST_F(Art154SheetTest, NoTablesShowsTheBoxAndZero) {
  program_.values.SetNumber("WNINGGRAV", 3000.00);
  program_.values.SetNumber("WNIMPUESTO", 0);
  ASSERT_TRUE(Art154Compute(program_, Date()).ok());
  EXPECT_DOUBLE_EQ(program_.values.GetNumber("WNIMPUESTO"), 0.0);
  ASSERT_EQ(ui_.events.size(), 1u);
  EXPECT_EQ(ui_.events[0].text, "No existe la tabla de isr seleccionada");
}

TEST_F(Art154SheetTest, TariffThatCannotBeReadIsAFailureWithNoTax) {
  Example(3, "01/01/2012");
  ASSERT_TRUE(vadrel::testing::KeepOnlyNumberTag(program_.tables, "Tablas"));
  program_.values.SetNumber("WNINGGRAV", 3000.00);
  program_.values.SetNumber("WNIMPUESTO", 5);
  const Status st = Art154Compute(program_, D("01/01/2012"));
  EXPECT_NE(std::string::npos, st.message().find("Vigencia")) << st.ToString();
  EXPECT_DOUBLE_EQ(program_.values.GetNumber("WNIMPUESTO"), 0.0);
  EXPECT_TRUE(ui_.events.empty());  // the screen shows the stop box
}

}  // namespace
}  // namespace vadrel::app
