// Estado de México notary fees: the transfer-of-ownership and company
// tariffs by brackets of the deed's amount, the 21 items of the schedule
// over the screen's named values, and the fee statement.
#pragma once

#include <string>

#include "core/base/ui.h"
#include "app/fees/fee_screen.h"
#include "app/program/program.h"

namespace vadrel::app {

// The number of items of the schedule (the list WNTOTALART).
inline constexpr int kEdomexItems = 21;

// CALCULATARIFADOMINIO: the transfer-of-ownership tariff of an amount in
// pesos: a base in wages (to the cent) by brackets, plus a share of the
// excess over the bracket's start, not rounded; above 1,088,000.00 one wage
// for every whole 5,000 above 1,088,000.01. Below 1 peso: 0.
double TransferTariff(double amount, double wage);

// CALCULATARIFASOCMERCANTIL: the company tariff: 70 wages up to 50,000, 100
// wages up to 150,000, and above it 6 wages more for every 50,000 begun
// above 150,000.01. Below 1 peso: 0.
double CompanyTariff(double amount, double wage);

// CALCULAEDOMEX: the fee of every item (the list WNTOTALART, item 1 first)
// and the subtotal WNTOTAL from the screen's values and W_NSALMINZONA.
void CalculateEdomexFees(Program& program);

// The fee statement of the current values for the client: each item whose
// fee is not 0 with its detail lines, then the totals.
Sheet EdomexFeeStatement(Program& program, const std::string& client);

// IMPRIMEARANCELESEDOMEX: asks for the client and previews the statement.
void PrintEdomexFeeStatement(Program& program);

// The Estado de México screen (ARANCELESEDOMEX).
const FeeScreenSpec& EdomexFeeScreen();

}  // namespace vadrel::app
