// Aguascalientes notary fees with the zone wage of a fresh installation
// (56.70): every 7-IV bracket limit and the amounts between the schedule's
// brackets, the surcharges, the rule that charges the largest 7-IV fee whole
// and the others by half, the sheet and signature thresholds, and the
// statement's lines. Expected figures worked out by hand.

#include "app/fees/ags_fees.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/text.h"
#include "scripted_ui.h"
#include "core/store/value_store.h"
#include "test_util.h"
#include "app/startup/startup.h"

namespace vadrel::app {
namespace {

constexpr double kWage = 56.70;

TEST(AgsFeesTest, Art7BracketsAndTheAmountsBetweenThem) {
  // 1500.99, 1501, 4500.99, 4501, 13500.99 and 13501 wages are 85,106.13,
  // 85,106.70, 255,206.13, 255,206.70, 765,506.13 and 765,506.70; 15, 20 and
  // 35 wages are 850.50, 1,134.00 and 1,984.50.
  struct Case {
    double amount;
    double fee;
  };
  const Case cases[] = {
      {-5, 0},
      {0, 0},
      {0.01, 850.50},
      {50000, 850.50},
      {85106.13, 850.50},            // the first bracket's last amount
      {85106.14, 850.50},            // between brackets: the lower one
      {85106.70, 850.50},            // 1501 wages, still between
      {85106.71, 850.50 + 425.53},   // second bracket: + 0.5 %
      {100000, 850.50 + 500.00},
      {255206.13, 850.50 + 1276.03},
      {255206.70, 850.50 + 1276.03},  // between: the second bracket
      {255206.71, 1134.00 + 1020.83},  // third: 20 wages + 0.4 %
      {765506.13, 1134.00 + 3062.02},
      {765506.70, 1134.00 + 3062.03},  // between: the third bracket
      {765506.71, 1984.50 + 2296.52},  // fourth: 35 wages + 0.3 %
      {1000000, 1984.50 + 3000.00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_NEAR(c.fee, Art7Fee(c.amount, {}, kWage), 1e-9);
  }
}

TEST(AgsFeesTest, SurchargesOutsideHoursAndOutsideTheOffice) {
  struct Case {
    double fee;
    SurchargeBoxes boxes;  // office, hours, night
    double extra;
  };
  const Case cases[] = {
      {1000, {false, false, false}, 0},
      {1000, {false, true, false}, 500},          // by day: half the fee
      {1000, {false, true, true}, 1000},          // at night: the fee again
      {1000, {false, false, true}, 0},            // night alone counts for nothing
      {1000, {true, false, false}, 283.50},       // five wages
      {1000, {true, true, true}, 1283.50},
      {850.25, {false, true, false}, 425.13},     // half of it to the cent, away from zero
      {0, {true, true, true}, 0},                 // no fee, no surcharge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fee << " " << c.boxes.outside_office << c.boxes.outside_hours
                                    << c.boxes.night);
    EXPECT_NEAR(c.extra, OutsideHoursSurcharge(c.fee, c.boxes, kWage), 1e-9);
  }
  // Outside the office once per act, whatever the quantity: act 11 by 3.
  EXPECT_NEAR(2551.50 + 283.50, WageMultipleFee(15, 3, {true, false, false}, kWage), 1e-9);
  // The surcharges come on top of the 7-IV bracket fee.
  EXPECT_NEAR(2 * 850.50, Art7Fee(50000, {false, true, true}, kWage), 1e-9);
}

TEST(AgsFeesTest, TheLargestArt7FeeIsChargedWhole) {
  struct Case {
    double fee1, fee2, fee3;
    int full;
  };
  const Case cases[] = {
      {1, 2, 1, 2}, {1, 1, 2, 3}, {1, 3, 2, 2}, {3, 2, 1, 1},
      {1, 2, 2, 1},  // rows 2 and 3 tie above row 1: row 1
      {2, 2, 2, 1}, {2, 1, 2, 1}, {0, 0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.full, FullArt7Row(c.fee1, c.fee2, c.fee3)) << c.fee1 << " " << c.fee2 << " " << c.fee3;
  }
}

class AgsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartProgram(program_, dir_.path()));
    for (const auto& [name, value] : OpeningValues(AgsFeeScreen())) program_.values.Set(name, value);
  }
  store::ValueStore& v() { return program_.values; }
  double Net(const std::string& act) { return v().GetNumber("WNNETOART" + act); }

  vadrel::testing::TempDir dir_;
  vadrel::testing::ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
};

TEST_F(AgsScreenTest, OpensWithEverythingAtZero) {
  EXPECT_DOUBLE_EQ(kWage, v().GetNumber("W_NSALMINZONA"));
  CalculateAgsFees(program_);
  for (const FeeResult& r : AgsFeeScreen().results) EXPECT_EQ(0, v().GetNumber(r.name)) << r.name;
  EXPECT_TRUE(v().Has("WLART13BDE20A8"));
  EXPECT_EQ("", v().GetText("WCOTROCONC2"));
}

