// The stand-alone Art. 154 calculation without its window: the list of
// tariff tables to choose from, the computation of the typed amount, and the
// numbered lines of the detailed sheet RIMPISR154.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/base/date.h"
#include "core/store/value_store.h"
#include "app/program/program.h"
#include "core/store/value_names.h"

namespace vadrel::app {

// The values the calculation screen declares while it is open (all 0).
inline constexpr const char* kArt154Values[] = {names::WNINGGRAV,   names::WNLIMITEINFERIOR, names::WNEXEDENTELIMITE,
                                                names::WNPORCENTAJE, names::WNIMARGINAL,      names::WNCUOTA,
                                                names::WNIMPUESTO};

// The print job's name of the sheet.
inline constexpr const char* kArt154SheetTitle = "Cálculo de ISR";

// One entry of the table list: "0003  FECHA:01/01/2012".
struct Art154TableChoice {
  int numero = 0;
  Date vigencia;
  std::string entry;
};

// The entry text of a table.
std::string Art154TableEntry(int numero, Date vigencia);

// One entry per Tablas record in number order; Tablas is left on its first
// record in that order. Empty when there are no tables. A Tablas that cannot
// be ordered or read is a failure (*list then empty).
[[nodiscard]] Status Art154TableList(Program& program, std::vector<Art154TableChoice>* list);

// *date is the Vigencia of the table whose number is the value of the
// entry's first four characters; `fallback` when no such table is on file.
[[nodiscard]] Status Art154EntryDate(Program& program, const std::string& entry, Date fallback, Date* date);

// Applies the tariff in force on `date` to WNINGGRAV when it is above 0
// (writing the breakdown values); otherwise sets WNIMPUESTO to 0. On a
// failure of the tariff WNIMPUESTO is 0 and the failure is returned.
[[nodiscard]] Status Art154Compute(Program& program, Date date);

// The figures the sheet prints, as the values hold them.
struct Art154Figures {
  double amount = 0;       // WNINGGRAV
  double lower_limit = 0;  // WNLIMITEINFERIOR
  double excess = 0;       // WNEXEDENTELIMITE
  double percentage = 0;   // WNPORCENTAJE
  double marginal = 0;     // WNIMARGINAL
  double quota = 0;        // WNCUOTA
  double tax = 0;          // WNIMPUESTO
};
Art154Figures Art154FiguresFrom(const store::ValueStore& values);

// The thirteen lines of the sheet by line number (1 to 13); none when the
// amount is 0 or less (the sheet is then not printed).
std::vector<std::pair<int, std::string>> Art154SheetLines(const Art154Figures& figures);

}  // namespace vadrel::app
