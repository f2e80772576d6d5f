// The finders of the latest reference data, for the four captions of the
// main window: latest INPC, latest surcharge rate, newest tariff table and
// newest adjustment table. Each returns an upper-case text; a table that
// cannot be read gives "NO SE PUDO LEER " and its file name, never the text
// of an empty table.
#pragma once

#include <string>

#include "app/program/program.h"

namespace vadrel::app {

// BUSCAULTIMOINPC: "DICIEMBRE 2011 (103.5510)": the latest non-zero INPC month, walking back
// from the latest year; "NO HAY INDICES" when there is none.
std::string FindLatestInpc(Program& program);
// BUSCAULTIMATASA: "DICIEMBRE 2011 (1.13)": the latest non-zero rate; "NO HAY TASAS" when none.
std::string FindLatestSurchargeRate(Program& program);
// BUSCAULTIMA154: the name of the last tariff table in the active order; "NO HAY TABLA" when none.
std::string FindLatestTariffTable(Program& program);
// BUSCAULTIMAAJUSTE: the same over the adjustment tables.
std::string FindLatestAdjustmentTable(Program& program);

}  // namespace vadrel::app
