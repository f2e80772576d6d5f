// Land and construction sold together and acquired together, on one date:
// the four cases of the menu TERRCONSTMISMA, their values, and the two
// calculations that differ only in where the costs come from (one total
// split 20 % / 80 %, or a land cost and a construction cost).
#pragma once

#include <string>
#include <vector>

#include "core/base/date.h"
#include "app/sale/construction_sale.h"
#include "app/sale/sale_case.h"
#include "app/sale/sale_steps.h"
#include "app/program/program.h"

namespace vadrel::app {

inline constexpr const char* kTerrConstMisma8020Sin = "TerrConstMisma8020Sin";
inline constexpr const char* kTerrConstMisma8020Con = "TerrConstMisma8020Con";
inline constexpr const char* kTerrConstMismaSin = "TerrConstMismaSin";
inline constexpr const char* kTerrConstMismaCon = "TerrConstMismaCon";

// The values of the 80/20 cases (one cost WM_NCACOSTOCOMPRA) and of the
// separate-cost cases (WM_NCATCOSTOCOMPRA and WM_NCACCOSTOCOMPRA), with the
// cut names of the long ones.
std::vector<ValueDecl> SameDate8020Values();
std::vector<ValueDecl> SameDateSeparateValues();
std::vector<CutPair> SameDate8020CutPairs();
std::vector<CutPair> SameDateSeparateCutPairs();

// What the calculation starts from: the costs in current pesos (the total
// already split in the 80/20 cases) and the price, all already less the
// non-taxed percentage and the home's proportion.
struct SameDateInput {
  Date acquisition;           // WM_DCFCOMPRA
  Date sale;                  // WM_DFVENTA
  double land_cost = 0;       // WM_NTCOSTOCOMPRATERR_1533
  double construction_cost = 0;  // WM_NCCOSTOCOMPRACONST_1535
  double price = 0;           // WM_NPRECIOVENTA_1525
};

struct SameDateFigures {
  int years_held = 0;     // what the depreciation and the factors see
  double depreciated = 0;  // WM_NCCTODEPCONST
  Factors construction_factors;  // WM_NCFACAJUCONST, WM_NCFACINPCCONST, WM_NCMEJORFACTORCONST_1530
  Factors land_factors;          // WM_NTFACAJUTERR, WM_NTFACINPCTERR, WM_NTMEJORFACTORTERR_1527
  double construction_updated = 0;  // WM_NCCTOACTCONST_1538
  double land_updated = 0;          // WM_NTCTOACTTERR_1534
  double total = 0;                 // WM_NTTCTOAJUTOTAL, at least 10 % of the price
  bool floor = false;               // WLSETOMOEL10
  double deductions = 0;            // WM_NDEDACT_1559
  double gain = 0;                  // WM_NUTILIDAD_1560
  int years = 0;                    // WM_NANIOS_1526: capped at 20
  double gain_per_year = 0;         // WM_NCAUTILIDADANIO
};

// From the depreciation on: the construction depreciated over all the years
// held, both parts updated by the factors of those years (each looked up
// for its part), the 10 % floor on their total, the deductions (both
// families' when with_deductions, the land's expenses checked against the
// one acquisition date) and the gain per year, into *out. Tables that
// cannot be read are a failure.
[[nodiscard]] Status ComputeSameDateFigures(Program& program, const SameDateInput& input, bool with_deductions,
                                            SameDateFigures* out);

// CALCULATERRCONSTMISMA8020: the whole calculation of an 80/20 case for
// code, results into the values and AuxVen, the sheet shown, WLYACALCULADO
// set. False (after its box) when the sale year is later than the edition
// year or the home is exempt (cost and price then as they were before the
// calculation), or after a stop box with the reason when a step fails (the
// values as they were).
[[nodiscard]] bool CalculateSameDate8020Sale(Program& program, const std::string& code);
// CALCULATERRCONSTMISMA: the same for the separate-cost cases.
[[nodiscard]] bool CalculateSameDateSale(Program& program, const std::string& code);

}  // namespace vadrel::app
