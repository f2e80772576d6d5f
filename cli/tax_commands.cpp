// Driver commands over the tax arithmetic core: isr154 (the Art. 154 tariff
// with its breakdown), factor-inpc and factor-ajuste. Each prints one
// NAME=VALUE per line; the boxes go to standard error through the console Ui.
// After a box the calculation goes on with its fall-back figures, as the
// screens and the sale calculations do, and those are printed; only a table
// that cannot be read (a stop box) ends a command with no figures.

#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "core/base/date.h"
#include "cli/cli.h"
#include "cli/started_program.h"
#include "cli/console_ui.h"
#include "app/tax/art154_sheet.h"
#include "app/tax/update_factors.h"
#include "core/store/value_store.h"
#include "app/startup/startup.h"
#include "core/store/value_names.h"

namespace vadrel::cli {
namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value + 0.0);  // + 0.0 turns -0 into 0
  return text;
}

void Line(Context& ctx, const char* name, const std::string& value) { *ctx.out << name << "=" << value << "\n"; }

// A date typed dd/mm/yyyy ("" for the empty date); nullopt prints the usage error.
std::optional<Date> DateArg(Context& ctx, const std::string& text) {
  std::optional<Date> d = Date::ParseDmy(text);
  if (!d) *ctx.err << "\"" << text << "\" is not a date dd/mm/yyyy\n";
  return d;
}

// A number with an optional decimal point: digits only, with an optional
// sign; one that no double holds is out of range.
std::optional<double> NumberArg(Context& ctx, const std::string& text) {
  int integer_digits = 0, decimals = 0;
  std::optional<double> n = ParseNumberArg(text, true, &integer_digits, &decimals);
  if (!n) {
    *ctx.err << "\"" << text << "\" is not a number\n";
  } else if (!std::isfinite(*n)) {
    *ctx.err << "\"" << text << "\" is out of range\n";
    n.reset();
  }
  return n;
}

// The taxable amount of isr154: above 0, at most two decimals, and no more
// than the screen's "Importe Gravado" takes. The tariff's brackets are in
// cents: a third decimal falls between two brackets and is taxed by the last.
std::optional<double> TaxableArg(Context& ctx, const std::string& text) {
  int integer_digits = 0, decimals = 0;
  std::optional<double> n = ParseNumberArg(text, true, &integer_digits, &decimals);
  if (!n) {
    *ctx.err << "\"" << text << "\" is not a number\n";
  } else if (integer_digits > kAmountIntegerDigits || !std::isfinite(*n)) {
    *ctx.err << "\"" << text << "\" is larger than 99,999,999,999.99\n";
    n.reset();
  } else if (!(*n > 0)) {
    *ctx.err << "\"" << text << "\" is not an amount above 0\n";
    n.reset();
  } else if (decimals > 2) {
    *ctx.err << "\"" << text << "\" has more than two decimals\n";
    n.reset();
  }
  return n;
}

// The Art. 154 screen's computation of the amount with the table in force
// on the date; its breakdown values as the screen holds them after it, the
// boxes of a missing or empty table included (the values then keep their 0).
int Isr154(Context& ctx, const std::vector<std::string>& args) {
  std::optional<double> amount = TaxableArg(ctx, args[0]);
  if (!amount) return kExitUsage;
  std::optional<Date> date = DateArg(ctx, args[1]);
  if (!date) return kExitUsage;
  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  app::Program& program = run.program();
  store::ScopedValues shown(program.values);
  for (const char* name : app::kArt154Values) shown.Declare(name, store::Value::Number(0));
  program.values.SetNumber(names::WNINGGRAV, *amount);
  if (const Status st = app::Art154Compute(program, *date); !st.ok()) {
    program.ui.Stop(st.message());
    return kExitRefused;
  }
  const store::ValueStore& v = program.values;
  Line(ctx, names::WM_NTABISR, Fixed(v.GetNumber(names::WM_NTABISR), 0));
  Line(ctx, names::WNLIMITEINFERIOR, Fixed(v.GetNumber(names::WNLIMITEINFERIOR), 2));
  Line(ctx, names::WNEXEDENTELIMITE, Fixed(v.GetNumber(names::WNEXEDENTELIMITE), 2));
  Line(ctx, names::WNPORCENTAJE, Fixed(v.GetNumber(names::WNPORCENTAJE), 2));
  Line(ctx, names::WNIMARGINAL, Fixed(v.GetNumber(names::WNIMARGINAL), 2));
  Line(ctx, names::WNCUOTA, Fixed(v.GetNumber(names::WNCUOTA), 2));
  Line(ctx, names::WNIMPUESTO, Fixed(v.GetNumber(names::WNIMPUESTO), 2));
  return kExitOk;
}

int FactorInpc(Context& ctx, const std::vector<std::string>& args) {
  std::optional<Date> acquisition = DateArg(ctx, args[0]);
  if (!acquisition) return kExitUsage;
  std::optional<Date> sale = DateArg(ctx, args[1]);
  if (!sale) return kExitUsage;
  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  // After the boxes of a missing year the factor is 1 and the receivers keep
  // what they held (0), as a sale calculation goes on with them.
  app::InpcFactor f;
  if (const Status st = app::LookUpInpcFactor(run.program(), *acquisition, *sale, &f); !st.ok()) {
    run.program().ui.Stop(st.message());
    return kExitRefused;
  }
  Line(ctx, "FACTOR", Fixed(f.factor, 4));
  Line(ctx, "INPC_ACQ", Fixed(f.acquisition_index, 7));
  Line(ctx, "INPC_SALE", Fixed(f.sale_index, 7));
  return kExitOk;
}

int FactorAjuste(Context& ctx, const std::vector<std::string>& args) {
  std::optional<double> years = NumberArg(ctx, args[0]);
  if (!years) return kExitUsage;
  std::optional<Date> date = DateArg(ctx, args[1]);
  if (!date) return kExitUsage;
  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  // After "No existe la tabla solicitada" the factor is 0 and WM_NTABAJUSTE
  // keeps what it held, as a sale calculation goes on with them.
  double factor = 0;
  if (const Status st = app::AdjustmentFactor(run.program(), *years, *date, &factor); !st.ok()) {
    run.program().ui.Stop(st.message());
    return kExitRefused;
  }
  Line(ctx, "FACTOR", Fixed(factor, 4));
  Line(ctx, names::WM_NTABAJUSTE, Fixed(run.program().values.GetNumber(names::WM_NTABAJUSTE), 0));
  return kExitOk;
}

}  // namespace

const std::vector<Command>& TaxCommands() {
  static const std::vector<Command> commands = {
      {"isr154", "AMOUNT DD/MM/YYYY", 2, 2, Isr154},
      {"factor-inpc", "ACQUISITION_DATE SALE_DATE", 2, 2, FactorInpc},
      {"factor-ajuste", "YEARS DD/MM/YYYY", 2, 2, FactorAjuste},
  };
  return commands;
}

}  // namespace vadrel::cli
