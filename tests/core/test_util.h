// Helpers shared by the core tests: a temporary folder removed at the end,
// whole-file reads and writes, running a command to capture its output, and
// a header table whose index lacks a tag.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/xbase/work_areas.h"

namespace vadrel::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);

// Runs a shell command; returns its exit status and puts standard output in *out.
int RunCommand(const std::string& command, std::string* out);

// Quotes a string for /bin/sh.
std::string ShellQuote(const std::string& s);

// Rebuilds the index of the table open under alias with one tag alone, as an
// older or foreign index comes without a tag the program orders by (or with
// one byte of a tag's name changed), and opens the table again, shared,
// under the same alias. KeepOnlyNumberTag keeps "numero" of a header table.
::testing::AssertionResult KeepOnlyTag(xbase::WorkAreas& tables, const std::string& alias, const std::string& tag,
                                       const std::string& key);
inline ::testing::AssertionResult KeepOnlyNumberTag(xbase::WorkAreas& tables, const std::string& alias) {
  return KeepOnlyTag(tables, alias, "numero", "strZero(Numero,3)");
}

}  // namespace vadrel::testing
