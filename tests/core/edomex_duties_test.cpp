// Estado de México registry duties: the Art. 77 bracket limits, the 83-d
// sub-boxes, the Art. 88 rows that pay once whatever the quantity, and the
// statement (an empty screen prints only the separator and the totals).

#include "app/fees/edomex_duties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_ui.h"
#include "core/store/value_store.h"
#include "test_util.h"
#include "app/startup/startup.h"

namespace vadrel::app {
namespace {

// Each bracket edge of RegistrationDuty is checked from both sides. An amount exactly at a limit
// (196,562) still pays its own bracket, and one cent above it moves to the next. A negative amount
// pays 0, and 500,000, like anything from 393,127.01 up, pays the top 13,246.
TEST(EdomexDutiesTest, RegistrationBracketLimits) {
  struct Case {
    double amount;
    double duty;
  };
  const Case cases[] = {
      {-0.01, 0},      {0.01, 1321},     {196562, 1321},  {196562.01, 3966}, {245703, 3966},
      {245703.01, 6610}, {294844, 6610}, {294844.01, 9253}, {343984, 9253},   {343984.01, 11898},
      {393127, 11898}, {393127.01, 13246}, {500000, 13246},
  };
  // Streaming the amount names the failing case, because the loop alone would not say which row
  // broke.
  for (const Case& c : cases) EXPECT_EQ(c.duty, RegistrationDuty(c.amount)) << c.amount;
}

// Each test starts a program in a fresh temporary directory and then overwrites its values with
// the duty screen's opening values, so tests never see each other's changes.
class DutiesScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT inside SetUp stops the test before any opening value is written when startup fails.
    ASSERT_TRUE(StartProgram(program_, dir_.path()));
    for (const auto& [name, value] : OpeningValues(EdomexDutyScreen())) program_.values.Set(name, value);
  }
  store::ValueStore& v() { return program_.values; }
  // Row is 1-based and is written in place into the WACANT88 list. The FindMutable result is
  // dereferenced unchecked, so the list must already exist with at least row entries, as the
  // opening values provide.
  void Quantity(int row, double quantity) {
    (*v().FindMutable("WACANT88")->mutable_list())[static_cast<size_t>(row - 1)] = store::Value::Number(quantity);
  }
  // Art83 and Art88 take 1-based box and row numbers and read the matching 0-based entry of
  // WAIMP83 or WAIMP88.
  double Art83(int box) { return ListNumber(v(), "WAIMP83", static_cast<size_t>(box - 1)); }
  double Art88(int row) { return ListNumber(v(), "WAIMP88", static_cast<size_t>(row - 1)); }

  // Members are built in declaration order, so dir_ and ui_ must stay above program_, which is
  // constructed from ui_.
  vadrel::testing::TempDir dir_;
  vadrel::testing::ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
};

TEST_F(DutiesScreenTest, EmptyScreenPrintsOnlyTheTotals) {
  CalculateEdomexDuties(program_);
  // The empty screen also checks the bracket edge where an amount of exactly 0 falls below the
  // 0.01 start of the first Art. 77 bracket.
  EXPECT_EQ(0, v().GetNumber("WNIMPART77"));  // an amount of 0 pays nothing
  EXPECT_EQ(0, v().GetNumber("WNTOTAL"));
  // An empty name leaves the title with no trailing text or space.
  const Sheet sheet = EdomexDutyStatement(program_, "");
  EXPECT_EQ("Derechos de Registro Edo. Mex.", sheet.title);
  const std::string blanks(75, ' ');
  const std::vector<std::string> expected = {std::string(100, '='), blanks + "SubTotal: $          0.00",
                                             blanks + "IVA:      $          0.00",
                                             blanks + "Total:    $          0.00"};
  EXPECT_EQ(expected, sheet.lines);
}

