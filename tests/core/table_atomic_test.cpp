// Multi-record operations are whole or not at all: every write, sync,
// truncation and rename of each operation is made to fail in turn, and
// afterwards the table holds exactly its old records or exactly its new
// ones, and its index either agrees with them or carries the change mark
// (and is rebuilt by the next open, which then agrees).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "table_state.h"
#include "test_util.h"
#include "core/xbase/table.h"

namespace vadrel::xbase {
namespace {

using vadrel::testing::CountedRecords;
using vadrel::testing::ExpectedTag;
using vadrel::testing::FieldInt;
using vadrel::testing::IndexState;
using vadrel::testing::ReadFileBytes;
using vadrel::testing::TempDir;
using vadrel::testing::WriteFileBytes;
using vadrel::testing::ZeroPadded;

FileSystem& Fs() { return *FileSystem::Default(); }

enum class Call { kWrite, kSync, kTruncate, kRename };
const char* CallName(Call c) {
  switch (c) {
    case Call::kWrite: return "write";
    case Call::kSync: return "sync";
    case Call::kTruncate: return "truncate";
    case Call::kRename: return "rename";
  }
  return "?";
}

// Fails the n-th call (from 0) of one kind, as a full disk or a failing
// device would; every other call goes through.
class FailNthFs : public FileSystemWrapper {
 public:
  FailNthFs(Call kind, int n) : FileSystemWrapper(FileSystem::Default()), kind_(kind), left_(n) {}
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    std::unique_ptr<File> real;
    VADREL_RETURN_IF_ERROR(target()->Open(path, mode, &real));
    *out = std::make_unique<FailingFile>(std::move(real), this);
    return Status::Ok();
  }
  Status Rename(const std::string& from, const std::string& to) override {
    if (Fails(Call::kRename)) return Status::IOError(from + ": injected rename failure");
    return target()->Rename(from, to);
  }
  bool Fails(Call kind) {
    if (kind != kind_) return false;
    if (left_-- == 0) {
      triggered_ = true;
      return true;
    }
    return false;
  }
  bool triggered() const { return triggered_; }

 private:
  class FailingFile : public File {
   public:
    FailingFile(std::unique_ptr<File> f, FailNthFs* fs) : f_(std::move(f)), fs_(fs) {}
    Status Read(uint64_t o, size_t n, char* b, size_t* g) override { return f_->Read(o, n, b, g); }
    Status Write(uint64_t o, const char* d, size_t n) override {
      return fs_->Fails(Call::kWrite) ? Status::IOError(path() + ": disk full") : f_->Write(o, d, n);
    }
    Status Size(uint64_t* s) override { return f_->Size(s); }
    Status Truncate(uint64_t s) override {
      return fs_->Fails(Call::kTruncate) ? Status::IOError(path() + ": injected truncate failure") : f_->Truncate(s);
    }
    Status Sync() override {
      return fs_->Fails(Call::kSync) ? Status::IOError(path() + ": injected sync failure") : f_->Sync();
    }
    Status Lock(uint64_t o, uint64_t l, LockKind k) override { return f_->Lock(o, l, k); }
    Status Unlock(uint64_t o, uint64_t l) override { return f_->Unlock(o, l); }
    const std::string& path() const override { return f_->path(); }

