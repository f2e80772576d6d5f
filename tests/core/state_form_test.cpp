// Form 15C: the record filled for each seller under the three declaration
// types, the update and surcharges of a late payment worked out from a
// small index table, the questions, the formats printed per entity, and the
// real runner seeing each seller's record with F15CAgs free.

#include "app/sale/state_form.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/reports/report_commands.h"
#include "app/startup/startup.h"
#include "core/base/round.h"
#include "core/store/catalog.h"
#include "core/xbase/table.h"
#include "recording_runner.h"
#include "scripted_ui.h"
#include "test_util.h"

namespace vadrel::app {
namespace {

using vadrel::testing::RecordingRunner;
using vadrel::testing::ScriptedUi;
using vadrel::testing::TempDir;

Date D(const char* dmy) { return *Date::ParseDmy(dmy); }

struct Seller {
  std::string name = "Ana Lopez Ruiz";
  std::string rfc = "LORA700101AB1";
  std::string curp = "LORA700101MASPZN09";
  double gain = 208008.20;
  double provisional = 35000.55;
  double state = 10400.40;
};

// One printed form: the data name and what F15CAgs held at that moment.
struct Printed {
  std::string data;
  std::string seller;
  double total;
  bool operator==(const Printed&) const = default;
};

class StateFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartProgram(program_, dir_.path()));
    ui_.events.clear();
    // 2011: INPC February 100 and April 103 (a factor of 1.0300 from a
    // March due date to a May payment); surcharge rates of March, April
    // and May 1.5 + 1.25 + 1.25 = 4 %.
    xbase::Table& t = *program_.tables.Get("TIndices");
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Anio", 2011).ok());
    const double inpc[] = {99, 100, 101, 103, 104, 105, 106, 107, 108, 109, 110, 111};
    const double rates[] = {1, 1, 1.5, 1.25, 1.25, 1, 1, 1, 1, 1, 1, 1};
    for (int m = 1; m <= 12; ++m) {
      ASSERT_TRUE(t.PutNumber(store::InpcField(m), inpc[m - 1]).ok());
      ASSERT_TRUE(t.PutNumber(store::RateField(m), rates[m - 1]).ok());
    }
    // 2012: January's INPC 112 and rate 1 %, February's rate 1 %.
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Anio", 2012).ok());
    ASSERT_TRUE(t.PutNumber(store::InpcField(1), 112).ok());
    ASSERT_TRUE(t.PutNumber(store::RateField(1), 1).ok());
    ASSERT_TRUE(t.PutNumber(store::RateField(2), 1).ok());
    ASSERT_TRUE(t.Commit().ok());
    ASSERT_TRUE(t.UnlockAll().ok());
    xbase::Table& params = *program_.tables.Get("Params");
    ASSERT_TRUE(params.GoTop().ok());
    ASSERT_FALSE(params.Eof());
    ASSERT_TRUE(params.PutString("RFC", "NOTA600101XY2").ok());
    ASSERT_TRUE(params.PutString("CURP", "NOTA600101HASXXX01").ok());
    ASSERT_TRUE(params.Commit().ok());
    ASSERT_TRUE(params.UnlockAll().ok());

