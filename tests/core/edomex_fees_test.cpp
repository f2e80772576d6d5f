// Estado de México notary fees with the zone wage 56.70: every bracket limit
// of the transfer and company tariffs, the items with their conditions and
// the statement's lines. Expected figures worked out by hand.

#include "app/fees/edomex_fees.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_ui.h"
#include "core/store/value_store.h"
#include "test_util.h"
#include "app/startup/startup.h"

namespace vadrel::app {
namespace {

// This zone wage is used by the tariff tests; the bracket bases in their comments are multiples of
// it.
constexpr double kWage = 56.70;

struct TariffCase {
  double amount;
  double fee;
};

// Traced for 10,000: the bracket starts at 8,060.01, so 1,939.99 × 1% = 19.3999 is added to
// 2,041.20. At 32,240 the excess is 16,119.99 × 1.7% = 274.03983.
TEST(EdomexFeesTest, TransferTariffAtEveryBracketLimit) {
  // Bases: 18, 36, 40, 60, 88, 124, 145, 196 and 255 wages are 1,020.60,
  // 2,041.20, 2,268.00, 3,402.00, 4,989.60, 7,030.80, 8,221.50, 11,113.20 and
  // 14,458.50; the excess over the bracket's start is not rounded.
  const TariffCase cases[] = {
      {0.99, 0},
      {1, 1020.60},
      {8060, 1020.60},
      {8060.01, 2041.20},
      {10000, 2041.20 + 19.3999},
      {16120, 2041.20 + 80.5999},
      {16120.01, 2268.00},
      {32240, 2268.00 + 274.03983},
      {32240.01, 3402.00},
      {68000, 3402.00 + 268.199925},
      {68000.01, 4989.60},
      {136000, 4989.60 + 339.99995},
      {136000.01, 7030.80},
      {272000, 7030.80 + 407.99997},
      {272000.01, 8221.50},
      {476000, 8221.50 + 1019.99995},
      {476000.01, 11113.20},
      {748800, 11113.20 + 1336.719951},
      {748800.01, 14458.50},
      {1088000, 14458.50 + 1187.199965},
      {1088000.01, 14458.50},            // a wage per whole 5,000 above it
      {1092999.99, 14458.50},
      {1093000.01, 14458.50 + 56.70},    // exactly one 5,000
      {2000000, 14458.50 + 182 * 56.70},  // 911,999.99 / 5,000 = 182.39...
  };
  // SCOPED_TRACE tags any failure with the amount. The 1e-6 tolerance absorbs binary error in
  // products such as 19.3999.
  for (const TariffCase& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_NEAR(c.fee, TransferTariff(c.amount, kWage), 1e-6);
  }
}

TEST(EdomexFeesTest, CompanyTariffCountsEveryStartedBlock) {
  // 70 wages 3,969.00; 100 wages 5,670.00; 6 wages 340.20 a block begun.
  const TariffCase cases[] = {
      {0.5, 0},
      {1, 3969.00},
      {50000, 3969.00},
      {50000.01, 5670.00},
      {150000, 5670.00},
      {150000.01, 5670.00},           // nothing above it yet
      {150000.02, 5670.00 + 340.20},  // one block begun
      {200000.01, 5670.00 + 340.20},  // one whole block
      {200000.02, 5670.00 + 680.40},
      {400000, 5670.00 + 5 * 340.20},  // 4.9999998 blocks: five begun
  };
  for (const TariffCase& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_NEAR(c.fee, CompanyTariff(c.amount, kWage), 1e-6);
  }
}

class EdomexScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartProgram(program_, dir_.path()));
    Reset();
  }
  // The opening values are restored so each table case starts from the same screen. Without this,
  // a box ticked by one case would still be ticked for the next.
  void Reset() {
    for (const auto& [name, value] : OpeningValues(EdomexFeeScreen())) program_.values.Set(name, value);
  }
  store::ValueStore& v() { return program_.values; }
  // Fee recalculates before reading the 1-based item's entry of WNTOTALART, so callers never read
  // results that are older than their last Set.
  double Fee(int item) {
    CalculateEdomexFees(program_);
    return ListNumber(v(), "WNTOTALART", static_cast<size_t>(item - 1));
  }

  vadrel::testing::TempDir dir_;
  vadrel::testing::ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
};

