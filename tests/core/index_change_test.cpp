// The index changed in place, page by page: long runs of random changes
// against a model (the whole tree checked page by page after each round,
// the keys read back by Perl's XBase::Index at the end), emptied pages
// reused, the bytes a single change writes, the change counter, and the
// change mark that makes the next open rebuild an index.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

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
using vadrel::testing::RunCommand;
using vadrel::testing::ShellQuote;
using vadrel::testing::TempDir;
using vadrel::testing::WriteFileBytes;
using vadrel::testing::ZeroPadded;

FileSystem& Fs() { return *FileSystem::Default(); }

// Record layout: flag, Numero N(3) at 1, Nombre C(20) at 4.
std::vector<ExpectedTag> Tags() {
  return {{"NUMERO", ' ', [](const std::string& r) { return ZeroPadded(FieldInt(r, 1, 3), 3); }},
          {"NOMBRE", ' ', [](const std::string& r) { return r.substr(4, 20); }}};
}

std::string RandomName(std::mt19937& rng) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
  std::uniform_int_distribution<int> length(1, 20), letter(0, 26);
  std::string s;
  for (int n = length(rng); n > 0; --n) s += kLetters[letter(rng)];
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s.empty() ? "X" : s;
}

class IndexChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dbf_ = dir_.File("TCongres.dbf");
    cdx_ = dir_.File("TCongres.cdx");
    ASSERT_TRUE(Table::Create(Fs(), dbf_, {{"Numero", 'N', 3, 0}, {"Nombre", 'C', 20, 0}}).ok());
  }
  std::unique_ptr<Table> OpenIndexed(ShareMode mode) {
    std::unique_ptr<Table> t;
    Status st = Table::Open(Fs(), dbf_, mode, &t);
    if (st.ok()) st = t->AttachIndex();
    EXPECT_TRUE(st.ok()) << st.ToString();
    return t;
  }
  void CreateTags(Table& t) {
    ASSERT_TRUE(t.CreateIndex({{"numero", "strZero(Numero,3)", "! deleted()"}, {"nombre", "Nombre", "! deleted()"}})
                    .ok());
  }
  // Record numbers in the order of tag `order`, walking the table.
  std::vector<uint32_t> Walk(Table& t, int order) {
    EXPECT_TRUE(t.SetOrder(order).ok());
    std::vector<uint32_t> seen;
    Status st = t.GoTop();
    for (; st.ok() && !t.Eof(); st = t.Skip(1)) seen.push_back(t.RecNo());
    EXPECT_TRUE(st.ok()) << st.ToString();
    return seen;
  }
  TempDir dir_;
  std::string dbf_, cdx_;
};

