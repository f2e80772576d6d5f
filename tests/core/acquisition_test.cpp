// The acquisition cases: the tax on the appraisal and on its excess over
// the consideration for each case, equal and individual shares of three
// acquirers, half-cent ties, the sheets line by line, the party lists,
// saving and reopening every case, and the two notice files (blank names
// skipped, Windows-1252 text, whole or not at all). Every expected figure
// is worked out by hand in the comment beside it. Saves are three new files
// or the three old ones when any write, sync or rename fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/acquisition/acquisition_arithmetic.h"
#include "app/acquisition/acquisition_calc.h"
#include "app/acquisition/acquisition_case.h"
#include "app/acquisition/acquisition_sheet.h"
#include "app/acquisition/notice_files.h"
#include "app/saved/calc_files.h"
#include "app/startup/startup.h"
#include "core/base/text.h"
#include "core/xbase/table.h"
#include "faulty_fs.h"
#include "scripted_ui.h"
#include "test_util.h"

namespace vadrel::app {
namespace {

using vadrel::testing::FaultyFs;
using vadrel::testing::ReadFileBytes;
using vadrel::testing::ScriptedUi;
using vadrel::testing::TempDir;
using vadrel::testing::WriteFileBytes;

struct Party {
  Party(std::string name_in, double share_in = 0, std::string rfc_in = "", std::string curp_in = "",
        std::string address_in = "")
      : name(std::move(name_in)), share(share_in), rfc(std::move(rfc_in)), curp(std::move(curp_in)),
        address(std::move(address_in)) {}
  std::string name;
  double share;
  std::string rfc, curp, address;
};

struct Acquirer {
  double consideration, appraisal, taxable, tax, payment;
  bool operator==(const Acquirer&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Acquirer& a) {
  return os << "{ContraPre " << a.consideration << ", Avaluo " << a.appraisal << ", DGanAcum " << a.taxable
            << ", EImporTa " << a.tax << ", FPagoPro " << a.payment << "}";
}

// The rows of a DBF file as Perl's XBase reads it: one "ROW deleted|field|..." a line.
std::vector<std::string> OracleRows(const std::string& dbf) {
  std::string listing;
  const std::string cmd = "perl " + vadrel::testing::ShellQuote(std::string(VADREL_ORACLE_DIR) + "/dbf_rows.pl") +
                          " " + vadrel::testing::ShellQuote(dbf);
  EXPECT_EQ(0, vadrel::testing::RunCommand(cmd, &listing)) << cmd << "\n" << listing;
  std::vector<std::string> rows;
  size_t start = 0;
  for (size_t end = listing.find('\n'); end != std::string::npos; end = listing.find('\n', start)) {
    const std::string line = listing.substr(start, end - start);
    if (line.rfind("ROW ", 0) == 0) rows.push_back(line);
    start = end + 1;
  }
  return rows;
}

// The fields of one row of that listing, after "ROW deleted".
std::vector<std::string> RowFields(const std::string& row) {
  std::vector<std::string> fields;
  size_t start = row.find('|') + 1;
  for (size_t bar = row.find('|', start); bar != std::string::npos; bar = row.find('|', start)) {
    fields.push_back(row.substr(start, bar - start));
    start = bar + 1;
  }
  fields.push_back(row.substr(start));
  return fields;
}

class AcquisitionTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void Start() {
    program_ = std::make_unique<Program>(fs_, ui_);
    ASSERT_TRUE(StartProgram(*program_, dir_.path()));
    ui_.events.clear();
  }

