// Putting back the records of a failed reference-table edit: the kept
// records rewritten field by field with their deleted marks, the appended
// ones deleted, each committed.

#include "app/reference/table_undo.h"

#include <algorithm>

#include "core/xbase/table.h"

namespace vadrel::app {

void TableUndo::KeepCurrent() {
  if (table_.Eof()) return;
  const uint32_t recno = table_.RecNo();
  for (const Kept& k : kept_) {
    if (k.recno == recno) return;
  }
  Kept k{recno, table_.Deleted(), {}};
  for (const xbase::FieldDef& f : table_.fields()) k.fields.push_back(table_.GetRaw(f.name));
  kept_.push_back(std::move(k));
}

void TableUndo::BeforeAppend() {
  appending_ = true;
  count_before_append_ = table_.RecCount();
}

void TableUndo::Appended(uint32_t recno) {
  appending_ = false;
  appended_.push_back(recno);
}

bool TableUndo::Blank() const {
  for (const xbase::FieldDef& f : table_.fields()) {
    const std::string raw = table_.GetRaw(f.name);
    if (raw.find_first_not_of(' ') != std::string::npos) return false;
  }
  return true;
}

Status TableUndo::Undo() {
  // The write that failed is still pending in the record buffer; until it is
  // written the table will not move. Written now, the file and the buffer
  // agree again, and the old contents below replace it.
  VADREL_RETURN_IF_ERROR(table_.Commit());
  // An Append that failed after its record reached the file: that record is
  // blank, past the count taken before.
  if (appending_) {
    VADREL_RETURN_IF_ERROR(table_.Refresh());
    for (uint32_t r = table_.RecCount(); r > count_before_append_; --r) {
      if (std::find(appended_.begin(), appended_.end(), r) != appended_.end()) continue;
      VADREL_RETURN_IF_ERROR(table_.GoTo(r));
      if (!table_.Eof() && !table_.Deleted() && Blank()) appended_.push_back(r);
    }
  }
  for (auto it = kept_.rbegin(); it != kept_.rend(); ++it) {
    VADREL_RETURN_IF_ERROR(table_.GoTo(it->recno));
    const std::vector<xbase::FieldDef>& fields = table_.fields();
    for (size_t i = 0; i < fields.size() && i < it->fields.size(); ++i)
      VADREL_RETURN_IF_ERROR(table_.PutRaw(fields[i].name, it->fields[i]));
    if (it->deleted != table_.Deleted()) {
      VADREL_RETURN_IF_ERROR(it->deleted ? table_.Delete() : table_.Recall());
    }
    VADREL_RETURN_IF_ERROR(table_.Commit());
  }
  for (uint32_t recno : appended_) {
    VADREL_RETURN_IF_ERROR(table_.GoTo(recno));
    VADREL_RETURN_IF_ERROR(table_.Delete());
    VADREL_RETURN_IF_ERROR(table_.Commit());
  }
  return table_.UnlockAll();
}

}  // namespace vadrel::app
