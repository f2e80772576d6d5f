// vadrel-updater: installs a program release that the program has fetched
// and verified, once the program has ended.
//   vadrel-updater --wait PID --archive ZIP --key PUBLIC --install FOLDER [--restart PROGRAM]
// Waits for process PID to end, verifies the archive's signature (ZIP.sig)
// against the public key again, replaces the release's files in FOLDER all
// together, removes the archive and its signature, and starts PROGRAM. When
// anything fails the old files stay, the reason goes to standard error and
// the old program is started all the same (without --restart: status 1).

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <string>

#include "app/update/program_update.h"
#include "app/update/signing.h"
#include "core/base/file_system.h"

namespace {

int Usage() {
  std::cerr << "usage: vadrel-updater --wait PID --archive ZIP --key PUBLIC --install FOLDER [--restart PROGRAM]\n";
  return 2;
}

// Replaces this process by the program; returns only when it cannot start.
void Restart(const std::string& program) {
  if (program.empty()) return;
  ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
  std::cerr << program << ": " << std::strerror(errno) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc || std::strncmp(argv[i], "--", 2) != 0) return Usage();
    opt[argv[i] + 2] = argv[i + 1];
  }
  for (const char* need : {"wait", "archive", "key", "install"}) {
    if (opt.count(need) == 0) return Usage();
  }
  using namespace vadrel;
  FileSystem& fs = *FileSystem::Default();
  Status st = app::WaitForProcessEnd(std::strtol(opt["wait"].c_str(), nullptr, 10), 120);
  if (st.ok()) st = app::InstallRelease(fs, opt["archive"], opt["key"], opt["install"]);
  if (st.ok()) {
    // The release is in place: its archive is not needed any more.
    static_cast<void>(fs.Remove(opt["archive"]));
    static_cast<void>(fs.Remove(opt["archive"] + app::kSignatureSuffix));
  } else {
    std::cerr << "No se instalo la actualizacion del programa: " << st.message() << "\n";
  }
  // The program starts again in any case, the old one when the install
  // failed; without a program to start, the status tells the install.
  if (opt.count("restart") != 0) {
    Restart(opt["restart"]);
    return 1;
  }
  return st.ok() ? 0 : 1;
}