  // A new case of that type with its amounts and acquirers.
  void Open(const char* code, double consideration, double appraisal, const std::vector<Party>& acquirers) {
    case_.reset();
    const AcquisitionCaseDescription* description = FindAcquisitionCase(code);
    ASSERT_NE(nullptr, description) << code;
    case_ = std::make_unique<AcquisitionCase>(*program_, *description);
    ASSERT_TRUE(case_->StartNew());
    program_->values.SetNumber("WM_NCONTRA", consideration);
    program_->values.SetNumber("WM_NAVALUO", appraisal);
    Fill("AuxAdqA", acquirers);
  }
  // Empties a party table and gives it one row per party.
  void Fill(const char* alias, const std::vector<Party>& parties) {
    xbase::Table& t = *program_->tables.Get(alias);
    ASSERT_TRUE(t.Zap().ok());
    for (const Party& p : parties) {
      ASSERT_TRUE(t.Append().ok());
      ASSERT_TRUE(t.PutString("Nombre", p.name).ok());
      ASSERT_TRUE(t.PutString("RFC", p.rfc).ok());
      ASSERT_TRUE(t.PutString("Curp", p.curp).ok());
      ASSERT_TRUE(t.PutString("Domi", p.address).ok());
      if (std::string(alias) == "AuxAdqA") {
        ASSERT_TRUE(t.PutNumber("AProp", p.share).ok());
      }
    }
    ASSERT_TRUE(t.Commit().ok());
  }
  std::vector<Acquirer> Results() {
    std::vector<Acquirer> out;
    xbase::Table& t = *program_->tables.Get("AuxAdqA");
    for (Status st = t.GoTop(); st.ok() && !t.Eof(); st = t.Skip()) {
      out.push_back({t.GetNumber("ContraPre"), t.GetNumber("Avaluo"), t.GetNumber("DGanAcum"),
                     t.GetNumber("EImporTa"), t.GetNumber("FPagoPro")});
    }
    return out;
  }
  std::vector<double> Shares() {
    std::vector<double> out;
    xbase::Table& t = *program_->tables.Get("AuxAdqA");
    for (Status st = t.GoTop(); st.ok() && !t.Eof(); st = t.Skip()) out.push_back(t.GetNumber("AProp"));
    return out;
  }
  const Sheet& LastSheet() {
    EXPECT_FALSE(ui_.sheets.empty());
    static const Sheet none;
    return ui_.sheets.empty() ? none : ui_.sheets.back();
  }

  TempDir dir_;
  FaultyFs fs_;
  ScriptedUi ui_;
  std::unique_ptr<Program> program_;
  std::unique_ptr<AcquisitionCase> case_;
};

// The money picture "$99999,999,999.99", written out by hand.
const char* const k600k = "$      600,000.00";
const char* const k400k = "$      400,000.00";
const char* const k120k = "$      120,000.00";
const char* const k80k = "$       80,000.00";
const char* const k200k = "$      200,000.00";

TEST_F(AcquisitionTest, TheSixCasesOfTheTable) {
  const std::vector<std::string> codes = {"Donacion", "Prescripcion", "ConstMej", "Art153", "Art189", "Art190"};
  ASSERT_EQ(codes.size(), AcquisitionCaseTable().size());
  for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], AcquisitionCaseTable()[i].code);
  EXPECT_EQ(nullptr, FindAcquisitionCase("SoloTerrenoSin"));
  EXPECT_EQ(nullptr, FindAcquisitionCase("Donacio"));  // no prefix match
  ASSERT_NE(nullptr, FindAcquisitionCase("Art190   "));  // trailing blanks ignored
  EXPECT_FALSE(FindAcquisitionCase("Donacion")->asks_consideration());
  EXPECT_TRUE(FindAcquisitionCase("Art153")->asks_consideration());
  EXPECT_STREQ("Avaluo_Grales", FindAcquisitionCase("ConstMej")->first_page);
  EXPECT_STREQ("Monto_Grales", FindAcquisitionCase("Art189")->first_page);
}

TEST_F(AcquisitionTest, ANewCaseHasOneAcquirerAtAHundredAndOneBlankSeller) {
  Open("Donacion", 0, 0, {{"X", 30}, {"Y", 70}});
  ASSERT_TRUE(case_->StartNew());
  EXPECT_EQ(std::vector<double>{100}, Shares());
  xbase::Table& sellers = *program_->tables.Get("AuxVenA");
  ASSERT_TRUE(sellers.GoTop().ok());
  ASSERT_FALSE(sellers.Eof());
  EXPECT_EQ("", sellers.GetString("Nombre"));
  ASSERT_TRUE(sellers.Skip().ok());
  EXPECT_TRUE(sellers.Eof());
  EXPECT_EQ("Donacion", program_->values.GetText("WM_CTIPOCALCULO"));
  EXPECT_EQ(1, program_->values.GetNumber("WM_NADQGRABADOS"));
  EXPECT_EQ(1, program_->values.GetNumber("WM_NVEN"));
  EXPECT_FALSE(program_->values.GetLogical("WM_LPORCIGUALES"));
  EXPECT_FALSE(program_->values.GetLogical("WLYACALCULADO"));
  EXPECT_EQ(std::string(12, ' '), program_->values.GetText("WM_CNOFACT"));
  // Closing the case discards its values.
  case_.reset();
  EXPECT_FALSE(program_->values.Has("WM_NAVALUO"));
  EXPECT_FALSE(program_->values.Has("WM_CTIPOCALCULO"));
}

