// Rebuilding the index files of the indexed tables, one table at a time.

#include "app/tables/reindex.h"

#include "app/messages/error_messages.h"
#include "app/tables/open_tables.h"
#include "app/tables/table_files.h"
#include "core/store/catalog.h"
#include "core/xbase/table.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

struct RebuildStep {
  const char* alias;
  const char* shown;    // the name in the table text
  int bar_high;         // the table bar's range is 0..bar_high
  const char* failure;  // the status text when the table cannot be opened
};

constexpr RebuildStep kRebuildSteps[] = {
    {aliases::Tablas, aliases::Tablas, 2, "ERROR EN EL PROCESO TABLAS"},
    {aliases::Con_Tab, aliases::Con_Tab, 1, "ERROR EN EL PROCESO CON_TAB"},
    {aliases::TCongres, aliases::TCongres, 2, "ERROR EN EL PROCESO TCONGRES"},
    {aliases::Con_TCon, aliases::Con_TCon, 3, "ERROR EN EL PROCESO CON_TCON"},
    {aliases::TIndices, aliases::TIndices, 3, "ERROR EN EL PROCESO TINDICES"},
    {aliases::F15CAgs, aliases::F15CAgs, 3, "ERROR EN EL PROCESO F15CAgs"},
    {aliases::Presup, aliases::Presup, 3, "ERROR EN EL PROCESO PRESUP"},
};

bool HasCdxExtension(const std::string& name) {
  if (name.size() < 4) return false;
  std::string ext = xbase::UpperName(name.substr(name.size() - 4));
  return ext == ".CDX";
}

Status DeleteWorkingIndexes(Program& program) {
  std::vector<std::string> names;
  VADREL_RETURN_IF_ERROR(program.fs.ListDir(program.working_folder, &names));
  for (const std::string& name : names) {
    if (HasCdxExtension(name)) VADREL_RETURN_IF_ERROR(program.fs.Remove(JoinPath(program.working_folder, name)));
  }
  return Status::Ok();
}

// Packs the open table and builds its tags into a fresh index file. Both
// files are written beside the old ones and renamed over them; an index
// left behind by a stop in between carries the change mark and is rebuilt
// when the table is next opened.
Status Rebuild(xbase::Table& table, const store::TableSpec& spec, ReindexDisplay& display) {
  VADREL_RETURN_IF_ERROR(table.Pack());
  return BuildCatalogTags(table, spec, [&](int n) { display.table().SetValue(n); });
}

}  // namespace

bool ReindexAllTables(Program& program, ReindexDisplay& display) {
  display.SetStatus("INDEXANDO");
  display.overall().SetRange(0, 7);
  display.overall().SetValue(0);
  // Every table is closed even when one of them fails to (its last write is
  // what is lost, and the box says so); the rebuild reopens each one.
  if (const Status closed = program.tables.CloseAll(); !closed.ok()) program.ui.Stop(closed.message());
  // A file that cannot be deleted here is removed again when its table is
  // rebuilt, where a failure stops the rebuild.
  (void)DeleteWorkingIndexes(program);
  bool ok = true;
  for (const RebuildStep& step : kRebuildSteps) {
    const store::TableSpec& spec = *store::FindTable(step.alias);
    std::unique_ptr<xbase::Table> table;
    Status st = xbase::Table::Open(program.fs, CatalogPath(program, spec), xbase::ShareMode::kExclusive, &table);
    display.SetTableText(step.shown);
    if (st.ok()) {
      display.table().SetRange(0, step.bar_high);
      st = Rebuild(*table, spec, display);
      Status closed = table->Close();
      if (st.ok()) st = closed;
    }
    if (!st.ok()) {
      if (st.IsBusy() || st.IsNotFound()) {
        ShowErrorCode(program.ui, 3);
      } else {
        program.ui.Stop(st.message());  // a damaged table: say which and why
      }
      (void)program.tables.CloseAll();  // st says why
      display.SetStatus(step.failure);
      ok = false;
      break;
    }
    display.overall().Advance();
    display.table().SetValue(0);
  }
  if (ok) {
    if (const Status closed = program.tables.CloseAll(); !closed.ok()) {
      program.ui.Stop(closed.message());
      ok = false;
    } else {
      display.SetStatus("Proceso efectuado");
      display.SetTableText("");
    }
  }
  if (const Status opened = OpenStartupRecord(program); !opened.ok()) {
    program.ui.Stop(opened.message());
    ok = false;
  }
  return ok;
}

}  // namespace vadrel::app
