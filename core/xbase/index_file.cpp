// The tags of a structural index, the shared-use protocol around them
// (shared lock to read, exclusive lock to write, change counter to notice
// another program's writes) and the change mark that makes a stopped change
// visible: set and synced before the table is touched, cleared once table
// and index are both on the disk.

#include "core/xbase/index_file.h"

#include <array>

#include "core/base/coding.h"

namespace vadrel::xbase {
namespace {

// The first bytes of the file header: root, free list, counter, ... mark.
constexpr size_t kHeadBytes = kCdxChangeMarkField + 4;

bool HasMark(std::span<const uint8_t> head) {
  return GetBytes(head, kCdxChangeMarkField, 4) == std::string_view(kCdxChangeMark, 4);
}

Status CompileTagFor(const std::string& path, const std::vector<FieldDef>& fields, const std::string& name,
                     const std::string& key_text, const std::string& for_text, Tag* tag) {
  tag->name = UpperName(name);
  if (tag->name.empty() || tag->name.size() > kCdxMaxTagNameLength)
    return Status::InvalidArgument(path + ": bad tag name '" + name + "'");
  tag->key_text = key_text;
  tag->for_text = for_text;
  Status st = KeyExpr::Compile(key_text, fields, &tag->key);
  if (st.ok()) st = ForExpr::Compile(for_text, &tag->condition);
  if (!st.ok()) {
    std::string msg = path + ": tag " + tag->name + ": " + st.message();
    return st.IsNotSupported() ? Status::NotSupported(msg) : Status::InvalidArgument(msg);
  }
  return Status::Ok();
}

Status LockBusy(File& file, LockKind kind) {
  Status st = file.Lock(IndexFile::kLockOffset, 1, kind);
  if (st.IsBusy()) return Status::Busy(file.path() + ": the index is being changed by another user");
  return st;
}

}  // namespace

IndexFile::IndexFile(std::string path, std::unique_ptr<File> file, std::vector<FieldDef> fields, bool shared)
    : path_(std::move(path)),
      file_(std::move(file)),
      fields_(std::move(fields)),
      shared_(shared),
      pages_(std::make_unique<CdxPages>(file_.get())) {}

IndexFile::~IndexFile() {
  if (read_depth_ > 0 || write_depth_ > 0) (void)file_->Unlock(kLockOffset, 1);
}

Status IndexFile::Open(FileSystem& fs, const std::string& path, const std::vector<FieldDef>& fields,
                       bool shared, std::unique_ptr<IndexFile>* out) {
  std::unique_ptr<File> file;
  Status opened = fs.Open(path, OpenMode::kReadWrite, &file);
  // An index on a read-only disk still serves a table opened for reading.
  if (opened.IsIOError() && shared) opened = fs.Open(path, OpenMode::kReadOnly, &file);
  VADREL_RETURN_IF_ERROR(opened);
  std::unique_ptr<IndexFile> index(new IndexFile(path, std::move(file), fields, shared));
  if (shared) VADREL_RETURN_IF_ERROR(LockBusy(*index->file_, LockKind::kShared));
  Status st = index->Load();
  if (shared) {
    Status unlocked = index->file_->Unlock(kLockOffset, 1);
    if (st.ok()) st = unlocked;
  }
  VADREL_RETURN_IF_ERROR(st);
  *out = std::move(index);
  return Status::Ok();
}

Status IndexFile::Create(FileSystem& fs, const std::string& path, const std::vector<FieldDef>& fields,
                         bool shared, const std::vector<TagDef>& defs, const KeyBuilder& keys,
                         const std::function<void(int)>& after_tag, std::unique_ptr<IndexFile>* out) {
  std::vector<Tag> tags(defs.size());
  for (size_t i = 0; i < defs.size(); ++i) {
    VADREL_RETURN_IF_ERROR(CompileTagFor(path, fields, defs[i].name, defs[i].key_text, defs[i].for_text, &tags[i]));
    for (size_t j = 0; j < i; ++j) {
      if (tags[j].name == tags[i].name) return Status::InvalidArgument(path + ": tag " + tags[i].name + " twice");
    }
  }
  if (shared) {
    // Other copies may have this very file open: it is rewritten in place.
    std::unique_ptr<File> file;
    Status st = fs.Open(path, OpenMode::kReadWrite, &file);
    if (st.IsNotFound()) st = fs.Open(path, OpenMode::kCreateTruncate, &file);
    VADREL_RETURN_IF_ERROR(st);
    std::unique_ptr<IndexFile> index(new IndexFile(path, std::move(file), fields, true));
    VADREL_RETURN_IF_ERROR(LockBusy(*index->file_, LockKind::kExclusive));
    std::array<uint8_t, 4> b{};
    size_t got = 0;
    if (index->file_->Read(kCdxCounterField, b.size(), reinterpret_cast<char*>(b.data()), &got).ok() &&
        got == b.size()) {
      index->counter_ = GetBe32(b, 0);  // other copies must see the counter move
    }
    st = index->WriteImage(tags, keys, after_tag);
    Status unlocked = index->file_->Unlock(kLockOffset, 1);
    if (st.ok()) st = unlocked;
    VADREL_RETURN_IF_ERROR(st);
    *out = std::move(index);
    return Status::Ok();
  }

  std::vector<CdxKeyRun> runs;
  VADREL_RETURN_IF_ERROR(keys(tags, &runs));
  std::vector<CdxTagImage> images;
  for (size_t i = 0; i < tags.size(); ++i) {
    images.push_back(CdxTagImage{tags[i].name, tags[i].key_text, tags[i].for_text, tags[i].key.length(),
                                 tags[i].key.pad(), &runs[i]});
  }
  std::string image;
  VADREL_RETURN_IF_ERROR(BuildCdxImage(path, images, 1, false, &image, [&](size_t i) {
    if (after_tag) after_tag(static_cast<int>(i) + 1);
  }));
  const std::string temp = TempPathBeside(path);
  std::unique_ptr<File> file;
  Status st = fs.Open(temp, OpenMode::kCreateTruncate, &file);
  if (st.ok()) st = file->Write(0, image.data(), image.size());
  if (st.ok()) st = file->Sync();
  if (st.ok()) st = RenameDurably(fs, temp, path);
  if (!st.ok()) {
    file.reset();
    if (fs.Exists(temp)) (void)fs.Remove(temp);  // the failure reported is the one above
    return st;
  }
  std::unique_ptr<IndexFile> index(new IndexFile(path, std::move(file), fields, false));
  VADREL_RETURN_IF_ERROR(index->Load());
  *out = std::move(index);
  return Status::Ok();
}

std::vector<TagDef> IndexFile::TagDefs() const {
  std::vector<TagDef> defs;
  for (const Tag& t : tags_) defs.push_back(TagDef{t.name, t.key_text, t.for_text});
  return defs;
}

int IndexFile::FindTag(const std::string& name) const {
  std::string up = UpperName(name);
  for (size_t i = 0; i < tags_.size(); ++i) {
    if (tags_[i].name == up) return static_cast<int>(i) + 1;
  }
  return 0;
}

Status IndexFile::CompileTag(const std::string& name, const std::string& key_text,
                             const std::string& for_text, Tag* tag) const {
  return CompileTagFor(path_, fields_, name, key_text, for_text, tag);
}

Status IndexFile::Load() {
  std::vector<CdxTag> raw;
  VADREL_RETURN_IF_ERROR(ReadCdxTags(*file_, &raw));
  std::vector<Tag> loaded;
  loaded.reserve(raw.size());
  for (CdxTag& r : raw) {
    Tag tag;
    Status st = CompileTag(r.name, r.key_expr, r.for_expr, &tag);
    // A text this engine reads but the table's fields cannot give (an
    // unknown field, a broken expression) is damage, not a variant.
    if (st.IsInvalidArgument()) return Status::Corruption(st.message());
    VADREL_RETURN_IF_ERROR(st);
    if (tag.key.length() != r.key_length) {
      return Status::Corruption(path_ + ": tag " + tag.name + " stores keys of " +
                                std::to_string(r.key_length) + " bytes but its expression gives " +
                                std::to_string(tag.key.length()));
    }
    tag.tree = CdxTreeRef{r.header_offset, r.root, r.key_length, tag.key.pad(), -1};
    loaded.push_back(std::move(tag));
  }
  std::array<uint8_t, kHeadBytes> head{};
  VADREL_RETURN_IF_ERROR(file_->ReadExact(0, head.size(), reinterpret_cast<char*>(head.data())));
  uint64_t size = 0;
  VADREL_RETURN_IF_ERROR(file_->Size(&size));
  pages_->Reset(size, GetLe32(head, kCdxFreeListField));
  pages_->ClearReserved();
  pages_->ReserveHeader(0);
  for (const Tag& t : loaded) pages_->ReserveHeader(t.tree.header_offset);
  tags_ = std::move(loaded);
  counter_ = GetBe32(head, kCdxCounterField);
  if (HasMark(head) && !marked_on_disk_) needs_rebuild_ = true;
  stale_ = false;
  return Status::Ok();
}

Status IndexFile::CheckHeader(bool* reloaded) {
  std::array<uint8_t, kHeadBytes> head{};
  VADREL_RETURN_IF_ERROR(file_->ReadExact(0, head.size(), reinterpret_cast<char*>(head.data())));
  if (stale_ || GetBe32(head, kCdxCounterField) != counter_) {
    VADREL_RETURN_IF_ERROR(Load());
    *reloaded = true;
  } else if (HasMark(head) && !marked_on_disk_) {
    needs_rebuild_ = true;  // a writer stopped after taking the lock and setting the mark
  }
  return Status::Ok();
}

Status IndexFile::BeginRead(bool* reloaded) {
  *reloaded = false;
  if (read_depth_ > 0 || write_depth_ > 0) {
    ++read_depth_;
    return Status::Ok();
  }
  if (!shared_) {
    if (stale_) {
      VADREL_RETURN_IF_ERROR(Load());
      *reloaded = true;
    }
    ++read_depth_;
    return Status::Ok();
  }
  VADREL_RETURN_IF_ERROR(LockBusy(*file_, LockKind::kShared));
  Status st = CheckHeader(reloaded);
  if (!st.ok()) {
    (void)file_->Unlock(kLockOffset, 1);  // the failure reported is the one above
    return st;
  }
  ++read_depth_;
  return Status::Ok();
}

void IndexFile::EndRead() {
  if (read_depth_ == 0) return;
  if (--read_depth_ == 0 && write_depth_ == 0 && shared_) (void)file_->Unlock(kLockOffset, 1);
}

Status IndexFile::Find(int order, std::string_view probe, uint32_t probe_recno, CdxPages::Bound bound,
                       CdxKey* out, bool* found) {
  *found = false;
  if (order < 1 || order > static_cast<int>(tags_.size())) {
    return Status::InvalidArgument(path_ + ": no tag " + std::to_string(order));
  }
  return pages_->Find(&tags_[static_cast<size_t>(order - 1)].tree, probe, probe_recno, bound, out, found);
}

Status IndexFile::BeginWrite(bool* reloaded) {
  *reloaded = false;
  if (read_depth_ > 0 && write_depth_ == 0) {
    return Status::InvalidArgument(path_ + ": a change cannot start inside a read");
  }
  if (write_depth_ > 0) {
    ++write_depth_;
    return Status::Ok();
  }
  if (shared_) {
    VADREL_RETURN_IF_ERROR(LockBusy(*file_, LockKind::kExclusive));
    Status st = CheckHeader(reloaded);
    if (!st.ok()) {
      (void)file_->Unlock(kLockOffset, 1);  // the failure reported is the one above
      return st;
    }
  } else if (stale_) {
    VADREL_RETURN_IF_ERROR(Load());
    *reloaded = true;
  }
  ++write_depth_;
  return Status::Ok();
}

Status IndexFile::UpdateRecord(uint32_t recno, const char* old_record, const char* new_record) {
  for (Tag& tag : tags_) {
    const bool had = old_record != nullptr && tag.condition.Evaluate(old_record);
    const bool has = new_record != nullptr && tag.condition.Evaluate(new_record);
    std::string old_key, new_key;
    if (had) old_key = tag.key.Evaluate(old_record);
    if (has) new_key = tag.key.Evaluate(new_record);
    if (had && has && old_key == new_key) continue;
    if (had) VADREL_RETURN_IF_ERROR(pages_->Erase(&tag.tree, old_key, recno));
    if (has) VADREL_RETURN_IF_ERROR(pages_->Insert(&tag.tree, new_key, recno));
  }
  return Status::Ok();
}

Status IndexFile::AddKeys(int order, const CdxKeyRun& keys) {
  if (order < 1 || order > static_cast<int>(tags_.size())) {
    return Status::InvalidArgument(path_ + ": no tag " + std::to_string(order));
  }
  Tag& tag = tags_[static_cast<size_t>(order - 1)];
  for (size_t i = 0; i < keys.size(); ++i) {
    VADREL_RETURN_IF_ERROR(pages_->Insert(&tag.tree, keys.key(i), keys.recnos[i]));
  }
  return Status::Ok();
}

Status IndexFile::MarkChanging(bool durable) {
  if (marked_on_disk_) return Status::Ok();
  marked_on_disk_ = true;  // even a failed write may have reached the disk
  VADREL_RETURN_IF_ERROR(file_->Write(kCdxChangeMarkField, kCdxChangeMark, 4));
  return durable ? file_->Sync() : Status::Ok();
}

Status IndexFile::Unmark() {
  std::array<uint8_t, 4> counter{};
  PutBe32(counter, 0, counter_ + 1);
  VADREL_RETURN_IF_ERROR(file_->Write(kCdxCounterField, reinterpret_cast<const char*>(counter.data()), 4));
  ++counter_;
  VADREL_RETURN_IF_ERROR(file_->Write(kCdxChangeMarkField, "\0\0\0\0", 4));
  marked_on_disk_ = false;
  return Status::Ok();
}

Status IndexFile::WriteOut(File& table, bool durable) {
  // An index to be rebuilt keeps its mark: nothing of it is worth writing.
  if (needs_rebuild_ || (!changed() && !marked_on_disk_)) return Status::Ok();
  Status st;
  if (changed()) st = pages_->Flush();
  // The table's records, then the index pages, reach the disk before the
  // mark comes off.
  if (st.ok() && durable) st = table.Sync();
  if (st.ok() && durable) st = file_->Sync();
  if (st.ok()) st = Unmark();
  if (!st.ok()) Abandon();
  return st;
}

Status IndexFile::Flush(File& table, bool durable) { return shared_ ? Status::Ok() : WriteOut(table, durable); }

Status IndexFile::EndWrite(File& table, bool durable) {
  if (write_depth_ == 0) return Status::Ok();
  if (--write_depth_ > 0 || !shared_) return Status::Ok();
  Status st = WriteOut(table, durable);
  Status unlocked = file_->Unlock(kLockOffset, 1);
  return st.ok() ? unlocked : st;
}

void IndexFile::Abandon() {
  // The cached pages hold changes that may not all be on the disk: they
  // are dropped, and the tag list (roots may have moved) is read again.
  // Once the mark is on the disk nothing says how far the change got.
  pages_->Reset(0, kCdxNoPage);
  stale_ = true;
  if (marked_on_disk_) needs_rebuild_ = true;
}

Status IndexFile::Rebuild(const KeyBuilder& keys) {
  const bool lock_here = shared_ && write_depth_ == 0;
  if (lock_here) VADREL_RETURN_IF_ERROR(LockBusy(*file_, LockKind::kExclusive));
  std::vector<Tag> tags(tags_.size());
  Status st;
  for (size_t i = 0; i < tags_.size() && st.ok(); ++i) {
    st = CompileTag(tags_[i].name, tags_[i].key_text, tags_[i].for_text, &tags[i]);
  }
  if (st.ok()) st = WriteImage(tags, keys, nullptr);
  if (lock_here) {
    Status unlocked = file_->Unlock(kLockOffset, 1);
    if (st.ok()) st = unlocked;
  }
  return st;
}

Status IndexFile::WriteImage(const std::vector<Tag>& tags, const KeyBuilder& keys,
                             const std::function<void(int)>& after_tag) {
  std::vector<CdxKeyRun> runs;
  VADREL_RETURN_IF_ERROR(keys(tags, &runs));
  std::vector<CdxTagImage> images;
  for (size_t i = 0; i < tags.size(); ++i) {
    images.push_back(CdxTagImage{tags[i].name, tags[i].key_text, tags[i].for_text, tags[i].key.length(),
                                 tags[i].key.pad(), &runs[i]});
  }
  // The image carries the mark until it is whole on the disk.
  std::string image;
  VADREL_RETURN_IF_ERROR(BuildCdxImage(path_, images, counter_ + 1, true, &image, [&](size_t i) {
    if (after_tag) after_tag(static_cast<int>(i) + 1);
  }));
  marked_on_disk_ = true;
  stale_ = true;
  VADREL_RETURN_IF_ERROR(file_->Write(0, image.data(), image.size()));
  VADREL_RETURN_IF_ERROR(file_->Truncate(image.size()));
  VADREL_RETURN_IF_ERROR(file_->Sync());
  VADREL_RETURN_IF_ERROR(file_->Write(kCdxChangeMarkField, "\0\0\0\0", 4));
  marked_on_disk_ = false;
  VADREL_RETURN_IF_ERROR(Load());
  needs_rebuild_ = false;
  return Status::Ok();
}

Status IndexFile::MarkFile(FileSystem& fs, const std::string& path) {
  std::unique_ptr<File> file;
  VADREL_RETURN_IF_ERROR(fs.Open(path, OpenMode::kReadWrite, &file));
  uint64_t size = 0;
  VADREL_RETURN_IF_ERROR(file->Size(&size));
  if (size < kCdxHeaderSize) return Status::Ok();  // not an index anyone could read
  VADREL_RETURN_IF_ERROR(file->Write(kCdxChangeMarkField, kCdxChangeMark, 4));
  return file->Sync();
}

}  // namespace vadrel::xbase