TEST_F(AcquisitionTest, EqualSharesOfThreeAndTheirClearing) {
  Open("Donacion", 0, 0, {});
  // 100 / 3 = 33.33333..., to 4 decimals 33.3333.
  ASSERT_TRUE(ResetAcquirers(*program_, 3, true).ok());
  EXPECT_EQ((std::vector<double>{33.3333, 33.3333, 33.3333}), Shares());
  ASSERT_TRUE(SetEqualAcquirerShares(*program_, false).ok());
  EXPECT_EQ((std::vector<double>{0, 0, 0}), Shares());
  // Rebuilding the list (same count) discards what was typed: shares 0.
  Fill("AuxAdqA", {{"A", 50}, {"B", 50}, {"C", 10}});
  ASSERT_TRUE(ResetAcquirers(*program_, 3, false).ok());
  EXPECT_EQ((std::vector<double>{0, 0, 0}), Shares());
  // No acquirers: nothing to divide.
  ASSERT_TRUE(ResetAcquirers(*program_, 0, true).ok());
  EXPECT_TRUE(Shares().empty());
  ASSERT_TRUE(ResetAcquisitionSellers(*program_, 4).ok());
  int sellers = 0;
  xbase::Table& t = *program_->tables.Get("AuxVenA");
  for (Status st = t.GoTop(); st.ok() && !t.Eof(); st = t.Skip()) ++sellers;
  EXPECT_EQ(4, sellers);
}

TEST_F(AcquisitionTest, DonationOfTwoAcquirersAndItsSheet) {
  Open("Donacion", 0, 1000000, {{"A", 60}, {"B", 40}});
  ASSERT_TRUE(CalculateDonation(*program_));
  // 1,000,000 x 0.60 = 600,000.00, tax x 0.2 = 120,000.00;
  // 1,000,000 x 0.40 = 400,000.00, tax 80,000.00. DGanAcum is the whole
  // appraisal in every row; ContraPre is not touched.
  EXPECT_EQ((std::vector<Acquirer>{{0, 600000, 1000000, 120000, 120000}, {0, 400000, 1000000, 80000, 80000}}),
            Results());
  EXPECT_TRUE(program_->values.GetLogical("WLYACALCULADO"));
  // A row: "  1", 5 blanks, " 60.0000" ("999.9999" keeps a blank for the
  // hundreds), 9 blanks, the part, 7 blanks, the tax.
  const std::vector<std::string> expected = {
      "          I.S.R. POR ADQUISICION (DONACION)",
      std::string(67, '='),
      "",
      "",
      "Enaj       %             Monto avaluo                 Impuesto",
      std::string("  1      60.0000         ") + k600k + "       " + k120k,
      std::string("  2      40.0000         ") + k400k + "       " + k80k,
      "",
      std::string(67, '-'),
      std::string(49, ' ') + k200k,
  };
  EXPECT_EQ(expected, LastSheet().lines);
  EXPECT_EQ("Lic.   Notario Publico No.    0", LastSheet().page_header);
  // The sheet of the rows as they stand is the same.
  ui_.sheets.clear();
  PrintDonationSheet(*program_);
  EXPECT_EQ(expected, LastSheet().lines);
}

TEST_F(AcquisitionTest, TheAppraisalCasesDifferOnlyInTheTitle) {
  const std::map<std::string, std::string> titles = {
      {"Donacion", "          I.S.R. POR ADQUISICION (DONACION)"},
      {"Prescripcion", "          I.S.R. POR ADQUISICION (PRESCRIPCION)"},
      {"ConstMej", "I.S.R. POR ADQUISICION (CONSTRUCCIONES O MEJORAS A BENEFICIO DEL PROPIETARIO)"}};
  for (const auto& [code, title] : titles) {
    SCOPED_TRACE(code);
    ui_.sheets.clear();
    // Three equal acquirers: 1,000,000 x 0.333333 = 333,333.00 each, tax
    // 66,666.60 each, total 199,999.80 (the shares need not add up to 100).
    Open(code.c_str(), 0, 1000000, {{"A", 33.3333}, {"B", 33.3333}, {"C", 33.3333}});
    ASSERT_TRUE(FindAcquisitionCase(code)->calculate(*program_));
    const Acquirer each{0, 333333, 1000000, 66666.6, 66666.6};
    EXPECT_EQ((std::vector<Acquirer>{each, each, each}), Results());
    const std::vector<std::string>& lines = LastSheet().lines;
    ASSERT_EQ(11u, lines.size());
    EXPECT_EQ(title, lines[0]);
    EXPECT_EQ("  3      33.3333         $      333,333.00       $       66,666.60", lines[7]);
    EXPECT_EQ(std::string(49, ' ') + "$      199,999.80", lines[10]);
  }
}

