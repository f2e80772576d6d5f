// Reading and writing FoxPro-style compact compound index files (.cdx):
// the tag directory, tag headers and B+tree pages. This layer knows bytes
// only; what a key means (expression, type) is decided by xbase/index.h.
// Byte layout: doc/cdx_format.md.
#pragma once

#include <cstdint>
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

// One tag: its directory name, its header fields and, once read or before
// writing, its keys.
struct CdxTag {
  std::string name;      // as stored in the tag directory (upper case, <= 10 chars)
  std::string key_expr;  // key expression text, exactly as stored
  std::string for_expr;  // FOR condition text, exactly as stored; "" when none
  uint16_t key_length = 0;
  uint8_t options = 0;       // header byte 14 as read; the writer computes its own
  uint32_t header_offset = 0;  // where the tag header was read from (0 for new tags)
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

// The 8-byte key of a numeric value: the IEEE-754 double, big-endian, with
// the sign bit set for values >= 0 and all bits inverted for negative ones,
// so that byte order equals numeric order. -0.0 is stored as +0.0.
// REQUIRES: value is not NaN.
std::string EncodeNumericKey(double value);

// The inverse of EncodeNumericKey. Returns 0.0 when key is not 8 bytes.
double DecodeNumericKey(std::string_view key);

}  // namespace vadrel::xbase
