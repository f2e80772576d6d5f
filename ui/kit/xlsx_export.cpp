// Writes a grid's cells into a one-sheet workbook. libxlsxwriter builds the
// whole file on workbook_close, which reports whether it could be written.

#include "ui/kit/xlsx_export.h"

#include <QAction>
#include <xlsxwriter.h>

#include "core/base/file_system.h"
#include "ui/kit/table_grid.h"

namespace vadrel::ui {

namespace {

Status WriteWorkbook(const TableGridModel& model, const std::string& path, const std::string& sheet_name) {
  lxw_workbook* book = workbook_new(path.c_str());
  if (book == nullptr) return Status::IOError(path + ": cannot create the workbook");
  lxw_worksheet* sheet = workbook_add_worksheet(book, sheet_name.empty() ? nullptr : sheet_name.c_str());
  if (sheet == nullptr) {
    workbook_close(book);
    return Status::InvalidArgument(sheet_name + ": not a sheet name");
  }
  lxw_format* bold = workbook_add_format(book);
  format_set_bold(bold);
  const int columns = model.columnCount();
  for (int c = 0; c < columns; ++c) {
    const auto col = static_cast<lxw_col_t>(c);
    worksheet_set_column(sheet, col, col, model.column(c).width / 7.0, nullptr);
    worksheet_write_string(sheet, 0, col, model.column(c).header.toStdString().c_str(), bold);
  }
  for (int r = 0; r < model.rowCount(); ++r) {
    const auto row = static_cast<lxw_row_t>(r + 1);
    for (int c = 0; c < columns; ++c) {
      const auto col = static_cast<lxw_col_t>(c);
      const QModelIndex index = model.index(r, c);
      const char type = model.FieldType(c);
      if (type == 'N' || type == '#') {
        worksheet_write_number(sheet, row, col, model.data(index, Qt::EditRole).toDouble(), nullptr);
      } else {
        const std::string text = model.data(index, Qt::DisplayRole).toString().toStdString();
        worksheet_write_string(sheet, row, col, text.c_str(), nullptr);
      }
    }
  }
  const lxw_error error = workbook_close(book);
  if (error != LXW_NO_ERROR) return Status::IOError(path + ": " + lxw_strerror(error));
  return Status::Ok();
}

}  // namespace

Status ExportGridXlsx(const TableGridModel& model, const std::string& path, const std::string& sheet_name) {
  FileSystem& fs = *FileSystem::Default();
  const std::string temp = TempPathBeside(path);
  Status st = WriteWorkbook(model, temp, sheet_name);
  if (st.ok()) {
    // libxlsxwriter closes its file without syncing it.
    std::unique_ptr<File> file;
    st = fs.Open(temp, OpenMode::kReadWrite, &file);
    if (st.ok()) st = file->Sync();
  }
  if (st.ok()) st = RenameDurably(fs, temp, path);
  if (!st.ok() && fs.Exists(temp)) static_cast<void>(fs.Remove(temp));  // the failure told is the one above
  return st;
}

bool ExportGridToExcel(app::Program& program, const TableGridModel& model, const std::string& sheet_name) {
  FileChoice choice;
  choice.purpose = FileChoice::Purpose::kSave;
  choice.filter = "Libro de Excel | *.xlsx |";
  choice.title = "A Excel";
  choice.folder = program.working_folder;
  std::string path = program.ui.ChooseFile(choice);
  if (path.empty()) return true;
  if (!QString::fromStdString(path).endsWith(".xlsx", Qt::CaseInsensitive)) path += ".xlsx";
  Status st = ExportGridXlsx(model, path, sheet_name);
  if (st.ok()) return true;
  program.ui.Stop("No se pudo escribir el archivo " + path + ": " + st.message());
  return false;
}

void OfferExcelExport(TableGrid* grid, app::Program& program, const std::string& sheet_name) {
  auto* action = new QAction("A Excel", grid);
  action->setObjectName("excelExport");
  QObject::connect(action, &QAction::triggered, grid, [grid, &program, sheet_name] {
    if (grid->gridModel() != nullptr) ExportGridToExcel(program, *grid->gridModel(), sheet_name);
  });
  grid->addAction(action);
  grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace vadrel::ui
