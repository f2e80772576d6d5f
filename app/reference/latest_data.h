// The finders of the latest reference data, for the four captions of the
// main window: latest INPC, latest surcharge rate, newest tariff table and
// newest adjustment table. Each returns an upper-case text.
#pragma once

#include <string>

#include "app/program/program.h"

namespace vadrel::app {

// "DICIEMBRE 2011 (103.5510)": the latest non-zero INPC month, walking back
// from the latest year; "NO HAY INDICES" when there is none.
std::string FindLatestInpc(Program& program);
// "DICIEMBRE 2011 (1.13)": the latest non-zero rate; "NO HAY TASAS" when none.
std::string FindLatestSurchargeRate(Program& program);
// The name of the last tariff table in the active order; "NO HAY TABLA" when none.
std::string FindLatestTariffTable(Program& program);
// The same over the adjustment tables.
std::string FindLatestAdjustmentTable(Program& program);

}  // namespace vadrel::app
