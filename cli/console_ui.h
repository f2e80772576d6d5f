// The Ui of the command-line driver: boxes go to standard error as
// "[info] TEXT", "[warn] TEXT", "[stop] TEXT"; questions print "[ask] TEXT"
// and take the answer given on the command line (--yes / --no, default no).
#pragma once

#include <iosfwd>
#include <string>

#include "core/base/ui.h"

namespace vadrel::cli {

class ConsoleUi : public Ui {
 public:
  ConsoleUi(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
  void set_answer(bool yes) { answer_ = yes; }
  // The path the next file choice returns ("" = cancelled).
  void set_file_answer(std::string path) { file_answer_ = std::move(path); }

  void Info(const std::string& text, const std::string& title) override;
  void Warning(const std::string& text, const std::string& title) override;
  void Stop(const std::string& text, const std::string& title) override;
  bool YesNo(const std::string& text, const std::string& title) override;
  std::string ChooseFile(const FileChoice& choice) override;
  std::optional<std::string> InputText(const std::string& title, const std::string& prompt,
                                       const std::string& value) override;
  void RunWithProgress(const std::string& title, const std::string& text,
                       const std::function<void(Progress&)>& work) override;
  void ShowSheet(const Sheet& sheet) override;
  // No list is shown: nothing is chosen.
  std::string ChooseFromList(const ListChoice& choice) override;
  // posix_spawn and waitpid (RunProgramAndWait).
  Status RunAndWait(const std::string& program, const std::string& working_folder) override;

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool answer_ = false;
  std::string file_answer_;
};

}  // namespace vadrel::cli
