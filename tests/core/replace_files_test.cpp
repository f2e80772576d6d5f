// Replacing files whole or not at all: a failure at any write, sync or
// rename leaves every file of the group with its old contents (or still
// missing) and no temporary behind; success leaves every file new.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/base/file_system.h"
#include "faulty_fs.h"
#include "test_util.h"

namespace vadrel {
namespace {

using testing::FaultyFs;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

class ReplaceFilesTest : public ::testing::Test {
 protected:
  // The folder's files and their bytes.
  std::map<std::string, std::string> Contents() {
    std::vector<std::string> names;
    EXPECT_TRUE(FileSystem::Default()->ListDir(dir_.path(), &names).ok());
    std::map<std::string, std::string> out;
    for (const std::string& n : names) out[n] = ReadFileBytes(dir_.File(n));
    return out;
  }
  NewFile Bytes(FileSystem& fs, const std::string& name, const std::string& bytes) {
    return {dir_.File(name), [&fs, bytes](const std::string& temp) { return WriteNewFile(fs, temp, bytes); }};
  }

  TempDir dir_;
};

TEST_F(ReplaceFilesTest, AFailureAtAnyStepLeavesEveryFileOldAndSuccessEveryFileNew) {
  // Two files that exist (one under another case) and one that does not.
  const std::map<std::string, std::string> before = {{"CASO1.MEC", "old value file\x1A"},
                                                     {"caso1e.dbf", "old sellers"}};
  const std::map<std::string, std::string> after = {
      {"CASO1.MEC", "new value file\x1A"}, {"caso1e.dbf", "new sellers, longer"}, {"CASO1A.dbf", "new buyers"}};
  FaultyFs fs;
  int n = 1;
  for (;; ++n) {
    ASSERT_LT(n, 100) << "never succeeded";
    for (const auto& [name, bytes] : Contents()) ASSERT_TRUE(FileSystem::Default()->Remove(dir_.File(name)).ok());
    for (const auto& [name, bytes] : before) WriteFileBytes(dir_.File(name), bytes);
    fs.FailAt(n);
    Status st = ReplaceFiles(fs, {Bytes(fs, "CASO1.MEC", "new value file\x1A"),
                                  Bytes(fs, "CASO1E.dbf", "new sellers, longer"),
                                  Bytes(fs, "CASO1A.dbf", "new buyers")});
    if (!fs.failed()) {
      ASSERT_TRUE(st.ok()) << st.ToString();
      EXPECT_EQ(after, Contents());
      break;
    }
    SCOPED_TRACE(fs.failed_step());
    EXPECT_TRUE(st.IsIOError()) << st.ToString();
    EXPECT_NE(std::string::npos, st.message().find("injected failure")) << st.message();
    EXPECT_EQ(before, Contents());
  }
  // Three creates, writes and syncs, two old files aside, three new ones in
  // place: each of the 14 steps was made to fail once.
  EXPECT_EQ(14, fs.steps());
  EXPECT_EQ(15, n);
}

TEST_F(ReplaceFilesTest, ALoneFileIsRenamedStraightOverTheOld) {
  FaultyFs fs;
  WriteFileBytes(dir_.File("caso1.mec"), "old");
  int n = 1;
  for (;; ++n) {
    WriteFileBytes(dir_.File("caso1.mec"), "old");
    fs.FailAt(n);
    Status st = ReplaceFile(fs, dir_.File("CASO1.MEC"), "new");
    if (!fs.failed()) {
      ASSERT_TRUE(st.ok()) << st.ToString();
      break;
    }
    EXPECT_FALSE(st.ok());
    EXPECT_EQ((std::map<std::string, std::string>{{"caso1.mec", "old"}}), Contents()) << fs.failed_step();
  }
  EXPECT_EQ(4, fs.steps());  // create, write, sync, rename
  EXPECT_EQ((std::map<std::string, std::string>{{"caso1.mec", "new"}}), Contents());
}

TEST_F(ReplaceFilesTest, AWriterThatFailsLeavesNothingOfItsOwn) {
  WriteFileBytes(dir_.File("A.TXT"), "old a");
  FileSystem& fs = *FileSystem::Default();
  Status st = ReplaceFiles(fs, {Bytes(fs, "A.TXT", "new a"),
                                {dir_.File("B.TXT"), [&](const std::string& temp) {
                                   EXPECT_TRUE(WriteNewFile(fs, temp, "half").ok());
                                   return Status::IOError(temp + ": disk full");
                                 }}});
  EXPECT_EQ(dir_.File("B.TXT") + kNewFileSuffix + ": disk full", st.message());
  EXPECT_EQ((std::map<std::string, std::string>{{"A.TXT", "old a"}}), Contents());
}

}  // namespace
}  // namespace vadrel
