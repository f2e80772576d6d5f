// Driver commands over the program's folders and its open-table set:
// init, reindex, dump ALIAS and import.

#include <fstream>
#include <ostream>
#include <sstream>

#include "core/base/date.h"
#include "core/base/text.h"
#include "cli/cli.h"
#include "cli/started_program.h"
#include "cli/console_ui.h"
#include "cli/csv.h"
#include "app/tables/reindex.h"
#include "app/startup/startup.h"
#include "core/xbase/table.h"

namespace vadrel::cli {
namespace {

int Init(Context& ctx, const std::vector<std::string>&) {
  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  Status st = run.program().tables.CloseAll();
  return st.ok() ? kExitOk : Refused(ctx, st);
}

// Prints the status line of the rebuild as the dialog shows it.
class ConsoleReindexDisplay : public app::ReindexDisplay {
 public:
  void SetStatus(const std::string& text) override { status_ = text; }
  void SetTableText(const std::string&) override {}
  Progress& overall() override { return overall_; }
  Progress& table() override { return table_; }
  const std::string& status() const { return status_; }

 private:
  std::string status_;
  CountingProgress overall_, table_;
};

int Reindex(Context& ctx, const std::vector<std::string>&) {
  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  ConsoleReindexDisplay display;
  bool rebuilt = app::ReindexAllTables(run.program(), display);
  *ctx.out << display.status() << "\n";
  return rebuilt ? kExitOk : kExitRefused;
}

// Converts one CSV cell to its field's value and, when table is given,
// stores it in the current record. An empty cell leaves the field blank.
Status PutCell(xbase::Table* table, const xbase::FieldDef& f, const std::string& cell) {
  if (cell.empty()) return Status::Ok();
  switch (f.type) {
    case 'C': {
      if (Utf8ToCp1252(cell).size() > f.width)
        return Status::InvalidArgument(f.name + ": longer than " + std::to_string(f.width) + " characters");
      return table ? table->PutString(f.name, cell) : Status::Ok();
    }
    case 'N':
    case 'F': {
      size_t used = 0;
      double v = 0;
      try {
        v = std::stod(cell, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != cell.size() || cell.find_first_of("eEnNiIxX") != std::string::npos)
        return Status::InvalidArgument(f.name + ": \"" + cell + "\" is not a number");
      std::string text;
      Status fits = xbase::EncodeNumber(v, f.width, f.decimals, &text);
      if (!fits.ok()) return Status::InvalidArgument(f.name + ": " + fits.message());
      return table ? table->PutNumber(f.name, v) : Status::Ok();
    }
    case 'D': {
      std::optional<Date> d = Date::ParseDmy(cell);
      if (!d) return Status::InvalidArgument(f.name + ": \"" + cell + "\" is not a date dd/mm/yyyy");
      return table ? table->PutDate(f.name, *d) : Status::Ok();
    }
    case 'L': {
      std::string up = ToUpperAscii(cell);
      bool yes = up == "T" || up == ".T." || up == "Y";
      if (!yes && up != "F" && up != ".F." && up != "N")
        return Status::InvalidArgument(f.name + ": \"" + cell + "\" is not T or F");
      return table ? table->PutLogical(f.name, yes) : Status::Ok();
    }
    default: return Status::NotSupported(f.name + ": field type not supported");
  }
}

// "import ALIAS FILE.csv": every row is checked against the table's fields
// before the first is appended, so a bad row leaves the table as it was.
int Import(Context& ctx, const std::vector<std::string>& args) {
  std::ifstream in(ctx.Resolve(args[1]), std::ios::binary);
  if (!in) return Refused(ctx, Status::NotFound(args[1] + ": cannot read the file"));
  std::stringstream text;
  text << in.rdbuf();
  std::vector<CsvRow> rows;
  std::string error;
  if (!ParseCsv(text.str(), &rows, &error)) return Refused(ctx, Status::InvalidArgument(args[1] + ": " + error));
  if (rows.empty()) return Refused(ctx, Status::InvalidArgument(args[1] + ": no header line"));

  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  xbase::Table* table = run.program().tables.Get(args[0]);
  if (table == nullptr) return Refused(ctx, Status::NotFound("no table open under the alias " + args[0]));
  std::vector<const xbase::FieldDef*> columns;
  for (const std::string& name : rows[0].fields) {
    int i = table->FieldIndex(Trim(name));
    if (i < 0) return Refused(ctx, Status::InvalidArgument(args[1] + ": line 1: no field named " + name));
    columns.push_back(&table->fields()[static_cast<size_t>(i)]);
  }
  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    std::string where = args[1] + ": line " + std::to_string(row.line) + ": ";
    if (row.fields.size() != columns.size()) {
      return Refused(ctx, Status::InvalidArgument(where + std::to_string(row.fields.size()) + " values for " +
                                                  std::to_string(columns.size()) + " fields"));
    }
    for (size_t c = 0; c < columns.size(); ++c) {
      Status st = PutCell(nullptr, *columns[c], row.fields[c]);
      if (!st.ok()) return Refused(ctx, Status::InvalidArgument(where + st.message()));
    }
  }
  Status st;
  for (size_t r = 1; r < rows.size() && st.ok(); ++r) {
    st = table->Append();
    for (size_t c = 0; c < columns.size() && st.ok(); ++c) st = PutCell(table, *columns[c], rows[r].fields[c]);
  }
  if (st.ok()) st = table->Commit();
  if (st.ok()) st = table->UnlockAll();
  return st.ok() ? kExitOk : Refused(ctx, st);
}

}  // namespace

int DumpAlias(Context& ctx, const std::string& alias) {
  StartedProgram run(ctx);
  if (!run.started()) return kExitRefused;
  xbase::Table* table = run.program().tables.Get(alias);
  if (table == nullptr) return Refused(ctx, Status::NotFound("no table open under the alias " + alias));
  Status st = DumpTable(ctx, *table);
  return st.ok() ? kExitOk : Refused(ctx, st);
}

const std::vector<Command>& StoreCommands() {
  static const std::vector<Command> commands = {
      {"init", "", 0, 0, Init},
      {"reindex", "", 0, 0, Reindex},
      {"import", "ALIAS FILE.csv", 2, 2, Import},
  };
  return commands;
}

}  // namespace vadrel::cli
