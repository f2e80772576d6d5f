// Locks between two copies of the program: a child process holds a table
// open (or a record locked) while this one tries; and operations whose
// file calls fail part-way leave a table that still opens.

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "other_copy.h"
#include "test_util.h"
#include "core/xbase/table.h"

namespace vadrel::xbase {
namespace {

using vadrel::testing::OtherCopy;
using vadrel::testing::TempDir;

FileSystem& Fs() { return *FileSystem::Default(); }

class TableLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.File("TCongres.dbf");
    ASSERT_TRUE(Table::Create(Fs(), path_, {{"Numero", 'N', 3, 0}, {"Nombre", 'C', 30, 0}}).ok());
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::Open(Fs(), path_, ShareMode::kExclusive, &t).ok());
    ASSERT_TRUE(t->Append().ok());
    ASSERT_TRUE(t->PutNumber("Numero", 1).ok());
    ASSERT_TRUE(t->AddTag("numero", "strZero(Numero,3)").ok());
    ASSERT_TRUE(t->Close().ok());
  }
  TempDir dir_;
  std::string path_;
};

TEST_F(TableLockTest, OpenModesExcludeEachOtherBetweenProcesses) {
  struct Case {
    ShareMode held, wanted;
    bool granted;
  };
  const Case cases[] = {
      {ShareMode::kShared, ShareMode::kShared, true},
      {ShareMode::kShared, ShareMode::kExclusive, false},
      {ShareMode::kExclusive, ShareMode::kShared, false},
      {ShareMode::kExclusive, ShareMode::kExclusive, false},
  };
  for (const Case& c : cases) {
    OtherCopy other(path_, c.held);
    ASSERT_TRUE(other.opened());
    std::unique_ptr<Table> t;
    Status st = Table::Open(Fs(), path_, c.wanted, &t);
    EXPECT_EQ(c.granted, st.ok()) << st.ToString();
    if (!c.granted) {
      EXPECT_TRUE(st.IsBusy()) << st.ToString();
    }
  }
  // Once the other copy has gone, the exclusive open succeeds.
  std::unique_ptr<Table> t;
  EXPECT_TRUE(Table::Open(Fs(), path_, ShareMode::kExclusive, &t).ok());
}

TEST_F(TableLockTest, RecordLockRefusedWithoutWaiting) {
  OtherCopy other(path_, ShareMode::kShared, 1);
  ASSERT_TRUE(other.opened());
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::Open(Fs(), path_, ShareMode::kShared, &t).ok());
  ASSERT_TRUE(t->AttachIndex().ok());
  Status st = t->LockRecord(1);
  EXPECT_TRUE(st.IsBusy()) << st.ToString();
  // A change to the locked record is refused when it would be written.
  ASSERT_TRUE(t->PutNumber("Numero", 5).ok());
  EXPECT_TRUE(t->Commit().IsBusy());
  EXPECT_EQ(1, t->GetNumber("Numero"));  // the refused change was dropped
  // Appending takes a new record, which is free.
  EXPECT_TRUE(t->Append().ok());
  EXPECT_TRUE(t->IsLocked(2));
  EXPECT_TRUE(t->UnlockAll().ok());
}

TEST_F(TableLockTest, SharedWritersSeeEachOthersRecordsAndKeys) {
  std::unique_ptr<Table> a, b;
  ASSERT_TRUE(Table::Open(Fs(), path_, ShareMode::kShared, &a).ok());
  ASSERT_TRUE(Table::Open(Fs(), path_, ShareMode::kShared, &b).ok());
  ASSERT_TRUE(a->AttachIndex().ok());
  ASSERT_TRUE(b->AttachIndex().ok());
  ASSERT_TRUE(a->Append().ok());
  ASSERT_TRUE(a->PutNumber("Numero", 0).ok());
  ASSERT_TRUE(a->UnlockAll().ok());
  ASSERT_TRUE(b->Append().ok());
  ASSERT_TRUE(b->PutNumber("Numero", 2).ok());
  ASSERT_TRUE(b->UnlockAll().ok());
  bool found = false;
  ASSERT_TRUE(a->Seek("002", false, &found).ok());
  EXPECT_TRUE(found);
  EXPECT_EQ(3u, a->RecNo());
  ASSERT_TRUE(b->GoTop().ok());
  EXPECT_EQ(2u, b->RecNo());  // a's record with key 000
}

