// Table operations over a DBF file and its structural index: opening modes,
// navigation in record or index order, the record buffer, appends, deletes,
// pack and zap, record locks, and copies between tables.

#include "core/xbase/table.h"

#include <algorithm>
#include <stdexcept>

#include "core/base/coding.h"
#include "core/base/text.h"

namespace vadrel::xbase {

namespace {

constexpr uint32_t kMaxRecords = 0x7FFFFFFE / 2;  // data must stay below the lock bytes

std::string Today3() {
  Date t = Today();
  std::string d(3, '\0');
  d[0] = static_cast<char>(t.year() - 1900);
  d[1] = static_cast<char>(t.month());
  d[2] = static_cast<char>(t.day());
  return d;
}

}  // namespace

Table::Table(FileSystem& fs, std::string path, std::unique_ptr<File> file, bool shared)
    : fs_(fs), path_(std::move(path)), file_(std::move(file)), shared_(shared) {}

Table::~Table() { Close(); }

Status Table::Create(FileSystem& fs, const std::string& path, std::vector<FieldDef> fields) {
  VADREL_RETURN_IF_ERROR(NormalizeFields(&fields));
  DbfHeader header;
  Date t = Today();
  header.year = t.year();
  header.month = t.month();
  header.day = t.day();
  header.fields = std::move(fields);
  std::string bytes = EncodeDbfHeader(header);
  bytes.push_back(kDbfEndOfFile);
  return ReplaceFile(fs, path, bytes);
}

Status Table::Open(FileSystem& fs, const std::string& path, ShareMode mode,
                   std::unique_ptr<Table>* out) {
  std::string real;
  VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs, path, &real));
  if (real.empty()) return Status::NotFound(path + ": no such table");
  std::unique_ptr<File> file;
  bool shared = mode == ShareMode::kShared;
  Status opened = fs.Open(real, OpenMode::kReadWrite, &file);
  // A file the user may only read (an archive on a read-only disk) still
  // opens shared; writing to it then fails with the system's reason.
  if (opened.IsIOError() && shared) opened = fs.Open(real, OpenMode::kReadOnly, &file);
  VADREL_RETURN_IF_ERROR(opened);
  Status st = file->Lock(kOpenLockOffset, 1, shared ? LockKind::kShared : LockKind::kExclusive);
  if (st.IsBusy()) {
    return Status::Busy(real + (shared ? ": opened exclusively by another user"
                                       : ": in use by another user"));
  }
  VADREL_RETURN_IF_ERROR(st);
  std::unique_ptr<Table> table(new Table(fs, real, std::move(file), shared));
  uint64_t size = 0;
  VADREL_RETURN_IF_ERROR(table->file_->Size(&size));
  std::string fixed(kDbfHeaderSize, '\0');
  size_t got = 0;
  VADREL_RETURN_IF_ERROR(table->file_->Read(0, fixed.size(), fixed.data(), &got));
  fixed.resize(got);
  VADREL_RETURN_IF_ERROR(DecodeDbfFixedPart(real, fixed, &table->header_));
  if (table->header_.header_length > size)
    return Status::Corruption(real + ": header longer than the file");
  std::string head(table->header_.header_length, '\0');
  VADREL_RETURN_IF_ERROR(table->file_->ReadExact(0, head.size(), head.data()));
  VADREL_RETURN_IF_ERROR(DecodeDbfHeader(real, head, size, &table->header_));
  uint64_t needed = table->header_.header_length +
                    uint64_t{table->header_.record_count} * table->header_.record_length;
  if (needed > size) {
    return Status::Corruption(real + ": the header counts " +
                              std::to_string(table->header_.record_count) +
                              " records but the file is too short for them");
  }
  for (size_t i = 0; i < table->header_.fields.size(); ++i)
    table->field_index_[table->header_.fields[i].name] = static_cast<int>(i);
  table->record_.assign(table->header_.record_length, ' ');
  table->stored_ = table->record_;
  VADREL_RETURN_IF_ERROR(table->GoTop());
  *out = std::move(table);
  return Status::Ok();
}

Status Table::Close() {
  if (!file_) return Status::Ok();
  Status st = FlushRecord();
  if (index_) {
    Status ist = index_->Flush();
    if (st.ok()) st = ist;
  }
  if (header_dirty_) {
    Status hst = WriteHeader();
    if (st.ok()) st = hst;
  }
  UnlockAll();
  index_.reset();
  file_.reset();
  return st;
}