   private:
    std::unique_ptr<File> f_;
    FailNthFs* fs_;
  };
  Call kind_;
  int left_;
  bool triggered_ = false;
};

// Record layout: flag, Numero N(3) at 1, Nombre C(10) at 4.
std::string RecordOf(int numero, const std::string& nombre, bool deleted = false) {
  std::string nom = nombre;
  nom.resize(10, ' ');
  char num[8];
  std::snprintf(num, sizeof num, "%3d", numero);
  return std::string(1, deleted ? '*' : ' ') + num + nom;
}

std::vector<ExpectedTag> Tags() {
  return {{"NUMERO", ' ', [](const std::string& r) { return ZeroPadded(FieldInt(r, 1, 3), 3); }},
          {"NOMBRE", ' ', [](const std::string& r) { return r.substr(4, 10); }}};
}

std::vector<std::string> Live(const std::vector<std::string>& records) {
  std::vector<std::string> live;
  for (const std::string& r : records) {
    if (r[0] != '*') live.push_back(r);
  }
  return live;
}

class TableAtomicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dbf_ = dir_.File("Tablas.dbf");
    cdx_ = dir_.File("Tablas.cdx");
    ASSERT_TRUE(Table::Create(Fs(), dbf_, {{"Numero", 'N', 3, 0}, {"Nombre", 'C', 10, 0}}).ok());
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::Open(Fs(), dbf_, ShareMode::kExclusive, &t).ok());
    for (int i = 0; i < 40; ++i) {
      ASSERT_TRUE(t->Append().ok());
      ASSERT_TRUE(t->PutNumber("Numero", (i * 7) % 50).ok());
      ASSERT_TRUE(t->PutString("Nombre", "n" + std::to_string(i)).ok());
      if (i % 5 == 3) {
        ASSERT_TRUE(t->Delete().ok());
      }
      old_.push_back(RecordOf((i * 7) % 50, "n" + std::to_string(i), i % 5 == 3));
    }
    ASSERT_TRUE(t->CreateIndex({{"numero", "strZero(Numero,3)", "! deleted()"}, {"Nombre", "Nombre", "! deleted()"}})
                    .ok());
    ASSERT_TRUE(t->Close().ok());
    ASSERT_EQ(old_, CountedRecords(dbf_));
    ASSERT_EQ("", IndexState(cdx_, old_, Tags()));
    dbf_bytes_ = ReadFileBytes(dbf_);
    cdx_bytes_ = ReadFileBytes(cdx_);

    // The source of the appends: 30 records, every fourth one deleted.
    source_ = dir_.File("Origen.dbf");
    ASSERT_TRUE(Table::Create(Fs(), source_, {{"Nombre", 'C', 10, 0}, {"Numero", 'N', 5, 0}}).ok());
    ASSERT_TRUE(Table::Open(Fs(), source_, ShareMode::kExclusive, &t).ok());
    for (int i = 0; i < 30; ++i) {
      ASSERT_TRUE(t->Append().ok());
      ASSERT_TRUE(t->PutNumber("Numero", 100 + i * 3).ok());
      ASSERT_TRUE(t->PutString("Nombre", "o" + std::to_string(i)).ok());
      if (i % 4 == 1) {
        ASSERT_TRUE(t->Delete().ok());
      } else {
        appended_.push_back(RecordOf(100 + i * 3, "o" + std::to_string(i)));
      }
    }
    ASSERT_TRUE(t->Close().ok());
  }

  struct Operation {
    const char* name;
    std::function<Status(Table&)> run;
    std::vector<std::string> after;  // the records once it is done
    // A state between two whole steps of the operation, when it has two.
    std::vector<std::string> between = {};
  };

  // Runs op once for every call of kind it makes, failing that call. After
  // each run the table must hold the old or the new records and its index
  // must agree with them (or be marked, and agree once opened again).
  void FailEachCall(const Operation& op, Call kind, ShareMode mode) {
    for (int n = 0;; ++n) {
      SCOPED_TRACE(std::string(op.name) + ": " + CallName(kind) + " " + std::to_string(n));
      WriteFileBytes(dbf_, dbf_bytes_);
      WriteFileBytes(cdx_, cdx_bytes_);
      FailNthFs fs(kind, n);
      Status st;
      {
        std::unique_ptr<Table> t;
        st = Table::Open(fs, dbf_, mode, &t);
        if (st.ok()) st = t->AttachIndex();
        if (st.ok()) st = op.run(*t);
        if (st.ok()) st = t->Close();
        // Whatever failed, the program goes on and closes the table.
      }
      if (!fs.triggered()) {
        EXPECT_TRUE(st.ok()) << st.ToString();
        CheckState(op, true);
        return;
      }
      if (!st.ok()) {
        EXPECT_TRUE(st.IsIOError()) << st.ToString();
        EXPECT_NE(std::string::npos, st.message().find(dir_.path())) << "the reason names no file: " << st.ToString();
      }
      CheckState(op, st.ok());
      if (HasFatalFailure() || n > 500) return;
    }
  }

  // The records are the old or the new ones (the new ones for sure when
  // the operation said it succeeded); the index agrees, or is marked and
  // agrees once an open has rebuilt it.
  void CheckState(const Operation& op, bool succeeded) {
    const std::vector<std::string> records = CountedRecords(dbf_);
    if (succeeded) {
      EXPECT_EQ(op.after, records);
    } else {
      EXPECT_TRUE(records == old_ || records == op.after || (!op.between.empty() && records == op.between))
          << records.size() << " records";
    }
    const std::string index = IndexState(cdx_, records, Tags());
    EXPECT_TRUE(index.empty() || index == "marked") << index;
    std::unique_ptr<Table> t;
    Status st = Table::Open(Fs(), dbf_, ShareMode::kExclusive, &t);
    if (st.ok()) st = t->AttachIndex();
    ASSERT_TRUE(st.ok()) << st.ToString();
    ASSERT_TRUE(t->Close().ok());
    EXPECT_EQ("", IndexState(cdx_, records, Tags()));
    EXPECT_FALSE(Fs().Exists(dbf_ + ".tmp"));
    EXPECT_FALSE(Fs().Exists(cdx_ + ".tmp"));
  }

  std::vector<Operation> Operations() {
    std::vector<std::string> with_appended = old_;
    with_appended.insert(with_appended.end(), appended_.begin(), appended_.end());
    std::vector<std::string> with_one = old_, with_blank = old_;
    with_one.push_back(RecordOf(9, "nuevo"));
    with_blank.push_back(std::string(14, ' '));
    std::vector<std::string> changed = old_;
    changed[2] = RecordOf(77, "n2");
    return {
        {"append from", [this](Table& t) { return t.AppendFrom(source_); }, with_appended},
        {"append batch",
         [this](Table& t) {
           VADREL_RETURN_IF_ERROR(t.BeginAppendBatch());
           for (const std::string& r : appended_) {
             Status st = t.Append();
             if (st.ok()) st = t.PutRaw("Numero", r.substr(1, 3));
             if (st.ok()) st = t.PutRaw("Nombre", r.substr(4));
             if (!st.ok()) {
               t.AbandonAppendBatch();
               return st;
             }
           }
           return t.EndAppendBatch();
         },
         with_appended},
        {"pack", [](Table& t) { return t.Pack(); }, Live(old_)},
        {"zap", [](Table& t) { return t.Zap(); }, {}},
        {"reindex",
         [](Table& t) {
           return t.CreateIndex({{"NUMERO", "strZero(Numero,3)", "! deleted()"}, {"NOMBRE", "Nombre", "! deleted()"}});
         },
         old_},
        {"append one",
         [](Table& t) {
           VADREL_RETURN_IF_ERROR(t.Append());
           VADREL_RETURN_IF_ERROR(t.PutNumber("Numero", 9));
           VADREL_RETURN_IF_ERROR(t.PutString("Nombre", "nuevo"));
           return t.Commit();
         },
         // A blank record appended is a change of its own (other users see
         // it at once), as in any xBase program; filling it is the next one.
         with_one, with_blank},
        {"change one",
         [](Table& t) {
           VADREL_RETURN_IF_ERROR(t.GoTo(3));
           VADREL_RETURN_IF_ERROR(t.PutNumber("Numero", 77));
           return t.Commit();
         },
         changed},
    };
  }

  TempDir dir_;
  std::string dbf_, cdx_, source_;
  std::vector<std::string> old_, appended_;
  std::string dbf_bytes_, cdx_bytes_;
};

