// CdxPages: the tree pages of one open .cdx file, held in a cache, and the
// B+tree operations the table engine needs on any tag of it: finding the
// nearest key in either direction, adding one key, removing one key. A key
// added or removed changes only the pages it touches (its leaf, sometimes a
// sibling and the parents above); they stay in the cache until Flush writes
// each of them in its place. Pages emptied by removals go to the file's free
// list and are reused before the file grows. Byte layout: doc/cdx_format.md.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/file_system.h"
#include "core/base/status.h"
#include "core/xbase/cdx_format.h"

namespace vadrel::xbase {

// One tree of the file: where its header is, its root as last known, and the
// shape of its keys.
struct CdxTreeRef {
  uint32_t header_offset = 0;  // the tag header holding the root pointer
  uint32_t root = 0;
  uint16_t key_length = 0;
  char pad = ' ';
  int leaf_depth = -1;  // learnt on the first walk down; every leaf must sit there
};

class CdxPages {
 public:
  explicit CdxPages(File* file) : file_(file) {}

  // Starts over from the file as it is: its size and its free-list head.
  // Drops every cached page and every change not written: called at open,
  // whenever another program changed the file, and after a failure.
  void Reset(uint64_t file_size, uint32_t free_head);
  // Header pages no tree page may be: the file header and the tag headers.
  void ReserveHeader(uint32_t header_offset);
  void ClearReserved() { reserved_.clear(); }

  enum class Bound { kAtOrAfter, kAfter, kAtOrBefore, kBefore };
  // The key nearest to (probe, probe_recno) on the side bound names;
  // *found is false when there is none. Keys compare byte by byte, a
  // shorter probe sorting before the keys it begins.
  Status Find(CdxTreeRef* tree, std::string_view probe, uint32_t probe_recno, Bound bound, CdxKey* out,
              bool* found);

  // Adds a key (nothing when it is there already) / removes one (nothing
  // when it is missing). key is key_length bytes.
  Status Insert(CdxTreeRef* tree, std::string_view key, uint32_t recno);
  Status Erase(CdxTreeRef* tree, std::string_view key, uint32_t recno);

  bool dirty() const { return !dirty_.empty() || !freed_.empty() || !roots_.empty() || free_head_dirty_; }
  // Writes every changed page, the roots that moved (into their tag headers)
  // and the free-list head. On failure the cache still holds the changes.
  Status Flush();

 private:
  struct Cached {
    CdxNode node;
    uint16_t key_length = 0;
    char pad = ' ';
  };
  struct Step {  // one interior page on the way down, and the entry taken
    uint32_t page;
    size_t entry;
  };

  Status Corrupt(uint64_t at, const std::string& what) const;
  bool IsTreePage(uint64_t offset) const;
  // The cached node of a page, read and decoded on first use.
  Status Node(uint32_t page, const CdxTreeRef& tree, Cached** out);
  // A page already in the cache (one reached on this walk).
  Status Held(uint32_t page, Cached** out);
  // Walks from the root to the leaf that holds (probe, recno) or would hold
  // it; *path gets the interior pages passed. Checks the tree's shape on the way.
  Status Descend(CdxTreeRef* tree, std::string_view probe, uint32_t recno, bool after,
                 std::vector<Step>* path, uint32_t* leaf);
  // A leaf's neighbour through its sibling link, which must be a leaf.
  Status Sibling(const CdxTreeRef& tree, uint32_t page, bool right, Cached** out);
  Status Allocate(uint32_t* page);
  void Free(uint32_t page);
  void MarkDirty(uint32_t page) { dirty_.insert(page); }
  // After the greatest entry under path's last page changed: the parents'
  // entries above it take the new greatest key.
  Status SetSeparators(std::vector<Step> path, std::string_view key, uint32_t recno);
  // A page that no longer fits: split it, and the parents as needed.
  Status Split(CdxTreeRef* tree, std::vector<Step> path, uint32_t page, bool appending);
  // Removes an emptied page from its level and from its parent.
  Status Unhook(CdxTreeRef* tree, std::vector<Step> path, uint32_t page);
  void TrimCache();

  File* file_;
  uint64_t file_end_ = 0;       // where a new page is added when the free list is empty
  uint32_t free_head_ = 0;      // 0 or kCdxNoPage: empty
  bool free_head_dirty_ = false;
  std::unordered_map<uint32_t, Cached> cache_;
  std::set<uint32_t> dirty_;
  std::map<uint32_t, uint32_t> freed_;  // pages freed since the last flush -> next free page
  std::map<uint32_t, uint32_t> roots_;  // tag header offset -> root to write
  std::set<uint32_t> reserved_;         // header pages (by page offset)
  // The leaf the last search ended in: the next search in a scan usually
  // ends there or in its neighbour, without walking down again.
  uint32_t hint_leaf_ = kCdxNoPage;
  uint32_t hint_header_ = 0;
};

}  // namespace vadrel::xbase