TEST_F(AcquisitionTest, ZeroShareAndZeroAppraisalStillPrint) {
  // An acquirer at 0 % has part and tax 0.00 and its line; appraisal 0
  // taxes nothing.
  Open("Prescripcion", 0, 500000, {{"A", 100}, {"B", 0}});
  ASSERT_TRUE(CalculatePrescription(*program_));
  EXPECT_EQ((std::vector<Acquirer>{{0, 500000, 500000, 100000, 100000}, {0, 0, 500000, 0, 0}}), Results());
  EXPECT_EQ("  2       0.0000         $            0.00       $            0.00", LastSheet().lines[6]);
  Open("ConstMej", 0, 0, {{"A", 100}});
  ASSERT_TRUE(CalculateImprovements(*program_));
  EXPECT_EQ((std::vector<Acquirer>{{0, 0, 0, 0, 0}}), Results());
  EXPECT_EQ(std::string(49, ' ') + "$            0.00", LastSheet().lines.back());
}

TEST_F(AcquisitionTest, TheTenPercentMarginAndTheThreeRates) {
  struct Case {
    const char* code;
    double consideration, appraisal;
    Acquirer expected;
  };
  const Case cases[] = {
      // 1,100,000.00 is not above ROUND(1,000,000 x 1.1) = 1,100,000.00: no tax.
      {"Art153", 1000000, 1100000, {1000000, 1100000, 0, 0, 0}},
      {"Art189", 1000000, 1100000, {1000000, 1100000, 0, 0, 0}},
      // One cent above it: difference 100,000.01; x 0.2 = 20,000.002 ->
      // 20,000.00; x 0.25 = 25,000.0025 -> 25,000.00; x 0.3 = 30,000.003 ->
      // 30,000.00.
      {"Art153", 1000000, 1100000.01, {1000000, 1100000.01, 100000.01, 20000, 20000}},
      {"Art189", 1000000, 1100000.01, {1000000, 1100000.01, 100000.01, 25000, 25000}},
      {"Art190", 1000000, 1100000.01, {1000000, 1100000.01, 100000.01, 30000, 30000}},
      // No consideration: the whole appraisal, 500,000 x 0.2 = 100,000.
      {"Art153", 0, 500000, {0, 500000, 500000, 100000, 100000}},
      // An appraisal below the consideration gives no tax.
      {"Art190", 1000000, 800000, {1000000, 800000, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.appraisal));
    Open(c.code, c.consideration, c.appraisal, {{"A", 100}});
    ASSERT_TRUE(FindAcquisitionCase(c.code)->calculate(*program_));
    EXPECT_EQ(std::vector<Acquirer>{c.expected}, Results());
  }
  // The last sheet shows the plain difference, negative, though not taxed.
  const std::vector<std::string> expected = {
      "I.S.R. POR ADQUISICION (ARTICULO 190 L.I.S.R.)",
      std::string(90, '='),
      "",
      "",
      "Enaj       %        Contraprestacion         Avaluo          Diferencia         Impuesto",
      "  1     100.0000   $    1,000,000.00 $      800,000.00 $     -200,000.00 $            0.00",
      "",
      std::string(90, '-'),
      std::string(73, ' ') + "$            0.00",
  };
  EXPECT_EQ(expected, LastSheet().lines);
}

TEST_F(AcquisitionTest, IndividualSharesOfThreeAcquirersOnTheExcess) {
  // Consideration 900,000 and appraisal 1,200,000 at 50, 30 and 20 %:
  //   50 %: 450,000.00 and 600,000.00; 600,000 > 495,000; difference 150,000.00
  //   30 %: 270,000.00 and 360,000.00; 360,000 > 297,000; difference  90,000.00
  //   20 %: 180,000.00 and 240,000.00; 240,000 > 198,000; difference  60,000.00
  // Art. 189 at 25 %: 37,500.00 + 22,500.00 + 15,000.00 = 75,000.00.
  Open("Art189", 900000, 1200000, {{"A", 50}, {"B", 30}, {"C", 20}});
  ASSERT_TRUE(CalculateArt189(*program_));
  EXPECT_EQ((std::vector<Acquirer>{{450000, 600000, 150000, 37500, 37500},
                                   {270000, 360000, 90000, 22500, 22500},
                                   {180000, 240000, 60000, 15000, 15000}}),
            Results());
  const std::vector<std::string>& lines = LastSheet().lines;
  ASSERT_EQ(11u, lines.size());
  EXPECT_EQ("  2      30.0000   $      270,000.00 $      360,000.00 $       90,000.00 $       22,500.00", lines[6]);
  EXPECT_EQ(std::string(73, ' ') + "$       75,000.00", lines[10]);
  // The 10 % test is made on each acquirer's rounded parts: consideration
  // 1,000,000 and appraisal 1,100,000.01 at 50/50 give 500,000.00 and
  // ROUND(550,000.005) = 550,000.01, above ROUND(500,000 x 1.1) =
  // 550,000.00, so each is taxed on 50,000.01 x 0.2 = 10,000.002 -> 10,000.00.
  Open("Art153", 1000000, 1100000.01, {{"A", 50}, {"B", 50}});
  ASSERT_TRUE(CalculateArt153(*program_));
  const Acquirer half{500000, 550000.01, 50000.01, 10000, 10000};
  EXPECT_EQ((std::vector<Acquirer>{half, half}), Results());
}