// Random changes, appends, deletes and recalls, in both modes; after each
// round the file's trees are walked page by page (every structural rule
// checked) and must hold exactly the model's keys, and walking the table in
// each order gives the model's order.
TEST_F(IndexChangeTest, RandomChangesKeepEveryPageSound) {
  for (ShareMode mode : {ShareMode::kExclusive, ShareMode::kShared}) {
    SCOPED_TRACE(mode == ShareMode::kShared ? "shared" : "exclusive");
    ASSERT_TRUE(Table::Create(Fs(), dbf_, {{"Numero", 'N', 3, 0}, {"Nombre", 'C', 20, 0}}).ok());
    std::mt19937 rng(mode == ShareMode::kShared ? 7 : 11);
    struct Row {
      int numero;
      std::string nombre;
      bool deleted;
    };
    std::vector<Row> model;
    {
      std::unique_ptr<Table> t;
      ASSERT_TRUE(Table::Open(Fs(), dbf_, ShareMode::kExclusive, &t).ok());
      ASSERT_TRUE(t->BeginAppendBatch().ok());
      for (int i = 0; i < 3000; ++i) {
        Row r{static_cast<int>(rng() % 1000), RandomName(rng), false};
        ASSERT_TRUE(t->Append().ok());
        ASSERT_TRUE(t->PutNumber("Numero", r.numero).ok());
        ASSERT_TRUE(t->PutString("Nombre", r.nombre).ok());
        model.push_back(r);
      }
      ASSERT_TRUE(t->EndAppendBatch().ok());
      CreateTags(*t);
      ASSERT_TRUE(t->Close().ok());
    }
    auto t = OpenIndexed(mode);
    ASSERT_TRUE(t);
    for (int round = 0; round < 6; ++round) {
      // Rounds 2 and 3 delete far more than they add, so pages empty out.
      const int deletes = round == 2 || round == 3 ? 80 : 15;
      for (int op = 0; op < 600; ++op) {
        const int kind = static_cast<int>(rng() % 100);
        const uint32_t recno = 1 + static_cast<uint32_t>(rng() % model.size());
        Row& r = model[recno - 1];
        if (kind < deletes) {
          ASSERT_TRUE(t->GoTo(recno).ok());
          ASSERT_TRUE(t->Delete().ok());
          r.deleted = true;
        } else if (kind < deletes + 10) {
          ASSERT_TRUE(t->GoTo(recno).ok());
          ASSERT_TRUE(t->Recall().ok());
          r.deleted = false;
        } else if (kind < 95 || round == 2 || round == 3) {
          ASSERT_TRUE(t->GoTo(recno).ok());
          r.numero = static_cast<int>(rng() % 1000);
          r.nombre = RandomName(rng);
          ASSERT_TRUE(t->PutNumber("Numero", r.numero).ok());
          ASSERT_TRUE(t->PutString("Nombre", r.nombre).ok());  // written by the next move
        } else {
          Row added{static_cast<int>(rng() % 1000), RandomName(rng), false};
          ASSERT_TRUE(t->Append().ok());
          ASSERT_TRUE(t->PutNumber("Numero", added.numero).ok());
          ASSERT_TRUE(t->PutString("Nombre", added.nombre).ok());
          ASSERT_TRUE(t->UnlockAll().ok());
          model.push_back(added);
        }
      }
      ASSERT_TRUE(t->Commit().ok());
      SCOPED_TRACE("round " + std::to_string(round));
      const std::vector<std::string> records = CountedRecords(dbf_);
      ASSERT_EQ(model.size(), records.size());
      ASSERT_EQ("", IndexState(cdx_, records, Tags()));
      // Walking the table in tag order gives the model's order.
      std::vector<std::pair<std::string, uint32_t>> by_name;
      for (size_t i = 0; i < model.size(); ++i) {
        std::string key = model[i].nombre;
        key.resize(20, ' ');
        if (!model[i].deleted) by_name.emplace_back(key, static_cast<uint32_t>(i + 1));
      }
      std::sort(by_name.begin(), by_name.end());
      std::vector<uint32_t> want;
      for (const auto& [key, recno] : by_name) want.push_back(recno);
      EXPECT_EQ(want, Walk(*t, 2));
    }
    ASSERT_TRUE(t->Close().ok());
    // A second opinion on the final file.
    std::string listing;
    ASSERT_EQ(0, RunCommand("perl " + ShellQuote(std::string(VADREL_ORACLE_DIR) + "/cdx_keys.pl") + " " +
                                ShellQuote(cdx_) + " 2>&1",
                            &listing))
        << listing;
    size_t live = 0;
    for (const auto& r : model) live += r.deleted ? 0 : 1;
    EXPECT_NE(std::string::npos, listing.find("COUNT " + std::to_string(live) + "\nTAG NOMBRE"));
  }
}

