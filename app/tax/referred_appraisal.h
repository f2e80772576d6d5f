// Referred appraisals: an appraisal amount referred to another date with the
// INPC factor in mode "AVALUO" (no surcharges, no 1990 rule), its 80 % and
// the one-page sheet.
#pragma once

#include <vector>

#include "app/tax/late_payment.h"
#include "app/program/program.h"

namespace vadrel::app {

// CALCULAAVAREF: WNFACT = FACT("AVALUO", WDFINI, WDFFIN) and WNCANACT the
// appraisal WNCANTIDAD times it (2 decimals); always true.
bool CalculateReferredAppraisal(Program& program);

// RIMPAVAREF: the lines of the referred-appraisal sheet from the values.
std::vector<SheetLine> ReferredAppraisalSheetLines(Program& program);

}  // namespace vadrel::app
