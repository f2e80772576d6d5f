// Driver command over the reference data built into the program:
// load-reference [--replace].

#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/started_program.h"
#include "app/reference/shipped_reference.h"

namespace vadrel::cli {
namespace {

// "load-reference [--replace]": the shipped INPC, surcharge rates and sale
// tariff into the tables of the folder; prints one line per kind.
int LoadReference(Context& ctx, const std::vector<std::string>& args) {
  const bool replace = !args.empty();
  if (replace && args[0] != "--replace") {
    *ctx.err << "usage: vadrel-cli load-reference [--replace]\n";
    return kExitUsage;
  }
  app::ShippedReference data;
  Status st = app::ReadShippedReference(&data);
  if (!st.ok()) return Refused(ctx, st);
  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  app::ReferenceLoad report;
  st = app::LoadReference(run.program(), data, replace, &report);
  if (!st.ok()) return Refused(ctx, st);
  for (const std::string& line : report.Lines()) *ctx.out << line << "\n";
  return kExitOk;
}

}  // namespace

const std::vector<Command>& ReferenceCommands() {
  static const std::vector<Command> commands = {
      {"load-reference", "[--replace]", 0, 1, LoadReference},
  };
  return commands;
}

}  // namespace vadrel::cli