    store::ValueStore& v = program_.values;
    v.SetText("W_CNOMBRE", "Juan Perez Notario");
    v.SetText("WM_CENTIDAD", "Aguascalientes");
    v.SetNumber("WM_NTDECLA", 1);
    v.SetNumber("WM_NCOMP", 0);
    v.SetDate("WM_DFDEC", D("01/06/2011"));
    v.SetNumber("WM_NMONTANT", 0);
    v.SetNumber("WM_NMULCORR", 0);
    v.SetDate("WM_DFVENTA", D("10/03/2011"));
    v.SetDate("WM_DFECPAG", D("25/03/2011"));
    v.SetText("WM_CNOFACT", "1234");
    v.SetText("WM_CCALLEI", "Av. Madero");
    v.SetText("WM_CEXTI", "120");
    v.SetText("WM_CINTI", "B");
    v.SetText("WM_CCOLI", "Centro");
    v.SetText("WM_CMUNI", "Aguascalientes");
    v.SetText("WM_CCP", "20000");
    v.SetText("WM_CENTI", "Aguascalientes");
    v.SetText("WM_CLOCI", "Aguascalientes");
    v.SetText("WM_CTELI", "449-123-4567 ext 89");
  }

  void AddSeller(const Seller& s) {
    xbase::Table& t = *program_.tables.Get("AuxVen");
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutString("Nombre", s.name).ok());
    ASSERT_TRUE(t.PutString("RFC", s.rfc).ok());
    ASSERT_TRUE(t.PutString("Curp", s.curp).ok());
    ASSERT_TRUE(t.PutNumber("AProp", 100).ok());
    ASSERT_TRUE(t.PutNumber("Ganancia", s.gain).ok());
    ASSERT_TRUE(t.PutNumber("FPagoPro", s.provisional).ok());
    ASSERT_TRUE(t.PutNumber("EntFed", s.state).ok());
    ASSERT_TRUE(t.Commit().ok());
  }
  // Fills the form of the first seller.
  bool Fill() {
    xbase::Table& sellers = *program_.tables.Get("AuxVen");
    EXPECT_TRUE(sellers.GoTop().ok());
    return FillStateForm(program_, sellers);
  }
  xbase::Table& Form() { return *program_.tables.Get("F15CAgs"); }
  double N(const char* field) { return Form().GetNumber(field); }
  std::string S(const char* field) { return Form().GetString(field); }
  std::string LastStop() const {
    for (auto it = ui_.events.rbegin(); it != ui_.events.rend(); ++it)
      if (it->kind == "stop") return it->text;
    return "";
  }
  // A printer that notes what F15CAgs holds at each print.
  StateFormPrinter Noting(std::vector<Printed>* printed) {
    return [this, printed](const std::string& data) {
      xbase::Table& f = Form();
      EXPECT_TRUE(f.GoTop().ok());
      EXPECT_EQ(f.RecCount(), 1u);
      printed->push_back({data, f.GetString("NomEna"), f.GetNumber("ETotal")});
      return true;
    };
  }

  TempDir dir_;
  TempDir bin_;
  ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
};

TEST_F(StateFormTest, NormalDeclarationPaidInTheSaleMonth) {
  AddSeller({});
  ASSERT_TRUE(Fill()) << LastStop();
  xbase::Table& f = Form();
  EXPECT_EQ(f.RecCount(), 1u);
  ASSERT_TRUE(f.GoTop().ok());
  EXPECT_EQ(S("RFCNota"), "NOTA600101XY2");
  EXPECT_EQ(S("CURPNota"), "NOTA600101HASXXX01");
  EXPECT_EQ(S("NomNota"), "Juan Perez Notario");
  EXPECT_EQ(f.GetDate("FechaFirma"), D("25/03/2011"));
  EXPECT_EQ(S("TipoDec"), "N");
  EXPECT_EQ(S("NumComp"), "0");
  EXPECT_EQ(f.GetDate("FDecAnt"), D("01/06/2011"));
  EXPECT_EQ(N("aGan"), 208008);
  EXPECT_EQ(N("bPago"), 10400);  // 5 % of 208,008 = 10,400.40
  EXPECT_EQ(N("cPagoPro"), 35001);
  EXPECT_EQ(N("dIPagar"), 10400);
  EXPECT_EQ(N("eMtoAnt"), 0);
  EXPECT_EQ(N("fACargo"), 10400);
  EXPECT_EQ(N("AISR"), 10400);
  EXPECT_EQ(N("gExceso"), 0);
  EXPECT_EQ(N("BAct"), 0);
  EXPECT_EQ(N("CRec"), 0);
  EXPECT_EQ(N("DMul"), 0);
  EXPECT_EQ(N("ETotal"), 10400);
  EXPECT_EQ(S("RFCEna"), "LORA700101AB1");
  EXPECT_EQ(S("CURPEna"), "LORA700101MASPZN09");
  EXPECT_EQ(S("NomEna"), "Ana Lopez Ruiz");
  EXPECT_EQ(S("CalleIn"), "Av. Madero");
  EXPECT_EQ(S("ExtIn"), "120");
  EXPECT_EQ(S("IntIn"), "B");
  EXPECT_EQ(S("ColIn"), "Centro");
  EXPECT_EQ(S("CPIn"), "20000");
  EXPECT_EQ(S("TelIn"), "449-123-4567 ex");  // cut to 15
  EXPECT_EQ(S("Escritura"), "1234");
  EXPECT_TRUE(ui_.events.empty());
}

