// The "A Excel" export of a grid: its headers and the cells it shows,
// written to an .xlsx workbook of one sheet with libxlsxwriter.
#pragma once

#include <string>

#include "core/base/status.h"
#include "app/program/program.h"
#include "ui/kit/table_grid_model.h"

namespace vadrel::ui {

class TableGrid;

// Writes the grid's rows to path: row 1 holds the column headers, each
// following row one grid row. Number and position columns are written as
// numbers, other columns as the text the grid shows. Column widths follow
// the grid's (pixels / 7 characters). The workbook is written beside path
// and renamed over it: an old file of that name stays whole on failure.
Status ExportGridXlsx(const TableGridModel& model, const std::string& path, const std::string& sheet_name);

// "A Excel": asks where to save (an .xlsx name gets its extension), writes
// the workbook and tells a failure with its reason. False when it failed.
bool ExportGridToExcel(app::Program& program, const TableGridModel& model, const std::string& sheet_name);

// Gives a grid the "A Excel" entry of its context menu.
void OfferExcelExport(TableGrid* grid, app::Program& program, const std::string& sheet_name);

}  // namespace vadrel::ui
