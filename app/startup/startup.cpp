// Start-up steps up to the opened table set: folders, program values,
// startup record, table creation and opening, notary data.

#include "app/startup/startup.h"

#include "core/base/text.h"
#include "app/messages/error_messages.h"
#include "app/tables/open_tables.h"
#include "app/tables/table_files.h"
#include "core/store/catalog.h"
#include "core/store/program_values.h"
#include "app/reference/minimum_wage.h"
#include "core/xbase/table.h"
#include "core/store/value_names.h"
#include "core/store/field_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

using xbase::ShareMode;
using xbase::Table;

Status CreateWithOneRecord(Program& program, const store::TableSpec& spec,
                           const std::function<Status(Table&)>& fill) {
  std::string path = CatalogPath(program, spec);
  std::string found;
  VADREL_RETURN_IF_ERROR(ResolvePathNoCase(program.fs, path, &found));
  if (!found.empty()) return Status::Ok();
  VADREL_RETURN_IF_ERROR(Table::Create(program.fs, path, spec.fields));
  std::unique_ptr<Table> table;
  VADREL_RETURN_IF_ERROR(Table::Open(program.fs, path, ShareMode::kExclusive, &table));
  VADREL_RETURN_IF_ERROR(table->Append());
  if (fill) VADREL_RETURN_IF_ERROR(fill(*table));
  return table->Close();
}

// Creates INICIA.DBF when missing, opens it as "Inicia" and points its
// working folder at "datos". The working folder in force is always the
// computed one: the 40-character field may be too short for a long path.
Status PrepareStartupRecord(Program& program) {
  const store::TableSpec& spec = *store::FindTable(aliases::Inicia);
  VADREL_RETURN_IF_ERROR(CreateWithOneRecord(program, spec, [&](Table& t) {
    VADREL_RETURN_IF_ERROR(t.PutString(fields::NomEmpresa, "Morvane"));
    VADREL_RETURN_IF_ERROR(t.PutString(fields::DirTrabajo, program.program_folder));
    return t.PutString(fields::UrlActua, DefaultUpdateUrl());
  }));
  VADREL_RETURN_IF_ERROR(OpenStartupRecord(program));
  Table& inicia = *program.tables.Get(aliases::Inicia);
  VADREL_RETURN_IF_ERROR(inicia.GoTop());
  if (!inicia.Eof()) {
    VADREL_RETURN_IF_ERROR(inicia.PutString(fields::DirTrabajo, program.working_folder));
    VADREL_RETURN_IF_ERROR(inicia.Commit());
  }
  program.values.SetText(names::W_CNOMEMP, inicia.GetString(fields::NomEmpresa));
  program.values.SetText(names::W_CDIRTRABAJO, program.working_folder);
  return Status::Ok();
}

void ReadNotary(Program& program) {
  Table* params = program.tables.Get(aliases::Params);
  if (params == nullptr || !params->GoTop().ok()) return;
  program.values.SetText(names::W_CNOMBRE, ToUpperEs(Trim(params->GetString(fields::Nombre))));
  program.values.SetNumber(names::W_NNUMNOTA, params->GetNumber(fields::Numero));
}

bool Fail(Program& program, const Status& st) {
  if (st.IsBusy()) {
    ShowErrorCode(program.ui, 1);
  } else {
    program.ui.Stop(st.message());
  }
  program.tables.CloseAll();
  program.values.ReleasePrefix("");
  return false;
}

}  // namespace

std::string DefaultUpdateUrl() { return VADREL_UPDATE_URL; }

bool StartProgram(Program& program, const std::string& program_folder) {
  program.program_folder = program_folder;
  program.working_folder = JoinPath(program_folder, "datos");
  store::DeclareProgramValues(program.values);

  Status st = PrepareStartupRecord(program);
  if (st.ok()) st = program.fs.CreateDir(program.working_folder);
  if (!st.ok()) return Fail(program, st);
  program.tables.set_default_folder(program.working_folder);

  st = CreateWithOneRecord(program, *store::FindTable(aliases::reporte), nullptr);
  if (st.ok()) st = CreateMissingTables(program);
  if (!st.ok()) return Fail(program, st);
  if (!OpenAllTables(program)) {
    program.tables.CloseAll();
    program.values.ReleasePrefix("");
    return false;
  }
  st = OpenStartupRecord(program);
  if (!st.ok()) return Fail(program, st);
  UpdateZoneWage(program);
  ReadNotary(program);
  return true;
}

}  // namespace vadrel::app
