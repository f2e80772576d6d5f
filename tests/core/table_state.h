// What a table and its index hold, read straight from the bytes (not through
// the engine), for the tests that stop operations part-way: the records as
// the header counts them, and whether the .cdx is marked as being changed
// or else holds exactly the keys the records call for.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/file_system.h"
#include "test_util.h"
#include "core/xbase/cdx_format.h"

namespace vadrel::testing {

inline uint32_t FileLe(const std::string& b, size_t at, size_t width) {
  uint32_t v = 0;
  for (size_t i = width; i-- > 0;) v = v << 8 | static_cast<uint8_t>(b.at(at + i));
  return v;
}

// The records the header of a .dbf counts, each as its raw bytes. Fails the
// test (and returns {}) when the file is too short for them.
inline std::vector<std::string> CountedRecords(const std::string& dbf) {
  const std::string b = ReadFileBytes(dbf);
  if (b.size() < 32) {
    ADD_FAILURE() << dbf << ": " << b.size() << " bytes";
    return {};
  }
  const uint32_t count = FileLe(b, 4, 4), header = FileLe(b, 8, 2), length = FileLe(b, 10, 2);
  if (header + uint64_t{count} * length > b.size()) {
    ADD_FAILURE() << dbf << ": " << count << " records do not fit in " << b.size() << " bytes";
    return {};
  }
  std::vector<std::string> records;
  for (uint32_t i = 0; i < count; ++i) records.push_back(b.substr(header + size_t{i} * length, length));
  return records;
}

// A tag as the test computes its keys, independently of the engine.
struct ExpectedTag {
  std::string name;
  char pad;
  std::function<std::string(const std::string& record)> key;  // for live records
};

// "" when the .cdx agrees with the records; "marked" when it carries the
// change mark (it will be rebuilt on open); otherwise what is wrong.
inline std::string IndexState(const std::string& cdx, const std::vector<std::string>& records,
                              const std::vector<ExpectedTag>& tags) {
  const std::string bytes = ReadFileBytes(cdx);
  if (bytes.size() >= 28 && bytes.substr(xbase::kCdxChangeMarkField, 4) == "CHNG") return "marked";
  std::unique_ptr<File> file;
  Status st = FileSystem::Default()->Open(cdx, OpenMode::kReadOnly, &file);
  std::vector<xbase::CdxTag> read;
  if (st.ok()) st = xbase::ReadCdxTags(*file, &read);
  if (!st.ok()) return "unreadable: " + st.ToString();
  if (read.size() != tags.size()) return "has " + std::to_string(read.size()) + " tags";
  for (size_t t = 0; t < tags.size(); ++t) {
    if (read[t].name != tags[t].name) return "tag " + read[t].name + " where " + tags[t].name + " was expected";
    st = xbase::ReadCdxKeys(*file, tags[t].pad, &read[t]);
    if (!st.ok()) return "tag " + tags[t].name + " unreadable: " + st.ToString();
    std::vector<xbase::CdxKey> want;
    for (size_t r = 0; r < records.size(); ++r) {
      if (records[r][0] != '*') want.push_back({tags[t].key(records[r]), static_cast<uint32_t>(r + 1)});
    }
    std::sort(want.begin(), want.end());
    if (want != read[t].keys) {
      return "tag " + tags[t].name + " holds " + std::to_string(read[t].keys.size()) + " keys, the records call for " +
             std::to_string(want.size()) + " (or other ones)";
    }
  }
  return "";
}

// The bytes of a field at `offset` (from 1) of width `width`, as an
// integer; a blank field is 0.
inline int FieldInt(const std::string& record, size_t offset, size_t width) {
  const std::string text = record.substr(offset, width);
  return text.find_first_not_of(' ') == std::string::npos ? 0 : std::stoi(text);
}

inline std::string ZeroPadded(int n, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*d", width, n);
  return buf;
}

}  // namespace vadrel::testing
