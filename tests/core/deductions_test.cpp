// The deductions families of the "con" sale cases over small INPC and
// adjustment tables: years and factors of each entry, depreciation of the
// improvements, the date warnings, the in-place reductions, and the rows
// saved as texts and opened again.

#include "app/sale/deductions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/base/date.h"
#include "scripted_ui.h"
#include "core/store/array_text.h"
#include "core/store/catalog.h"
#include "core/store/value_file.h"
#include "test_util.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

using Event = vadrel::testing::ScriptedUi::Event;
using store::Value;

Date D(const char* dmy) { return *Date::ParseDmy(dmy); }

constexpr DeductionFamily kFamilies[] = {DeductionFamily::kLand, DeductionFamily::kConstruction};
const char* FamilyName(DeductionFamily family) { return family == DeductionFamily::kLand ? "land" : "construction"; }

constexpr ExpenseEntry kGna1{ExpenseKind::kGNA, 0};
constexpr ExpenseEntry kGnv1{ExpenseKind::kGNV, 0};
constexpr ExpenseEntry kCma1{ExpenseKind::kCMA, 0};

class DeductionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartProgram(program_, dir_.path()));
    ui_.events.clear();
    // Only the months the cases read; every other month is 0.
    Year(1990, {{5, 20}});
    Year(2005, {{7, 80}});
    Year(2010, {{3, 90}, {5, 100}});
    for (int year : {1995, 1999, 2000, 2011, 2012, 2015, 2025}) Year(year, {});
    Header(1, "01/01/2000");
    AdjustmentRow(1, 4, 4, 1.5);
    AdjustmentRow(1, 5, 9, 1.2);
    AdjustmentRow(1, 10, 29, 1.8);
    AdjustmentRow(1, 30, 100, 2.5);
    program_.values.SetDate("WM_DFVENTA", D("20/06/2010"));
  }
  void Year(int year, std::vector<std::pair<int, double>> months) {
    xbase::Table& t = *program_.tables.Get("TIndices");
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Anio", year).ok());
    for (const auto& [month, value] : months) ASSERT_TRUE(t.PutNumber(store::InpcField(month), value).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  void Header(int numero, const char* vigencia) {
    xbase::Table& t = *program_.tables.Get("TCongres");
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Numero", numero).ok());
    ASSERT_TRUE(t.PutDate("Vigencia", D(vigencia)).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }
  void AdjustmentRow(int numero, double linf, double lsup, double factor) {
    xbase::Table& t = *program_.tables.Get("Con_TCon");
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Numero", numero).ok());
    ASSERT_TRUE(t.PutNumber("LInf", linf).ok());
    ASSERT_TRUE(t.PutNumber("LSup", lsup).ok());
    ASSERT_TRUE(t.PutNumber("Factor", factor).ok());
    ASSERT_TRUE(t.UnlockAll().ok());
  }

  double Entry(DeductionFamily family, ExpenseEntry entry, const char* field) {
    return program_.values.GetNumber(EntryValueName(family, entry, field));
  }
  void SetEntry(DeductionFamily family, ExpenseEntry entry, const char* date, double amount) {
    program_.values.SetDate(EntryValueName(family, entry, "DFE"), D(date));
    program_.values.SetNumber(EntryValueName(family, entry, "NIA"), amount);
  }
  const std::vector<Value>& Rows(DeductionFamily family, ImprovementArray array) {
    return program_.values.Find(ImprovementArrayName(family, array))->list();
  }
  void SetElement(DeductionFamily family, ImprovementArray array, int row, Value v) {
    (*program_.values.FindMutable(ImprovementArrayName(family, array))->mutable_list())[row] = std::move(v);
  }
  void SetRow(DeductionFamily family, int row, const char* date, double amount, bool depreciate) {
    SetElement(family, ImprovementArray::kDate, row, Value::FromDate(D(date)));
    SetElement(family, ImprovementArray::kImporte, row, Value::Number(amount));
    SetElement(family, ImprovementArray::kDepreciate, row, Value::Logical(depreciate));
  }

  ScopedToday today_{D("15/03/2010")};
  vadrel::testing::TempDir dir_;
  vadrel::testing::ScriptedUi ui_;
  Program program_{*FileSystem::Default(), ui_};
};

TEST(DeductionNames, EntryArrayAndTextNames) {
  EXPECT_EQ("WM_NCAGNAT", EntryValueName(DeductionFamily::kLand, {ExpenseKind::kGNA, 0}, "NCA"));
  EXPECT_EQ("WM2DFEAVT", EntryValueName(DeductionFamily::kLand, {ExpenseKind::kAV, 1}, "DFE"));
  EXPECT_EQ("WM2NCACMVC", EntryValueName(DeductionFamily::kConstruction, {ExpenseKind::kCMV, 1}, "NCA"));
  struct Case {
    ImprovementArray array;
    const char* land_array;
    const char* land_text;
    const char* construction_array;
    const char* construction_text;
  };
  const Case cases[] = {
      {ImprovementArray::kDate, "WM_DFEMEJT", "WM_CFEMEJT", "WM_DFEMEJC", "WM_CFEMEJC"},
      {ImprovementArray::kDepreciate, "WM_LDEMEJT", "WM_CDEMEJT", "WM_LDEMEJC", "WM_CDEMEJC"},
      {ImprovementArray::kDepYears, "WM_NANDEMT", "WM_CANDEMT", "WM_NANDEME", "WM_CANDEME"},
      {ImprovementArray::kDepCost, "WM_NCODEMT", "WM_CCODEMT", "WM_NCODEME", "WM_CCODEME"},
      {ImprovementArray::kInpcSale, "WM_NIVMEJT", "WM_CIVMEJT", "WM_NIVMEJC", "WM_CIVMEJC"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.land_array, ImprovementArrayName(DeductionFamily::kLand, c.array));
    EXPECT_EQ(c.land_text, ImprovementTextName(DeductionFamily::kLand, c.array));
    EXPECT_EQ(c.construction_array, ImprovementArrayName(DeductionFamily::kConstruction, c.array));
    EXPECT_EQ(c.construction_text, ImprovementTextName(DeductionFamily::kConstruction, c.array));
  }
}

TEST_F(DeductionsTest, DeclaredWithInitialValuesAndDiscarded) {
  program_.values.SetNumber("WM_NTOTALEX", 10);
  const size_t before = program_.values.size();
  for (DeductionFamily family : kFamilies) {
    SCOPED_TRACE(FamilyName(family));
    DeclareDeductionValues(program_, family);
    // 10 entries of 10 values, 13 arrays and their 13 texts.
    EXPECT_EQ(before + 126, program_.values.size());
    EXPECT_EQ(D("15/03/2010"), program_.values.GetDate(EntryValueName(family, {ExpenseKind::kCMV, 1}, "DFE")));
    EXPECT_EQ(0, Entry(family, kGna1, "NIA"));
    const bool depreciate = family == DeductionFamily::kConstruction;
    for (ImprovementArray array :
         {ImprovementArray::kDate, ImprovementArray::kDepreciate, ImprovementArray::kDepCost}) {
      ASSERT_EQ(20u, Rows(family, array).size());
    }
    for (int i = 0; i < kImprovementRows; ++i) {
      EXPECT_EQ(Value::FromDate(D("15/03/2010")), Rows(family, ImprovementArray::kDate)[i]);
      EXPECT_EQ(Value::Logical(depreciate), Rows(family, ImprovementArray::kDepreciate)[i]);
      EXPECT_EQ(Value::Number(0), Rows(family, ImprovementArray::kDepCost)[i]);
    }
    EXPECT_EQ(Value::Text(""), *program_.values.Find(ImprovementTextName(family, ImprovementArray::kImporte)));
    DiscardDeductionValues(program_, family);
    EXPECT_EQ(before, program_.values.size());
  }
  EXPECT_EQ(10, program_.values.GetNumber("WM_NTOTALEX"));
}

TEST_F(DeductionsTest, EntriesUpdatedFromTheirDatesToTheSale) {
  for (DeductionFamily family : kFamilies) {
    SCOPED_TRACE(FamilyName(family));
    DeclareDeductionValues(program_, family);
    SetEntry(family, kGna1, "01/07/2005", 2000);
    SetEntry(family, kGnv1, "10/05/1990", 150000000);  // old pesos
    SetEntry(family, kCma1, "10/06/2011", 100);        // a year after the sale
    program_.values.SetNumber(EntryValueName(family, {ExpenseKind::kAV, 0}, "NCA"), 5);
    // The dates passed only bound the warnings: years and factors use WM_DFVENTA.
    EXPECT_TRUE(UpdateOtherExpenses(program_, family, D("01/01/1980"), D("31/12/2030")).ok());

    struct Case {
      ExpenseEntry entry;
      double pesos, years, adjustment, inpc_factor, payment_index, sale_index, best, updated;
    };
    const Case cases[] = {
        // a year less because June comes before July; the adjustment factor wins
        {kGna1, 2000, 4, 1.5, 1.25, 80, 100, 1.5, 3000},
        // cut to new pesos; the INPC factor wins
        {kGnv1, 150000, 20, 1.8, 5, 20, 100, 5, 750000},
        // no lower bound on the years: no adjustment row holds -1
        {kCma1, 100, -1, 0, 1, 0, 100, 1, 100},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(ExpenseCode(c.entry.kind));
      EXPECT_EQ(c.pesos, Entry(family, c.entry, "NIM"));
      EXPECT_EQ(c.years, Entry(family, c.entry, "NAN"));
      EXPECT_EQ(c.adjustment, Entry(family, c.entry, "NAJ"));
      EXPECT_EQ(c.inpc_factor, Entry(family, c.entry, "NFI"));
      EXPECT_EQ(c.payment_index, Entry(family, c.entry, "NIC"));
      EXPECT_EQ(c.sale_index, Entry(family, c.entry, "NIV"));
      EXPECT_EQ(c.best, Entry(family, c.entry, "NME"));
      EXPECT_EQ(c.updated, Entry(family, c.entry, "NCA"));
    }

    // An entry left at 0 and today: the land still looks its factors up
    // (one year, March 2010 to May 2010); the construction leaves it alone.
    const ExpenseEntry av1{ExpenseKind::kAV, 0};
    if (family == DeductionFamily::kLand) {
      EXPECT_EQ(1, Entry(family, av1, "NAN"));
      EXPECT_EQ(90, Entry(family, av1, "NIC"));
      EXPECT_EQ(1.1111, Entry(family, av1, "NFI"));
      EXPECT_EQ(0, Entry(family, av1, "NCA"));
    } else {
      EXPECT_EQ(0, Entry(family, av1, "NAN"));
      EXPECT_EQ(0, Entry(family, av1, "NIC"));
      EXPECT_EQ(5, Entry(family, av1, "NCA"));
    }
    EXPECT_EQ(3000 + 750000 + 100 + (family == DeductionFamily::kLand ? 0 : 5), SumOtherExpenses(program_, family));
    EXPECT_TRUE(ui_.events.empty());

    ZeroUpdatedDeductions(program_, family);
    EXPECT_EQ(0, SumOtherExpenses(program_, family));
    DiscardDeductionValues(program_, family);
  }
}

TEST_F(DeductionsTest, DateWarningsOncePerEntryAndRowOutsideTheRange) {
  struct Case {
    DeductionFamily family;
    Event entry;
    Event row;
  };
  const Case cases[] = {
      {DeductionFamily::kLand,
       {"stop", "Hay fechas de deducciones de terreno que estan fuera de rango", ""},
       {"stop", "Hay fechas de mejoras de terreno que estan fuera de rango", ""}},
      {DeductionFamily::kConstruction,
       {"stop", "Hay fechas de deducciones de construccion que estan fuera de rango", ""},
       {"stop", "Hay fechas de mejoras de construccion que estan fuera de rango", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FamilyName(c.family));
    DeclareDeductionValues(program_, c.family);
    SetEntry(c.family, {ExpenseKind::kGNA, 1}, "01/01/1999", 10);  // before
    SetEntry(c.family, {ExpenseKind::kCMV, 0}, "01/01/2011", 10);  // after
    SetEntry(c.family, {ExpenseKind::kAV, 0}, "01/01/2000", 10);   // on the first day
    SetEntry(c.family, kGnv1, "10/05/1990", 0);                    // outside, but 0
    SetRow(c.family, 2, "01/01/2012", 5, false);
    SetRow(c.family, 3, "01/01/2012", 0, false);
    const std::vector<Event> expected = {c.entry, c.entry, c.row};

    ui_.events.clear();
    CheckDeductionDates(program_, c.family, D("01/01/2000"), D("20/06/2010"));
    EXPECT_EQ(expected, ui_.events);
    ui_.events.clear();
    EXPECT_TRUE(UpdateOtherExpenses(program_, c.family, D("01/01/2000"), D("20/06/2010")).ok());
    EXPECT_EQ(expected, ui_.events);
    DiscardDeductionValues(program_, c.family);
  }
}

TEST_F(DeductionsTest, ImprovementsDepreciatedAndUpdated) {
  program_.values.SetDate("WM_DFVENTA", D("20/06/2025"));  // no INPC published for it: the adjustment wins
  struct Row {
    const char* date;
    double amount;
    bool depreciate;
    double land_dep_years, land_cost, land_updated;
    double construction_dep_years, construction_cost, construction_updated;
  };
  const Row rows[] = {
      // 30 years take 90%: the cost stops at 20%
      {"01/01/1995", 100000, true, 30, 20000, 50000, 30, 20000, 50000},
      {"01/01/2015", 100000, true, 10, 70000, 126000, 10, 70000, 126000},
      // the construction depreciates whatever the box says
      {"01/01/2015", 100000, false, 0, 100000, 180000, 10, 70000, 126000},
      // old pesos, 35 years
      {"10/05/1990", 150000000, false, 0, 150000, 375000, 35, 30000, 75000},
  };
  for (DeductionFamily family : kFamilies) {
    SCOPED_TRACE(FamilyName(family));
    DeclareDeductionValues(program_, family);
    for (int i = 0; i < 4; ++i) SetRow(family, i, rows[i].date, rows[i].amount, rows[i].depreciate);
    // Row 5 stays at 0 with leftovers of an earlier calculation.
    SetElement(family, ImprovementArray::kUpdated, 4, Value::Number(9.99));
    SetElement(family, ImprovementArray::kDepYears, 4, Value::Number(7));
    SetElement(family, ImprovementArray::kDepCost, 4, Value::Number(3));
    EXPECT_TRUE(UpdateImprovements(program_, family).ok());

    const bool land = family == DeductionFamily::kLand;
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const Row& r = rows[i];
      EXPECT_EQ(land ? r.land_dep_years : r.construction_dep_years,
                Rows(family, ImprovementArray::kDepYears)[i].number());
      EXPECT_EQ(land ? r.land_cost : r.construction_cost, Rows(family, ImprovementArray::kDepCost)[i].number());
      EXPECT_EQ(land ? r.land_updated : r.construction_updated, Rows(family, ImprovementArray::kUpdated)[i].number());
    }
    EXPECT_EQ(150000, Rows(family, ImprovementArray::kPesos)[3].number());
    EXPECT_EQ(35, Rows(family, ImprovementArray::kYears)[3].number());
    EXPECT_EQ(20, Rows(family, ImprovementArray::kInpcPayment)[3].number());
    EXPECT_EQ(2.5, Rows(family, ImprovementArray::kAdjustment)[3].number());
    EXPECT_EQ(1, Rows(family, ImprovementArray::kInpcFactor)[3].number());
    EXPECT_EQ(2.5, Rows(family, ImprovementArray::kBestFactor)[3].number());

    // The row at 0: the land works it out to 0, the construction only clears
    // its depreciation and keeps the updated amount it had.
    EXPECT_EQ(0, Rows(family, ImprovementArray::kDepYears)[4].number());
    EXPECT_EQ(0, Rows(family, ImprovementArray::kDepCost)[4].number());
    EXPECT_EQ(land ? 15 : 0, Rows(family, ImprovementArray::kYears)[4].number());
    EXPECT_EQ(land ? 0 : 9.99, Rows(family, ImprovementArray::kUpdated)[4].number());
    EXPECT_EQ(land ? 731000 : 377009.99, SumImprovements(program_, family));
    EXPECT_TRUE(ui_.events.empty());

    ZeroUpdatedDeductions(program_, family);
    EXPECT_EQ(0, SumImprovements(program_, family));
    DiscardDeductionValues(program_, family);
  }
}

TEST_F(DeductionsTest, CapturedAmountsReducedInPlace) {
  struct Case {
    double exempt;
    bool exempt_done;
    bool home;
    bool home_done;
    double proportion;
    double reduced;
  };
  const Case cases[] = {
      {10, false, false, false, 0.5, 1800}, {10, true, false, false, 0.5, 2000}, {0, false, true, false, 0.5, 1000},
      {10, false, true, false, 0.5, 900},   {10, false, true, true, 0.5, 1800},  {25, false, true, false, 0.333, 499.5},
  };
  for (DeductionFamily family : kFamilies) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(FamilyName(family)) + " " + std::to_string(c.exempt) + " " +
                   std::to_string(c.proportion));
      program_.values.SetNumber("WM_NTOTALEX", c.exempt);
      program_.values.SetLogical("WM_LCALEX", c.exempt_done);
      program_.values.SetLogical("WM_LESCASA", c.home);
      program_.values.SetLogical("WM_LCALCAS", c.home_done);
      program_.values.SetNumber("WM_NFACCAS", c.proportion);
      DeclareDeductionValues(program_, family);
      SetEntry(family, kGna1, "01/07/2005", 2000);
      SetRow(family, 0, "01/07/2005", 2000, false);
      EXPECT_TRUE(UpdateOtherExpenses(program_, family, D("01/01/2000"), D("20/06/2010")).ok());
      EXPECT_TRUE(UpdateImprovements(program_, family).ok());
      EXPECT_EQ(c.reduced, Entry(family, kGna1, "NIA"));
      EXPECT_EQ(c.reduced * 1.5, Entry(family, kGna1, "NCA"));
      EXPECT_EQ(c.reduced, Rows(family, ImprovementArray::kImporte)[0].number());
      EXPECT_EQ(c.reduced, Rows(family, ImprovementArray::kPesos)[0].number());
      DiscardDeductionValues(program_, family);
    }
  }
}

