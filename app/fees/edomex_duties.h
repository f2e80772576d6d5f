// Estado de México registry duties: the registration of the property by
// brackets of its amount (Art. 77), the registry certificates (Art. 83) and
// the services of the notaries' general archive (Art. 88), all fixed peso
// amounts, over the screen's named values; and the duty statement.
#pragma once

#include <string>

#include "core/base/ui.h"
#include "app/fees/fee_screen.h"
#include "app/program/program.h"

namespace vadrel::app {

// The Art. 83 certificates (a to d) and the Art. 88 services (I to X).
inline constexpr int kArt83Boxes = 4;
inline constexpr int kArt88Rows = 10;

// The Art. 77 duty of an amount: 1321 pesos up to 196,562, then 3966, 6610,
// 9253 and 11898 up to 245,703, 294,844, 343,984 and 393,127; above, 13246.
// A negative amount pays nothing.
double RegistrationDuty(double amount);

// CALCULADEREDOMEX: WNIMPART77, the lists WAIMP83 and WAIMP88 and the
// subtotal WNTOTAL from the screen's values. An Art. 88 row pays its fixed
// amount once whatever its quantity.
void CalculateEdomexDuties(Program& program);

// The duty statement of the current values for the client.
Sheet EdomexDutyStatement(Program& program, const std::string& client);

// IMPRIMEDERECHOSEDOMEX: asks for the client and previews the statement.
void PrintEdomexDutyStatement(Program& program);

// The Estado de México duties screen (DERECHOSEDOMEX).
const FeeScreenSpec& EdomexDutyScreen();

}  // namespace vadrel::app
