// The table operations of both families without a window: rows of a new
// table, the lower-limit carry, saving and its refusals, cancelling,
// deleting, the incremental search and the printed list.

#include "app/reference/tariff_tables.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/base/text.h"
#include "app/messages/error_messages.h"
#include "scripted_ui.h"
#include "test_util.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

// The record numbers of a table's rows, which must be readable here.
std::vector<uint32_t> RowsOf(TariffTables& ops, int number) {
  std::vector<uint32_t> recnos;
  // A failed read is recorded as a test failure without stopping the test, and the vector is
  // returned as RowsOf left it, so the callers' size and content checks still run.
  EXPECT_TRUE(ops.RowsOf(number, &recnos).ok());
  return recnos;
}
bool InUse(TariffTables& ops, int number) {
  // Starts false, so a NumberInUse that fails reports the number as free after the failure is
  // recorded.
  bool in_use = false;
  EXPECT_TRUE(ops.NumberInUse(number, &in_use).ok());
  return in_use;
}

// The name becomes the test-name suffix through the lambda given to INSTANTIATE_TEST_SUITE_P, and
// family is a function that the fixture calls each time it needs the family.
struct FamilyCase {
  const char* name;
  const TableFamily& (*family)();
};

// Every TEST_P below runs twice, once for the tariff family and once for the adjustment family,
// against a freshly started program in its own temporary folder.
class TariffTablesTest : public ::testing::TestWithParam<FamilyCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartProgram(program_, dir_.path()));
    // The callback is what CarryLowerLimit consults while a row is held by another handle (see
    // CarryWaitsForAHeldRowAndCanGiveUp); this one answers true only for arguments below 3.
    ops_ = std::make_unique<TariffTables>(program_, GetParam().family(), [](int n) { return n < 3; });
    // Number order is what Seek matches typed digits against in SearchByNumberAndByText, and it is
    // the order Headers and the report walk in.
    ASSERT_TRUE(ops_->UseNumberOrder());
    // Drops the events raised during start-up, so each test compares only the boxes its own steps
    // raise.
    ui_.events.clear();
  }
  const TableFamily& family() const { return GetParam().family(); }
  xbase::Table& H() { return *ops_->headers(); }
  xbase::Table& R() { return *ops_->rows(); }

  // A table on file: header and `count` rows whose LInf is 100 * i.
  void OnFile(int number, const std::string& name, int count) {
    // The rows are made before the header is saved, because once a header with this number is on
    // file MakeRows refuses the number (see UsedNumberIsRefusedAndTheTableOnFileStays).
    ASSERT_TRUE(ops_->MakeRows(count, number));
    int i = 0;
    for (uint32_t recno : RowsOf(*ops_, number)) {
      ASSERT_TRUE(R().GoTo(recno).ok());
      // Pre-increment makes the rows 100, 200, … in RowsOf order, so a count of 2 gives the {100,
      // 200} checked after the refused second alta.
      ASSERT_TRUE(R().PutNumber("LInf", 100.0 * ++i).ok());
      ASSERT_TRUE(R().Commit().ok());
    }
    TableHeader b{number, name, Date::FromYmd(2012, 1, 1), count, 0};
    ASSERT_TRUE(ops_->Save(EditMode::kAlta, b));
    // Clears the "Alta Efectuada" box that the save raises, so callers start from no events.
    ui_.events.clear();
  }
  std::vector<double> Field(int number, const char* field) {
    // Visits the rows in RowsOf order and leaves the rows cursor on the last one.
    std::vector<double> out;
    for (uint32_t recno : RowsOf(*ops_, number)) {
      EXPECT_TRUE(R().GoTo(recno).ok());
      out.push_back(R().GetNumber(field));
    }
    return out;
  }
  int Headers() {
    int n = 0;
    // A failed move ends the walk as well as end of file, so a read error shows up as a short
    // count.
    for (Status st = H().GoTop(); st.ok() && !H().Eof(); st = H().Skip(1)) ++n;
    return n;
  }

  vadrel::testing::TempDir dir_;
  vadrel::testing::ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
  // Built in SetUp after StartProgram, for the family of the current parameter.
  std::unique_ptr<TariffTables> ops_;
};

