// Importing rows of text values (the driver's CSV files) into a table of the
// open set, as one change: all the rows or none.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/base/status.h"
#include "app/program/program.h"

namespace vadrel::app {

// One row of a source, with the line it starts on (from 1).
struct ImportRow {
  int line = 0;
  std::vector<std::string> cells;
};

// Hands over the rows one at a time: true with *row filled; false at the
// end, or (with *error set) when the source cannot be read on.
using ImportSource = std::function<bool(ImportRow* row, Status* error)>;

// Appends the rows to the table open under alias as one append batch. The
// names of the header row pick the fields (without regard to case; blanks
// around a name are ignored). Each cell becomes its field's value: text (at
// most the field's width in Windows-1252), a number that fits the field, a
// date as dd/mm/yyyy, a logical as T, F, .T., .F., Y or N; an empty cell
// leaves the field blank. The first bad row refuses the import, naming
// source_name, the line and the field, and the table keeps exactly the
// records it had; so does any failure to write. *imported gets the count.
Status ImportRows(Program& program, const std::string& alias, const std::string& source_name,
                  const ImportRow& header, const ImportSource& rows, size_t* imported = nullptr);

}  // namespace vadrel::app
