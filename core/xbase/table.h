// Table: one open DBF file with its structural CDX index, as xBase programs
// use it: a current record, a controlling order, a key-range scope and a
// filter; deleted records are invisible to navigation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/date.h"
#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/xbase/dbf_format.h"
#include "core/xbase/index_file.h"

namespace vadrel::xbase {

enum class ShareMode { kShared, kExclusive };

class Table {
 public:
  // Lock positions shared with other xBase programs (tables with a
  // structural index): the header/append byte, and one byte per record
  // counting down from it.
  static constexpr uint64_t kHeaderLockOffset = 0x7FFFFFFE;
  // The byte that stands for the open itself: held shared by every shared
  // open and exclusively by an exclusive one, so the two modes exclude each
  // other between copies of the program.
  static constexpr uint64_t kOpenLockOffset = 0x7FFFFFFF;

  ~Table();

  // Creates a new table file (replacing an existing one) with the fields;
  // no index. InvalidArgument for a bad field list.
  static Status Create(FileSystem& fs, const std::string& path, std::vector<FieldDef> fields);

  // Opens a table; the file name is matched without regard to case. No index
  // is attached. Busy when the mode conflicts with another open of the file;
  // NotFound when missing; Corruption when the file is damaged.
  static Status Open(FileSystem& fs, const std::string& path, ShareMode mode,
                     std::unique_ptr<Table>* out);

  // Writes pending changes and releases locks. Also done by the destructor,
  // which cannot report failures.
  Status Close();

  // --- structure
  const std::string& path() const { return path_; }
  const std::vector<FieldDef>& fields() const { return header_.fields; }
  int FieldIndex(std::string_view name) const;  // case-insensitive; -1 when missing
  bool shared() const { return shared_; }

  // --- index
  // An index is kept current only while it is attached: records written
  // through a table opened without AttachIndex leave its tags behind, as
  // with any xBase program that opens its indexes by hand (a reindex
  // rebuilds them).
  // Attaches the structural index (same base name, ".cdx", any case): its
  // first tag becomes the controlling order and the table goes to the top.
  // NotFound when the index file does not exist.
  Status AttachIndex();
  bool has_index() const { return index_ != nullptr; }
  // Adds or replaces a tag in the structural index, creating the index when
  // missing, and builds its keys from the records. In shared mode it takes
  // the index lock.
  Status AddTag(const std::string& name, const std::string& key_expr,
                const std::string& for_expr = "! deleted()");
  int TagCount() const;
  std::vector<std::string> TagNames() const;
  // 0 selects record order; 1..TagCount() a tag. Keeps the current record.
  Status SetOrder(int order);
  Status SetOrder(const std::string& tag_name);
  int order() const { return order_; }

  // --- restriction
  // Scope: only keys from low to high (compared over the bounds' lengths)
  // of the controlling order are visible. Ignored in record order.
  void SetScope(std::optional<std::string> low, std::optional<std::string> high);
  void ClearScope() { SetScope(std::nullopt, std::nullopt); }
  using Filter = std::function<bool(const Table&)>;
  void SetFilter(Filter filter) { filter_ = std::move(filter); }
  void ClearFilter() { filter_ = nullptr; }

  // --- navigation (each first writes a pending change of the current record)
  Status GoTop();
  Status GoBottom();
  Status Skip(long count = 1);
  Status GoTo(uint32_t recno);  // goes to any record, deleted or not; past the end gives EOF
  // Positions on the first key starting with key_bytes (in the file's code
  // page) in the controlling order. *found tells whether it matched; when it
  // did not, soft leaves the table on the next greater key, otherwise at EOF.
  Status Seek(std::string_view key_bytes, bool soft, bool* found);
  // Seek helpers that build the key for numeric and date tags.
  Status SeekNumber(double value, bool soft, bool* found);
  bool Eof() const { return eof_; }
  bool Bof() const { return bof_; }
  uint32_t RecNo() const { return recno_; }
  uint32_t RecCount() const { return header_.record_count; }  // deleted included
  bool Deleted() const { return !eof_ && record_[0] == kDbfDeleted; }
  // Re-reads the record count and the current record (shared use).
  Status Refresh();

  // --- fields of the current record. Unknown names throw
  // std::invalid_argument (a programming error); at EOF the values are blank.
  std::string GetString(std::string_view field) const;  // UTF-8, trailing blanks removed
  std::string GetRaw(std::string_view field) const;     // the stored bytes
  double GetNumber(std::string_view field) const;
  Date GetDate(std::string_view field) const;
  bool GetLogical(std::string_view field) const;
  // Setters change the record buffer; it is written when the table moves,
  // commits or closes. In shared use a record not locked by this table is
  // locked for the write; when another user holds it the change is dropped
  // and the moving call returns Busy. InvalidArgument when the value does not fit the
  // field's type or width, or at EOF; nothing is changed then.
  Status PutString(std::string_view field, std::string_view utf8);
  Status PutNumber(std::string_view field, double value);
  Status PutDate(std::string_view field, Date value);
  Status PutLogical(std::string_view field, bool value);
  Status PutRaw(std::string_view field, std::string_view bytes);

  // --- records
  Status Append();  // a blank record, which becomes current (and locked when shared)
  Status Delete();
  Status Recall();
  Status Commit();  // writes the record buffer, the index and the header
  Status Pack();    // REQUIRES exclusive: removes deleted records for good
  Status Zap();     // REQUIRES exclusive: removes every record

  // --- locks (always granted in exclusive mode)
  Status LockRecord(uint32_t recno);  // Busy when another user holds it
  Status UnlockRecord(uint32_t recno);
  Status UnlockAll();
  bool IsLocked(uint32_t recno) const;

  // --- copies
  // Writes the non-deleted records, in record order, to a new table with the
  // same fields and no index.
  Status CopyTo(const std::string& dest_path);
  // Appends every non-deleted record of another table file, fields matched
  // by name (case-insensitive); fields missing on either side are skipped.
  Status AppendFrom(const std::string& source_path);

 private:
  Table(FileSystem& fs, std::string path, std::unique_ptr<File> file, bool shared);
  const FieldDef& Field(std::string_view name) const;
  Status ReadHeaderCount();
  Status WriteHeader();
  Status ReadRecord(uint32_t recno);
  void SetEof();
  Status FlushRecord();
  bool Visible() const;  // not deleted and accepted by the filter
  bool InScope(const std::string& key) const;
  Tag* OrderTag();
  // Record-order and index-order stepping to the next visible record.
  Status SkipRecordOrder(int direction);
  Status SkipIndexOrder(int direction);
  Status SettleIndex(std::set<CdxKey>::const_iterator it, int direction);
  Status BuildTagKeys(const Tag& tag, std::set<CdxKey>* keys);
  uint64_t RecordOffset(uint32_t recno) const {
    return header_.header_length + uint64_t{recno - 1} * header_.record_length;
  }

  FileSystem& fs_;
  std::string path_;
  std::unique_ptr<File> file_;
  bool shared_;
  DbfHeader header_;
  std::unordered_map<std::string, int> field_index_;
  std::unique_ptr<IndexFile> index_;
  int order_ = 0;
  std::optional<std::string> scope_low_, scope_high_;
  Filter filter_;

  std::string record_;  // current record buffer
  std::string stored_;  // the current record as on disk (for index updates)
  uint32_t recno_ = 0;
  bool eof_ = true, bof_ = true;
  bool dirty_ = false;          // record_ differs from stored_
  bool header_dirty_ = false;   // count or date to write
  std::set<uint32_t> locks_;
};

}  // namespace vadrel::xbase
