// The open-table set: every table of the catalogue open for the whole run
// under its alias, in a fixed order and mode, with its index attached.
#pragma once

#include <string>

#include "core/base/ui.h"
#include "app/program/program.h"

namespace vadrel::app {

// Opens the set inside the progress meter ("Abriendo Archivos...",
// "Please, wait"). On failure shows the code-1 box and returns false; the
// caller then ends the program.
bool OpenAllTables(Program& program);

// The work of the meter: opens the 14 tables one by one, advancing the bar
// (total 14) after each. A table whose index file is missing or damaged has
// its index rebuilt. Returns false at the first table that cannot be
// opened, with the reason in *why.
bool OpenTablesWithProgress(Program& program, Progress& bar, Status* why = nullptr);

// Opens the startup record shared under the alias "Inicia".
Status OpenStartupRecord(Program& program);

// Restricts a table's controlling order to keys from low to high and goes to
// the first record in range. An empty range gives false and, when
// clear_when_empty, lifts the restriction again (the table stands on its
// first record); otherwise the table is left at end of file.
bool RestrictToKeyRange(Program& program, const std::string& alias, const std::string& low,
                   const std::string& high, bool clear_when_empty);
// Lifts the restriction and goes to the first record.
bool LiftKeyRange(Program& program, const std::string& alias);
// The order part of marking a browse's sorted column: makes tag `order`
// (1 = the first) the controlling order of the alias.
Status UseBrowseOrder(Program& program, int order, const std::string& alias);

}  // namespace vadrel::app
