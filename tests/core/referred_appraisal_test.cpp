// Referred appraisals: the "AVALUO" factor applied to the appraisal, the
// 80 % line, the month lines of the sheet and the missing-year refusal.

#include "app/tax/referred_appraisal.h"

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

class ReferredAppraisalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartProgram(program_, dir_.path()));
    ui_.events.clear();
    Year(2010, {{2, 100}, {12, 104}});
    Year(2011, {{5, 105}});  // June and January not yet published
    CreateLatePaymentValues(program_);
  }
  void Year(int year, std::vector<std::pair<int, double>> inpc) {
    xbase::Table& t = *program_.tables.Get("TIndices");
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Anio", year).ok());
    for (const auto& [month, value] : inpc) ASSERT_TRUE(t.PutNumber(store::InpcField(month), value).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  void Inputs(double amount, const char* appraisal, const char* referred) {
    program_.values.SetNumber("WNCANTIDAD", amount);
    program_.values.SetDate("WDFINI", D(appraisal));
    program_.values.SetDate("WDFFIN", D(referred));
  }
  std::string Text(const std::vector<SheetLine>& lines, int number) {
    for (const SheetLine& l : lines)
      if (l.number == number) return l.text;
    return "(none)";
  }
  vadrel::testing::TempDir dir_;
  vadrel::testing::ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
};

TEST_F(ReferredAppraisalTest, ReferredAmounts) {
  struct Case {
    double amount;
    const char* appraisal;
    const char* referred;
    double factor;
    double referred_amount;
    const char* line36_month;
    std::vector<Event> events;
  };
  const std::vector<Case> cases = {
      // February 2010 to June 2011, June still 0: May
      {1000000, "15/03/2010", "20/06/2011", 1.05, 1050000, "Junio 2011", {}},
      {1000000, "15/03/2010", "10/06/2011", 1.05, 1050000, "Mayo 2011", {}},  // day before: month before
      // January 2011 still 0: December 2010
      {2500.50, "15/03/2010", "20/01/2011", 1.04, 2600.52, "Enero 2011", {}},
      {2500.50, "15/03/2010", "05/01/2011", 1.04, 2600.52, "Diciembre 2010", {}},
      // referred before the appraisal: 100 / 104 below 1
      {777.77, "15/01/2011", "20/02/2010", 1, 777.77, "Febrero 2010", {}},
      {777.77, "15/03/2009", "20/05/2011", 0, 0, "Mayo 2011", {{"info", "NO EXISTE LA TABLA DE INPC", ""}}},
  };
  for (const Case& c : cases) {
    ui_.events.clear();
    Inputs(c.amount, c.appraisal, c.referred);
    EXPECT_TRUE(CalculateReferredAppraisal(program_));
    EXPECT_EQ(c.factor, program_.values.GetNumber("WNFACT")) << c.appraisal << " " << c.referred;
    EXPECT_EQ(c.referred_amount, program_.values.GetNumber("WNCANACT")) << c.appraisal << " " << c.referred;
    EXPECT_EQ(c.events, ui_.events) << c.appraisal << " " << c.referred;
    EXPECT_EQ(std::string(10, ' ') + "Mes mas reciente cumplido: " + c.line36_month, Text(ReferredAppraisalSheetLines(program_), 36));
  }
}

TEST_F(ReferredAppraisalTest, SheetLines) {
  Inputs(1000000, "15/03/2010", "20/06/2011");
  ASSERT_TRUE(CalculateReferredAppraisal(program_));
  std::vector<SheetLine> lines = ReferredAppraisalSheetLines(program_);
  const std::pair<int, std::string> expected[] = {
      {3, std::string(30, ' ') + "Avaluos referidos"},
      {7, "       Monto del Avaluo:        :         1,000,000.00"},
      {9, "       Fecha del avaluo:     15/03/2010"},
      {11, "       Fecha referida:       20/06/2011"},
      {17, "       Diferencia:                           50,000.00"},
      {21, "       Avaluo Referido:                   1,050,000.00"},
      {38, "          Mes mas antiguo          : Marzo 2010"},
      {40, "                   INPC Mayo       2011    105.000000000000"},
      {42, "          Factor = -------------------- =  ------------ =      1.0500000"},
      {44, "                   INPC Febrero    2010    100.000000000000"},
      {48, "                   Avaluo:               1,000,000.0000"},
      {50, "                   x Factor     :                1.0500"},
      {54, "              Avaluo Referido:            1,050,000.00"},
      {56, "              80%:                          840,000.0000"},
  };
  for (const auto& [number, text] : expected) EXPECT_EQ(text, Text(lines, number)) << number;
  EXPECT_EQ(27u, lines.size());
  EXPECT_EQ(56u, ToSheet(lines).lines.size());
}

}  // namespace
}  // namespace vadrel::app
