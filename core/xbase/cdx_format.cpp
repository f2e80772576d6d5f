// Bytes of a compact compound index (.cdx): building whole files from sorted
// keys, and reading the tag directory, tag headers and trees back with every
// field checked before use. Byte layout: doc/cdx_format.md.

#include "core/xbase/cdx_format.h"

#include "core/base/coding.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <utility>

namespace vadrel::xbase {
namespace {

using Page = std::array<uint8_t, kCdxPageSize>;
using Header = std::array<uint8_t, kCdxHeaderSize>;

// Marks "no page": written into the sibling links at both ends of every level, and accepted by
// ReadHeader as a free-list head alongside 0.
constexpr uint32_t kNoPage = kCdxNoPage;

// Header fields (file header and tag headers alike).
constexpr size_t kHdrRoot = kCdxRootField;
constexpr size_t kHdrFreeList = kCdxFreeListField;
// The change counter is written and read with the Be helpers, while the root, free list and the
// 16-bit fields use the Le ones.
constexpr size_t kHdrCounter = kCdxCounterField;
constexpr size_t kHdrKeyLength = 12;
constexpr size_t kHdrOptions = 14;
constexpr size_t kHdrSignature = 15;
constexpr size_t kHdrLargeMagic = 20;
constexpr size_t kHdrCollation = 494;
constexpr size_t kHdrCollationSize = 8;
constexpr size_t kHdrOrder = 502;
constexpr size_t kHdrForOffset = 504;
constexpr size_t kHdrForLength = 506;
constexpr size_t kHdrKeyOffset = 508;
constexpr size_t kHdrKeyExprLength = 510;
// The expression pool occupies 512 bytes from offset 512 of each header. The offsets at 504 and
// 508 count from the pool's start. PutHeader puts the key expression first and the FOR expression
// right after the key expression's closing 0x00.
constexpr size_t kHdrPool = 512;
constexpr size_t kPoolSize = 512;

constexpr uint8_t kSignature = 0x01;
constexpr uint8_t kLargeSignature = 0x21;
constexpr uint8_t kOptHasFor = 0x08;
constexpr uint8_t kOptCompact = 0x20;
constexpr uint8_t kOptCompound = 0x40;
constexpr uint8_t kOptStructural = 0x80;
// Only the file header's directory carries the structural bit. Tag headers get compound|compact,
// plus kOptHasFor when they have FOR text; ReadHeader requires that bit to agree with the text.
constexpr uint8_t kDirectoryOptions = kOptStructural | kOptCompound | kOptCompact;
constexpr uint8_t kTagOptions = kOptCompound | kOptCompact;
// Directory keys are tag names blank-padded to this width. ReadHeader with directory=true demands
// exactly this key length.
constexpr uint16_t kDirectoryKeyLength = 10;

// Node header, then the leaf-only fields.
constexpr size_t kNodeAttr = 0;
// Every page starts with the attribute word, the entry count and the left and right sibling
// offsets. Leaves then add the fields below, up to byte 24.
constexpr size_t kNodeCount = 2;
constexpr size_t kNodeLeft = 4;
constexpr size_t kNodeRight = 8;
constexpr size_t kNodeHeaderSize = 12;
constexpr size_t kLeafFree = 12;
constexpr size_t kLeafRecMask = 14;
constexpr size_t kLeafDupMask = 18;
constexpr size_t kLeafTrailMask = 19;
constexpr size_t kLeafRecBits = 20;
constexpr size_t kLeafDupBits = 21;
constexpr size_t kLeafTrailBits = 22;
constexpr size_t kLeafEntryBytes = 23;
constexpr size_t kLeafEntries = 24;
constexpr size_t kLeafSpace = kCdxPageSize - kLeafEntries;              // 488
static_assert(kLeafSpace == kCdxLeafSpace);
constexpr size_t kInteriorSpace = kCdxPageSize - kNodeHeaderSize;       // 500

constexpr uint16_t kAttrRoot = 0x01;
constexpr uint16_t kAttrLeaf = 0x02;
constexpr uint16_t kAttrKnown = 0x07;  // 0x04 appears on some VFP leaves

// Deeper than any tree that fits in 4 GiB with at least two entries per page.
constexpr size_t kMaxDepth = 64;

// Example: 12 bits gives 0xFFF. 32 and above are handled separately, because shifting a 32-bit 1
// by 32 is undefined.
uint32_t LowMask32(unsigned bits) { return bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1; }

// Each interior entry is the key, a 4-byte record number and a 4-byte child offset. For a 10-byte
// key that is 500 / 18 = 27 entries; for a 240-byte key, 500 / 248 = 2.
size_t InteriorCapacity(size_t key_length) { return kInteriorSpace / (key_length + 8); }

// ---- Writing ----

size_t TrailingPad(std::string_view key, char pad) {
  // Counts pad bytes at the end of the key: "AB  " with pad ' ' gives 2, and a key made only of
  // pad gives its full length.
  size_t n = 0;
  while (n < key.size() && key[key.size() - 1 - n] == pad) ++n;
  return n;
}

// Number of leading bytes a and b share, never more than limit.
size_t SharedPrefix(std::string_view a, std::string_view b, size_t limit) {
  size_t n = 0;
  while (n < limit && n < a.size() && n < b.size() && a[n] == b[n]) ++n;
  return n;
}

// Places leaf entries one after another into a page: the entry array grows
// from the front, the key bytes from the end backwards.
class LeafPacker {
 public:
  // page must be a whole zero-filled page. The packer writes only entries, key bytes and, in
  // Finish, the leaf fields. The caller sets the attributes and links.
  LeafPacker(uint16_t key_length, char pad, const CdxLeafLayout& layout, std::span<uint8_t> page)
      : key_length_(key_length), pad_(pad), layout_(layout), page_(page) {}

  // Bytes the key would add (entry and stored bytes) after the keys so far.
  size_t Cost(std::string_view key, size_t* dup, size_t* trail) const {
    *trail = TrailingPad(key, pad_);
    *dup = 0;
    // The first entry of a page shares nothing, so dup stays 0 and the decoder's rule that entry 0
    // has no duplicate bytes holds.
    if (count_ > 0) {
      // The shared prefix stops where either key's trailing pad run begins.
      *dup = SharedPrefix(prev_, key, key_length_ - std::max(prev_trail_, *trail));
    }
    // The limit keeps dup + trail within key_length, as DecodeCdxNode requires. Example with
    // key_length 5 and pad ' ': prev "ABC  " and key "ABD  " both have trail 2, so the limit is 3,
    // dup is 2 and only "D" is stored. The cost is entry_bytes + 1.
    return layout_.entry_bytes + (key_length_ - *dup - *trail);
  }
  // kLeafSpace is the 488 bytes after the 24-byte leaf header, shared by entries and key bytes.
  bool Fits(size_t cost) const { return used_ + cost <= kLeafSpace; }

