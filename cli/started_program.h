// A program started in the driver's folder for one command, with the
// console Ui; every table is closed when it goes, and a failure to close
// (a last write that did not reach the disk) is left in the context for
// main() to report.
#pragma once

#include "cli/cli.h"
#include "cli/console_ui.h"
#include "app/program/program.h"
#include "app/startup/startup.h"

namespace vadrel::cli {

class StartedProgram {
 public:
  explicit StartedProgram(Context& ctx) : ctx_(ctx), ui_(*ctx.out, *ctx.err), program_(*ctx.fs, ui_) {
    ui_.set_answer(ctx.answer_yes);
    started_ = app::StartProgram(program_, ctx.folder);
  }
  ~StartedProgram() {
    const Status closed = program_.tables.CloseAll();
    if (ctx_.late_failure.ok()) ctx_.late_failure = closed;
  }
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;
  bool started() const { return started_; }
  app::Program& program() { return program_; }

 private:
  Context& ctx_;
  ConsoleUi ui_;
  app::Program program_;
  bool started_ = false;
};

}  // namespace vadrel::cli
