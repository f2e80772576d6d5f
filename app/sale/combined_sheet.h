// The calculation sheets of land and construction sold together: the two
// of the same-date cases (without and with deductions, the 80/20 variant
// with its own title) and the two of the separate-dates cases, with the
// sellers' tax table of the separate dates (its effective rate and VAT
// lines).
#pragma once

#include <string>
#include <vector>

#include "core/base/ui.h"
#include "app/sale/sale_sheet.h"
#include "app/program/program.h"

namespace vadrel::app {

// IMPRIMECALCULOTERRCONSTMISMASIN / IMPRIMECALCULOTERRCONSTMISMACON: the
// sheet of the same-date cases; split_8020 titles it "OPCION 8020". Into
// *out; a table that cannot be read is a failure.
[[nodiscard]] Status SameDateSheet(Program& program, bool split_8020, bool with_deductions, Sheet* out);

// IMPRIMECALCULOTERRCONSTSIN / IMPRIMECALCULOTERRCONSTCON: the sheet of the
// separate-dates cases, into *out; a table that cannot be read is a failure.
[[nodiscard]] Status SeparateDatesSheet(Program& program, bool with_deductions, Sheet* out);

// The sellers' tax table of the separate-dates sheets: the heading by kind,
// one line per seller (the effective rate for national sellers; the share
// of the joint price or gain for foreign ones) followed by its VAT lines
// when it has an amount subject to VAT, the blank, 67 dashes and the total.
std::vector<std::string> SeparateDatesTaxTableLines(const SellersOnSheet& figures);

}  // namespace vadrel::app
