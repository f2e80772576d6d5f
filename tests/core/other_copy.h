// A second copy of the program in another process: it opens a table in a
// mode, optionally locks a record, and holds on until the test lets it go,
// so that locks are tried across processes as between two workstations.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/base/file_system.h"
#include "core/xbase/table.h"

namespace vadrel::testing {

// Opens path in mode and locks record lock_record (none when 0) in a child
// process; opened() tells whether both succeeded.
class OtherCopy {
 public:
  OtherCopy(const std::string& path, xbase::ShareMode mode, uint32_t lock_record = 0) {
    int ready[2], release[2];
    EXPECT_EQ(0, ::pipe(ready));
    EXPECT_EQ(0, ::pipe(release));
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      std::unique_ptr<xbase::Table> t;
      char ok = xbase::Table::Open(*FileSystem::Default(), path, mode, &t).ok() ? '1' : '0';
      if (ok == '1' && lock_record != 0 && !t->LockRecord(lock_record).ok()) ok = '0';
      if (::write(ready[1], &ok, 1) != 1) ::_exit(3);
      char c;
      (void)!::read(release[0], &c, 1);
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char ok = '0';
    EXPECT_EQ(1, ::read(ready[0], &ok, 1));
    ::close(ready[0]);
    opened_ = ok == '1';
  }
  ~OtherCopy() {
    ::close(release_);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  bool opened() const { return opened_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool opened_ = false;
};

}  // namespace vadrel::testing