TEST_F(AgsScreenTest, Art7RowsOneWholeTheOthersByHalf) {
  // Row 2 the largest: row 1 at half.
  v().SetNumber("WNART71", 100000);
  v().SetNumber("WNART72", 200000);
  CalculateAgsFees(program_);
  EXPECT_DOUBLE_EQ(675.25, Net("71"));
  EXPECT_DOUBLE_EQ(1850.50, Net("72"));
  EXPECT_DOUBLE_EQ(0, Net("73"));

  // Rows 2 and 3 tie above row 1: row 1 whole, the tied rows at half, the
  // half not rounded (1,350.51 / 2).
  v().SetNumber("WNART71", 50000);
  v().SetNumber("WNART72", 100001);
  v().SetNumber("WNART73", 100001);
  CalculateAgsFees(program_);
  EXPECT_DOUBLE_EQ(850.50, Net("71"));
  EXPECT_DOUBLE_EQ(675.255, Net("72"));
  EXPECT_DOUBLE_EQ(675.255, Net("73"));
  EXPECT_DOUBLE_EQ(850.50 + 1350.51, v().GetNumber("WNTOTAL"));

  // The surcharges count in the comparison and are halved with the fee:
  // row 3 at night doubles to 1,701.00 and passes row 2.
  v().SetNumber("WNART72", 60000);
  v().SetNumber("WNART73", 60000);
  v().SetLogical("WLART73FUERAHORA", true);
  v().SetLogical("WLART73DE20A8", true);
  CalculateAgsFees(program_);
  EXPECT_DOUBLE_EQ(850.50 / 2, Net("71"));
  EXPECT_DOUBLE_EQ(850.50 / 2, Net("72"));
  EXPECT_DOUBLE_EQ(1701.00, Net("73"));
}

TEST_F(AgsScreenTest, SheetAndSignatureThresholds) {
  struct Case {
    const char* act;
    const char* count_name;
    double count;
    double quantity;
    double fee;
  };
  const Case cases[] = {
      {"17", "WNART17FOJAS", 2, 1, 567.00},   // 10 wages up to 2 sheets
      {"17", "WNART17FOJAS", 4, 1, 680.40},   // 12 wages
      {"17", "WNART17FOJAS", 4, 2, 1360.80},  // by quantity
      {"20", "WNART20FOJAS", 10, 1, 567.00},
      {"20", "WNART20FOJAS", 14, 1, 680.40},  // 10 + 4 × 0.5
      {"20", "WNART20FOJAS", 11, 1, 595.35},  // 10.5 wages
      {"22", "WNART22FIRMAS", 2, 1, 283.50},
      {"22", "WNART22FIRMAS", 4, 3, 1190.70},  // 7 wages × 3
      {"23", "WNART23FOJAS", 1, 1, 56.70},
      {"23", "WNART23FOJAS", 3, 1, 56.81},  // 1.002 wages
      {"23", "WNART23FOJAS", 3, 0, 0},       // no quantity, no fee
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.act << " " << c.count << " x" << c.quantity);
    v().SetNumber(c.count_name, c.count);
    v().SetNumber(std::string("WNART") + c.act, c.quantity);
    CalculateAgsFees(program_);
    EXPECT_NEAR(c.fee, Net(c.act), 1e-9);
    v().SetNumber(std::string("WNART") + c.act, 0);
  }
}

TEST_F(AgsScreenTest, EveryActAndTheSubtotal) {
  // One of each, with surcharges on some.
  v().SetNumber("WNART11", 1);   // 15 wages: 850.50
  v().SetNumber("WNART12", 2);   // 30 wages: 1,701.00
  v().SetNumber("WNART13A", 1);  // 567.00
  v().SetNumber("WNART13B", 1);  // 850.50
  v().SetNumber("WNART14", 1000.01);  // 500.01, by day + 250.01
  v().SetLogical("WLART14FUERAHORA", true);
  v().SetNumber("WNART15", 1);  // 1,417.50
  v().SetNumber("WNART16", 3000);  // 1,500.00, outside the office + 283.50
  v().SetLogical("WLFUERANOTART16", true);
  v().SetNumber("WNART18", 1);  // 567.00
  v().SetNumber("WNART19", 1);  // 283.50
  v().SetNumber("WNART21", 2);  // 567.00
  v().SetNumber("WNART27", 1);  // 283.50
  v().SetNumber("WNART26DIAS", 2);  // 567.00, no surcharges
  v().SetNumber("WNART26TRANHOSPALIM", 500);
  v().SetNumber("WNOTROCONC1", 100);
  v().SetNumber("WNOTROCONC2", 0.5);
  CalculateAgsFees(program_);
  EXPECT_DOUBLE_EQ(850.50, Net("11"));
  EXPECT_DOUBLE_EQ(1701.00, Net("12"));
  EXPECT_DOUBLE_EQ(567.00, Net("13A"));
  EXPECT_DOUBLE_EQ(850.50, Net("13B"));
  EXPECT_DOUBLE_EQ(750.02, Net("14"));
  EXPECT_DOUBLE_EQ(1417.50, Net("15"));
  EXPECT_DOUBLE_EQ(1783.50, Net("16"));
  EXPECT_DOUBLE_EQ(567.00, Net("18"));
  EXPECT_DOUBLE_EQ(283.50, Net("19"));
  EXPECT_DOUBLE_EQ(567.00, Net("21"));
  EXPECT_DOUBLE_EQ(283.50, Net("27"));
  EXPECT_DOUBLE_EQ(567.00, Net("26"));
  // 10,188.02 of fees + 500 of expenses + 100.50 of other concepts.
  EXPECT_NEAR(10788.52, v().GetNumber("WNTOTAL"), 1e-9);
  const FeeTotals totals = TotalsOf(v());
  EXPECT_DOUBLE_EQ(1726.16, totals.vat);  // 1,726.1632
  EXPECT_NEAR(12514.68, totals.total, 1e-9);
}

