// Land and construction acquired together: the construction part is
// depreciated and both parts are updated by the factors of the one holding,
// the 10 % floor applies to their total, and the gain is spread over the
// years and the sellers as in the construction-only sale.

#include "enajena/same_date_sale.h"

#include "base/round.h"
#include "enajena/deductions.h"
#include "enajena/sale_cases.h"
#include "proccal/update_factors.h"

namespace vadrel::app {
namespace {

using store::Value;

// The values of the four cases but their costs as captured.
std::vector<ValueDecl> SameDateCommonValues() {
  const Date today = Today();
  return {
      {"WM_DCFCOMPRA", Value::FromDate(today)},
      {"WM_LEXENT", Value::Logical(false)},
      {"WM_NVALUDI", Value::Number(1)},
      {"WM_NANIOS_1526", Value::Number(0)},
      {"WM_NCOSTOCOMPRA_1532", Value::Number(0)},
      {"WM_NTCOSTOCOMPRATERR_1533", Value::Number(0)},
      {"WM_NCCOSTOCOMPRACONST_1535", Value::Number(0)},
      {"WM_NCANDEPCONST", Value::Number(0)},
      {"WM_NCCTODEPCONST", Value::Number(0)},
      {"WM_NCFACAJUCONST", Value::Number(0)},
      {"WM_NTFACAJUTERR", Value::Number(0)},
      {"WM_NCFACINPCCONST", Value::Number(0)},
      {"WM_NTFACINPCTERR", Value::Number(0)},
      {"WM_NCINPCCOMPRA", Value::Number(0)},
      {"WM_NCINPCVENTA", Value::Number(0)},
      {"WM_NCMEJORFACTORCONST_1530", Value::Text("")},
      {"WM_NTMEJORFACTORTERR_1527", Value::Text("")},
      {"WM_NCCTOACTCONST_1538", Value::Number(0)},
      {"WM_NTCTOACTTERR_1534", Value::Number(0)},
      {"WM_NTTCTOAJUTOTAL", Value::Number(0)},
      {"WM_NCAUTILIDADANIO", Value::Number(0)},
      {"WM_NVTAORI", Value::Number(0)},
      {"WM_NFACCAS", Value::Number(0)},
      {"WLSETOMOEL10", Value::Logical(false)},
      {"WLSALECALCULO", Value::Logical(false)},
      {"WM_NSUPTERR", Value::Number(0)},
      {"WM_NSUPCONS", Value::Number(0)},
  };
}

std::vector<CutPair> SameDateCommonCutPairs() {
  return {{"WM_DCFCOMPRA", "WM_DCFCOMP"},
          {"WM_NCOSTOCOMPRA_1532", "WM_NCOSTOC"},
          {"WM_NCINPCCOMPRA", "WM_NCINPCC"},
          {"WM_NCINPCVENTA", "WM_NCINPCV"},
          {"WM_NTCOSTOCOMPRATERR_1533", "WM_NTCOSTO"},
          {"WM_NANIOS_1526", "WM_NANIOS_"},
          {"WM_NTFACAJUTERR", "WM_NTFACAJ"},
          {"WM_NTFACINPCTERR", "WM_NTFACIN"},
          {"WM_NTMEJORFACTORTERR_1527", "WM_NTMEJOR"},
          {"WM_NTCTOACTTERR_1534", "WM_NTCTOAC"},
          {"WM_NCCOSTOCOMPRACONST_1535", "WM_NCCOSTO"},
          {"WM_NCFACAJUCONST", "WM_NCFACAJ"},
          {"WM_NCFACINPCCONST", "WM_NCFACIN"},
          {"WM_NCMEJORFACTORCONST_1530", "WM_NCMEJOR"},
          {"WM_NCCTOACTCONST_1538", "WM_NCCTOAC"},
          {"WM_NTTCTOAJUTOTAL", "WM_NTTCTOA"},
          {"WM_NCAUTILIDADANIO", "WM_NCAUTIL"},
          {"WM_NCCTODEPCONST", "WM_NCCTODE"},
          {"WM_NCANDEPCONST", "WM_NCANDEP"},
          {"WM_NSUPTERR", "WM_NSUPTER"},
          {"WM_NSUPCONS", "WM_NSUPCON"}};
}

// The common part of CALCULATERRCONSTMISMA8020 and CALCULATERRCONSTMISMA:
// split tells the 80/20 cases; sheet_code is the case whose sheet shows.
bool CalculateSameDate(Program& program, bool split, bool with_deductions, const char* sheet_code) {
  store::ValueStore& v = program.values;

  // 1. Results of an earlier press start again from 0.
  v.SetNumber("WM_NCCTOACTCONST_1538", 0);
  v.SetNumber("WM_NTCTOACTTERR_1534", 0);
  ZeroHeldExpenseResults(program, DeductionFamily::kConstruction);
  ZeroHeldExpenseResults(program, DeductionFamily::kLand);

  // 2. Only sales up to the edition year.
  SameDateInput in;
  in.sale = v.GetDate("WM_DFVENTA");
  if (!SaleWithinEdition(program, in.sale)) return false;

  // 3. Years held, not yet capped.
  in.acquisition = v.GetDate("WM_DCFCOMPRA");
  v.SetNumber("WM_NANIOS_1526", YearsHeld(in.acquisition, in.sale));

  // 4. The non-taxed part of the operation comes off the captured amounts.
  std::vector<const char*> amounts = split ? std::vector<const char*>{"WM_NCACOSTOCOMPRA"}
                                           : std::vector<const char*>{"WM_NCATCOSTOCOMPRA", "WM_NCACCOSTOCOMPRA"};
  amounts.push_back("WM_NPRECIOVENTA_1525");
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
  in.price = v.GetNumber("WM_NPRECIOVENTA_1525");

  // 6. Current pesos; the one total of the 80/20 cases is split after it
  // is converted, each part rounded on its own.
  if (split) {
    const double total = InCurrentPesos(v.GetNumber("WM_NCACOSTOCOMPRA"), in.acquisition);
    v.SetNumber("WM_NCOSTOCOMPRA_1532", total);
    in.land_cost = ROUND(total * 0.2, 2);
    in.construction_cost = ROUND(total * 0.8, 2);
  } else {
    in.land_cost = InCurrentPesos(v.GetNumber("WM_NCATCOSTOCOMPRA"), in.acquisition);
    in.construction_cost = InCurrentPesos(v.GetNumber("WM_NCACCOSTOCOMPRA"), in.acquisition);
  }
  v.SetNumber("WM_NTCOSTOCOMPRATERR_1533", in.land_cost);
  v.SetNumber("WM_NCCOSTOCOMPRACONST_1535", in.construction_cost);

  // 7. to 12.
  const SameDateFigures f = ComputeSameDateFigures(program, in, with_deductions);
  v.SetNumber("WM_NCANDEPCONST", f.years_held);
  v.SetNumber("WM_NCCTODEPCONST", f.depreciated);
  v.SetNumber("WM_NCFACAJUCONST", f.construction_factors.adjustment);
  v.SetNumber("WM_NTFACAJUTERR", f.land_factors.adjustment);
  v.SetNumber("WM_NCFACINPCCONST", f.construction_factors.inpc);
  v.SetNumber("WM_NTFACINPCTERR", f.land_factors.inpc);
  // Both INPC lookups fill the same two values.
  StoreIndices(v, f.construction_factors, "WM_NCINPCCOMPRA", "WM_NCINPCVENTA");
  StoreIndices(v, f.land_factors, "WM_NCINPCCOMPRA", "WM_NCINPCVENTA");
  v.SetNumber("WM_NCMEJORFACTORCONST_1530", f.construction_factors.best);
  v.SetNumber("WM_NTMEJORFACTORTERR_1527", f.land_factors.best);
  v.SetNumber("WM_NCCTOACTCONST_1538", f.construction_updated);
  v.SetNumber("WM_NTCTOACTTERR_1534", f.land_updated);
  v.SetNumber("WM_NTTCTOAJUTOTAL", f.total);
  v.SetLogical("WLSETOMOEL10", f.floor);
  v.SetNumber("WM_NDEDACT_1559", f.deductions);
  v.SetNumber("WM_NUTILIDAD_1560", f.gain);
  v.SetNumber("WM_NANIOS_1526", f.years);
  v.SetNumber("WM_NCAUTILIDADANIO", f.gain_per_year);

  // 13. Every seller's share of it; a home's consideration is the whole
  // price as captured.
  SellerTerms terms = SellerTermsOf(v);
  terms.price = in.price;
  terms.gain = f.gain;
  terms.deductions = f.deductions;
  terms.years = f.years;
  terms.consideration = home ? v.GetNumber("WM_NVTAORI") : in.price;
  ShareAmongSellers(program, terms, in.sale);

  // 14. The home proportion is now inside the amounts.
  if (home && !v.GetLogical("WM_LCALCAS")) v.SetLogical("WM_LCALCAS", true);

  // 15. The sheet; 16. calculated, the non-taxed percentage now inside the
  // amounts.
  ShowCaseSheet(program, *FindSaleCase(sheet_code));
  FinishCalculation(program);
  return true;
}

}  // namespace

std::vector<ValueDecl> SameDate8020Values() {
  std::vector<ValueDecl> values = SameDateCommonValues();
  values.insert(values.begin() + 1, {"WM_NCACOSTOCOMPRA", Value::Number(0)});
  return values;
}

std::vector<ValueDecl> SameDateSeparateValues() {
  std::vector<ValueDecl> values = SameDateCommonValues();
  values.insert(values.begin() + 1, {{"WM_NCATCOSTOCOMPRA", Value::Number(0)}, {"WM_NCACCOSTOCOMPRA", Value::Number(0)}});
  return values;
}

std::vector<CutPair> SameDate8020CutPairs() {
  std::vector<CutPair> pairs = SameDateCommonCutPairs();
  pairs.push_back({"WM_NCACOSTOCOMPRA", "WM_NCACOST"});
  return pairs;
}

std::vector<CutPair> SameDateSeparateCutPairs() {
  std::vector<CutPair> pairs = SameDateCommonCutPairs();
  pairs.push_back({"WM_NCATCOSTOCOMPRA", "WM_NCATCOS"});
  pairs.push_back({"WM_NCACCOSTOCOMPRA", "WM_NCACCOS"});
  return pairs;
}

SameDateFigures ComputeSameDateFigures(Program& program, const SameDateInput& in, bool with_deductions) {
  SameDateFigures f;
  // The construction loses 3 % a year over all the years held.
  f.years_held = YearsHeld(in.acquisition, in.sale);
  f.depreciated = Depreciated(in.construction_cost, f.years_held, DepreciationProduct::kYearsFirst);

  // Each part looks its factors up, the adjustment factors first; with one
  // date both parts get the same ones.
  f.construction_factors.adjustment = FACTORAJUSTE(program, f.years_held, in.sale);
  f.land_factors.adjustment = FACTORAJUSTE(program, f.years_held, in.sale);
  ReadInpcFactor(program, in.acquisition, in.sale, &f.construction_factors);
  ReadInpcFactor(program, in.acquisition, in.sale, &f.land_factors);
  ChooseBestFactor(&f.construction_factors);
  ChooseBestFactor(&f.land_factors);

  // Both parts updated; the floor of 10 % of the price is on their total.
  f.construction_updated = ROUND(f.depreciated * f.construction_factors.best, 2);
  f.land_updated = ROUND(in.land_cost * f.land_factors.best, 2);
  f.total = AtLeastTenPercent(f.construction_updated + f.land_updated, in.price, &f.floor);

  // Deductions and gain (sums not rounded): the construction's ten
  // expenses, the land's ten, then the improvements of each.
  f.deductions = f.total;
  if (with_deductions) {
    ZeroUpdatedDeductions(program, DeductionFamily::kLand);
    ZeroUpdatedDeductions(program, DeductionFamily::kConstruction);
    UpdateOtherExpenses(program, DeductionFamily::kLand, in.acquisition, in.sale);
    UpdateImprovements(program, DeductionFamily::kLand);
    UpdateOtherExpenses(program, DeductionFamily::kConstruction, in.acquisition, in.sale);
    UpdateImprovements(program, DeductionFamily::kConstruction);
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
  f.gain_per_year = ROUND(f.gain / f.years, 2);
  return f;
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
