#include "app/reports/report_command.h"

#include <cctype>
#include <memory>
#include <string_view>

#include "core/store/field_names.h"

namespace vadrel::app {

namespace {

bool HasField(const xbase::Table& table, const char* name) {
  for (const xbase::FieldDef& f : table.fields()) {
    if (f.name.size() != std::string_view(name).size()) continue;
    bool same = true;
    for (size_t i = 0; i < f.name.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(f.name[i])) == std::toupper(static_cast<unsigned char>(name[i]));
    if (same) return true;
  }
  return false;
}

Status CheckFields(const xbase::Table& table, const std::string& path) {
  for (const char* name : {fields::MODE, fields::PATH, fields::REPORT}) {
    if (!HasField(table, name)) return Status::Corruption(path + ": no field " + name + " for the report command");
  }
  return Status::Ok();
}

}  // namespace

Status WriteReportCommand(xbase::Table& table, const ReportCommand& command) {
  VADREL_RETURN_IF_ERROR(CheckFields(table, table.path()));
  if (table.RecCount() == 0) {
    VADREL_RETURN_IF_ERROR(table.Append());
  } else {
    VADREL_RETURN_IF_ERROR(table.GoTo(1));
  }
  VADREL_RETURN_IF_ERROR(table.LockRecord(table.RecNo()));
  Status st = table.PutString(fields::MODE, command.mode);
  if (st.ok()) st = table.PutString(fields::PATH, command.path);
  if (st.ok()) st = table.PutString(fields::REPORT, command.report);
  if (st.ok()) {
    st = table.Commit();
  } else {
    table.Revert();
  }
  Status ust = table.UnlockRecord(table.RecNo());
  if (st.ok()) st = ust;
  return st;
}

Status ReadReportCommand(FileSystem& fs, const std::string& program_folder, ReportCommand* command) {
  std::string path;
  const std::string wanted = JoinPath(program_folder, kReportCommandFile);
  VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs, wanted, &path));
  if (path.empty()) return Status::NotFound(wanted + ": no report command table");
  std::unique_ptr<xbase::Table> table;
  VADREL_RETURN_IF_ERROR(xbase::Table::Open(fs, path, xbase::ShareMode::kShared, &table));
  Status st = CheckFields(*table, path);
  if (st.ok()) st = table->GoTop();
  if (st.ok() && table->RecCount() == 0) st = Status::NotFound(path + ": no report command written");
  if (st.ok()) st = table->GoTo(1);
  if (st.ok()) {
    command->mode = table->GetString(fields::MODE);
    command->path = table->GetString(fields::PATH);
    command->report = table->GetString(fields::REPORT);
  }
  Status cst = table->Close();
  return st.ok() ? cst : st;
}

}  // namespace vadrel::app
