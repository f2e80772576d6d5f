// A report runner for the tests: a real program (a shell script) that the
// program starts through VADREL_REPORT_RUNNER. Each run keeps a copy of the
// command record (report-N.dbf) and of F15CAgs (f15c-N.dbf) in its working
// folder, N counting from 0, and adds a line to runs.txt: "free" when
// another process (the driver's "dump F15CAgs.dbf") could open F15CAgs
// during the run, "held" when it could not. It ends with the given status.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "test_util.h"
#include "core/base/file_system.h"
#include "core/xbase/table.h"

namespace vadrel::testing {

class RecordingRunner {
 public:
  // The script goes to script_folder (not the program folder, so that it is
  // found by its path); the copies to the folder the runner runs in.
  RecordingRunner(const std::string& script_folder, const std::string& work_folder, int exit_status = 0)
      : work_folder_(work_folder), script_(script_folder + "/recording-runner.sh") {
    WriteFileBytes(script_,
                   "#!/bin/sh\n"
                   "n=0\n"
                   "[ -f runs.txt ] && n=$(wc -l < runs.txt)\n"
                   "n=$((n + 0))\n"
                   "cp Report.dbf \"report-$n.dbf\" || exit 4\n"
                   "cp F15CAgs.dbf \"f15c-$n.dbf\" 2>/dev/null\n"
                   "if " + ShellQuote(VADREL_CLI_PATH) + " dump F15CAgs.dbf > /dev/null 2>&1; then\n"
                   "  echo free >> runs.txt\n"
                   "else\n"
                   "  echo held >> runs.txt\n"
                   "fi\n"
                   "exit " + std::to_string(exit_status) + "\n");
    ::chmod(script_.c_str(), 0755);
    ::unlink((work_folder_ + "/runs.txt").c_str());  // a new count for each runner
    ::setenv("VADREL_REPORT_RUNNER", script_.c_str(), 1);
  }
  ~RecordingRunner() { ::unsetenv("VADREL_REPORT_RUNNER"); }
  RecordingRunner(const RecordingRunner&) = delete;
  RecordingRunner& operator=(const RecordingRunner&) = delete;

  const std::string& script() const { return script_; }

  // One line per run: "free" or "held".
  std::vector<std::string> Runs() const {
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(work_folder_ + "/runs.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // A field of the command record the run n found, as stored (blanks kept).
  std::string Command(int n, const char* field) const { return Field("report-" + std::to_string(n) + ".dbf", field); }
  // A field of F15CAgs as the run n found it (trailing blanks removed).
  std::string Form(int n, const char* field) const { return Field("f15c-" + std::to_string(n) + ".dbf", field, true); }
  double FormNumber(int n, const char* field) const {
    std::unique_ptr<xbase::Table> t;
    if (!xbase::Table::Open(*FileSystem::Default(), work_folder_ + "/f15c-" + std::to_string(n) + ".dbf",
                            xbase::ShareMode::kShared, &t)
             .ok() ||
        !t->GoTo(1).ok() || t->Eof())
      return -999999;
    return t->GetNumber(field);
  }
  // Records in F15CAgs as the run n found it.
  uint32_t FormRecords(int n) const {
    std::unique_ptr<xbase::Table> t;
    if (!xbase::Table::Open(*FileSystem::Default(), work_folder_ + "/f15c-" + std::to_string(n) + ".dbf",
                            xbase::ShareMode::kShared, &t)
             .ok())
      return 0;
    return t->RecCount();
  }

 private:
  std::string Field(const std::string& file, const char* field, bool trimmed = false) const {
    std::unique_ptr<xbase::Table> t;
    if (!xbase::Table::Open(*FileSystem::Default(), work_folder_ + "/" + file, xbase::ShareMode::kShared, &t).ok() ||
        !t->GoTo(1).ok() || t->Eof())
      return "<no record in " + file + ">";
    if (trimmed) return t->GetString(field);
    std::string raw = t->GetRaw(field);
    // The command fields are read as the runner reads them: trailing blanks
    // are the field's padding, but blanks inside the name stay.
    while (!raw.empty() && raw.back() == ' ') raw.pop_back();
    return raw;
  }

  std::string work_folder_;
  std::string script_;
};

}  // namespace vadrel::testing