// Counts the lock and unlock calls on the index files opened through it.
class IndexLockCountingFs : public FileSystemWrapper {
 public:
  IndexLockCountingFs() : FileSystemWrapper(FileSystem::Default()) {}
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    std::unique_ptr<File> real;
    VADREL_RETURN_IF_ERROR(target()->Open(path, mode, &real));
    if (!path.ends_with(".cdx")) {
      *out = std::move(real);
      return Status::Ok();
    }
    *out = std::make_unique<CountingFile>(std::move(real), &lock_calls);
    return Status::Ok();
  }
  int lock_calls = 0;

 private:
  class CountingFile : public File {
   public:
    CountingFile(std::unique_ptr<File> f, int* calls) : f_(std::move(f)), calls_(calls) {}
    Status Read(uint64_t o, size_t n, char* b, size_t* g) override { return f_->Read(o, n, b, g); }
    Status Write(uint64_t o, const char* d, size_t n) override { return f_->Write(o, d, n); }
    Status Size(uint64_t* s) override { return f_->Size(s); }
    Status Truncate(uint64_t s) override { return f_->Truncate(s); }
    Status Sync() override { return f_->Sync(); }
    Status Lock(uint64_t o, uint64_t l, LockKind k) override {
      ++*calls_;
      return f_->Lock(o, l, k);
    }
    Status Unlock(uint64_t o, uint64_t l) override {
      ++*calls_;
      return f_->Unlock(o, l);
    }
    const std::string& path() const override { return f_->path(); }

   private:
    std::unique_ptr<File> f_;
    int* calls_;
  };
};

TEST_F(TableLockTest, HeldReadsTakeTheIndexLockOnceAndKeepWritersOut) {
  IndexLockCountingFs counting;
  std::unique_ptr<Table> reader, writer;
  ASSERT_TRUE(Table::Open(counting, path_, ShareMode::kShared, &reader).ok());
  ASSERT_TRUE(Table::Open(Fs(), path_, ShareMode::kShared, &writer).ok());
  ASSERT_TRUE(reader->AttachIndex().ok());
  ASSERT_TRUE(writer->AttachIndex().ok());
  bool found = false;

  // Three seeks on their own: a lock and an unlock each.
  counting.lock_calls = 0;
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(reader->Seek("001", false, &found).ok());
  EXPECT_EQ(6, counting.lock_calls);

  // Three seeks and a walk under one hold: one lock, one unlock.
  counting.lock_calls = 0;
  {
    HeldReads held;
    ASSERT_TRUE(held.Hold(*reader).ok());
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(reader->Seek("001", false, &found).ok());
      EXPECT_TRUE(found);
    }
    ASSERT_TRUE(reader->GoTop().ok());
    ASSERT_TRUE(reader->Skip().ok());
    EXPECT_TRUE(reader->Eof());

    // Meanwhile another user cannot change a key, and nothing is written
    // through the held table itself.
    ASSERT_TRUE(writer->GoTop().ok());
    ASSERT_TRUE(writer->PutNumber("Numero", 5).ok());
    EXPECT_TRUE(writer->Commit().IsBusy());
    ASSERT_TRUE(reader->GoTop().ok());
    ASSERT_TRUE(reader->PutNumber("Numero", 7).ok());
    EXPECT_FALSE(reader->Commit().ok());
    reader->Revert();
    held.Release();
    EXPECT_EQ(2, counting.lock_calls);
  }

  // Released, the other user's change goes through and the reader sees it.
  ASSERT_TRUE(writer->GoTop().ok());
  ASSERT_TRUE(writer->PutNumber("Numero", 5).ok());
  ASSERT_TRUE(writer->Commit().ok());
  ASSERT_TRUE(reader->Seek("005", false, &found).ok());
  EXPECT_TRUE(found);
  EXPECT_EQ(5, reader->GetNumber("Numero"));
  ASSERT_TRUE(reader->Seek("001", false, &found).ok());
  EXPECT_FALSE(found);
}