  void Add(std::string_view key, uint32_t recno, size_t dup, size_t trail) {
    const size_t eb = layout_.entry_bytes;
    const size_t stored = key_length_ - dup - trail;
    // Example with rec_bits 16 and dup_bits 4: recno 5, dup 2 and trail 3 give 5 | 2<<16 | 3<<20 =
    // 0x320005. This is written in entry_bytes little-endian bytes at the next entry slot.
    const uint64_t entry = uint64_t{recno} | (uint64_t{dup} << layout_.rec_bits) |
                           (uint64_t{trail} << (layout_.rec_bits + layout_.dup_bits));
    PutLe(page_, kLeafEntries + count_ * eb, eb, entry);
    // Key bytes fill downward from the page end, so the first entry's bytes end at byte 512. Only
    // the bytes between the shared prefix and the trailing pad are kept.
    key_end_ -= stored;
    PutBytes(page_, key_end_, key.substr(dup, stored));
    used_ += eb + stored;
    ++count_;
    // prev_ views the caller's key bytes. They must stay alive until the next Cost or Add, which
    // holds while the key run or node outlives the packer.
    prev_ = key;
    prev_trail_ = trail;
  }

  // Writes the leaf fields of the page header (not the attributes or links).
  void Finish() const {
    PutLe16(page_, kNodeCount, static_cast<uint16_t>(count_));
    // The free count must equal exactly the gap between entries and key bytes; DecodeCdxNode
    // rejects any other value.
    PutLe16(page_, kLeafFree, static_cast<uint16_t>(kLeafSpace - used_));
    PutLe32(page_, kLeafRecMask, LowMask32(layout_.rec_bits));
    // Masks are stored next to the widths. DecodeCdxNode checks that each mask equals LowMask32 of
    // its width.
    page_[kLeafDupMask] = static_cast<uint8_t>(LowMask32(layout_.dup_bits));
    page_[kLeafTrailMask] = static_cast<uint8_t>(LowMask32(layout_.trail_bits));
    page_[kLeafRecBits] = static_cast<uint8_t>(layout_.rec_bits);
    page_[kLeafDupBits] = static_cast<uint8_t>(layout_.dup_bits);
    page_[kLeafTrailBits] = static_cast<uint8_t>(layout_.trail_bits);
    page_[kLeafEntryBytes] = static_cast<uint8_t>(layout_.entry_bytes);
  }

  size_t count() const { return count_; }
  size_t used() const { return used_; }

 private:
  uint16_t key_length_;
  char pad_;
  CdxLeafLayout layout_;
  std::span<uint8_t> page_;
  size_t count_ = 0, used_ = 0, key_end_ = kCdxPageSize, prev_trail_ = 0;
  std::string_view prev_;
};

// Appends the pages of one B+tree to a file image, level by level from the
// leaves up, each page filled as far as the next entry allows.
class TreeBuilder {
 public:
  TreeBuilder(uint16_t key_length, char pad, std::string* image)
      : key_length_(key_length), pad_(pad), image_(image) {}

  // REQUIRES: keys strictly ascending, each key_length bytes. Returns the
  // root's offset. An empty key set gives one empty root leaf.
  uint32_t Build(const CdxKeyRun& keys) {
    uint32_t max_recno = 0;
    for (uint32_t r : keys.recnos) max_recno = std::max(max_recno, r);
    // One layout for the whole tree, sized by the largest record number, so every leaf of the tree
    // uses the same entry width.
    layout_ = ChooseCdxLeafLayout(key_length_, max_recno);

    // lasts[i] lets each parent level copy the greatest key and record under page i as its
    // separator.
    std::vector<size_t> lasts;  // per page: index of the greatest key under it
    std::vector<Page> pages = PackLeaves(keys, &lasts);
    std::vector<Child> level = AppendLevel(&pages, lasts, kAttrLeaf);
    // Each pass groups the previous level's pages under interior pages until a single page, the
    // root, remains.
    while (level.size() > 1) {
      pages = PackInterior(keys, level, &lasts);
      level = AppendLevel(&pages, lasts, 0);
    }
    // The root is the only page of the last level built. It is appended last, so it sits at the
    // end of this tree's pages.
    return level.front().offset;
  }

 private:
  struct Child {
    uint32_t offset;
    // An index into the CdxKeyRun rather than a copy of the key.
    size_t last;  // index of the greatest key under this page; npos only for an empty tree
  };

  std::vector<Page> PackLeaves(const CdxKeyRun& keys, std::vector<size_t>* lasts) const {
    std::vector<Page> pages;
    lasts->clear();
    // A page exists before the loop, so an empty key set still yields one leaf, which AppendLevel
    // marks as root.
    pages.emplace_back();
    pages.back().fill(0);
    auto packer = std::make_unique<LeafPacker>(key_length_, pad_, layout_, pages.back());
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string_view k = keys.key(i);
      size_t dup = 0, trail = 0;
      size_t cost = packer->Cost(k, &dup, &trail);
      // The count test makes sure a page always takes at least one entry before it can be closed.
      if (packer->count() > 0 && !packer->Fits(cost)) {
        // Finish must run before emplace_back, because growing the vector can move the page the
        // old packer's span points at.
        packer->Finish();
        lasts->push_back(i - 1);
        pages.emplace_back();
        pages.back().fill(0);
        packer = std::make_unique<LeafPacker>(key_length_, pad_, layout_, pages.back());
        // The cost was measured against the previous page's last key, so it is recomputed now that
        // dup must be 0.
        cost = packer->Cost(k, &dup, &trail);  // the first entry of a leaf never borrows
      }
      packer->Add(k, keys.recnos[i], dup, trail);
    }
    packer->Finish();
    // npos appears only for an empty tree. Build then stops at one page, so PackInterior never
    // reads it.
    lasts->push_back(keys.size() == 0 ? std::string::npos : keys.size() - 1);
    return pages;
  }

  std::vector<Page> PackInterior(const CdxKeyRun& keys, const std::vector<Child>& children,
                                 std::vector<size_t>* lasts) const {
    const size_t cap = CdxInteriorCapacity(key_length_);
    const size_t entry_size = size_t{key_length_} + 8;
    std::vector<Page> pages;
    lasts->clear();
    // Children are taken cap at a time. Example: 60 leaves with 10-byte keys (cap 27) give pages
    // of 27, 27 and 6, and the next pass puts those 3 under one root.
    for (size_t first = 0; first < children.size(); first += cap) {
      const size_t n = std::min(cap, children.size() - first);
      Page page{};
      PutLe16(page, kNodeCount, static_cast<uint16_t>(n));
      for (size_t i = 0; i < n; ++i) {
        const Child& c = children[first + i];
        const size_t at = kNodeHeaderSize + i * entry_size;
        // The separator is the greatest key and record under the child. TreeWalk checks it is not
        // below any key reached through that child.
        PutBytes(page, at, keys.key(c.last));
        PutBe32(page, at + key_length_, keys.recnos[c.last]);
        PutBe32(page, at + key_length_ + 4, c.offset);
      }
      pages.push_back(page);
      // The greatest key under this interior page is its last child's greatest key.
      lasts->push_back(children[first + n - 1].last);
    }
    return pages;
  }