TEST_F(DutiesScreenTest, CertificatesAndArchiveServices) {
  for (const char* box : {"WLART83A", "WLART83B", "WLART83C", "WLART83D"}) v().SetLogical(box, true);
  CalculateEdomexDuties(program_);
  EXPECT_EQ(622, Art83(1));
  EXPECT_EQ(50, Art83(2));
  EXPECT_EQ(616, Art83(3));
  EXPECT_EQ(717, Art83(4));
  // With every box ticked, the sub-box alone changes 83-d from 717 to 125, and WLTERR83D changes
  // it to 311. Each change needs a new CalculateEdomexDuties call, because the lists are only
  // refreshed by it.
  v().SetLogical("WLADQUI83D", true);
  CalculateEdomexDuties(program_);
  EXPECT_EQ(125, Art83(4));
  v().SetLogical("WLADQUI83D", false);
  v().SetLogical("WLTERR83D", true);
  CalculateEdomexDuties(program_);
  EXPECT_EQ(311, Art83(4));
  v().SetLogical("WLART83D", false);  // the sub-box stays, without 83-d
  CalculateEdomexDuties(program_);
  EXPECT_EQ(0, Art83(4));

  Quantity(7, 5);  // row VII pays 1035 once, not five times
  CalculateEdomexDuties(program_);
  EXPECT_EQ(1035, Art88(7));
  // Here 83-d pays 0 and only row VII is set, so the total is 83-a to c plus 1,035.
  EXPECT_EQ(622 + 50 + 616 + 1035, v().GetNumber("WNTOTAL"));
  for (int row = 1; row <= kArt88Rows; ++row) Quantity(row, 1);
  CalculateEdomexDuties(program_);
  const double fixed[] = {50, 102, 67, 505, 50, 970, 1035, 488, 499, 50};
  for (int row = 1; row <= kArt88Rows; ++row) EXPECT_EQ(fixed[row - 1], Art88(row)) << row;
  // The ten rows sum to 3,816, and 622 + 50 + 616 = 1,288 from the still-ticked 83-a to c.
  EXPECT_EQ(1288 + 3816, v().GetNumber("WNTOTAL"));
}

TEST_F(DutiesScreenTest, StatementLines) {
  // 250,000 lies between 245,703.01 and 294,844, so Art. 77 pays 6,610.
  v().SetNumber("WNMONTOART77", 250000);
  v().SetLogical("WLART83B", true);
  v().SetLogical("WLART83D", true);
  v().SetLogical("WLTERR83D", true);
  Quantity(1, 12);
  Quantity(10, 1);
  CalculateEdomexDuties(program_);
  // The spaces around the name are dropped in the title.
  const Sheet sheet = EdomexDutyStatement(program_, " Juan Perez ");
  EXPECT_EQ("Derechos de Registro Edo. Mex. Juan Perez", sheet.title);
  const std::string five(5, ' ');
  const std::string archive = "88.-Servicios prestados por el archivo general de notarias..................Derechos: ";
  // 6,610 + 50 + 311 + 50 + 50 = 7,071; VAT 1,131.36.
  const std::vector<std::string> expected = {
      "77.-Inscripciones relativas a propiedad o posesion de bienes inmuebles......Derechos: $      6,610.00",
      five + "Monto: $    250,000.00",
      "83b.-Expedicion de certificados y copias certidicadas de no propiedad.......Derechos: $         50.00",
      "83d.-Expedicion de certificados y copias certidicadas libertad o ex. de Grav.Derechos: $        311.00",
      five + "Es terreno donde se construyen viviendas de interes social progresiva o polular",
      archive + "$         50.00",
      five + "I.-Expedicion de testimonios. Hojas:  12",
      archive + "$         50.00",
      five + "Depósito de aviso de testamento, incluyendo  por vía correo electrónico. Cantidad   1",
      std::string(100, '='),
      std::string(75, ' ') + "SubTotal: $      7,071.00",
      std::string(75, ' ') + "IVA:      $      1,131.36",
      std::string(75, ' ') + "Total:    $      8,202.36",
  };
  EXPECT_EQ(expected, sheet.lines);

  v().SetLogical("WLTERR83D", false);
  v().SetLogical("WLADQUI83D", true);
  CalculateEdomexDuties(program_);
  const std::vector<std::string> lines = EdomexDutyStatement(program_, "").lines;
  // Index 4 is the detail line under 83d, so it swaps text when WLADQUI83D replaces WLTERR83D.
  EXPECT_EQ(five + "Se relaciona con la adquisicion de viviendas de interes social progresiva o polular", lines[4]);
}

}  // namespace
}  // namespace vadrel::app
