// Referred appraisals: an appraisal amount referred to another date with the
// INPC factor in mode "AVALUO" (no surcharges, no 1990 rule), its 80 % and
// the one-page sheet.
#pragma once

#include <vector>

#include "app/tax/late_payment.h"
#include "app/program/program.h"

namespace vadrel::app {

// The calculation: WNFACT = FACT("AVALUO", WDFINI, WDFFIN) and WNCANACT the
// appraisal WNCANTIDAD times it (2 decimals). On a failure (see FACT) both
// are 0 and nothing is to be shown.
[[nodiscard]] Status ComputeReferredAppraisal(Program& program);
// CALCULAAVAREF: the same, for the screen: true when calculated (boxes
// included); on a failure it shows the reason in a stop box and gives false.
[[nodiscard]] bool CalculateReferredAppraisal(Program& program);

// RIMPAVAREF: the lines of the referred-appraisal sheet from the values.
std::vector<SheetLine> ReferredAppraisalSheetLines(Program& program);

}  // namespace vadrel::app