TEST_F(TableAtomicTest, EveryFailedCallLeavesOldOrNewExclusive) {
  for (const Operation& op : Operations()) {
    for (Call kind : {Call::kWrite, Call::kSync, Call::kTruncate, Call::kRename}) {
      FailEachCall(op, kind, ShareMode::kExclusive);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(TableAtomicTest, EveryFailedCallLeavesOldOrNewShared) {
  for (const Operation& op : Operations()) {
    if (std::string(op.name) == "pack" || std::string(op.name) == "zap") continue;  // exclusive only
    for (Call kind : {Call::kWrite, Call::kSync, Call::kTruncate, Call::kRename}) {
      FailEachCall(op, kind, ShareMode::kShared);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(TableAtomicTest, CopyIsWholeOrAbsent) {
  const std::string dest = dir_.File("Copia.dbf");
  for (Call kind : {Call::kWrite, Call::kSync, Call::kRename}) {
    for (int n = 0;; ++n) {
      SCOPED_TRACE(std::string(CallName(kind)) + " " + std::to_string(n));
      WriteFileBytes(dest, "the old copy");
      FailNthFs fs(kind, n);
      std::unique_ptr<Table> t;
      ASSERT_TRUE(Table::Open(fs, dbf_, ShareMode::kShared, &t).ok());
      Status st = t->CopyTo(dest);
      ASSERT_TRUE(t->Close().ok());
      if (!st.ok()) {
        EXPECT_EQ("the old copy", ReadFileBytes(dest));
        EXPECT_FALSE(Fs().Exists(dest + ".tmp"));
        continue;
      }
      EXPECT_EQ(Live(old_), CountedRecords(dest));
      if (!fs.triggered()) break;
    }
  }
}

TEST_F(TableAtomicTest, BadRowAbandonsTheBatch) {
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::Open(Fs(), dbf_, ShareMode::kShared, &t).ok());
  ASSERT_TRUE(t->AttachIndex().ok());
  ASSERT_TRUE(t->BeginAppendBatch().ok());
  for (int i = 0; i < 5000; ++i) {  // several chunks already on the disk past the count
    ASSERT_TRUE(t->Append().ok());
    ASSERT_TRUE(t->PutNumber("Numero", i % 1000).ok());
  }
  EXPECT_TRUE(t->GoTop().IsInvalidArgument());  // no navigation inside a batch
  EXPECT_TRUE(t->PutNumber("Numero", 1000).IsInvalidArgument());
  t->AbandonAppendBatch();
  EXPECT_EQ(40u, t->RecCount());
  ASSERT_TRUE(t->Close().ok());
  EXPECT_EQ(dbf_bytes_, ReadFileBytes(dbf_));
  EXPECT_EQ(cdx_bytes_, ReadFileBytes(cdx_));
}

}  // namespace
}  // namespace vadrel::xbase
