// Loading, updating and writing the tags of a structural index, with the
// shared-use protocol: shared lock to read, exclusive lock to write, and the
// change counter to notice another program's writes.

#include "core/xbase/index_file.h"

namespace vadrel::xbase {

IndexFile::IndexFile(std::string path, std::unique_ptr<File> file, std::vector<FieldDef> fields,
                     bool shared)
    : path_(std::move(path)), file_(std::move(file)), fields_(std::move(fields)), shared_(shared) {}

IndexFile::~IndexFile() = default;

Status IndexFile::Open(FileSystem& fs, const std::string& path, const std::vector<FieldDef>& fields,
                       bool shared, std::unique_ptr<IndexFile>* out) {
  std::unique_ptr<File> file;
  VADREL_RETURN_IF_ERROR(fs.Open(path, OpenMode::kReadWrite, &file));
  std::unique_ptr<IndexFile> index(new IndexFile(path, std::move(file), fields, shared));
  if (shared) VADREL_RETURN_IF_ERROR(index->file_->Lock(kLockOffset, 1, LockKind::kShared));
  Status st = index->Load();
  if (shared) index->file_->Unlock(kLockOffset, 1);
  VADREL_RETURN_IF_ERROR(st);
  *out = std::move(index);
  return Status::Ok();
}

Status IndexFile::Create(FileSystem& fs, const std::string& path, const std::vector<FieldDef>& fields,
                         bool shared, std::unique_ptr<IndexFile>* out) {
  std::unique_ptr<File> file;
  VADREL_RETURN_IF_ERROR(fs.Open(path, OpenMode::kCreateTruncate, &file));
  std::unique_ptr<IndexFile> index(new IndexFile(path, std::move(file), fields, shared));
  VADREL_RETURN_IF_ERROR(index->Write());
  *out = std::move(index);
  return Status::Ok();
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
  tag->name = UpperName(name);
  if (tag->name.empty() || tag->name.size() > kCdxMaxTagNameLength)
    return Status::InvalidArgument(path_ + ": bad tag name '" + name + "'");
  tag->key_text = key_text;
  tag->for_text = for_text;
  Status st = KeyExpr::Compile(key_text, fields_, &tag->key);
  if (st.ok()) st = ForExpr::Compile(for_text, &tag->condition);
  if (!st.ok()) {
    std::string msg = path_ + ": tag " + tag->name + ": " + st.message();
    return st.IsNotSupported() ? Status::NotSupported(msg) : Status::InvalidArgument(msg);
  }
  return Status::Ok();
}

Status IndexFile::Load() {
  std::vector<CdxTag> raw;
  VADREL_RETURN_IF_ERROR(ReadCdxTags(*file_, &raw));
  std::vector<Tag> loaded;
  loaded.reserve(raw.size());
  for (CdxTag& r : raw) {
    Tag tag;
    VADREL_RETURN_IF_ERROR(CompileTag(r.name, r.key_expr, r.for_expr, &tag));
    if (tag.key.length() != r.key_length) {
      return Status::Corruption(path_ + ": tag " + tag.name + " stores keys of " +
                                std::to_string(r.key_length) + " bytes but its expression gives " +
                                std::to_string(tag.key.length()));
    }
    VADREL_RETURN_IF_ERROR(ReadCdxKeys(*file_, tag.key.pad(), &r));
    tag.keys = std::set<CdxKey>(std::make_move_iterator(r.keys.begin()),
                                std::make_move_iterator(r.keys.end()));
    loaded.push_back(std::move(tag));
  }
  VADREL_RETURN_IF_ERROR(ReadCdxChangeCounter(*file_, &counter_));
  tags_ = std::move(loaded);
  dirty_ = false;
  return Status::Ok();
}

Status IndexFile::Write() {
  std::vector<CdxTag> raw(tags_.size());
  std::vector<char> pads(tags_.size());
  for (size_t i = 0; i < tags_.size(); ++i) {
    raw[i].name = tags_[i].name;
    raw[i].key_expr = tags_[i].key_text;
    raw[i].for_expr = tags_[i].for_text;
    raw[i].key_length = tags_[i].key.length();
    raw[i].keys.assign(tags_[i].keys.begin(), tags_[i].keys.end());
    pads[i] = tags_[i].key.pad();
  }
  ++counter_;
  VADREL_RETURN_IF_ERROR(WriteCdx(*file_, raw, pads, counter_));
  dirty_ = false;
  return Status::Ok();
}

Status IndexFile::Refresh() {
  if (!shared_ || write_depth_ > 0) return Status::Ok();
  VADREL_RETURN_IF_ERROR(file_->Lock(kLockOffset, 1, LockKind::kShared));
  uint32_t counter = 0;
  Status st = ReadCdxChangeCounter(*file_, &counter);
  if (st.ok() && counter != counter_) st = Load();
  file_->Unlock(kLockOffset, 1);
  return st;
}

Status IndexFile::BeginWrite() {
  if (write_depth_++ > 0 || !shared_) return Status::Ok();
  Status st = file_->Lock(kLockOffset, 1, LockKind::kExclusive);
  if (st.ok()) {
    uint32_t counter = 0;
    st = ReadCdxChangeCounter(*file_, &counter);
    if (st.ok() && counter != counter_) st = Load();
    if (!st.ok()) file_->Unlock(kLockOffset, 1);
  }
  if (!st.ok()) --write_depth_;
  return st;
}

Status IndexFile::EndWrite() {
  if (write_depth_ == 0) return Status::Ok();
  if (--write_depth_ > 0 || !shared_) return Status::Ok();
  Status st = dirty_ ? Write() : Status::Ok();
  file_->Unlock(kLockOffset, 1);
  return st;
}

Status IndexFile::Flush() {
  // A shared index is written by EndWrite, so only an exclusive one has
  // changes waiting here.
  if (!dirty_ || shared_) return Status::Ok();
  return Write();
}

void IndexFile::UpdateRecord(uint32_t recno, const char* old_record, const char* new_record) {
  for (Tag& tag : tags_) {
    bool had = old_record != nullptr && tag.condition.Evaluate(old_record);
    bool has = new_record != nullptr && tag.condition.Evaluate(new_record);
    CdxKey old_key, new_key;
    if (had) old_key = CdxKey{tag.key.Evaluate(old_record), recno};
    if (has) new_key = CdxKey{tag.key.Evaluate(new_record), recno};
    if (had && has && old_key == new_key) continue;
    if (had) tag.keys.erase(old_key);
    if (has) tag.keys.insert(std::move(new_key));
    if (had || has) dirty_ = true;
  }
}

Status IndexFile::SetTag(const std::string& name, const std::string& key_text,
                         const std::string& for_text, std::set<CdxKey> keys) {
  Tag tag;
  VADREL_RETURN_IF_ERROR(CompileTag(name, key_text, for_text, &tag));
  tag.keys = std::move(keys);
  int existing = FindTag(tag.name);
  if (existing > 0) {
    tags_[static_cast<size_t>(existing - 1)] = std::move(tag);
  } else {
    tags_.push_back(std::move(tag));
  }
  dirty_ = true;
  return Status::Ok();
}

void IndexFile::ClearKeys() {
  for (Tag& tag : tags_) tag.keys.clear();
  dirty_ = true;
}

}  // namespace vadrel::xbase
