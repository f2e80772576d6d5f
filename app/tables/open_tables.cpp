// Opening the table set at start-up, after a reindex and after a table
// update, and the key-range helpers the row tables use.

#include "app/tables/open_tables.h"

#include "app/messages/error_messages.h"
#include "app/tables/table_files.h"
#include "core/store/catalog.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

using xbase::ShareMode;

struct OpenStep {
  const char* alias;
  ShareMode mode;
  bool index;
};

constexpr OpenStep kOpenSteps[] = {
    {aliases::Params, ShareMode::kShared, false},    {aliases::Tablas, ShareMode::kShared, true},
    {aliases::Con_Tab, ShareMode::kShared, true},    {aliases::TCongres, ShareMode::kShared, true},
    {aliases::Con_TCon, ShareMode::kShared, true},   {aliases::TIndices, ShareMode::kShared, true},
    {aliases::AuxVen, ShareMode::kExclusive, false}, {aliases::AuxAdq, ShareMode::kExclusive, false},
    {aliases::AuxVenA, ShareMode::kExclusive, false}, {aliases::AuxAdqA, ShareMode::kExclusive, false},
    {aliases::SalMin, ShareMode::kShared, false},    {aliases::reporte, ShareMode::kShared, false},
    {aliases::F15CAgs, ShareMode::kExclusive, true}, {aliases::Presup, ShareMode::kExclusive, true},
};

// Attaches the table's index; one that is missing or damaged is rebuilt
// from the records (it holds nothing the table does not).
Status AttachOrRebuild(Program& program, xbase::Table& table, const store::TableSpec& spec) {
  Status st = table.AttachIndex();
  if (st.ok()) return st;
  if (!st.IsNotFound() && !st.IsCorruption() && !st.IsNotSupported()) return st;
  if (!st.IsNotFound()) {
    std::string cdx;
    VADREL_RETURN_IF_ERROR(ResolvePathNoCase(program.fs, ReplaceExtension(table.path(), ".cdx"), &cdx));
    if (!cdx.empty()) VADREL_RETURN_IF_ERROR(program.fs.Remove(cdx));
  }
  return BuildCatalogTags(table, spec);
}

}  // namespace

Status OpenStartupRecord(Program& program) {
  const store::TableSpec& spec = *store::FindTable(aliases::Inicia);
  return program.tables.Use(CatalogPath(program, spec), spec.alias, ShareMode::kShared);
}

bool OpenTablesWithProgress(Program& program, Progress& bar, Status* why) {
  bar.SetRange(0, 14);
  bar.SetValue(0);
  for (const OpenStep& step : kOpenSteps) {
    const store::TableSpec& spec = *store::FindTable(step.alias);
    Status st = program.tables.Use(CatalogPath(program, spec), spec.alias, step.mode);
    if (st.ok() && step.index) st = AttachOrRebuild(program, *program.tables.Get(spec.alias), spec);
    if (!st.ok()) {
      if (why) *why = st;
      return false;
    }
    bar.Advance();
  }
  return true;
}

bool OpenAllTables(Program& program) {
  bool opened = false;
  program.ui.RunWithProgress("Please, wait", "Abriendo Archivos...",
                             [&](Progress& bar) { opened = OpenTablesWithProgress(program, bar); });
  if (!opened) ShowErrorCode(program.ui, 1);
  return opened;
}

bool RestrictToKeyRange(Program& program, const std::string& alias, const std::string& low,
                   const std::string& high, bool clear_when_empty) {
  xbase::Table* table = program.tables.Get(alias);
  if (table == nullptr) return false;
  table->SetScope(low, high);
  if (table->GoTop().ok() && !table->Eof()) return true;
  if (clear_when_empty) {
    table->ClearScope();
    table->GoTop();
  }
  return false;
}

bool LiftKeyRange(Program& program, const std::string& alias) {
  xbase::Table* table = program.tables.Get(alias);
  if (table != nullptr) {
    table->ClearScope();
    table->GoTop();
  }
  return true;
}

Status UseBrowseOrder(Program& program, int order, const std::string& alias) {
  xbase::Table* table = program.tables.Get(alias);
  if (table == nullptr) return Status::NotFound("no table open under " + alias);
  return table->SetOrder(order);
}

}  // namespace vadrel::app
