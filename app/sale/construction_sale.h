// The construction-only sale: its values (the depreciated cost and the home
// exemption among them), the case spec for the window and the driver, and
// CALCULASOLOCONSTRUCCION, which computes every seller's tax and shows the
// sheet.
#pragma once

#include <string>

#include "app/sale/sale_case.h"
#include "app/program/program.h"

namespace vadrel::app {

inline constexpr const char* kSoloConstruccionSin = "SoloConstruccionSin";
inline constexpr const char* kSoloConstruccionCon = "SoloConstruccionCon";

// The spec of "SoloConstruccionSin" or "SoloConstruccionCon": the common
// values (WM_LCALCAS false), the construction values and, for "Con", the
// construction deductions family. Closing leaves the excess values alone.
SaleCase::Spec ConstructionSaleSpec(const std::string& code);

// "Solo construccion sin deducciones" / "Solo construccion con deducciones".
std::string ConstructionSaleTitle(const std::string& code);

// CALCULASOLOCONSTRUCCION: the whole calculation for code, results into the
// values and AuxVen, the sheet shown, WLYACALCULADO set. False (after its
// message) when the sale year is later than the edition year, or when the
// home is exempt because its price is within 1,500,000 UDIs (cost and price
// then as they were before the calculation, no sheet).
bool CalculateConstructionOnlySale(Program& program, const std::string& code);

}  // namespace vadrel::app
