// Reading and writing FoxPro-style compact compound index files (.cdx):
// the tag directory, tag headers and B+tree pages. This layer knows bytes
// only; what a key means (expression, type) is decided by xbase/index.h.
// Byte layout: doc/cdx_format.md.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/file_system.h"
#include "core/base/status.h"

namespace vadrel::xbase {

constexpr uint32_t kCdxPageSize = 512;
constexpr uint32_t kCdxHeaderSize = 1024;
constexpr uint32_t kCdxMaxKeyLength = 240;
constexpr uint32_t kCdxMaxTagNameLength = 10;
constexpr uint32_t kCdxNoPage = 0xFFFFFFFF;

// Header fields that change while an index is in use (file header and tag
// headers alike): the root page, the free-page list head (file header only)
// and the big-endian change counter.
constexpr size_t kCdxRootField = 0;
constexpr size_t kCdxFreeListField = 4;
constexpr size_t kCdxCounterField = 8;
// The "in change" mark: four bytes in the reserved part of the file header
// that hold kCdxChangeMark from the moment a change of keys may reach the
// table or the index until both are written. A file found with the mark was
// left by a program that stopped part-way: its keys may not match the table
// and it is rebuilt. Other xBase readers ignore these bytes.
constexpr size_t kCdxChangeMarkField = 24;
constexpr char kCdxChangeMark[] = "CHNG";

struct CdxKey {
  std::string bytes;  // exactly key_length bytes, padded with the tag's pad byte
  uint32_t recno = 0;

  bool operator<(const CdxKey& other) const {
    int c = bytes.compare(other.bytes);  // byte order (std::string compares as unsigned char)
    return c != 0 ? c < 0 : recno < other.recno;
  }
  bool operator==(const CdxKey& other) const {
    return recno == other.recno && bytes == other.bytes;
  }
};

// Keys of one tag packed end to end, in index order: key i is the
// key_length bytes at i * key_length, with record number recnos[i]. Bulk
// work (tag building, batches of new keys) uses this form: one allocation
// for a million keys instead of a million.
struct CdxKeyRun {
  uint16_t key_length = 0;
  std::string bytes;
  std::vector<uint32_t> recnos;

