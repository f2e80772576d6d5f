// Console messages and scripted answers for the command-line driver.

#include "cli/console_ui.h"

#include <ostream>

#include "core/base/process.h"

namespace vadrel::cli {

void ConsoleUi::Info(const std::string& text, const std::string&) { err_ << "[info] " << text << "\n"; }

void ConsoleUi::Warning(const std::string& text, const std::string&) { err_ << "[warn] " << text << "\n"; }

void ConsoleUi::Stop(const std::string& text, const std::string&) { err_ << "[stop] " << text << "\n"; }

bool ConsoleUi::YesNo(const std::string& text, const std::string&) {
  err_ << "[ask] " << text << "\n";
  return answer_;
}

std::string ConsoleUi::ChooseFile(const FileChoice&) { return file_answer_; }

std::optional<std::string> ConsoleUi::InputText(const std::string&, const std::string&,
                                                const std::string& value) {
  return value;
}

void ConsoleUi::RunWithProgress(const std::string&, const std::string&,
                                const std::function<void(Progress&)>& work) {
  CountingProgress bar;
  work(bar);
}

void ConsoleUi::ShowSheet(const Sheet& sheet) {
  if (!sheet.title.empty()) out_ << sheet.title << "\n";
  for (const std::string& line : sheet.lines) out_ << line << "\n";
}

std::string ConsoleUi::ChooseFromList(const ListChoice&) { return ""; }

Status ConsoleUi::RunAndWait(const std::string& program, const std::string& working_folder) {
  return RunProgramAndWait(program, working_folder);
}

}  // namespace vadrel::cli
