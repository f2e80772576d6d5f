// The construction-only sale: its values (the depreciated cost and the home
// exemption among them), the case spec for the window and the driver, and
// CALCULASOLOCONSTRUCCION, which computes every seller's tax and shows the
// sheet.
#pragma once

#include <string>
#include <vector>

#include "core/base/date.h"
#include "app/sale/sale_case.h"
#include "app/sale/sale_steps.h"
#include "app/program/program.h"

namespace vadrel::app {

inline constexpr const char* kSoloConstruccionSin = "SoloConstruccionSin";
inline constexpr const char* kSoloConstruccionCon = "SoloConstruccionCon";

// The construction values (WM_DCFCOMPRACONST, ..., WLSALECALCULO) with
// their initial values, and the cut names of the long ones.
std::vector<ValueDecl> ConstructionValues();
std::vector<CutPair> ConstructionCutPairs();

// The spec of "SoloConstruccionSin" or "SoloConstruccionCon": the common
// values (WM_LCALCAS false), the construction values and, for "Con", the
// construction deductions family. Closing leaves the excess values alone.
SaleCase::Spec ConstructionSaleSpec(const std::string& code);

// "Solo construccion sin deducciones" / "Solo construccion con deducciones".
std::string ConstructionSaleTitle(const std::string& code);

// The updated cost of a construction held from acquisition to sale: its
// cost in current pesos depreciated by all the years held, then updated by
// the best factor of those years.
struct ConstructionCost {
  double pesos = 0;        // in current pesos
  int years = 0;           // the years held, uncapped (also the depreciation's)
  double depreciated = 0;  // 3 % a year, at least 20 %
  Factors factors;
  double updated = 0;      // ROUND(depreciated x best factor, 2), no floor yet
};
// Into *out; factor tables that cannot be read are a failure.
[[nodiscard]] Status UpdateConstructionCost(Program& program, double captured_cost, Date acquisition, Date sale,
                                            ConstructionCost* out);

// What the construction-only calculation starts from: the captured
// amounts, already less the non-taxed percentage and the home's proportion.
struct ConstructionSaleInput {
  Date acquisition;      // WM_DCFCOMPRACONST
  double captured_cost;  // WM_NCACOSTOCOMPRACONST
  Date sale;             // WM_DFVENTA
  double price;          // WM_NPRECIOVENTA_1525
};

struct ConstructionSaleFigures {
  ConstructionCost cost;  // WM_NCCOSTOCOMPRACONST_1535, WM_NCANDEPCONST, ...
  double updated = 0;     // WM_NCCTOACTCONST_1538, at least 10 % of the price
  bool floor = false;     // WLSETOMOEL10CONST
  double deductions = 0;  // WM_NDEDACT_1559
  double gain = 0;        // WM_NUTILIDAD_1560
  int years = 0;          // WM_NCANIOSCONST_1526: capped at 20
  double gain_per_year = 0;  // WM_NCAUTILIDADANIOCONST
};

// The construction calculation from the currency on: old pesos, the
// depreciation, the factors, the 10 % floor, the deductions (with the
// construction family's when with_deductions) and the gain per year, into
// *out. Tables that cannot be read are a failure.
[[nodiscard]] Status CalculateConstructionSale(Program& program, const ConstructionSaleInput& input,
                                               bool with_deductions, ConstructionSaleFigures* out);

// CALCULASOLOCONSTRUCCION: the whole calculation for code, results into the
// values and AuxVen, the sheet shown, WLYACALCULADO set. False (after its
// message) when the sale year is later than the edition year, or when the
// home is exempt because its price is within 1,500,000 UDIs (cost and price
// then as they were before the calculation, no sheet), or after a stop box
// with the reason when a step fails (the values as they were).
[[nodiscard]] bool CalculateConstructionOnlySale(Program& program, const std::string& code);

}  // namespace vadrel::app