  size_t size() const { return recnos.size(); }
  std::string_view key(size_t i) const {
    return std::string_view(bytes).substr(i * key_length, key_length);
  }
  void Add(std::string_view key, uint32_t recno) {
    bytes.append(key);
    recnos.push_back(recno);
  }
  // Sorts into index order (bytes, then record number) and drops exact repeats.
  void Sort();
};

// Byte order of (bytes, recno) pairs as CdxKey::operator< has it, without
// building strings.
inline int CompareCdxKeys(std::string_view a, uint32_t a_recno, std::string_view b, uint32_t b_recno) {
  int c = a.compare(b);
  if (c != 0) return c;
  return a_recno < b_recno ? -1 : (a_recno > b_recno ? 1 : 0);
}

// One tag: its directory name, its header fields and, once read or before
// writing, its keys.
struct CdxTag {
  std::string name;      // as stored in the tag directory (upper case, <= 10 chars)
  std::string key_expr;  // key expression text, exactly as stored
  std::string for_expr;  // FOR condition text, exactly as stored; "" when none
  uint16_t key_length = 0;
  uint8_t options = 0;       // header byte 14 as read; the writer computes its own
  uint32_t header_offset = 0;  // where the tag header was read from (0 for new tags)
  uint32_t root = 0;           // the root page as read (0 for new tags)
  std::vector<CdxKey> keys;  // in index order: (bytes, recno) ascending
};

// Reads the tag directory and every tag header, in creation order (ascending
// header offset). Keys are not read. Any inconsistency gives Corruption
// naming the file and the offset; variants this engine does not handle
// (descending order, a collation other than machine order, a non-compact
// index, the "large file" layout) give NotSupported. Unique and candidate
// option bits are accepted and reported in CdxTag::options.
// On failure *tags is left unchanged.
Status ReadCdxTags(File& file, std::vector<CdxTag>* tags);

// Reads every key of one tag (as returned by ReadCdxTags: header_offset and
// key_length are used), rebuilding trailing bytes with pad (0x20 for
// character tags, 0x00 for numbers and dates). The tag header is read and
// checked again. Every page of the tree is checked (bounds, counts, bit
// widths, sibling links, key order, balance) before its keys are trusted;
// a damaged tree gives Corruption, and a page reached twice stops the walk,
// so a loop cannot hang it. Sets tag->keys only on success.
Status ReadCdxKeys(File& file, char pad, CdxTag* tag);

// Rewrites the whole file: the file header, one header per tag in the order
// given (that order is the creation order other programs see), the tag
// directory, then each tag's tree. Options are computed here (0x60, plus 0x08
// when for_expr is not empty); tag.options and tag.header_offset are ignored.
// REQUIRES (else InvalidArgument, nothing written): pads.size() == tags.size();
// names of 1..10 bytes, none below 0x21, distinct after ASCII upper-casing;
// key_length 1..240; key_expr not empty; both expressions free of 0x00 and
// together at most 510 bytes; keys strictly ascending by CdxKey::operator<,
// each exactly key_length bytes. pads[i] is tag i's pad byte.
// The file is truncated to the new length. change_counter is stored
// big-endian at offset 8 of the file header (tag headers hold 0 there).
Status WriteCdx(File& file, const std::vector<CdxTag>& tags, const std::vector<char>& pads,
                uint32_t change_counter);

// The big-endian change counter at offset 8 of the file header.
Status ReadCdxChangeCounter(File& file, uint32_t* counter);

// What a whole-file build needs of one tag: its header fields, its pad
// byte and its keys in index order (strictly ascending).
struct CdxTagImage {
  std::string name;
  std::string key_expr;
  std::string for_expr;
  uint16_t key_length = 0;
  char pad = ' ';
  const CdxKeyRun* keys = nullptr;
};

// Builds a whole index file in memory, laid out as WriteCdx writes it, with
// the change mark set when marked. The same REQUIRES as WriteCdx (else
// InvalidArgument naming path, nothing built). after_tag(i) is called once
// tag i's tree is built.
Status BuildCdxImage(const std::string& path, const std::vector<CdxTagImage>& tags,
                     uint32_t change_counter, bool marked, std::string* image,
                     const std::function<void(size_t)>& after_tag = nullptr);

// ---- Pages one at a time, for changing an index in place.

// Bit widths of the entries of one leaf page.
struct CdxLeafLayout {
  unsigned rec_bits = 0;
  unsigned dup_bits = 0;
  unsigned trail_bits = 0;
  unsigned entry_bytes = 0;
};
// Duplicate and trailing counts get the bits that hold key_length; the
// record number the bits of max_recno (at least 12), widened so the entry is
// a whole number of bytes (the spare bits go to the counts past 32).
CdxLeafLayout ChooseCdxLeafLayout(uint32_t key_length, uint32_t max_recno);

// One tree page decoded: its links and its entries. A leaf's keys are
// rebuilt in full; an interior page's entries carry their child pages.
struct CdxNode {
  bool leaf = false;
  bool root = false;
  uint32_t left = kCdxNoPage;
  uint32_t right = kCdxNoPage;
  std::string keys;                // count() keys of key_length bytes, end to end
  std::vector<uint32_t> recnos;    // one per key
  std::vector<uint32_t> children;  // interior pages: one per key
  // Leaf pages: the largest record number the page's layout holds as read
  // (or as built); a page is never narrowed when written back.
  uint32_t recno_floor = 0;

  size_t count() const { return recnos.size(); }
};

// Decodes the page at offset (its 512 bytes in page) with every field checked
// as ReadCdxKeys checks it: attributes, count, bit widths, masks, counts of
// shared and trailing bytes, the free-space field, and keys strictly
// ascending inside the page. Corruption naming path and the offset.
Status DecodeCdxNode(const std::string& path, uint32_t offset, const uint8_t* page, uint16_t key_length,
                     char pad, CdxNode* node);

// Encodes a node into 512 bytes. Leaves take a layout wide enough for their
// record numbers and recno_floor. False, with page unspecified, when the
// entries do not fit one page (leaves) or pass the capacity (interior).
bool EncodeCdxNode(const CdxNode& node, uint16_t key_length, char pad, uint8_t* page);

// Entries an interior page of this key length holds.
size_t CdxInteriorCapacity(uint16_t key_length);
// Bytes a leaf's entries take (entry array and stored key bytes) under the
// layout EncodeCdxNode would choose; a leaf fits when this is at most 488.
size_t CdxLeafBytes(const CdxNode& node, uint16_t key_length, char pad);
constexpr size_t kCdxLeafSpace = 488;

// The 8-byte key of a numeric value: the IEEE-754 double, big-endian, with
// the sign bit set for values >= 0 and all bits inverted for negative ones,
// so that byte order equals numeric order. -0.0 is stored as +0.0.
// REQUIRES: value is not NaN.
std::string EncodeNumericKey(double value);

// The inverse of EncodeNumericKey. Returns 0.0 when key is not 8 bytes.
double DecodeNumericKey(std::string_view key);

}  // namespace vadrel::xbase
