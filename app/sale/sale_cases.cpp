// The table of sale case codes and the run of a saved calculation: load it,
// open its case over the loaded values, calculate.

#include "app/sale/sale_cases.h"

#include "core/base/text.h"
#include "app/sale/combined_sheet.h"
#include "app/sale/construction_sale.h"
#include "app/sale/land_sale.h"
#include "app/sale/same_date_sale.h"
#include "app/sale/sale_sheet.h"
#include "app/sale/separate_dates_sale.h"
#include "app/saved/calc_files.h"
#include "core/store/value_names.h"

namespace vadrel::app {
namespace {

using Family = DeductionFamily;

const CasePage kLandGenerales{"Generales", "SoloTerreno_Grales"};
const CasePage kConstructionGenerales{"Generales", "SoloConst_Grales", std::nullopt, names::WM_DCFCOMPRACONST,
                                      names::WM_NCACOSTOCOMPRACONST};
const CasePage k8020Generales{"Generales", "SoloConst_Grales", std::nullopt, names::WM_DCFCOMPRA, names::WM_NCACOSTOCOMPRA};
const CasePage kSameDateGenerales{"Generales", "TerrYConstMisma_Grales"};
const CasePage kSeparateDatesGenerales{"Generales", "TerrYConst_Grales"};
const CasePage kLandDeductions{"Deducciones", "Calculos_Deducciones", Family::kLand};
const CasePage kConstructionDeductions{"Deducciones", "Calculos_Deducciones", Family::kConstruction};
const CasePage kBothLandDeductions{"Deducciones Terreno", "Calculos_Deducciones", Family::kLand};
const CasePage kBothConstructionDeductions{"Deducciones Construccion", "Calculos_Deducciones", Family::kConstruction};

Status LandSinSheet(Program& program, Sheet* out) { return LandSheet(program, false, out); }
Status LandConSheet(Program& program, Sheet* out) { return LandSheet(program, true, out); }
Status ConstructionSinSheet(Program& program, Sheet* out) { return ConstructionSheet(program, false, out); }
Status ConstructionConSheet(Program& program, Sheet* out) { return ConstructionSheet(program, true, out); }
Status SameDate8020SinSheet(Program& program, Sheet* out) { return SameDateSheet(program, true, false, out); }
Status SameDate8020ConSheet(Program& program, Sheet* out) { return SameDateSheet(program, true, true, out); }
Status SameDateSinSheet(Program& program, Sheet* out) { return SameDateSheet(program, false, false, out); }
Status SameDateConSheet(Program& program, Sheet* out) { return SameDateSheet(program, false, true, out); }
Status SeparateDatesSinSheet(Program& program, Sheet* out) { return SeparateDatesSheet(program, false, out); }
Status SeparateDatesConSheet(Program& program, Sheet* out) { return SeparateDatesSheet(program, true, out); }

// What the family declares, rebuilds, stores and discards, by family.
struct FamilySteps {
  void (*declare)(Program&);
  void (*load)(Program&);
  void (*store)(Program&);
  void (*discard)(Program&);
};
FamilySteps StepsOf(Family family) {
  if (family == Family::kLand)
    return {DeclareLandDeductionValues, LoadLandImprovementTexts, StoreLandImprovementTexts, DiscardLandDeductionValues};
  return {DeclareConstructionDeductionValues, LoadConstructionImprovementTexts, StoreConstructionImprovementTexts,
          DiscardConstructionDeductionValues};
}

}  // namespace

const std::vector<SaleCaseDescription>& SaleCaseTable() {
  static const std::vector<SaleCaseDescription> table = {
      {kSoloTerrenoSin, "Solo terreno sin deduccion", CostSource::kLand, {}, nullptr, {kLandGenerales},
       LandValues, LandCutPairs, CalculateLandOnlySale, LandSinSheet},
      {kSoloTerrenoCon, "Solo terreno con deduccion", CostSource::kLand, {Family::kLand}, nullptr,
       {kLandGenerales, kLandDeductions}, LandValues, LandCutPairs, CalculateLandOnlySale, LandConSheet},
      {kSoloConstruccionSin, "Solo construccion sin deducciones", CostSource::kConstruction, {}, "SOLOCONST",
       {kConstructionGenerales}, ConstructionValues, ConstructionCutPairs, CalculateConstructionOnlySale,
       ConstructionSinSheet},
      {kSoloConstruccionCon, "Solo construccion con deducciones", CostSource::kConstruction, {Family::kConstruction},
       "SOLOCONST", {kConstructionGenerales, kConstructionDeductions}, ConstructionValues, ConstructionCutPairs,
       CalculateConstructionOnlySale, ConstructionConSheet},
      {kTerrConstMisma8020Sin, "Terreno y construccion 80-20 sin deducciones", CostSource::kTotalSplit8020, {},
       "MISMA8020", {k8020Generales}, SameDate8020Values, SameDate8020CutPairs, CalculateSameDate8020Sale,
       SameDate8020SinSheet},
      {kTerrConstMisma8020Con, "Terreno y construccion 80-20 con deducciones", CostSource::kTotalSplit8020,
       {Family::kLand, Family::kConstruction}, "MISMA8020",
       {k8020Generales, kBothLandDeductions, kBothConstructionDeductions}, SameDate8020Values, SameDate8020CutPairs,
       CalculateSameDate8020Sale, SameDate8020ConSheet},
      {kTerrConstMismaSin, "Terreno y construccion sin deducciones", CostSource::kSeparateCosts, {}, "MISMA",
       {kSameDateGenerales}, SameDateSeparateValues, SameDateSeparateCutPairs, CalculateSameDateSale,
       SameDateSinSheet},
      {kTerrConstMismaCon, "Terreno y construccion con deducciones", CostSource::kSeparateCosts,
       {Family::kLand, Family::kConstruction}, "MISMA",
       {kSameDateGenerales, kBothLandDeductions, kBothConstructionDeductions}, SameDateSeparateValues,
       SameDateSeparateCutPairs, CalculateSameDateSale, SameDateConSheet},
      {kTerrConstSin, "Terreno y construccion sin deducciones", CostSource::kSeparateDates, {}, "DIF",
       {kSeparateDatesGenerales}, SeparateDatesValues, SeparateDatesCutPairs, CalculateSeparateDatesSale,
       SeparateDatesSinSheet},
      {kTerrConstCon, "Terreno y construccion con deducciones", CostSource::kSeparateDates,
       {Family::kLand, Family::kConstruction}, "DIF",
       {kSeparateDatesGenerales, kBothLandDeductions, kBothConstructionDeductions}, SeparateDatesValues,
       SeparateDatesCutPairs, CalculateSeparateDatesSale, SeparateDatesConSheet},
  };
  return table;
}

const SaleCaseDescription* FindSaleCase(const std::string& code) {
  for (const SaleCaseDescription& description : SaleCaseTable()) {
    if (code == description.code) return &description;
  }
  return nullptr;
}

SaleCase::Spec CaseSpec(const SaleCaseDescription& description) {
  SaleCase::Spec spec;
  spec.code = description.code;
  spec.land_only = description.land_only();
  spec.values = CommonSaleValues(spec.code, spec.land_only);
  for (ValueDecl& decl : description.values()) spec.values.push_back(std::move(decl));
  spec.cut_pairs = CommonCutPairs();
  for (CutPair& pair : description.cut_pairs()) spec.cut_pairs.push_back(std::move(pair));
  for (Family family : description.families) {
    const FamilySteps steps = StepsOf(family);
    spec.declare_extra.push_back(steps.declare);
    spec.after_load.push_back(steps.load);
    spec.before_save.push_back(steps.store);
    spec.discard_extra.push_back(steps.discard);
  }
  return spec;
}

Status SharesRefusal(Program& program, const SaleCaseDescription& description, const Status& why) {
  if (!why.IsInvalidArgument()) return why;
  Sheet sheet;
  const Status built = description.sheet(program, &sheet);
  if (!built.ok()) return why;
  const Status figures = CheckSheetFigures(sheet);
  return figures.ok() ? why : figures;
}

bool ShowCaseSheet(Program& program, const SaleCaseDescription& description) {
  Sheet sheet;
  Status figures = description.sheet(program, &sheet);
  if (figures.ok()) figures = CheckSheetFigures(sheet);
  if (!figures.ok()) {
    program.ui.Stop(figures.message());
    return false;
  }
  program.ui.ShowSheet(sheet);
  return true;
}

SavedRun CalculateSaved(Program& program, const std::string& path, std::string* code,
                        const std::function<bool(Program&)>& then) {
  LoadedCalculation loaded;
  if (!LoadCalculation(program, CalcFamily::kSale, path, &loaded)) return SavedRun::kRefused;
  *code = TrimRight(program.values.GetText(names::WM_CTIPOCA));
  const SaleCaseDescription* description = FindSaleCase(*code);
  if (description == nullptr) return SavedRun::kUnknownCase;
  SaleCase sale(program, CaseSpec(*description));
  if (!sale.StartFromSaved(loaded)) return SavedRun::kRefused;
  if (!description->calculate(program, description->code)) return SavedRun::kRefused;
  if (then && !then(program)) return SavedRun::kRefused;
  return SavedRun::kDone;
}

}  // namespace vadrel::app
