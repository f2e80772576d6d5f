// Appending years to TIndices and the editors' starting record, over the
// table set of a program started in a temporary folder; and the rates
// finder's rounding of a value keyed with three decimals.

#include "app/reference/inpc_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/base/date.h"
#include "scripted_ui.h"
#include "core/store/catalog.h"
#include "app/reference/latest_data.h"
#include "test_util.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

class IndexTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartProgram(program_, dir_.path())); }
  void TearDown() override { UnfixToday(); }

  xbase::Table& Indices() { return *program_.tables.Get("TIndices"); }
  // Appends the years in the order given (record order differs from year order).
  void Years(const std::vector<int>& years) {
    for (int year : years) {
      ASSERT_TRUE(Indices().Append().ok());
      ASSERT_TRUE(Indices().PutNumber("Anio", year).ok());
      ASSERT_TRUE(Indices().PutNumber("Enero", year / 20.0).ok());
      ASSERT_TRUE(Indices().PutNumber("EneInt", 1.13).ok());
      ASSERT_TRUE(Indices().Commit().ok());
      ASSERT_TRUE(Indices().UnlockAll().ok());
    }
  }
  // Deletes every record (the table is shared, so it cannot be zapped).
  void Clear() {
    xbase::Table& t = Indices();
    for (Status st = t.GoTop(); st.ok() && !t.Eof(); st = t.Skip(1)) ASSERT_TRUE(t.Delete().ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  // The years in "Anio" order.
  std::vector<int> YearsInOrder() {
    std::vector<int> years;
    xbase::Table& t = Indices();
    EXPECT_TRUE(t.SetOrder("Anio").ok());
    for (Status st = t.GoTop(); st.ok() && !t.Eof(); st = t.Skip(1))
      years.push_back(static_cast<int>(t.GetNumber("Anio")));
    return years;
  }

  vadrel::testing::TempDir dir_;
  vadrel::testing::ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
};

struct AddCase {
  const char* name;
  std::vector<int> on_file;  // in record order
  std::vector<int> after_two_adds;
};

TEST_F(IndexTableTest, AddTwiceGivesTwoConsecutiveYearsAfterTheLast) {
  const AddCase cases[] = {
      {"empty table starts at year 1", {}, {1, 2}},
      {"one year", {2011}, {2011, 2012, 2013}},
      {"last by year, not by record", {2012, 2010, 2011}, {2010, 2011, 2012, 2013, 2014}},
  };
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear();
    Years(c.on_file);
    ASSERT_TRUE(Indices().SetOrder(0).ok());  // AGREGAREGINPC sets the order itself
    ASSERT_TRUE(AppendIndicesYear(program_).ok());
    ASSERT_TRUE(AppendIndicesYear(program_).ok());
    EXPECT_EQ(c.after_two_adds, YearsInOrder());
  }
}

TEST_F(IndexTableTest, AddedRecordIsAllZeroUnlockedAndCurrent) {
  Years({2011});
  ASSERT_TRUE(AppendIndicesYear(program_).ok());
  xbase::Table& t = Indices();
  EXPECT_EQ(2012, t.GetNumber("Anio"));
  EXPECT_EQ(1, t.order());
  EXPECT_FALSE(t.IsLocked(t.RecNo()));
  for (int month = 1; month <= 12; ++month) {
    EXPECT_EQ(0, t.GetNumber(store::InpcField(month))) << month;
    EXPECT_EQ(0, t.GetNumber(store::RateField(month))) << month;
    // Written as zeros, not left blank.
    EXPECT_NE(std::string::npos, t.GetRaw(store::InpcField(month)).find('0')) << month;
  }
  // A second copy of the table sees the record on disk.
  std::unique_ptr<xbase::Table> other;
  ASSERT_TRUE(xbase::Table::Open(*FileSystem::Default(), t.path(), xbase::ShareMode::kShared, &other).ok());
  ASSERT_TRUE(other->GoTo(t.RecNo()).ok());
  EXPECT_EQ(2012, other->GetNumber("Anio"));
}

struct StartCase {
  const char* name;
  IndexStart start;
  int today_year;
  int positioned_on;  // the year the table is on before (0: record order top)
  int expected_year;
};

TEST_F(IndexTableTest, StartingRecord) {
  Years({2012, 2010, 2011});
  const StartCase cases[] = {
      {"current year on file", IndexStart::kCurrentYear, 2011, 2012, 2011},
      {"current year missing gives the first", IndexStart::kCurrentYear, 2015, 2012, 2010},
      {"year before all gives the first", IndexStart::kCurrentYear, 1999, 2011, 2010},
      {"rates editor stays where it is", IndexStart::kWhereItIs, 2011, 2012, 2012},
      {"rates editor stays on the last", IndexStart::kWhereItIs, 2010, 2011, 2011},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    FixToday(Date::FromYmd(c.today_year, 6, 15));
    xbase::Table& t = Indices();
    ASSERT_TRUE(t.SetOrder(0).ok());
    for (Status st = t.GoTop(); st.ok() && !t.Eof(); st = t.Skip(1))
      if (t.GetNumber("Anio") == c.positioned_on) break;
    ASSERT_TRUE(PositionIndexTable(program_, c.start).ok());
    EXPECT_EQ(c.expected_year, t.GetNumber("Anio"));
    EXPECT_EQ(1, t.order());  // "Anio"
  }
}

TEST_F(IndexTableTest, NoTableIsReported) {
  ASSERT_TRUE(program_.tables.Close("TIndices").ok());
  EXPECT_FALSE(AppendIndicesYear(program_).ok());
  EXPECT_FALSE(PositionIndexTable(program_, IndexStart::kCurrentYear).ok());
}

TEST_F(IndexTableTest, RateKeyedWithThreeDecimalsIsRoundedByTheFinder) {
  const std::pair<double, const char*> cases[] = {
      {0.755, "MARZO 2012 (0.76)"}, {0.754, "MARZO 2012 (0.75)"}, {1.13, "MARZO 2012 (1.13)"}};
  for (const auto& [rate, shown] : cases) {
    SCOPED_TRACE(rate);
    xbase::Table& t = Indices();
    Clear();
    Years({2011});
    ASSERT_TRUE(t.PutNumber("EneInt", 0).ok());  // 2011 all zero: skipped
    ASSERT_TRUE(t.Commit().ok());
    ASSERT_TRUE(AppendIndicesYear(program_).ok());
    ASSERT_TRUE(t.PutNumber("MarInt", rate).ok());
    ASSERT_TRUE(t.Commit().ok());
    ASSERT_TRUE(t.UnlockAll().ok());
    EXPECT_EQ(shown, FindLatestSurchargeRate(program_));
  }
}

}  // namespace
}  // namespace vadrel::app
