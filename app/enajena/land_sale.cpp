// The land-only sale calculation: the acquisition cost updated by the best
// factor (at least 10 % of the price), the gain spread over the years held
// and over the sellers, each seller's tax by type, and the sheet.

#include "enajena/land_sale.h"

#include "base/round.h"
#include "enajena/deductions.h"
#include "enajena/sale_cases.h"
#include "proccal/update_factors.h"

namespace vadrel::app {

using store::Value;

std::vector<ValueDecl> LandValues() {
  const Date today = Today();
  return {
      {"WM_DFCOMPRATERR", Value::FromDate(today)},
      {"WM_NACOSTOCOMPRATERR", Value::Number(0)},
      {"WM_NCOSTOCOMPRATERR_1533", Value::Number(0)},
      {"WM_NANIOSTERR_1526", Value::Number(0)},
      {"WM_NFACAJUTERR", Value::Number(0)},
      {"WM_NFACINPCTERR", Value::Number(0)},
      {"WM_NMEJORFACTORTERR_1527", Value::Text("")},
      {"WM_NCTOACTTERR_1534", Value::Number(0)},
      {"WM_NAUTILIDADANIOTERR", Value::Number(0)},
      {"WM_NINPCCOMPRATERR", Value::Number(0)},
      {"WM_NINPCVENTATERR", Value::Number(0)},
      {"WLSETOMOEL10TERR", Value::Logical(false)},
  };
}

std::vector<CutPair> LandCutPairs() {
  return {{"WM_DFCOMPRATERR", "WM_DFCOMPR"},          {"WM_NACOSTOCOMPRATERR", "WM_NACOSTO"},
          {"WM_NCOSTOCOMPRATERR_1533", "WM_NCOSTOC"}, {"WM_NANIOSTERR_1526", "WM_NANIOST"},
          {"WM_NFACAJUTERR", "WM_NFACAJU"},           {"WM_NFACINPCTERR", "WM_NFACINP"},
          {"WM_NMEJORFACTORTERR_1527", "WM_NMEJORF"}, {"WM_NCTOACTTERR_1534", "WM_NCTOACT"},
          {"WM_NAUTILIDADANIOTERR", "WM_NAUTILI"},    {"WM_NINPCCOMPRATERR", "WM_NINPCCO"},
          {"WM_NINPCVENTATERR", "WM_NINPCVE"}};
}

namespace {

const SaleCaseDescription& LandCase(bool with_deductions) {
  return *FindSaleCase(with_deductions ? kSoloTerrenoCon : kSoloTerrenoSin);
}

}  // namespace

SaleCase::Spec LandSaleSpec(const std::string& code) { return CaseSpec(LandCase(code == kSoloTerrenoCon)); }

std::string LandSaleTitle(const std::string& code) { return LandCase(IsDeductionsCase(code)).title; }

LandSaleFigures CalculateLandSale(Program& program, const LandSaleInput& in, bool with_deductions) {
  LandSaleFigures f;
  // Costs before 1993 are in old pesos.
  f.cost = InCurrentPesos(in.captured_cost, in.acquisition);
  // Years held and the factors, which see the uncapped years.
  f.years_held = YearsHeld(in.acquisition, in.sale);
  f.factors = LookUpFactors(program, f.years_held, in.acquisition, in.sale);
  // The updated cost, never under 10 % of the price.
  f.updated = AtLeastTenPercent(ROUND(f.cost * f.factors.best, 2), in.price, &f.floor);
  // Deductions and gain (sums not rounded).
  f.deductions = with_deductions
                     ? AddFamilyDeductions(program, DeductionFamily::kLand, f.updated, in.acquisition, in.sale)
                     : f.updated;
  f.gain = in.price - f.deductions;
  // The gain per year, over at most 20 years.
  f.years = f.years_held > kMaxYearsOfGain ? kMaxYearsOfGain : f.years_held;
  f.gain_per_year = ROUND(f.gain / f.years, 2);
  return f;
}

bool CALCULASOLOTERRENO(Program& program, const std::string& code) {
  store::ValueStore& v = program.values;
  const bool with_deductions = code == kSoloTerrenoCon;

  // 1. Results of an earlier press start again from 0.
  v.SetNumber("WM_NCTOACTTERR_1534", 0);
  ZeroHeldExpenseResults(program, DeductionFamily::kLand);

  // 2. Only sales up to the edition year.
  LandSaleInput in;
  in.sale = v.GetDate("WM_DFVENTA");
  if (!SaleWithinEdition(program, in.sale)) return false;

  // 3. The non-taxed part of the operation comes off the captured amounts.
  ApplyNonTaxed(v, "WM_NACOSTOCOMPRATERR");
  ApplyNonTaxed(v, "WM_NPRECIOVENTA_1525");
  in.acquisition = v.GetDate("WM_DFCOMPRATERR");
  in.captured_cost = v.GetNumber("WM_NACOSTOCOMPRATERR");
  in.price = v.GetNumber("WM_NPRECIOVENTA_1525");

  // 4. to 11.
  const LandSaleFigures f = CalculateLandSale(program, in, with_deductions);
  v.SetNumber("WM_NCOSTOCOMPRATERR_1533", f.cost);
  v.SetNumber("WM_NFACAJUTERR", f.factors.adjustment);
  v.SetNumber("WM_NFACINPCTERR", f.factors.inpc);
  StoreIndices(v, f.factors, "WM_NINPCCOMPRATERR", "WM_NINPCVENTATERR");
  v.SetNumber("WM_NMEJORFACTORTERR_1527", f.factors.best);
  v.SetNumber("WM_NCTOACTTERR_1534", f.updated);
  v.SetLogical("WLSETOMOEL10TERR", f.floor);
  v.SetNumber("WM_NDEDACT_1559", f.deductions);
  v.SetNumber("WM_NUTILIDAD_1560", f.gain);
  v.SetNumber("WM_NANIOSTERR_1526", f.years);
  v.SetNumber("WM_NAUTILIDADANIOTERR", f.gain_per_year);

  // 12. Every seller's share of it; the consideration is that of the whole
  // sale when the land is an excess handed over by a combined case.
  SellerTerms terms = SellerTermsOf(v);
  terms.price = in.price;
  terms.gain = f.gain;
  terms.deductions = f.deductions;
  terms.years = f.years;
  terms.consideration = v.GetNumber("WM_NDIF") != 0 ? v.GetNumber("WM_NCONSUP") : in.price;
  ShareAmongSellers(program, terms, in.sale);

  // 13. The sheet; 14. calculated, the non-taxed percentage now inside the
  // amounts.
  ShowCaseSheet(program, LandCase(with_deductions));
  FinishCalculation(program);
  return true;
}

}  // namespace vadrel::app
