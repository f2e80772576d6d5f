// The commands of the "FORMATOS" tab and the prints of form 15C: each
// writes the command record and hands the work to the runner, a program of
// its own that the window waits for.

#include "app/reports/report_commands.h"

#include <algorithm>
#include <cstdlib>

#include "app/reports/report_command.h"
#include "core/base/process.h"
#include "core/base/text.h"
#include "core/store/alias_names.h"
#include "core/store/catalog.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

constexpr char kFrx[] = ".FRX";

bool EndsWithFrx(const std::string& name) {
  const std::string upper = ToUpperAscii(name);
  return upper.size() >= 4 && upper.compare(upper.size() - 4, 4, kFrx) == 0;
}

// The folder followed by the folder separator, once.
std::string FolderWithSeparator(const std::string& folder) {
  return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

// Closes the data table of a print; false after a box.
bool CloseDataTable(Program& program, const std::string& alias) {
  if (program.tables.Get(alias) == nullptr) return true;  // not open: nothing to free
  const Status st = program.tables.Close(alias);
  if (st.ok()) return true;
  program.ui.Stop("No se pudo cerrar la tabla " + alias + " para imprimir: " + st.message());
  return false;
}

// Opens the data table again from the program folder, exclusively, with
// its index attached again when it has one: the forms that follow rewrite
// the table, and an index left behind would disagree with it; false after
// a box.
bool ReopenDataTable(Program& program, const std::string& alias, const std::string& program_folder) {
  if (program.tables.Get(alias) != nullptr) return true;
  const store::TableSpec* spec = store::FindTable(alias);
  const std::string file = spec != nullptr ? spec->file : alias + ".dbf";
  xbase::ScopedSelection keep(program.tables);
  Status st = program.tables.Use(JoinPath(program_folder, file), alias, xbase::ShareMode::kExclusive);
  if (st.ok()) {
    st = program.tables.Get(alias)->AttachIndex();
    if (st.IsNotFound()) st = Status::Ok();  // a table without an index file
  }
  if (st.ok()) return true;
  program.ui.Stop("No se pudo abrir de nuevo la tabla " + alias + " despues de imprimir: " + st.message());
  return false;
}

}  // namespace

std::string ReportRunnerName() {
  const char* set = std::getenv(kReportRunnerVariable);
  if (set == nullptr || Trim(set).empty()) return kDefaultReportRunner;
  return set;
}

Status FindReportRunner(std::string* path) {
  return FindProgram(ReportRunnerName(), RunningProgramFolder(), path);
}

std::string ReportFileName(const std::optional<std::string>& name) {
  const std::string given = name ? *name : std::string(kNoReportName);
  return EndsWithFrx(given) ? given : given + kFrx;
}

bool RunReportCommand(Program& program, const std::string& mode, const std::optional<std::string>& name,
                      const std::string& program_folder) {
  ReportCommand command{mode, FolderWithSeparator(program_folder), ReportFileName(name)};
  xbase::Table* record = program.tables.Get(aliases::reporte);
  if (record == nullptr) {
    program.ui.Stop("La tabla de ordenes del programa de formatos (Report.dbf) no esta abierta");
    return false;
  }
  Status st = WriteReportCommand(*record, command);
  if (!st.ok()) {
    program.ui.Stop("No se pudo escribir la orden del programa de formatos en Report.dbf: " + st.message());
    return false;
  }
  std::string runner;
  st = FindReportRunner(&runner);
  if (st.ok()) st = program.ui.RunAndWait(runner, program_folder);
  if (!st.ok()) {
    program.ui.Stop("No se pudo ejecutar el programa de formatos: " + st.message());
    return false;
  }
  return true;
}

Status ListReportFormats(FileSystem& fs, const std::string& program_folder, std::vector<std::string>* names) {
  names->clear();
  std::vector<std::string> entries;
  VADREL_RETURN_IF_ERROR(fs.ListDir(program_folder, &entries));
  for (const std::string& entry : entries) {
    if (entry.size() > 4 && EndsWithFrx(entry) && !fs.IsDirectory(JoinPath(program_folder, entry)))
      names->push_back(entry);
  }
  std::sort(names->begin(), names->end());
  return Status::Ok();
}

bool ChooseReportFormat(Program& program, const std::string& program_folder, std::string* chosen) {
  *chosen = kNoReportName;
  ListChoice choice;
  const Status st = ListReportFormats(program.fs, program_folder, &choice.items);
  if (!st.ok()) {
    program.ui.Stop("No se pudo leer la carpeta de los formatos: " + st.message());
    return false;
  }
  if (choice.items.empty()) {
    program.ui.Info("No existen reportes");
    return true;
  }
  choice.caption = "Seleccionar Reporte";
  choice.label = "Reportes:";
  choice.button = "Salir";
  choice.bitmap_folder = program_folder;
  choice.bitmap = "ok.BMP";
  choice.tooltip = "Salir";
  const std::string picked = program.ui.ChooseFromList(choice);
  if (!picked.empty()) *chosen = picked;
  return true;
}

bool EditReportFormat(Program& program, const std::string& program_folder) {
  std::string chosen;
  if (!ChooseReportFormat(program, program_folder, &chosen)) return false;
  return RunReportCommand(program, kReportModeEdit, chosen, program_folder);
}

bool ReportForData(const std::string& data_name, ReportPrint* print) {
  struct Known {
    const char* data;
    const char* format;
  };
  static constexpr Known kKnown[] = {
      {"F15CAGS", "15CAGS.FRX"}, {"F15CAGSR", "15CAGSR.FRX"}, {"F15CGTO", "15CGTO.FRX"}};
  const std::string upper = ToUpperAscii(TrimRight(data_name));
  for (const Known& k : kKnown) {
    if (upper == k.data) {
      *print = {k.format, aliases::F15CAgs};
      return true;
    }
  }
  return false;
}

std::string DataTableOfFormat(const std::string& format) {
  const std::string upper = ToUpperAscii(Trim(format));
  if (upper == "15CAGS.FRX" || upper == "15CAGSR.FRX" || upper == "15CGTO.FRX") return aliases::F15CAgs;
  return "";
}

bool PrintReportFormat(Program& program, const std::string& data_name, const std::string& program_folder) {
  ReportPrint print;
  if (Trim(data_name).empty()) {
    if (!ChooseReportFormat(program, program_folder, &print.format)) return false;
    print.table = DataTableOfFormat(print.format);
  } else if (!ReportForData(data_name, &print)) {
    // Not one of the program's own data names: the name is the format's.
    print.format = data_name;
  }
  if (!print.table.empty() && !CloseDataTable(program, print.table)) {
    // Whatever the close left, the table is opened again for the program.
    (void)ReopenDataTable(program, print.table, program_folder);
    return false;
  }
  const bool printed = RunReportCommand(program, kReportModePrint, print.format, program_folder);
  const bool reopened = print.table.empty() || ReopenDataTable(program, print.table, program_folder);
  return printed && reopened;
}

}  // namespace vadrel::app
