// The land-only sale: its values, the case spec for the calculation window
// and the driver, and CALCULASOLOTERRENO, which computes every seller's tax
// and shows the sheet.
#pragma once

#include <string>

#include "app/sale/sale_case.h"
#include "app/program/program.h"

namespace vadrel::app {

// The spec of "SoloTerrenoSin" or "SoloTerrenoCon": the common values, the
// land values and, for "Con", the land deductions family.
SaleCase::Spec LandSaleSpec(const std::string& code);

// The window's title: "Solo terreno sin deduccion" / "Solo terreno con deduccion".
std::string LandSaleTitle(const std::string& code);

// CALCULASOLOTERRENO: the whole calculation for code, results into the
// values and AuxVen, the sheet shown, WLYACALCULADO set. False (after its
// message) when the sale year is later than the edition year.
bool CalculateLandOnlySale(Program& program, const std::string& code);

}  // namespace vadrel::app
