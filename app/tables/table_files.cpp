// Table creation at start-up: missing tables get their layout, first
// records and tags; the two program-folder work tables start empty.

#include "app/tables/table_files.h"

#include "core/xbase/table.h"
#include "core/store/field_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

using store::Folder;
using store::TableSpec;
using xbase::ShareMode;
using xbase::Table;

// *exists tells whether the file is there under any case. A folder that
// cannot be listed is a failure, never "missing": a table taken for missing
// would be created again over the one on disk.
Status Exists(Program& program, const std::string& path, bool* exists) {
  std::string found;
  VADREL_RETURN_IF_ERROR(ResolvePathNoCase(program.fs, path, &found));
  *exists = !found.empty();
  return Status::Ok();
}

// Creates the table and, with the table open exclusively, fills it:
// fill() appends first records; then the tags are built.
Status CreateTable(Program& program, const TableSpec& spec,
                   const std::function<Status(Table&)>& fill = nullptr) {
  std::string path = CatalogPath(program, spec);
  VADREL_RETURN_IF_ERROR(Table::Create(program.fs, path, spec.fields));
  if (!fill && spec.tags.empty()) return Status::Ok();
  std::unique_ptr<Table> table;
  VADREL_RETURN_IF_ERROR(Table::Open(program.fs, path, ShareMode::kExclusive, &table));
  if (fill) VADREL_RETURN_IF_ERROR(fill(*table));
  VADREL_RETURN_IF_ERROR(BuildCatalogTags(*table, spec));
  return table->Close();
}

Status AppendBlank(Table& t) { return t.Append(); }

// The work tables of the program folder are emptied at every start, but
// never under a running copy of the program that has them open.
Status Recreate(Program& program, const TableSpec& spec, const std::function<Status(Table&)>& fill) {
  std::string path;
  VADREL_RETURN_IF_ERROR(ResolvePathNoCase(program.fs, CatalogPath(program, spec), &path));
  if (!path.empty()) {
    std::unique_ptr<Table> in_use;
    Status st = Table::Open(program.fs, path, ShareMode::kExclusive, &in_use);
    if (st.IsBusy()) return st;
    in_use.reset();
    std::string cdx;
    VADREL_RETURN_IF_ERROR(ResolvePathNoCase(program.fs, ReplaceExtension(path, ".cdx"), &cdx));
    if (!cdx.empty()) VADREL_RETURN_IF_ERROR(program.fs.Remove(cdx));
  }
  return CreateTable(program, spec, fill);
}

}  // namespace

std::string CatalogPath(const Program& program, const TableSpec& spec) {
  const std::string& folder =
      spec.folder == Folder::kProgram ? program.program_folder : program.working_folder;
  return JoinPath(folder, spec.file);
}

std::vector<xbase::TagDef> CatalogTagDefs(const TableSpec& spec) {
  std::vector<xbase::TagDef> defs;
  for (const store::TagSpec& tag : spec.tags) defs.push_back(xbase::TagDef{tag.name, tag.key, store::kTagCondition});
  return defs;
}

Status BuildCatalogTags(Table& table, const TableSpec& spec, const std::function<void(int)>& after_tag) {
  if (spec.tags.empty()) return Status::Ok();
  return table.CreateIndex(CatalogTagDefs(spec), after_tag);
}

Status CreateMissingTables(Program& program) {
  VADREL_RETURN_IF_ERROR(program.tables.CloseAll());
  for (const char* alias : {aliases::Params, aliases::Tablas, aliases::Con_Tab, aliases::TCongres, aliases::Con_TCon, aliases::TIndices, aliases::SalMin,
                            aliases::AuxVen, aliases::AuxAdqA, aliases::AuxAdq, aliases::AuxVenA}) {
    const TableSpec& spec = *store::FindTable(alias);
    bool exists = false;
    VADREL_RETURN_IF_ERROR(Exists(program, CatalogPath(program, spec), &exists));
    if (exists) continue;
    std::function<Status(Table&)> fill;
    if (spec.alias == aliases::Params) fill = AppendBlank;
    if (spec.alias == aliases::SalMin) {
      fill = [](Table& t) {
        VADREL_RETURN_IF_ERROR(t.Append());
        VADREL_RETURN_IF_ERROR(t.PutNumber(fields::Zona, 3));
        return t.PutNumber(fields::C, 56.70);
      };
    }
    VADREL_RETURN_IF_ERROR(CreateTable(program, spec, fill));
  }
  VADREL_RETURN_IF_ERROR(Recreate(program, *store::FindTable(aliases::F15CAgs), nullptr));
  return Recreate(program, *store::FindTable(aliases::Presup), AppendBlank);
}

}  // namespace vadrel::app
