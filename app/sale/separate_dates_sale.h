// Land and construction sold together but acquired on different dates: the
// two cases of the menu TERRCONST, their values, and the calculation that
// carries land and construction apart to their gains per year and taxes
// each seller's share of the joint gain per year.
#pragma once

#include <string>
#include <vector>

#include "core/base/date.h"
#include "app/sale/construction_sale.h"
#include "app/sale/sale_case.h"
#include "app/sale/sale_steps.h"
#include "app/program/program.h"

namespace vadrel::app {

inline constexpr const char* kTerrConstSin = "TerrConstSin";
inline constexpr const char* kTerrConstCon = "TerrConstCon";

// The values of both cases with their initial values, and the cut names of
// the long ones.
std::vector<ValueDecl> SeparateDatesValues();
std::vector<CutPair> SeparateDatesCutPairs();

// What the calculation starts from: each part's costs in current pesos and
// its price, already less the non-taxed percentage and the home's
// proportion.
struct SeparateDatesInput {
  Date land_acquisition;          // WM_DTFCOMPRA
  Date construction_acquisition;  // WM_DCFCOMPRA
  Date sale;                      // WM_DFVENTA
  double land_cost = 0;           // WM_NTCOSTOCOMPRATERR_1533
  double construction_cost = 0;   // WM_NCCOSTOCOMPRACONST_1535
  double land_price = 0;          // WM_NPRECITERRENOVENTA
  double construction_price = 0;  // WM_NPRECIOVENTA_1525
};

struct SeparateDatesFigures {
  int land_years_held = 0, construction_years_held = 0;  // what the factors see
  double depreciated = 0;         // WM_NCCTODEPCONST
  Factors construction_factors;   // WM_NCFACAJUCONST, WM_NCFACINPCCONST, WM_NCMEJORFACTORCONST_1530
  Factors land_factors;           // WM_NTFACAJUTERR, WM_NTFACINPCTERR, WM_NTMEJORFACTORTERR_1527
  double construction_updated = 0;  // WM_NCCTOACTCONST_1538, at least 10 % of its price
  double land_updated = 0;          // WM_NTCTOACTTERR_1534, at least 10 % of its price
  bool land_floor = false;          // WLSETOMOEL10: the land's floor only
  double total = 0;                 // WM_NTTCTOAJUTOTAL
  int land_years = 0, construction_years = 0;  // WM_NANIOSTERRENO, WM_NANIOS_1526: capped
  double land_deductions = 0, construction_deductions = 0;  // WM_NDEDATERRENO, WM_NDEDACONST
  double land_gain = 0, construction_gain = 0;    // WM_NUTILTERRENO, WM_NUTILCONSTRUCCION
  double land_per_year = 0, construction_per_year = 0;  // WM_NTAUTILIDADANIO, WM_NCAUTILIDADANIO
  double joint_per_year = 0;                            // WM_NAUTILIDADANIO
};

// From the depreciation on: each part's factors of its own years (both
// adjustment factors first), its updated cost and floor, its deductions
// (its family's when with_deductions, checked against its own acquisition
// date), gain and gain per year, and their joint gain per year.
// Into *out; tables that cannot be read are a failure.
[[nodiscard]] Status ComputeSeparateDatesFigures(Program& program, const SeparateDatesInput& input,
                                                 bool with_deductions, SeparateDatesFigures* out);

// CALCULATERRCONST: the whole calculation for code, results into the values
// and AuxVen, the sheet shown, WLYACALCULADO set. False (after its box) when
// the sale year is later than the edition year or the home is exempt (the
// four amounts then as they were before the calculation), or after a stop
// box with the reason when a step fails (the values as they were).
[[nodiscard]] bool CalculateSeparateDatesSale(Program& program, const std::string& code);

}  // namespace vadrel::app
