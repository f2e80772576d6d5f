// The land-only sale calculation: the acquisition cost updated by the best
// factor (at least 10 % of the price), the gain spread over the years held
// and over the sellers, each seller's tax by type, and the sheet.

#include "app/sale/sale_steps.h"
#include "core/xbase/table.h"
#include "core/store/alias_names.h"
#include "app/sale/land_sale.h"

#include "core/base/round.h"
#include "app/sale/deductions.h"
#include "app/sale/sale_cases.h"
#include "app/tax/update_factors.h"
#include "core/store/value_names.h"

namespace vadrel::app {

using store::Value;

std::vector<ValueDecl> LandValues() {
  const Date today = Today();
  return {
      {names::WM_DFCOMPRATERR, Value::FromDate(today)},
      {names::WM_NACOSTOCOMPRATERR, Value::Number(0)},
      {names::WM_NCOSTOCOMPRATERR_1533, Value::Number(0)},
      {names::WM_NANIOSTERR_1526, Value::Number(0)},
      {names::WM_NFACAJUTERR, Value::Number(0)},
      {names::WM_NFACINPCTERR, Value::Number(0)},
      {names::WM_NMEJORFACTORTERR_1527, Value::Text("")},
      {names::WM_NCTOACTTERR_1534, Value::Number(0)},
      {names::WM_NAUTILIDADANIOTERR, Value::Number(0)},
      {names::WM_NINPCCOMPRATERR, Value::Number(0)},
      {names::WM_NINPCVENTATERR, Value::Number(0)},
      {names::WLSETOMOEL10TERR, Value::Logical(false)},
  };
}

std::vector<CutPair> LandCutPairs() {
  return {{names::WM_DFCOMPRATERR, names::WM_DFCOMPR},          {names::WM_NACOSTOCOMPRATERR, names::WM_NACOSTO},
          {names::WM_NCOSTOCOMPRATERR_1533, names::WM_NCOSTOC}, {names::WM_NANIOSTERR_1526, names::WM_NANIOST},
          {names::WM_NFACAJUTERR, names::WM_NFACAJU},           {names::WM_NFACINPCTERR, names::WM_NFACINP},
          {names::WM_NMEJORFACTORTERR_1527, names::WM_NMEJORF}, {names::WM_NCTOACTTERR_1534, names::WM_NCTOACT},
          {names::WM_NAUTILIDADANIOTERR, names::WM_NAUTILI},    {names::WM_NINPCCOMPRATERR, names::WM_NINPCCO},
          {names::WM_NINPCVENTATERR, names::WM_NINPCVE}};
}

namespace {

const SaleCaseDescription& LandCase(bool with_deductions) {
  return *FindSaleCase(with_deductions ? kSoloTerrenoCon : kSoloTerrenoSin);
}

}  // namespace

SaleCase::Spec LandSaleSpec(const std::string& code) { return CaseSpec(LandCase(code == kSoloTerrenoCon)); }

std::string LandSaleTitle(const std::string& code) { return LandCase(IsDeductionsCase(code)).title; }

Status CalculateLandSale(Program& program, const LandSaleInput& in, bool with_deductions, LandSaleFigures* out) {
  LandSaleFigures f;
  // Costs before 1993 are in old pesos.
  f.cost = InCurrentPesos(in.captured_cost, in.acquisition);
  // Years held and the factors, which see the uncapped years.
  f.years_held = YearsHeld(in.acquisition, in.sale);
  VADREL_RETURN_IF_ERROR(LookUpFactors(program, f.years_held, in.acquisition, in.sale, &f.factors));
  // The updated cost, never under 10 % of the price.
  f.updated = AtLeastTenPercent(Round(f.cost * f.factors.best, 2), in.price, &f.floor);
  // Deductions and gain (sums not rounded).
  f.deductions = f.updated;
  if (with_deductions) {
    VADREL_RETURN_IF_ERROR(
        AddFamilyDeductions(program, DeductionFamily::kLand, f.updated, in.acquisition, in.sale, &f.deductions));
  }
  f.gain = in.price - f.deductions;
  // The gain per year, over at most 20 years.
  f.years = f.years_held > kMaxYearsOfGain ? kMaxYearsOfGain : f.years_held;
  f.gain_per_year = Round(f.gain / f.years, 2);
  *out = f;
  return Status::Ok();
}

bool CalculateLandOnlySale(Program& program, const std::string& code) {
  store::ValueStore& v = program.values;
  ValuesBefore before(v);
  const bool with_deductions = code == kSoloTerrenoCon;

  // 1. Results of an earlier press start again from 0.
  v.SetNumber(names::WM_NCTOACTTERR_1534, 0);
  ZeroHeldExpenseResults(program, DeductionFamily::kLand);

  // 2. Only sales up to the edition year.
  LandSaleInput in;
  in.sale = v.GetDate(names::WM_DFVENTA);
  if (!SaleWithinEdition(program, in.sale)) return false;

  // 3. The non-taxed part of the operation comes off the captured amounts.
  ApplyNonTaxed(v, names::WM_NACOSTOCOMPRATERR);
  ApplyNonTaxed(v, names::WM_NPRECIOVENTA_1525);
  in.acquisition = v.GetDate(names::WM_DFCOMPRATERR);
  in.captured_cost = v.GetNumber(names::WM_NACOSTOCOMPRATERR);
  in.price = v.GetNumber(names::WM_NPRECIOVENTA_1525);

  // 4. to 11.; a table that cannot be read stops the calculation with the
  // values as they were.
  LandSaleFigures f;
  if (const Status st = CalculateLandSale(program, in, with_deductions, &f); !st.ok()) {
    return StopCalculation(program, before, st);
  }
  v.SetNumber(names::WM_NCOSTOCOMPRATERR_1533, f.cost);
  v.SetNumber(names::WM_NFACAJUTERR, f.factors.adjustment);
  v.SetNumber(names::WM_NFACINPCTERR, f.factors.inpc);
  StoreIndices(v, f.factors, names::WM_NINPCCOMPRATERR, names::WM_NINPCVENTATERR);
  v.SetNumber(names::WM_NMEJORFACTORTERR_1527, f.factors.best);
  v.SetNumber(names::WM_NCTOACTTERR_1534, f.updated);
  v.SetLogical(names::WLSETOMOEL10TERR, f.floor);
  v.SetNumber(names::WM_NDEDACT_1559, f.deductions);
  v.SetNumber(names::WM_NUTILIDAD_1560, f.gain);
  v.SetNumber(names::WM_NANIOSTERR_1526, f.years);
  v.SetNumber(names::WM_NAUTILIDADANIOTERR, f.gain_per_year);

  // 12. Every seller's share of it; the consideration is that of the whole
  // sale when the land is an excess handed over by a combined case.
  SellerTerms terms = SellerTermsOf(v);
  terms.price = in.price;
  terms.gain = f.gain;
  terms.deductions = f.deductions;
  terms.years = f.years;
  terms.consideration = v.GetNumber(names::WM_NDIF) != 0 ? v.GetNumber(names::WM_NCONSUP) : in.price;
  if (const Status st = ShareAmongSellers(program, terms, in.sale); !st.ok()) {
    return StopCalculation(program, before, SharesRefusal(program, LandCase(with_deductions), st));
  }

  // 13. The sheet; 14. calculated, the non-taxed percentage now inside the
  // amounts.
  if (!ShowCaseSheet(program, LandCase(with_deductions))) {
    before.Refuse();
    // The sheet's box told why; where the sellers stand changes nothing on file.
    if (xbase::Table* sellers = program.tables.Get(aliases::AuxVen)) (void)sellers->GoTop();
    return false;
  }
  FinishCalculation(program);
  return true;
}

}  // namespace vadrel::app