  // Places one level at the end of the image, linking siblings and marking a
  // lone page as the root.
  std::vector<Child> AppendLevel(std::vector<Page>* pages, const std::vector<size_t>& lasts,
                                 uint16_t leaf_attr) {
    // The level's pages go right after whatever the image already holds, so page offsets are known
    // before appending. offset_of gives page i's offset.
    const size_t base = image_->size();
    auto offset_of = [base](size_t i) { return static_cast<uint32_t>(base + i * kCdxPageSize); };
    std::vector<Child> level;
    image_->reserve(base + pages->size() * kCdxPageSize);
    for (size_t i = 0; i < pages->size(); ++i) {
      Page& p = (*pages)[i];
      uint16_t attr = leaf_attr;
      // Only a level of one page is the root. Leaves keep kAttrLeaf, and interior pages pass 0.
      if (pages->size() == 1) attr |= kAttrRoot;
      PutLe16(p, kNodeAttr, attr);
      // The ends of a level link to kNoPage. TreeWalk::Link and Run check exactly this chain.
      PutLe32(p, kNodeLeft, i == 0 ? kNoPage : offset_of(i - 1));
      PutLe32(p, kNodeRight, i + 1 == pages->size() ? kNoPage : offset_of(i + 1));
      image_->append(reinterpret_cast<const char*>(p.data()), p.size());
      level.push_back(Child{offset_of(i), lasts[i]});
    }
    return level;
  }