// ---------------------------------------------------------------------------
// Structure and header

int Table::FieldIndex(std::string_view name) const {
  auto it = field_index_.find(UpperName(std::string(name)));
  return it == field_index_.end() ? -1 : it->second;
}

const FieldDef& Table::Field(std::string_view name) const {
  int i = FieldIndex(name);
  if (i < 0) throw std::invalid_argument(path_ + ": no field named " + std::string(name));
  return header_.fields[static_cast<size_t>(i)];
}

Status Table::ReadHeaderCount() {
  std::string buf(4, '\0');
  VADREL_RETURN_IF_ERROR(file_->ReadExact(4, 4, buf.data()));
  uint32_t count = GetLe32(Bytes(buf), 0);
  if (count != header_.record_count) {
    uint64_t size = 0;
    VADREL_RETURN_IF_ERROR(file_->Size(&size));
    if (header_.header_length + uint64_t{count} * header_.record_length > size)
      return Status::Corruption(path_ + ": record count " + std::to_string(count) + " beyond the file");
    header_.record_count = count;
  }
  return Status::Ok();
}

Status Table::WriteHeader() {
  std::string buf = Today3() + std::string(4, '\0');  // bytes 1-7: date and record count
  PutLe32(MutableBytes(buf), 3, header_.record_count);
  VADREL_RETURN_IF_ERROR(file_->Write(1, buf.data(), buf.size()));
  char flags = static_cast<char>(header_.flags);
  VADREL_RETURN_IF_ERROR(file_->Write(28, &flags, 1));
  header_dirty_ = false;
  return Status::Ok();
}

// ---------------------------------------------------------------------------
// Index and orders

Status Table::AttachIndex() {
  VADREL_RETURN_IF_ERROR(FlushRecord());
  std::string cdx;
  VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs_, ReplaceExtension(path_, ".cdx"), &cdx));
  if (cdx.empty()) return Status::NotFound(ReplaceExtension(path_, ".cdx") + ": no such index");
  std::unique_ptr<IndexFile> index;
  VADREL_RETURN_IF_ERROR(IndexFile::Open(fs_, cdx, header_.fields, shared_, &index));
  index_ = std::move(index);
  order_ = index_->tags().empty() ? 0 : 1;
  return GoTop();
}

Status Table::BuildTagKeys(const Tag& tag, std::set<CdxKey>* keys) {
  keys->clear();
  const uint32_t per_chunk = std::max<uint32_t>(1, (1u << 20) / header_.record_length);
  std::string chunk;
  for (uint32_t first = 1; first <= header_.record_count; first += per_chunk) {
    uint32_t n = std::min(per_chunk, header_.record_count - first + 1);
    chunk.resize(size_t{n} * header_.record_length);
    VADREL_RETURN_IF_ERROR(file_->ReadExact(RecordOffset(first), chunk.size(), chunk.data()));
    for (uint32_t i = 0; i < n; ++i) {
      const char* rec = chunk.data() + size_t{i} * header_.record_length;
      if (!tag.condition.Evaluate(rec)) continue;
      keys->emplace_hint(keys->end(), CdxKey{tag.key.Evaluate(rec), first + i});
    }
  }
  return Status::Ok();
}

Status Table::AddTag(const std::string& name, const std::string& key_expr,
                     const std::string& for_expr) {
  VADREL_RETURN_IF_ERROR(FlushRecord());
  if (!index_) {
    std::string cdx;
    VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs_, ReplaceExtension(path_, ".cdx"), &cdx));
    std::unique_ptr<IndexFile> index;
    if (!cdx.empty()) {
      VADREL_RETURN_IF_ERROR(IndexFile::Open(fs_, cdx, header_.fields, shared_, &index));
    } else {
      VADREL_RETURN_IF_ERROR(IndexFile::Create(fs_, ReplaceExtension(path_, ".cdx"), header_.fields,
                                               shared_, &index));
    }
    index_ = std::move(index);
    if (!(header_.flags & kDbfFlagStructuralCdx)) {
      header_.flags |= kDbfFlagStructuralCdx;
      VADREL_RETURN_IF_ERROR(WriteHeader());
    }
  }
  Tag tag;
  VADREL_RETURN_IF_ERROR(index_->CompileTag(name, key_expr, for_expr, &tag));
  VADREL_RETURN_IF_ERROR(index_->BeginWrite());
  VADREL_RETURN_IF_ERROR(ReadHeaderCount());
  std::set<CdxKey> keys;
  Status st = BuildTagKeys(tag, &keys);
  if (st.ok()) st = index_->SetTag(name, key_expr, for_expr, std::move(keys));
  Status end = index_->EndWrite();
  VADREL_RETURN_IF_ERROR(st);
  VADREL_RETURN_IF_ERROR(end);
  VADREL_RETURN_IF_ERROR(index_->Flush());
  order_ = index_->FindTag(name);
  return GoTop();
}

