// Reference tables for the sale-case tests, kept small and round: INPC 100
// in every month of 1984-2012 (so every INPC factor is 1), an adjustment
// table of 1.0 up to 20 years and 1.5 beyond, and a three-bracket tariff.
// Each filler gives the first failure, for GoogleTest and Qt Test alike.
#pragma once

#include "core/base/date.h"
#include "core/base/status.h"
#include "core/store/catalog.h"
#include "app/program/program.h"
#include "core/xbase/table.h"

namespace vadrel::testing {

inline Status PutFlatIndices(app::Program& program, int first_year = 1984, int last_year = 2012) {
  xbase::Table& t = *program.tables.Get("TIndices");
  for (int year = first_year; year <= last_year; ++year) {
    VADREL_RETURN_IF_ERROR(t.Append());
    VADREL_RETURN_IF_ERROR(t.PutNumber("Anio", year));
    for (int month = 1; month <= 12; ++month) {
      VADREL_RETURN_IF_ERROR(t.PutNumber(store::InpcField(month), 100));
      VADREL_RETURN_IF_ERROR(t.PutNumber(store::RateField(month), 1));
    }
  }
  VADREL_RETURN_IF_ERROR(t.Commit());
  return t.UnlockAll();
}

// Adjustment table 1 from 01/01/2000: 1.0 for 1 to 20 years, 1.5 from 21.
inline Status PutAdjustmentTable(app::Program& program) {
  xbase::Table& h = *program.tables.Get("TCongres");
  VADREL_RETURN_IF_ERROR(h.Append());
  VADREL_RETURN_IF_ERROR(h.PutNumber("Numero", 1));
  VADREL_RETURN_IF_ERROR(h.PutDate("Vigencia", Date::FromYmd(2000, 1, 1)));
  VADREL_RETURN_IF_ERROR(h.PutNumber("Rengs", 2));
  VADREL_RETURN_IF_ERROR(h.Commit());
  VADREL_RETURN_IF_ERROR(h.UnlockAll());
  xbase::Table& r = *program.tables.Get("Con_TCon");
  const double rows[][3] = {{1, 20.999, 1.0}, {21, 99, 1.5}};
  for (const auto& row : rows) {
    VADREL_RETURN_IF_ERROR(r.Append());
    VADREL_RETURN_IF_ERROR(r.PutNumber("Numero", 1));
    VADREL_RETURN_IF_ERROR(r.PutNumber("LInf", row[0]));
    VADREL_RETURN_IF_ERROR(r.PutNumber("LSup", row[1]));
    VADREL_RETURN_IF_ERROR(r.PutNumber("Factor", row[2]));
  }
  VADREL_RETURN_IF_ERROR(r.Commit());
  return r.UnlockAll();
}

// Tariff table 1 from 01/01/2010: 2 % to 1,000.00; 20.00 + 10 % to
// 5,000.00; 420.00 + 20 % above (3,000.00 pays 220.00).
inline Status PutTariffTable(app::Program& program) {
  xbase::Table& h = *program.tables.Get("Tablas");
  VADREL_RETURN_IF_ERROR(h.Append());
  VADREL_RETURN_IF_ERROR(h.PutNumber("Numero", 1));
  VADREL_RETURN_IF_ERROR(h.PutDate("Vigencia", Date::FromYmd(2010, 1, 1)));
  VADREL_RETURN_IF_ERROR(h.PutNumber("Rengs", 3));
  VADREL_RETURN_IF_ERROR(h.Commit());
  VADREL_RETURN_IF_ERROR(h.UnlockAll());
  xbase::Table& r = *program.tables.Get("Con_Tab");
  const double rows[][4] = {{0.01, 1000.00, 0.00, 2.00}, {1000.01, 5000.00, 20.00, 10.00},
                            {5000.01, 99999999.99, 420.00, 20.00}};
  for (const auto& row : rows) {
    VADREL_RETURN_IF_ERROR(r.Append());
    VADREL_RETURN_IF_ERROR(r.PutNumber("Numero", 1));
    VADREL_RETURN_IF_ERROR(r.PutNumber("LInf", row[0]));
    VADREL_RETURN_IF_ERROR(r.PutNumber("LSup", row[1]));
    VADREL_RETURN_IF_ERROR(r.PutNumber("Cuota", row[2]));
    VADREL_RETURN_IF_ERROR(r.PutNumber("Porc", row[3]));
  }
  VADREL_RETURN_IF_ERROR(r.Commit());
  return r.UnlockAll();
}

inline Status PutSaleTables(app::Program& program) {
  VADREL_RETURN_IF_ERROR(PutFlatIndices(program));
  VADREL_RETURN_IF_ERROR(PutAdjustmentTable(program));
  return PutTariffTable(program);
}

}  // namespace vadrel::testing