TEST_F(EdomexScreenTest, OpensWithDocumentChosenAndEverythingElseZero) {
  // WNTDOCTOART16 opens at 1, the document kind. The item 16 "parish" case uses 2.
  EXPECT_EQ(1, v().GetNumber("WNTDOCTOART16"));
  CalculateEdomexFees(program_);
  for (int item = 1; item <= kEdomexItems; ++item) EXPECT_EQ(0, Fee(item)) << item;
  EXPECT_EQ(0, v().GetNumber("WNTOTAL"));
}

TEST_F(EdomexScreenTest, ItemsAndTheirConditions) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, double>> numbers;
    std::vector<const char*> ticked;
    int item;
    double fee;
  };
  // Several figures are wage multiples. For item 2, 1,134 is 20 wages and one cent above 20,150
  // gives 21 wages. For item 10, 2,268 is 40 wages up to 56,700, which is 1,000 wages, and 4,536
  // is 80 wages above that. For item 16, each sheet after the third adds 8.51. Cases such as "8
  // unticked keeps its boxes" show that the sub-boxes never charge without their main box.
  const Case cases[] = {
      {"1 transfer", {{"WNMONTOART1", 10000}}, {}, 1, 2060.5999},
      {"2 at its limit", {{"WNMONTOART2", 20150}}, {}, 2, 1134.00},
      {"2 a cent above", {{"WNMONTOART2", 20150.01}}, {}, 2, 1190.70},
      {"2 top", {{"WNMONTOART2", 100750.01}}, {}, 2, 2211.30},
      {"3", {}, {"WLART3"}, 3, 1134.00},
      {"4", {}, {"WLART4"}, 4, 1984.50},
      {"5", {}, {"WLART5"}, 5, 396.90},
      {"6 units without amount", {{"WNUNIDART6", 30}}, {}, 6, 0},
      {"6 with 25 units", {{"WNMONTOART6", 100000}, {"WNUNIDART6", 25}}, {}, 6, 793.80 + 4536.00 + 850.50},
      {"6 with 20 units", {{"WNMONTOART6", 73547.5}, {"WNUNIDART6", 20}}, {}, 6, 567.00 + 4536.00},
      {"6 top", {{"WNMONTOART6", 300000}}, {}, 6, 850.50 + 98499.99 / 1090},
      {"7", {{"WNMONTOART7", 8060}}, {}, 7, 1020.60},
      {"8", {}, {"WLART8"}, 8, 1134.00},
      {"8 simplified", {}, {"WLART8", "WLSIMPLART8"}, 8, 567.00},
      {"8 simplified outside", {}, {"WLART8", "WLSIMPLART8", "WLFUERAART8"}, 8, 1134.00},
      {"8 outside", {}, {"WLART8", "WLFUERAART8"}, 8, 2268.00},
      {"8 unticked keeps its boxes", {}, {"WLSIMPLART8", "WLFUERAART8"}, 8, 0},
      {"9 start", {{"WNMONTOART9", 10000}}, {"WLART9", "WLINICIOART9"}, 9, 1644.30},
      {"9 amount", {{"WNMONTOART9", 10000}}, {"WLART9"}, 9, 2060.5999},
      {"9 unticked", {{"WNMONTOART9", 10000}}, {"WLINICIOART9"}, 9, 0},
      {"10", {{"WNMONTOART10", 56700}}, {}, 10, 2268.00},
      {"10 above 1000 wages", {{"WNMONTOART10", 56700.01}}, {}, 10, 4536.00},
      {"11", {{"WNMONTOART11", 60000}}, {}, 11, 5670.00},
      {"12 civil", {{"WNMONTOART12", 60000}}, {}, 12, 3402.00},
      {"12 mercantile", {{"WNMONTOART12", 60000}}, {"WLSOCMERC12"}, 12, 4252.50},
      {"13 up to 8 pages", {{"WNPAGART13", 8}}, {}, 13, 1134.00},
      {"13 ten pages", {{"WNPAGART13", 10}}, {}, 13, 1134.00 + 226.80},
      {"14", {}, {"WLART14"}, 14, 4252.50},
      {"15 natural, one power", {{"WNPODERESART15", 1}}, {}, 15, 555.66},
      {"15 natural, three", {{"WNPODERESART15", 3}}, {}, 15, 555.66 + 170.10},
      {"15 legal, three", {{"WNPODERESART15", 3}}, {"WLPMART15"}, 15, 1020.60 + 2 * 510.30},
      {"15 legal without powers", {}, {"WLPMART15"}, 15, 0},
      {"16 without value", {{"WNNUMHOJASART16", 5}}, {"WLSINVALORART16"}, 16, 170.10},
      {"16 document, 3 sheets", {{"WNNUMHOJASART16", 3}}, {}, 16, 170.10},
      {"16 document, 5 sheets", {{"WNNUMHOJASART16", 5}}, {}, 16, 170.10 + 2 * 8.51},
      {"16 parish", {{"WNNUMHOJASART16", 2}, {"WNTDOCTOART16", 2}}, {}, 16, 1134.00},
      {"17 legal person", {}, {"WLPMART17"}, 17, 567.00},
      {"17 one signature", {{"WNFIRMASART17", 1}}, {}, 17, 283.50},
      {"17 three", {{"WNFIRMASART17", 3}}, {}, 17, 283.50 + 113.40},
      {"18", {{"WNPAGART18", 4}}, {}, 18, 226.80},
      {"19", {}, {"WLART19"}, 19, 170.10},
      {"20", {}, {"WLART20"}, 20, 396.90},
      {"21", {}, {"WLART21"}, 21, 226.80},
      {"21 social", {}, {"WLART21", "WLINTERESART21"}, 21, 113.40},
      {"21 social unticked", {}, {"WLINTERESART21"}, 21, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset comes first in each case, because the fixture is shared by every row of the table.
    Reset();
    for (const auto& [name, value] : c.numbers) v().SetNumber(name, value);
    for (const char* name : c.ticked) v().SetLogical(name, true);
    EXPECT_NEAR(c.fee, Fee(c.item), 1e-6);
    // Only one item is set per case, so the total must equal that item's fee.
    EXPECT_NEAR(c.fee, v().GetNumber("WNTOTAL"), 1e-6);  // the only fee
  }
}