TEST_F(DeductionsTest, NonTaxedPercentageTakenOnceWhenTheCallerMarksIt) {
  for (DeductionFamily family : kFamilies) {
    SCOPED_TRACE(FamilyName(family));
    program_.values.SetNumber("WM_NTOTALEX", 10);
    program_.values.SetLogical("WM_LCALEX", false);
    DeclareDeductionValues(program_, family);
    SetEntry(family, kGna1, "01/07/2005", 2000);
    SetRow(family, 0, "01/07/2005", 2000, false);
    for (int run = 0; run < 2; ++run) {
      EXPECT_TRUE(UpdateOtherExpenses(program_, family, D("01/01/2000"), D("20/06/2010")).ok());
      EXPECT_TRUE(UpdateImprovements(program_, family).ok());
      program_.values.SetLogical("WM_LCALEX", true);  // what the calculation does at its end
      EXPECT_EQ(1800, Entry(family, kGna1, "NIA"));
      EXPECT_EQ(1800, Rows(family, ImprovementArray::kImporte)[0].number());
    }
    DiscardDeductionValues(program_, family);
  }
}

TEST_F(DeductionsTest, RowsSavedAsTextsAndOpenedAgain) {
  for (DeductionFamily family : kFamilies) {
    SCOPED_TRACE(FamilyName(family));
    DeclareDeductionValues(program_, family);
    SetRow(family, 0, "01/02/2003", 1234.56, true);
    SetRow(family, 1, "15/08/2007", 99999999999.99, false);
    SetRow(family, 2, "31/12/1992", 5, true);
    SetEntry(family, kGna1, "01/07/2005", 2000);
    EXPECT_TRUE(UpdateImprovements(program_, family).ok());
    std::vector<std::vector<Value>> saved;
    for (int a = 0; a <= static_cast<int>(ImprovementArray::kUpdated); ++a) {
      saved.push_back(Rows(family, static_cast<ImprovementArray>(a)));
    }

    StoreImprovementTexts(program_, family);
    const std::string file = dir_.File("CASO.MEC");
    ASSERT_TRUE(store::WriteValueFile(program_.fs, file, program_.values, "WM").ok());
    DiscardDeductionValues(program_, family);
    DeclareDeductionValues(program_, family);
    ASSERT_TRUE(store::RestoreValueFile(program_.fs, file, program_.values).ok());
    LoadImprovementTexts(program_, family);

    for (int a = 0; a <= static_cast<int>(ImprovementArray::kUpdated); ++a) {
      EXPECT_EQ(saved[a], Rows(family, static_cast<ImprovementArray>(a)))
          << ImprovementArrayName(family, static_cast<ImprovementArray>(a));
    }
    EXPECT_EQ(D("01/07/2005"), program_.values.GetDate(EntryValueName(family, kGna1, "DFE")));
    EXPECT_EQ(2000, Entry(family, kGna1, "NIA"));
    DiscardDeductionValues(program_, family);
  }
}