TEST_F(AcquisitionTest, HalfCentTiesRoundAwayFromZero) {
  // 1,000.01 x 0.5 = 500.005 -> 500.01; x 0.2 = 100.002 -> 100.00.
  Open("Donacion", 0, 1000.01, {{"A", 50}, {"B", 50}});
  ASSERT_TRUE(CalculateDonation(*program_));
  const Acquirer half{0, 500.01, 1000.01, 100, 100};
  EXPECT_EQ((std::vector<Acquirer>{half, half}), Results());
  // 100.02 x 0.25 = 25.005 -> 25.01.
  Open("Art189", 0, 100.02, {{"A", 100}});
  ASSERT_TRUE(CalculateArt189(*program_));
  EXPECT_EQ((std::vector<Acquirer>{{0, 100.02, 100.02, 25.01, 25.01}}), Results());
  // 100.05 x 0.3 = 30.015 -> 30.02.
  Open("Art190", 0, 100.05, {{"A", 100}});
  ASSERT_TRUE(CalculateArt190(*program_));
  EXPECT_EQ((std::vector<Acquirer>{{0, 100.05, 100.05, 30.02, 30.02}}), Results());
  // On plain numbers as well: 20.01 x 0.5 = 10.005 -> 10.01.
  EXPECT_EQ(10.01, TaxOnAppraisal(20.01, 50, kAppraisalRate).appraisal);
}

TEST_F(AcquisitionTest, AFigureTooBigForTheSheetIsRefusedAndChangesNothing) {
  Open("Art153", 0, 1000, {{"A", 100}});
  ASSERT_TRUE(CalculateArt153(*program_));
  const std::vector<Acquirer> before = Results();
  ui_.events.clear();
  // 1e12 does not fit "$99999,999,999.99".
  program_->values.SetNumber("WM_NAVALUO", 1e12);
  program_->values.SetLogical("WLYACALCULADO", false);
  EXPECT_FALSE(CalculateArt153(*program_));
  EXPECT_EQ(before, Results());
  EXPECT_FALSE(program_->values.GetLogical("WLYACALCULADO"));
  ASSERT_FALSE(ui_.events.empty());
  EXPECT_EQ("stop", ui_.events.back().kind);
  EXPECT_NE(std::string::npos, ui_.events.back().text.find("adquiriente 1")) << ui_.events.back().text;
}

