// Replays every kept fuzz input (fuzz/corpus/dbf, fuzz/corpus/cdx) through the
// same checks as the fuzz targets, so inputs that once broke the readers stay
// fixed. DISABLED_WriteSeeds regenerates the seed files with the engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/base/date.h"
#include "cdx_check.h"
#include "dbf_check.h"
#include "core/base/file_system.h"
#include "test_util.h"
#include "core/xbase/cdx_format.h"
#include "core/xbase/key_expr.h"
#include "core/xbase/table.h"

namespace vadrel {
namespace {

const std::string kCorpusDir = VADREL_ORACLE_DIR "/../../fuzz/corpus";

// Paths of the regular files of corpus/<kind>, sorted.
std::vector<std::string> CorpusFiles(const std::string& kind) {
  std::vector<std::string> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(kCorpusDir + "/" + kind, ec)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The fields of every seed table.
std::vector<xbase::FieldDef> NotaryFields() {
  return {{"Numero", 'N', 6, 0, 0},
          {"Nombre", 'C', 30, 0, 0},
          {"Vigencia", 'D', 8, 0, 0},
          {"Monto", 'N', 20, 2, 0}};
}

bool IsSeed(const std::string& path) { return BaseName(path).rfind("seed_", 0) == 0; }

TEST(FuzzCorpusTest, DbfInputsPassEveryCheck) {
  std::vector<std::string> files = CorpusFiles("dbf");
  ASSERT_FALSE(files.empty()) << "no inputs in " << kCorpusDir << "/dbf";
  for (const std::string& path : files) {
    EXPECT_EQ(fuzz::CheckDbfBytes(testing::ReadFileBytes(path)), "") << path;
  }
}

TEST(FuzzCorpusTest, CdxInputsPassEveryCheck) {
  std::vector<std::string> files = CorpusFiles("cdx");
  ASSERT_FALSE(files.empty()) << "no inputs in " << kCorpusDir << "/cdx";
  for (const std::string& path : files) {
    EXPECT_EQ(fuzz::CheckCdxBytes(testing::ReadFileBytes(path)), "") << path;
  }
}

// The seeds must stay valid files, or the fuzzer starts from nothing.
TEST(FuzzCorpusTest, SeedsAreValidFiles) {
  int seeds = 0;
  for (const std::string& path : CorpusFiles("dbf")) {
    if (!IsSeed(path)) continue;
    ++seeds;
    MemoryFileSystem fs;
    fs.Put("seed.dbf", testing::ReadFileBytes(path));
    std::unique_ptr<xbase::Table> table;
    Status st = xbase::Table::Open(fs, "seed.dbf", xbase::ShareMode::kExclusive, &table);
    EXPECT_TRUE(st.ok()) << path << ": " << st.ToString();
  }
  for (const std::string& path : CorpusFiles("cdx")) {
    if (!IsSeed(path)) continue;
    ++seeds;
    MemoryFile file("seed.cdx", std::make_shared<std::string>(testing::ReadFileBytes(path)));
    std::vector<xbase::CdxTag> tags;
    Status st = xbase::ReadCdxTags(file, &tags);
    ASSERT_TRUE(st.ok()) << path << ": " << st.ToString();
    EXPECT_FALSE(tags.empty()) << path;
    for (xbase::CdxTag& tag : tags) {
      // Every seed index belongs to a table with NotaryFields(); the
      // expression tells the pad byte.
      xbase::KeyExpr key;
      std::vector<xbase::FieldDef> fields = NotaryFields();
      ASSERT_TRUE(xbase::NormalizeFields(&fields).ok());
      st = xbase::KeyExpr::Compile(tag.key_expr, fields, &key);
      ASSERT_TRUE(st.ok()) << path << " tag " << tag.name << ": " << st.ToString();
      st = xbase::ReadCdxKeys(file, key.pad(), &tag);
      EXPECT_TRUE(st.ok()) << path << " tag " << tag.name << ": " << st.ToString();
      EXPECT_FALSE(tag.keys.empty()) << path << " tag " << tag.name;
    }
  }
  EXPECT_GT(seeds, 0);
}

// ---------------------------------------------------------------------------
// Seed generation: run with
//   core_tests --gtest_also_run_disabled_tests --gtest_filter='*WriteSeeds*'

Status AddRecords(xbase::Table& table, int first, int count) {
  const Date start = Date::FromYmd(2001, 3, 15);
  for (int i = first; i < first + count; ++i) {
    VADREL_RETURN_IF_ERROR(table.Append());
    VADREL_RETURN_IF_ERROR(table.PutNumber("Numero", (i * 7919) % 1000000));
    static const char* const kNames[] = {"Pérez Núñez", "GARCIA", "López", "Ávila", "o'Brien"};
    VADREL_RETURN_IF_ERROR(
        table.PutString("Nombre", std::string(kNames[i % 5]) + " " + std::to_string(i * 37 % 1009)));
    if (i % 7 != 3) VADREL_RETURN_IF_ERROR(table.PutDate("Vigencia", start.AddDays(i * 53)));
    VADREL_RETURN_IF_ERROR(table.PutNumber("Monto", (i % 3 == 0 ? -1 : 1) * (i * 1234.57)));
  }
  return Status::Ok();
}

TEST(FuzzCorpusTest, DISABLED_WriteSeeds) {
  ScopedToday today(Date::FromYmd(2024, 6, 1));
  FileSystem& fs = *FileSystem::Default();
  testing::TempDir tmp;
  const std::string dbf_dir = kCorpusDir + "/dbf", cdx_dir = kCorpusDir + "/cdx";
  std::filesystem::create_directories(dbf_dir);
  std::filesystem::create_directories(cdx_dir);
  auto keep = [&](const std::string& from, const std::string& to) {
    std::string bytes = testing::ReadFileBytes(from);
    ASSERT_LT(bytes.size(), 20000u) << to;
    testing::WriteFileBytes(to, bytes);
  };
  std::unique_ptr<xbase::Table> t;

  // A small notary table, one record deleted.
  ASSERT_TRUE(xbase::Table::Create(fs, tmp.File("notarios.dbf"), NotaryFields()).ok());
  ASSERT_TRUE(xbase::Table::Open(fs, tmp.File("notarios.dbf"), xbase::ShareMode::kExclusive, &t).ok());
  ASSERT_TRUE(AddRecords(*t, 0, 12).ok());
  ASSERT_TRUE(t->GoTo(5).ok());
  ASSERT_TRUE(t->Delete().ok());
  ASSERT_TRUE(t->Close().ok());
  keep(tmp.File("notarios.dbf"), dbf_dir + "/seed_notarios.dbf");

  // No records at all.
  ASSERT_TRUE(xbase::Table::Create(fs, tmp.File("empty.dbf"), NotaryFields()).ok());
  keep(tmp.File("empty.dbf"), dbf_dir + "/seed_empty.dbf");

  // Logical and wide character fields (the width's high byte in the descriptor).
  ASSERT_TRUE(xbase::Table::Create(fs, tmp.File("wide.dbf"),
                                   {{"Activo", 'L', 1, 0, 0}, {"Notas", 'C', 300, 0, 0},
                                    {"Clave", 'N', 4, 1, 0}})
                  .ok());
  ASSERT_TRUE(xbase::Table::Open(fs, tmp.File("wide.dbf"), xbase::ShareMode::kExclusive, &t).ok());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(t->Append().ok());
    ASSERT_TRUE(t->PutLogical("Activo", i != 1).ok());
    ASSERT_TRUE(t->PutString("Notas", std::string(static_cast<size_t>(100 * i + 5), 'x') + "ñ").ok());
    ASSERT_TRUE(t->PutNumber("Clave", i * 2.5 - 1).ok());
  }
  ASSERT_TRUE(t->Close().ok());
  keep(tmp.File("wide.dbf"), dbf_dir + "/seed_wide.dbf");

  // An indexed table: the .dbf has the structural-index flag; its .cdx has
  // one tag of each key kind, with and without a FOR condition.
  ASSERT_TRUE(xbase::Table::Create(fs, tmp.File("tags.dbf"), NotaryFields()).ok());
  ASSERT_TRUE(xbase::Table::Open(fs, tmp.File("tags.dbf"), xbase::ShareMode::kExclusive, &t).ok());
  ASSERT_TRUE(AddRecords(*t, 0, 25).ok());
  ASSERT_TRUE(t->GoTo(7).ok());
  ASSERT_TRUE(t->Delete().ok());
  ASSERT_TRUE(t->AddTag("numero", "strZero(Numero,6)").ok());
  ASSERT_TRUE(t->AddTag("nombre", "upper(Nombre)", "").ok());
  ASSERT_TRUE(t->AddTag("vigencia", "dToS(Vigencia)+str(Numero,6)").ok());
  ASSERT_TRUE(t->AddTag("monto", "Monto").ok());
  ASSERT_TRUE(t->Close().ok());
  keep(tmp.File("tags.dbf"), dbf_dir + "/seed_indexed.dbf");
  keep(tmp.File("tags.cdx"), cdx_dir + "/seed_tags.cdx");

  // A tag deep enough for interior pages at two levels.
  ASSERT_TRUE(xbase::Table::Create(fs, tmp.File("deep.dbf"), NotaryFields()).ok());
  ASSERT_TRUE(xbase::Table::Open(fs, tmp.File("deep.dbf"), xbase::ShareMode::kExclusive, &t).ok());
  ASSERT_TRUE(AddRecords(*t, 0, 250).ok());
  ASSERT_TRUE(t->AddTag("nombre", "upper(Nombre)+str(Numero,6)").ok());
  ASSERT_TRUE(t->Close().ok());
  keep(tmp.File("deep.cdx"), cdx_dir + "/seed_deep.cdx");

  // One short tag and a few keys: the smallest useful index.
  ASSERT_TRUE(xbase::Table::Create(fs, tmp.File("one.dbf"), NotaryFields()).ok());
  ASSERT_TRUE(xbase::Table::Open(fs, tmp.File("one.dbf"), xbase::ShareMode::kExclusive, &t).ok());
  ASSERT_TRUE(AddRecords(*t, 0, 5).ok());
  ASSERT_TRUE(t->AddTag("numero", "strZero(Numero,6)").ok());
  ASSERT_TRUE(t->Close().ok());
  keep(tmp.File("one.cdx"), cdx_dir + "/seed_one_tag.cdx");
}

}  // namespace
}  // namespace vadrel
