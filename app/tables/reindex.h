// The rebuild of every index file: packs the seven indexed tables and
// builds their tags anew, showing its progress in the reindex dialog.
#pragma once

#include <string>

#include "core/base/ui.h"
#include "app/program/program.h"

namespace vadrel::app {

// What the reindex dialog shows while the rebuild runs.
class ReindexDisplay {
 public:
  virtual ~ReindexDisplay() = default;
  virtual void SetStatus(const std::string& text) = 0;     // top line
  virtual void SetTableText(const std::string& text) = 0;  // second line
  virtual Progress& overall() = 0;                         // one step per table
  virtual Progress& table() = 0;                           // tags of the current table
};

// HASREINDEXACION: closes every table, deletes the working folder's index files, then for
// Tablas, Con_Tab, TCongres, Con_TCon, TIndices, F15CAgs and Presup in turn
// opens the table exclusively, removes its deleted records and builds its
// tags. A table that cannot be opened shows the code-3 box and stops the
// rebuild with "ERROR EN EL PROCESO <table>" as status. Either way the
// startup record is opened again. Returns true when every table was rebuilt.
[[nodiscard]] bool ReindexAllTables(Program& program, ReindexDisplay& display);

}  // namespace vadrel::app
