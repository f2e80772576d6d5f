// The construction-only sale calculation: the cost depreciated 3 % a year
// (never below 20 %) before the best factor updates it, the home exemption
// over 1,500,000 UDIs taken as a proportion once, then the gain spread over
// the years and the sellers as in the land-only sale, and the sheet.

#include "enajena/construction_sale.h"

#include "base/picture.h"
#include "base/round.h"
#include "enajena/deductions.h"
#include "enajena/sale_sheet.h"
#include "enajena/sale_steps.h"
#include "proccal/update_factors.h"
#include "xbase/table.h"

namespace vadrel::app {
namespace {

using store::Value;

constexpr int kMaxYears = 20;
constexpr double kExemptUdis = 1500000;

std::vector<ValueDecl> ConstructionValues() {
  const Date today = Today();
  return {
      {"WM_DCFCOMPRACONST", Value::FromDate(today)},
      {"WM_NCACOSTOCOMPRACONST", Value::Number(0)},
      {"WM_NCCOSTOCOMPRACONST_1535", Value::Number(0)},
      {"WM_NCANIOSCONST_1526", Value::Number(0)},
      {"WM_NCANDEPCONST", Value::Number(0)},
      {"WM_NCCTODEPCONST", Value::Number(0)},
      {"WM_NCFACAJUCONST", Value::Number(0)},
      {"WM_NCFACINPCCONST", Value::Number(0)},
      {"WM_NCMEJORFACTORCONST_1530", Value::Text("")},
      {"WM_NCCTOACTCONST_1538", Value::Number(0)},
      {"WM_NCAUTILIDADANIOCONST", Value::Number(0)},
      {"WM_NCINPCCOMPRACONST", Value::Number(0)},
      {"WM_NCINPCVENTACONST", Value::Number(0)},
      {"WLSETOMOEL10CONST", Value::Logical(false)},
      {"WM_LEXENT", Value::Logical(false)},
      {"WM_NVALUDI", Value::Number(1)},
      {"WM_NFACCAS", Value::Number(0)},
      {"WM_NVTAORI", Value::Number(0)},
      {"WLSALECALCULO", Value::Logical(false)},
  };
}

std::vector<CutPair> ConstructionCutPairs() {
  return {{"WM_DCFCOMPRACONST", "WM_DCFCOMP"},          {"WM_NCACOSTOCOMPRACONST", "WM_NCACOST"},
          {"WM_NCCOSTOCOMPRACONST_1535", "WM_NCCOSTO"}, {"WM_NCANIOSCONST_1526", "WM_NCANIOS"},
          {"WM_NCANDEPCONST", "WM_NCANDEP"},            {"WM_NCCTODEPCONST", "WM_NCCTODE"},
          {"WM_NCFACAJUCONST", "WM_NCFACAJ"},           {"WM_NCFACINPCCONST", "WM_NCFACIN"},
          {"WM_NCMEJORFACTORCONST_1530", "WM_NCMEJOR"}, {"WM_NCCTOACTCONST_1538", "WM_NCCTOAC"},
          {"WM_NCAUTILIDADANIOCONST", "WM_NCAUTIL"},    {"WM_NCINPCCOMPRACONST", "WM_NCINPCC"},
          {"WM_NCINPCVENTACONST", "WM_NCINPCV"}};
}

// The home's proportion of the price above the exempt UDIs, applied to cost
// and price. False when nothing is above it: the sale is exempt.
bool ApplyHomeProportion(Program& program) {
  store::ValueStore& v = program.values;
  const double price = v.GetNumber("WM_NPRECIOVENTA_1525");
  v.SetNumber("WM_NVTAORI", price);
  if (!v.GetLogical("WM_LEXENT")) {
    v.SetNumber("WM_NFACCAS", 1);
    return true;
  }
  const double excess = ROUND(price - kExemptUdis * v.GetNumber("WM_NVALUDI"), 4);
  if (excess <= 0) {
    program.ui.Info(
        "El precio de venta es menor a 1500000 udis. El calculo esta excento por articulo 109-15 a) de L.I.S.R.");
    return false;
  }
  // A price of 0 can only pass the UDIs with a negative UDI value; nothing
  // is then left to tax.
  const double proportion = price != 0 ? ROUND(excess / price, 8) : 0;
  v.SetNumber("WM_NFACCAS", proportion);
  program.ui.Info("Los valores se ajustaran a " + FormatPictureTrim(proportion * 100, "999.9999%"));
  v.SetNumber("WM_NCACOSTOCOMPRACONST", ROUND(v.GetNumber("WM_NCACOSTOCOMPRACONST") * proportion, 2));
  v.SetNumber("WM_NPRECIOVENTA_1525", ROUND(price * proportion, 2));
  return true;
}

}  // namespace

SaleCase::Spec ConstructionSaleSpec(const std::string& code) {
  return MakeSaleSpec(code, false, ConstructionValues(), ConstructionCutPairs(), DeductionFamily::kConstruction);
}

std::string ConstructionSaleTitle(const std::string& code) {
  return IsDeductionsCase(code) ? "Solo construccion con deducciones" : "Solo construccion sin deducciones";
}

bool CALCULASOLOCONSTRUCCION(Program& program, const std::string& code) {
  store::ValueStore& v = program.values;
  const bool with_deductions = code == kSoloConstruccionCon;
  ValuesBefore before(v);

  // 1. Results of an earlier press start again from 0.
  v.SetNumber("WM_NCCTOACTCONST_1538", 0);
  ZeroHeldExpenseResults(program, DeductionFamily::kConstruction);

  // 2. Only sales up to the edition year.
  const Date sale = v.GetDate("WM_DFVENTA");
  if (!SaleWithinEdition(program, sale)) return false;

  // 3. Years held, not yet capped.
  const Date acquisition = v.GetDate("WM_DCFCOMPRACONST");
  int years = YearsHeld(acquisition, sale);
  v.SetNumber("WM_NCANIOSCONST_1526", years);

  // 4. The non-taxed part of the operation comes off the captured amounts.
  const double cost_before = v.GetNumber("WM_NCACOSTOCOMPRACONST");
  const double price_before = v.GetNumber("WM_NPRECIOVENTA_1525");
  ApplyNonTaxed(v, "WM_NCACOSTOCOMPRACONST");
  ApplyNonTaxed(v, "WM_NPRECIOVENTA_1525");

  // 5. The seller's home: only the part of the price above 1,500,000 UDIs
  // is taxed, once per case. An exempt sale leaves everything as it was.
  const bool home = v.GetLogical("WM_LESCASA");
  if (home && !v.GetLogical("WM_LCALCAS") && !ApplyHomeProportion(program)) {
    v.SetNumber("WM_NCACOSTOCOMPRACONST", cost_before);
    v.SetNumber("WM_NPRECIOVENTA_1525", price_before);
    return false;
  }
  const double price = v.GetNumber("WM_NPRECIOVENTA_1525");

  // 6. Costs before 1993 are in old pesos.
  const double captured = v.GetNumber("WM_NCACOSTOCOMPRACONST");
  const double cost = InCurrentPesos(captured, acquisition);
  v.SetNumber("WM_NCCOSTOCOMPRACONST_1535", cost);

  // 7. 3 % a year over all the years held, never below 20 % of the cost.
  v.SetNumber("WM_NCANDEPCONST", years);
  double depreciated = cost - ROUND(years * 0.03 * cost, 2);
  const double least = ROUND(cost * 0.2, 2);
  if (depreciated < least) depreciated = least;
  v.SetNumber("WM_NCCTODEPCONST", depreciated);

  // 8. The factors, which see the uncapped years.
  const double adjustment = FACTORAJUSTE(program, years, sale);
  v.SetNumber("WM_NCFACAJUCONST", adjustment);
  const double inpc = FACTORINPC(program, acquisition, sale, "WM_NCINPCCOMPRACONST", "WM_NCINPCVENTACONST");
  v.SetNumber("WM_NCFACINPCCONST", inpc);
  const double best = BestFactor(adjustment, inpc);
  v.SetNumber("WM_NCMEJORFACTORCONST_1530", best);

  // 9. and 10. The updated cost, never under 10 % of the price.
  bool floor = false;
  const double updated = AtLeastTenPercent(ROUND(depreciated * best, 2), price, &floor);
  v.SetNumber("WM_NCCTOACTCONST_1538", updated);
  v.SetLogical("WLSETOMOEL10CONST", floor);

  // 11. Deductions and gain (sums not rounded). The entries and rows take
  // the non-taxed percentage and the home proportion as they are updated.
  const double deductions =
      with_deductions ? AddFamilyDeductions(program, DeductionFamily::kConstruction, updated, acquisition, sale)
                      : updated;
  const double gain = price - deductions;
  v.SetNumber("WM_NDEDACT_1559", deductions);
  v.SetNumber("WM_NUTILIDAD_1560", gain);

  // 12. and 13. The gain per year, over at most 20 years.
  if (years > kMaxYears) years = kMaxYears;
  v.SetNumber("WM_NCANIOSCONST_1526", years);
  v.SetNumber("WM_NCAUTILIDADANIOCONST", ROUND(gain / years, 2));

  // 14. Every seller's share of it; a home's consideration is the whole
  // price as captured.
  SellerShares shares;
  shares.sale = sale;
  shares.price = price;
  shares.gain = gain;
  shares.deductions = deductions;
  shares.years = years;
  shares.consideration = home ? v.GetNumber("WM_NVTAORI") : price;
  ShareAmongSellers(program, shares);

  // 15. The home proportion is now inside the amounts.
  if (home && !v.GetLogical("WM_LCALCAS")) v.SetLogical("WM_LCALCAS", true);

  // 16. The sheet; one whose figures do not fit refuses the calculation.
  const bool shown =
      with_deductions ? IMPRIMECALCULOCONSTRUCCIONCON(program) : IMPRIMECALCULOCONSTRUCCIONSIN(program);
  if (!shown) {
    before.Refuse();  // the sheet left AuxVen on its first record
    return false;
  }

  // 17. Calculated; the non-taxed percentage is now inside the amounts.
  v.SetLogical("WLYACALCULADO", true);
  if (v.GetNumber("WM_NTOTALEX") != 0 && !v.GetLogical("WM_LCALEX")) v.SetLogical("WM_LCALEX", true);
  if (xbase::Table* sellers = program.tables.Get("AuxVen")) sellers->GoTop();
  return true;
}

}  // namespace vadrel::app
