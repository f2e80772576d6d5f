// The "A Excel" export of a grid: its headers and the cells it shows,
// written to an .xlsx workbook of one sheet with libxlsxwriter.
#pragma once

#include <string>

#include "core/base/status.h"
#include "ui/kit/table_grid_model.h"

namespace vadrel::ui {

// Writes the grid's rows to path: row 1 holds the column headers, each
// following row one grid row. Number and position columns are written as
// numbers, other columns as the text the grid shows. Column widths follow
// the grid's (pixels / 7 characters).
Status ExportGridXlsx(const TableGridModel& model, const std::string& path,
                      const std::string& sheet_name);

}  // namespace vadrel::ui