TEST_F(StateFormTest, BalanceUpdateAndSurchargesByDeclarationType) {
  struct Case {
    const char* what;
    double type;
    const char* payment;
    double earlier;  // WM_NMONTANT
    double fine;     // WM_NMULCORR
    const char* letter;
    double due, excess, update, surcharges, total;
  };
  // From 10/03/2011: the factor to a May payment is April / February =
  // 103 / 100 = 1.0300, and the surcharges count March to May, 4 %.
  // Due 10,400: updated 10,712.00, BAct 312, CRec R0(312 x 4 %) = R0(12.48)
  // = 12 (on the update alone; on the updated amount it would be 428).
  const Case cases[] = {
      {"normal, paid in May", 1, "20/05/2011", 0, 0, "N", 10400, 0, 312, 12, 10724},
      {"normal, paid in the sale month", 1, "31/03/2011", 0, 0, "N", 10400, 0, 0, 0, 10400},
      // January of the next year is ten months later: December / February =
      // 111 / 100, updated 11,544.00, BAct 1,144; surcharges March to
      // December 2011 (4 + 7 x 1 = 11 %) and January 2012 (1 %), 12 %:
      // CRec R0(1,144 x 12 %) = R0(137.28) = 137; total 11,681.
      {"normal, paid in January of the next year", 1, "20/01/2012", 0, 0, "N", 10400, 0, 1144, 137, 11681},
      // February 2012: January / February = 112 / 100, updated 11,648.00,
      // BAct 1,248; 11 + 1 + 1 = 13 %: CRec R0(162.24) = 162; total 11,810.
      {"normal, paid in February of the next year", 1, "20/02/2012", 0, 0, "N", 10400, 0, 1248, 162, 11810},
      // Due 10,000: updated 10,300.00, BAct 300, CRec R0(12.00) = 12.
      {"complementary with a balance due", 2, "20/05/2011", 400, 0, "C", 10000, 0, 300, 12, 10312},
      {"complementary above the tax", 2, "20/05/2011", 12000.40, 850, "C", 0, 1600, 0, 0, 850},
      {"correction paid late", 3, "20/05/2011", 0, 500, "R", 10400, 0, 0, 0, 10900},
  };
  AddSeller({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    program_.values.SetNumber("WM_NTDECLA", c.type);
    program_.values.SetDate("WM_DFECPAG", D(c.payment));
    program_.values.SetNumber("WM_NMONTANT", c.earlier);
    program_.values.SetNumber("WM_NMULCORR", c.fine);
    ASSERT_TRUE(Fill()) << LastStop();
    ASSERT_TRUE(Form().GoTop().ok());
    EXPECT_EQ(Form().RecCount(), 1u);
    EXPECT_EQ(S("TipoDec"), c.letter);
    EXPECT_EQ(N("dIPagar"), 10400);
    EXPECT_EQ(N("eMtoAnt"), Round(c.earlier, 0));
    EXPECT_EQ(N("AISR"), c.due);
    EXPECT_EQ(N("fACargo"), c.due);
    EXPECT_EQ(N("gExceso"), c.excess);
    EXPECT_EQ(N("BAct"), c.update);
    EXPECT_EQ(N("CRec"), c.surcharges);
    EXPECT_EQ(N("DMul"), c.fine);
    EXPECT_EQ(N("ETotal"), c.total);
  }
}

TEST_F(StateFormTest, AMissingIndexStopsTheFormInsteadOfAWrongUpdate) {
  AddSeller({});
  program_.values.SetDate("WM_DFVENTA", D("10/03/2010"));  // no 2010 in TIndices
  program_.values.SetDate("WM_DFECPAG", D("20/05/2011"));
  program_.values.SetNumber("WM_NTDECLA", 2);
  std::vector<Printed> printed;
  ui_.yes_no = {true};
  EXPECT_FALSE(PrintStateForms(program_, dir_.path(), Noting(&printed)));
  EXPECT_TRUE(printed.empty());
  ASSERT_GE(ui_.events.size(), 3u);
  EXPECT_EQ(ui_.events[1].text, "NO EXISTE LA TABLA DE INPC");
  EXPECT_EQ(ui_.events.back().kind, "stop");
  EXPECT_EQ(ui_.events.back().title, "FORMA 15C");
}

TEST_F(StateFormTest, OneFrontPerSellerThenTheReverses) {
  AddSeller({});
  AddSeller({.name = "", .rfc = "", .curp = "", .gain = 0, .provisional = 0, .state = 2000.60});
  struct Case {
    const char* entity;
    std::deque<bool> answers;
    std::vector<std::string> asked;
    std::vector<Printed> printed;
  };
  const std::string fronts = kAskFronts, reverses = kAskReverses;
  const Case cases[] = {
      {"Aguascalientes",
       {true, true},
       {fronts, reverses},
       {{"F15CAgs", "Ana Lopez Ruiz", 10400},
        {"F15CAgs", "", 2001},
        {"F15CAgsR", "", 2001},  // the last seller's record stays
        {"F15CAgsR", "", 2001}}},
      {"Aguascalientes", {true, false}, {fronts, reverses},
       {{"F15CAgs", "Ana Lopez Ruiz", 10400}, {"F15CAgs", "", 2001}}},
      {"Aguascalientes", {false}, {fronts}, {}},
      {"Guanajuato", {true, true}, {fronts},
       {{"F15CGto", "Ana Lopez Ruiz", 10400}, {"F15CGto", "", 2001}}},
      {"Jalisco", {true, true}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entity);
    program_.values.SetText("WM_CENTIDAD", c.entity);
    ui_.events.clear();
    ui_.yes_no = c.answers;
    std::vector<Printed> printed;
    EXPECT_TRUE(PrintStateForms(program_, dir_.path(), Noting(&printed)));
    EXPECT_EQ(printed, c.printed);
    std::vector<std::string> asked;
    for (const auto& e : ui_.events) {
      EXPECT_EQ(e.kind, "ask");
      EXPECT_EQ(e.title, "FORMA 15C");
      asked.push_back(e.text);
    }
    EXPECT_EQ(asked, c.asked);
  }
}

TEST_F(StateFormTest, TheRunnerSeesEachSellersRecordWithTheTableFree) {
  AddSeller({});
  AddSeller({.name = "Beto Diaz", .rfc = "DIAB800101AA1", .gain = 100000, .provisional = 9000, .state = 5000});
  RecordingRunner runner(bin_.path(), dir_.path());
  ui_.yes_no = {true, true};
  const std::string folder = dir_.path();
  EXPECT_TRUE(PrintStateForms(program_, folder, [this, &folder](const std::string& data) {
    return PrintReportFormat(program_, data, folder);
  }));
  ASSERT_EQ(runner.Runs(), (std::vector<std::string>{"free", "free", "free", "free"}));
  const char* reports[] = {"15CAGS.FRX", "15CAGS.FRX", "15CAGSR.FRX", "15CAGSR.FRX"};
  const char* sellers[] = {"Ana Lopez Ruiz", "Beto Diaz", "Beto Diaz", "Beto Diaz"};
  const double totals[] = {10400, 5000, 5000, 5000};
  for (int n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(runner.Command(n, "MODE"), "Print");
    EXPECT_EQ(runner.Command(n, "REPORT"), reports[n]);
    EXPECT_EQ(runner.FormRecords(n), 1u);
    EXPECT_EQ(runner.Form(n, "NomEna"), sellers[n]);
    EXPECT_EQ(runner.FormNumber(n, "ETotal"), totals[n]);
  }
  // After the forms the table is the program's again.
  ASSERT_NE(program_.tables.Get("F15CAgs"), nullptr);
  EXPECT_FALSE(program_.tables.Get("F15CAgs")->shared());
}

TEST_F(StateFormTest, AFailedPrintStopsTheRest) {
  AddSeller({});
  AddSeller({.name = "Beto Diaz"});
  RecordingRunner runner(bin_.path(), dir_.path(), 2);
  ui_.yes_no = {true, true};
  const std::string folder = dir_.path();
  EXPECT_FALSE(PrintStateForms(program_, folder, [this, &folder](const std::string& data) {
    return PrintReportFormat(program_, data, folder);
  }));
  EXPECT_EQ(runner.Runs().size(), 1u);
  EXPECT_EQ(ui_.events.back().kind, "stop");
}

}  // namespace
}  // namespace vadrel::app
