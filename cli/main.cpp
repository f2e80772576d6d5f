// vadrel-cli: runs one command of the notary calculator without a window.
//   vadrel-cli [--dir FOLDER] [--today DD/MM/YYYY] COMMAND ARGS...
// Results go to standard output, reasons for a failure to standard error.

#include <iostream>
#include <string>
#include <vector>

#include "core/base/date.h"
#include "cli/cli.h"

namespace vadrel::cli {

int Refused(Context& ctx, const Status& st) {
  *ctx.err << st.message() << "\n";
  return kExitRefused;
}

std::string Context::Resolve(const std::string& path) const {
  if (path.empty() || path[0] == '/' || folder.empty()) return path;
  return JoinPath(folder, path);
}

static std::vector<Command> AllCommands() {
  std::vector<Command> all;
  for (const auto* family : {&TableCommands(), &StoreCommands(), &ValueCommands(), &TaxCommands(), &LatePaymentCommands(), &SaleCommands()}) {
    for (const Command& c : *family) all.push_back(c);
  }
  return all;
}

static int Usage(std::ostream& err) {
  err << "usage: vadrel-cli [--dir FOLDER] [--today DD/MM/YYYY] [--yes|--no] COMMAND ARGS...\n"
         "commands:\n";
  for (const Command& c : AllCommands()) err << "  " << c.name << " " << c.usage << "\n";
  return kExitUsage;
}

static int Main(int argc, char** argv) {
  Context ctx;
  ctx.fs = FileSystem::Default();
  ctx.out = &std::cout;
  ctx.err = &std::cerr;
  std::vector<std::string> args(argv + 1, argv + argc);
  size_t i = 0;
  for (; i < args.size() && args[i].rfind("--", 0) == 0; ++i) {
    const std::string& opt = args[i];
    if (opt == "--help") {
      Usage(std::cout);
      return kExitOk;
    }
    if (opt == "--yes" || opt == "--no") {
      ctx.answer_yes = opt == "--yes";
      continue;
    }
    if (i + 1 >= args.size()) return Usage(std::cerr);
    if (opt == "--dir") {
      ctx.folder = args[++i];
    } else if (opt == "--today") {
      std::optional<Date> day = Date::ParseDmy(args[++i]);
      if (!day || day->IsEmpty()) {
        std::cerr << "--today needs a date as DD/MM/YYYY\n";
        return kExitUsage;
      }
      FixToday(*day);
    } else {
      std::cerr << "unknown option " << opt << "\n";
      return Usage(std::cerr);
    }
  }
  if (i >= args.size()) return Usage(std::cerr);
  if (ctx.folder.empty()) ctx.folder = ".";
  if (!ctx.fs->IsDirectory(ctx.folder)) {
    std::cerr << ctx.folder << ": no such folder\n";
    return kExitUsage;
  }
  const std::string& name = args[i];
  std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
  for (const Command& c : AllCommands()) {
    if (name != c.name) continue;
    if (static_cast<int>(rest.size()) < c.min_args || static_cast<int>(rest.size()) > c.max_args) {
      std::cerr << "usage: vadrel-cli " << c.name << " " << c.usage << "\n";
      return kExitUsage;
    }
    return c.run(ctx, rest);
  }
  std::cerr << "unknown command " << name << "\n";
  return Usage(std::cerr);
}

}  // namespace vadrel::cli

int main(int argc, char** argv) { return vadrel::cli::Main(argc, argv); }
