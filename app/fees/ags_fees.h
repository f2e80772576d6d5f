// Aguascalientes notary fees: the surcharges of an act done outside the
// office or outside office hours, the fees in multiples of the zone's
// minimum wage and by brackets of the deed's amount (Art. 7-IV), the whole
// screen's calculation over its named values and the fee statement.
#pragma once

#include <string>

#include "core/base/ui.h"
#include "app/fees/fee_screen.h"
#include "app/program/program.h"

namespace vadrel::app {

// The acts that carry the three surcharge boxes, as their names spell them
// (WLFUERANOTART71, WLART71FUERAHORA, WLART71DE20A8, ...): the three 7-IV
// rows first, then 11 to 23 and 27. Act 26 has no boxes.
inline constexpr const char* kAgsBoxedActs[] = {"71", "72", "73", "11", "12", "13A", "13B", "14", "15",
                                                "16", "17", "18", "19", "20", "21", "22", "23", "27"};

// The three boxes of an act: "Fuera de notaria" (24), "Fuera de hora de
// oficina, o dia de descanso" (25) and "De 20 hrs a 8 hrs" (25).
struct SurchargeBoxes {
  bool outside_office = false;
  bool outside_hours = false;
  bool night = false;  // counts only together with outside_hours
};

// The boxes of an act as the named values hold them.
SurchargeBoxes AgsBoxes(const store::ValueStore& values, const std::string& act);

// CALCULAHORASFUERA: the extra amount added to a fee: nothing on a fee of
// 0; outside hours, the fee again at night or half of it (to the cent) by
// day; outside the office, five wages (to the cent) once per act.
double OutsideHoursSurcharge(double fee, const SurchargeBoxes& boxes, double wage);

// CALARTSM: multiple × quantity wages, to the cent, plus its surcharges.
double WageMultipleFee(double multiple, double quantity, const SurchargeBoxes& boxes, double wage);

// CALART7: the Art. 7-IV fee of an amount, plus its surcharges. The amount,
// to the cent, against the wage limits to the cent:
//   up to 1501 wages            15 wages
//   up to 4501 wages            15 wages + 0.5 % of the amount
//   up to 13501 wages           20 wages + 0.4 %
//   above                       35 wages + 0.3 %
// (each wage multiple and each percentage to the cent). The schedule's
// brackets end at 1500.99, 4500.99 and 13500.99 wages and the next ones
// start above 1501, 4501 and 13501: an amount in between takes the lower
// bracket. An amount of 0 or less has no fee.
double Art7Fee(double amount, const SurchargeBoxes& boxes, double wage);

// The 7-IV row (1 to 3) charged in full: row 2 or row 3 when its fee is
// strictly greater than both others, row 1 otherwise (ties included). The
// other two rows are charged at half their fee.
int FullArt7Row(double fee1, double fee2, double fee3);

// CALCULAAGS: every act's fee WNNETOART (71, 72, 73, 11 ... 23, 26, 27) and
// the subtotal WNTOTAL from the screen's values and W_NSALMINZONA. The 7-IV
// halves are not rounded.
void CalculateAgsFees(Program& program);

// The fee statement of the current values for the client: the acts whose
// fee is not 0 with their detail lines, the other concepts above 0 with
// their text in two lines of 100 characters, and the totals.
Sheet AgsFeeStatement(Program& program, const std::string& client);

// IMPRIMEARANCELESAGUASCALIENTS: asks for the client and previews the
// statement.
void PrintAgsFeeStatement(Program& program);

// The Aguascalientes screen (ARANCELESAGS): its inputs, results,
// calculation and statement.
const FeeScreenSpec& AgsFeeScreen();

}  // namespace vadrel::app