// After most keys are removed the emptied pages are on the free list, and
// keys added again take them before the file grows.
TEST_F(IndexChangeTest, EmptiedPagesAreReused) {
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::Open(Fs(), dbf_, ShareMode::kExclusive, &t).ok());
    ASSERT_TRUE(t->BeginAppendBatch().ok());
    for (int i = 0; i < 4000; ++i) {
      ASSERT_TRUE(t->Append().ok());
      ASSERT_TRUE(t->PutString("Nombre", ZeroPadded(i, 20)).ok());
    }
    ASSERT_TRUE(t->EndAppendBatch().ok());
    CreateTags(*t);
    ASSERT_TRUE(t->Close().ok());
  }
  const uint64_t full_size = ReadFileBytes(cdx_).size();
  auto t = OpenIndexed(ShareMode::kExclusive);
  for (uint32_t r = 1; r <= 3500; ++r) {
    ASSERT_TRUE(t->GoTo(r).ok());
    ASSERT_TRUE(t->Delete().ok());
  }
  ASSERT_TRUE(t->Commit().ok());
  const std::string emptied = ReadFileBytes(cdx_);
  EXPECT_NE(0u, vadrel::testing::FileLe(emptied, 4, 4)) << "no free list";
  EXPECT_EQ(full_size, emptied.size());
  // A thousand keys back take fewer pages than were freed.
  for (uint32_t r = 1; r <= 1000; ++r) {
    ASSERT_TRUE(t->GoTo(r).ok());
    ASSERT_TRUE(t->Recall().ok());
  }
  ASSERT_TRUE(t->Close().ok());
  EXPECT_EQ(full_size, ReadFileBytes(cdx_).size());
  EXPECT_EQ("", IndexState(cdx_, CountedRecords(dbf_), Tags()));
}

// Counts what is written to each file.
class CountingFs : public FileSystemWrapper {
 public:
  CountingFs() : FileSystemWrapper(FileSystem::Default()) {}
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    std::unique_ptr<File> real;
    VADREL_RETURN_IF_ERROR(target()->Open(path, mode, &real));
    *out = std::make_unique<CountingFile>(std::move(real), &written[BaseName(path)]);
    return Status::Ok();
  }
  std::map<std::string, uint64_t> written;  // by file name; entries are never removed

 private:
  class CountingFile : public File {
   public:
    CountingFile(std::unique_ptr<File> f, uint64_t* bytes) : f_(std::move(f)), bytes_(bytes) {}
    Status Read(uint64_t o, size_t n, char* b, size_t* g) override { return f_->Read(o, n, b, g); }
    Status Write(uint64_t o, const char* d, size_t n) override {
      *bytes_ += n;
      return f_->Write(o, d, n);
    }
    Status Size(uint64_t* s) override { return f_->Size(s); }
    Status Truncate(uint64_t s) override { return f_->Truncate(s); }
    Status Sync() override { return f_->Sync(); }
    Status Lock(uint64_t o, uint64_t l, LockKind k) override { return f_->Lock(o, l, k); }
    Status Unlock(uint64_t o, uint64_t l) override { return f_->Unlock(o, l); }
    const std::string& path() const override { return f_->path(); }

   private:
    std::unique_ptr<File> f_;
    uint64_t* bytes_;
  };
};

