// The construction-only sale calculation: the cost depreciated 3 % a year
// (never below 20 %) before the best factor updates it, the home exemption
// over 1,500,000 UDIs taken as a proportion once, then the gain spread over
// the years and the sellers as in the land-only sale, and the sheet.

#include "app/sale/sale_steps.h"
#include "core/xbase/table.h"
#include "core/store/alias_names.h"
#include "app/sale/construction_sale.h"

#include "core/base/round.h"
#include "app/sale/deductions.h"
#include "app/sale/sale_cases.h"
#include "app/tax/update_factors.h"
#include "core/store/value_names.h"

namespace vadrel::app {

using store::Value;

std::vector<ValueDecl> ConstructionValues() {
  const Date today = Today();
  return {
      {names::WM_DCFCOMPRACONST, Value::FromDate(today)},
      {names::WM_NCACOSTOCOMPRACONST, Value::Number(0)},
      {names::WM_NCCOSTOCOMPRACONST_1535, Value::Number(0)},
      {names::WM_NCANIOSCONST_1526, Value::Number(0)},
      {names::WM_NCANDEPCONST, Value::Number(0)},
      {names::WM_NCCTODEPCONST, Value::Number(0)},
      {names::WM_NCFACAJUCONST, Value::Number(0)},
      {names::WM_NCFACINPCCONST, Value::Number(0)},
      {names::WM_NCMEJORFACTORCONST_1530, Value::Text("")},
      {names::WM_NCCTOACTCONST_1538, Value::Number(0)},
      {names::WM_NCAUTILIDADANIOCONST, Value::Number(0)},
      {names::WM_NCINPCCOMPRACONST, Value::Number(0)},
      {names::WM_NCINPCVENTACONST, Value::Number(0)},
      {names::WLSETOMOEL10CONST, Value::Logical(false)},
      {names::WM_LEXENT, Value::Logical(false)},
      {names::WM_NVALUDI, Value::Number(1)},
      {names::WM_NFACCAS, Value::Number(0)},
      {names::WM_NVTAORI, Value::Number(0)},
      {names::WLSALECALCULO, Value::Logical(false)},
  };
}

std::vector<CutPair> ConstructionCutPairs() {
  return {{names::WM_DCFCOMPRACONST, names::WM_DCFCOMP},          {names::WM_NCACOSTOCOMPRACONST, names::WM_NCACOST},
          {names::WM_NCCOSTOCOMPRACONST_1535, names::WM_NCCOSTO}, {names::WM_NCANIOSCONST_1526, names::WM_NCANIOS},
          {names::WM_NCANDEPCONST, names::WM_NCANDEP},            {names::WM_NCCTODEPCONST, names::WM_NCCTODE},
          {names::WM_NCFACAJUCONST, names::WM_NCFACAJ},           {names::WM_NCFACINPCCONST, names::WM_NCFACIN},
          {names::WM_NCMEJORFACTORCONST_1530, names::WM_NCMEJOR}, {names::WM_NCCTOACTCONST_1538, names::WM_NCCTOAC},
          {names::WM_NCAUTILIDADANIOCONST, names::WM_NCAUTIL},    {names::WM_NCINPCCOMPRACONST, names::WM_NCINPCC},
          {names::WM_NCINPCVENTACONST, names::WM_NCINPCV}};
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

Status UpdateConstructionCost(Program& program, double captured_cost, Date acquisition, Date sale,
                              ConstructionCost* out) {
  ConstructionCost c;
  // Costs before 1993 are in old pesos.
  c.pesos = InCurrentPesos(captured_cost, acquisition);
  // 3 % a year over all the years held, never below 20 % of the cost.
  c.years = YearsHeld(acquisition, sale);
  c.depreciated = Depreciated(c.pesos, c.years, DepreciationProduct::kYearsFirst);
  // The factors, which see the uncapped years.
  VADREL_RETURN_IF_ERROR(LookUpFactors(program, c.years, acquisition, sale, &c.factors));
  c.updated = Round(c.depreciated * c.factors.best, 2);
  *out = c;
  return Status::Ok();
}

Status CalculateConstructionSale(Program& program, const ConstructionSaleInput& in, bool with_deductions,
                                 ConstructionSaleFigures* out) {
  ConstructionSaleFigures f;
  VADREL_RETURN_IF_ERROR(UpdateConstructionCost(program, in.captured_cost, in.acquisition, in.sale, &f.cost));
  // The updated cost, never under 10 % of the price.
  f.updated = AtLeastTenPercent(f.cost.updated, in.price, &f.floor);
  // Deductions and gain (sums not rounded). The entries and rows take the
  // non-taxed percentage and the home proportion as they are updated.
  f.deductions = f.updated;
  if (with_deductions) {
    VADREL_RETURN_IF_ERROR(AddFamilyDeductions(program, DeductionFamily::kConstruction, f.updated, in.acquisition,
                                               in.sale, &f.deductions));
  }
  f.gain = in.price - f.deductions;
  // The gain per year, over at most 20 years.
  f.years = f.cost.years > kMaxYearsOfGain ? kMaxYearsOfGain : f.cost.years;
  f.gain_per_year = Round(f.gain / f.years, 2);
  *out = f;
  return Status::Ok();
}

bool CalculateConstructionOnlySale(Program& program, const std::string& code) {
  store::ValueStore& v = program.values;
  ValuesBefore before(v);
  const bool with_deductions = code == kSoloConstruccionCon;

  // 1. Results of an earlier press start again from 0.
  v.SetNumber(names::WM_NCCTOACTCONST_1538, 0);
  ZeroHeldExpenseResults(program, DeductionFamily::kConstruction);

  // 2. Only sales up to the edition year.
  ConstructionSaleInput in;
  in.sale = v.GetDate(names::WM_DFVENTA);
  if (!SaleWithinEdition(program, in.sale)) return false;

  // 3. Years held, not yet capped.
  in.acquisition = v.GetDate(names::WM_DCFCOMPRACONST);
  v.SetNumber(names::WM_NCANIOSCONST_1526, YearsHeld(in.acquisition, in.sale));

  // 4. The non-taxed part of the operation comes off the captured amounts.
  const std::vector<const char*> amounts = {names::WM_NCACOSTOCOMPRACONST, names::WM_NPRECIOVENTA_1525};
  CapturedAmounts captured(v, amounts);
  for (const char* name : amounts) ApplyNonTaxed(v, name);

  // 5. The seller's home: only the part of the price above 1,500,000 UDIs
  // is taxed, once per case. An exempt sale leaves everything as it was.
  const bool home = v.GetLogical(names::WM_LESCASA);
  if (home && !v.GetLogical(names::WM_LCALCAS) &&
      !ApplyHomeProportion(program, v.GetNumber(names::WM_NPRECIOVENTA_1525), amounts)) {
    captured.PutBack();
    return false;
  }
  in.captured_cost = v.GetNumber(names::WM_NCACOSTOCOMPRACONST);
  in.price = v.GetNumber(names::WM_NPRECIOVENTA_1525);

  // 6. to 13.; a table that cannot be read stops the calculation with the
  // values as they were.
  ConstructionSaleFigures f;
  if (const Status st = CalculateConstructionSale(program, in, with_deductions, &f); !st.ok()) {
    return StopCalculation(program, before, st);
  }
  v.SetNumber(names::WM_NCCOSTOCOMPRACONST_1535, f.cost.pesos);
  v.SetNumber(names::WM_NCANDEPCONST, f.cost.years);
  v.SetNumber(names::WM_NCCTODEPCONST, f.cost.depreciated);
  v.SetNumber(names::WM_NCFACAJUCONST, f.cost.factors.adjustment);
  v.SetNumber(names::WM_NCFACINPCCONST, f.cost.factors.inpc);
  StoreIndices(v, f.cost.factors, names::WM_NCINPCCOMPRACONST, names::WM_NCINPCVENTACONST);
  v.SetNumber(names::WM_NCMEJORFACTORCONST_1530, f.cost.factors.best);
  v.SetNumber(names::WM_NCCTOACTCONST_1538, f.updated);
  v.SetLogical(names::WLSETOMOEL10CONST, f.floor);
  v.SetNumber(names::WM_NDEDACT_1559, f.deductions);
  v.SetNumber(names::WM_NUTILIDAD_1560, f.gain);
  v.SetNumber(names::WM_NCANIOSCONST_1526, f.years);
  v.SetNumber(names::WM_NCAUTILIDADANIOCONST, f.gain_per_year);

  // 14. Every seller's share of it; a home's consideration is the whole
  // price as captured.
  SellerTerms terms = SellerTermsOf(v);
  terms.price = in.price;
  terms.gain = f.gain;
  terms.deductions = f.deductions;
  terms.years = f.years;
  terms.consideration = home ? v.GetNumber(names::WM_NVTAORI) : in.price;
  if (const Status st = ShareAmongSellers(program, terms, in.sale); !st.ok()) {
    return StopCalculation(program, before, SharesRefusal(program, ConstructionCase(with_deductions), st));
  }

  // 15. The home proportion is now inside the amounts.
  if (home && !v.GetLogical(names::WM_LCALCAS)) v.SetLogical(names::WM_LCALCAS, true);

  // 16. The sheet; 17. calculated, the non-taxed percentage now inside the
  // amounts.
  if (!ShowCaseSheet(program, ConstructionCase(with_deductions))) {
    before.Refuse();
    // The sheet's box told why; where the sellers stand changes nothing on file.
    if (xbase::Table* sellers = program.tables.Get(aliases::AuxVen)) (void)sellers->GoTop();
    return false;
  }
  FinishCalculation(program);
  return true;
}

}  // namespace vadrel::app
