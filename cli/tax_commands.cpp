// Driver commands over the tax arithmetic core: isr154 (the Art. 154 tariff
// with its breakdown), factor-inpc and factor-ajuste. Each prints one
// NAME=VALUE per line; the boxes go to standard error through the console Ui.

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "core/base/date.h"
#include "cli/cli.h"
#include "cli/started_program.h"
#include "cli/console_ui.h"
#include "app/tax/tariff154.h"
#include "app/tax/update_factors.h"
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

// A number with an optional decimal point: digits only, with an optional sign.
std::optional<double> NumberArg(Context& ctx, const std::string& text) {
  bool digits = false, point = false, ok = !text.empty();
  for (size_t i = 0; i < text.size() && ok; ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else if (!(c == '-' && i == 0)) {
      ok = false;
    }
  }
  if (!ok || !digits) {
    *ctx.err << "\"" << text << "\" is not a number\n";
    return std::nullopt;
  }
  return std::stod(text);
}

int Isr154(Context& ctx, const std::vector<std::string>& args) {
  std::optional<double> amount = NumberArg(ctx, args[0]);
  if (!amount) return kExitUsage;
  std::optional<Date> date = DateArg(ctx, args[1]);
  if (!date) return kExitUsage;
  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  std::optional<app::Tariff154Breakdown> b = app::ApplyTariff154(run.program(), *amount, *date);
  if (!b) return kExitRefused;
  Line(ctx, names::WM_NTABISR, std::to_string(b->table));
  Line(ctx, names::WNLIMITEINFERIOR, Fixed(b->lower_limit, 2));
  Line(ctx, names::WNEXEDENTELIMITE, Fixed(b->excess, 2));
  Line(ctx, names::WNPORCENTAJE, Fixed(b->percentage, 2));
  Line(ctx, names::WNIMARGINAL, Fixed(b->marginal, 2));
  Line(ctx, names::WNCUOTA, Fixed(b->quota, 2));
  Line(ctx, names::WNIMPUESTO, Fixed(b->tax, 2));
  return kExitOk;
}

int FactorInpc(Context& ctx, const std::vector<std::string>& args) {
  std::optional<Date> acquisition = DateArg(ctx, args[0]);
  if (!acquisition) return kExitUsage;
  std::optional<Date> sale = DateArg(ctx, args[1]);
  if (!sale) return kExitUsage;
  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  app::InpcFactor f = app::LookUpInpcFactor(run.program(), *acquisition, *sale);
  if (f.missing_year) return kExitRefused;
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
  bool found = false;
  double factor = app::AdjustmentFactor(run.program(), *years, *date, &found);
  if (!found) return kExitRefused;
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