TEST_P(TariffTablesTest, NewRowsAreBlankOrProposedRanges) {
  ASSERT_TRUE(ops_->MakeRows(3, 5));
  // Proposed ranges number the rows from 0, giving row i the range i to i + 0.99, so the third row
  // reads 2 and 2.99.
  if (family().proposed_ranges) {
    EXPECT_EQ((std::vector<double>{0, 1, 2}), Field(5, "LInf"));
    EXPECT_EQ((std::vector<double>{0.99, 1.99, 2.99}), Field(5, "LSup"));
  } else {
    EXPECT_EQ((std::vector<double>{0, 0, 0}), Field(5, "LInf"));
    EXPECT_EQ((std::vector<double>{0, 0, 0}), Field(5, "LSup"));
  }
}

TEST_P(TariffTablesTest, LeavingTheRowCountAgainKeepsOneSet) {
  struct Step {
    int count;
    size_t rows;
  };
  // Calling MakeRows again for the same number replaces the set: 3 then 3 leaves 3 rows rather
  // than 6, 5 then 2 shrinks to 2, and 0 leaves none.
  for (Step s : {Step{3, 3}, Step{3, 3}, Step{5, 5}, Step{2, 2}, Step{0, 0}}) {
    ASSERT_TRUE(ops_->MakeRows(s.count, 4));
    EXPECT_EQ(s.rows, RowsOf(*ops_, 4).size()) << "count " << s.count;
  }
}

TEST_P(TariffTablesTest, CancelOfANewTableLeavesNothing) {
  ASSERT_TRUE(ops_->MakeRows(3, 9));
  // Cancelling an alta removes the rows made for that number, and no header is written.
  ops_->CancelEdit(EditMode::kAlta, TableHeader{9, "x", Date(), 3, 0});
  EXPECT_TRUE(RowsOf(*ops_, 9).empty());
  EXPECT_EQ(0, Headers());
}

TEST_P(TariffTablesTest, UsedNumberIsRefusedAndTheTableOnFileStays) {
  OnFile(7, "Original", 2);
  EXPECT_TRUE(InUse(*ops_, 7));
  // A number already on file is refused before any rows are made for it.
  EXPECT_FALSE(ops_->MakeRows(4, 7));
  TableHeader again{7, "Otra", Date(), 4, 0};
  EXPECT_FALSE(ops_->Save(EditMode::kAlta, again));
  ASSERT_EQ(1u, ui_.events.size());
  EXPECT_EQ("stop", ui_.events[0].kind);
  EXPECT_EQ(ErrorMessageFor(7).text, ui_.events[0].text);
  // The cancel of the refused alta must not take the rows of the table on file, which still read
  // 100 and 200.
  ops_->CancelEdit(EditMode::kAlta, again);
  EXPECT_EQ((std::vector<double>{100, 200}), Field(7, "LInf"));
  ASSERT_EQ(1, Headers());
  ASSERT_TRUE(H().GoTop().ok());
  EXPECT_EQ("Original", H().GetString("Nombre"));
}

TEST_P(TariffTablesTest, IncompleteDataIsErrorEight) {
  struct Case {
    int numero, rengs;
  };
  // Numero 0, Rengs 0, or both each count as incomplete data, and each raises exactly one box
  // carrying message 8.
  for (Case c : {Case{0, 3}, Case{3, 0}, Case{0, 0}}) {
    ui_.events.clear();
    EXPECT_FALSE(ops_->Save(EditMode::kAlta, TableHeader{c.numero, "x", Date(), c.rengs, 0}));
    ASSERT_EQ(1u, ui_.events.size());
    EXPECT_EQ(ErrorMessageFor(8).text, ui_.events[0].text);
  }
  EXPECT_EQ(0, Headers());
}

