// Shared pieces of the command-line driver: the run context (folder,
// file system, output streams) and the command table that main() dispatches.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/base/file_system.h"
#include "core/base/status.h"

namespace vadrel::xbase {
class Table;
}
namespace vadrel::store {
class Value;
}

namespace vadrel::cli {

// Exit statuses are part of the driver's contract with scripts.
constexpr int kExitOk = 0;
constexpr int kExitRefused = 1;  // the operation was refused or failed
constexpr int kExitUsage = 2;    // the command line was wrong

struct Context {
  std::string folder;  // --dir, or the current folder
  FileSystem* fs = nullptr;
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
  bool answer_yes = false;  // --yes / --no: the answer to every question
  // A failure met after the command had its result (closing the tables at
  // the end): main() reports it and turns a success into a refusal.
  Status late_failure;
  // A path given on the command line, relative to the folder.
  std::string Resolve(const std::string& path) const;
};

struct Command {
  const char* name;
  const char* usage;  // arguments, for the help text
  int min_args;
  int max_args;
  int (*run)(Context& ctx, const std::vector<std::string>& args);
};

// Prints a reason on standard error and gives kExitRefused.
int Refused(Context& ctx, const Status& st);

// A value as the "values" command shows it: texts with bytes below 0x20 and
// the backslash as \xNN, numbers with all their digits, dates dd/mm/yyyy,
// logicals .T. / .F.
std::string ShownValue(const store::Value& value);

// A number typed on the command line: digits with at most one decimal point
// and, when signed, a leading minus. *integer_digits and *decimals count the
// digits before and after the point (leading zeros left out). nullopt when
// the text is not such a number; infinity when no double holds it. No value
// typed on the command line may stop the driver other than as a usage error.
std::optional<double> ParseNumberArg(const std::string& text, bool signed_ok, int* integer_digits, int* decimals);

// The most integer digits the screens' amount fields take
// ("$99999,999,999.99"): a larger amount cannot be typed there either.
constexpr int kAmountIntegerDigits = 11;

// Prints a table as CSV in record order (the "dump" format).
Status DumpTable(Context& ctx, xbase::Table& table);
// "dump ALIAS": starts the program in the folder and dumps one table of the set.
int DumpAlias(Context& ctx, const std::string& alias);

// Commands by family; main() joins the lists.
const std::vector<Command>& TableCommands();    // dump FILE.dbf, index
const std::vector<Command>& StoreCommands();    // init, reindex, dump ALIAS, import
const std::vector<Command>& ValueCommands();    // values
const std::vector<Command>& TaxCommands();      // isr154, factor-inpc, factor-ajuste
const std::vector<Command>& LatePaymentCommands();  // pago-ext, avaluo
const std::vector<Command>& SaleCommands();         // calc, declaranot, exencion, forma15c
const std::vector<Command>& FeeCommands();          // aranceles-ags, aranceles-edomex, derechos-edomex
const std::vector<Command>& ReferenceCommands();    // load-reference
const std::vector<Command>& UpdateCommands();       // update-check, update-tables, update-program, update-keys, update-sign, update-bundle

}  // namespace vadrel::cli
