// ISRTARIFA154: the Art. 154 ISR tariff applied to an amount with the tariff
// table in force on a date: the bracket's fixed quota plus its percentage of
// the excess over the bracket's lower limit, with the breakdown kept as values.
#pragma once

#include <optional>

#include "core/base/date.h"
#include "app/program/program.h"

namespace vadrel::app {

// The figures of one application of the tariff, as the breakdown values
// WM_NTABISR, WNLIMITEINFERIOR, WNEXEDENTELIMITE, WNPORCENTAJE, WNIMARGINAL,
// WNCUOTA and WNIMPUESTO hold them.
struct Tariff154Breakdown {
  int table = 0;             // Numero of the tariff table used
  double lower_limit = 0;    // LInf of the row used
  double excess = 0;         // amount - LInf, not rounded
  double percentage = 0;     // Porc of the row used (30.00 for 30 %)
  double marginal = 0;       // ROUND(excess * (Porc / 100), 2)
  double quota = 0;          // Cuota of the row used
  double tax = 0;            // marginal + quota
};

// Applies the tariff and writes the breakdown values into *out. Shows "No
// existe la tabla de isr seleccionada" when no table is found, or the code-99
// box and "4" when the table has no rows, and then leaves *out empty (in the
// second case WM_NTABISR is already set). An amount of 0 or less owes no tax:
// the breakdown is all 0 (table 0), WNIMPUESTO becomes 0 and no table is
// read (the tariff's first bracket would give it a negative tax). Leaves
// Tablas in numero order on the table used and Con_Tab in numero order,
// unrestricted, on its first row. Tables that cannot be ordered or read
// (a tariff index without its Vigencia tag) are a failure: no tax is
// better than the tax of another table.
[[nodiscard]] Status ApplyTariff154(Program& program, double amount, Date date,
                                    std::optional<Tariff154Breakdown>* out);

// ISRTARIFA154: the tax of the amount on the date into *tax; 0 when the
// table is missing or empty, or the amount is 0 or less.
[[nodiscard]] Status ApplyArt154Tariff(Program& program, double amount, Date date, double* tax);

}  // namespace vadrel::app