// Every case saved with three acquirers (equal shares) and two sellers,
// then reopened through "Abrir calculo almacenado" into its own screen.
TEST_F(AcquisitionTest, EveryCaseSavedAndReopened) {
  for (const AcquisitionCaseDescription& description : AcquisitionCaseTable()) {
    SCOPED_TRACE(description.code);
    Open(description.code, 250000.25, 1000000.5, {});
    store::ValueStore& v = program_->values;
    v.SetNumber("WM_NADQGRABADOS", 3);
    v.SetLogical("WM_LPORCIGUALES", true);
    v.SetNumber("WM_NVEN", 2);
    ASSERT_TRUE(ResetAcquirers(*program_, 3, true).ok());
    Fill("AuxVenA", {{"VENDEDOR UNO", 0, "VEUN700101AAA"}, {"VENDEDORA DOS", 0, "", "", "CALLE 2"}});
    // Saving before calculating is refused.
    ui_.files = {dir_.File("calc1")};
    EXPECT_FALSE(case_->Save());
    ASSERT_FALSE(ui_.events.empty());
    EXPECT_EQ((ScriptedUi::Event{"warn", "No se ha efectuado calculo", ""}), ui_.events.back());
    ASSERT_TRUE(description.calculate(*program_));
    const std::vector<Acquirer> results = Results();
    ui_.files = {dir_.File("calc1")};
    ASSERT_TRUE(case_->Save());
    EXPECT_EQ("El archivo fue almacenado en " + dir_.File("CALC1.MED"), ui_.events.back().text);
    for (const char* name : {"CALC1.MED", "CALC1AE.dbf", "CALC1AA.dbf"}) {
      EXPECT_TRUE(std::filesystem::exists(dir_.File(name))) << name;
    }
    // The side tables as an independent reader sees them. AuxAdqA's fields:
    // Nombre, RFC, Curp, Domi, AProp (4), ..., Avaluo (last). Each part of
    // the appraisal: 1,000,000.50 x 0.333333 = 333,333.1666665 -> 333,333.17.
    const std::vector<std::string> acquirer_rows = OracleRows(dir_.File("CALC1AA.dbf"));
    ASSERT_EQ(3u, acquirer_rows.size());
    for (const std::string& row : acquirer_rows) {
      const std::vector<std::string> f = RowFields(row);
      ASSERT_EQ(21u, f.size()) << row;
      EXPECT_EQ("33.3333", f[4]) << row;
      EXPECT_EQ("333333.17", f.back()) << row;
    }
    const std::vector<std::string> seller_rows = OracleRows(dir_.File("CALC1AE.dbf"));
    ASSERT_EQ(2u, seller_rows.size());
    // Nombre, RFC, Curp, Domi, and AProp, never written for a seller: blank.
    EXPECT_EQ("ROW 0|VENDEDOR UNO|VEUN700101AAA|||", seller_rows[0]);
    case_.reset();
    // Something else on the tables before reopening.
    ASSERT_TRUE(ResetAcquirers(*program_, 1, false).ok());
    ASSERT_TRUE(ResetAcquisitionSellers(*program_, 0).ok());

    std::string opened;
    for (const AcquisitionCaseDescription& d : AcquisitionCaseTable()) {
      RegisterCalcScreen(d.code, [&opened, &d, this](Program& program, const std::string& base) {
        opened = d.code;
        AcquisitionCase reopened(program, d);
        ASSERT_TRUE(reopened.StartFromSaved(base));
        const store::ValueStore& rv = program.values;
        EXPECT_EQ(d.code, rv.GetText("WM_CTIPOCALCULO"));
        EXPECT_EQ(1000000.5, rv.GetNumber("WM_NAVALUO"));
        EXPECT_EQ(250000.25, rv.GetNumber("WM_NCONTRA"));
        EXPECT_EQ(3, rv.GetNumber("WM_NADQGRABADOS"));
        EXPECT_TRUE(rv.GetLogical("WM_LPORCIGUALES"));
        EXPECT_EQ(2, rv.GetNumber("WM_NVEN"));
        EXPECT_FALSE(rv.Has("WM_CTIPOCA"));  // the cut copies are gone
        EXPECT_FALSE(rv.GetLogical("WLYACALCULADO"));
        EXPECT_EQ((std::vector<double>{33.3333, 33.3333, 33.3333}), Shares());
      });
    }
    ui_.files = {dir_.File("calc1.med")};
    OpenAcquisitionCalculation(*program_);
    UnregisterCalcScreens();
    EXPECT_EQ(description.code, opened);
    EXPECT_EQ(results, Results());
    xbase::Table& sellers = *program_->tables.Get("AuxVenA");
    ASSERT_TRUE(sellers.GoTop().ok());
    EXPECT_EQ("VENDEDOR UNO", sellers.GetString("Nombre"));
    EXPECT_EQ("VEUN700101AAA", sellers.GetString("RFC"));
    ASSERT_TRUE(sellers.Skip().ok());
    EXPECT_EQ("CALLE 2", sellers.GetString("Domi"));
    for (const char* name : {"CALC1.MED", "CALC1AE.dbf", "CALC1AA.dbf"}) std::filesystem::remove(dir_.File(name));
  }
}

TEST_F(AcquisitionTest, ASaleFileOpensNoAcquisitionScreen) {
  Open("Donacion", 0, 1000, {{"A", 100}});
  ASSERT_TRUE(CalculateDonation(*program_));
  program_->values.SetText("WM_CTIPOCALCULO", "SoloTerrenoSin");
  ui_.files = {dir_.File("venta")};
  ASSERT_TRUE(case_->Save());
  bool opened = false;
  for (const AcquisitionCaseDescription& d : AcquisitionCaseTable()) {
    RegisterCalcScreen(d.code, [&opened](Program&, const std::string&) { opened = true; });
  }
  ui_.files = {dir_.File("VENTA.MED")};
  OpenAcquisitionCalculation(*program_);
  UnregisterCalcScreens();
  EXPECT_FALSE(opened);
  std::string code;
  EXPECT_EQ(AcquisitionRun::kUnknownCase, CalculateSavedAcquisition(*program_, dir_.File("VENTA.MED"), &code));
  EXPECT_EQ("SoloTerrenoSin", code);
}

