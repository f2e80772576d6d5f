// TableUndo: what an edit of a reference table changed, so that when one of
// its writes fails the records it touched are put back and the table holds
// wholly what it held before (an edit of several records never stays half
// done). Records are remembered before they change; records the edit
// appends are deleted again, which hides them everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/status.h"

namespace vadrel::xbase {
class Table;
}

namespace vadrel::app {

class TableUndo {
 public:
  explicit TableUndo(xbase::Table& table) : table_(table) {}

  // Before the current record is changed: its fields and its deleted mark,
  // once per record (the first state is the one put back).
  void KeepCurrent();
  // Before an Append: a record that appears past the present count, blank,
  // came from that Append even when it failed half way.
  void BeforeAppend();
  // After an Append that succeeded: the new record goes again on Undo.
  void Appended(uint32_t recno);

  // Puts every kept record back and deletes the appended ones. The change
  // that failed is first written again, so the table's record buffer and its
  // file agree before the old contents go back over it. The failure of any
  // step, naming the table.
  Status Undo();

 private:
  struct Kept {
    uint32_t recno;
    bool deleted;
    std::vector<std::string> fields;  // stored bytes, in field order
  };
  bool Blank() const;

  xbase::Table& table_;
  std::vector<Kept> kept_;
  std::vector<uint32_t> appended_;
  bool appending_ = false;
  uint32_t count_before_append_ = 0;
};

}  // namespace vadrel::app