TEST_P(TariffTablesTest, SaveOfANewTableSaysAltaEfectuada) {
  ASSERT_TRUE(ops_->MakeRows(2, 12));
  ASSERT_TRUE(ops_->Save(EditMode::kAlta, TableHeader{12, "Tarifa 2012", Date::FromYmd(2012, 1, 1), 2, 0}));
  ASSERT_EQ(1u, ui_.events.size());
  EXPECT_EQ((vadrel::testing::ScriptedUi::Event{"info", "Alta Efectuada", ""}), ui_.events[0]);
  ASSERT_TRUE(H().GoTop().ok());
  TableHeader b = ops_->LoadCurrent();
  EXPECT_EQ(12, b.numero);
  EXPECT_EQ("Tarifa 2012", b.nombre);
  EXPECT_EQ(Date::FromYmd(2012, 1, 1), b.vigencia);
  EXPECT_EQ(2, b.rengs);
  b.nombre = "Cambiada";
  ui_.events.clear();
  // An edit save expects the header to be locked first, and the check at the end shows the save
  // releases that lock.
  ASSERT_TRUE(ops_->LockHeader(b.recno));
  ASSERT_TRUE(ops_->Save(EditMode::kEdita, b));
  EXPECT_TRUE(ui_.events.empty());
  ASSERT_TRUE(H().GoTop().ok());
  EXPECT_EQ("Cambiada", H().GetString("Nombre"));
  EXPECT_FALSE(H().IsLocked(b.recno));
}

TEST_P(TariffTablesTest, AFieldThatCannotBeWrittenSavesNothingAndSaysNoAlta) {
  // Rengs holds three digits: 1000 is refused after Numero and Nombre were set.
  ASSERT_TRUE(ops_->MakeRows(2, 12));
  // The failed write comes after Numero and Nombre were set, yet no header is left and the number
  // stays free.
  EXPECT_FALSE(ops_->Save(EditMode::kAlta, TableHeader{12, "Tarifa", Date::FromYmd(2012, 1, 1), 1000, 0}));
  ASSERT_EQ(1u, ui_.events.size());
  EXPECT_EQ("stop", ui_.events[0].kind);
  EXPECT_NE(std::string::npos, ui_.events[0].text.find("RENGS")) << ui_.events[0].text;
  EXPECT_EQ(0, Headers());  // no blank or half-written header is left
  EXPECT_FALSE(InUse(*ops_, 12));

  ASSERT_TRUE(ops_->Save(EditMode::kAlta, TableHeader{12, "Tarifa", Date::FromYmd(2012, 1, 1), 2, 0}));
  ASSERT_TRUE(H().GoTop().ok());
  TableHeader b = ops_->LoadCurrent();
  b.nombre = "Cambiada";
  b.rengs = 1000;
  ui_.events.clear();
  ASSERT_TRUE(ops_->LockHeader(b.recno));
  // A refused edit leaves the record exactly as it was, so neither the new name nor the new Rengs
  // is stored.
  EXPECT_FALSE(ops_->Save(EditMode::kEdita, b));
  ASSERT_EQ(1u, ui_.events.size());
  EXPECT_EQ("stop", ui_.events[0].kind);
  ASSERT_TRUE(H().GoTop().ok());
  EXPECT_EQ("Tarifa", H().GetString("Nombre"));  // the name set before the refusal is not written
  EXPECT_EQ(2, H().GetNumber("Rengs"));
  EXPECT_EQ(1, Headers());
}

