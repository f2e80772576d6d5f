// Temporary folders, whole-file I/O and command runs for the core tests.

#include "test_util.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "core/xbase/table.h"

namespace vadrel::testing {

TempDir::TempDir() {
  // mkdtemp replaces the XXXXXX in place within the string's buffer, so templ ends up holding the
  // path of the created folder.
  std::string templ = (std::filesystem::temp_directory_path() / "vadrel-test-XXXXXX").string();
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing, and a folder that cannot be
  // removed is left behind without notice.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  // A file that cannot be opened yields nothing to extract and reads as an empty string.
  ss << in.rdbuf();
  return ss.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

int RunCommand(const std::string& command, std::string* out) {
  out->clear();
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return -1;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
  int status = ::pclose(p);
  // Returns -1 both when popen fails and when the command ends other than by exiting, such as on a
  // signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ShellQuote(const std::string& s) {
  std::string q = "'";
  // Each single quote closes the quoting, adds an escaped quote and reopens it, so a'b becomes
  // 'a'\''b'.
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

::testing::AssertionResult KeepOnlyTag(xbase::WorkAreas& tables, const std::string& alias, const std::string& tag,
                                       const std::string& key) {
  const xbase::Table* open = tables.Get(alias);
  if (open == nullptr) return ::testing::AssertionFailure() << alias << " is not open";
  const std::string path = open->path();
  FileSystem& fs = tables.fs();
  std::string cdx;
  // The table is closed first so its index file can be removed and the table reopened exclusively.
  // Each later step runs only if every earlier one succeeded, and the first failure is the one
  // reported.
  Status st = tables.Close(alias);
  if (st.ok()) st = ResolvePathNoCase(fs, ReplaceExtension(path, ".cdx"), &cdx);
  // An empty resolved path is taken to mean there is no index file, so nothing is removed.
  if (st.ok() && !cdx.empty()) st = fs.Remove(cdx);
  std::unique_ptr<xbase::Table> table;
  if (st.ok()) st = xbase::Table::Open(fs, path, xbase::ShareMode::kExclusive, &table);
  if (st.ok()) st = table->AddTag(tag, key);
  if (st.ok()) st = table->Close();
  if (st.ok()) st = tables.Use(path, alias, xbase::ShareMode::kShared);
  if (st.ok()) st = tables.Get(alias)->AttachIndex();
  if (!st.ok()) return ::testing::AssertionFailure() << st.ToString();
  return ::testing::AssertionSuccess();
}

}  // namespace vadrel::testing
