// Driver commands for late payments and referred appraisals: pago-ext and
// avaluo print their values as NAME=VALUE lines, then the sheet's numbered
// lines (number, a tab, the text); the boxes go to standard error. After a
// box (a year missing from TIndices, a record held, an index not published)
// the screen goes on showing the figures it fell back to, and so does the
// driver; only TIndices that cannot be read (a stop box) prints nothing.

#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "core/base/date.h"
#include "cli/cli.h"
#include "app/tax/late_payment.h"
#include "app/tax/referred_appraisal.h"
#include "cli/started_program.h"
#include "core/store/value_names.h"

namespace vadrel::cli {
namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value + 0.0);  // + 0.0 turns -0 into 0
  return text;
}

void Line(Context& ctx, const char* name, const std::string& value) { *ctx.out << name << "=" << value << "\n"; }

void SheetLines(Context& ctx, const std::vector<app::SheetLine>& lines) {
  for (const app::SheetLine& line : lines) *ctx.out << line.number << "\t" << line.text << "\n";
}

// A date typed dd/mm/yyyy, not empty; nullopt prints the usage error.
std::optional<Date> DateArg(Context& ctx, const std::string& text) {
  std::optional<Date> d = Date::ParseDmy(text);
  if (!d || d->IsEmpty()) {
    *ctx.err << "\"" << text << "\" is not a date dd/mm/yyyy\n";
    return std::nullopt;
  }
  return d;
}

// An amount: digits with an optional decimal point, no more than the
// screens' amount fields take.
std::optional<double> AmountArg(Context& ctx, const std::string& text) {
  int integer_digits = 0, decimals = 0;
  std::optional<double> n = ParseNumberArg(text, false, &integer_digits, &decimals);
  if (!n) {
    *ctx.err << "\"" << text << "\" is not an amount\n";
  } else if (integer_digits > kAmountIntegerDigits || !std::isfinite(*n)) {
    *ctx.err << "\"" << text << "\" is larger than 99,999,999,999.99\n";
    n.reset();
  }
  return n;
}

struct Inputs {
  double amount = 0;
  Date earlier, later;
};

std::optional<Inputs> ReadInputs(Context& ctx, const std::vector<std::string>& args) {
  std::optional<double> amount = AmountArg(ctx, args[0]);
  if (!amount) return std::nullopt;
  std::optional<Date> earlier = DateArg(ctx, args[1]);
  if (!earlier) return std::nullopt;
  std::optional<Date> later = DateArg(ctx, args[2]);
  if (!later) return std::nullopt;
  return Inputs{*amount, *earlier, *later};
}

void SetInputs(app::Program& program, const Inputs& in) {
  app::CreateLatePaymentValues(program);
  program.values.SetNumber(names::WNCANTIDAD, in.amount);
  program.values.SetDate(names::WDFINI, in.earlier);
  program.values.SetDate(names::WDFFIN, in.later);
}

int PagoExt(Context& ctx, const std::vector<std::string>& args) {
  std::optional<Inputs> in = ReadInputs(ctx, args);
  if (!in) return kExitUsage;
  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  app::Program& program = run.program();
  SetInputs(program, *in);
  app::LatePayment r;
  if (const Status st = app::CalculateLatePayment(program, &r); !st.ok()) {
    program.ui.Stop(st.message());
    return kExitRefused;
  }
  Line(ctx, names::WNFACT, Fixed(r.factor, 4));
  Line(ctx, names::WNCANACT, Fixed(r.updated, 2));
  Line(ctx, "TASA", Fixed(r.rate_sum, 2));
  Line(ctx, names::WNINTERES, Fixed(r.surcharges, 2));
  SheetLines(ctx, app::LatePaymentSheetLines(program));
  return kExitOk;
}

int Avaluo(Context& ctx, const std::vector<std::string>& args) {
  std::optional<Inputs> in = ReadInputs(ctx, args);
  if (!in) return kExitUsage;
  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  app::Program& program = run.program();
  SetInputs(program, *in);
  if (const Status st = app::ComputeReferredAppraisal(program); !st.ok()) {
    program.ui.Stop(st.message());
    return kExitRefused;
  }
  const double factor = program.values.GetNumber(names::WNFACT);
  const double referred = program.values.GetNumber(names::WNCANACT);
  Line(ctx, names::WNFACT, Fixed(factor, 4));
  Line(ctx, names::WNCANACT, Fixed(referred, 2));
  Line(ctx, "OCHENTA", Fixed(referred * 0.8, 2));
  SheetLines(ctx, app::ReferredAppraisalSheetLines(program));
  return kExitOk;
}

}  // namespace

const std::vector<Command>& LatePaymentCommands() {
  static const std::vector<Command> commands = {
      {"pago-ext", "AMOUNT DUE_DATE PAY_DATE", 3, 3, PagoExt},
      {"avaluo", "AMOUNT APPRAISAL_DATE REFERRED_DATE", 3, 3, Avaluo},
  };
  return commands;
}

}  // namespace vadrel::cli
