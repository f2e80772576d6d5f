// Driver commands over single table files: "dump" prints a table as CSV,
// "index" adds a tag to a table's structural index.

#include <ostream>

#include "core/base/text.h"
#include "cli/cli.h"
#include "cli/csv.h"
#include "core/xbase/table.h"

namespace vadrel::cli {
namespace {

using xbase::ShareMode;
using xbase::Table;

// One field of the current record as dump shows it: text trimmed, numbers
// as stored without blanks, dates dd/mm/yyyy, logicals T or F.
std::string DumpValue(const Table& table, const xbase::FieldDef& f) {
  switch (f.type) {
    case 'D': return table.GetDate(f.name).ToDmy();
    case 'L': return Trim(table.GetRaw(f.name)).empty() ? "" : (table.GetLogical(f.name) ? "T" : "F");
    case 'C': return Trim(table.GetString(f.name));
    default: return Trim(table.GetRaw(f.name));
  }
}

}  // namespace

Status DumpTable(Context& ctx, Table& table) {
  VADREL_RETURN_IF_ERROR(table.SetOrder(0));
  std::vector<std::string> names;
  for (const auto& f : table.fields()) names.push_back(f.name);
  *ctx.out << CsvLine(names) << "\n";
  Status st;
  for (st = table.GoTop(); st.ok() && !table.Eof(); st = table.Skip(1)) {
    std::vector<std::string> values;
    for (const auto& f : table.fields()) values.push_back(DumpValue(table, f));
    *ctx.out << CsvLine(values) << "\n";
  }
  return st;
}

namespace {

// "dump FILE.dbf" prints a table file; "dump ALIAS" (no extension) starts
// the program in the folder and prints that table of the open set.
int Dump(Context& ctx, const std::vector<std::string>& args) {
  if (BaseName(args[0]).find('.') == std::string::npos) return DumpAlias(ctx, args[0]);
  std::unique_ptr<Table> table;
  Status st = Table::Open(*ctx.fs, ctx.Resolve(args[0]), ShareMode::kShared, &table);
  if (st.ok()) st = DumpTable(ctx, *table);
  if (!st.ok()) return Refused(ctx, st);
  return kExitOk;
}

int Index(Context& ctx, const std::vector<std::string>& args) {
  std::unique_ptr<Table> table;
  Status st = Table::Open(*ctx.fs, ctx.Resolve(args[0]), ShareMode::kExclusive, &table);
  if (st.ok()) st = table->AddTag(args[1], args[2], "! deleted()");
  if (st.ok()) st = table->Close();
  if (!st.ok()) return Refused(ctx, st);
  return kExitOk;
}

}  // namespace

const std::vector<Command>& TableCommands() {
  static const std::vector<Command> commands = {
      {"dump", "FILE.dbf | ALIAS", 1, 1, Dump},
      {"index", "FILE.dbf TAG \"KEY EXPR\"", 3, 3, Index},
  };
  return commands;
}

}  // namespace vadrel::cli
