// Searching and changing the B+trees of a .cdx file page by page, through a
// cache of decoded pages. Every page is checked when it is read, and the
// shape of the tree is checked on each walk down (root bit, one leaf depth,
// entries that bound the keys under them), so a damaged file gives
// Corruption naming it instead of a wrong answer or an endless walk.

#include "core/xbase/cdx_tree.h"

#include <algorithm>
#include <array>

#include "core/base/coding.h"

namespace vadrel::xbase {
namespace {

// Deeper than any tree that fits in 4 GiB with at least two entries per page.
constexpr size_t kMaxDepth = 64;
// Clean pages kept in memory at most; past that they are dropped and read
// again when needed (dirty pages always stay until they are written).
constexpr size_t kMaxCachedPages = size_t{1} << 16;

std::string_view KeyAt(const CdxNode& n, size_t i, uint16_t key_length) {
  return std::string_view(n.keys).substr(i * key_length, key_length);
}

int Compare(const CdxNode& n, size_t i, uint16_t key_length, std::string_view probe, uint32_t recno) {
  return CompareCdxKeys(KeyAt(n, i, key_length), n.recnos[i], probe, recno);
}

// The first entry whose key is at or after (after: strictly after) the probe.
size_t LowerBound(const CdxNode& n, uint16_t key_length, std::string_view probe, uint32_t recno, bool after) {
  size_t lo = 0, hi = n.count();
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    const int c = Compare(n, mid, key_length, probe, recno);
    if (after ? c <= 0 : c < 0) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

void InsertEntry(CdxNode* n, size_t at, std::string_view key, uint32_t recno, uint32_t child) {
  n->keys.insert(at * key.size(), key);
  n->recnos.insert(n->recnos.begin() + static_cast<long>(at), recno);
  if (!n->leaf) n->children.insert(n->children.begin() + static_cast<long>(at), child);
}

void EraseEntry(CdxNode* n, size_t at, uint16_t key_length) {
  n->keys.erase(at * key_length, key_length);
  n->recnos.erase(n->recnos.begin() + static_cast<long>(at));
  if (!n->leaf) n->children.erase(n->children.begin() + static_cast<long>(at));
}

// The entries [from, to) of a node, with its kind and record floor.
CdxNode Slice(const CdxNode& n, size_t from, size_t to, uint16_t key_length) {
  CdxNode out;
  out.leaf = n.leaf;
  out.recno_floor = n.recno_floor;
  out.keys = n.keys.substr(from * key_length, (to - from) * key_length);
  out.recnos.assign(n.recnos.begin() + static_cast<long>(from), n.recnos.begin() + static_cast<long>(to));
  if (!n.leaf) {
    out.children.assign(n.children.begin() + static_cast<long>(from), n.children.begin() + static_cast<long>(to));
  }
  return out;
}

bool Fits(const CdxNode& n, uint16_t key_length, char pad) {
  if (!n.leaf) return n.count() <= CdxInteriorCapacity(key_length);
  return CdxLeafBytes(n, key_length, pad) <= kCdxLeafSpace;
}

}  // namespace

Status CdxPages::Corrupt(uint64_t at, const std::string& what) const {
  return Status::Corruption(file_->path() + ": " + what + " at offset " + std::to_string(at));
}

void CdxPages::Reset(uint64_t file_size, uint32_t free_head) {
  cache_.clear();
  dirty_.clear();
  freed_.clear();
  roots_.clear();
  free_head_dirty_ = false;
  hint_leaf_ = kCdxNoPage;
  file_end_ = (file_size + kCdxPageSize - 1) / kCdxPageSize * kCdxPageSize;
  free_head_ = free_head;
}

void CdxPages::ReserveHeader(uint32_t header_offset) {
  reserved_.insert(header_offset);
  reserved_.insert(header_offset + kCdxPageSize);
}

bool CdxPages::IsTreePage(uint64_t offset) const {
  return offset % kCdxPageSize == 0 && offset >= kCdxHeaderSize && offset + kCdxPageSize <= file_end_ &&
         reserved_.count(static_cast<uint32_t>(offset)) == 0;
}

void CdxPages::TrimCache() {
  if (cache_.size() <= kMaxCachedPages) return;
  for (auto it = cache_.begin(); it != cache_.end();) {
    it = dirty_.count(it->first) ? std::next(it) : cache_.erase(it);
  }
  hint_leaf_ = kCdxNoPage;
}

Status CdxPages::Node(uint32_t page, const CdxTreeRef& tree, Cached** out) {
  auto it = cache_.find(page);
  if (it != cache_.end()) {
    if (it->second.key_length != tree.key_length) return Corrupt(page, "page shared by two tags");
    *out = &it->second;
    return Status::Ok();
  }
  if (!IsTreePage(page)) {
    return Corrupt(page, "page pointer " + std::to_string(page) + " outside the file or on a header");
  }
  std::array<uint8_t, kCdxPageSize> bytes{};
  VADREL_RETURN_IF_ERROR(file_->ReadExact(page, bytes.size(), reinterpret_cast<char*>(bytes.data())));
  Cached c;
  c.key_length = tree.key_length;
  c.pad = tree.pad;
  VADREL_RETURN_IF_ERROR(DecodeCdxNode(file_->path(), page, bytes.data(), tree.key_length, tree.pad, &c.node));
  *out = &cache_.emplace(page, std::move(c)).first->second;
  return Status::Ok();
}

Status CdxPages::Held(uint32_t page, Cached** out) {
  auto it = cache_.find(page);
  if (it == cache_.end()) return Corrupt(page, "page lost from the tree");
  *out = &it->second;
  return Status::Ok();
}

Status CdxPages::Descend(CdxTreeRef* tree, std::string_view probe, uint32_t recno, bool after,
                         std::vector<Step>* path, uint32_t* leaf) {
  const uint16_t kl = tree->key_length;
  path->clear();
  uint32_t page = tree->root;
  for (size_t depth = 0;; ++depth) {
    if (depth > kMaxDepth) return Corrupt(page, "tree deeper than any valid index");
    for (const Step& above : *path) {
      if (above.page == page) return Corrupt(page, "page reached twice");
    }
    Cached* c = nullptr;
    VADREL_RETURN_IF_ERROR(Node(page, *tree, &c));
    const CdxNode& n = c->node;
    if (n.root != (depth == 0)) return Corrupt(page, "root bit on the wrong page");
    if (n.leaf) {
      if (tree->leaf_depth >= 0 && static_cast<size_t>(tree->leaf_depth) != depth) {
        return Corrupt(page, "leaves at different depths");
      }
      tree->leaf_depth = static_cast<int>(depth);
      *leaf = page;
      return Status::Ok();
    }
    if (tree->leaf_depth >= 0 && depth >= static_cast<size_t>(tree->leaf_depth)) {
      return Corrupt(page, "leaves at different depths");
    }
    size_t i = LowerBound(n, kl, probe, recno, after);
    if (i == n.count()) i = n.count() - 1;  // past every key: the last child
    path->push_back(Step{page, i});
    const uint32_t child = n.children[i];
    Cached* below = nullptr;
    VADREL_RETURN_IF_ERROR(Node(child, *tree, &below));
    const CdxNode& b = below->node;
    if (b.count() > 0) {
      // Each entry holds the greatest key under it, so the child's keys lie
      // above the entry before and not above this one.
      if (CompareCdxKeys(KeyAt(b, b.count() - 1, kl), b.recnos.back(), KeyAt(n, i, kl), n.recnos[i]) > 0) {
        return Corrupt(page, "interior key lower than the keys under it");
      }
      if (i > 0 && CompareCdxKeys(KeyAt(b, 0, kl), b.recnos[0], KeyAt(n, i - 1, kl), n.recnos[i - 1]) <= 0) {
        return Corrupt(page, "keys under an interior entry not above the entry before it");
      }
    }
    page = child;
  }
}

Status CdxPages::Sibling(const CdxTreeRef& tree, uint32_t page, bool right, Cached** out) {
  Cached* from = nullptr;
  VADREL_RETURN_IF_ERROR(Held(page, &from));
  const uint32_t next = right ? from->node.right : from->node.left;
  if (next == page) return Corrupt(page, "sibling link to itself");
  VADREL_RETURN_IF_ERROR(Node(next, tree, out));
  if (!(*out)->node.leaf || (*out)->node.root) return Corrupt(page, "sibling link to a page that is not a leaf");
  if ((right ? (*out)->node.left : (*out)->node.right) != page) {
    return Corrupt(next, "sibling links do not match");
  }
  return Status::Ok();
}

Status CdxPages::Find(CdxTreeRef* tree, std::string_view probe, uint32_t probe_recno, Bound bound, CdxKey* out,
                      bool* found) {
  TrimCache();
  *found = false;
  const uint16_t kl = tree->key_length;
  const bool forward = bound == Bound::kAtOrAfter || bound == Bound::kAfter;
  const bool strict = bound == Bound::kAfter || bound == Bound::kBefore;

  // The leaf of the last search answers when the key sought lies inside it:
  // its range then brackets the probe, so no key elsewhere comes nearer.
  if (hint_header_ == tree->header_offset && hint_leaf_ != kCdxNoPage) {
    auto it = cache_.find(hint_leaf_);
    if (it != cache_.end() && it->second.node.leaf && it->second.key_length == kl && it->second.node.count() > 0) {
      const CdxNode& n = it->second.node;
      if (forward && Compare(n, 0, kl, probe, probe_recno) <= 0) {
        const size_t i = LowerBound(n, kl, probe, probe_recno, strict);
        if (i < n.count()) {
          *out = CdxKey{std::string(KeyAt(n, i, kl)), n.recnos[i]};
          *found = true;
          return Status::Ok();
        }
      } else if (!forward && Compare(n, n.count() - 1, kl, probe, probe_recno) >= 0) {
        const size_t i = LowerBound(n, kl, probe, probe_recno, !strict);
        if (i > 0) {
          *out = CdxKey{std::string(KeyAt(n, i - 1, kl)), n.recnos[i - 1]};
          *found = true;
          return Status::Ok();
        }
      }
    }
  }
  uint32_t leaf = kCdxNoPage;
  {
    std::vector<Step> path;
    VADREL_RETURN_IF_ERROR(Descend(tree, probe, probe_recno, bound == Bound::kAfter, &path, &leaf));
  }
  hint_header_ = tree->header_offset;

  // Empty leaves are passed over: only a root may be empty, but other
  // programs' files are not trusted on that. Each step goes to a new page,
  // so a walk longer than the file's page count is a loop.
  const uint64_t max_steps = file_end_ / kCdxPageSize + 1;
  for (uint64_t step = 0;; ++step) {
    if (step > max_steps) return Corrupt(leaf, "sibling links form a loop");
    Cached* c = nullptr;
    VADREL_RETURN_IF_ERROR(Held(leaf, &c));
    const CdxNode& n = c->node;
    hint_leaf_ = leaf;
    if (n.count() > 0) {
      // In a neighbour every key lies on the far side of the probe.
      if (forward) {
        const size_t i = LowerBound(n, kl, probe, probe_recno, strict);
        if (step > 0 && i != 0) return Corrupt(leaf, "sibling pages out of order");
        if (i < n.count()) {
          *out = CdxKey{std::string(KeyAt(n, i, kl)), n.recnos[i]};
          *found = true;
          return Status::Ok();
        }
      } else {
        const size_t i = LowerBound(n, kl, probe, probe_recno, !strict);
        if (step > 0 && i != n.count()) return Corrupt(leaf, "sibling pages out of order");
        if (i > 0) {
          *out = CdxKey{std::string(KeyAt(n, i - 1, kl)), n.recnos[i - 1]};
          *found = true;
          return Status::Ok();
        }
      }
    }
    if ((forward ? n.right : n.left) == kCdxNoPage) return Status::Ok();
    Cached* next = nullptr;
    VADREL_RETURN_IF_ERROR(Sibling(*tree, leaf, forward, &next));
    leaf = forward ? n.right : n.left;
  }
}

Status CdxPages::SetSeparators(std::vector<Step> path, std::string_view key, uint32_t recno) {
  while (!path.empty()) {
    const Step step = path.back();
    path.pop_back();
    Cached* c = nullptr;
    VADREL_RETURN_IF_ERROR(Held(step.page, &c));
    CdxNode& p = c->node;
    const uint16_t kl = static_cast<uint16_t>(key.size());
    p.keys.replace(step.entry * kl, kl, key);
    p.recnos[step.entry] = recno;
    MarkDirty(step.page);
    if (step.entry + 1 != p.count()) break;  // not the greatest entry: nothing above changes
  }
  return Status::Ok();
}

Status CdxPages::Allocate(uint32_t* page) {
  if (free_head_ != 0 && free_head_ != kCdxNoPage) {
    const uint32_t at = free_head_;
    uint32_t next = 0;
    auto f = freed_.find(at);
    if (f != freed_.end()) {
      next = f->second;
      freed_.erase(f);
    } else {
      if (!IsTreePage(at)) return Corrupt(kCdxFreeListField, "free list head outside the file");
      if (cache_.count(at)) return Corrupt(at, "free page list holds a page in use");
      std::array<uint8_t, 4> b{};
      VADREL_RETURN_IF_ERROR(file_->ReadExact(at, b.size(), reinterpret_cast<char*>(b.data())));
      next = GetLe32(b, 0);
      if (next == at || (next != 0 && next != kCdxNoPage && !IsTreePage(next))) {
        return Corrupt(at, "free page list damaged");
      }
    }
    free_head_ = next;
    free_head_dirty_ = true;
    *page = at;
    return Status::Ok();
  }
  if (file_end_ + kCdxPageSize > kCdxNoPage) return Status::InvalidArgument(file_->path() + ": index would pass 4 GiB");
  *page = static_cast<uint32_t>(file_end_);
  file_end_ += kCdxPageSize;
  return Status::Ok();
}

void CdxPages::Free(uint32_t page) {
  cache_.erase(page);
  dirty_.erase(page);
  freed_[page] = free_head_;
  free_head_ = page;
  free_head_dirty_ = true;
  if (hint_leaf_ == page) hint_leaf_ = kCdxNoPage;
}

Status CdxPages::Insert(CdxTreeRef* tree, std::string_view key, uint32_t recno) {
  TrimCache();
  const uint16_t kl = tree->key_length;
  std::vector<Step> path;
  uint32_t leaf = 0;
  VADREL_RETURN_IF_ERROR(Descend(tree, key, recno, false, &path, &leaf));
  Cached* c = nullptr;
  VADREL_RETURN_IF_ERROR(Held(leaf, &c));
  CdxNode& n = c->node;
  const size_t pos = LowerBound(n, kl, key, recno, false);
  if (pos < n.count() && Compare(n, pos, kl, key, recno) == 0) return Status::Ok();
  InsertEntry(&n, pos, key, recno, 0);
  MarkDirty(leaf);
  const bool greatest = pos + 1 == n.count();
  if (greatest) VADREL_RETURN_IF_ERROR(SetSeparators(path, key, recno));
  if (Fits(n, kl, tree->pad)) return Status::Ok();
  // A key added at the end of a page (keys added in rising order: new
  // records, or new records of one key value) fills the page and starts the
  // next one, instead of leaving half-empty pages behind.
  return Split(tree, std::move(path), leaf, pos + 1 == n.count());
}

Status CdxPages::Split(CdxTreeRef* tree, std::vector<Step> path, uint32_t page, bool appending) {
  const uint16_t kl = tree->key_length;
  const char pad = tree->pad;
  Cached* held = nullptr;
  VADREL_RETURN_IF_ERROR(Held(page, &held));
  CdxNode& n = held->node;
  const size_t count = n.count();
  size_t m = appending ? count - 1 : count / 2;
  // Both halves must fit; move the cut until they do (a page that overflowed
  // by one entry always splits into two that fit).
  while (m > 1 && !Fits(Slice(n, 0, m, kl), kl, pad)) --m;
  while (m + 1 < count && !Fits(Slice(n, m, count, kl), kl, pad)) ++m;
  if (m == 0 || m >= count) return Corrupt(page, "page cannot be split");

  uint32_t fresh = 0;
  VADREL_RETURN_IF_ERROR(Allocate(&fresh));
  CdxNode& left = n;  // cached nodes stay where they are while others come and go
  Cached right;
  right.key_length = kl;
  right.pad = pad;
  right.node = Slice(left, m, count, kl);
  right.node.left = page;
  right.node.right = left.right;
  left.keys.resize(m * kl);
  left.recnos.resize(m);
  if (!left.leaf) left.children.resize(m);
  if (left.right != kCdxNoPage) {
    Cached* after = nullptr;
    VADREL_RETURN_IF_ERROR(Node(left.right, *tree, &after));
    if (after == held || after->node.leaf != left.leaf) return Corrupt(page, "sibling links do not match");
    after->node.left = fresh;
    MarkDirty(left.right);
  }
  CdxNode& kept = n;
  kept.right = fresh;
  const std::string left_max(KeyAt(kept, m - 1, kl));
  const uint32_t left_max_recno = kept.recnos[m - 1];
  const std::string right_max(KeyAt(right.node, right.node.count() - 1, kl));
  const uint32_t right_max_recno = right.node.recnos.back();
  cache_[fresh] = std::move(right);
  MarkDirty(fresh);
  MarkDirty(page);

  if (path.empty()) {  // the root split: a new root above the two halves
    uint32_t top = 0;
    VADREL_RETURN_IF_ERROR(Allocate(&top));
    kept.root = false;
    Cached root;
    root.key_length = kl;
    root.pad = pad;
    root.node.leaf = false;
    root.node.root = true;
    root.node.keys = left_max + right_max;
    root.node.recnos = {left_max_recno, right_max_recno};
    root.node.children = {page, fresh};
    cache_[top] = std::move(root);
    MarkDirty(top);
    tree->root = top;
    roots_[tree->header_offset] = top;
    if (tree->leaf_depth >= 0) ++tree->leaf_depth;
    return Status::Ok();
  }
  const Step parent = path.back();
  path.pop_back();
  Cached* up = nullptr;
  VADREL_RETURN_IF_ERROR(Held(parent.page, &up));
  CdxNode& p = up->node;
  p.keys.replace(parent.entry * kl, kl, left_max);
  p.recnos[parent.entry] = left_max_recno;
  InsertEntry(&p, parent.entry + 1, right_max, right_max_recno, fresh);
  MarkDirty(parent.page);
  if (Fits(p, kl, pad)) return Status::Ok();
  return Split(tree, std::move(path), parent.page, appending && parent.entry + 2 == p.count());
}

Status CdxPages::Erase(CdxTreeRef* tree, std::string_view key, uint32_t recno) {
  TrimCache();
  const uint16_t kl = tree->key_length;
  std::vector<Step> path;
  uint32_t leaf = 0;
  VADREL_RETURN_IF_ERROR(Descend(tree, key, recno, false, &path, &leaf));
  Cached* c = nullptr;
  VADREL_RETURN_IF_ERROR(Held(leaf, &c));
  CdxNode& n = c->node;
  const size_t pos = LowerBound(n, kl, key, recno, false);
  if (pos == n.count() || Compare(n, pos, kl, key, recno) != 0) return Status::Ok();
  EraseEntry(&n, pos, kl);
  MarkDirty(leaf);
  if (n.count() == 0) {
    if (path.empty()) return Status::Ok();  // an empty root leaf is an empty tag
    return Unhook(tree, std::move(path), leaf);
  }
  if (pos == n.count()) {
    const std::string last(KeyAt(n, n.count() - 1, kl));
    return SetSeparators(std::move(path), last, n.recnos.back());
  }
  return Status::Ok();
}

Status CdxPages::Unhook(CdxTreeRef* tree, std::vector<Step> path, uint32_t page) {
  const uint16_t kl = tree->key_length;
  Cached* gone = nullptr;
  VADREL_RETURN_IF_ERROR(Held(page, &gone));
  const uint32_t left = gone->node.left;
  const uint32_t right = gone->node.right;
  const Step parent = path.back();
  path.pop_back();
  if (left == page || right == page || left == parent.page || right == parent.page) {
    return Corrupt(page, "sibling links do not match");
  }
  if (left != kCdxNoPage) {
    Cached* l = nullptr;
    VADREL_RETURN_IF_ERROR(Node(left, *tree, &l));
    l->node.right = right;
    MarkDirty(left);
  }
  if (right != kCdxNoPage) {
    Cached* r = nullptr;
    VADREL_RETURN_IF_ERROR(Node(right, *tree, &r));
    r->node.left = left;
    MarkDirty(right);
  }
  Free(page);
  Cached* up = nullptr;
  VADREL_RETURN_IF_ERROR(Held(parent.page, &up));
  CdxNode& p = up->node;
  EraseEntry(&p, parent.entry, kl);
  MarkDirty(parent.page);
  if (p.count() == 0) {
    if (path.empty()) {
      // The root lost its last child: it becomes an empty root leaf.
      p = CdxNode{};
      p.leaf = true;
      p.root = true;
      tree->leaf_depth = 0;
      return Status::Ok();
    }
    return Unhook(tree, std::move(path), parent.page);
  }
  if (parent.entry == p.count()) {
    const std::string last(KeyAt(p, p.count() - 1, kl));
    return SetSeparators(std::move(path), last, p.recnos.back());
  }
  return Status::Ok();
}

Status CdxPages::Flush() {
  std::map<uint32_t, std::array<uint8_t, kCdxPageSize>> pages;
  for (uint32_t page : dirty_) {
    Cached* c = nullptr;
    VADREL_RETURN_IF_ERROR(Held(page, &c));
    std::array<uint8_t, kCdxPageSize>& bytes = pages[page];
    if (!EncodeCdxNode(c->node, c->key_length, c->pad, bytes.data())) {
      return Status::InvalidArgument(file_->path() + ": page " + std::to_string(page) + " overfull");
    }
  }
  for (const auto& [page, next] : freed_) {
    std::array<uint8_t, kCdxPageSize>& bytes = pages[page];
    bytes.fill(0);
    PutLe32(bytes, 0, next);
  }
  // Neighbouring pages go out in one write.
  std::string run;
  uint64_t run_start = 0;
  for (auto it = pages.begin(); it != pages.end(); ++it) {
    if (!run.empty() && run_start + run.size() != it->first) {
      VADREL_RETURN_IF_ERROR(file_->Write(run_start, run.data(), run.size()));
      run.clear();
    }
    if (run.empty()) run_start = it->first;
    run.append(reinterpret_cast<const char*>(it->second.data()), it->second.size());
  }
  if (!run.empty()) VADREL_RETURN_IF_ERROR(file_->Write(run_start, run.data(), run.size()));
  for (const auto& [header, root] : roots_) {
    std::array<uint8_t, 4> b{};
    PutLe32(b, 0, root);
    VADREL_RETURN_IF_ERROR(file_->Write(header + kCdxRootField, reinterpret_cast<const char*>(b.data()), b.size()));
  }
  if (free_head_dirty_) {
    std::array<uint8_t, 4> b{};
    PutLe32(b, 0, free_head_);
    VADREL_RETURN_IF_ERROR(file_->Write(kCdxFreeListField, reinterpret_cast<const char*>(b.data()), b.size()));
  }
  dirty_.clear();
  freed_.clear();
  roots_.clear();
  free_head_dirty_ = false;
  return Status::Ok();
}

}  // namespace vadrel::xbase
