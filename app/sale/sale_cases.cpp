// The table of sale case codes and the run of a saved calculation: load it,
// open its case over the loaded values, calculate.

#include "app/sale/sale_cases.h"

#include "core/base/text.h"
#include "app/sale/construction_sale.h"
#include "app/sale/land_sale.h"
#include "app/saved/calc_files.h"
#include "core/store/value_names.h"

namespace vadrel::app {

const SaleCaseKind* FindSaleCase(const std::string& code) {
  static const SaleCaseKind kinds[] = {
      {kSoloTerrenoSin, LandSaleSpec, CalculateLandOnlySale},
      {kSoloTerrenoCon, LandSaleSpec, CalculateLandOnlySale},
      {kSoloConstruccionSin, ConstructionSaleSpec, CalculateConstructionOnlySale},
      {kSoloConstruccionCon, ConstructionSaleSpec, CalculateConstructionOnlySale},
  };
  for (const SaleCaseKind& kind : kinds) {
    if (code == kind.code) return &kind;
  }
  return nullptr;
}

SavedRun CalculateSaved(Program& program, const std::string& path, std::string* code,
                        const std::function<bool(Program&)>& then) {
  std::string base;
  if (!LoadCalculation(program, CalcFamily::kSale, path, &base)) return SavedRun::kRefused;
  *code = TrimRight(program.values.GetText(names::WM_CTIPOCA));
  const SaleCaseKind* kind = FindSaleCase(*code);
  if (kind == nullptr) return SavedRun::kUnknownCase;
  SaleCase sale(program, kind->spec(*code));
  if (!sale.StartFromSaved(base)) return SavedRun::kRefused;
  if (!kind->calculate(program, kind->code)) return SavedRun::kRefused;
  if (then && !then(program)) return SavedRun::kRefused;
  return SavedRun::kDone;
}

}  // namespace vadrel::app
