// The update check of the start and of the driver.

#include "app/update/update_check.h"

#include <memory>

#include "app/update/download.h"
#include "app/update/table_update.h"
#include "core/store/value_names.h"

namespace vadrel::app {

std::vector<std::string> OfferTexts(const UpdateOffer& offer, bool can_update_in_place) {
  std::vector<std::string> texts = offer.notices;
  if (offer.program) texts.push_back(can_update_in_place ? kProgramQuestion : kProgramByPackageNotice);
  return texts;
}

CheckOutcome OfferUpdates(Program& program, const UpdateList& list, const std::string& base_url,
                          const ProgramInstall& install) {
  const UpdateOffer offer =
      CompareUpdateList(list, FindLocalMonths(program), program.values.GetText(names::WCVERSION));
  for (const std::string& notice : offer.notices) program.ui.Info(notice);
  CheckOutcome outcome = CheckOutcome::kNothing;
  if (offer.tables && program.ui.YesNo(kTablesQuestion) && UpdateTables(program, base_url)) {
    outcome = CheckOutcome::kTablesReplaced;
  }
  if (offer.program) {
    if (!CanUpdateInPlace(install)) {
      program.ui.Info(kProgramByPackageNotice);
    } else if (program.ui.YesNo(kProgramQuestion, "") &&
               UpdateProgram(program, base_url, install, true) == ProgramUpdate::kHandedOver) {
      outcome = CheckOutcome::kProgramEnding;
    }
  }
  return outcome;
}

Status FetchUpdateList(Program& program, const std::string& base_url, UpdateList* list) {
  const std::string local = JoinPath(program.working_folder, kLocalUpdateListFile);
  std::string body;
  VADREL_RETURN_IF_ERROR(DownloadToString(ServerFileUrl(base_url, kUpdateListFile), StartCheckLimits(), &body));
  VADREL_RETURN_IF_ERROR(ReplaceFile(program.fs, local, body));
  return ReadUpdateList(SplitMemoLines(body), list);
}

CheckOutcome CheckForUpdatesAtStart(Program& program, const ProgramInstall& install) {
  const std::string base = UpdateBaseUrl(program);
  if (base.empty()) return CheckOutcome::kNothing;
  UpdateList list;
  if (!FetchUpdateList(program, base, &list).ok()) return CheckOutcome::kNothing;
  return OfferUpdates(program, list, base, install);
}

}  // namespace vadrel::app
