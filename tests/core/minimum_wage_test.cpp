// The wage in use by zone, the write of the SalMin record and the value
// W_NSALMINZONA, over a program started in a temporary folder.

#include "app/reference/minimum_wage.h"

#include <gtest/gtest.h>

#include "scripted_ui.h"
#include "test_util.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

class MinimumWageTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(StartProgram(program_, dir_.path())); }
  xbase::Table& SalMin() { return *program_.tables.Get("SalMin"); }

  vadrel::testing::TempDir dir_;
  vadrel::testing::ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
};

TEST_F(MinimumWageTest, FreshInstallationUsesZoneC) {
  MinimumWage wage = MinimumWage::Load(program_);
  EXPECT_EQ(3, wage.zona);
  EXPECT_DOUBLE_EQ(56.70, wage.c);
  EXPECT_DOUBLE_EQ(0, wage.a);
  EXPECT_DOUBLE_EQ(56.70, ZoneMinimumWage(program_));
  program_.values.SetNumber("W_NSALMINZONA", 1);
  EXPECT_DOUBLE_EQ(56.70, UpdateZoneWage(program_));
  EXPECT_DOUBLE_EQ(56.70, program_.values.GetNumber("W_NSALMINZONA"));
}

struct ZoneCase {
  int zona;
  double wage;
};

TEST_F(MinimumWageTest, ZoneChoosesTheWage) {
  const ZoneCase cases[] = {{1, 62.33}, {2, 60.57}, {3, 59.08}, {0, 0}, {4, 0}, {9, 0}};
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.zona);
    MinimumWage record{62.33, 60.57, 59.08, c.zona};
    EXPECT_DOUBLE_EQ(c.wage, record.ZoneWage());
    ASSERT_TRUE(record.Store(program_).ok());
    EXPECT_DOUBLE_EQ(c.wage, ZoneMinimumWage(program_));
    EXPECT_DOUBLE_EQ(c.wage, UpdateZoneWage(program_));
    EXPECT_DOUBLE_EQ(c.wage, program_.values.GetNumber("W_NSALMINZONA"));
  }
}

TEST_F(MinimumWageTest, StoreWritesTheRecordOnDiskUnlocked) {
  ASSERT_TRUE((MinimumWage{62.33, 999.99, 0.01, 1}.Store(program_)).ok());
  EXPECT_FALSE(SalMin().IsLocked(SalMin().RecNo()));
  std::unique_ptr<xbase::Table> other;
  ASSERT_TRUE(xbase::Table::Open(*FileSystem::Default(), SalMin().path(), xbase::ShareMode::kShared, &other)
                  .ok());
  ASSERT_TRUE(other->GoTop().ok());
  EXPECT_DOUBLE_EQ(62.33, other->GetNumber("A"));
  EXPECT_DOUBLE_EQ(999.99, other->GetNumber("B"));
  EXPECT_DOUBLE_EQ(0.01, other->GetNumber("C"));
  EXPECT_EQ(1, other->GetNumber("Zona"));
  EXPECT_EQ(1u, other->RecCount());  // the one record, rewritten
}

TEST_F(MinimumWageTest, RefusedValueLeavesTheRecordAsItWas) {
  const MinimumWage refused[] = {{1000, 1, 1, 1}, {1, -0.01, 1, 1}, {1, 1, 1, 10}, {1, 1, 1, -1}};
  for (const MinimumWage& wage : refused) {
    EXPECT_FALSE(wage.Store(program_).ok());
    MinimumWage now = MinimumWage::Load(program_);
    EXPECT_DOUBLE_EQ(0, now.a);
    EXPECT_DOUBLE_EQ(56.70, now.c);
    EXPECT_EQ(3, now.zona);
  }
}

TEST_F(MinimumWageTest, NoTableGivesZero) {
  ASSERT_TRUE(program_.tables.Close("SalMin").ok());
  EXPECT_DOUBLE_EQ(0, ZoneMinimumWage(program_));
  EXPECT_FALSE((MinimumWage{1, 1, 1, 1}.Store(program_)).ok());
}

}  // namespace
}  // namespace vadrel::app
