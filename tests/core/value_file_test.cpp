// Value files (.MEC/.MED): the bytes written for each kind of value, a file
// built by hand from the layout, names cut to 10 characters, order and
// prefixes, and damaged or truncated files refused with nothing applied.

#include "core/store/value_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

#include "core/base/text.h"
#include "core/store/array_text.h"
#include "test_util.h"
#include "value_file_bytes.h"

namespace vadrel::store {
namespace {

using namespace std::string_literals;
using testing::Header;
using testing::Le64;
using testing::ReadFileBytes;
using testing::TempDir;
using testing::WriteFileBytes;

// Every kind, written by hand from the layout. The first header is spelled
// out byte by byte; the others use Header().
const std::string kHandBuilt =
    "WM_CTIPOCA\0"s + "\xC3" + "\0\0\0\0"s + "\x04\x00"s + std::string(14, '\0') + "A\xF1o\0"s +
    Header("WM_NPRECIO", 0xCE, 10, 2) + "\x00\x00\x00\x00\x00\x70\x9F\x40"s +  // 2012.0
    Header("WM_DFVENTA", 0xC4, 1, 0) + "\x00\x00\x00\x80\x2C\xB4\x42\x41"s +  // day 2451545
    Header("WM_DVACIA", 0xC4, 1, 0) + std::string(8, '\0') +                  // empty date
    Header("WM_LPORCIG", 0xCC, 1, 0) + "\x01"s +                              //
    Header("WM_LOTRO", 0xCC, 1, 0) + "T"s +                                   // not 0: true
    Header("WM_LNO", 0xCC, 1, 0) + "\x00"s +                                  //
    Header("WM_THORA", 0xD4, 8, 0) + "\x00\x00\x00\xC0\x2C\xB4\x42\x41"s +    // 2451545.5
    Header("WM_CVACIO", 0xC3, 1, 0) + "\0"s +                                 // empty text
    "\x1A";

const std::vector<ValueRecord> kHandBuiltRecords = {
    {"WM_CTIPOCA", Value::Text("Año")},
    {"WM_NPRECIO", Value::Number(2012)},
    {"WM_DFVENTA", Value::FromDate(Date::FromYmd(2000, 1, 1))},
    {"WM_DVACIA", Value::FromDate(Date())},
    {"WM_LPORCIG", Value::Logical(true)},
    {"WM_LOTRO", Value::Logical(true)},
    {"WM_LNO", Value::Logical(false)},
    {"WM_THORA", Value::DateTime(2451545.5)},
    {"WM_CVACIO", Value::Text("")},
};

class ValueFileTest : public ::testing::Test {
 protected:
  FileSystem& fs() { return *FileSystem::Default(); }
  std::string Path(const std::string& name = "CASO1.MEC") const { return dir_.File(name); }
  std::string Written(const ValueStore& s, std::string_view prefix = "WM") {
    Status st = WriteValueFile(fs(), Path(), s, prefix);
    EXPECT_TRUE(st.ok()) << st.ToString();
    return ReadFileBytes(Path());
  }
  std::vector<ValueRecord> Read(const std::string& bytes) {
    WriteFileBytes(Path(), bytes);
    std::vector<ValueRecord> records;
    Status st = ReadValueFile(fs(), Path(), &records);
    EXPECT_TRUE(st.ok()) << st.ToString();
    return records;
  }
  TempDir dir_;
};

TEST_F(ValueFileTest, HandBuiltFileIsReadInFileOrder) {
  EXPECT_EQ(kHandBuiltRecords, Read(kHandBuilt));
}

TEST_F(ValueFileTest, EachKindIsWrittenByteForByteAndReadBack) {
  struct Case {
    const char* name;  // as set
    Value value;
    std::string bytes;  // the whole file
    const char* read_name;
  };
  const Case cases[] = {
      {"WM_CTIPOCALCULO", Value::Text("SoloTerrenoCon"),
       Header("WM_CTIPOCA", 0xC3, 15, 0) + "SoloTerrenoCon\0\x1A"s, "WM_CTIPOCA"},
      {"WM_CVACIO", Value::Text(""), Header("WM_CVACIO", 0xC3, 1, 0) + "\0\x1A"s, "WM_CVACIO"},
      {"WM_CNOTA", Value::Text("Año €"), Header("WM_CNOTA", 0xC3, 6, 0) + "A\xF1o \x80\0\x1A"s, "WM_CNOTA"},
      {"WM_CLARGO", Value::Text(std::string(300, 'x')),
       Header("WM_CLARGO", 0xC3, 0x2D, 0x01) + std::string(300, 'x') + "\0\x1A"s, "WM_CLARGO"},
      {"WM_NSALMINZONA", Value::Number(56.7), Header("WM_NSALMIN", 0xCE, 4, 1) + Le64(56.7) + "\x1A",
       "WM_NSALMIN"},
      {"WM_NANIO", Value::Number(2012), Header("WM_NANIO", 0xCE, 4, 0) + Le64(2012) + "\x1A", "WM_NANIO"},
      {"WM_NINPC", Value::Number(113.5937562), Header("WM_NINPC", 0xCE, 11, 7) + Le64(113.5937562) + "\x1A",
       "WM_NINPC"},
      {"WM_NFACTOR", Value::Number(0.1234567), Header("WM_NFACTOR", 0xCE, 9, 7) + Le64(0.1234567) + "\x1A",
       "WM_NFACTOR"},
      {"WM_NPERDIDA", Value::Number(-12.5), Header("WM_NPERDID", 0xCE, 5, 1) + Le64(-12.5) + "\x1A",
       "WM_NPERDID"},
      {"WM_NCERO", Value::Number(0), Header("WM_NCERO", 0xCE, 1, 0) + Le64(0) + "\x1A", "WM_NCERO"},
      {"WM_DFVENTA", Value::FromDate(Date::FromYmd(2000, 1, 1)),
       Header("WM_DFVENTA", 0xC4, 1, 0) + Le64(2451545) + "\x1A", "WM_DFVENTA"},
      {"WM_DADQSUP", Value::FromDate(Date()), Header("WM_DADQSUP", 0xC4, 1, 0) + Le64(0) + "\x1A",
       "WM_DADQSUP"},
      {"WM_LPORCIGUALES", Value::Logical(true), Header("WM_LPORCIG", 0xCC, 1, 0) + "\x01\x1A", "WM_LPORCIG"},
      {"wm_lcalex", Value::Logical(false), Header("WM_LCALEX", 0xCC, 1, 0) + "\0\x1A"s, "WM_LCALEX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ValueStore s;
    s.Set(c.name, c.value);
    EXPECT_EQ(c.bytes, Written(s));
    EXPECT_EQ((std::vector<ValueRecord>{{c.read_name, c.value}}), Read(c.bytes));
  }
}

TEST_F(ValueFileTest, NumbersWithSevenDecimalsComeBackExactly) {
  const double numbers[] = {113.5937562, 0.0000001, 99.9999999, 1234567.1234567, -0.1234567, 0.1 + 0.2};
  ValueStore s;
  for (size_t i = 0; i < std::size(numbers); ++i) s.SetNumber("WM_N" + std::to_string(i), numbers[i]);
  Written(s);
  std::vector<ValueRecord> records;
  ASSERT_TRUE(ReadValueFile(fs(), Path(), &records).ok());
  ValueStore back;
  ApplyValues(back, records);
  for (size_t i = 0; i < std::size(numbers); ++i)
    EXPECT_EQ(std::bit_cast<uint64_t>(numbers[i]), std::bit_cast<uint64_t>(back.GetNumber("WM_N" + std::to_string(i))));
}

TEST_F(ValueFileTest, DescendingNameOrderAndTheTwoPrefixes) {
  ValueStore s;
  for (const char* n : {"WM_NDIF", "W_CNOMBRE", "WM2NPRECIO", "WMNTOTAL", "WM_AMEJ", "WNANIO", "wm_cnota", "WM"})
    s.SetNumber(n, 1);
  struct Case {
    const char* prefix;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"WM", {"WM_NDIF", "WM_CNOTA", "WM_AMEJ", "WMNTOTAL", "WM2NPRECIO", "WM"}},
      {"wm", {"WM_NDIF", "WM_CNOTA", "WM_AMEJ", "WMNTOTAL", "WM2NPRECIO", "WM"}},
      {"WM_", {"WM_NDIF", "WM_CNOTA", "WM_AMEJ"}},
      {"X", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    ASSERT_TRUE(WriteValueFile(fs(), Path(), s, c.prefix).ok());
    std::vector<ValueRecord> records;
    ASSERT_TRUE(ReadValueFile(fs(), Path(), &records).ok());
    std::vector<std::string> names;
    for (const auto& r : records) names.push_back(r.first);
    EXPECT_EQ(c.names, names);
  }
  // Nothing to write is a file of the end byte alone.
  EXPECT_EQ("\x1A", ReadFileBytes(Path()));
}

TEST_F(ValueFileTest, KindsAFileCannotHoldAndLongTextsAreSkipped) {
  ValueStore s;
  s.Set("WM_ALISTA", Value::List({Value::Number(1)}));
  s.Set("WM_UNADA", Value());
  s.Set("WM_THORA", Value::DateTime(2451545.5));
  s.SetText("WM_CMUYLARGO", std::string(32767, 'a'));
  s.SetText("WM_CLARGO", std::string(32766, 'a'));
  // 32766 characters of "ñ" are 65532 bytes of UTF-8 but 32766 in the file.
  std::string enies;
  for (int i = 0; i < 32766; ++i) enies += "ñ";
  s.SetText("WM_CENIES", enies);
  s.SetLogical("WM_LSI", true);
  const std::string bytes = Written(s);
  std::vector<ValueRecord> records;
  ASSERT_TRUE(ReadValueFile(fs(), Path(), &records).ok());
  ASSERT_EQ(3u, records.size());
  EXPECT_EQ("WM_LSI", records[0].first);
  EXPECT_EQ("WM_CLARGO", records[1].first);
  EXPECT_EQ(32766u, records[1].second.text().size());
  EXPECT_EQ("WM_CENIES", records[2].first);
  EXPECT_EQ(enies, records[2].second.text());
  // The longest text saved has the length 32767 (0xFF 0x7F) with its 0 byte.
  EXPECT_EQ(Header("WM_CLARGO", 0xC3, 0xFF, 0x7F), bytes.substr(33, 32));
}

TEST_F(ValueFileTest, SharedCutNamesGiveTwoRecordsAndTheLaterWins) {
  ValueStore s;
  s.SetNumber("WM_NPRECIOVENTA_1525", 1525);
  s.SetNumber("WM_NPRECIOVENTA_1530", 1530);
  s.SetText("WM_CTIPOCALCULO", "TerrConstSin");
  Written(s);
  std::vector<ValueRecord> records;
  ASSERT_TRUE(ReadValueFile(fs(), Path(), &records).ok());
  const std::vector<ValueRecord> expected = {{"WM_NPRECIO", Value::Number(1530)},
                                             {"WM_NPRECIO", Value::Number(1525)},
                                             {"WM_CTIPOCA", Value::Text("TerrConstSin")}};
  EXPECT_EQ(expected, records);

  ValueStore target;
  target.SetText("WM_NPRECIO", "replaced whatever its kind");
  target.SetNumber("WM_NOTRO", 7);  // not in the file: kept
  ApplyValues(target, records);
  EXPECT_EQ(1525, target.GetNumber("WM_NPRECIO"));
  EXPECT_EQ("TerrConstSin", target.GetText("wm_ctipoca"));
  EXPECT_EQ(7, target.GetNumber("WM_NOTRO"));
  EXPECT_EQ(3u, target.size());
}

TEST_F(ValueFileTest, ReplacesAnExistingFileEvenInAnotherCase) {
  WriteFileBytes(Path("caso1.mec"), std::string(500, 'z'));
  ValueStore s;
  s.SetLogical("WM_L", true);
  ASSERT_TRUE(WriteValueFile(fs(), Path("CASO1.MEC"), s, "WM").ok());
  std::vector<std::string> names;
  ASSERT_TRUE(fs().ListDir(dir_.path(), &names).ok());
  EXPECT_EQ(std::vector<std::string>{"caso1.mec"}, names);
  EXPECT_EQ(Header("WM_L", 0xCC, 1, 0) + "\x01\x1A", ReadFileBytes(Path("caso1.mec")));
  std::vector<ValueRecord> records;
  ASSERT_TRUE(ReadValueFile(fs(), Path("Caso1.Mec"), &records).ok());
  EXPECT_EQ(1u, records.size());
}

TEST_F(ValueFileTest, NamesThatCannotBeStoredRefuseTheWholeFile) {
  for (const char* name : {"WM_NAÑO", "WM N", "WM\tN", ""}) {
    ValueStore s;
    s.SetNumber("WM_NBUENO", 1);
    s.SetNumber(name, 1);
    Status st = WriteValueFile(fs(), Path(), s, "");
    EXPECT_TRUE(st.IsInvalidArgument()) << name;
    EXPECT_NE(std::string::npos, st.message().find(Path())) << st.message();
    EXPECT_FALSE(fs().Exists(Path()));
  }
  // Only the first 10 characters reach the file.
  ValueStore s;
  s.SetNumber("WM_NABCDEFGÑ", 1);
  EXPECT_TRUE(WriteValueFile(fs(), Path(), s, "WM").ok());
}

TEST_F(ValueFileTest, EndOfReading) {
  const std::string one = Header("WM_L", 0xCC, 1, 0) + "\x01";
  const std::vector<ValueRecord> expected = {{"WM_L", Value::Logical(true)}};
  EXPECT_EQ(expected, Read(one));                               // no end byte
  EXPECT_EQ(expected, Read(one + "\x1A"));                      // end byte
  EXPECT_EQ(expected, Read(one + "\x1A" + std::string(40, 'x')));  // bytes after the end byte
  EXPECT_TRUE(Read("").empty());
  EXPECT_TRUE(Read("\x1A").empty());
}

TEST_F(ValueFileTest, DamagedFilesAreRefusedWithTheFileAndOffsetAndNothingApplied) {
  // Offsets of the records in kHandBuilt.
  const size_t text = 0, number = 36, date = 76;
  const size_t date_time = date + 2 * 40 + 3 * 33;
  auto with = [](size_t at, std::string bytes) {
    std::string b = kHandBuilt;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
    size_t offset;
    const char* reason;
  };
  const Case cases[] = {
      {"unknown type code", with(text + 11, "\x41"), text + 11, "unknown type code 0x41"},
      {"type code 0", with(number + 11, "\x00"s), number + 11, "unknown type code 0x00"},
      {"text past the end", with(text + 16, "\xFF\xFF"), text + 32, "runs past the end"},
      {"text of length 0", with(text + 16, "\x00\x00"s), text, "length 0"},
      {"cut inside a number", kHandBuilt.substr(0, number + 35), number + 32, "runs past the end"},
      {"cut inside a header", kHandBuilt.substr(0, number + 10), number, "10 bytes at the end"},
      {"cut inside a text", kHandBuilt.substr(0, text + 34), text + 32, "runs past the end"},
      {"day 5", with(date + 32, Le64(5)), date + 32, "not a date"},
      {"negative day", with(date + 32, Le64(-2451545)), date + 32, "not a date"},
      {"day after 9999", with(date + 32, Le64(5373485)), date + 32, "not a date"},
      {"day NaN", with(date + 32, Le64(std::nan(""))), date + 32, "not a date"},
      {"date with time on day 12", with(date_time + 32, Le64(12.5)), date_time + 32, "not a date"},
      {"control byte in a name", with(number + 2, "\x01"), number, "not visible ASCII"},
      {"Windows-1252 letter in a name", with(number + 2, "\xD1"), number, "not visible ASCII"},
      {"blank in a name", with(number + 2, " "), number, "not visible ASCII"},
      {"empty name", with(number, "\x00"s), number, "name is empty"},
      {"name of 11 bytes", with(number, "WM_NPRECIOX"), number, "not ended by a 0 byte"},
      {"not a value file", "<html><body>Not found</body></html>\n", 0, "not ended by a 0 byte"},
  };
  const std::vector<ValueRecord> sentinel = {{"KEEP", Value::Number(1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileBytes(Path(), c.bytes);
    std::vector<ValueRecord> records = sentinel;
    Status st = ReadValueFile(fs(), Path(), &records);
    ASSERT_TRUE(st.IsCorruption()) << st.ToString();
    EXPECT_NE(std::string::npos, st.message().find(Path() + ": damaged value file")) << st.message();
    EXPECT_NE(std::string::npos, st.message().find("offset " + std::to_string(c.offset) + ":")) << st.message();
    EXPECT_NE(std::string::npos, st.message().find(c.reason)) << st.message();
    EXPECT_EQ(sentinel, records);

    ValueStore s;
    s.SetText("WM_CTIPOCA", "antes");
    EXPECT_TRUE(RestoreValueFile(fs(), Path(), s).IsCorruption());
    EXPECT_EQ(1u, s.size());
    EXPECT_EQ("antes", s.GetText("WM_CTIPOCA"));
  }
}

// Serves the bytes of one file from memory, for the many short reads below.
class OneFileFs : public FileSystemWrapper {
 public:
  explicit OneFileFs(std::string path) : FileSystemWrapper(FileSystem::Default()), path_(std::move(path)) {}
  std::string bytes;

  bool Exists(const std::string& path) override { return path == path_; }
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    if (path != path_ || mode != OpenMode::kReadOnly) return Status::IOError(path + ": not here");
    *out = std::make_unique<MemoryFile>(path_, bytes);
    return Status::Ok();
  }

 private:
  class MemoryFile : public File {
   public:
    MemoryFile(const std::string& path, const std::string& bytes) : path_(path), bytes_(bytes) {}
    Status Read(uint64_t offset, size_t n, char* buf, size_t* got) override {
      *got = offset >= bytes_.size() ? 0 : std::min<size_t>(n, bytes_.size() - offset);
      if (*got > 0) bytes_.copy(buf, *got, offset);
      return Status::Ok();
    }
    Status Write(uint64_t, const char*, size_t) override { return Status::IOError("read only"); }
    Status Size(uint64_t* size) override {
      *size = bytes_.size();
      return Status::Ok();
    }
    Status Truncate(uint64_t) override { return Status::IOError("read only"); }
    Status Sync() override { return Status::Ok(); }
    Status Lock(uint64_t, uint64_t, LockKind) override { return Status::Ok(); }
    Status Unlock(uint64_t, uint64_t) override { return Status::Ok(); }
    const std::string& path() const override { return path_; }

   private:
    const std::string& path_;
    const std::string& bytes_;
  };
  std::string path_;
};

TEST(ValueFileCutTest, AFileCutAnywhereButBetweenRecordsIsRefused) {
  const size_t sizes[] = {36, 40, 40, 40, 33, 33, 33, 40, 33};
  std::vector<size_t> ends = {0};
  for (size_t n : sizes) ends.push_back(ends.back() + n);
  ASSERT_EQ(kHandBuilt.size(), ends.back() + 1);
  OneFileFs fs("CASO1.MEC");
  for (size_t cut = 0; cut <= kHandBuilt.size(); ++cut) {
    fs.bytes = kHandBuilt.substr(0, cut);
    std::vector<ValueRecord> records;
    Status st = ReadValueFile(fs, "CASO1.MEC", &records);
    auto at = std::find(ends.begin(), ends.end(), std::min(cut, ends.back()));
    if (at == ends.end()) {
      EXPECT_TRUE(st.IsCorruption()) << "cut at " << cut;
      EXPECT_TRUE(records.empty());
    } else {
      ASSERT_TRUE(st.ok()) << "cut at " << cut << ": " << st.ToString();
      const auto n = at - ends.begin();
      EXPECT_EQ(std::vector<ValueRecord>(kHandBuiltRecords.begin(), kHandBuiltRecords.begin() + n), records);
    }
  }
}

TEST_F(ValueFileTest, MissingFileIsNotFound) {
  std::vector<ValueRecord> records;
  Status st = ReadValueFile(fs(), Path("NADA.MEC"), &records);
  EXPECT_TRUE(st.IsNotFound());
  EXPECT_NE(std::string::npos, st.message().find(Path("NADA.MEC")));
}

TEST_F(ValueFileTest, RestoreAppliesTheWholeFile) {
  WriteFileBytes(Path(), kHandBuilt);
  ValueStore s;
  s.SetNumber("WM_NPRECIO", 5);
  s.SetNumber("W_NNUMNOTA", 12);
  ASSERT_TRUE(RestoreValueFile(fs(), Path(), s).ok());
  EXPECT_EQ(2012, s.GetNumber("WM_NPRECIO"));
  EXPECT_EQ(12, s.GetNumber("W_NNUMNOTA"));
  EXPECT_EQ("Año", s.GetText("WM_CTIPOCA"));
  EXPECT_EQ(kHandBuiltRecords.size() + 1, s.size());
}

TEST_F(ValueFileTest, ArrayTextSurvivesASave) {
  // Length bytes of the array text take every value (0, high bytes, the
  // undefined Windows-1252 bytes); they must come back unchanged.
  std::vector<Value> rows;
  for (int i = 0; i < 20; ++i) {
    rows.push_back(Value::List({Value::Text(std::string(static_cast<size_t>(i) * 7, 'x') + "ñ"),
                                Value::FromDate(i == 3 ? Date() : Date::FromYmd(2000 + i, 3, 1)),
                                Value::Number(1000.25 * i), Value::Logical(i % 2 == 0)}));
  }
  rows.push_back(Value::Text(std::string(0x81, 'y')));
  rows.push_back(Value::Text(std::string(0x9D, 'z')));
  std::string text;
  ASSERT_TRUE(EncodeArrayText(rows, &text).ok());
  ValueStore s;
  s.SetText("WM_AMEJORAS", text);
  Written(s);
  ValueStore back;
  ASSERT_TRUE(RestoreValueFile(fs(), Path(), back).ok());
  std::vector<Value> decoded;
  ASSERT_TRUE(DecodeArrayText(back.GetText("WM_AMEJORA"), &decoded).ok());
  EXPECT_EQ(rows, decoded);
}

// Refuses to create files, as a read-only folder would.
class NoCreateFs : public FileSystemWrapper {
 public:
  NoCreateFs() : FileSystemWrapper(FileSystem::Default()) {}
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* out) override {
    if (mode == OpenMode::kCreateTruncate) return Status::IOError(path + ": permission denied");
    return FileSystemWrapper::Open(path, mode, out);
  }
};

TEST_F(ValueFileTest, AFileThatCannotBeCreatedIsReported) {
  NoCreateFs nfs;
  ValueStore s;
  s.SetNumber("WM_N", 1);
  Status st = WriteValueFile(nfs, Path(), s, "WM");
  EXPECT_TRUE(st.IsIOError());
  EXPECT_NE(std::string::npos, st.message().find(Path()));
}

}  // namespace
}  // namespace vadrel::store
