// ACTUALIZAPROGRAMA: fetching a signed program release and handing it to
// our updater (vadrel-updater), which installs it once the program ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/program/program.h"
#include "app/update/archive.h"

namespace vadrel::app {

inline constexpr char kProgramArchive[] = "vadrel.zip";
inline constexpr char kBadSignature[] =
    "La actualizacion del programa no tiene una firma valida del fabricante y no se instalo";

// Where the running program's own files are and how to start the updater.
struct ProgramInstall {
  std::string install_folder;  // the folder of the program's executables
  std::string updater;         // path of vadrel-updater
  std::string restart;         // the program the updater starts again
  // Starts a program without waiting for it; posix_spawn when empty.
  std::function<Status(const std::vector<std::string>& argv)> start;
};

// Whether the program's own folder can be written; where it cannot (a
// system package) the update goes through the package manager.
bool CanUpdateInPlace(const ProgramInstall& install);

// Empty when a release entry may be installed: not the office's data (the
// "datos", "calculos" and "declaranot" folders, tables and saved files).
std::string RefuseDataFile(const std::string& name);

enum class ProgramUpdate {
  kRefused,     // nothing downloaded, a bad signature or archive: said why
  kReady,       // downloaded and verified, updater not started
  kHandedOver,  // the updater runs: the program must end now
};

// ACTUALIZAPROGRAMA: downloads base_url + "/vadrel.zip" and "vadrel.zip.sig"
// into the program folder inside the meter, checks the signature against
// "actualizacion.pub" of the program folder and every entry's name before
// anything is unpacked or started. A failed download shows kNoInternet; a
// missing or wrong signature or a refused entry shows kBadSignature (or the
// archive's fault) with the reason, and removes the downloaded files. With
// start_updater the tables are closed and the updater started.
ProgramUpdate UpdateProgram(Program& program, const std::string& base_url, const ProgramInstall& install,
                            bool start_updater, Status* why = nullptr);

// The updater's arguments for a release in the program folder.
std::vector<std::string> UpdaterArguments(const Program& program, const ProgramInstall& install, long pid);

// The updater's work, after the program has ended: verifies the archive
// again, then replaces the release's files in install_folder all together
// (each written beside its name, then all renamed in; on a failure the old
// files stay). Executable bits stored in the archive are kept.
Status InstallRelease(FileSystem& fs, const std::string& archive, const std::string& public_key,
                      const std::string& install_folder);

// Waits until the process pid has ended, up to seconds; Busy when it has not.
Status WaitForProcessEnd(long pid, int seconds);

}  // namespace vadrel::app
