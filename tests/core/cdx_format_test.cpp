// Tests for the .cdx byte layer: round trips at every tree depth, exact
// header and leaf bytes, an independent Perl reader, and damaged files
// (truncated, chosen bytes changed, random bytes changed).

#include "core/xbase/cdx_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>

#include "core/base/file_system.h"
#include "test_util.h"

namespace vadrel::xbase {
namespace {

using vadrel::testing::ReadFileBytes;
using vadrel::testing::RunCommand;
using vadrel::testing::ShellQuote;
using vadrel::testing::TempDir;

// A file held in memory, so damaged copies are cheap to make.
class MemFile : public File {
 public:
  explicit MemFile(std::string bytes = "") : bytes_(std::move(bytes)) {}
  Status Read(uint64_t offset, size_t n, char* buf, size_t* got) override {
    *got = 0;
    if (offset >= bytes_.size()) return Status::Ok();
    *got = std::min<size_t>(n, bytes_.size() - offset);
    std::copy_n(bytes_.data() + offset, *got, buf);
    return Status::Ok();
  }
  Status Write(uint64_t offset, const char* data, size_t n) override {
    if (bytes_.size() < offset + n) bytes_.resize(offset + n, '\0');
    std::copy_n(data, n, bytes_.data() + offset);
    return Status::Ok();
  }
  Status Size(uint64_t* size) override {
    *size = bytes_.size();
    return Status::Ok();
  }
  Status Truncate(uint64_t size) override {
    bytes_.resize(size, '\0');
    return Status::Ok();
  }
  Status Sync() override { return Status::Ok(); }
  Status Lock(uint64_t, uint64_t, LockKind) override { return Status::Ok(); }
  Status Unlock(uint64_t, uint64_t) override { return Status::Ok(); }
  const std::string& path() const override { return path_; }
  std::string& bytes() { return bytes_; }

 private:
  std::string bytes_;
  std::string path_ = "mem.cdx";
};

// ---- Little readers of raw bytes, independent of the code under test.
uint32_t Le16(const std::string& b, size_t at) {
  return uint32_t{static_cast<uint8_t>(b.at(at))} | uint32_t{static_cast<uint8_t>(b.at(at + 1))} << 8;
}
uint32_t Le32(const std::string& b, size_t at) { return Le16(b, at) | Le16(b, at + 2) << 16; }
uint32_t Be32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(b.at(at + i));
  return v;
}
void SetLe16(std::string& b, size_t at, uint32_t v) {
  b.at(at) = static_cast<char>(v & 0xFF);
  b.at(at + 1) = static_cast<char>((v >> 8) & 0xFF);
}
void SetLe32(std::string& b, size_t at, uint32_t v) {
  SetLe16(b, at, v & 0xFFFF);
  SetLe16(b, at + 2, v >> 16);
}
void SetBe32(std::string& b, size_t at, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) b.at(at + i) = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

std::string Padded(std::string_view text, size_t length) {
  std::string s(text);
  s.resize(length, ' ');
  return s;
}

CdxTag Tag(std::string name, std::string key_expr, std::string for_expr, uint16_t key_length,
           std::vector<CdxKey> keys) {
  CdxTag t;
  t.name = std::move(name);
  t.key_expr = std::move(key_expr);
  t.for_expr = std::move(for_expr);
  t.key_length = key_length;
  std::sort(keys.begin(), keys.end());
  t.keys = std::move(keys);
  return t;
}

// Character keys from (text, recno) pairs, blank padded.
std::vector<CdxKey> CharKeys(size_t length, const std::vector<std::pair<std::string, uint32_t>>& items) {
  std::vector<CdxKey> keys;
  for (const auto& [text, recno] : items) keys.push_back(CdxKey{Padded(text, length), recno});
  return keys;
}

// n keys of key_length bytes whose first bytes all differ, so no key shares
// a prefix with the one before it and none has trailing blanks.
std::vector<CdxKey> UnsharedKeys(size_t key_length, size_t n) {
  std::vector<CdxKey> keys;
  for (size_t i = 0; i < n; ++i) {
    std::string k(key_length, 'x');
    k[0] = static_cast<char>(0x21 + i);
    keys.push_back(CdxKey{k, static_cast<uint32_t>(i + 1)});
  }
  return keys;
}

// Zero-padded 7-digit numbers, some repeated, blank padded to length.
std::vector<CdxKey> CountingKeys(size_t n, size_t length = 12) {
  std::vector<CdxKey> keys;
  char buf[32];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%07zu", (i * 7919) % (n - n / 10 + 1));
    keys.push_back(CdxKey{Padded(buf, length), static_cast<uint32_t>(i + 1)});
  }
  return keys;
}

std::vector<CdxKey> NumericKeys(const std::vector<double>& values) {
  std::vector<CdxKey> keys;
  for (size_t i = 0; i < values.size(); ++i) {
    keys.push_back(CdxKey{EncodeNumericKey(values[i]), static_cast<uint32_t>(i + 1)});
  }
  return keys;
}

std::vector<char> PadsFor(const std::vector<CdxTag>& tags, const std::map<std::string, char>& pads) {
  std::vector<char> out;
  for (const CdxTag& t : tags) {
    auto it = pads.find(t.name);
    out.push_back(it == pads.end() ? ' ' : it->second);
  }
  return out;
}