TEST_F(DeductionsTest, TextsOfNoneOrTenRowsOpenAsFreshRows) {
  struct Case {
    const char* name;
    int count;         // rows held by the texts; -1: the amount text is not an array text
    bool amount_text;  // false: the amount text is left empty
    bool rebuilt;
  };
  const Case cases[] = {
      {"no texts", 0, false, false}, {"empty arrays", 0, true, false}, {"ten rows", 10, true, false},
      {"three rows", 3, true, true}, {"twenty rows", 20, true, true},  {"bad amount text", -1, true, false},
  };
  const Date marked = D("01/01/2001");
  for (DeductionFamily family : kFamilies) {
    const bool initial_depreciate = family == DeductionFamily::kConstruction;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(FamilyName(family)) + " " + c.name);
      DeclareDeductionValues(program_, family);
      const int count = c.count < 0 ? 3 : c.count;
      auto text = [&](const Value& v) { return store::EncodeArrayText(std::vector<Value>(count, v)); };
      program_.values.SetText(ImprovementTextName(family, ImprovementArray::kDate), text(Value::FromDate(marked)));
      program_.values.SetText(ImprovementTextName(family, ImprovementArray::kDepreciate),
                              text(Value::Logical(!initial_depreciate)));
      program_.values.SetText(ImprovementTextName(family, ImprovementArray::kImporte), !c.amount_text ? ""
                                                                                       : c.count < 0
                                                                                           ? "garbage"
                                                                                           : text(Value::Number(7)));
      LoadImprovementTexts(program_, family);

      const auto& dates = Rows(family, ImprovementArray::kDate);
      const auto& amounts = Rows(family, ImprovementArray::kImporte);
      const auto& depreciate = Rows(family, ImprovementArray::kDepreciate);
      ASSERT_EQ(20u, dates.size());
      ASSERT_EQ(20u, amounts.size());
      ASSERT_EQ(20u, depreciate.size());
      for (int i = 0; i < kImprovementRows; ++i) {
        const bool from_text = c.rebuilt && i < count;
        EXPECT_EQ(from_text ? marked : Today(), dates[i].date()) << i;
        EXPECT_EQ(from_text ? 7 : 0, amounts[i].number()) << i;
        EXPECT_EQ(from_text ? !initial_depreciate : initial_depreciate, depreciate[i].logical()) << i;
      }
      DiscardDeductionValues(program_, family);
    }
  }
}

}  // namespace
}  // namespace vadrel::app