TEST_F(AgsScreenTest, StatementLeavesOutWhatIsZero) {
  v().SetText("W_CNOMBRE", "MARIA LOPEZ");
  v().SetNumber("WNART71", 50000);
  v().SetNumber("WNART11", 3);
  v().SetLogical("WLFUERANOTART11", true);
  v().SetLogical("WLART11FUERAHORA", true);
  v().SetLogical("WLART11DE20A8", true);
  v().SetLogical("WLFUERANOTART12", true);  // boxes on an act without fee: not printed
  v().SetNumber("WNART22FIRMAS", 4);
  v().SetNumber("WNART22", 1);
  v().SetLogical("WLART22FUERAHORA", true);
  v().SetNumber("WNART26TRANHOSPALIM", 300);  // no days: not printed, counted
  // 150 characters with accents: the first 100, then the rest.
  const std::string text = "Honorarios por búsqueda de antecedentes en el archivo y gestión ante el registro público "
                           "de la propiedad, ñandú incluido en el expediente del cliente.";
  ASSERT_EQ(150u, CharacterCount(text));
  v().SetText("WCOTROCONC1", text);
  v().SetNumber("WNOTROCONC1", 250);
  v().SetText("WCOTROCONC2", "Texto sin importe");
  CalculateAgsFees(program_);

  const Sheet sheet = AgsFeeStatement(program_, "  Juan  Perez   ");
  EXPECT_EQ("Lic. MARIA LOPEZ  Notario Publico No.    0", sheet.page_header);
  EXPECT_EQ("Importe de Arenceles Juan  Perez", sheet.title);
  // 11: 2,551.50 + the same at night + 283.50; 22: 7 wages 396.90 + half.
  const std::vector<std::string> expected = {
      "7-IV.- Actos o contratos en general, definitivos y estimables en dinero : $        850.50",
      "Importe: $     50,000.00",
      "",
      "11- Documentos en que no se determino su valor ni hay datos para fijarlo: $      5,386.50",
      "Cantidad:   3 [Fuera de notaria] [Fuera de horario normal]  [De 20 a 8 horas del dia siguiente]",
      "",
      "22- Certificación o reconocimiento de firmas............................: $        595.35",
      "Firmas:   4  Cantidad:   1 [Fuera de horario normal]",
      "",
      "Otro Concepto 1.........................................................: $        250.00",
      CharacterSlice(text, 0, 100),
      CharacterSlice(text, 100, 50),
      "",
      std::string(100, '='),
      std::string(64, ' ') + "Subtotal: $      7,382.35",
      std::string(64, ' ') + "IVA:      $      1,181.18",
      std::string(64, ' ') + "Total:    $      8,563.53",
  };
  EXPECT_EQ(expected, sheet.lines);
  EXPECT_EQ("Honorarios por búsqueda de antecedentes en el archivo y gestión ante el registro público de la propi",
            sheet.lines[10]);
  EXPECT_EQ("edad, ñandú incluido en el expediente del cliente.", sheet.lines[11]);

  // No client: the head alone.
  EXPECT_EQ("Importe de Arenceles", AgsFeeStatement(program_, "").title);
}

TEST_F(AgsScreenTest, PrintAsksForTheClientAndShowsTheStatement) {
  v().SetNumber("WNART19", 1);
  CalculateAgsFees(program_);
  ui_.events.clear();  // the start-up's
  ui_.inputs.push_back(std::string("Ana Ruiz"));
  PrintAgsFeeStatement(program_);
  ui_.inputs.push_back(std::nullopt);  // cancelled: no name
  PrintAgsFeeStatement(program_);
  ASSERT_EQ(2u, ui_.sheets.size());
  EXPECT_EQ((vadrel::testing::ScriptedUi::Event{"input", "Cliente", ""}), ui_.events[0]);
  EXPECT_EQ("Importe de Arenceles Ana Ruiz", ui_.sheets[0].title);
  EXPECT_EQ("Importe de Arenceles", ui_.sheets[1].title);
  EXPECT_EQ("19- Protestos de documentos mercantiles.................................: $        283.50",
            ui_.sheets[0].lines[0]);
}

TEST_F(AgsScreenTest, ClientNameIsCutAt200Characters) {
  ui_.inputs.push_back(std::string(150, 'a') + std::string(60, 'b'));
  EXPECT_EQ(std::string(150, 'a') + std::string(50, 'b'), AskClientName(program_));
}

}  // namespace
}  // namespace vadrel::app
