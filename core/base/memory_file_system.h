// MemoryFileSystem: files held in memory behind the FileSystem door, for
// fuzzing and for tests that want no disk. Locks always succeed: there is
// only one user. Paths are keys; a path's folder is what stands before its
// last '/' ("." for none).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/file_system.h"

namespace vadrel {

// Files larger than this are refused, so a bad length cannot exhaust memory.
constexpr uint64_t kMemoryFileLimit = uint64_t{64} << 20;

// An open file whose bytes live in a string shared with the file system.
class MemoryFile final : public File {
 public:
  MemoryFile(std::string path, std::shared_ptr<std::string> bytes)
      : path_(std::move(path)), bytes_(std::move(bytes)) {}

  Status Read(uint64_t offset, size_t n, char* buf, size_t* got) override {
    *got = 0;
    if (offset >= bytes_->size()) return Status::Ok();
    const size_t from = static_cast<size_t>(offset);
    *got = std::min(n, bytes_->size() - from);
    bytes_->copy(buf, *got, from);
    return Status::Ok();
  }
  Status Write(uint64_t offset, const char* data, size_t n) override {
    if (offset > kMemoryFileLimit || n > kMemoryFileLimit - offset)
      return Status::IOError(path_ + ": write past the memory file limit");
    const size_t from = static_cast<size_t>(offset);
    if (bytes_->size() < from + n) bytes_->resize(from + n, '\0');
    bytes_->replace(from, n, data, n);
    return Status::Ok();
  }
  Status Size(uint64_t* size) override {
    *size = bytes_->size();
    return Status::Ok();
  }
  Status Truncate(uint64_t size) override {
    if (size > kMemoryFileLimit) return Status::IOError(path_ + ": truncate past the memory file limit");
    bytes_->resize(static_cast<size_t>(size), '\0');
    return Status::Ok();
  }
  Status Sync() override { return Status::Ok(); }
  Status Lock(uint64_t, uint64_t, LockKind) override { return Status::Ok(); }
  Status Unlock(uint64_t, uint64_t) override { return Status::Ok(); }
  const std::string& path() const override { return path_; }

 private:
  std::string path_;
  std::shared_ptr<std::string> bytes_;
};

class MemoryFileSystem final : public FileSystem {
 public:
  void Put(const std::string& path, std::string bytes) {
    files_[path] = std::make_shared<std::string>(std::move(bytes));
  }
  const std::string* Get(const std::string& path) const {
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : it->second.get();
  }

  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    auto it = files_.find(path);
    if (mode == OpenMode::kCreateTruncate) {
      if (it == files_.end()) {
        it = files_.emplace(path, std::make_shared<std::string>()).first;
      } else {
        it->second->clear();
      }
    } else if (it == files_.end()) {
      return Status::NotFound(path + ": no such file");
    }
    *out = std::make_unique<MemoryFile>(path, it->second);
    return Status::Ok();
  }
  bool Exists(const std::string& path) override { return files_.count(path) > 0; }
  bool IsDirectory(const std::string& path) override { return path == "." || path.empty(); }
  Status Remove(const std::string& path) override {
    return files_.erase(path) ? Status::Ok() : Status::NotFound(path + ": no such file");
  }
  Status Rename(const std::string& from, const std::string& to) override {
    auto it = files_.find(from);
    if (it == files_.end()) return Status::NotFound(from + ": no such file");
    auto bytes = it->second;
    files_.erase(it);
    files_[to] = std::move(bytes);
    return Status::Ok();
  }
  Status SyncDir(const std::string&) override { return Status::Ok(); }
  Status CreateDir(const std::string&) override { return Status::Ok(); }
  Status ListDir(const std::string& dir, std::vector<std::string>* names) override {
    names->clear();
    for (const auto& [path, bytes] : files_) {
      std::string folder = DirName(path);
      if (folder == dir || (folder.empty() && dir == ".")) names->push_back(BaseName(path));
    }
    return Status::Ok();
  }

 private:
  std::map<std::string, std::shared_ptr<std::string>> files_;
};

}  // namespace vadrel