TEST_F(AcquisitionTest, ASaveIsThreeNewFilesOrTheThreeOldOnes) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(fs::create_directory(dir_.File("out")));
  const std::vector<std::string> names = {"CASO.MED", "CASOAA.dbf", "CASOAE.dbf"};
  auto bytes = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir_.File("out"))) {
      files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
    }
    return files;
  };
  // The old save, and the new one made apart, give the bytes of each.
  Open("Art189", 100, 1000, {{"VIEJO", 100}});
  ASSERT_TRUE(CalculateArt189(*program_));
  ui_.files = {dir_.File("out/caso")};
  ASSERT_TRUE(case_->Save());
  const std::map<std::string, std::string> old_files = bytes();
  ASSERT_EQ(3u, old_files.size());
  Open("Art189", 200, 5000, {{"NUEVO", 60}, {"OTRO", 40}});
  Fill("AuxVenA", {{"VENDEDOR NUEVO"}});
  ASSERT_TRUE(CalculateArt189(*program_));
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 200) << "never succeeded";
    for (const auto& [name, content] : old_files) WriteFileBytes(dir_.File("out/" + name), content);
    ui_.events.clear();
    ui_.files = {dir_.File("out/caso")};
    fs_.FailAt(n);
    const bool saved = case_->Save();
    const bool failed = fs_.failed();
    const std::string step = fs_.failed_step();
    fs_.FailAt(0);
    const std::map<std::string, std::string> now = bytes();
    if (!failed) {
      EXPECT_TRUE(saved);
      EXPECT_GT(n, 6);  // several steps were made to fail
      ASSERT_EQ(3u, now.size());
      for (const std::string& name : names) EXPECT_NE(old_files.at(name), now.at(name)) << name;
      return;
    }
    SCOPED_TRACE("step " + std::to_string(n) + ": " + step);
    EXPECT_FALSE(saved);
    EXPECT_EQ(old_files, now);  // no temporary left beside them either
    ASSERT_FALSE(ui_.events.empty());
    EXPECT_EQ("stop", ui_.events.back().kind);
    EXPECT_NE(std::string::npos, ui_.events.back().text.find("injected failure")) << ui_.events.back().text;
  }
}

// The notice files of Declaranot.
class NoticeFilesTest : public AcquisitionTest {
 protected:
  std::string Read(const std::string& name) { return ReadFileBytes(dir_.File(name)); }
};

TEST_F(NoticeFilesTest, ADonationOfOneAndOfTwoAcquirers) {
  // 1,234,567.50 x 1 = 1,234,567.50, tax 246,913.50; in whole pesos
  // 1234568, 1234568 (the whole appraisal), 246914; no consideration.
  Open("Donacion", 0, 1234567.5, {{"ANA PÉREZ", 100, "PEAA700101XXX", "PEAA700101MDFRRN09", "AV. JUÁREZ 1"}});
  Fill("AuxVenA", {{"JOSÉ NÚÑEZ", 0, "NUJO600101YYY", "", "CALLE ÑANDÚ 2"}, {"   ", 0, "SINNOMBRE"}});
  ASSERT_TRUE(CalculateDonation(*program_));
  ui_.files = {dir_.File("nota")};
  ASSERT_TRUE(GenerateAcquisitionNoticeFiles(*program_, dir_.path(), ""));
  EXPECT_EQ((ScriptedUi::Event{"info", "Los archivo se generaron en: " + dir_.File("nota"), ""}), ui_.events.back());
  EXPECT_EQ("1|PEAA700101XXX|PEAA700101MDFRRN09|ANA P\xC9REZ|AV. JU\xC1REZ 1|100.0000||1234568|1234568|246914|\r\n",
            Read("NOTA_AdquirientesA.TXT"));
  // The seller without a name is not written; text in Windows-1252.
  EXPECT_EQ("1|NUJO600101YYY||JOS\xC9 N\xDA\xD1\x45Z|CALLE \xD1\x41ND\xDA 2|\r\n", Read("NOTA_EnajenantesA.TXT"));
  EXPECT_EQ("Declaranot | *_AdquirientesA.TXT|", ui_.file_choices.back().filter);
  EXPECT_EQ(dir_.File("declaranot"), ui_.file_choices.back().folder);

  // Two at 50 %: 617,283.75 each, tax 123,456.75; field 9 still the whole
  // appraisal. Choosing the existing file rewrites both.
  Fill("AuxAdqA", {{"UNO", 50}, {"", 50}, {"DOS", 50}});
  ASSERT_TRUE(CalculateDonation(*program_));
  ui_.files = {dir_.File("NOTA_AdquirientesA.TXT")};
  ASSERT_TRUE(GenerateAcquisitionNoticeFiles(*program_, dir_.path(), ""));
  EXPECT_EQ("1|||UNO|| 50.0000||617284|1234568|123457|\r\n1|||DOS|| 50.0000||617284|1234568|123457|\r\n",
            Read("NOTA_AdquirientesA.TXT"));
}

