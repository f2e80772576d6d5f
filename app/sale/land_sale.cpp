// The land-only sale calculation: the acquisition cost updated by the best
// factor (at least 10 % of the price), the gain spread over the years held
// and over the sellers, each seller's tax by type, and the sheet.

#include "app/sale/land_sale.h"

#include "core/base/round.h"
#include "app/sale/deductions.h"
#include "app/sale/sale_sheet.h"
#include "app/sale/sale_steps.h"
#include "app/tax/update_factors.h"
#include "core/xbase/table.h"
#include "core/store/value_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

using store::Value;

constexpr int kMaxYears = 20;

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

}  // namespace

SaleCase::Spec LandSaleSpec(const std::string& code) {
  return MakeSaleSpec(code, true, LandValues(), LandCutPairs(), DeductionFamily::kLand);
}

std::string LandSaleTitle(const std::string& code) {
  return IsDeductionsCase(code) ? "Solo terreno con deduccion" : "Solo terreno sin deduccion";
}

bool CalculateLandOnlySale(Program& program, const std::string& code) {
  store::ValueStore& v = program.values;
  const bool with_deductions = code == kSoloTerrenoCon;

  // 1. Results of an earlier press start again from 0.
  v.SetNumber(names::WM_NCTOACTTERR_1534, 0);
  ZeroHeldExpenseResults(program, DeductionFamily::kLand);

  // 2. Only sales up to the edition year.
  const Date sale = v.GetDate(names::WM_DFVENTA);
  if (!SaleWithinEdition(program, sale)) return false;

  // 3. The non-taxed part of the operation comes off the captured amounts.
  ApplyNonTaxed(v, names::WM_NACOSTOCOMPRATERR);
  ApplyNonTaxed(v, names::WM_NPRECIOVENTA_1525);
  const double price = v.GetNumber(names::WM_NPRECIOVENTA_1525);

  // 4. Costs before 1993 are in old pesos.
  const Date acquisition = v.GetDate(names::WM_DFCOMPRATERR);
  const double captured = v.GetNumber(names::WM_NACOSTOCOMPRATERR);
  const double cost = InCurrentPesos(captured, acquisition);
  v.SetNumber(names::WM_NCOSTOCOMPRATERR_1533, cost);

  // 5. and 6. Years held and the factors, which see the uncapped years.
  int years = YearsHeld(acquisition, sale);
  v.SetNumber(names::WM_NANIOSTERR_1526, years);
  const double adjustment = AdjustmentFactor(program, years, sale);
  v.SetNumber(names::WM_NFACAJUTERR, adjustment);
  const double inpc = InpcUpdateFactor(program, acquisition, sale, names::WM_NINPCCOMPRATERR, names::WM_NINPCVENTATERR);
  v.SetNumber(names::WM_NFACINPCTERR, inpc);
  const double best = BestFactor(adjustment, inpc);
  v.SetNumber(names::WM_NMEJORFACTORTERR_1527, best);

  // 7. and 8. The updated cost, never under 10 % of the price.
  bool floor = false;
  const double updated = AtLeastTenPercent(Round(cost * best, 2), price, &floor);
  v.SetNumber(names::WM_NCTOACTTERR_1534, updated);
  v.SetLogical(names::WLSETOMOEL10TERR, floor);

  // 9. Deductions and gain (sums not rounded).
  const double deductions =
      with_deductions ? AddFamilyDeductions(program, DeductionFamily::kLand, updated, acquisition, sale) : updated;
  const double gain = price - deductions;
  v.SetNumber(names::WM_NDEDACT_1559, deductions);
  v.SetNumber(names::WM_NUTILIDAD_1560, gain);

  // 10. and 11. The gain per year, over at most 20 years.
  if (years > kMaxYears) years = kMaxYears;
  v.SetNumber(names::WM_NANIOSTERR_1526, years);
  v.SetNumber(names::WM_NAUTILIDADANIOTERR, Round(gain / years, 2));

  // 12. Every seller's share of it; the consideration is that of the whole
  // sale when the land is an excess handed over by a combined case.
  SellerShares shares;
  shares.sale = sale;
  shares.price = price;
  shares.gain = gain;
  shares.deductions = deductions;
  shares.years = years;
  shares.consideration = v.GetNumber(names::WM_NDIF) != 0 ? v.GetNumber(names::WM_NCONSUP) : price;
  ShareAmongSellers(program, shares);

  // 13. The sheet.
  if (with_deductions) {
    LandSaleSheetWithDeductions(program);
  } else {
    LandSaleSheet(program);
  }

  // 14. Calculated; the non-taxed percentage is now inside the amounts.
  v.SetLogical(names::WLYACALCULADO, true);
  if (v.GetNumber(names::WM_NTOTALEX) != 0 && !v.GetLogical(names::WM_LCALEX)) v.SetLogical(names::WM_LCALEX, true);
  if (xbase::Table* sellers = program.tables.Get(aliases::AuxVen)) sellers->GoTop();
  return true;
}

}  // namespace vadrel::app
