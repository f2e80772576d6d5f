// The land-only sale: its values, the case spec for the calculation window
// and the driver, and CALCULASOLOTERRENO, which computes every seller's tax
// and shows the sheet.
#pragma once

#include <string>
#include <vector>

#include "core/base/date.h"
#include "app/sale/sale_case.h"
#include "app/sale/sale_steps.h"
#include "app/program/program.h"

namespace vadrel::app {

// The land values (WM_DFCOMPRATERR, ..., WLSETOMOEL10TERR) with their
// initial values, and the cut names of the long ones.
std::vector<ValueDecl> LandValues();
std::vector<CutPair> LandCutPairs();

// The spec of "SoloTerrenoSin" or "SoloTerrenoCon": the common values, the
// land values and, for "Con", the land deductions family.
SaleCase::Spec LandSaleSpec(const std::string& code);

// The window's title: "Solo terreno sin deduccion" / "Solo terreno con deduccion".
std::string LandSaleTitle(const std::string& code);

// What the land calculation starts from: the captured amounts, already
// less the non-taxed percentage.
struct LandSaleInput {
  Date acquisition;      // WM_DFCOMPRATERR
  double captured_cost;  // WM_NACOSTOCOMPRATERR
  Date sale;             // WM_DFVENTA
  double price;          // WM_NPRECIOVENTA_1525
};

// What it gives, before the sellers' shares.
struct LandSaleFigures {
  double cost = 0;        // WM_NCOSTOCOMPRATERR_1533: in current pesos
  int years_held = 0;     // what the factors see
  Factors factors;        // WM_NFACAJUTERR, WM_NFACINPCTERR, WM_NMEJORFACTORTERR_1527
  double updated = 0;     // WM_NCTOACTTERR_1534, at least 10 % of the price
  bool floor = false;     // WLSETOMOEL10TERR
  double deductions = 0;  // WM_NDEDACT_1559
  double gain = 0;        // WM_NUTILIDAD_1560
  int years = 0;          // WM_NANIOSTERR_1526: capped at 20
  double gain_per_year = 0;  // WM_NAUTILIDADANIOTERR
};

// The land calculation from the updated cost on: old pesos, the factors of
// the years held, the 10 % floor, the deductions (with the land family's
// updated other expenses and improvements when with_deductions) and the
// gain per year, into *out. Tables that cannot be read are a failure.
[[nodiscard]] Status CalculateLandSale(Program& program, const LandSaleInput& input, bool with_deductions,
                                       LandSaleFigures* out);

// CALCULASOLOTERRENO: the whole calculation for code, results into the
// values and AuxVen, the sheet shown, WLYACALCULADO set. False (after its
// message) when the sale year is later than the edition year, or after a
// stop box with the reason when a step fails (the values as they were).
[[nodiscard]] bool CalculateLandOnlySale(Program& program, const std::string& code);

}  // namespace vadrel::app