TEST_F(EdomexScreenTest, CivilCapitalChangeRoundsTheDoubleFee) {
  // ROUND(ROUND(40 × S, 2) × 2 × 0.75, 2) with S = 62.33: 2,493.20 × 1.5.
  v().SetNumber("W_NSALMINZONA", 62.33);
  v().SetNumber("WNMONTOART12", 62330.01);
  EXPECT_DOUBLE_EQ(3739.80, Fee(12));
}

TEST_F(EdomexScreenTest, StatementLines) {
  v().SetText("W_CNOMBRE", "MARIA LOPEZ");
  v().SetNumber("WNMONTOART1", 10000);
  v().SetNumber("WNMONTOART6", 100000);
  v().SetNumber("WNUNIDART6", 25);
  v().SetLogical("WLART8", true);
  v().SetLogical("WLSIMPLART8", true);
  v().SetLogical("WLFUERAART8", true);
  v().SetLogical("WLART9", true);
  v().SetLogical("WLINICIOART9", true);
  v().SetNumber("WNPODERESART15", 3);
  v().SetNumber("WNNUMHOJASART16", 5);
  v().SetLogical("WLART21", true);
  v().SetLogical("WLINTERESART21", true);
  // The items here are 2,060.5999 + 6,180.30 + 1,134 + 1,644.30 + 725.76 + 187.12 + 113.40 =
  // 12,045.4799. The statement prints each one rounded to cents: 2,060.5999 shows as 2,060.60.
  CalculateEdomexFees(program_);
  const Sheet sheet = EdomexFeeStatement(program_, "Juan Perez");
  // The title joins its fixed text and the given name with one space.
  EXPECT_EQ("Importe de Arenceles Juan Perez", sheet.title);
  // W_CNOMBRE fills the header, and the notary number, which is not set here, prints as a
  // right-aligned 0.
  EXPECT_EQ("Lic. MARIA LOPEZ  Notario Publico No.    0", sheet.page_header);
  const std::string five(5, ' ');
  // The dots fill each heading up to the fee column. The counts differ per item because the
  // heading text has a different length for each.
  const auto dots = [](int n) { return std::string(static_cast<size_t>(n), '.'); };
  const std::vector<std::string> expected = {
      "1.- Traslativo de dominio (Monto: $     10,000.00)" + dots(25) + "Arancel: $      2,060.60",
      "6.- Condominios fraccionamientos y subdiviciones (Monto: $    100,000.00)" + dots(2) +
          "Arancel: $      6,180.30",
      five + "Unidades privativas:     25",
      "8.- Testamentos " + dots(59) + "Arancel: $      1,134.00",
      five + "Testamento publico simplificado   Fuera de notaria   ",
      "9.- Sucesiones " + dots(60) + "Arancel: $      1,644.30",
      five + "Inicio de tramites de sucesion",
      "15.- Poderes sustiticiones o protocolizacion de ellos y revocaciones" + dots(7) + "Arancel: $        725.76",
      five + "poderes:    3",
      five + "Persona fisica",
      "16.- Escrituras o actas que se indican " + dots(36) + "Arancel: $        187.12",
      five + "Documento, Paginas:    5",
      "21.- Tramites de inscripcion............." + dots(34) + "Arancel: $        113.40",
      five + "Vivienda de interes social",
      std::string(100, '='),
      // 12,045.4799; its VAT 1,927.276784
      std::string(75, ' ') + "SubTotal: $     12,045.48",
      std::string(75, ' ') + "IVA:      $      1,927.28",
      std::string(75, ' ') + "Total:    $     13,972.76",
  };
  EXPECT_EQ(expected, sheet.lines);
}