// Fails every write, truncate or sync after the first `allowed` ones.
class FailingFs : public FileSystemWrapper {
 public:
  explicit FailingFs(int allowed) : FileSystemWrapper(FileSystem::Default()), allowed_(allowed) {}
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    std::unique_ptr<File> real;
    VADREL_RETURN_IF_ERROR(target()->Open(path, mode, &real));
    *out = std::make_unique<FailingFile>(std::move(real), this);
    return Status::Ok();
  }
  bool Spend() { return allowed_-- > 0; }

 private:
  class FailingFile : public File {
   public:
    FailingFile(std::unique_ptr<File> f, FailingFs* fs) : f_(std::move(f)), fs_(fs) {}
    Status Read(uint64_t o, size_t n, char* b, size_t* g) override { return f_->Read(o, n, b, g); }
    Status Write(uint64_t o, const char* d, size_t n) override {
      return fs_->Spend() ? f_->Write(o, d, n) : Status::IOError(path() + ": disk full");
    }
    Status Size(uint64_t* s) override { return f_->Size(s); }
    Status Truncate(uint64_t s) override {
      return fs_->Spend() ? f_->Truncate(s) : Status::IOError(path() + ": disk full");
    }
    Status Sync() override { return fs_->Spend() ? f_->Sync() : Status::IOError(path() + ": disk full"); }
    Status Lock(uint64_t o, uint64_t l, LockKind k) override { return f_->Lock(o, l, k); }
    Status Unlock(uint64_t o, uint64_t l) override { return f_->Unlock(o, l); }
    const std::string& path() const override { return f_->path(); }

   private:
    std::unique_ptr<File> f_;
    FailingFs* fs_;
  };
  int allowed_;
};

TEST_F(TableLockTest, FailedWritesAreReportedAndLeaveAReadableTable) {
  using vadrel::testing::ReadFileBytes;
  using vadrel::testing::WriteFileBytes;
  const std::string cdx = dir_.File("TCongres.cdx");
  const std::string dbf_bytes = ReadFileBytes(path_), cdx_bytes = ReadFileBytes(cdx);
  for (int allowed = 0; allowed < 60; ++allowed) {
    WriteFileBytes(path_, dbf_bytes);
    WriteFileBytes(cdx, cdx_bytes);
    FailingFs fs(allowed);
    Status st;
    {
      std::unique_ptr<Table> t;
      st = Table::Open(fs, path_, ShareMode::kExclusive, &t);
      if (st.ok()) st = t->AttachIndex();
      for (int i = 0; st.ok() && i < 3; ++i) {
        st = t->Append();
        if (st.ok()) st = t->PutNumber("Numero", 10 + i);
        if (st.ok()) st = t->Commit();
      }
      if (st.ok()) st = t->GoTo(1);
      if (st.ok()) st = t->Delete();
      if (st.ok()) st = t->Pack();
      if (st.ok()) st = t->Close();
    }
    if (!st.ok()) {
      EXPECT_TRUE(st.IsIOError()) << st.ToString();
    }
    // Whatever was cut short, the table opens and its records can be read.
    std::unique_ptr<Table> check;
    Status open = Table::Open(Fs(), path_, ShareMode::kExclusive, &check);
    ASSERT_TRUE(open.ok()) << "after " << allowed << " writes: " << open.ToString();
    for (open = check->GoTop(); open.ok() && !check->Eof(); open = check->Skip(1)) {
    }
    EXPECT_TRUE(open.ok()) << open.ToString();
    // The index is rewritten whole; one cut short is reported as damaged
    // (and rebuilt by a reindex), never read as if it were sound.
    Status index = check->AttachIndex();
    EXPECT_TRUE(index.ok() || (index.IsCorruption() && index.message().find("TCongres.cdx") !=
                                                         std::string::npos))
        << index.ToString();
    if (st.ok()) break;
  }
}

}  // namespace
}  // namespace vadrel::xbase
