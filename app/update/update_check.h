// The update check: the update list compared with the local tables, its
// notices and questions, and the check the start-up runs.
#pragma once

#include <string>
#include <vector>

#include "app/program/program.h"
#include "app/update/program_update.h"
#include "app/update/update_list.h"

namespace vadrel::app {

enum class CheckOutcome {
  kNothing,        // nothing done (no list, nothing newer, or the user said no)
  kTablesReplaced,  // the tables were replaced: the captions need refreshing
  kProgramEnding,  // the updater was started: the program must end now
};

// The texts the check shows for a list, in order: the notices of the newer
// lines, then the program's offer (its question, or where the program's
// folder cannot be written the package-manager notice).
std::vector<std::string> OfferTexts(const UpdateOffer& offer, bool can_update_in_place);

// HASACTUALIZACIONES: compares the list with the local tables (see
// CompareUpdateList), shows the notice of each newer line, asks
// kTablesQuestion when any is newer (yes: UpdateTables), then, when the
// server's version is newer, asks kProgramQuestion (yes: UpdateProgram) or,
// where the program cannot update itself, shows kProgramByPackageNotice.
CheckOutcome OfferUpdates(Program& program, const UpdateList& list, const std::string& base_url,
                          const ProgramInstall& install);

// Fetches the update list within StartCheckLimits into the working folder
// as "UltimasActualizaciones.txt" and splits it; IOError when it cannot be
// fetched, InvalidArgument when it has fewer than five lines.
Status FetchUpdateList(Program& program, const std::string& base_url, UpdateList* list);

// Start-up step 7: fetch the list and offer the updates; a list that cannot
// be fetched or read is passed over in silence.
CheckOutcome CheckForUpdatesAtStart(Program& program, const ProgramInstall& install);

}  // namespace vadrel::app
