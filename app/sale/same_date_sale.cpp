// Land and construction acquired together: the construction part is
// depreciated and both parts are updated by the factors of the one holding,
// the 10 % floor applies to their total, and the gain is spread over the
// years and the sellers as in the construction-only sale.

#include "app/sale/sale_steps.h"
#include "core/xbase/table.h"
#include "core/store/alias_names.h"
#include "app/sale/same_date_sale.h"

#include "core/base/round.h"
#include "app/sale/deductions.h"
#include "app/sale/sale_cases.h"
#include "app/tax/update_factors.h"
#include "core/store/value_names.h"

namespace vadrel::app {
namespace {

using store::Value;

// The values of the four cases but their costs as captured.
std::vector<ValueDecl> SameDateCommonValues() {
  const Date today = Today();
  return {
      {names::WM_DCFCOMPRA, Value::FromDate(today)},
      {names::WM_LEXENT, Value::Logical(false)},
      {names::WM_NVALUDI, Value::Number(1)},
      {names::WM_NANIOS_1526, Value::Number(0)},
      {names::WM_NCOSTOCOMPRA_1532, Value::Number(0)},
      {names::WM_NTCOSTOCOMPRATERR_1533, Value::Number(0)},
      {names::WM_NCCOSTOCOMPRACONST_1535, Value::Number(0)},
      {names::WM_NCANDEPCONST, Value::Number(0)},
      {names::WM_NCCTODEPCONST, Value::Number(0)},
      {names::WM_NCFACAJUCONST, Value::Number(0)},
      {names::WM_NTFACAJUTERR, Value::Number(0)},
      {names::WM_NCFACINPCCONST, Value::Number(0)},
      {names::WM_NTFACINPCTERR, Value::Number(0)},
      {names::WM_NCINPCCOMPRA, Value::Number(0)},
      {names::WM_NCINPCVENTA, Value::Number(0)},
      {names::WM_NCMEJORFACTORCONST_1530, Value::Text("")},
      {names::WM_NTMEJORFACTORTERR_1527, Value::Text("")},
      {names::WM_NCCTOACTCONST_1538, Value::Number(0)},
      {names::WM_NTCTOACTTERR_1534, Value::Number(0)},
      {names::WM_NTTCTOAJUTOTAL, Value::Number(0)},
      {names::WM_NCAUTILIDADANIO, Value::Number(0)},
      {names::WM_NVTAORI, Value::Number(0)},
      {names::WM_NFACCAS, Value::Number(0)},
      {names::WLSETOMOEL10, Value::Logical(false)},
      {names::WLSALECALCULO, Value::Logical(false)},
      {names::WM_NSUPTERR, Value::Number(0)},
      {names::WM_NSUPCONS, Value::Number(0)},
  };
}

std::vector<CutPair> SameDateCommonCutPairs() {
  return {{names::WM_DCFCOMPRA, names::WM_DCFCOMP},
          {names::WM_NCOSTOCOMPRA_1532, names::WM_NCOSTOC},
          {names::WM_NCINPCCOMPRA, names::WM_NCINPCC},
          {names::WM_NCINPCVENTA, names::WM_NCINPCV},
          {names::WM_NTCOSTOCOMPRATERR_1533, names::WM_NTCOSTO},
          {names::WM_NANIOS_1526, names::WM_NANIOS_},
          {names::WM_NTFACAJUTERR, names::WM_NTFACAJ},
          {names::WM_NTFACINPCTERR, names::WM_NTFACIN},
          {names::WM_NTMEJORFACTORTERR_1527, names::WM_NTMEJOR},
          {names::WM_NTCTOACTTERR_1534, names::WM_NTCTOAC},
          {names::WM_NCCOSTOCOMPRACONST_1535, names::WM_NCCOSTO},
          {names::WM_NCFACAJUCONST, names::WM_NCFACAJ},
          {names::WM_NCFACINPCCONST, names::WM_NCFACIN},
          {names::WM_NCMEJORFACTORCONST_1530, names::WM_NCMEJOR},
          {names::WM_NCCTOACTCONST_1538, names::WM_NCCTOAC},
          {names::WM_NTTCTOAJUTOTAL, names::WM_NTTCTOA},
          {names::WM_NCAUTILIDADANIO, names::WM_NCAUTIL},
          {names::WM_NCCTODEPCONST, names::WM_NCCTODE},
          {names::WM_NCANDEPCONST, names::WM_NCANDEP},
          {names::WM_NSUPTERR, names::WM_NSUPTER},
          {names::WM_NSUPCONS, names::WM_NSUPCON}};
}

// The common part of CALCULATERRCONSTMISMA8020 and CALCULATERRCONSTMISMA:
// split tells the 80/20 cases; sheet_code is the case whose sheet shows.
bool CalculateSameDate(Program& program, bool split, bool with_deductions, const char* sheet_code) {
  store::ValueStore& v = program.values;
  ValuesBefore before(v);

  // 1. Results of an earlier press start again from 0.
  v.SetNumber(names::WM_NCCTOACTCONST_1538, 0);
  v.SetNumber(names::WM_NTCTOACTTERR_1534, 0);
  ZeroHeldExpenseResults(program, DeductionFamily::kConstruction);
  ZeroHeldExpenseResults(program, DeductionFamily::kLand);

  // 2. Only sales up to the edition year.
  SameDateInput in;
  in.sale = v.GetDate(names::WM_DFVENTA);
  if (!SaleWithinEdition(program, in.sale)) return false;

  // 3. Years held, not yet capped.
  in.acquisition = v.GetDate(names::WM_DCFCOMPRA);
  v.SetNumber(names::WM_NANIOS_1526, YearsHeld(in.acquisition, in.sale));

  // 4. The non-taxed part of the operation comes off the captured amounts.
  std::vector<const char*> amounts = split ? std::vector<const char*>{names::WM_NCACOSTOCOMPRA}
                                           : std::vector<const char*>{names::WM_NCATCOSTOCOMPRA, names::WM_NCACCOSTOCOMPRA};
  amounts.push_back(names::WM_NPRECIOVENTA_1525);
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
  in.price = v.GetNumber(names::WM_NPRECIOVENTA_1525);

  // 6. Current pesos; the one total of the 80/20 cases is split after it
  // is converted, each part rounded on its own.
  if (split) {
    const double total = InCurrentPesos(v.GetNumber(names::WM_NCACOSTOCOMPRA), in.acquisition);
    v.SetNumber(names::WM_NCOSTOCOMPRA_1532, total);
    in.land_cost = Round(total * 0.2, 2);
    in.construction_cost = Round(total * 0.8, 2);
  } else {
    in.land_cost = InCurrentPesos(v.GetNumber(names::WM_NCATCOSTOCOMPRA), in.acquisition);
    in.construction_cost = InCurrentPesos(v.GetNumber(names::WM_NCACCOSTOCOMPRA), in.acquisition);
  }
  v.SetNumber(names::WM_NTCOSTOCOMPRATERR_1533, in.land_cost);
  v.SetNumber(names::WM_NCCOSTOCOMPRACONST_1535, in.construction_cost);

  // 7. to 12.; a table that cannot be read stops the calculation with the
  // values as they were.
  SameDateFigures f;
  if (const Status st = ComputeSameDateFigures(program, in, with_deductions, &f); !st.ok()) {
    return StopCalculation(program, before, st);
  }
  v.SetNumber(names::WM_NCANDEPCONST, f.years_held);
  v.SetNumber(names::WM_NCCTODEPCONST, f.depreciated);
  v.SetNumber(names::WM_NCFACAJUCONST, f.construction_factors.adjustment);
  v.SetNumber(names::WM_NTFACAJUTERR, f.land_factors.adjustment);
  v.SetNumber(names::WM_NCFACINPCCONST, f.construction_factors.inpc);
  v.SetNumber(names::WM_NTFACINPCTERR, f.land_factors.inpc);
  // Both INPC lookups fill the same two values.
  StoreIndices(v, f.construction_factors, names::WM_NCINPCCOMPRA, names::WM_NCINPCVENTA);
  StoreIndices(v, f.land_factors, names::WM_NCINPCCOMPRA, names::WM_NCINPCVENTA);
  v.SetNumber(names::WM_NCMEJORFACTORCONST_1530, f.construction_factors.best);
  v.SetNumber(names::WM_NTMEJORFACTORTERR_1527, f.land_factors.best);
  v.SetNumber(names::WM_NCCTOACTCONST_1538, f.construction_updated);
  v.SetNumber(names::WM_NTCTOACTTERR_1534, f.land_updated);
  v.SetNumber(names::WM_NTTCTOAJUTOTAL, f.total);
  v.SetLogical(names::WLSETOMOEL10, f.floor);
  v.SetNumber(names::WM_NDEDACT_1559, f.deductions);
  v.SetNumber(names::WM_NUTILIDAD_1560, f.gain);
  v.SetNumber(names::WM_NANIOS_1526, f.years);
  v.SetNumber(names::WM_NCAUTILIDADANIO, f.gain_per_year);

  // 13. Every seller's share of it; a home's consideration is the whole
  // price as captured.
  SellerTerms terms = SellerTermsOf(v);
  terms.price = in.price;
  terms.gain = f.gain;
  terms.deductions = f.deductions;
  terms.years = f.years;
  terms.consideration = home ? v.GetNumber(names::WM_NVTAORI) : in.price;
  if (const Status st = ShareAmongSellers(program, terms, in.sale); !st.ok()) {
    return StopCalculation(program, before, SharesRefusal(program, *FindSaleCase(sheet_code), st));
  }

  // 14. The home proportion is now inside the amounts.
  if (home && !v.GetLogical(names::WM_LCALCAS)) v.SetLogical(names::WM_LCALCAS, true);

  // 15. The sheet; 16. calculated, the non-taxed percentage now inside the
  // amounts.
  if (!ShowCaseSheet(program, *FindSaleCase(sheet_code))) {
    before.Refuse();
    // The sheet's box told why; where the sellers stand changes nothing on file.
    if (xbase::Table* sellers = program.tables.Get(aliases::AuxVen)) (void)sellers->GoTop();
    return false;
  }
  FinishCalculation(program);
  return true;
}

}  // namespace

std::vector<ValueDecl> SameDate8020Values() {
  std::vector<ValueDecl> values = SameDateCommonValues();
  values.insert(values.begin() + 1, {names::WM_NCACOSTOCOMPRA, Value::Number(0)});
  return values;
}

std::vector<ValueDecl> SameDateSeparateValues() {
  std::vector<ValueDecl> values = SameDateCommonValues();
  values.insert(values.begin() + 1, {{names::WM_NCATCOSTOCOMPRA, Value::Number(0)}, {names::WM_NCACCOSTOCOMPRA, Value::Number(0)}});
  return values;
}

std::vector<CutPair> SameDate8020CutPairs() {
  std::vector<CutPair> pairs = SameDateCommonCutPairs();
  pairs.push_back({names::WM_NCACOSTOCOMPRA, names::WM_NCACOST});
  return pairs;
}

std::vector<CutPair> SameDateSeparateCutPairs() {
  std::vector<CutPair> pairs = SameDateCommonCutPairs();
  pairs.push_back({names::WM_NCATCOSTOCOMPRA, names::WM_NCATCOS});
  pairs.push_back({names::WM_NCACCOSTOCOMPRA, names::WM_NCACCOS});
  return pairs;
}

Status ComputeSameDateFigures(Program& program, const SameDateInput& in, bool with_deductions, SameDateFigures* out) {
  SameDateFigures f;
  // The construction loses 3 % a year over all the years held.
  f.years_held = YearsHeld(in.acquisition, in.sale);
  f.depreciated = Depreciated(in.construction_cost, f.years_held, DepreciationProduct::kYearsFirst);

  // Each part looks its factors up, the adjustment factors first; with one
  // date both parts get the same ones.
  VADREL_RETURN_IF_ERROR(AdjustmentFactor(program, f.years_held, in.sale, &f.construction_factors.adjustment));
  VADREL_RETURN_IF_ERROR(AdjustmentFactor(program, f.years_held, in.sale, &f.land_factors.adjustment));
  VADREL_RETURN_IF_ERROR(ReadInpcFactor(program, in.acquisition, in.sale, &f.construction_factors));
  VADREL_RETURN_IF_ERROR(ReadInpcFactor(program, in.acquisition, in.sale, &f.land_factors));
  ChooseBestFactor(&f.construction_factors);
  ChooseBestFactor(&f.land_factors);

  // Both parts updated; the floor of 10 % of the price is on their total.
  f.construction_updated = Round(f.depreciated * f.construction_factors.best, 2);
  f.land_updated = Round(in.land_cost * f.land_factors.best, 2);
  f.total = AtLeastTenPercent(f.construction_updated + f.land_updated, in.price, &f.floor);

  // Deductions and gain (sums not rounded): the construction's ten
  // expenses, the land's ten, then the improvements of each.
  f.deductions = f.total;
  if (with_deductions) {
    ZeroUpdatedDeductions(program, DeductionFamily::kLand);
    ZeroUpdatedDeductions(program, DeductionFamily::kConstruction);
    VADREL_RETURN_IF_ERROR(UpdateOtherExpenses(program, DeductionFamily::kLand, in.acquisition, in.sale));
    VADREL_RETURN_IF_ERROR(UpdateImprovements(program, DeductionFamily::kLand));
    VADREL_RETURN_IF_ERROR(UpdateOtherExpenses(program, DeductionFamily::kConstruction, in.acquisition, in.sale));
    VADREL_RETURN_IF_ERROR(UpdateImprovements(program, DeductionFamily::kConstruction));
    for (DeductionFamily family : {DeductionFamily::kConstruction, DeductionFamily::kLand}) {
      for (const ExpenseEntry& entry : kEntriesByPayment)
        f.deductions += program.values.GetNumber(EntryValueName(family, entry, "NCA"));
    }
    f.deductions += SumImprovements(program, DeductionFamily::kLand);
    f.deductions += SumImprovements(program, DeductionFamily::kConstruction);
  }
  f.gain = in.price - f.deductions;

  // The gain per year, over at most 20 years.
  f.years = f.years_held > kMaxYearsOfGain ? kMaxYearsOfGain : f.years_held;
  f.gain_per_year = Round(f.gain / f.years, 2);
  *out = f;
  return Status::Ok();
}

bool CalculateSameDate8020Sale(Program& program, const std::string& code) {
  const bool with_deductions = code == kTerrConstMisma8020Con;
  return CalculateSameDate(program, true, with_deductions,
                           with_deductions ? kTerrConstMisma8020Con : kTerrConstMisma8020Sin);
}

bool CalculateSameDateSale(Program& program, const std::string& code) {
  const bool with_deductions = code == kTerrConstMismaCon;
  return CalculateSameDate(program, false, with_deductions, with_deductions ? kTerrConstMismaCon : kTerrConstMismaSin);
}

}  // namespace vadrel::app
