// The driver's sale commands: "calc" runs a saved sale calculation again and
// prints its sheet; "declaranot" also writes the two declaration files.

#include <ostream>

#include "cli/cli.h"
#include "app/sale/declaration_files.h"
#include "app/sale/sale_cases.h"
#include "cli/started_program.h"

namespace vadrel::cli {
namespace {

// Runs the saved calculation; then (when given) inside the open case.
int RunSaved(Context& ctx, const std::string& file, const std::function<bool(app::Program&)>& then) {
  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  std::string code;
  switch (app::CalculateSaved(run.program(), ctx.Resolve(file), &code, then)) {
    case app::SavedRun::kDone:
      return kExitOk;
    case app::SavedRun::kRefused:
      return kExitRefused;
    case app::SavedRun::kUnknownCase:
      *ctx.err << "the calculation of case \"" << code << "\" is not available\n";
      return kExitUsage;
  }
  return kExitRefused;
}

int Calc(Context& ctx, const std::vector<std::string>& args) { return RunSaved(ctx, args[0], nullptr); }

int Declaranot(Context& ctx, const std::vector<std::string>& args) {
  const std::string prefix = ctx.Resolve(args[1]);
  return RunSaved(ctx, args[0], [&](app::Program& program) {
    std::string shown;
    const Status st = app::WriteDeclarationFiles(program, prefix, &shown);
    if (!st.ok()) {
      *ctx.err << st.message() << "\n";
      return false;
    }
    program.ui.Info("Los archivo se generaron en: " + shown);
    return true;
  });
}

}  // namespace

const std::vector<Command>& SaleCommands() {
  static const std::vector<Command> commands = {
      {"calc", "FILE.MEC", 1, 1, Calc},
      {"declaranot", "FILE.MEC PREFIX", 2, 2, Declaranot},
  };
  return commands;
}

}  // namespace vadrel::cli
