// The construction-only sale calculation: the cost depreciated 3 % a year
// (never below 20 %) before the best factor updates it, the home exemption
// over 1,500,000 UDIs taken as a proportion once, then the gain spread over
// the years and the sellers as in the land-only sale, and the sheet.

#include "enajena/construction_sale.h"

#include "base/round.h"
#include "enajena/deductions.h"
#include "enajena/sale_cases.h"
#include "proccal/update_factors.h"

namespace vadrel::app {

using store::Value;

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

namespace {

const SaleCaseDescription& ConstructionCase(bool with_deductions) {
  return *FindSaleCase(with_deductions ? kSoloConstruccionCon : kSoloConstruccionSin);
}

}  // namespace

SaleCase::Spec ConstructionSaleSpec(const std::string& code) {
  return CaseSpec(ConstructionCase(code == kSoloConstruccionCon));
}

std::string ConstructionSaleTitle(const std::string& code) { return ConstructionCase(IsDeductionsCase(code)).title; }

ConstructionCost UpdateConstructionCost(Program& program, double captured_cost, Date acquisition, Date sale) {
  ConstructionCost c;
  // Costs before 1993 are in old pesos.
  c.pesos = InCurrentPesos(captured_cost, acquisition);
  // 3 % a year over all the years held, never below 20 % of the cost.
  c.years = YearsHeld(acquisition, sale);
  c.depreciated = Depreciated(c.pesos, c.years, DepreciationProduct::kYearsFirst);
  // The factors, which see the uncapped years.
  c.factors = LookUpFactors(program, c.years, acquisition, sale);
  c.updated = ROUND(c.depreciated * c.factors.best, 2);
  return c;
}

ConstructionSaleFigures CalculateConstructionSale(Program& program, const ConstructionSaleInput& in,
                                                  bool with_deductions) {
  ConstructionSaleFigures f;
  f.cost = UpdateConstructionCost(program, in.captured_cost, in.acquisition, in.sale);
  // The updated cost, never under 10 % of the price.
  f.updated = AtLeastTenPercent(f.cost.updated, in.price, &f.floor);
  // Deductions and gain (sums not rounded). The entries and rows take the
  // non-taxed percentage and the home proportion as they are updated.
  f.deductions =
      with_deductions
          ? AddFamilyDeductions(program, DeductionFamily::kConstruction, f.updated, in.acquisition, in.sale)
          : f.updated;
  f.gain = in.price - f.deductions;
  // The gain per year, over at most 20 years.
  f.years = f.cost.years > kMaxYearsOfGain ? kMaxYearsOfGain : f.cost.years;
  f.gain_per_year = ROUND(f.gain / f.years, 2);
  return f;
}

bool CALCULASOLOCONSTRUCCION(Program& program, const std::string& code) {
  store::ValueStore& v = program.values;
  const bool with_deductions = code == kSoloConstruccionCon;

  // 1. Results of an earlier press start again from 0.
  v.SetNumber("WM_NCCTOACTCONST_1538", 0);
  ZeroHeldExpenseResults(program, DeductionFamily::kConstruction);

  // 2. Only sales up to the edition year.
  ConstructionSaleInput in;
  in.sale = v.GetDate("WM_DFVENTA");
  if (!SaleWithinEdition(program, in.sale)) return false;

  // 3. Years held, not yet capped.
  in.acquisition = v.GetDate("WM_DCFCOMPRACONST");
  v.SetNumber("WM_NCANIOSCONST_1526", YearsHeld(in.acquisition, in.sale));

  // 4. The non-taxed part of the operation comes off the captured amounts.
  const std::vector<const char*> amounts = {"WM_NCACOSTOCOMPRACONST", "WM_NPRECIOVENTA_1525"};
  CapturedAmounts captured(v, amounts);
  for (const char* name : amounts) ApplyNonTaxed(v, name);

  // 5. The seller's home: only the part of the price above 1,500,000 UDIs
  // is taxed, once per case. An exempt sale leaves everything as it was.
  const bool home = v.GetLogical("WM_LESCASA");
  if (home && !v.GetLogical("WM_LCALCAS") &&
      !ApplyHomeProportion(program, v.GetNumber("WM_NPRECIOVENTA_1525"), amounts)) {
    captured.PutBack();
    return false;
  }
  in.captured_cost = v.GetNumber("WM_NCACOSTOCOMPRACONST");
  in.price = v.GetNumber("WM_NPRECIOVENTA_1525");

  // 6. to 13.
  const ConstructionSaleFigures f = CalculateConstructionSale(program, in, with_deductions);
  v.SetNumber("WM_NCCOSTOCOMPRACONST_1535", f.cost.pesos);
  v.SetNumber("WM_NCANDEPCONST", f.cost.years);
  v.SetNumber("WM_NCCTODEPCONST", f.cost.depreciated);
  v.SetNumber("WM_NCFACAJUCONST", f.cost.factors.adjustment);
  v.SetNumber("WM_NCFACINPCCONST", f.cost.factors.inpc);
  StoreIndices(v, f.cost.factors, "WM_NCINPCCOMPRACONST", "WM_NCINPCVENTACONST");
  v.SetNumber("WM_NCMEJORFACTORCONST_1530", f.cost.factors.best);
  v.SetNumber("WM_NCCTOACTCONST_1538", f.updated);
  v.SetLogical("WLSETOMOEL10CONST", f.floor);
  v.SetNumber("WM_NDEDACT_1559", f.deductions);
  v.SetNumber("WM_NUTILIDAD_1560", f.gain);
  v.SetNumber("WM_NCANIOSCONST_1526", f.years);
  v.SetNumber("WM_NCAUTILIDADANIOCONST", f.gain_per_year);

  // 14. Every seller's share of it; a home's consideration is the whole
  // price as captured.
  SellerTerms terms = SellerTermsOf(v);
  terms.price = in.price;
  terms.gain = f.gain;
  terms.deductions = f.deductions;
  terms.years = f.years;
  terms.consideration = home ? v.GetNumber("WM_NVTAORI") : in.price;
  ShareAmongSellers(program, terms, in.sale);

  // 15. The home proportion is now inside the amounts.
  if (home && !v.GetLogical("WM_LCALCAS")) v.SetLogical("WM_LCALCAS", true);

  // 16. The sheet; 17. calculated, the non-taxed percentage now inside the
  // amounts.
  ShowCaseSheet(program, ConstructionCase(with_deductions));
  FinishCalculation(program);
  return true;
}

}  // namespace vadrel::app
