// A file system that fails one chosen step: the Nth write, sync or rename
// after it is armed gives an IOError, every other call goes through to the
// real file system. Running an operation with N = 1, 2, ... until it
// succeeds shows what a failure at each of its steps leaves behind.
#pragma once

#include <csignal>
#include <memory>
#include <string>

#include "core/base/file_system.h"

namespace vadrel::testing {

class FaultyFs : public FileSystemWrapper {
 public:
  explicit FaultyFs(FileSystem* target = FileSystem::Default()) : FileSystemWrapper(target) {}

  // Arms the n-th step from now to fail (0: none) and restarts the count.
  void FailAt(int n) {
    fail_at_ = n;
    steps_ = 0;
    failed_ = false;
  }
  // Arms the n-th step from now to stop the process dead instead (SIGKILL,
  // as a power cut would): for a child process.
  void KillAt(int n) {
    FailAt(n);
    kill_ = true;
  }
  // Steps seen since FailAt, and whether the chosen one came.
  int steps() const { return steps_; }
  bool failed() const { return failed_; }
  // What the failed step was: "write CASO1.MEC.new~".
  const std::string& failed_step() const { return failed_step_; }

  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    // Creating (or emptying) a file is its first write.
    if (mode == OpenMode::kCreateTruncate) VADREL_RETURN_IF_ERROR(Step("create " + path));
    std::unique_ptr<File> file;
    VADREL_RETURN_IF_ERROR(target()->Open(path, mode, &file));
    *out = std::make_unique<FaultyFile>(this, std::move(file));
    return Status::Ok();
  }
  Status Rename(const std::string& from, const std::string& to) override {
    VADREL_RETURN_IF_ERROR(Step("rename " + from));
    return target()->Rename(from, to);
  }

 private:
  class FaultyFile : public File {
   public:
    FaultyFile(FaultyFs* fs, std::unique_ptr<File> file) : fs_(fs), file_(std::move(file)) {}
    Status Read(uint64_t offset, size_t n, char* buf, size_t* got) override {
      return file_->Read(offset, n, buf, got);
    }
    Status Write(uint64_t offset, const char* data, size_t n) override {
      VADREL_RETURN_IF_ERROR(fs_->Step("write " + path()));
      return file_->Write(offset, data, n);
    }
    Status Size(uint64_t* size) override { return file_->Size(size); }
    Status Truncate(uint64_t size) override {
      VADREL_RETURN_IF_ERROR(fs_->Step("truncate " + path()));
      return file_->Truncate(size);
    }
    Status Sync() override {
      VADREL_RETURN_IF_ERROR(fs_->Step("sync " + path()));
      return file_->Sync();
    }
    Status Lock(uint64_t offset, uint64_t length, LockKind kind) override {
      return file_->Lock(offset, length, kind);
    }
    Status Unlock(uint64_t offset, uint64_t length) override { return file_->Unlock(offset, length); }
    const std::string& path() const override { return file_->path(); }

   private:
    FaultyFs* fs_;
    std::unique_ptr<File> file_;
  };

  Status Step(const std::string& what) {
    if (++steps_ != fail_at_) return Status::Ok();
    if (kill_) std::raise(SIGKILL);
    failed_ = true;
    failed_step_ = what;
    return Status::IOError(what + ": injected failure");
  }

  int fail_at_ = 0;
  bool kill_ = false;
  int steps_ = 0;
  bool failed_ = false;
  std::string failed_step_;
};

}  // namespace vadrel::testing