TEST_P(TariffTablesTest, LowerLimitCarriesToThePreviousRowOnly) {
  ASSERT_TRUE(ops_->MakeRows(3, 1));
  const std::vector<double> before = Field(1, "LSup");
  struct Case {
    int position;
    double value;
    std::vector<double> upper;
  };
  // Setting the lower limit of a row sets the upper limit of the row before it to that value less
  // 0.01: 1000.01 at position 1 makes row 0 read 1000.00, and 1.5 at position 2 makes row 1 read
  // 1.49. Position 0 has no row before it, so nothing changes, and later rows are never touched.
  const std::vector<Case> cases = {
      {0, 55, before},
      {1, 1000.01, {1000.00, before[1], before[2]}},
      {2, 1.5, {1000.00, 1.49, before[2]}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(ops_->CarryLowerLimit(1, c.position, c.value));
    EXPECT_EQ(c.upper, Field(1, "LSup")) << "position " << c.position;
  }
}

TEST_P(TariffTablesTest, CarryWaitsForAHeldRowAndCanGiveUp) {
  ASSERT_TRUE(ops_->MakeRows(2, 1));
  const uint32_t first = RowsOf(*ops_, 1)[0];
  std::unique_ptr<xbase::Table> other;
  // A second shared handle on the rows file locks the first row, so carrying into row 0 finds that
  // row held.
  ASSERT_TRUE(xbase::Table::Open(*FileSystem::Default(), R().path(), xbase::ShareMode::kShared, &other).ok());
  ASSERT_TRUE(other->LockRecord(first).ok());
  int waits = 0;
  TariffTables held(program_, family(), [&](int) {
    ++waits;
    return false;  // the user gives up
  });
  EXPECT_FALSE(held.CarryLowerLimit(1, 1, 10));
  // The callback is asked once, and its false ends the wait.
  EXPECT_EQ(1, waits);
  // The lower limit is stored; the box tells that the row before kept its
  // upper limit.
  ASSERT_EQ(1u, ui_.events.size());
  EXPECT_EQ("stop", ui_.events[0].kind);
  ui_.events.clear();
  // Releasing the lock inside the callback and answering true lets the carry go ahead, so row 0
  // reads 10 − 0.01 = 9.99.
  TariffTables released(program_, family(), [&](int) {
    EXPECT_TRUE(other->UnlockAll().ok());
    return true;
  });
  EXPECT_TRUE(released.CarryLowerLimit(1, 1, 10));
  EXPECT_DOUBLE_EQ(9.99, Field(1, "LSup")[0]);
}

TEST_P(TariffTablesTest, DeleteRemovesTheRowsOnYesOnly) {
  OnFile(3, "Tres", 3);
  OnFile(4, "Cuatro", 2);
  ASSERT_TRUE(H().GoTop().ok());
  TableHeader three = ops_->LoadCurrent();
  // The scripted answer to the yes/no question: false declines and true confirms.
  ui_.yes_no = {false};
  EXPECT_FALSE(ops_->Delete(three));
  EXPECT_EQ(3u, RowsOf(*ops_, 3).size());
  EXPECT_EQ(2, Headers());
  ui_.yes_no = {true};
  EXPECT_TRUE(ops_->Delete(three));
  EXPECT_EQ("¿Desea borrar el registro?", ui_.events.back().text);
  EXPECT_TRUE(RowsOf(*ops_, 3).empty());
  // Only the rows of the deleted number go, and table 4 keeps both of its rows.
  EXPECT_EQ(2u, RowsOf(*ops_, 4).size());
  EXPECT_EQ(1, Headers());
  EXPECT_FALSE(InUse(*ops_, 3));
}

TEST_P(TariffTablesTest, SearchByNumberAndByText) {
  OnFile(12, "Doce", 1);
  OnFile(7, "Siete", 1);
  struct Case {
    const char* typed;
    bool found;
    int numero;
  };
  // "007" finds table 7, so typed digits are matched as a number. "A" and "5" match no table. The
  // 7 expected on a miss is the table that GoTop makes current in number order.
  for (Case c : {Case{"12", true, 12}, Case{"7", true, 7}, Case{"007", true, 7}, Case{"A", false, 7},
                 Case{"5", false, 7}}) {
    ASSERT_TRUE(H().GoTop().ok());
    EXPECT_EQ(c.found, ops_->Seek(c.typed)) << c.typed;
    EXPECT_EQ(c.numero, static_cast<int>(H().GetNumber("Numero"))) << c.typed;
  }
  // In Vigencia order the typed text is matched against the start date, so "2012" is found and
  // "12" is not.
  ASSERT_TRUE(H().SetOrder("Vigencia").ok());
  EXPECT_TRUE(ops_->Seek("2012"));
  EXPECT_FALSE(ops_->Seek("12"));
}

TEST_P(TariffTablesTest, ReportListsTheTablesUnderTheNotary) {
  xbase::Table& params = *program_.tables.Get("Params");
  ASSERT_TRUE(params.GoTop().ok());
  // The padded name in Params reaches the page header trimmed.
  ASSERT_TRUE(params.PutString("Nombre", "  Juan Perez  ").ok());
  ASSERT_TRUE(params.Commit().ok());
  OnFile(2, "Dos", 1);
  OnFile(1, "Uno", 1);
  Sheet sheet;
  ASSERT_TRUE(ops_->Report(&sheet));
  EXPECT_EQ("Juan Perez", sheet.page_header);
  // Five lines: the title, two lines before the first table, then one line per table in number
  // order, although table 2 was filed first.
  ASSERT_EQ(5u, sheet.lines.size());
  EXPECT_EQ(family().report_title, Trim(sheet.lines[0]));
  EXPECT_EQ("  1     Uno", sheet.lines[3]);
  EXPECT_EQ("  2     Dos", sheet.lines[4]);
  EXPECT_EQ(2, static_cast<int>(H().GetNumber("Numero")));  // ends on the last table
}

TEST(TariffTablesNames, NamedOperationsActOnTheirOwnFamily) {
  vadrel::testing::TempDir dir;
  vadrel::testing::ScriptedUi ui;
  Program program{*FileSystem::Default(), ui};
  ASSERT_TRUE(StartProgram(program, dir.path()));
  // Built without a wait callback, using the two-argument constructor.
  TariffTables tariff(program, TariffFamily());
  TariffTables adjustment(program, AdjustmentFamily());
  ASSERT_TRUE(MakeTariffRows(program, 2, 1));
  ASSERT_TRUE(MakeAdjustmentRows(program, 3, 1));
  EXPECT_EQ(2u, RowsOf(tariff, 1).size());
  EXPECT_EQ(3u, RowsOf(adjustment, 1).size());
  ASSERT_TRUE(SaveAdjustmentTable(program, EditMode::kAlta, TableHeader{1, "Ajuste", Date(), 3, 0}));
  EXPECT_TRUE(SeekAdjustmentTable(program, "1"));
  // Number 1 exists in both families, but only the adjustment header was saved, so the tariff
  // search misses.
  EXPECT_FALSE(SeekTariffTable(program, "1"));
  CancelTariffTableEdit(program, EditMode::kAlta, TableHeader{1, "", Date(), 2, 0});
  EXPECT_TRUE(RowsOf(tariff, 1).empty());
  EXPECT_EQ(3u, RowsOf(adjustment, 1).size());
  Sheet sheet;
  ASSERT_TRUE(AdjustmentTableListSheet(program, &sheet));
  EXPECT_EQ("Listado de tablas de ajuste", Trim(sheet.lines[0]));
  ASSERT_TRUE(TariffTableListSheet(program, &sheet));
  EXPECT_EQ("Listado de tablas de ISR", Trim(sheet.lines[0]));
}

// The lambda turns each parameter's name into the test suffix, Tariff or Adjustment.
INSTANTIATE_TEST_SUITE_P(TariffTables, TariffTablesTest,
                         ::testing::Values(FamilyCase{"Tariff", &TariffFamily},
                                           FamilyCase{"Adjustment", &AdjustmentFamily}),
                         [](const ::testing::TestParamInfo<FamilyCase>& param) { return param.param.name; });

}  // namespace
}  // namespace vadrel::app