Status ReadAll(File& file, const std::map<std::string, char>& pads, std::vector<CdxTag>* tags) {
  VADREL_RETURN_IF_ERROR(ReadCdxTags(file, tags));
  for (CdxTag& t : *tags) {
    auto it = pads.find(t.name);
    VADREL_RETURN_IF_ERROR(ReadCdxKeys(file, it == pads.end() ? ' ' : it->second, &t));
  }
  return Status::Ok();
}

void ExpectSameTags(const std::vector<CdxTag>& want, const std::vector<CdxTag>& got) {
  ASSERT_EQ(want.size(), got.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("tag " + want[i].name);
    std::string name = want[i].name;
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(name, got[i].name);
    EXPECT_EQ(want[i].key_expr, got[i].key_expr);
    EXPECT_EQ(want[i].for_expr, got[i].for_expr);
    EXPECT_EQ(want[i].key_length, got[i].key_length);
    EXPECT_EQ(want[i].for_expr.empty() ? 0x60 : 0x68, got[i].options);
    EXPECT_EQ(1024 * (i + 1), got[i].header_offset);
    ASSERT_EQ(want[i].keys.size(), got[i].keys.size());
    auto diff = std::mismatch(want[i].keys.begin(), want[i].keys.end(), got[i].keys.begin());
    if (diff.first != want[i].keys.end()) {
      ADD_FAILURE() << "first differing key at " << (diff.first - want[i].keys.begin()) << ": wanted '"
                    << diff.first->bytes << "'/" << diff.first->recno << ", read '" << diff.second->bytes
                    << "'/" << diff.second->recno;
    }
  }
}

// Levels of a tag's tree, following first children from its root.
int TreeDepth(const std::string& file, uint32_t header_offset) {
  const uint32_t key_length = Le16(file, header_offset + 12);
  uint32_t page = Le32(file, header_offset);
  for (int depth = 1; depth < 100; ++depth) {
    if (Le16(file, page) & 2) return depth;
    page = Be32(file, page + 12 + key_length + 4);
  }
  return -1;
}

// ---- Numeric keys

TEST(CdxNumericKey, KnownBytesAndRoundTrip) {
  struct Case {
    double value;
    const char* hex;
  };
  const Case cases[] = {
      {0.0, "8000000000000000"},  {-0.0, "8000000000000000"}, {1.0, "BFF0000000000000"},
      {-1.0, "400FFFFFFFFFFFFF"}, {2.5, "C004000000000000"},  {-2.5, "3FFBFFFFFFFFFFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string key = EncodeNumericKey(c.value);
    std::string hex;
    for (char b : key) {
      char buf[3];
      std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(static_cast<uint8_t>(b)));
      hex += buf;
    }
    EXPECT_EQ(c.hex, hex);
    EXPECT_EQ(c.value, DecodeNumericKey(key));
    EXPECT_FALSE(std::signbit(DecodeNumericKey(key)) && c.value == 0.0);
  }
  EXPECT_EQ(0.0, DecodeNumericKey("short"));
}

TEST(CdxNumericKey, ByteOrderIsNumericOrder) {
  std::vector<double> values = {-std::numeric_limits<double>::infinity(), -1e300, -12345.678, -1.5, -1,
                                -std::numeric_limits<double>::denorm_min(), 0, 1e-300, 0.25, 1, 1.5,
                                99999999.99, 1e300, std::numeric_limits<double>::infinity()};
  for (size_t i = 1; i < values.size(); ++i) {
    EXPECT_LT(EncodeNumericKey(values[i - 1]), EncodeNumericKey(values[i])) << values[i];
    EXPECT_EQ(values[i], DecodeNumericKey(EncodeNumericKey(values[i])));
  }
}

// ---- Round trips

struct RoundTripCase {
  const char* label;
  std::function<std::vector<CdxTag>()> tags;
  std::map<std::string, char> pads;
};

