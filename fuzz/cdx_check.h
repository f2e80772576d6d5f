// Checks run on one fuzz input served as a .cdx file: ReadCdxTags and
// ReadCdxKeys with both pad bytes; whatever reads cleanly must survive
// WriteCdx and read back the same. Shared by the fuzz target and the corpus
// replay in the normal test run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/memory_file_system.h"
#include "core/base/status.h"
#include "core/base/text.h"
#include "core/xbase/cdx_format.h"

namespace vadrel::fuzz {

namespace cdx_detail {

// Enough for any real index; keeps a hostile directory from making each run slow.
constexpr size_t kMaxTagsChecked = 64;

// Writes tags (read with pad) to a new file and reads them back: the tags
// must come back with the same names, texts, lengths and keys.
inline std::string CheckRewrite(const std::vector<xbase::CdxTag>& tags, char pad, uint32_t counter) {
  MemoryFile out("rewrite.cdx", std::make_shared<std::string>());
  const std::vector<char> pads(tags.size(), pad);
  Status st = xbase::WriteCdx(out, tags, pads, counter);
  if (!st.ok()) {
    if (st.IsInvalidArgument()) return "";  // tags another writer allowed but ours does not
    return "writing the index back failed: " + st.ToString();
  }
  std::vector<xbase::CdxTag> again;
  st = xbase::ReadCdxTags(out, &again);
  if (!st.ok()) return "the rewritten index does not read back: " + st.ToString();
  if (again.size() != tags.size()) return "the rewritten index has another tag count";
  uint32_t counter_again = 0;
  st = xbase::ReadCdxChangeCounter(out, &counter_again);
  if (!st.ok() || counter_again != counter) return "the rewritten index lost its change counter";
  for (size_t i = 0; i < tags.size(); ++i) {
    const xbase::CdxTag& a = tags[i];
    xbase::CdxTag& b = again[i];
    const std::string tag = "rewritten tag " + a.name + ": ";
    if (ToUpperAscii(a.name) != ToUpperAscii(b.name)) return tag + "name became " + b.name;
    if (a.key_expr != b.key_expr || a.for_expr != b.for_expr) return tag + "expressions changed";
    if (a.key_length != b.key_length) return tag + "key length changed";
    st = xbase::ReadCdxKeys(out, pad, &b);
    if (!st.ok()) return tag + "keys do not read back: " + st.ToString();
    if (a.keys != b.keys) return tag + "keys changed";
  }
  return "";
}

// Reads every tag's keys with pad; "" when it held, otherwise what broke.
// *all_read tells whether every tag read cleanly (then *with_keys has them).
inline std::string CheckKeys(File& file, const std::vector<xbase::CdxTag>& tags, char pad,
                             std::vector<xbase::CdxTag>* with_keys, bool* all_read) {
  *all_read = true;
  with_keys->clear();
  for (size_t i = 0; i < tags.size() && i < kMaxTagsChecked; ++i) {
    xbase::CdxTag tag = tags[i];
    tag.keys = {xbase::CdxKey{"untouched", 7}};
    Status st = xbase::ReadCdxKeys(file, pad, &tag);
    if (!st.ok()) {
      if (tag.keys.size() != 1 || tag.keys[0].bytes != "untouched")
        return "tag " + tag.name + ": a failed key read changed the keys";
      *all_read = false;
      continue;
    }
    for (size_t k = 0; k < tag.keys.size(); ++k) {
      if (tag.keys[k].bytes.size() != tag.key_length)
        return "tag " + tag.name + ": key " + std::to_string(k) + " is not key_length bytes";
      if (k > 0 && !(tag.keys[k - 1] < tag.keys[k]))
        return "tag " + tag.name + ": key " + std::to_string(k) + " is out of order";
    }
    with_keys->push_back(std::move(tag));
  }
  if (tags.size() > kMaxTagsChecked) *all_read = false;
  return "";
}

}  // namespace cdx_detail

// Runs one input. Returns "" when every check held, otherwise what broke.
inline std::string CheckCdxBytes(std::string_view bytes) {
  MemoryFile file("fuzz.cdx", std::make_shared<std::string>(bytes));
  try {
    std::vector<xbase::CdxTag> tags(1);
    tags[0].name = "UNTOUCHED";
    Status st = xbase::ReadCdxTags(file, &tags);
    if (!st.ok()) {
      if (tags.size() != 1 || tags[0].name != "UNTOUCHED") return "a failed tag read changed the tags";
      return "";
    }
    for (const xbase::CdxTag& t : tags) {
      if (t.name.empty() || t.key_length < 1 || t.key_length > xbase::kCdxMaxKeyLength)
        return "tag '" + t.name + "' read with a bad name or key length";
    }
    uint32_t counter = 0;
    st = xbase::ReadCdxChangeCounter(file, &counter);
    if (!st.ok()) return "tags read but the change counter does not: " + st.ToString();
    for (char pad : {' ', '\0'}) {
      std::vector<xbase::CdxTag> with_keys;
      bool all_read = false;
      std::string broken = cdx_detail::CheckKeys(file, tags, pad, &with_keys, &all_read);
      if (broken.empty() && all_read) broken = cdx_detail::CheckRewrite(with_keys, pad, counter);
      if (!broken.empty()) return broken + (pad == ' ' ? " (pad 0x20)" : " (pad 0x00)");
    }
  } catch (const std::exception& e) {
    return std::string("exception: ") + e.what();
  }
  return "";
}

}  // namespace vadrel::fuzz
