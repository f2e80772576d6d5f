// The construction-only sale calculation: the cost depreciated 3 % a year
// (never below 20 %) before the best factor updates it, the home exemption
// over 1,500,000 UDIs taken as a proportion once, then the gain spread over
// the years and the sellers as in the land-only sale, and the sheet.

#include "app/sale/construction_sale.h"

#include "core/base/picture.h"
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
constexpr double kExemptUdis = 1500000;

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

// The home's proportion of the price above the exempt UDIs, applied to cost
// and price. False when nothing is above it: the sale is exempt.
bool ApplyHomeProportion(Program& program) {
  store::ValueStore& v = program.values;
  const double price = v.GetNumber(names::WM_NPRECIOVENTA_1525);
  v.SetNumber(names::WM_NVTAORI, price);
  if (!v.GetLogical(names::WM_LEXENT)) {
    v.SetNumber(names::WM_NFACCAS, 1);
    return true;
  }
  const double excess = Round(price - kExemptUdis * v.GetNumber(names::WM_NVALUDI), 4);
  if (excess <= 0) {
    program.ui.Info(
        "El precio de venta es menor a 1500000 udis. El calculo esta excento por articulo 109-15 a) de L.I.S.R.");
    return false;
  }
  // A price of 0 can only pass the UDIs with a negative UDI value; nothing
  // is then left to tax.
  const double proportion = price != 0 ? Round(excess / price, 8) : 0;
  v.SetNumber(names::WM_NFACCAS, proportion);
  program.ui.Info("Los valores se ajustaran a " + FormatPictureTrim(proportion * 100, "999.9999%"));
  v.SetNumber(names::WM_NCACOSTOCOMPRACONST, Round(v.GetNumber(names::WM_NCACOSTOCOMPRACONST) * proportion, 2));
  v.SetNumber(names::WM_NPRECIOVENTA_1525, Round(price * proportion, 2));
  return true;
}

}  // namespace

SaleCase::Spec ConstructionSaleSpec(const std::string& code) {
  return MakeSaleSpec(code, false, ConstructionValues(), ConstructionCutPairs(), DeductionFamily::kConstruction);
}

std::string ConstructionSaleTitle(const std::string& code) {
  return IsDeductionsCase(code) ? "Solo construccion con deducciones" : "Solo construccion sin deducciones";
}

bool CalculateConstructionOnlySale(Program& program, const std::string& code) {
  store::ValueStore& v = program.values;
  const bool with_deductions = code == kSoloConstruccionCon;

  // 1. Results of an earlier press start again from 0.
  v.SetNumber(names::WM_NCCTOACTCONST_1538, 0);
  ZeroHeldExpenseResults(program, DeductionFamily::kConstruction);

  // 2. Only sales up to the edition year.
  const Date sale = v.GetDate(names::WM_DFVENTA);
  if (!SaleWithinEdition(program, sale)) return false;

  // 3. Years held, not yet capped.
  const Date acquisition = v.GetDate(names::WM_DCFCOMPRACONST);
  int years = YearsHeld(acquisition, sale);
  v.SetNumber(names::WM_NCANIOSCONST_1526, years);

  // 4. The non-taxed part of the operation comes off the captured amounts.
  const double cost_before = v.GetNumber(names::WM_NCACOSTOCOMPRACONST);
  const double price_before = v.GetNumber(names::WM_NPRECIOVENTA_1525);
  ApplyNonTaxed(v, names::WM_NCACOSTOCOMPRACONST);
  ApplyNonTaxed(v, names::WM_NPRECIOVENTA_1525);

  // 5. The seller's home: only the part of the price above 1,500,000 UDIs
  // is taxed, once per case. An exempt sale leaves everything as it was.
  const bool home = v.GetLogical(names::WM_LESCASA);
  if (home && !v.GetLogical(names::WM_LCALCAS) && !ApplyHomeProportion(program)) {
    v.SetNumber(names::WM_NCACOSTOCOMPRACONST, cost_before);
    v.SetNumber(names::WM_NPRECIOVENTA_1525, price_before);
    return false;
  }
  const double price = v.GetNumber(names::WM_NPRECIOVENTA_1525);

  // 6. Costs before 1993 are in old pesos.
  const double captured = v.GetNumber(names::WM_NCACOSTOCOMPRACONST);
  const double cost = InCurrentPesos(captured, acquisition);
  v.SetNumber(names::WM_NCCOSTOCOMPRACONST_1535, cost);

  // 7. 3 % a year over all the years held, never below 20 % of the cost.
  v.SetNumber(names::WM_NCANDEPCONST, years);
  double depreciated = cost - Round(years * 0.03 * cost, 2);
  const double least = Round(cost * 0.2, 2);
  if (depreciated < least) depreciated = least;
  v.SetNumber(names::WM_NCCTODEPCONST, depreciated);

  // 8. The factors, which see the uncapped years.
  const double adjustment = AdjustmentFactor(program, years, sale);
  v.SetNumber(names::WM_NCFACAJUCONST, adjustment);
  const double inpc = InpcUpdateFactor(program, acquisition, sale, names::WM_NCINPCCOMPRACONST, names::WM_NCINPCVENTACONST);
  v.SetNumber(names::WM_NCFACINPCCONST, inpc);
  const double best = BestFactor(adjustment, inpc);
  v.SetNumber(names::WM_NCMEJORFACTORCONST_1530, best);

  // 9. and 10. The updated cost, never under 10 % of the price.
  bool floor = false;
  const double updated = AtLeastTenPercent(Round(depreciated * best, 2), price, &floor);
  v.SetNumber(names::WM_NCCTOACTCONST_1538, updated);
  v.SetLogical(names::WLSETOMOEL10CONST, floor);

  // 11. Deductions and gain (sums not rounded). The entries and rows take
  // the non-taxed percentage and the home proportion as they are updated.
  const double deductions =
      with_deductions ? AddFamilyDeductions(program, DeductionFamily::kConstruction, updated, acquisition, sale)
                      : updated;
  const double gain = price - deductions;
  v.SetNumber(names::WM_NDEDACT_1559, deductions);
  v.SetNumber(names::WM_NUTILIDAD_1560, gain);

  // 12. and 13. The gain per year, over at most 20 years.
  if (years > kMaxYears) years = kMaxYears;
  v.SetNumber(names::WM_NCANIOSCONST_1526, years);
  v.SetNumber(names::WM_NCAUTILIDADANIOCONST, Round(gain / years, 2));

  // 14. Every seller's share of it; a home's consideration is the whole
  // price as captured.
  SellerShares shares;
  shares.sale = sale;
  shares.price = price;
  shares.gain = gain;
  shares.deductions = deductions;
  shares.years = years;
  shares.consideration = home ? v.GetNumber(names::WM_NVTAORI) : price;
  ShareAmongSellers(program, shares);

  // 15. The home proportion is now inside the amounts.
  if (home && !v.GetLogical(names::WM_LCALCAS)) v.SetLogical(names::WM_LCALCAS, true);

  // 16. The sheet.
  if (with_deductions) {
    ConstructionSaleSheetWithDeductions(program);
  } else {
    ConstructionSaleSheet(program);
  }

  // 17. Calculated; the non-taxed percentage is now inside the amounts.
  v.SetLogical(names::WLYACALCULADO, true);
  if (v.GetNumber(names::WM_NTOTALEX) != 0 && !v.GetLogical(names::WM_LCALEX)) v.SetLogical(names::WM_LCALEX, true);
  if (xbase::Table* sellers = program.tables.Get(aliases::AuxVen)) sellers->GoTop();
  return true;
}

}  // namespace vadrel::app
