// The land-only sale calculation: the acquisition cost updated by the best
// factor (at least 10 % of the price), the gain spread over the years held
// and over the sellers, each seller's tax by type, and the sheet.

#include "enajena/land_sale.h"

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

}  // namespace

SaleCase::Spec LandSaleSpec(const std::string& code) {
  return MakeSaleSpec(code, true, LandValues(), LandCutPairs(), DeductionFamily::kLand);
}

std::string LandSaleTitle(const std::string& code) {
  return IsDeductionsCase(code) ? "Solo terreno con deduccion" : "Solo terreno sin deduccion";
}

bool CALCULASOLOTERRENO(Program& program, const std::string& code) {
  store::ValueStore& v = program.values;
  const bool with_deductions = code == kSoloTerrenoCon;
  ValuesBefore before(v);

  // 1. Results of an earlier press start again from 0.
  v.SetNumber("WM_NCTOACTTERR_1534", 0);
  ZeroHeldExpenseResults(program, DeductionFamily::kLand);

  // 2. Only sales up to the edition year.
  const Date sale = v.GetDate("WM_DFVENTA");
  if (!SaleWithinEdition(program, sale)) return false;

  // 3. The non-taxed part of the operation comes off the captured amounts.
  ApplyNonTaxed(v, "WM_NACOSTOCOMPRATERR");
  ApplyNonTaxed(v, "WM_NPRECIOVENTA_1525");
  const double price = v.GetNumber("WM_NPRECIOVENTA_1525");

  // 4. Costs before 1993 are in old pesos.
  const Date acquisition = v.GetDate("WM_DFCOMPRATERR");
  const double captured = v.GetNumber("WM_NACOSTOCOMPRATERR");
  const double cost = InCurrentPesos(captured, acquisition);
  v.SetNumber("WM_NCOSTOCOMPRATERR_1533", cost);

  // 5. and 6. Years held and the factors, which see the uncapped years.
  int years = YearsHeld(acquisition, sale);
  v.SetNumber("WM_NANIOSTERR_1526", years);
  const double adjustment = FACTORAJUSTE(program, years, sale);
  v.SetNumber("WM_NFACAJUTERR", adjustment);
  const double inpc = FACTORINPC(program, acquisition, sale, "WM_NINPCCOMPRATERR", "WM_NINPCVENTATERR");
  v.SetNumber("WM_NFACINPCTERR", inpc);
  const double best = BestFactor(adjustment, inpc);
  v.SetNumber("WM_NMEJORFACTORTERR_1527", best);

  // 7. and 8. The updated cost, never under 10 % of the price.
  bool floor = false;
  const double updated = AtLeastTenPercent(ROUND(cost * best, 2), price, &floor);
  v.SetNumber("WM_NCTOACTTERR_1534", updated);
  v.SetLogical("WLSETOMOEL10TERR", floor);

  // 9. Deductions and gain (sums not rounded).
  const double deductions =
      with_deductions ? AddFamilyDeductions(program, DeductionFamily::kLand, updated, acquisition, sale) : updated;
  const double gain = price - deductions;
  v.SetNumber("WM_NDEDACT_1559", deductions);
  v.SetNumber("WM_NUTILIDAD_1560", gain);

  // 10. and 11. The gain per year, over at most 20 years.
  if (years > kMaxYears) years = kMaxYears;
  v.SetNumber("WM_NANIOSTERR_1526", years);
  v.SetNumber("WM_NAUTILIDADANIOTERR", ROUND(gain / years, 2));

  // 12. Every seller's share of it; the consideration is that of the whole
  // sale when the land is an excess handed over by a combined case.
  SellerShares shares;
  shares.sale = sale;
  shares.price = price;
  shares.gain = gain;
  shares.deductions = deductions;
  shares.years = years;
  shares.consideration = v.GetNumber("WM_NDIF") != 0 ? v.GetNumber("WM_NCONSUP") : price;
  ShareAmongSellers(program, shares);

  // 13. The sheet; one whose figures do not fit refuses the calculation.
  const bool shown = with_deductions ? IMPRIMECALCULOTERRENOCON(program) : IMPRIMECALCULOTERRENOSIN(program);
  if (!shown) {
    before.Refuse();  // the sheet left AuxVen on its first record
    return false;
  }

  // 14. Calculated; the non-taxed percentage is now inside the amounts.
  v.SetLogical("WLYACALCULADO", true);
  if (v.GetNumber("WM_NTOTALEX") != 0 && !v.GetLogical("WM_LCALEX")) v.SetLogical("WM_LCALEX", true);
  if (xbase::Table* sellers = program.tables.Get("AuxVen")) sellers->GoTop();
  return true;
}

}  // namespace vadrel::app