const std::vector<RoundTripCase>& RoundTripCases() {
  static const std::vector<RoundTripCase> cases = {
      {"character keys: blank padding, prefixes, blank keys, equal keys",
       [] {
         return std::vector<CdxTag>{Tag("NOMBRE", "Nombre", "", 10,
                                        CharKeys(10, {{"", 3},     {"", 7},        {" X", 4},
                                                      {"A", 1},    {"A B", 2},     {"A  C", 11},
                                                      {"AB", 2},   {"AB", 5},      {"AB", 9},
                                                      {"ABC", 6},  {"ABCDEFGHIJ", 8}, {"B", 10},
                                                      {"\xD1" "ANDU", 12}}))};
       },
       {}},
      {"numeric keys padded with 0x00",
       [] {
         return std::vector<CdxTag>{Tag("REG", "Reg", "", 8,
                                        NumericKeys({-1e300, -5.5, -1, 0, 0.25, 1, 2, 1e15, 12345.678,
                                                     7, 7, 7}))};
       },
       {{"REG", '\0'}}},
      {"empty tag, one key, FOR clause, tags out of name order",
       [] {
         return std::vector<CdxTag>{
             Tag("ZETA", "Zeta", "", 4, {}),
             Tag("alfa", "strZero(Numero,3)", "! deleted()", 3, CharKeys(3, {{"001", 1}})),
             Tag("MEDIO", "dToS(Vigencia)", "!DELETED()", 8, CharKeys(8, {{"20240131", 2}, {"", 1}}))};
       },
       {}},
      {"one and two levels around a full leaf",
       [] {
         return std::vector<CdxTag>{Tag("L36", "a", "", 10, UnsharedKeys(10, 36)),
                                    Tag("L37", "a", "", 10, UnsharedKeys(10, 37)),
                                    Tag("L38", "a", "", 10, UnsharedKeys(10, 38))};
       },
       {}},
      {"deep trees of 240-byte keys",
       [] {
         return std::vector<CdxTag>{Tag("K5", "a", "", 240, UnsharedKeys(240, 5)),
                                    Tag("K9", "a", "", 240, UnsharedKeys(240, 9)),
                                    Tag("K90", "a", "", 240, UnsharedKeys(240, 90))};
       },
       {}},
      {"record numbers at the edges of the bit widths",
       [] {
         return std::vector<CdxTag>{
             Tag("ONE", "a", "", 1,
                 {{"A", 0}, {"A", 4095}, {"A", 4096}, {"B", 0xFFFFFF}, {"C", 0xFFFFFFFF}}),
             Tag("WIDE", "a", "", 240,
                 CharKeys(240, {{"", 0}, {"x", 0x10000}, {"y", 0x7FFFFFFF}, {"z", 0xFFFFFFFF}}))};
       },
       {}},
      {"sixty 10-byte names: a directory with two leaves",
       [] {
         std::vector<CdxTag> tags;
         for (int i = 0; i < 60; ++i) {
           const std::string name = std::string(1, static_cast<char>(0x5C - i)) + "NOMBRE_TAG";
           tags.push_back(Tag(name.substr(0, 10), "campo" + std::to_string(i), "", 5,
                              CharKeys(5, {{std::to_string(i), static_cast<uint32_t>(i + 1)}})));
         }
         return tags;
       },
       {}},
      {"200000 keys",
       [] { return std::vector<CdxTag>{Tag("GRANDE", "Clave", "! deleted()", 12, CountingKeys(200000))}; },
       {}},
  };
  return cases;
}

TEST(CdxRoundTrip, WrittenTagsReadBackExactly) {
  for (const RoundTripCase& c : RoundTripCases()) {
    SCOPED_TRACE(c.label);
    const std::vector<CdxTag> tags = c.tags();
    MemFile file;
    ASSERT_TRUE(WriteCdx(file, tags, PadsFor(tags, c.pads), 0).ok());
    EXPECT_EQ(0u, file.bytes().size() % kCdxPageSize);
    std::vector<CdxTag> got;
    Status st = ReadAll(file, c.pads, &got);
    ASSERT_TRUE(st.ok()) << st.ToString();
    ExpectSameTags(tags, got);
  }
}

TEST(CdxRoundTrip, TreeDepthFollowsPageCapacity) {
  // Key length 10, record bits 16: 13 bytes per unshared key, 37 per leaf,
  // 27 per interior page. Key length 240: two keys fill a leaf exactly and an
  // interior page holds two children.
  struct Case {
    uint16_t key_length;
    size_t keys;
    int depth;
  };
  const Case cases[] = {{10, 0, 1},  {10, 1, 1},  {10, 36, 1}, {10, 37, 1}, {10, 38, 2},
                        {240, 2, 1}, {240, 3, 2}, {240, 4, 2}, {240, 5, 3}, {240, 8, 3},
                        {240, 9, 4}, {240, 90, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.key_length) + " x " + std::to_string(c.keys));
    std::vector<CdxTag> tags = {Tag("T", "a", "", c.key_length, UnsharedKeys(c.key_length, c.keys))};
    MemFile file;
    ASSERT_TRUE(WriteCdx(file, tags, {' '}, 0).ok());
    EXPECT_EQ(c.depth, TreeDepth(file.bytes(), 1024));
  }
  std::vector<CdxTag> big = {Tag("T", "a", "", 12, CountingKeys(200000))};
  MemFile file;
  ASSERT_TRUE(WriteCdx(file, big, {' '}, 0).ok());
  EXPECT_GE(TreeDepth(file.bytes(), 1024), 3);
}

TEST(CdxRoundTrip, RewriteTruncatesAndKeepsCounter) {
  TempDir dir;
  const std::string path = dir.File("t.cdx");
  std::unique_ptr<File> file;
  ASSERT_TRUE(FileSystem::Default()->Open(path, OpenMode::kCreateTruncate, &file).ok());
  std::vector<CdxTag> big = {Tag("T", "a", "", 12, CountingKeys(5000))};
  ASSERT_TRUE(WriteCdx(*file, big, {' '}, 1).ok());
  std::vector<CdxTag> small = {Tag("T", "a", "", 12, CharKeys(12, {{"X", 1}}))};
  ASSERT_TRUE(WriteCdx(*file, small, {' '}, 0xA1B2C3D4).ok());
  uint64_t size = 0;
  ASSERT_TRUE(file->Size(&size).ok());
  EXPECT_EQ(4u * kCdxPageSize + 2 * kCdxPageSize, size);  // 2 headers, directory leaf, one leaf
  uint32_t counter = 0;
  ASSERT_TRUE(ReadCdxChangeCounter(*file, &counter).ok());
  EXPECT_EQ(0xA1B2C3D4u, counter);
  EXPECT_EQ(0xA1B2C3D4u, Be32(ReadFileBytes(path), 8));
  std::vector<CdxTag> got;
  ASSERT_TRUE(ReadAll(*file, {}, &got).ok());
  ExpectSameTags(small, got);
}

