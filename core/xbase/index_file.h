// An open structural index (.cdx) of a table: its tags, compiled against the
// table's fields, and their trees read and changed page by page through a
// cache (xbase/cdx_tree.h). Shared use follows the xBase conventions: the
// shared index lock while pages are read, the exclusive one while they are
// written, and the change counter in the file header to notice another
// program's changes. The "in change" mark in the header (cdx_format.h) is on
// the disk from before the table is touched until table and index are both
// written; a file found with it may not match its table and is rebuilt.
// Locking and marks in full: doc/locking.md.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/xbase/cdx_format.h"
#include "core/xbase/cdx_tree.h"
#include "core/xbase/dbf_format.h"
#include "core/xbase/key_expr.h"

namespace vadrel::xbase {

// What a tag is made of, as its header stores it.
struct TagDef {
  std::string name;
  std::string key_text;
  std::string for_text;
};

struct Tag {
  std::string name;      // upper case, as in the tag directory
  std::string key_text;  // key expression exactly as stored
  std::string for_text;  // condition exactly as stored
  KeyExpr key;
  ForExpr condition;
  CdxTreeRef tree;
};

class IndexFile {
 public:
  // The lock byte other xBase programs take on a .cdx while they use it.
  static constexpr uint64_t kLockOffset = 0x7FFFFFFE;

  ~IndexFile();

  // Opens an existing index and reads its tag list; keys are read when a
  // search needs their pages. Corruption naming the file for a damaged
  // header or directory, or for a tag whose expression does not compile
  // against the fields (a damaged text); NotSupported for a sound expression
  // this engine does not evaluate.
  static Status Open(FileSystem& fs, const std::string& path, const std::vector<FieldDef>& fields,
                     bool shared, std::unique_ptr<IndexFile>* out);

  // Computes every tag's keys in index order (one run per tag).
  using KeyBuilder = std::function<Status(const std::vector<Tag>& tags, std::vector<CdxKeyRun>* keys)>;

  // Writes a whole new index at path with these tags and opens it. The tags
  // are compiled first (InvalidArgument or NotSupported naming the file and
  // tag). Exclusive: built beside the final name, synced and renamed over
  // it, so a stop leaves the old file or the new one. Shared (other copies
  // may have the file open): written in place under the exclusive index
  // lock, carrying the change mark until it is whole. after_tag(n) is called
  // once the n-th tag (from 1) is built.
  static Status Create(FileSystem& fs, const std::string& path, const std::vector<FieldDef>& fields,
                       bool shared, const std::vector<TagDef>& tags, const KeyBuilder& keys,
                       const std::function<void(int)>& after_tag, std::unique_ptr<IndexFile>* out);

  const std::string& path() const { return path_; }
  const std::vector<Tag>& tags() const { return tags_; }
  std::vector<TagDef> TagDefs() const;
  int FindTag(const std::string& name) const;  // 1-based; 0 when missing
  // Compiles a tag against the fields without adding it.
  Status CompileTag(const std::string& name, const std::string& key_text, const std::string& for_text,
                    Tag* tag) const;

  // The keys may not match the table: the file carried the change mark when
  // it was read (a program stopped part-way), or a change of this copy
  // failed after the mark was written. Rebuild() puts it right.
  bool needs_rebuild() const { return needs_rebuild_; }
  // Builds every tag again from keys() and writes the file in place, under
  // the exclusive index lock and the change mark.
  Status Rebuild(const KeyBuilder& keys);

  // --- Reading. Shared: BeginRead takes the shared lock and, when another
  // program changed the file, drops the cached pages and reads the tag list
  // again (*reloaded). Exclusive: no lock. Calls nest.
  Status BeginRead(bool* reloaded);
  void EndRead();
  // The nearest key of tag `order` (1-based) to the probe; see CdxPages::Find.
  Status Find(int order, std::string_view probe, uint32_t probe_recno, CdxPages::Bound bound, CdxKey* out,
              bool* found);

  // --- Changing. Shared: BeginWrite takes the exclusive lock (and reloads
  // like BeginRead); changes stay in the cache until EndWrite. Exclusive:
  // changes stay in the cache until Flush. Calls nest.
  Status BeginWrite(bool* reloaded);
  // Moves one record's keys: old_record as it was (nullptr for a new
  // record), new_record as it is now (nullptr when it goes).
  Status UpdateRecord(uint32_t recno, const char* old_record, const char* new_record);
  // Adds keys to tag `order` (1-based); keys sorted in index order.
  Status AddKeys(int order, const CdxKeyRun& keys);
  bool changed() const { return pages_ && pages_->dirty(); }
  // Something to write at the next Flush: changed pages, or the mark to take off.
  bool pending() const { return !needs_rebuild_ && (changed() || marked_on_disk_); }
  // Puts the change mark on the file (once per change) before the table is
  // written: from here until the change is written whole, a stop leaves a
  // file that is rebuilt. durable: synced too, so that not even a power
  // cut can bring the table's change onto the disk without the mark.
  Status MarkChanging(bool durable);
  // Shared, at the outermost EndWrite: writes the changed pages, clears the
  // mark, moves the counter on and frees the lock. durable: first syncs the
  // table file and then the index, so the records and pages are on the disk
  // before the mark goes. A single record's change is safe from a stopped
  // program without syncs; Table::Commit is where it becomes durable.
  Status EndWrite(File& table, bool durable);
  // Exclusive: the same writing, at a commit or close.
  Status Flush(File& table, bool durable = true);
  // Syncs the index file (a commit of a shared table).
  Status Sync() { return file_->Sync(); }
  // After a failed change: the cached changes are dropped and the tag list
  // is read again at the next use; once the mark is on the disk the index
  // needs a rebuild (nothing says how far the change got).
  void Abandon();

  // The mark alone, on an index file this table does not hold open (a pack
  // or zap of a table opened without its index).
  static Status MarkFile(FileSystem& fs, const std::string& path);

 private:
  IndexFile(std::string path, std::unique_ptr<File> file, std::vector<FieldDef> fields, bool shared);
  // Reads the tag list and resets the page cache. A file with the mark sets
  // needs_rebuild_.
  Status Load();
  // Reads the counter and the mark; reloads when the counter moved.
  Status CheckHeader(bool* reloaded);
  Status WriteOut(File& table, bool durable);
  // Clears the mark and moves the counter on (after everything was written).
  Status Unmark();
  Status WriteImage(const std::vector<Tag>& tags, const KeyBuilder& keys,
                    const std::function<void(int)>& after_tag);

  std::string path_;
  std::unique_ptr<File> file_;
  std::vector<FieldDef> fields_;
  bool shared_;
  std::vector<Tag> tags_;
  std::unique_ptr<CdxPages> pages_;
  uint32_t counter_ = 0;         // change counter of the loaded state
  bool stale_ = false;           // the tag list must be read again before use
  bool marked_on_disk_ = false;  // this copy put the mark on the file
  bool needs_rebuild_ = false;
  int read_depth_ = 0;
  int write_depth_ = 0;
};

}  // namespace vadrel::xbase
