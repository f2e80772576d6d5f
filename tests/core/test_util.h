// Helpers shared by the core tests: a temporary folder removed at the end,
// whole-file reads and writes, and running a command to capture its output.
#pragma once

#include <string>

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

}  // namespace vadrel::testing