TEST_F(NoticeFilesTest, AnUntaxedAcquirerOfArt153AndTheRefusals) {
  // 60 %: 600,000.00 and 640,000.00, not above 660,000.00: "0" and "0";
  // 40 %: 400,000.00 and 426,666.67 (1,066,666.67 x 0.4 = 426,666.668),
  // not above 440,000.00 either.
  Open("Art153", 1000000, 1066666.67, {{"A", 60}, {"B", 40}});
  ui_.files = {dir_.File("x")};
  EXPECT_FALSE(GenerateAcquisitionNoticeFiles(*program_, dir_.path(), ""));
  EXPECT_EQ((ScriptedUi::Event{"warn", "No se ha efectuado calculo", ""}), ui_.events.back());
  EXPECT_FALSE(GenerateAcquisitionNoticeFiles(*program_, dir_.path(), ""));  // no name chosen
  EXPECT_EQ((ScriptedUi::Event{"warn", "Nombre invalido", ""}), ui_.events.back());
  EXPECT_FALSE(std::filesystem::exists(dir_.File("X_AdquirientesA.TXT")));
  ASSERT_TRUE(CalculateArt153(*program_));
  ui_.files = {dir_.File("x")};
  ASSERT_TRUE(GenerateAcquisitionNoticeFiles(*program_, dir_.path(), ""));
  EXPECT_EQ("1|||A|| 60.0000|600000|640000|0|0|\r\n1|||B|| 40.0000|400000|426667|0|0|\r\n",
            Read("X_AdquirientesA.TXT"));
  EXPECT_EQ("", Read("X_EnajenantesA.TXT"));  // the one seller has no name
}

TEST_F(NoticeFilesTest, AFailedWriteLeavesBothFilesAsTheyWere) {
  Open("Art190", 100, 1000, {{"NUEVO", 100}});
  Fill("AuxVenA", {{"VENDEDOR NUEVO"}});
  ASSERT_TRUE(CalculateArt190(*program_));
  ASSERT_TRUE(std::filesystem::create_directory(dir_.File("out")));
  const std::string acquirers = dir_.File("out/NOTA_AdquirientesA.TXT");
  const std::string sellers = dir_.File("out/NOTA_EnajenantesA.TXT");
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 100) << "never succeeded";
    WriteFileBytes(acquirers, "viejo adquiriente\r\n");
    WriteFileBytes(sellers, "viejo vendedor\r\n");
    ui_.events.clear();
    ui_.files = {dir_.File("out/nota")};
    fs_.FailAt(n);
    const bool written = GenerateAcquisitionNoticeFiles(*program_, dir_.path(), "");
    const bool failed = fs_.failed();
    const std::string step = fs_.failed_step();
    fs_.FailAt(0);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.File("out")))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    // No temporary is left beside them, whatever happened.
    EXPECT_EQ((std::vector<std::string>{"NOTA_AdquirientesA.TXT", "NOTA_EnajenantesA.TXT"}), names);
    if (!failed) {
      EXPECT_TRUE(written);
      EXPECT_GT(n, 3);  // several steps were made to fail
      EXPECT_EQ("info", ui_.events.back().kind);
      // 1000 - 100 = 900 (above 110), x 0.3 = 270.
      EXPECT_EQ("1|||NUEVO||100.0000|100|1000|900|270|\r\n", ReadFileBytes(acquirers));
      EXPECT_EQ("1|||VENDEDOR NUEVO||\r\n", ReadFileBytes(sellers));
      return;
    }
    SCOPED_TRACE("step " + std::to_string(n) + ": " + step);
    EXPECT_FALSE(written);
    EXPECT_EQ("viejo adquiriente\r\n", ReadFileBytes(acquirers));
    EXPECT_EQ("viejo vendedor\r\n", ReadFileBytes(sellers));
    ASSERT_FALSE(ui_.events.empty());
    EXPECT_EQ("stop", ui_.events.back().kind);
    EXPECT_NE(std::string::npos, ui_.events.back().text.find("injected failure")) << ui_.events.back().text;
    for (const ScriptedUi::Event& e : ui_.events) EXPECT_NE("info", e.kind);
  }
}

}  // namespace
}  // namespace vadrel::app