  uint16_t key_length_;
  char pad_;
  std::string* image_;
  CdxLeafLayout layout_;
};

// The span h must already be zero. The pool's closing 0x00 bytes, the unused header bytes and the
// collation name left empty (which CheckCollation reads as byte order) all rely on that.
void PutHeader(std::span<uint8_t> h, uint32_t root, uint32_t counter, uint16_t key_length,
               uint8_t options, const std::string& key_expr, const std::string& for_expr) {
  PutLe32(h, kHdrRoot, root);
  PutLe32(h, kHdrFreeList, 0);
  PutBe32(h, kHdrCounter, counter);
  PutLe16(h, kHdrKeyLength, key_length);
  h[kHdrOptions] = options;
  h[kHdrSignature] = kSignature;
  PutLe16(h, kHdrOrder, 0);
  // Both lengths count the closing 0x00. The FOR text starts right after the key text's
  // terminator. Example: key "NAME" and no FOR gives key at 0 with length 5, and FOR at 5 with
  // length 1.
  const auto key_len = static_cast<uint16_t>(key_expr.size() + 1);
  const auto for_len = static_cast<uint16_t>(for_expr.size() + 1);
  PutLe16(h, kHdrForOffset, key_len);
  PutLe16(h, kHdrForLength, for_len);
  PutLe16(h, kHdrKeyOffset, 0);
  PutLe16(h, kHdrKeyExprLength, key_len);
  PutBytes(h, kHdrPool, key_expr);   // followed by its 0x00 (already zero)
  PutBytes(h, kHdrPool + key_len, for_expr);
}

std::string UpperAscii(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Rejects what the writer cannot store or the reader would refuse. It runs before any bytes are
// built, so BuildCdxImage either succeeds or writes nothing.
Status CheckTagsForWrite(const std::string& path, const std::vector<CdxTagImage>& tags) {
  auto bad = [&](const std::string& what) { return Status::InvalidArgument(path + ": " + what); };
  std::set<std::string> names;
  for (const CdxTagImage& t : tags) {
    const std::string tag = "tag '" + t.name + "': ";
    if (t.name.empty() || t.name.size() > kCdxMaxTagNameLength) return bad(tag + "name must be 1-10 bytes");
    for (char c : t.name) {
      // Names may not contain bytes at or below 0x20: the directory pads names with blanks, and
      // ReadCdxTags trims them back off.
      if (static_cast<unsigned char>(c) <= 0x20) return bad(tag + "name holds a blank or control byte");
    }
    // The directory holds upper-cased names, so names that differ only in case would collide
    // there.
    if (!names.insert(UpperAscii(t.name)).second) return bad(tag + "name used twice");
    if (t.key_length < 1 || t.key_length > kCdxMaxKeyLength) return bad(tag + "key length must be 1-240");
    if (t.key_expr.empty()) return bad(tag + "empty key expression");
    if (t.key_expr.find('\0') != std::string::npos || t.for_expr.find('\0') != std::string::npos) {
      return bad(tag + "expression holds a 0x00 byte");
    }
    // The 2 is the two closing 0x00 bytes PutHeader leaves in the pool.
    if (t.key_expr.size() + t.for_expr.size() + 2 > kPoolSize) return bad(tag + "expressions too long");
    const CdxKeyRun& keys = *t.keys;
    if (keys.key_length != t.key_length || keys.bytes.size() != keys.size() * size_t{t.key_length}) {
      return bad(tag + "keys are not key_length bytes");
    }
    // Keys must rise strictly by key, then record number. A repeated key with the same record is
    // refused; CdxKeyRun::Sort produces this order and drops such repeats.
    for (size_t i = 1; i < keys.size(); ++i) {
      if (CompareCdxKeys(keys.key(i - 1), keys.recnos[i - 1], keys.key(i), keys.recnos[i]) >= 0) {
        return bad(tag + "key " + std::to_string(i) + " is out of order or repeated");
      }
    }
  }
  return Status::Ok();
}

// ---- Reading ----

// What a header says, after checking.
struct HeaderFields {
  uint32_t root = 0;
  uint16_t key_length = 0;
  uint8_t options = 0;
  std::string key_expr;
  std::string for_expr;
};

// Reads pages and headers of one file; every complaint names the file and
// an absolute offset.
class CdxReader {
 public:
  // One reader serves one walk. Init must be called first, because every offset check compares
  // against size_, which starts at 0.
  explicit CdxReader(File& file) : file_(file) {}

  Status Init() { return file_.Size(&size_); }
  uint64_t size() const { return size_; }
  const std::string& path() const { return file_.path(); }

  Status Corrupt(uint64_t at, const std::string& what) const {
    return Status::Corruption(file_.path() + ": " + what + " at offset " + std::to_string(at));
  }
  Status Unsupported(uint64_t at, const std::string& what) const {
    return Status::NotSupported(file_.path() + ": " + what + " at offset " + std::to_string(at));
  }

  // A tree page: a multiple of 512, past the file header, inside the file.
  bool IsPageOffset(uint64_t offset) const {
    // offset <= size_ is tested first so that size_ - offset cannot wrap around.
    return offset % kCdxPageSize == 0 && offset >= kCdxHeaderSize && offset <= size_ &&
           size_ - offset >= kCdxPageSize;
  }
  bool IsHeaderOffset(uint64_t offset) const {
    // Unlike a tree page, a header may sit at offset 0; the file header does.
    return offset % kCdxPageSize == 0 && offset <= size_ && size_ - offset >= kCdxHeaderSize;
  }

  Status ReadPage(uint32_t offset, Page* page) {
    return file_.ReadExact(offset, page->size(), reinterpret_cast<char*>(page->data()));
  }

  // directory selects the file header's rules: a fixed key length and an empty key expression
  // allowed. Tag headers need a key length from 1 to the maximum and a non-empty key expression.
  Status ReadHeader(uint64_t offset, bool directory, HeaderFields* out) {
    if (!IsHeaderOffset(offset)) return Corrupt(offset, "header outside the file");
    Header h{};
    VADREL_RETURN_IF_ERROR(file_.ReadExact(offset, h.size(), reinterpret_cast<char*>(h.data())));
    const std::span<const uint8_t> b(h);

    const uint8_t signature = b[kHdrSignature];
    // This signature, with those four bytes at offset 20, is reported as unsupported rather than
    // as damage.
    if (signature == kLargeSignature && GetBytes(b, kHdrLargeMagic, 4) == "RCHB") {
      return Unsupported(offset + kHdrSignature, "\"large file\" index layout (page numbers)");
    }
    if (signature != kSignature) return Corrupt(offset + kHdrSignature, "bad header signature");
    const uint8_t options = b[kHdrOptions];
    if (!(options & kOptCompound)) return Corrupt(offset + kHdrOptions, "not a compound index");
    if (!(options & kOptCompact)) return Unsupported(offset + kHdrOptions, "non-compact index");

    const uint16_t key_length = GetLe16(b, kHdrKeyLength);
    if (directory ? key_length != kDirectoryKeyLength
                  : (key_length < 1 || key_length > kCdxMaxKeyLength)) {
      return Corrupt(offset + kHdrKeyLength, "bad key length " + std::to_string(key_length));
    }
    const uint16_t order = GetLe16(b, kHdrOrder);
    if (order == 1) return Unsupported(offset + kHdrOrder, "descending tag");
    if (order != 0) return Corrupt(offset + kHdrOrder, "bad key order value");
    // Only byte-order collation is accepted, because keys are compared byte by byte.
    VADREL_RETURN_IF_ERROR(CheckCollation(b, offset));

    const uint32_t root = GetLe32(b, kHdrRoot);
    // The root must be a real page. Whether it is a valid tree is left to TreeWalk.
    if (!IsPageOffset(root)) return Corrupt(offset + kHdrRoot, "root page outside the file");
    const uint32_t free_list = GetLe32(b, kHdrFreeList);
    if (free_list != 0 && free_list != kNoPage && !IsPageOffset(free_list)) {
      return Corrupt(offset + kHdrFreeList, "free list head outside the file");
    }

    std::string key_expr, for_expr;
    VADREL_RETURN_IF_ERROR(PoolText(b, offset, kHdrKeyOffset, kHdrKeyExprLength, &key_expr));
    VADREL_RETURN_IF_ERROR(PoolText(b, offset, kHdrForOffset, kHdrForLength, &for_expr));
    if (!directory && key_expr.empty()) return Corrupt(offset + kHdrPool, "empty key expression");
    // A FOR bit set with empty FOR text is corrupt, and so is FOR text present without the bit.
    if (((options & kOptHasFor) != 0) != !for_expr.empty()) {
      return Corrupt(offset + kHdrOptions, "FOR option bit disagrees with the FOR text");
    }
    out->root = root;
    out->key_length = key_length;
    out->options = options;
    out->key_expr = std::move(key_expr);
    out->for_expr = std::move(for_expr);
    return Status::Ok();
  }

 private:
  // Zeros, or "MACHINE", mean byte order; any other collation is refused.
  Status CheckCollation(std::span<const uint8_t> b, uint64_t offset) const {
    std::string name = GetBytes(b, kHdrCollation, kHdrCollationSize);
    while (!name.empty() && (name.back() == '\0' || name.back() == ' ')) name.pop_back();
    if (name.empty() || name == "MACHINE") return Status::Ok();
    return Unsupported(offset + kHdrCollation, "collation other than machine order");
  }

  // Text of one pool string given the header fields holding its offset and
  // its length with the closing 0x00.
  Status PoolText(std::span<const uint8_t> b, uint64_t offset, size_t offset_field,
                  size_t length_field, std::string* text) const {
    const uint16_t at = GetLe16(b, offset_field);
    const uint16_t len = GetLe16(b, length_field);
    // at is checked before kPoolSize - at is computed, so that cannot wrap. Example: at 500 with
    // len 20 exceeds the 12 bytes left and is refused.
    if (len < 1 || at > kPoolSize || len > kPoolSize - at) {
      return Corrupt(offset + offset_field, "expression outside the expression pool");
    }
    const std::string raw = GetBytes(b, kHdrPool + at, len);
    const size_t nul = raw.find('\0');
    // The text ends at the first 0x00 within its stated length. A string with no 0x00 inside that
    // length is refused.
    if (nul == std::string::npos) return Corrupt(offset + kHdrPool + at, "expression not closed by 0x00");
    *text = raw.substr(0, nul);
    return Status::Ok();
  }

  File& file_;
  uint64_t size_ = 0;
};

// One walk over a tree, depth first from the root. Besides decoding keys it
// checks that each page is inside the file and reached once, that every
// level's sibling links chain the pages in order, that all leaves sit at one
// depth, that keys rise strictly and that each interior key is not below
// the keys of its child.
class TreeWalk {
 public:
  // One flag per 512-byte page of the file, plus two spare. Any offset passing IsPageOffset has a
  // slot here.
  TreeWalk(CdxReader* reader, uint16_t key_length, char pad)
      : reader_(reader), key_length_(key_length), pad_(pad),
        seen_(static_cast<size_t>(reader->size() / kCdxPageSize) + 2, false) {}

  // Marks a header's two pages so that no tree page may point into them.
  void Reserve(uint64_t header_offset) {
    // The bound check lets a header offset near the end of the file be reserved without indexing
    // past seen_.
    const size_t first = static_cast<size_t>(header_offset / kCdxPageSize);
    if (first + 1 < seen_.size()) seen_[first] = seen_[first + 1] = true;
  }
  bool Reached(uint64_t page_offset) const {
    const size_t i = static_cast<size_t>(page_offset / kCdxPageSize);
    return i < seen_.size() && seen_[i];
  }

  // root_field is the file offset of the field that names the root. Errors about the root page
  // point there.
  Status Run(uint32_t root, uint64_t root_field, std::vector<CdxKey>* keys) {
    keys_ = keys;
    VADREL_RETURN_IF_ERROR(Visit(root, 0, root_field));
    // After the walk, each depth's last page reached must end its level with kNoPage as its right
    // link.
    for (size_t d = 0; d < prev_right_.size(); ++d) {
      if (prev_right_[d] != kNoPage) {
        return reader_->Corrupt(uint64_t{prev_page_[d]} + kNodeRight,
                                "last page of a level has a right sibling");
      }
    }
    return Status::Ok();
  }

 private:
  Status Visit(uint32_t offset, size_t depth, uint64_t ref_field) {
    // The depth cap also bounds the recursion of Visit on a file whose pointers form a long chain.
    if (depth > kMaxDepth) return reader_->Corrupt(ref_field, "tree deeper than any valid index");
    if (!reader_->IsPageOffset(offset)) {
      return reader_->Corrupt(ref_field, "page pointer " + std::to_string(offset) + " outside the file");
    }
    // IsPageOffset has already put index inside seen_. A page reached twice means a cycle, or two
    // parents sharing one child.
    const size_t index = offset / kCdxPageSize;
    if (seen_[index]) {
      return reader_->Corrupt(ref_field, "page " + std::to_string(offset) + " reached twice");
    }
    seen_[index] = true;

    Page page{};
    VADREL_RETURN_IF_ERROR(reader_->ReadPage(offset, &page));
    CdxNode node;
    VADREL_RETURN_IF_ERROR(DecodeCdxNode(reader_->path(), offset, page.data(), key_length_, pad_, &node));
    // The root bit must be set on the depth-0 page and on no other.
    if (node.root != (depth == 0)) {
      return reader_->Corrupt(offset + kNodeAttr, "bad page attributes " + std::to_string(GetLe16(page, kNodeAttr)));
    }
    VADREL_RETURN_IF_ERROR(Link(offset, depth, node));
    if (node.leaf) {
      // The first leaf fixes the depth; every later leaf must match it.
      if (leaf_depth_ && *leaf_depth_ != depth) {
        return reader_->Corrupt(offset, "leaves at different depths");
      }
      leaf_depth_ = depth;
      for (size_t i = 0; i < node.count(); ++i) {
        // The error offset of each key is its entry slot, using the entry width stored in the
        // page.
        const size_t at = kLeafEntries + i * page[kLeafEntryBytes];
        VADREL_RETURN_IF_ERROR(Emit(CdxKey{node.keys.substr(i * key_length_, key_length_), node.recnos[i]},
                                    uint64_t{offset} + at));
      }
      return Status::Ok();
    }
    const size_t entry_size = size_t{key_length_} + 8;
    for (size_t i = 0; i < node.count(); ++i) {
      const size_t at = kNodeHeaderSize + i * entry_size;
      CdxKey separator{node.keys.substr(i * key_length_, key_length_), node.recnos[i]};
      // The child's error reference is the child-offset field inside this entry.
      VADREL_RETURN_IF_ERROR(Visit(node.children[i], depth + 1, uint64_t{offset} + at + key_length_ + 4));
      // After the child, bound_ holds the greatest key found under it, and the separator may not
      // be below that. Example: a child ending with ("FOX", 7) under separator ("FOX", 7) passes;
      // separator ("FOX", 6) fails.
      if (bound_ && separator < *bound_) {
        return reader_->Corrupt(offset + at, "interior key lower than the keys under it");
      }
      // The separator becomes the bound, so every key in later children must rise above it.
      bound_ = std::move(separator);
    }
    return Status::Ok();
  }

  // Pages of one depth are reached left to right, so each must name the
  // previous one as its left sibling and be named as its right sibling.
  Status Link(uint32_t offset, size_t depth, const CdxNode& node) {
    // Depths are first reached in order 0, 1, 2..., so resizing here always adds the current
    // depth.
    if (depth >= prev_page_.size()) {
      prev_page_.resize(depth + 1, kNoPage);
      prev_right_.resize(depth + 1, kNoPage);
    }
    // The first page of a depth must have left = kNoPage, since prev_page_ starts out as kNoPage.
    if (node.left != prev_page_[depth]) {
      return reader_->Corrupt(offset + kNodeLeft, "left sibling does not match the tree");
    }
    if (prev_page_[depth] != kNoPage && prev_right_[depth] != offset) {
      return reader_->Corrupt(uint64_t{prev_page_[depth]} + kNodeRight,
                              "right sibling does not match the tree");
    }
    prev_page_[depth] = offset;
    prev_right_[depth] = node.right;
    return Status::Ok();
  }

  Status Emit(CdxKey key, uint64_t at) {
    // Keys must rise strictly across the whole tree, including across leaf boundaries, not only
    // within one page.
    if (bound_ && !(*bound_ < key)) return reader_->Corrupt(at, "keys out of order");
    bound_ = key;
    keys_->push_back(std::move(key));
    return Status::Ok();
  }

  CdxReader* reader_;
  uint16_t key_length_;
  char pad_;
  std::vector<bool> seen_;             // by page number
  std::vector<uint32_t> prev_page_;    // per depth: last page reached
  std::vector<uint32_t> prev_right_;   // per depth: its right sibling field
  std::optional<size_t> leaf_depth_;
  std::optional<CdxKey> bound_;        // every later key must be above this
  std::vector<CdxKey>* keys_ = nullptr;
};

// Directory names are blank-padded to 10 bytes; dropping the trailing blanks gives the tag name.
std::string TrimBlanks(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

// Reads the file header, walks the directory tree, then reads and checks each tag's header. It
// does not walk the tags' own trees; ReadCdxKeys does that for one tag at a time.
Status ReadCdxTags(File& file, std::vector<CdxTag>* tags) {
  CdxReader reader(file);
  VADREL_RETURN_IF_ERROR(reader.Init());
  if (reader.size() < kCdxHeaderSize) return reader.Corrupt(reader.size(), "file shorter than its header");
  HeaderFields dir;
  VADREL_RETURN_IF_ERROR(reader.ReadHeader(0, true, &dir));
  std::vector<CdxKey> entries;
  // Directory keys are padded with blanks, so ' ' rebuilds the bytes left out of each leaf.
  TreeWalk walk(&reader, kDirectoryKeyLength, ' ');
  VADREL_RETURN_IF_ERROR(walk.Run(dir.root, kHdrRoot, &entries));

  std::vector<CdxTag> result;
  for (const CdxKey& e : entries) {
    CdxTag tag;
    tag.name = TrimBlanks(e.bytes);
    // In the directory, the record-number slot holds the tag header's file offset.
    tag.header_offset = e.recno;
    if (tag.name.empty()) return reader.Corrupt(e.recno, "tag directory entry without a name");
    // A tag header may not be the file header, must fit in the file, and may not share either of
    // its two pages with a directory page.
    if (tag.header_offset < kCdxHeaderSize || !reader.IsHeaderOffset(tag.header_offset) ||
        walk.Reached(tag.header_offset) || walk.Reached(uint64_t{tag.header_offset} + kCdxPageSize)) {
      return reader.Corrupt(tag.header_offset, "tag " + tag.name + ": header offset is not a free header slot");
    }
    HeaderFields h;
    VADREL_RETURN_IF_ERROR(reader.ReadHeader(tag.header_offset, false, &h));
    tag.key_expr = std::move(h.key_expr);
    tag.for_expr = std::move(h.for_expr);
    tag.key_length = h.key_length;
    tag.options = h.options;
    tag.root = h.root;
    result.push_back(std::move(tag));
  }
  // Headers are sorted by offset so that overlap only needs checking between neighbours.
  std::sort(result.begin(), result.end(),
            [](const CdxTag& a, const CdxTag& b) { return a.header_offset < b.header_offset; });
  for (size_t i = 1; i < result.size(); ++i) {
    // Neighbours less than one header apart overlap. The sort makes the difference non-negative.
    if (result[i].header_offset - result[i - 1].header_offset < kCdxHeaderSize) {
      return reader.Corrupt(result[i].header_offset, "tag headers overlap");
    }
    // Names are compared after blank trimming. The quadratic scan is bounded by the directory's
    // size.
    for (size_t j = 0; j < i; ++j) {
      if (result[j].name == result[i].name) {
        return reader.Corrupt(result[i].header_offset, "tag name " + result[i].name + " listed twice");
      }
    }
  }
  *tags = std::move(result);
  return Status::Ok();
}

// tag must come from ReadCdxTags on this file. pad fills the trailing bytes left out of each leaf
// key, so it must be the pad the tag's keys were built with.
Status ReadCdxKeys(File& file, char pad, CdxTag* tag) {
  // Offsets below one header size cannot be a tag header, since offset 0 holds the file header.
  if (tag->header_offset < kCdxHeaderSize) {
    return Status::InvalidArgument(file.path() + ": tag " + tag->name + " has no header in the file");
  }
  CdxReader reader(file);
  VADREL_RETURN_IF_ERROR(reader.Init());
  HeaderFields h;
  VADREL_RETURN_IF_ERROR(reader.ReadHeader(tag->header_offset, false, &h));
  // The header is read again here; a length other than the one ReadCdxTags recorded means the tag
  // does not belong to this file's header.
  if (h.key_length != tag->key_length) {
    return Status::InvalidArgument(file.path() + ": tag " + tag->name +
                                   " key length differs from its header at offset " +
                                   std::to_string(tag->header_offset));
  }
  std::vector<CdxKey> keys;
  TreeWalk walk(&reader, h.key_length, pad);
  // Reserving the tag's own header pages makes any tree pointer into them a "reached twice" error.
  walk.Reserve(tag->header_offset);
  VADREL_RETURN_IF_ERROR(walk.Run(h.root, uint64_t{tag->header_offset} + kHdrRoot, &keys));
  tag->keys = std::move(keys);
  return Status::Ok();
}

Status BuildCdxImage(const std::string& path, const std::vector<CdxTagImage>& tags,
                     uint32_t change_counter, bool marked, std::string* image,
                     const std::function<void(size_t)>& after_tag) {
  VADREL_RETURN_IF_ERROR(CheckTagsForWrite(path, tags));
  // Image layout: the file header, one header per tag (tag i at (1 + i) header sizes), then the
  // directory tree, then each tag's tree in order. The headers stay zero until the end.
  std::string out(kCdxHeaderSize * (1 + tags.size()), '\0');

  CdxKeyRun directory;
  directory.key_length = kDirectoryKeyLength;
  for (size_t i = 0; i < tags.size(); ++i) {
    std::string name = UpperAscii(tags[i].name);
    name.resize(kDirectoryKeyLength, ' ');
    // A directory key is the upper-cased name blank-padded to 10 bytes; its record number is the
    // offset of the tag's header.
    directory.Add(name, static_cast<uint32_t>(kCdxHeaderSize * (1 + i)));
  }
  // Sort puts the directory in name order, as TreeBuilder::Build requires strictly rising keys.
  directory.Sort();
  const uint32_t directory_root = TreeBuilder(kDirectoryKeyLength, ' ', &out).Build(directory);

  std::vector<uint32_t> roots;
  for (size_t i = 0; i < tags.size(); ++i) {
    roots.push_back(TreeBuilder(tags[i].key_length, tags[i].pad, &out).Build(*tags[i].keys));
    // Page offsets and roots are 32-bit, so the build stops once the image grows past kNoPage.
    if (out.size() > kNoPage) return Status::InvalidArgument(path + ": index would pass 4 GiB");
    // after_tag is called once per finished tree, with the tag's index.
    if (after_tag) after_tag(i);
  }

  // Headers are written last because each needs the root offset, which is known only after its
  // tree is built.
  const std::span<uint8_t> all = MutableBytes(out);
  PutHeader(all.first(kCdxHeaderSize), directory_root, change_counter, kDirectoryKeyLength,
            kDirectoryOptions, "", "");
  // marked writes kCdxChangeMark into the file header after PutHeader has filled it.
  if (marked) PutBytes(all, kCdxChangeMarkField, std::string_view(kCdxChangeMark, 4));
  for (size_t i = 0; i < tags.size(); ++i) {
    const CdxTagImage& t = tags[i];
    const uint8_t options = t.for_expr.empty() ? kTagOptions : kTagOptions | kOptHasFor;
    PutHeader(all.subspan(kCdxHeaderSize * (1 + i), kCdxHeaderSize), roots[i], 0, t.key_length,
              options, t.key_expr, t.for_expr);
  }
  *image = std::move(out);
  return Status::Ok();
}

// pads[i] is the pad byte of tags[i]. The keys must already be in strict order with exact length,
// because no sort is done here and BuildCdxImage refuses anything else.
Status WriteCdx(File& file, const std::vector<CdxTag>& tags, const std::vector<char>& pads,
                uint32_t change_counter) {
  auto bad = [&](const std::string& what) { return Status::InvalidArgument(file.path() + ": " + what); };
  if (pads.size() != tags.size()) return bad("one pad byte per tag is needed");
  // Both vectors are sized before the loop, so the pointers &runs[i] kept in images stay valid.
  std::vector<CdxKeyRun> runs(tags.size());
  std::vector<CdxTagImage> images(tags.size());
  for (size_t i = 0; i < tags.size(); ++i) {
    const CdxTag& t = tags[i];
    runs[i].key_length = t.key_length;
    for (size_t k = 0; k < t.keys.size(); ++k) {
      if (t.keys[k].bytes.size() != t.key_length) {
        return bad("tag '" + t.name + "': key " + std::to_string(k) + " is not key_length bytes");
      }
      runs[i].Add(t.keys[k].bytes, t.keys[k].recno);
    }
    images[i] = CdxTagImage{t.name, t.key_expr, t.for_expr, t.key_length, pads[i], &runs[i]};
  }
  std::string image;
  VADREL_RETURN_IF_ERROR(BuildCdxImage(file.path(), images, change_counter, false, &image));
  VADREL_RETURN_IF_ERROR(file.Write(0, image.data(), image.size()));
  // Truncating to the new size drops any tail left over from a longer earlier file.
  return file.Truncate(image.size());
}

// Reads the file header's counter field directly, with no check of the header's other fields.
Status ReadCdxChangeCounter(File& file, uint32_t* counter) {
  std::array<uint8_t, 4> b{};
  VADREL_RETURN_IF_ERROR(file.ReadExact(kHdrCounter, b.size(), reinterpret_cast<char*>(b.data())));
  *counter = GetBe32(b, 0);
  return Status::Ok();
}

void CdxKeyRun::Sort() {
  // Keys are sorted through their first 8 bytes read as one big-endian
  // number: most comparisons are then one integer compare (for keys of up
  // to 8 bytes, all of them).
  struct Entry {
    uint64_t head;
    uint32_t recno;
    uint32_t at;
  };
  const size_t n = size();
  // The head holds up to 8 key bytes, zero-filled on the right. Example: a 2-byte key "AB" gives
  // 0x4142000000000000.
  const size_t head_bytes = std::min<size_t>(key_length, 8);
  std::vector<Entry> entries(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string_view k = key(i);
    uint64_t head = 0;
    for (size_t b = 0; b < 8; ++b) head = head << 8 | (b < head_bytes ? static_cast<uint8_t>(k[b]) : 0);
    entries[i] = Entry{head, recnos[i], static_cast<uint32_t>(i)};
  }
  const bool tail = key_length > 8;
  // Radix is used only when the head is the whole key and the record numbers are already in
  // non-decreasing order. Otherwise the comparison sort handles ordering by record.
  if (!tail && std::is_sorted(recnos.begin(), recnos.end())) {
    // Keys gathered in record order (a tag built from the records, a batch
    // of new records): a stable radix sort on the key bytes, last byte
    // first, keeps equal keys in record order. One pass per key byte.
    std::vector<Entry> spare(n);
    // Least-significant byte first. Each pass is stable, so after the last pass (byte 0) entries
    // are ordered by the full key, with ties still in input (record) order.
    for (size_t b = head_bytes; b-- > 0;) {
      const unsigned shift = static_cast<unsigned>(8 * (7 - b));
      // Counts are stored one slot ahead. After the running sum, start[d] is the first output slot
      // for byte value d.
      std::array<size_t, 257> start{};
      for (const Entry& e : entries) ++start[((e.head >> shift) & 0xFF) + 1];
      for (size_t d = 1; d < start.size(); ++d) start[d] += start[d - 1];
      for (const Entry& e : entries) spare[start[(e.head >> shift) & 0xFF]++] = e;
      entries.swap(spare);
    }
  } else {
    // Order is head, then the key bytes past 8, then record number. This matches the
    // key-then-record order the tree writer checks.
    std::sort(entries.begin(), entries.end(), [this, tail](const Entry& a, const Entry& b) {
      if (a.head != b.head) return a.head < b.head;
      if (tail) {
        const int c = key(a.at).substr(8).compare(key(b.at).substr(8));
        if (c != 0) return c < 0;
      }
      return a.recno < b.recno;
    });
  }
  std::string sorted_bytes;
  sorted_bytes.reserve(bytes.size());
  std::vector<uint32_t> sorted_recnos;
  sorted_recnos.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const Entry& e = entries[i];
    // An exact repeat (same key, same record) is kept once.
    if (i > 0 && entries[i - 1].recno == e.recno && entries[i - 1].head == e.head &&
        key(entries[i - 1].at) == key(e.at)) {
      continue;
    }
    sorted_bytes.append(key(e.at));
    sorted_recnos.push_back(e.recno);
  }
  // Exact repeats are dropped, so bytes and recnos may end up shorter than before.
  bytes = std::move(sorted_bytes);
  recnos = std::move(sorted_recnos);
}

CdxLeafLayout ChooseCdxLeafLayout(uint32_t key_length, uint32_t max_recno) {
  // Dup and trail counts each need enough bits for 0..key_length. A 10-byte key takes 4 bits each.
  const unsigned count_bits = static_cast<unsigned>(std::bit_width(key_length));
  // At least 12 record bits. Example: 10-byte keys and max record 1000 give entry_bytes (12 + 8 +
  // 7) / 8 = 3, rec_bits 24 - 8 = 16, and 4 bits each for dup and trail.
  const unsigned rec_needed = std::max(12u, static_cast<unsigned>(std::bit_width(max_recno)));
  CdxLeafLayout l;
  l.entry_bytes = (rec_needed + 2 * count_bits + 7) / 8;
  l.dup_bits = l.trail_bits = count_bits;
  l.rec_bits = 8 * l.entry_bytes - 2 * count_bits;
  // Record numbers are 32-bit. Extra bits go to the counts: key_length 1 with record 0xFFFFFFFF
  // gives 5-byte entries, rec_bits 32, and 4 bits each for dup and trail.
  if (l.rec_bits > 32) {
    l.rec_bits = 32;
    l.dup_bits = l.trail_bits = (8 * l.entry_bytes - 32) / 2;
  }
  return l;
}

size_t CdxInteriorCapacity(uint16_t key_length) { return InteriorCapacity(key_length); }

Status DecodeCdxNode(const std::string& path, uint32_t offset, const uint8_t* data, uint16_t key_length,
                     char pad, CdxNode* node) {
  const std::span<const uint8_t> page(data, kCdxPageSize);
  auto corrupt = [&](size_t at, const std::string& what) {
    return Status::Corruption(path + ": " + what + " at offset " + std::to_string(uint64_t{offset} + at));
  };
  const uint16_t attr = GetLe16(page, kNodeAttr);
  if ((attr & ~kAttrKnown) != 0) return corrupt(kNodeAttr, "bad page attributes " + std::to_string(attr));
  node->leaf = (attr & kAttrLeaf) != 0;
  node->root = (attr & kAttrRoot) != 0;
  node->left = GetLe32(page, kNodeLeft);
  node->right = GetLe32(page, kNodeRight);
  node->keys.clear();
  node->recnos.clear();
  node->children.clear();
  node->recno_floor = 0;
  const uint16_t count = GetLe16(page, kNodeCount);

  if (!node->leaf) {
    // An interior page needs between 1 and InteriorCapacity entries. That keeps every entry read
    // inside the page.
    if (count == 0 || count > InteriorCapacity(key_length)) {
      return corrupt(kNodeCount, "bad interior key count " + std::to_string(count));
    }
    const size_t entry_size = size_t{key_length} + 8;
    node->keys.reserve(size_t{count} * key_length);
    for (size_t i = 0; i < count; ++i) {
      const size_t at = kNodeHeaderSize + i * entry_size;
      node->keys.append(reinterpret_cast<const char*>(data + at), key_length);
      node->recnos.push_back(GetBe32(page, at + key_length));
      node->children.push_back(GetBe32(page, at + key_length + 4));
      if (i > 0) {
        const std::string_view keys(node->keys);
        if (CompareCdxKeys(keys.substr((i - 1) * key_length, key_length), node->recnos[i - 1],
                           keys.substr(i * key_length, key_length), node->recnos[i]) >= 0) {
          return corrupt(at, "interior keys out of order");
        }
      }
    }
    return Status::Ok();
  }

  const uint16_t free_bytes = GetLe16(page, kLeafFree);
  const uint32_t rec_mask = GetLe32(page, kLeafRecMask);
  const unsigned dup_mask = page[kLeafDupMask], trail_mask = page[kLeafTrailMask];
  const unsigned rb = page[kLeafRecBits], db = page[kLeafDupBits], tb = page[kLeafTrailBits];
  const size_t eb = page[kLeafEntryBytes];
  // The widths must be within range and fill the entry exactly, as ChooseCdxLeafLayout produces.
  if (eb < 1 || eb > 8 || rb > 32 || db > 8 || tb > 8 || rb + db + tb != 8 * eb) {
    return corrupt(kLeafRecBits, "leaf bit widths do not fill the entry");
  }
  if (rec_mask != LowMask32(rb) || dup_mask != LowMask32(db) || trail_mask != LowMask32(tb)) {
    return corrupt(kLeafRecMask, "leaf masks disagree with the bit widths");
  }
  // Entries alone must fit the 488-byte area before any key bytes are read.
  if (size_t{count} * eb > kLeafSpace) return corrupt(kNodeCount, "leaf key count exceeds the page");
  // The page's record mask becomes recno_floor, so LayoutFor keeps at least this record width when
  // the node is re-encoded. Example: rb 16 gives a floor of 0xFFFF and at least 16 record bits.
  node->recno_floor = rec_mask;
  const size_t floor = kLeafEntries + count * eb;  // key bytes must stay above the entries
  size_t key_end = kCdxPageSize;
  node->keys.reserve(size_t{count} * key_length);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = kLeafEntries + i * eb;
    const uint64_t v = GetLe(page, at, eb);
    const uint32_t recno = static_cast<uint32_t>(v & rec_mask);
    const size_t dup = static_cast<size_t>((v >> rb) & dup_mask);
    const size_t trail = static_cast<size_t>((v >> (rb + db)) & trail_mask);
    // Entry 0 has no previous key to copy from, so its dup must be 0.
    if (dup + trail > key_length || (i == 0 && dup != 0)) {
      return corrupt(at, "bad duplicate/trailing counts in leaf entry");
    }
    const size_t stored = key_length - dup - trail;
    // Key bytes run downward from 512 and may not cross the end of the entry array.
    if (stored > key_end - floor) return corrupt(at, "leaf key bytes run into the entries");
    key_end -= stored;
    // Previous key's start: node->keys already holds i keys here, so subtracting one key length
    // gives key i - 1.
    const size_t prev = node->keys.size() - (i == 0 ? 0 : key_length);
    // The shared prefix is copied by index from the previous decoded key, so growing the string
    // during the copy does no harm.
    for (size_t k = 0; k < dup; ++k) node->keys.push_back(node->keys[prev + k]);
    node->keys.append(reinterpret_cast<const char*>(data + key_end), stored);
    // Trailing bytes are not stored in the page; they are rebuilt with the caller's pad, which
    // must be the pad used when the page was written.
    node->keys.append(trail, pad);
    node->recnos.push_back(recno);
    if (i > 0) {
      const std::string_view keys(node->keys);
      if (CompareCdxKeys(keys.substr((i - 1) * key_length, key_length), node->recnos[i - 1],
                         keys.substr(i * key_length, key_length), recno) >= 0) {
        return corrupt(at, "keys out of order");
      }
    }
  }
  // The header's free count must equal the gap left exactly. The same value LeafPacker::Finish
  // writes.
  const size_t expected_free = key_end - floor;
  if (free_bytes != expected_free) {
    return corrupt(kLeafFree, "leaf free-space field says " + std::to_string(free_bytes) + ", entries leave " +
                                  std::to_string(expected_free));
  }
  return Status::Ok();
}

namespace {

// recno_floor keeps the layout from shrinking below the width the page was read with. Record
// numbers added later may widen it.
CdxLeafLayout LayoutFor(const CdxNode& node, uint16_t key_length) {
  uint32_t max_recno = node.recno_floor;
  for (uint32_t r : node.recnos) max_recno = std::max(max_recno, r);
  return ChooseCdxLeafLayout(key_length, max_recno);
}

}  // namespace

// Bytes the node's leaf entries and key bytes would use, by the same rules as LeafPacker::Cost.
// Comparing the result with the 488-byte leaf area tells whether EncodeCdxNode can hold the node.
size_t CdxLeafBytes(const CdxNode& node, uint16_t key_length, char pad) {
  const CdxLeafLayout layout = LayoutFor(node, key_length);
  size_t used = 0, prev_trail = 0;
  const std::string_view keys(node.keys);
  for (size_t i = 0; i < node.count(); ++i) {
    const std::string_view k = keys.substr(i * key_length, key_length);
    const size_t trail = TrailingPad(k, pad);
    size_t dup = 0;
    if (i > 0) {
      dup = SharedPrefix(keys.substr((i - 1) * key_length, key_length), k,
                         key_length - std::max(prev_trail, trail));
    }
    used += layout.entry_bytes + (key_length - dup - trail);
    prev_trail = trail;
  }
  return used;
}

// Returns false, leaving a partly written page, when an interior count is out of range or the leaf
// keys do not fit. node.keys must hold count() keys of key_length bytes each.
bool EncodeCdxNode(const CdxNode& node, uint16_t key_length, char pad, uint8_t* data) {
  const std::span<uint8_t> page(data, kCdxPageSize);
  std::fill(page.begin(), page.end(), uint8_t{0});
  // Only the root and leaf bits are written; any other attribute bit read by DecodeCdxNode is
  // dropped.
  const uint16_t attr = static_cast<uint16_t>((node.leaf ? kAttrLeaf : 0) | (node.root ? kAttrRoot : 0));
  PutLe16(page, kNodeAttr, attr);
  PutLe32(page, kNodeLeft, node.left);
  PutLe32(page, kNodeRight, node.right);
  const std::string_view keys(node.keys);
  if (!node.leaf) {
    if (node.count() == 0 || node.count() > InteriorCapacity(key_length)) return false;
    PutLe16(page, kNodeCount, static_cast<uint16_t>(node.count()));
    const size_t entry_size = size_t{key_length} + 8;
    for (size_t i = 0; i < node.count(); ++i) {
      const size_t at = kNodeHeaderSize + i * entry_size;
      PutBytes(page, at, keys.substr(i * key_length, key_length));
      PutBe32(page, at + key_length, node.recnos[i]);
      PutBe32(page, at + key_length + 4, node.children[i]);
    }
    return true;
  }
  LeafPacker packer(key_length, pad, LayoutFor(node, key_length), page);
  for (size_t i = 0; i < node.count(); ++i) {
    const std::string_view k = keys.substr(i * key_length, key_length);
    size_t dup = 0, trail = 0;
    const size_t cost = packer.Cost(k, &dup, &trail);
    if (!packer.Fits(cost)) return false;
    packer.Add(k, node.recnos[i], dup, trail);
  }
  packer.Finish();
  return true;
}

std::string EncodeNumericKey(double value) {
  if (value == 0.0) value = 0.0;  // -0.0 becomes +0.0
  uint64_t bits = std::bit_cast<uint64_t>(value);
  constexpr uint64_t kSign = uint64_t{1} << 63;
  // Positive values get the sign bit set; negative values have every bit flipped. Byte order then
  // matches numeric order. Example: 1.0 (0x3FF0...) becomes 0xBFF0...; -1.0 (0xBFF0...) becomes
  // 0x400F...; 0.0 becomes 0x8000....
  bits = (bits & kSign) ? ~bits : (bits | kSign);
  std::string key(8, '\0');
  // Written most significant byte first, so a byte-wise key comparison orders the numbers.
  for (size_t i = 0; i < 8; ++i) key[i] = static_cast<char>((bits >> (56 - 8 * i)) & 0xFF);
  return key;
}

double DecodeNumericKey(std::string_view key) {
  // Keys that are not 8 bytes long decode as 0.0.
  if (key.size() != 8) return 0.0;
  uint64_t bits = 0;
  for (char c : key) bits = (bits << 8) | static_cast<unsigned char>(c);
  constexpr uint64_t kSign = uint64_t{1} << 63;
  // Undoes the encoding: a set top bit means a non-negative value, so only that bit is cleared;
  // otherwise every bit is flipped back.
  bits = (bits & kSign) ? (bits & ~kSign) : ~bits;
  return std::bit_cast<double>(bits);
}

}  // namespace vadrel::xbase