TEST_F(EdomexScreenTest, StatementDetailsOfTheOtherItems) {
  v().SetLogical("WLART9", true);
  // Without WLINICIOART9, item 9 charges on the amount: 8,000 falls in the first transfer bracket,
  // so it pays 1,020.60, and a Monto detail line is printed.
  v().SetNumber("WNMONTOART9", 8000);
  v().SetNumber("WNMONTOART12", 60000);
  v().SetLogical("WLSOCMERC12", true);
  v().SetLogical("WLPMART15", true);
  v().SetNumber("WNPODERESART15", 1);
  v().SetLogical("WLSINVALORART16", true);
  v().SetLogical("WLPMART17", true);
  v().SetNumber("WNFIRMASART17", 2);
  v().SetLogical("WLART20", true);
  CalculateEdomexFees(program_);
  const std::vector<std::string> lines = EdomexFeeStatement(program_, "").lines;
  const std::string five(5, ' ');
  const auto dots = [](int n) { return std::string(static_cast<size_t>(n), '.'); };
  const std::vector<std::string> expected = {
      "9.- Sucesiones " + dots(60) + "Arancel: $      1,020.60",
      five + "Monto: $      8,000.00",
      "12.- Aumento o disminucion de capital de  (Monto: $     60,000.00)" + dots(9) + "Arancel: $      4,252.50",
      five + "Sociedad mercantil",
      "15.- Poderes sustiticiones o protocolizacion de ellos y revocaciones" + dots(7) + "Arancel: $      1,020.60",
      five + "poderes:    1",
      five + "Persona moral",
      "16.- Escrituras o actas que se indican " + dots(36) + "Arancel: $        170.10",
      five + "Escritura o acta sin valor",
      "17.- Ratificaciones de firmas (Firmas:    2)" + dots(31) + "Arancel: $        567.00",
      five + "Persona moral",
      "20.- Permisos y actualizaciones  " + dots(40) + "  Arancel: $        396.90",
  };
  // The four lines after the items are the separator, SubTotal, IVA and Total. Checking the size
  // first keeps begin() plus the item count inside the vector.
  ASSERT_EQ(expected.size() + 4, lines.size());
  // Only the item lines are compared; the totals are covered by StatementLines.
  EXPECT_EQ(expected, std::vector<std::string>(lines.begin(), lines.begin() + static_cast<long>(expected.size())));
}

}  // namespace
}  // namespace vadrel::app