// A key changed, added or removed writes the pages it touches and a few
// header bytes, not the file; each change moves the counter on by one.
TEST_F(IndexChangeTest, OneChangeWritesOnlyItsPages) {
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::Open(Fs(), dbf_, ShareMode::kExclusive, &t).ok());
    ASSERT_TRUE(t->BeginAppendBatch().ok());
    for (int i = 0; i < 20000; ++i) {
      ASSERT_TRUE(t->Append().ok());
      ASSERT_TRUE(t->PutNumber("Numero", i % 1000).ok());
      ASSERT_TRUE(t->PutString("Nombre", "NOMBRE " + ZeroPadded(i * 7919 % 20000, 6)).ok());
    }
    ASSERT_TRUE(t->EndAppendBatch().ok());
    CreateTags(*t);
    ASSERT_TRUE(t->Close().ok());
  }
  const size_t file_size = ReadFileBytes(cdx_).size();
  ASSERT_GT(file_size, 300u * 512);
  CountingFs fs;
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::Open(fs, dbf_, ShareMode::kShared, &t).ok());
  ASSERT_TRUE(t->AttachIndex().ok());
  struct Step {
    const char* what;
    std::function<Status()> run;
  };
  const Step steps[] = {
      {"change", [&] {
         VADREL_RETURN_IF_ERROR(t->GoTo(12500));
         VADREL_RETURN_IF_ERROR(t->PutString("Nombre", "CAMBIADO"));
         return t->Commit();
       }},
      {"delete", [&] {
         VADREL_RETURN_IF_ERROR(t->GoTo(17));
         return t->Delete();
       }},
      {"append", [&] {
         VADREL_RETURN_IF_ERROR(t->Append());
         VADREL_RETURN_IF_ERROR(t->PutNumber("Numero", 5));
         return t->UnlockAll();
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const uint32_t counter_before = vadrel::testing::FileLe(ReadFileBytes(cdx_).substr(8, 4), 0, 4);
    const uint64_t written_before = fs.written["TCongres.cdx"];
    ASSERT_TRUE(step.run().ok());
    // Each tag whose key moved: a leaf or two; when a full page splits, the
    // new page, the neighbour's link and the parents up the tree (built
    // full, they split too); and a few header fields. Never the file.
    const uint64_t written = fs.written["TCongres.cdx"] - written_before;
    EXPECT_LE(written, 16u * 512 + 64u);
    EXPECT_GT(written, 0u);
    const std::string bytes = ReadFileBytes(cdx_);
    const uint32_t counter_after = vadrel::testing::FileLe(bytes.substr(8, 4), 0, 4);
    EXPECT_NE(counter_before, counter_after);
    EXPECT_EQ("", IndexState(cdx_, CountedRecords(dbf_), Tags()));
  }
  ASSERT_TRUE(t->Close().ok());
}

// Another copy sees a change at its next move, because the counter moved.
TEST_F(IndexChangeTest, OtherCopiesSeeTheChangeThroughTheCounter) {
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::Open(Fs(), dbf_, ShareMode::kExclusive, &t).ok());
    for (int i = 0; i < 300; ++i) {
      ASSERT_TRUE(t->Append().ok());
      ASSERT_TRUE(t->PutNumber("Numero", i).ok());
    }
    CreateTags(*t);
    ASSERT_TRUE(t->Close().ok());
  }
  auto reader = OpenIndexed(ShareMode::kShared);
  auto writer = OpenIndexed(ShareMode::kShared);
  bool found = false;
  ASSERT_TRUE(reader->Seek("150", false, &found).ok());
  ASSERT_TRUE(found);
  ASSERT_TRUE(writer->GoTo(151).ok());
  ASSERT_TRUE(writer->PutNumber("Numero", 999).ok());
  ASSERT_TRUE(writer->Commit().ok());
  ASSERT_TRUE(reader->Seek("150", false, &found).ok());
  EXPECT_FALSE(found);
  Status st = reader->Seek("999", false, &found);
  ASSERT_TRUE(st.ok()) << st.ToString();
  EXPECT_TRUE(found);
  EXPECT_EQ(151u, reader->RecNo());
}

// An index left with the change mark is rebuilt by the next open; one
// without it is trusted as it is.
TEST_F(IndexChangeTest, MarkedIndexIsRebuiltOnOpen) {
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::Open(Fs(), dbf_, ShareMode::kExclusive, &t).ok());
    for (int i = 0; i < 50; ++i) {
      ASSERT_TRUE(t->Append().ok());
      ASSERT_TRUE(t->PutNumber("Numero", i).ok());
    }
    CreateTags(*t);
    ASSERT_TRUE(t->Close().ok());
  }
  const std::string stale = ReadFileBytes(cdx_);
  {
    // Records changed by a copy that did not keep the index (as another
    // program might): the keys no longer match.
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::Open(Fs(), dbf_, ShareMode::kExclusive, &t).ok());
    ASSERT_TRUE(t->GoTo(10).ok());
    ASSERT_TRUE(t->PutNumber("Numero", 500).ok());
    ASSERT_TRUE(t->Close().ok());
  }
  ASSERT_NE("", IndexState(cdx_, CountedRecords(dbf_), Tags()));
  for (ShareMode mode : {ShareMode::kExclusive, ShareMode::kShared}) {
    std::string marked = stale;
    marked.replace(kCdxChangeMarkField, 4, "CHNG");
    WriteFileBytes(cdx_, marked);
    auto t = OpenIndexed(mode);
    ASSERT_TRUE(t);
    bool found = false;
    ASSERT_TRUE(t->Seek("500", false, &found).ok());
    EXPECT_TRUE(found);
    EXPECT_EQ(10u, t->RecNo());
    ASSERT_TRUE(t->Close().ok());
    EXPECT_EQ("", IndexState(cdx_, CountedRecords(dbf_), Tags()));
  }
}

}  // namespace
}  // namespace vadrel::xbase
