// An open structural index (.cdx) of a table: every tag's keys held in
// memory in index order, loaded when the file changes and written back
// whole under the index lock, so other copies of the program see changes.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/xbase/cdx_format.h"
#include "core/xbase/dbf_format.h"
#include "core/xbase/key_expr.h"

namespace vadrel::xbase {

struct Tag {
  std::string name;      // upper case, as in the tag directory
  std::string key_text;  // key expression exactly as stored
  std::string for_text;  // condition exactly as stored
  KeyExpr key;
  ForExpr condition;
  std::set<CdxKey> keys;
};

class IndexFile {
 public:
  // The lock byte other xBase programs take on a .cdx while they use it.
  static constexpr uint64_t kLockOffset = 0x7FFFFFFE;

  ~IndexFile();

  // Opens an existing index and reads every tag. Tags whose key expression
  // or condition this engine cannot evaluate give NotSupported.
  static Status Open(FileSystem& fs, const std::string& path, const std::vector<FieldDef>& fields,
                     bool shared, std::unique_ptr<IndexFile>* out);
  // Creates (or empties) an index file with no tags.
  static Status Create(FileSystem& fs, const std::string& path, const std::vector<FieldDef>& fields,
                       bool shared, std::unique_ptr<IndexFile>* out);

  const std::string& path() const { return path_; }
  std::vector<Tag>& tags() { return tags_; }
  int FindTag(const std::string& name) const;  // 1-based; 0 when missing

  // Shared use: makes the keys current with the file (reloads when another
  // program changed it). A no-op for an exclusive index.
  Status Refresh();
  // Brackets a change of keys. Shared: takes the index lock and reloads;
  // EndWrite writes the file when keys changed and releases the lock.
  // Exclusive: changes are written by Flush (or EndWrite with flush=true).
  Status BeginWrite();
  Status EndWrite();
  Status Flush();  // writes pending changes

  // Moves one record's keys: old_record is the record as it was (nullptr for
  // a new record), new_record as it is now (nullptr when it disappears).
  void UpdateRecord(uint32_t recno, const char* old_record, const char* new_record);

  // Adds (or replaces) a tag built from keys. REQUIRES: inside Begin/EndWrite.
  Status SetTag(const std::string& name, const std::string& key_text, const std::string& for_text,
                std::set<CdxKey> keys);
  // Compiles a tag without adding it (for building its keys first).
  Status CompileTag(const std::string& name, const std::string& key_text,
                    const std::string& for_text, Tag* tag) const;
  // Removes every key (zap). REQUIRES: inside Begin/EndWrite.
  void ClearKeys();
  // Tells the index that tags() were changed directly (rebuilt keys).
  void MarkChanged() { dirty_ = true; }

 private:
  IndexFile(std::string path, std::unique_ptr<File> file, std::vector<FieldDef> fields, bool shared);
  Status Load();
  Status Write();

  std::string path_;
  std::unique_ptr<File> file_;
  std::vector<FieldDef> fields_;
  bool shared_;
  std::vector<Tag> tags_;
  uint32_t counter_ = 0;  // change counter of the loaded state
  bool dirty_ = false;
  int write_depth_ = 0;
};

}  // namespace vadrel::xbase
