// A file system whose reads fail for the files named by a part of their
// path, once armed: shows what a disk that fails under a table does to the
// code above it. Every other call goes through to the real file system.
#pragma once

#include <memory>
#include <string>

#include "core/base/file_system.h"
#include "core/base/status.h"

namespace vadrel::testing {

class ReadFailingFs : public FileSystemWrapper {
 public:
  ReadFailingFs() : FileSystemWrapper(FileSystem::Default()) {}
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    std::unique_ptr<File> real;
    VADREL_RETURN_IF_ERROR(target()->Open(path, mode, &real));
    *out = std::make_unique<Failing>(std::move(real), this);
    return Status::Ok();
  }
  std::string failing;  // empty: nothing fails

 private:
  class Failing : public File {
   public:
    Failing(std::unique_ptr<File> f, ReadFailingFs* fs) : f_(std::move(f)), fs_(fs) {}
    Status Read(uint64_t o, size_t n, char* b, size_t* got) override {
      if (!fs_->failing.empty() && f_->path().find(fs_->failing) != std::string::npos)
        return Status::IOError(f_->path() + ": read: Input/output error");
      return f_->Read(o, n, b, got);
    }
    Status Write(uint64_t o, const char* d, size_t n) override { return f_->Write(o, d, n); }
    Status Size(uint64_t* s) override { return f_->Size(s); }
    Status Truncate(uint64_t s) override { return f_->Truncate(s); }
    Status Sync() override { return f_->Sync(); }
    Status Lock(uint64_t o, uint64_t l, LockKind k) override { return f_->Lock(o, l, k); }
    Status Unlock(uint64_t o, uint64_t l) override { return f_->Unlock(o, l); }
    const std::string& path() const override { return f_->path(); }

   private:
    std::unique_ptr<File> f_;
    ReadFailingFs* fs_;
  };
};

}  // namespace vadrel::testing