int Table::TagCount() const { return index_ ? static_cast<int>(index_->tags().size()) : 0; }

std::vector<std::string> Table::TagNames() const {
  std::vector<std::string> names;
  if (index_) {
    for (const Tag& t : index_->tags()) names.push_back(t.name);
  }
  return names;
}

Status Table::SetOrder(int order) {
  if (order < 0 || order > TagCount())
    return Status::InvalidArgument(path_ + ": no order " + std::to_string(order));
  VADREL_RETURN_IF_ERROR(FlushRecord());
  order_ = order;
  return Status::Ok();
}

Status Table::SetOrder(const std::string& tag_name) {
  int n = index_ ? index_->FindTag(tag_name) : 0;
  if (n == 0) return Status::NotFound(path_ + ": no tag named " + tag_name);
  return SetOrder(n);
}

Tag* Table::OrderTag() {
  if (order_ == 0 || !index_ || order_ > TagCount()) return nullptr;
  return &index_->tags()[static_cast<size_t>(order_ - 1)];
}

void Table::SetScope(std::optional<std::string> low, std::optional<std::string> high) {
  scope_low_ = std::move(low);
  scope_high_ = std::move(high);
}

bool Table::InScope(const std::string& key) const {
  if (scope_low_ && key.compare(0, scope_low_->size(), *scope_low_) < 0) return false;
  if (scope_high_ && key.compare(0, scope_high_->size(), *scope_high_) > 0) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Navigation

Status Table::ReadRecord(uint32_t recno) {
  VADREL_RETURN_IF_ERROR(file_->ReadExact(RecordOffset(recno), record_.size(), record_.data()));
  stored_ = record_;
  recno_ = recno;
  eof_ = false;
  return Status::Ok();
}

void Table::SetEof() {
  record_.assign(header_.record_length, ' ');
  stored_ = record_;
  recno_ = header_.record_count + 1;
  eof_ = true;
}

bool Table::Visible() const {
  if (record_[0] == kDbfDeleted) return false;
  return !filter_ || filter_(*this);
}

Status Table::Refresh() {
  if (!shared_) return Status::Ok();
  VADREL_RETURN_IF_ERROR(ReadHeaderCount());
  if (index_) VADREL_RETURN_IF_ERROR(index_->Refresh());
  if (!eof_ && !dirty_ && recno_ <= header_.record_count) return ReadRecord(recno_);
  return Status::Ok();
}

Status Table::GoTop() {
  VADREL_RETURN_IF_ERROR(FlushRecord());
  VADREL_RETURN_IF_ERROR(Refresh());
  bof_ = false;
  Tag* tag = OrderTag();
  Status st;
  if (tag == nullptr) {
    recno_ = 0;
    st = SkipRecordOrder(+1);
  } else {
    auto it = scope_low_ ? tag->keys.lower_bound(CdxKey{*scope_low_, 0}) : tag->keys.begin();
    st = SettleIndex(it, +1);
  }
  if (eof_) bof_ = true;
  return st;
}

Status Table::GoBottom() {
  VADREL_RETURN_IF_ERROR(FlushRecord());
  VADREL_RETURN_IF_ERROR(Refresh());
  bof_ = false;
  Tag* tag = OrderTag();
  Status st;
  if (tag == nullptr) {
    recno_ = header_.record_count + 1;
    st = SkipRecordOrder(-1);
  } else {
    auto it = tag->keys.end();
    if (scope_high_) {
      std::string past = *scope_high_;
      past.resize(std::max<size_t>(past.size(), tag->key.length()), '\xFF');
      it = tag->keys.upper_bound(CdxKey{past, UINT32_MAX});
    }
    st = SettleIndex(it, -1);
  }
  if (bof_) {  // nothing visible
    bof_ = true;
    SetEof();
  }
  return st;
}

Status Table::GoTo(uint32_t recno) {
  VADREL_RETURN_IF_ERROR(FlushRecord());
  VADREL_RETURN_IF_ERROR(Refresh());
  bof_ = false;
  if (recno == 0 || recno > header_.record_count) {
    SetEof();
    return Status::Ok();
  }
  return ReadRecord(recno);
}

// Steps from recno_ in direction until a visible record; past the end gives
// EOF, before the start gives BOF (the caller decides where BOF stands).
Status Table::SkipRecordOrder(int direction) {
  uint32_t count = header_.record_count;
  int64_t r = int64_t{recno_} + direction;
  while (r >= 1 && r <= count) {
    VADREL_RETURN_IF_ERROR(ReadRecord(static_cast<uint32_t>(r)));
    if (Visible()) return Status::Ok();
    r += direction;
  }
  if (direction > 0) {
    SetEof();
  } else {
    bof_ = true;
  }
  return Status::Ok();
}

// Moves from the key position it in direction (for -1, it is one past the
// candidate) to the first visible record in scope.
Status Table::SettleIndex(std::set<CdxKey>::const_iterator it, int direction) {
  Tag* tag = OrderTag();
  if (direction > 0) {
    for (; it != tag->keys.end(); ++it) {
      if (!InScope(it->bytes)) break;
      if (it->recno == 0 || it->recno > header_.record_count) continue;  // another user's leftovers
      VADREL_RETURN_IF_ERROR(ReadRecord(it->recno));
      if (Visible()) return Status::Ok();
    }
    SetEof();
    return Status::Ok();
  }
  while (it != tag->keys.begin()) {
    --it;
    if (!InScope(it->bytes)) break;
    if (it->recno == 0 || it->recno > header_.record_count) continue;
    VADREL_RETURN_IF_ERROR(ReadRecord(it->recno));
    if (Visible()) return Status::Ok();
  }
  bof_ = true;
  return Status::Ok();
}

Status Table::SkipIndexOrder(int direction) {
  Tag* tag = OrderTag();
  if (eof_) {
    if (direction > 0) return Status::Ok();
    auto it = tag->keys.end();
    if (scope_high_) {
      std::string past = *scope_high_;
      past.resize(std::max<size_t>(past.size(), tag->key.length()), '\xFF');
      it = tag->keys.upper_bound(CdxKey{past, UINT32_MAX});
    }
    return SettleIndex(it, -1);
  }
  CdxKey current{tag->key.Evaluate(stored_.data()), recno_};
  if (direction > 0) return SettleIndex(tag->keys.upper_bound(current), +1);
  return SettleIndex(tag->keys.lower_bound(current), -1);
}

Status Table::Skip(long count) {
  VADREL_RETURN_IF_ERROR(FlushRecord());
  VADREL_RETURN_IF_ERROR(Refresh());
  bof_ = false;
  int direction = count >= 0 ? 1 : -1;
  long steps = count >= 0 ? count : -count;
  if (count == 0) return eof_ ? Status::Ok() : ReadRecord(recno_);
  for (long i = 0; i < steps; ++i) {
    uint32_t before = recno_;
    bool was_eof = eof_;
    Status st = OrderTag() ? SkipIndexOrder(direction) : SkipRecordOrder(direction);
    VADREL_RETURN_IF_ERROR(st);
    if (eof_ && direction > 0) break;
    if (bof_) {
      // Before the first record: stay on the first visible one, flagged BOF.
      if (was_eof) {
        SetEof();
      } else {
        VADREL_RETURN_IF_ERROR(ReadRecord(before));
      }
      break;
    }
  }
  return Status::Ok();
}

Status Table::Seek(std::string_view key_bytes, bool soft, bool* found) {
  *found = false;
  VADREL_RETURN_IF_ERROR(FlushRecord());
  VADREL_RETURN_IF_ERROR(Refresh());
  bof_ = false;
  Tag* tag = OrderTag();
  if (tag == nullptr) return Status::InvalidArgument(path_ + ": seek needs a controlling order");
  std::string want(key_bytes);
  VADREL_RETURN_IF_ERROR(SettleIndex(tag->keys.lower_bound(CdxKey{want, 0}), +1));
  if (eof_) return Status::Ok();
  const std::string key = tag->key.Evaluate(stored_.data());
  *found = key.compare(0, want.size(), want) == 0;
  if (!*found && !soft) SetEof();
  return Status::Ok();
}

Status Table::SeekNumber(double value, bool soft, bool* found) {
  return Seek(EncodeNumericKey(value), soft, found);
}

// ---------------------------------------------------------------------------
// Fields

std::string Table::GetRaw(std::string_view field) const {
  const FieldDef& f = Field(field);
  return record_.substr(f.offset, f.width);
}

std::string Table::GetString(std::string_view field) const {
  return Cp1252ToUtf8(TrimRight(GetRaw(field)));
}

double Table::GetNumber(std::string_view field) const {
  const FieldDef& f = Field(field);
  return DecodeNumber(record_.data() + f.offset, f.width);
}

Date Table::GetDate(std::string_view field) const {
  std::optional<Date> d = Date::FromDtos(GetRaw(field));
  return d ? *d : Date();
}

bool Table::GetLogical(std::string_view field) const {
  char c = GetRaw(field)[0];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

Status Table::PutRaw(std::string_view field, std::string_view bytes) {
  const FieldDef& f = Field(field);
  if (eof_) return Status::InvalidArgument(path_ + ": no current record to write " + f.name);
  std::string value(bytes.substr(0, f.width));
  value.resize(f.width, ' ');
  record_.replace(f.offset, f.width, value);
  dirty_ = dirty_ || record_ != stored_;
  return Status::Ok();
}

Status Table::PutString(std::string_view field, std::string_view utf8) {
  const FieldDef& f = Field(field);
  if (f.type != 'C') return Status::InvalidArgument(path_ + ": field " + f.name + " is not text");
  return PutRaw(field, Utf8ToCp1252(utf8));  // longer text is cut to the width, as xBase does
}

Status Table::PutNumber(std::string_view field, double value) {
  const FieldDef& f = Field(field);
  if (f.type != 'N' && f.type != 'F')
    return Status::InvalidArgument(path_ + ": field " + f.name + " is not a number");
  std::string text;
  Status st = EncodeNumber(value, f.width, f.decimals, &text);
  if (!st.ok()) return Status::InvalidArgument(path_ + ": field " + f.name + ": " + st.message());
  return PutRaw(field, text);
}

Status Table::PutDate(std::string_view field, Date value) {
  const FieldDef& f = Field(field);
  if (f.type != 'D') return Status::InvalidArgument(path_ + ": field " + f.name + " is not a date");
  return PutRaw(field, value.ToDtos());
}

Status Table::PutLogical(std::string_view field, bool value) {
  const FieldDef& f = Field(field);
  if (f.type != 'L') return Status::InvalidArgument(path_ + ": field " + f.name + " is not logical");
  return PutRaw(field, value ? "T" : "F");
}

// ---------------------------------------------------------------------------
// Records

Status Table::FlushRecord() {
  if (!dirty_) return Status::Ok();
  if (eof_) {
    dirty_ = false;
    return Status::Ok();
  }
  bool auto_lock = shared_ && !IsLocked(recno_);
  if (auto_lock) {
    Status st = LockRecord(recno_);
    if (!st.ok()) {
      // Another user holds the record: the change is dropped and reported,
      // so the table does not stay stuck on a write it can never make.
      record_ = stored_;
      dirty_ = false;
      return st;
    }
  }
  Status st = index_ ? index_->BeginWrite() : Status::Ok();
  if (st.ok()) {
    st = file_->Write(RecordOffset(recno_), record_.data(), record_.size());
    if (st.ok() && index_) index_->UpdateRecord(recno_, stored_.data(), record_.data());
    Status end = index_ ? index_->EndWrite() : Status::Ok();
    if (st.ok()) st = end;
  }
  if (st.ok()) {
    stored_ = record_;
    dirty_ = false;
  }
  if (auto_lock) UnlockRecord(recno_);
  return st;
}

Status Table::Append() {
  VADREL_RETURN_IF_ERROR(FlushRecord());
  if (shared_) {
    VADREL_RETURN_IF_ERROR(UnlockAll());
    Status st = file_->Lock(kHeaderLockOffset, 1, LockKind::kExclusive);
    if (st.IsBusy()) return Status::Busy(path_ + ": another user is adding a record");
    VADREL_RETURN_IF_ERROR(st);
  }
  Status st = shared_ ? ReadHeaderCount() : Status::Ok();
  uint32_t recno = header_.record_count + 1;
  if (st.ok() && recno > kMaxRecords) st = Status::InvalidArgument(path_ + ": table is full");
  std::string blank(header_.record_length, ' ');
  if (st.ok()) {
    std::string bytes = blank;
    bytes.push_back(kDbfEndOfFile);
    st = file_->Write(RecordOffset(recno), bytes.data(), bytes.size());
  }
  if (st.ok()) {
    header_.record_count = recno;
    st = WriteHeader();
  }
  if (st.ok() && index_) {
    st = index_->BeginWrite();
    if (st.ok()) {
      index_->UpdateRecord(recno, nullptr, blank.data());
      st = index_->EndWrite();
    }
  }
  if (st.ok() && shared_) st = LockRecord(recno);
  if (shared_) file_->Unlock(kHeaderLockOffset, 1);
  VADREL_RETURN_IF_ERROR(st);
  record_ = blank;
  stored_ = blank;
  recno_ = recno;
  eof_ = bof_ = false;
  return Status::Ok();
}

Status Table::Delete() {
  if (eof_) return Status::Ok();
  record_[0] = kDbfDeleted;
  dirty_ = record_ != stored_;
  return FlushRecord();
}

Status Table::Recall() {
  if (eof_) return Status::Ok();
  record_[0] = kDbfActive;
  dirty_ = record_ != stored_;
  return FlushRecord();
}

Status Table::Commit() {
  VADREL_RETURN_IF_ERROR(FlushRecord());
  if (index_) VADREL_RETURN_IF_ERROR(index_->Flush());
  if (header_dirty_) VADREL_RETURN_IF_ERROR(WriteHeader());
  return file_->Sync();
}

Status Table::Pack() {
  if (shared_) return Status::InvalidArgument(path_ + ": pack needs the table opened exclusively");
  VADREL_RETURN_IF_ERROR(FlushRecord());
  const uint32_t len = header_.record_length;
  std::string rec(len, ' ');
  uint32_t kept = 0;
  for (uint32_t r = 1; r <= header_.record_count; ++r) {
    VADREL_RETURN_IF_ERROR(file_->ReadExact(RecordOffset(r), len, rec.data()));
    if (rec[0] == kDbfDeleted) continue;
    ++kept;
    if (kept != r) VADREL_RETURN_IF_ERROR(file_->Write(RecordOffset(kept), rec.data(), len));
  }
  header_.record_count = kept;
  VADREL_RETURN_IF_ERROR(WriteHeader());
  char eof = kDbfEndOfFile;
  VADREL_RETURN_IF_ERROR(file_->Write(RecordOffset(kept + 1), &eof, 1));
  VADREL_RETURN_IF_ERROR(file_->Truncate(RecordOffset(kept + 1) + 1));
  if (index_) {
    for (Tag& tag : index_->tags()) {
      std::set<CdxKey> keys;
      VADREL_RETURN_IF_ERROR(BuildTagKeys(tag, &keys));
      tag.keys = std::move(keys);
    }
    index_->MarkChanged();
    VADREL_RETURN_IF_ERROR(index_->Flush());
  }
  VADREL_RETURN_IF_ERROR(file_->Sync());
  return GoTop();
}

Status Table::Zap() {
  if (shared_) return Status::InvalidArgument(path_ + ": zap needs the table opened exclusively");
  dirty_ = false;
  header_.record_count = 0;
  VADREL_RETURN_IF_ERROR(WriteHeader());
  char eof = kDbfEndOfFile;
  VADREL_RETURN_IF_ERROR(file_->Write(header_.header_length, &eof, 1));
  VADREL_RETURN_IF_ERROR(file_->Truncate(uint64_t{header_.header_length} + 1));
  if (index_) {
    index_->ClearKeys();
    VADREL_RETURN_IF_ERROR(index_->Flush());
  }
  return GoTop();
}

// ---------------------------------------------------------------------------
// Locks

Status Table::LockRecord(uint32_t recno) {
  if (!shared_ || locks_.count(recno)) return Status::Ok();
  if (recno == 0 || recno > header_.record_count)
    return Status::InvalidArgument(path_ + ": no record " + std::to_string(recno) + " to lock");
  Status st = file_->Lock(kHeaderLockOffset - recno, 1, LockKind::kExclusive);
  if (st.IsBusy()) {
    return Status::Busy(path_ + ": record " + std::to_string(recno) + " is locked by another user");
  }
  VADREL_RETURN_IF_ERROR(st);
  locks_.insert(recno);
  return Status::Ok();
}

Status Table::UnlockRecord(uint32_t recno) {
  if (!locks_.count(recno)) return Status::Ok();
  if (recno == recno_) VADREL_RETURN_IF_ERROR(FlushRecord());
  locks_.erase(recno);
  return file_->Unlock(kHeaderLockOffset - recno, 1);
}

Status Table::UnlockAll() {
  Status result;
  if (locks_.count(recno_)) result = FlushRecord();
  for (uint32_t r : locks_) {
    Status st = file_->Unlock(kHeaderLockOffset - r, 1);
    if (result.ok()) result = st;
  }
  locks_.clear();
  return result;
}

bool Table::IsLocked(uint32_t recno) const { return !shared_ || locks_.count(recno) > 0; }

// ---------------------------------------------------------------------------
// Copies

Status Table::CopyTo(const std::string& dest_path) {
  VADREL_RETURN_IF_ERROR(FlushRecord());
  VADREL_RETURN_IF_ERROR(Refresh());
  VADREL_RETURN_IF_ERROR(Create(fs_, dest_path, header_.fields));
  std::unique_ptr<Table> dest;
  VADREL_RETURN_IF_ERROR(Open(fs_, dest_path, ShareMode::kExclusive, &dest));
  const uint32_t len = header_.record_length;
  std::string rec(len, ' ');
  std::string out;  // records waiting to be written, starting at record chunk_start
  uint32_t written = 0, chunk_start = 1;
  auto flush = [&]() -> Status {
    Status st = dest->file_->Write(dest->RecordOffset(chunk_start), out.data(), out.size());
    chunk_start = written + 1;
    out.clear();
    return st;
  };
  for (uint32_t r = 1; r <= header_.record_count; ++r) {
    VADREL_RETURN_IF_ERROR(file_->ReadExact(RecordOffset(r), len, rec.data()));
    if (rec[0] == kDbfDeleted) continue;
    out += rec;
    ++written;
    if (out.size() >= (1u << 20)) VADREL_RETURN_IF_ERROR(flush());
  }
  VADREL_RETURN_IF_ERROR(flush());
  char eof = kDbfEndOfFile;
  VADREL_RETURN_IF_ERROR(dest->file_->Write(dest->RecordOffset(written + 1), &eof, 1));
  dest->header_.record_count = written;
  VADREL_RETURN_IF_ERROR(dest->WriteHeader());
  VADREL_RETURN_IF_ERROR(dest->file_->Sync());
  return dest->Close();
}

Status Table::AppendFrom(const std::string& source_path) {
  std::unique_ptr<Table> source;
  VADREL_RETURN_IF_ERROR(Open(fs_, source_path, ShareMode::kShared, &source));
  struct Pair {
    const FieldDef* from;
    const FieldDef* to;
  };
  std::vector<Pair> pairs;
  for (const FieldDef& f : source->fields()) {
    int i = FieldIndex(f.name);
    if (i < 0) continue;
    const FieldDef& to = header_.fields[static_cast<size_t>(i)];
    if (to.type == f.type) pairs.push_back({&f, &to});
  }
  VADREL_RETURN_IF_ERROR(source->SetOrder(0));
  VADREL_RETURN_IF_ERROR(source->GoTop());
  while (!source->Eof()) {
    VADREL_RETURN_IF_ERROR(Append());
    for (const Pair& p : pairs) {
      if (p.to->type == 'N' || p.to->type == 'F') {
        VADREL_RETURN_IF_ERROR(PutNumber(p.to->name, source->GetNumber(p.from->name)));
      } else {
        VADREL_RETURN_IF_ERROR(PutRaw(p.to->name, source->GetRaw(p.from->name)));
      }
    }
    VADREL_RETURN_IF_ERROR(FlushRecord());
    VADREL_RETURN_IF_ERROR(source->Skip(1));
  }
  if (shared_) VADREL_RETURN_IF_ERROR(UnlockAll());
  return Status::Ok();
}

}  // namespace vadrel::xbase
