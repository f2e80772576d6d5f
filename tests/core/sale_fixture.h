// Reference tables for the sale-case tests, kept small and round: INPC 100
// in every month of 1984-2012 (so every INPC factor is 1), an adjustment
// table of 1.0 up to 20 years and 1.5 beyond, and a three-bracket tariff.
#pragma once

#include <gtest/gtest.h>

#include "base/date.h"
#include "store/catalog.h"
#include "vadrel/program.h"
#include "xbase/table.h"

namespace vadrel::testing {

inline void PutFlatIndices(app::Program& program, int first_year = 1984, int last_year = 2012) {
  xbase::Table& t = *program.tables.Get("TIndices");
  for (int year = first_year; year <= last_year; ++year) {
    ASSERT_TRUE(t.Append().ok());
    ASSERT_TRUE(t.PutNumber("Anio", year).ok());
    for (int month = 1; month <= 12; ++month) {
      ASSERT_TRUE(t.PutNumber(store::InpcField(month), 100).ok());
      ASSERT_TRUE(t.PutNumber(store::RateField(month), 1).ok());
    }
  }
  ASSERT_TRUE(t.Commit().ok());
  ASSERT_TRUE(t.UnlockAll().ok());
}

// Adjustment table 1 from 01/01/2000: 1.0 for 1 to 20 years, 1.5 from 21.
inline void PutAdjustmentTable(app::Program& program) {
  xbase::Table& h = *program.tables.Get("TCongres");
  ASSERT_TRUE(h.Append().ok());
  ASSERT_TRUE(h.PutNumber("Numero", 1).ok());
  ASSERT_TRUE(h.PutDate("Vigencia", Date::FromYmd(2000, 1, 1)).ok());
  ASSERT_TRUE(h.PutNumber("Rengs", 2).ok());
  ASSERT_TRUE(h.Commit().ok());
  ASSERT_TRUE(h.UnlockAll().ok());
  xbase::Table& r = *program.tables.Get("Con_TCon");
  const double rows[][3] = {{1, 20.999, 1.0}, {21, 99, 1.5}};
  for (const auto& row : rows) {
    ASSERT_TRUE(r.Append().ok());
    ASSERT_TRUE(r.PutNumber("Numero", 1).ok());
    ASSERT_TRUE(r.PutNumber("LInf", row[0]).ok());
    ASSERT_TRUE(r.PutNumber("LSup", row[1]).ok());
    ASSERT_TRUE(r.PutNumber("Factor", row[2]).ok());
  }
  ASSERT_TRUE(r.Commit().ok());
  ASSERT_TRUE(r.UnlockAll().ok());
}

// Tariff table 1 from 01/01/2010: 2 % to 1,000.00; 20.00 + 10 % to
// 5,000.00; 420.00 + 20 % above (3,000.00 pays 220.00).
inline void PutTariffTable(app::Program& program) {
  xbase::Table& h = *program.tables.Get("Tablas");
  ASSERT_TRUE(h.Append().ok());
  ASSERT_TRUE(h.PutNumber("Numero", 1).ok());
  ASSERT_TRUE(h.PutDate("Vigencia", Date::FromYmd(2010, 1, 1)).ok());
  ASSERT_TRUE(h.PutNumber("Rengs", 3).ok());
  ASSERT_TRUE(h.Commit().ok());
  ASSERT_TRUE(h.UnlockAll().ok());
  xbase::Table& r = *program.tables.Get("Con_Tab");
  const double rows[][4] = {{0.01, 1000.00, 0.00, 2.00}, {1000.01, 5000.00, 20.00, 10.00},
                            {5000.01, 99999999.99, 420.00, 20.00}};
  for (const auto& row : rows) {
    ASSERT_TRUE(r.Append().ok());
    ASSERT_TRUE(r.PutNumber("Numero", 1).ok());
    ASSERT_TRUE(r.PutNumber("LInf", row[0]).ok());
    ASSERT_TRUE(r.PutNumber("LSup", row[1]).ok());
    ASSERT_TRUE(r.PutNumber("Cuota", row[2]).ok());
    ASSERT_TRUE(r.PutNumber("Porc", row[3]).ok());
  }
  ASSERT_TRUE(r.Commit().ok());
  ASSERT_TRUE(r.UnlockAll().ok());
}

inline void PutSaleTables(app::Program& program) {
  PutFlatIndices(program);
  PutAdjustmentTable(program);
  PutTariffTable(program);
}

}  // namespace vadrel::testing
