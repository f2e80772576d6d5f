// Land and construction acquired apart: each part with its own years,
// factors, floor, deductions and gain per year; the two gains per year meet
// only in each seller's joint yearly base.

#include "app/sale/sale_steps.h"
#include "core/xbase/table.h"
#include "core/store/alias_names.h"
#include "app/sale/separate_dates_sale.h"

#include "core/base/round.h"
#include "app/sale/deductions.h"
#include "app/sale/sale_cases.h"
#include "app/tax/update_factors.h"
#include "core/store/value_names.h"

namespace vadrel::app {

using store::Value;

std::vector<ValueDecl> SeparateDatesValues() {
  const Date today = Today();
  return {
      {names::WM_DTFCOMPRA, Value::FromDate(today)},
      {names::WM_NCATCOSTOCOMPRA, Value::Number(0)},
      {names::WM_DCFCOMPRA, Value::FromDate(today)},
      {names::WM_NCACCOSTOCOMPRA, Value::Number(0)},
      {names::WM_NPRECITERRENOVENTA, Value::Number(0)},
      {names::WM_LEXENT, Value::Logical(false)},
      {names::WM_NVALUDI, Value::Number(1)},
      {names::WM_NANIOS_1526, Value::Number(0)},
      {names::WM_NANIOSTERRENO, Value::Number(0)},
      {names::WM_NTCOSTOCOMPRATERR_1533, Value::Number(0)},
      {names::WM_NCCOSTOCOMPRACONST_1535, Value::Number(0)},
      {names::WM_NCANDEPCONST, Value::Number(0)},
      {names::WM_NCCTODEPCONST, Value::Number(0)},
      {names::WM_NTFACAJUTERR, Value::Number(0)},
      {names::WM_NCFACAJUCONST, Value::Number(0)},
      {names::WM_NTFACINPCTERR, Value::Number(0)},
      {names::WM_NCFACINPCCONST, Value::Number(0)},
      {names::WM_NTINPCCOMPRA, Value::Number(0)},
      {names::WM_NCINPCCOMPRA, Value::Number(0)},
      {names::WM_NCINPCVENTA, Value::Number(0)},
      {names::WM_NTMEJORFACTORTERR_1527, Value::Text("")},
      {names::WM_NCMEJORFACTORCONST_1530, Value::Text("")},
      {names::WM_NTCTOACTTERR_1534, Value::Number(0)},
      {names::WM_NCCTOACTCONST_1538, Value::Number(0)},
      {names::WM_NTTCTOAJUTOTAL, Value::Number(0)},
      {names::WM_NDEDATERRENO, Value::Number(0)},
      {names::WM_NDEDACONST, Value::Number(0)},
      {names::WM_NUTILTERRENO, Value::Number(0)},
      {names::WM_NUTILCONSTRUCCION, Value::Number(0)},
      {names::WM_NTAUTILIDADANIO, Value::Number(0)},
      {names::WM_NCAUTILIDADANIO, Value::Number(0)},
      {names::WM_NVTAORI, Value::Number(0)},
      {names::WM_NFACCAS, Value::Number(0)},
      {names::WLSETOMOEL10, Value::Logical(false)},
      {names::WLSALECALCULO, Value::Logical(false)},
      // Kept and saved, used by no calculation.
      {names::WM_NIMPANUAL, Value::Number(0)},
      {names::WM_NCOSTOCOMPRA_1532, Value::Number(0)},
      {names::WM_NSUPTERR, Value::Number(0)},
      {names::WM_NSUPCONS, Value::Number(0)},
  };
}

std::vector<CutPair> SeparateDatesCutPairs() {
  return {{names::WM_DCFCOMPRA, names::WM_DCFCOMP},
          {names::WM_NCATCOSTOCOMPRA, names::WM_NCATCOS},
          {names::WM_NCACCOSTOCOMPRA, names::WM_NCACCOS},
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
          {names::WM_NSUPCONS, names::WM_NSUPCON},
          {names::WM_DTFCOMPRA, names::WM_DTFCOMP},
          {names::WM_NPRECITERRENOVENTA, names::WM_NPRECIT},
          {names::WM_NTINPCCOMPRA, names::WM_NTINPCC},
          {names::WM_NANIOSTERRENO, names::WM_NANIOST},
          {names::WM_NDEDATERRENO, names::WM_NDEDATE},
          {names::WM_NDEDACONST, names::WM_NDEDACO},
          {names::WM_NUTILTERRENO, names::WM_NUTILTE},
          {names::WM_NUTILCONSTRUCCION, names::WM_NUTILCO},
          {names::WM_NTAUTILIDADANIO, names::WM_NTAUTIL},
          {names::WM_NIMPANUAL, names::WM_NIMPANU}};
}

namespace {

int Capped(int years) { return years > kMaxYearsOfGain ? kMaxYearsOfGain : years; }

// One part's updated cost, deductions and floor: the family's expenses and
// improvements added one by one onto it (not rounded) when with_deductions.
double PartDeductions(Program& program, DeductionFamily family, double updated, bool with_deductions) {
  if (!with_deductions) return updated;
  double sum = updated;
  for (const ExpenseEntry& entry : kEntriesByPayment)
    sum += program.values.GetNumber(EntryValueName(family, entry, "NCA"));
  return sum + SumImprovements(program, family);
}

}  // namespace

Status ComputeSeparateDatesFigures(Program& program, const SeparateDatesInput& in, bool with_deductions,
                                   SeparateDatesFigures* out) {
  SeparateDatesFigures f;
  f.construction_years_held = YearsHeld(in.construction_acquisition, in.sale);
  f.land_years_held = YearsHeld(in.land_acquisition, in.sale);

  // The construction loses 3 % a year over all its years.
  f.depreciated = Depreciated(in.construction_cost, f.construction_years_held, DepreciationProduct::kYearsFirst);

  // Each part's factors of its own years and date, the adjustment factors
  // first.
  VADREL_RETURN_IF_ERROR(
      AdjustmentFactor(program, f.construction_years_held, in.sale, &f.construction_factors.adjustment));
  VADREL_RETURN_IF_ERROR(AdjustmentFactor(program, f.land_years_held, in.sale, &f.land_factors.adjustment));
  VADREL_RETURN_IF_ERROR(ReadInpcFactor(program, in.construction_acquisition, in.sale, &f.construction_factors));
  VADREL_RETURN_IF_ERROR(ReadInpcFactor(program, in.land_acquisition, in.sale, &f.land_factors));
  ChooseBestFactor(&f.construction_factors);
  ChooseBestFactor(&f.land_factors);

  // Each part's updated cost, never under 10 % of its own price; only the
  // land's floor is reported.
  bool construction_floor = false;
  f.construction_updated = AtLeastTenPercent(Round(f.depreciated * f.construction_factors.best, 2),
                                             in.construction_price, &construction_floor);
  f.land_updated = AtLeastTenPercent(Round(in.land_cost * f.land_factors.best, 2), in.land_price, &f.land_floor);
  f.total = f.land_updated + f.construction_updated;

  f.construction_years = Capped(f.construction_years_held);
  f.land_years = Capped(f.land_years_held);

  // Deductions: each family against its own part's acquisition date.
  if (with_deductions) {
    ZeroUpdatedDeductions(program, DeductionFamily::kLand);
    ZeroUpdatedDeductions(program, DeductionFamily::kConstruction);
    VADREL_RETURN_IF_ERROR(UpdateOtherExpenses(program, DeductionFamily::kLand, in.land_acquisition, in.sale));
    VADREL_RETURN_IF_ERROR(UpdateImprovements(program, DeductionFamily::kLand));
    VADREL_RETURN_IF_ERROR(
        UpdateOtherExpenses(program, DeductionFamily::kConstruction, in.construction_acquisition, in.sale));
    VADREL_RETURN_IF_ERROR(UpdateImprovements(program, DeductionFamily::kConstruction));
  }
  f.land_deductions = PartDeductions(program, DeductionFamily::kLand, f.land_updated, with_deductions);
  f.construction_deductions =
      PartDeductions(program, DeductionFamily::kConstruction, f.construction_updated, with_deductions);

  // Each part's gain over its own (capped) years, and the two per year
  // together.
  f.land_gain = in.land_price - f.land_deductions;
  f.land_per_year = Round(f.land_gain / f.land_years, 2);
  f.construction_gain = in.construction_price - f.construction_deductions;
  f.construction_per_year = Round(f.construction_gain / f.construction_years, 2);
  f.joint_per_year = f.land_per_year + f.construction_per_year;
  *out = f;
  return Status::Ok();
}

bool CalculateSeparateDatesSale(Program& program, const std::string& code) {
  store::ValueStore& v = program.values;
  ValuesBefore before(v);
  const bool with_deductions = code == kTerrConstCon;

  // 1. Results of an earlier press start again from 0.
  v.SetNumber(names::WM_NCCTOACTCONST_1538, 0);
  v.SetNumber(names::WM_NTCTOACTTERR_1534, 0);
  ZeroHeldExpenseResults(program, DeductionFamily::kConstruction);
  ZeroHeldExpenseResults(program, DeductionFamily::kLand);

  // 2. Only sales up to the edition year.
  SeparateDatesInput in;
  in.sale = v.GetDate(names::WM_DFVENTA);
  if (!SaleWithinEdition(program, in.sale)) return false;

  // 3. Each part's years held, not yet capped.
  in.construction_acquisition = v.GetDate(names::WM_DCFCOMPRA);
  in.land_acquisition = v.GetDate(names::WM_DTFCOMPRA);
  v.SetNumber(names::WM_NANIOS_1526, YearsHeld(in.construction_acquisition, in.sale));
  v.SetNumber(names::WM_NANIOSTERRENO, YearsHeld(in.land_acquisition, in.sale));

  // 4. The non-taxed part of the operation comes off the four captured
  // amounts.
  const std::vector<const char*> amounts = {names::WM_NCATCOSTOCOMPRA, names::WM_NCACCOSTOCOMPRA, names::WM_NPRECITERRENOVENTA,
                                            names::WM_NPRECIOVENTA_1525};
  CapturedAmounts captured(v, amounts);
  for (const char* name : amounts) ApplyNonTaxed(v, name);

  // 5. The seller's home: the whole price, land and construction, against
  // the exempt UDIs; once per case. An exempt sale leaves everything as it
  // was.
  const bool home = v.GetLogical(names::WM_LESCASA);
  if (home && !v.GetLogical(names::WM_LCALCAS) &&
      !ApplyHomeProportion(program, v.GetNumber(names::WM_NPRECITERRENOVENTA) + v.GetNumber(names::WM_NPRECIOVENTA_1525),
                           amounts)) {
    captured.PutBack();
    return false;
  }
  in.land_price = v.GetNumber(names::WM_NPRECITERRENOVENTA);
  in.construction_price = v.GetNumber(names::WM_NPRECIOVENTA_1525);

  // 6. Current pesos, each part by its own date.
  in.land_cost = InCurrentPesos(v.GetNumber(names::WM_NCATCOSTOCOMPRA), in.land_acquisition);
  in.construction_cost = InCurrentPesos(v.GetNumber(names::WM_NCACCOSTOCOMPRA), in.construction_acquisition);
  v.SetNumber(names::WM_NTCOSTOCOMPRATERR_1533, in.land_cost);
  v.SetNumber(names::WM_NCCOSTOCOMPRACONST_1535, in.construction_cost);

  // 7. to 11.; a table that cannot be read stops the calculation with the
  // values as they were.
  SeparateDatesFigures f;
  if (const Status st = ComputeSeparateDatesFigures(program, in, with_deductions, &f); !st.ok()) {
    return StopCalculation(program, before, st);
  }
  v.SetNumber(names::WM_NCANDEPCONST, f.construction_years_held);
  v.SetNumber(names::WM_NCCTODEPCONST, f.depreciated);
  v.SetNumber(names::WM_NCFACAJUCONST, f.construction_factors.adjustment);
  v.SetNumber(names::WM_NTFACAJUTERR, f.land_factors.adjustment);
  v.SetNumber(names::WM_NCFACINPCCONST, f.construction_factors.inpc);
  v.SetNumber(names::WM_NTFACINPCTERR, f.land_factors.inpc);
  StoreIndices(v, f.construction_factors, names::WM_NCINPCCOMPRA, names::WM_NCINPCVENTA);
  // The land's sale index is the construction's: the same sale month.
  if (f.land_factors.acquisition_index) v.SetNumber(names::WM_NTINPCCOMPRA, *f.land_factors.acquisition_index);
  v.SetNumber(names::WM_NCMEJORFACTORCONST_1530, f.construction_factors.best);
  v.SetNumber(names::WM_NTMEJORFACTORTERR_1527, f.land_factors.best);
  v.SetNumber(names::WM_NCCTOACTCONST_1538, f.construction_updated);
  v.SetNumber(names::WM_NTCTOACTTERR_1534, f.land_updated);
  v.SetLogical(names::WLSETOMOEL10, f.land_floor);
  v.SetNumber(names::WM_NTTCTOAJUTOTAL, f.total);
  v.SetNumber(names::WM_NANIOS_1526, f.construction_years);
  v.SetNumber(names::WM_NANIOSTERRENO, f.land_years);
  v.SetNumber(names::WM_NDEDATERRENO, f.land_deductions);
  v.SetNumber(names::WM_NDEDACONST, f.construction_deductions);
  v.SetNumber(names::WM_NUTILTERRENO, f.land_gain);
  v.SetNumber(names::WM_NTAUTILIDADANIO, f.land_per_year);
  v.SetNumber(names::WM_NUTILCONSTRUCCION, f.construction_gain);
  v.SetNumber(names::WM_NCAUTILIDADANIO, f.construction_per_year);
  // Lives for the calculation and its sheet only: it is never saved.
  v.SetNumber(names::WM_NAUTILIDADANIO, f.joint_per_year);

  // 12. Every seller's share of the joint gain per year; a home's
  // consideration is the whole price as captured.
  const SellerTerms common = SellerTermsOf(v);
  ApartTerms terms;
  terms.kind = common.kind;
  terms.equal_shares = common.equal_shares;
  terms.count = common.count;
  terms.vat_base = common.vat_base;
  terms.vat = common.vat;
  terms.land_price = in.land_price;
  terms.construction_price = in.construction_price;
  terms.land_gain = f.land_gain;
  terms.construction_gain = f.construction_gain;
  terms.land_per_year = f.land_per_year;
  terms.construction_per_year = f.construction_per_year;
  terms.land_years = f.land_years;
  terms.construction_years = f.construction_years;
  terms.land_deductions = f.land_deductions;
  terms.construction_deductions = f.construction_deductions;
  terms.consideration = home ? v.GetNumber(names::WM_NVTAORI) : in.land_price + in.construction_price;
  if (const Status st = ShareAmongSellersApart(program, terms, in.sale); !st.ok()) {
    return StopCalculation(program, before,
                           SharesRefusal(program, *FindSaleCase(with_deductions ? kTerrConstCon : kTerrConstSin), st));
  }

  // 13. The home proportion is now inside the amounts.
  if (home && !v.GetLogical(names::WM_LCALCAS)) v.SetLogical(names::WM_LCALCAS, true);

  // 14. The sheet; 15. calculated, the non-taxed percentage now inside the
  // amounts.
  if (!ShowCaseSheet(program, *FindSaleCase(with_deductions ? kTerrConstCon : kTerrConstSin))) {
    before.Refuse();
    // The sheet's box told why; where the sellers stand changes nothing on file.
    if (xbase::Table* sellers = program.tables.Get(aliases::AuxVen)) (void)sellers->GoTop();
    return false;
  }
  v.Release(names::WM_NAUTILIDADANIO);
  FinishCalculation(program);
  return true;
}

}  // namespace vadrel::app
