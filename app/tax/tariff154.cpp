// The Art. 154 tariff over the shared Tablas headers and Con_Tab rows: the
// table in force is picked like the adjustment tables, and the bracket is
// the first row holding the amount, or the last row of the table.

#include "app/tax/tariff154.h"

#include <cstdio>
#include <string>

#include "core/base/round.h"
#include "app/messages/error_messages.h"
#include "app/tax/update_factors.h"
#include "app/tables/open_tables.h"
#include "core/xbase/table.h"
#include "core/store/value_names.h"
#include "core/store/field_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {

std::optional<Tariff154Breakdown> ApplyTariff154(Program& program, double amount, Date date) {
  const int number = TableInForce(program, aliases::Tablas, date);
  xbase::Table* headers = program.tables.Get(aliases::Tablas);
  xbase::Table* rows = program.tables.Get(aliases::Con_Tab);
  if (headers == nullptr || rows == nullptr) return std::nullopt;
  char key[16];
  std::snprintf(key, sizeof key, "%03d", number);
  headers->SetOrder("numero");
  bool found = false;
  headers->Seek(key, false, &found);
  if (!found) {
    program.ui.Info("No existe la tabla de isr seleccionada");
    return std::nullopt;
  }
  Tariff154Breakdown b;
  b.table = static_cast<int>(headers->GetNumber(fields::Numero));
  program.values.SetNumber(names::WM_NTABISR, b.table);
  const int row_count = static_cast<int>(headers->GetNumber(fields::Rengs));

  rows->SetOrder("numero");
  if (!RestrictToKeyRange(program, aliases::Con_Tab, key, key, true)) {
    ShowErrorCode(program.ui, 99);
    program.ui.Info("4");
    return std::nullopt;
  }
  for (int counter = 1; counter <= row_count; ++counter) {
    if ((rows->GetNumber(fields::LInf) <= amount && amount <= rows->GetNumber(fields::LSup)) || counter == row_count) break;
    rows->Skip();
  }
  b.lower_limit = rows->GetNumber(fields::LInf);
  b.percentage = rows->GetNumber(fields::POrc);
  b.quota = rows->GetNumber(fields::Cuota);
  b.excess = amount - b.lower_limit;
  b.marginal = Round(b.excess * (b.percentage / 100), 2);
  b.tax = b.marginal + b.quota;

  program.values.SetNumber(names::WNLIMITEINFERIOR, b.lower_limit);
  program.values.SetNumber(names::WNEXEDENTELIMITE, b.excess);
  program.values.SetNumber(names::WNPORCENTAJE, b.percentage);
  program.values.SetNumber(names::WNIMARGINAL, b.marginal);
  program.values.SetNumber(names::WNCUOTA, b.quota);
  program.values.SetNumber(names::WNIMPUESTO, b.tax);
  LiftKeyRange(program, aliases::Con_Tab);
  return b;
}

double ApplyArt154Tariff(Program& program, double amount, Date date) {
  std::optional<Tariff154Breakdown> b = ApplyTariff154(program, amount, date);
  return b ? b->tax : 0;
}

}  // namespace vadrel::app