TEST(CdxWrite, RefusesMalformedInputAndWritesNothing) {
  const CdxTag good = Tag("T", "a", "", 4, CharKeys(4, {{"A", 1}, {"B", 2}}));
  struct Case {
    const char* label;
    std::function<void(std::vector<CdxTag>&, std::vector<char>&)> spoil;
  };
  const Case cases[] = {
      {"pad count", [](auto&, auto& pads) { pads.push_back(' '); }},
      {"empty name", [](auto& t, auto&) { t[0].name = ""; }},
      {"11-byte name", [](auto& t, auto&) { t[0].name = "ABCDEFGHIJK"; }},
      {"blank in name", [](auto& t, auto&) { t[0].name = "A B"; }},
      {"same name in other case", [](auto& t, auto& pads) {
         t.push_back(t[0]);
         t[1].name = "t";
         pads.push_back(' ');
       }},
      {"key length 0", [](auto& t, auto&) { t[0].key_length = 0; t[0].keys.clear(); }},
      {"key length 241", [](auto& t, auto&) { t[0].key_length = 241; t[0].keys.clear(); }},
      {"short key", [](auto& t, auto&) { t[0].keys[1].bytes = "B"; }},
      {"keys out of order", [](auto& t, auto&) { std::swap(t[0].keys[0], t[0].keys[1]); }},
      {"repeated key", [](auto& t, auto&) { t[0].keys[1] = t[0].keys[0]; }},
      {"empty key expression", [](auto& t, auto&) { t[0].key_expr = ""; }},
      {"0x00 in FOR", [](auto& t, auto&) { t[0].for_expr = std::string("a\0b", 3); }},
      {"expressions too long", [](auto& t, auto&) {
         t[0].key_expr = std::string(300, 'k');
         t[0].for_expr = std::string(211, 'f');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<CdxTag> tags = {good};
    std::vector<char> pads = {' '};
    c.spoil(tags, pads);
    MemFile file("previous contents");
    Status st = WriteCdx(file, tags, pads, 0);
    EXPECT_TRUE(st.IsInvalidArgument()) << st.ToString();
    EXPECT_EQ("previous contents", file.bytes());
  }
  // The longest pair of expressions that fits: 510 bytes plus two 0x00.
  std::vector<CdxTag> tags = {good};
  tags[0].key_expr = std::string(300, 'k');
  tags[0].for_expr = std::string(210, 'f');
  MemFile file;
  ASSERT_TRUE(WriteCdx(file, tags, {' '}, 0).ok());
  std::vector<CdxTag> got;
  ASSERT_TRUE(ReadAll(file, {}, &got).ok());
  ExpectSameTags(tags, got);
}

// ---- Exact bytes

TEST(CdxBytes, HeadersAndDirectory) {
  const std::vector<CdxTag> tags = {
      Tag("numero", "strZero(Numero,3)", "", 3, CharKeys(3, {{"001", 1}})),
      Tag("VIGENCIA", "dToS(Vigencia)", "! deleted()", 8, CharKeys(8, {{"20250101", 1}}))};
  MemFile file;
  ASSERT_TRUE(WriteCdx(file, tags, {' ', ' '}, 0x01020304).ok());
  const std::string& b = file.bytes();
  // File header, two tag headers, directory leaf, one leaf per tag.
  ASSERT_EQ(3u * 1024 + 3 * 512, b.size());

  struct Field {
    size_t at;
    int width;  // 1, 2 (LE), 4 (LE) or -4 (BE)
    uint32_t value;
  };
  const Field fields[] = {
      // File header: directory root right after the tag headers.
      {0, 4, 3072}, {4, 4, 0}, {8, -4, 0x01020304}, {12, 2, 10}, {14, 1, 0xE0}, {15, 1, 0x01},
      {502, 2, 0}, {504, 2, 1}, {506, 2, 1}, {508, 2, 0}, {510, 2, 1}, {512, 1, 0},
      // Tag NUMERO: root = first page after the directory.
      {1024 + 0, 4, 3584}, {1024 + 8, -4, 0}, {1024 + 12, 2, 3}, {1024 + 14, 1, 0x60},
      {1024 + 15, 1, 0x01}, {1024 + 502, 2, 0}, {1024 + 504, 2, 18}, {1024 + 506, 2, 1},
      {1024 + 508, 2, 0}, {1024 + 510, 2, 18},
      // Tag VIGENCIA with its FOR clause.
      {2048 + 0, 4, 4096}, {2048 + 12, 2, 8}, {2048 + 14, 1, 0x68}, {2048 + 504, 2, 15},
      {2048 + 506, 2, 12}, {2048 + 508, 2, 0}, {2048 + 510, 2, 15},
      // Directory: root leaf, two entries, no siblings, 16/4/4 bits in 3 bytes.
      {3072 + 0, 2, 3}, {3072 + 2, 2, 2}, {3072 + 4, 4, 0xFFFFFFFF}, {3072 + 8, 4, 0xFFFFFFFF},
      {3072 + 14, 4, 0xFFFF}, {3072 + 18, 1, 0x0F}, {3072 + 19, 1, 0x0F}, {3072 + 20, 1, 16},
      {3072 + 21, 1, 4}, {3072 + 22, 1, 4}, {3072 + 23, 1, 3},
      // "NUMERO" (trail 4) then "VIGENCIA" (trail 2): 6 + 8 stored bytes.
      {3072 + 12, 2, 488 - 6 - 14}, {3072 + 24, 2, 1024}, {3072 + 26, 1, 0x40},
      {3072 + 27, 2, 2048}, {3072 + 29, 1, 0x20},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE("offset " + std::to_string(f.at));
    uint32_t v = f.width == 1 ? static_cast<uint8_t>(b.at(f.at))
                 : f.width == 2 ? Le16(b, f.at)
                 : f.width == 4 ? Le32(b, f.at)
                                : Be32(b, f.at);
    EXPECT_EQ(f.value, v);
  }
  EXPECT_EQ(std::string("strZero(Numero,3)\0\0", 19), b.substr(1024 + 512, 19));
  EXPECT_EQ(std::string("dToS(Vigencia)\0! deleted()\0\0", 28), b.substr(2048 + 512, 28));
  EXPECT_EQ("VIGENCIANUMERO", b.substr(3584 - 14, 14));
}

TEST(CdxBytes, SharedPrefixStopsAtTrailingPad) {
  // Two keys in one leaf; the second entry's duplicate and trailing counts.
  struct Case {
    const char* label;
    uint16_t key_length;
    char pad;
    std::string first, second;
    unsigned dup, trail;
  };
  const Case cases[] = {
      {"A then A B", 10, ' ', Padded("A", 10), Padded("A B", 10), 1, 7},
      {"blank then blank X", 10, ' ', Padded("", 10), Padded(" X", 10), 0, 8},
      {"plain prefix", 10, ' ', Padded("AB", 10), Padded("ABC", 10), 2, 7},
      {"equal keys", 10, ' ', Padded("ABC", 10), Padded("ABC", 10), 3, 7},
      {"blanks inside", 10, ' ', Padded("A  Y", 10), Padded("A  Z", 10), 3, 6},
      {"full keys", 4, ' ', "ABCD", "ABCE", 3, 0},
      {"numbers, 0x00 pad", 8, '\0', EncodeNumericKey(1.0), EncodeNumericKey(1.5), 1, 6},
      {"numbers, no shared byte", 8, '\0', EncodeNumericKey(1.0), EncodeNumericKey(2.0), 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::vector<CdxTag> tags = {Tag("T", "a", "", c.key_length, {{c.first, 1}, {c.second, 2}})};
    MemFile file;
    ASSERT_TRUE(WriteCdx(file, tags, {c.pad}, 0).ok());
    const std::string& b = file.bytes();
    const size_t leaf = Le32(b, 1024);
    const unsigned rec_bits = static_cast<uint8_t>(b.at(leaf + 20));
    const unsigned count_bits = static_cast<uint8_t>(b.at(leaf + 21));
    ASSERT_EQ(3, b.at(leaf + 23));
    const uint32_t entry = Le32(b, leaf + 24 + 3) & 0xFFFFFF;
    const unsigned mask = (1u << count_bits) - 1;
    EXPECT_EQ(2u, entry & ((1u << rec_bits) - 1));
    EXPECT_EQ(c.dup, (entry >> rec_bits) & mask);
    EXPECT_EQ(c.trail, (entry >> (rec_bits + count_bits)) & mask);
    EXPECT_EQ(0u, (Le32(b, leaf + 24) >> rec_bits) & mask);  // first entry: no duplicate bytes
  }
}

TEST(CdxRead, AcceptsLiteralTrailingBlanksAndLeafBit4) {
  // Rewrite the single leaf by hand: "AB  " stored whole with trail 0, then
  // "AB X" sharing 2 bytes; attributes 3 | 4.
  std::vector<CdxTag> tags = {Tag("T", "a", "", 4, {{"AB  ", 1}, {"AB X", 2}})};
  MemFile file;
  ASSERT_TRUE(WriteCdx(file, tags, {' '}, 0).ok());
  std::string& b = file.bytes();
  const size_t leaf = Le32(b, 1024);
  ASSERT_EQ(18, b.at(leaf + 20));  // record bits; counts take 3 bits each
  SetLe16(b, leaf, 7);
  auto put_entry = [&](size_t i, uint32_t recno, uint32_t dup, uint32_t trail) {
    const uint32_t v = recno | dup << 18 | trail << 21;
    for (size_t k = 0; k < 3; ++k) b.at(leaf + 24 + 3 * i + k) = static_cast<char>((v >> (8 * k)) & 0xFF);
  };
  put_entry(0, 1, 0, 0);
  put_entry(1, 2, 2, 0);
  b.replace(leaf + 512 - 6, 6, " XAB  ");
  SetLe16(b, leaf + 12, 488 - 6 - 6);
  std::vector<CdxTag> got;
  Status st = ReadAll(file, {}, &got);
  ASSERT_TRUE(st.ok()) << st.ToString();
  ASSERT_EQ(1u, got.size());
  EXPECT_EQ((std::vector<CdxKey>{{"AB  ", 1}, {"AB X", 2}}), got[0].keys);
}

// ---- The independent reader

std::string Printable(const std::string& s) {
  std::string out;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c <= 0x7E && c != '\\') {
      out += ch;
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

// What cdx_keys.pl must print for these tags (numeric = tags named in it).
std::string Listing(const std::vector<CdxTag>& tags, const std::map<std::string, char>& numeric) {
  std::string out;
  for (const CdxTag& t : tags) {
    out += "TAG " + t.name + "\nKEY " + Printable(t.key_expr) + "\nFOR " + Printable(t.for_expr) + "\n";
    for (const CdxKey& k : t.keys) {
      std::string shown;
      if (numeric.count(t.name)) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", DecodeNumericKey(k.bytes));
        shown = buf;
      } else {
        shown = k.bytes;
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        shown = Printable(shown);
      }
      out += std::to_string(k.recno) + "\t" + shown + "\n";
    }
    out += "COUNT " + std::to_string(t.keys.size()) + "\n";
  }
  return out;
}

class CdxOracle : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string out;
    if (RunCommand("perl -MXBase::Index -e 1 2>&1", &out) != 0) GTEST_SKIP() << "XBase::Index missing";
  }

  // Writes tags to a file and compares the Perl reader's listing.
  void Check(const std::vector<CdxTag>& tags, const std::map<std::string, char>& numeric) {
    const std::string path = dir_.File("oracle.cdx");
    std::unique_ptr<File> file;
    ASSERT_TRUE(FileSystem::Default()->Open(path, OpenMode::kCreateTruncate, &file).ok());
    ASSERT_TRUE(WriteCdx(*file, tags, PadsFor(tags, numeric), 7).ok());
    file.reset();
    std::string cmd = "perl " + ShellQuote(std::string(VADREL_ORACLE_DIR) + "/cdx_keys.pl") + " " +
                      ShellQuote(path);
    for (const auto& [name, pad] : numeric) cmd += " --type " + ShellQuote(name + "=N");
    std::string out;
    ASSERT_EQ(0, RunCommand(cmd + " 2>&1", &out)) << out;
    const std::string want = Listing(tags, numeric);
    if (out != want) {
      size_t i = 0;
      while (i < out.size() && i < want.size() && out[i] == want[i]) ++i;
      const size_t from = i < 200 ? 0 : i - 200;
      FAIL() << "listings differ at byte " << i << "\n--- reader:\n"
             << out.substr(from, 400) << "\n--- wanted:\n" << want.substr(from, 400);
    }
  }

  TempDir dir_;
};

TEST_F(CdxOracle, ReadsOurTagsKeysAndExpressions) {
  std::vector<CdxKey> vigencia = CharKeys(8, {{"20240101", 4}, {"20240101", 9}, {"20231231", 2},
                                              {"", 1}, {"", 5}, {"20991231", 3}});
  const std::vector<CdxTag> tags = {
      Tag("NUMERO", "strZero(Numero,3)", "", 3,
          CharKeys(3, {{"001", 1}, {"002", 2}, {"010", 3}, {"100", 4}, {"011", 5}})),
      Tag("VIGENCIA", "dToS(Vigencia)", "! deleted()", 8, vigencia),
      Tag("REG", "Reg", "", 8, NumericKeys({-1234.5, -1, 0, 0.5, 1, 3, 3, 1e12, 99999.25})),
      Tag("NOMBRE", "upper(Nombre)", "", 10,
          CharKeys(10, {{"", 1}, {" X", 2}, {"A", 3}, {"A B", 4}, {"A  C", 5}, {"AB", 6}, {"A", 7},
                        {"A \\", 8}, {"\xC1LVAREZ", 9}})),
      Tag("VACIO", "Vacio", "", 6, {}),
      Tag("CLAVE", "strZero(Numero,6)+dToS(Fecha)", "!DELETED()", 14, CountingKeys(3000, 14)),
  };
  Check(tags, {{"REG", '\0'}});
}

TEST_F(CdxOracle, ReadsTwoHundredThousandKeys) {
  Check({Tag("GRANDE", "Clave", "", 12, CountingKeys(200000))}, {});
}

// ---- Damaged files

// A small file with a two-level tag (root interior over leaves) and a
// single-leaf tag: every kind of page appears.
std::string SampleFile() {
  std::vector<CdxTag> tags = {Tag("A", "a", "! deleted()", 12, CountingKeys(400)),
                              Tag("B", "b", "", 8, NumericKeys({-2, 0, 2, 4}))};
  MemFile file;
  EXPECT_TRUE(WriteCdx(file, tags, {' ', '\0'}, 3).ok());
  return file.bytes();
}

Status ReadSample(const std::string& bytes) {
  MemFile file(bytes);
  std::vector<CdxTag> tags;
  return ReadAll(file, {{"B", '\0'}}, &tags);
}

TEST(CdxCorruption, SampleIsAsAssumed) {
  const std::string b = SampleFile();
  ASSERT_TRUE(ReadSample(b).ok());
  ASSERT_EQ(2, TreeDepth(b, 1024));
  ASSERT_EQ(1, TreeDepth(b, 2048));
  ASSERT_GE(Le16(b, Le32(b, 1024) + 2), 3u);  // the root has at least three children
}

TEST(CdxCorruption, EveryTruncationIsCorruption) {
  const std::string b = SampleFile();
  for (size_t len = 0; len < b.size(); ++len) {
    Status st = ReadSample(b.substr(0, len));
    ASSERT_TRUE(st.IsCorruption()) << "length " << len << ": " << st.ToString();
  }
}

TEST(CdxCorruption, ChangedFieldsAreCaught) {
  const std::string sample = SampleFile();
  const size_t dir_root = Le32(sample, 0);
  const size_t root = Le32(sample, 1024);              // tag A: interior root
  const size_t leaf0 = Be32(sample, root + 12 + 16);   // its first leaf
  const size_t leaf1 = Be32(sample, root + 12 + 20 + 16);
  const size_t end = sample.size();
  using Edit = std::function<void(std::string&)>;
  struct Case {
    const char* label;
    Edit edit;
    Status::Code want;
  };
  const auto ok = Status::Code::kOk;
  const auto bad = Status::Code::kCorruption;
  const auto unsupported = Status::Code::kNotSupported;
  const Case cases[] = {
      // Headers.
      {"directory root not on a page", [](auto& b) { SetLe32(b, 0, Le32(b, 0) + 1); }, bad},
      {"directory root past the end", [&](auto& b) { SetLe32(b, 0, static_cast<uint32_t>(end)); }, bad},
      {"directory root inside the header", [](auto& b) { SetLe32(b, 0, 512); }, bad},
      {"free list outside", [&](auto& b) { SetLe32(b, 4, static_cast<uint32_t>(end)); }, bad},
      {"free list -1", [](auto& b) { SetLe32(b, 4, 0xFFFFFFFF); }, ok},
      {"directory key length", [](auto& b) { SetLe16(b, 12, 11); }, bad},
      {"signature", [](auto& b) { b[15] = 0x02; }, bad},
      {"large-file variant", [](auto& b) { b[15] = 0x21; b.replace(20, 4, "RCHB"); }, unsupported},
      {"RCHB with the usual signature", [](auto& b) { b.replace(20, 4, "RCHB"); }, ok},
      {"not compound", [](auto& b) { b[14] = 0x20; }, bad},
      {"not compact", [](auto& b) { b[1024 + 14] = 0x40; }, unsupported},
      {"not structural", [](auto& b) { b[14] = 0x60; }, ok},
      {"descending tag", [](auto& b) { SetLe16(b, 1024 + 502, 1); }, unsupported},
      {"order value 2", [](auto& b) { SetLe16(b, 1024 + 502, 2); }, bad},
      {"GENERAL collation", [](auto& b) { b.replace(1024 + 494, 7, "GENERAL"); }, unsupported},
      {"MACHINE collation", [](auto& b) { b.replace(1024 + 494, 7, "MACHINE"); }, ok},
      {"tag key length 0", [](auto& b) { SetLe16(b, 1024 + 12, 0); }, bad},
      {"tag key length 241", [](auto& b) { SetLe16(b, 1024 + 12, 241); }, bad},
      {"tag key length 13", [](auto& b) { SetLe16(b, 1024 + 12, 13); }, bad},
      {"tag root outside", [&](auto& b) { SetLe32(b, 1024, static_cast<uint32_t>(end)); }, bad},
      {"tag root is the other tag's header", [](auto& b) { SetLe32(b, 1024, 2048); }, bad},
      {"tag root is its own header", [](auto& b) { SetLe32(b, 1024, 1024); }, bad},
      {"key expression length 0", [](auto& b) { SetLe16(b, 1024 + 510, 0); }, bad},
      {"key expression past the pool", [](auto& b) { SetLe16(b, 1024 + 508, 511); }, bad},
      {"key expression without 0x00", [](auto& b) { b[1024 + 512 + 1] = 'x'; }, bad},
      {"FOR offset past the pool", [](auto& b) { SetLe16(b, 1024 + 504, 600); }, bad},
      {"FOR length past the pool", [](auto& b) { SetLe16(b, 1024 + 506, 511); }, bad},
      {"FOR bit without FOR text", [](auto& b) { b[2048 + 14] = 0x68; }, bad},
      {"FOR text without FOR bit", [](auto& b) { b[1024 + 14] = 0x60; }, bad},
      {"empty key expression", [](auto& b) { b[1024 + 512] = '\0'; }, bad},
      // Directory.
      {"directory points at a tree page", [&](auto& b) { SetLe16(b, dir_root + 24, static_cast<uint32_t>(root)); }, bad},
      {"directory points at the file header", [&](auto& b) { SetLe16(b, dir_root + 24, 0); }, bad},
      {"two tags on one header", [&](auto& b) { SetLe16(b, dir_root + 27, 1024); }, bad},
      {"overlapping tag headers", [&](auto& b) { SetLe16(b, dir_root + 27, 1536); }, bad},
      // Tree pages.
      {"root lost its root bit", [&](auto& b) { SetLe16(b, root, 0); }, bad},
      {"leaf claims to be root", [&](auto& b) { SetLe16(b, leaf0, 3); }, bad},
      {"unknown attribute bit", [&](auto& b) { SetLe16(b, leaf0, 0x0A); }, bad},
      {"leaf bit 0x04", [&](auto& b) { SetLe16(b, leaf0, 6); }, ok},
      {"interior count 0", [&](auto& b) { SetLe16(b, root + 2, 0); }, bad},
      {"interior count past capacity", [&](auto& b) { SetLe16(b, root + 2, 26); }, bad},
      {"interior count one short", [&](auto& b) { SetLe16(b, root + 2, Le16(b, root + 2) - 1); }, bad},
      {"child points at its parent", [&](auto& b) { SetBe32(b, root + 12 + 16, static_cast<uint32_t>(root)); }, bad},
      {"two children are one page", [&](auto& b) { SetBe32(b, root + 12 + 20 + 16, static_cast<uint32_t>(leaf0)); }, bad},
      {"children swapped", [&](auto& b) {
         SetBe32(b, root + 12 + 16, static_cast<uint32_t>(leaf1));
         SetBe32(b, root + 12 + 20 + 16, static_cast<uint32_t>(leaf0));
       }, bad},
      {"child outside", [&](auto& b) { SetBe32(b, root + 12 + 16, static_cast<uint32_t>(end)); }, bad},
      {"interior key below its child", [&](auto& b) { b[root + 12] = '\0'; }, bad},
      {"interior record number below its child", [&](auto& b) { SetBe32(b, root + 12 + 12, 0); }, bad},
      {"left sibling", [&](auto& b) { SetLe32(b, leaf1 + 4, 0xFFFFFFFF); }, bad},
      {"right sibling", [&](auto& b) { SetLe32(b, leaf0 + 8, static_cast<uint32_t>(leaf0)); }, bad},
      {"first leaf has a left sibling", [&](auto& b) { SetLe32(b, leaf0 + 4, static_cast<uint32_t>(leaf1)); }, bad},
      {"root has a right sibling", [&](auto& b) { SetLe32(b, root + 8, static_cast<uint32_t>(leaf0)); }, bad},
      {"leaf count past capacity", [&](auto& b) { SetLe16(b, leaf0 + 2, 200); }, bad},
      {"entries claim more key bytes than the page holds", [&](auto& b) { SetLe16(b, leaf0 + 2, 488 / 3); }, bad},
      {"leaf count one more", [&](auto& b) { SetLe16(b, leaf0 + 2, Le16(b, leaf0 + 2) + 1); }, bad},
      {"leaf count one less", [&](auto& b) { SetLe16(b, leaf0 + 2, Le16(b, leaf0 + 2) - 1); }, bad},
      {"free space", [&](auto& b) { SetLe16(b, leaf0 + 12, Le16(b, leaf0 + 12) + 1); }, bad},
      {"record mask", [&](auto& b) { b[leaf0 + 14] = 0x7F; }, bad},
      {"duplicate mask", [&](auto& b) { b[leaf0 + 18] = 0x07; }, bad},
      {"trailing mask", [&](auto& b) { b[leaf0 + 19] = 0x1F; }, bad},
      {"record bits", [&](auto& b) { b[leaf0 + 20] = 17; }, bad},
      {"bits do not fill the entry", [&](auto& b) { b[leaf0 + 23] = 4; }, bad},
      {"entry size 0", [&](auto& b) { b[leaf0 + 23] = 0; }, bad},
      {"first entry borrows bytes", [&](auto& b) { b[leaf0 + 24 + 2] = static_cast<char>(b[leaf0 + 26] | 0x01); }, bad},
      {"counts beyond the key", [&](auto& b) { b[leaf0 + 24 + 2] = static_cast<char>(0xFF); }, bad},
      {"keys out of order", [&](auto& b) { b[leaf0 + 511] = '\x7F'; }, bad},
      {"empty leaf with wrong free space", [&](auto& b) {
         SetLe16(b, leaf0 + 2, 0);
         SetLe16(b, leaf0 + 12, 0);
       }, bad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string b = sample;
    c.edit(b);
    ASSERT_NE(sample, b);
    Status st = ReadSample(b);
    EXPECT_EQ(static_cast<int>(c.want), static_cast<int>(st.code())) << st.ToString();
    if (c.want != ok) {
      EXPECT_NE(std::string::npos, st.message().find("mem.cdx")) << st.ToString();
    }
  }
}

TEST(CdxCorruption, RandomByteChangesNeverCrash) {
  const std::string sample = SampleFile();
  std::mt19937 rng(20240611u + static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed()));
  std::uniform_int_distribution<size_t> pos(0, sample.size() - 1);
  std::uniform_int_distribution<int> flips(1, 4), byte(1, 255);
  size_t clean = 0;
  for (int round = 0; round < 4000; ++round) {
    std::string b = sample;
    for (int n = flips(rng); n > 0; --n) b[pos(rng)] ^= static_cast<char>(byte(rng));
    Status st = ReadSample(b);
    ASSERT_TRUE(st.ok() || st.IsCorruption() || st.IsNotSupported()) << "round " << round << ": " << st.ToString();
    clean += st.ok();
  }
  // Bytes inside expressions, key texts and unused space change nothing
  // structural; most other changes are refused.
  EXPECT_GT(clean, 0u);
  EXPECT_LT(clean, 4000u);
}

}  // namespace
}  // namespace vadrel::xbase
