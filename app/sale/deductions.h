// The other expenses and improvements of the "con deducciones" sale cases:
// ten dated expense entries and twenty improvement rows, each updated from
// its own date to the sale. One family of operations serves the land (names
// ending in T) and the construction (names ending in C).
#pragma once

#include <array>
#include <string>

#include "core/base/date.h"
#include "app/program/program.h"

namespace vadrel::app {

enum class DeductionFamily { kLand, kConstruction };

// The five kinds of other expense, in the order the page shows them.
enum class ExpenseKind { kGNA, kGNV, kAV, kCMA, kCMV };
inline constexpr std::array<ExpenseKind, 5> kExpenseKinds = {ExpenseKind::kGNA, ExpenseKind::kGNV, ExpenseKind::kAV,
                                                             ExpenseKind::kCMA, ExpenseKind::kCMV};

// One of the ten entries: a kind and which payment of it (0 first, 1 second).
struct ExpenseEntry {
  ExpenseKind kind;
  int second;  // 0 or 1
};
// The order of the date warnings and of the sheet: GNA 1, GNA 2, GNV 1, ...
inline constexpr std::array<ExpenseEntry, 10> kEntriesByKind = {{{ExpenseKind::kGNA, 0}, {ExpenseKind::kGNA, 1},
                                                                 {ExpenseKind::kGNV, 0}, {ExpenseKind::kGNV, 1},
                                                                 {ExpenseKind::kAV, 0},  {ExpenseKind::kAV, 1},
                                                                 {ExpenseKind::kCMA, 0}, {ExpenseKind::kCMA, 1},
                                                                 {ExpenseKind::kCMV, 0}, {ExpenseKind::kCMV, 1}}};
// The order of the updating: GNA 1, GNV 1, AV 1, CMA 1, CMV 1, GNA 2, ...
inline constexpr std::array<ExpenseEntry, 10> kEntriesByPayment = {{{ExpenseKind::kGNA, 0}, {ExpenseKind::kGNV, 0},
                                                                    {ExpenseKind::kAV, 0},  {ExpenseKind::kCMA, 0},
                                                                    {ExpenseKind::kCMV, 0}, {ExpenseKind::kGNA, 1},
                                                                    {ExpenseKind::kGNV, 1}, {ExpenseKind::kAV, 1},
                                                                    {ExpenseKind::kCMA, 1}, {ExpenseKind::kCMV, 1}}};

// "GNA", "GNV", "AV", "CMA", "CMV".
const char* ExpenseCode(ExpenseKind kind);
// The page's group label: "Impuestos y gastos notariales de adquisicion", ...
const char* ExpenseGroupLabel(ExpenseKind kind);
// The sheet's date label: "Fecha Impuestos y Gastos notariales de Adq  .....", ...
const char* ExpenseDateLabel(ExpenseKind kind);

// The fields of an entry, each a value named prefix + field + kind code +
// family letter ("WM_" + "NCA" + "GNA" + "T" = WM_NCAGNAT; "WM2" for the
// second payment): DFE date, NIA amount captured, NIM amount in pesos, NAN
// years, NAJ adjustment factor, NFI INPC factor, NIC INPC of the payment,
// NIV INPC of the sale, NME best factor, NCA updated amount.
std::string EntryValueName(DeductionFamily family, ExpenseEntry entry, const char* field);

inline constexpr int kImprovementRows = 20;

// The improvement arrays (lists of 20 values, element i is row i + 1).
enum class ImprovementArray {
  kDate,          // WM_DFEMEJT / WM_DFEMEJC
  kImporte,       // WM_NIAMEJT: amount as captured
  kDepreciate,    // WM_LDEMEJT: "Depreciar"
  kPesos,         // WM_NIMMEJT
  kYears,         // WM_NANMEJT
  kDepYears,      // WM_NANDEMT / WM_NANDEME
  kDepCost,       // WM_NCODEMT / WM_NCODEME
  kAdjustment,    // WM_NAJMEJT
  kInpcFactor,    // WM_NFIMEJT
  kInpcPayment,   // WM_NICMEJT
  kInpcSale,      // WM_NIVMEJT
  kBestFactor,    // WM_NMEMEJT
  kUpdated,       // WM_NCAMEJT
};
// The array's value name, and the name of the text it is saved as
// (WM_CFEMEJT, WM_CIAMEJT, ..., WM_CANDEMT, WM_CCODEMT; C family:
// WM_CFEMEJC, ..., WM_CANDEME, WM_CCODEME).
std::string ImprovementArrayName(DeductionFamily family, ImprovementArray array);
std::string ImprovementTextName(DeductionFamily family, ImprovementArray array);

// The ten updated amounts of a family (WM_NCAGNAT ... WM2NCACMVT).
double SumOtherExpenses(const Program& program, DeductionFamily family);
// Sets the ten updated amounts and every element of the updated-improvement
// array to 0 (what the land-only and construction-only calculations do
// before updating).
void ZeroUpdatedDeductions(Program& program, DeductionFamily family);

// Creates every value of the family with its initial value (dates today,
// amounts 0, arrays of 20 initial elements, "Depreciar" false for the land
// and true for the construction, texts empty).
void DeclareDeductionValues(Program& program, DeductionFamily family);
// Discards every value of the family.
void DiscardDeductionValues(Program& program, DeductionFamily family);
// The 13 arrays written as their array texts, before saving.
void StoreImprovementTexts(Program& program, DeductionFamily family);
// The 13 arrays rebuilt from their texts after loading: when the amount
// text holds a count other than 0 and 10; otherwise fresh initial arrays.
void LoadImprovementTexts(Program& program, DeductionFamily family);
// The date warnings: one stop box per entry, then per row, whose captured
// amount is not 0 and whose date is outside from..to.
void CheckDeductionDates(Program& program, DeductionFamily family, Date from, Date to);
// Updates the ten entries to WM_DFVENTA (the warnings use the two dates).
// Factor tables that cannot be read are a failure (the calculation stops).
[[nodiscard]] Status UpdateOtherExpenses(Program& program, DeductionFamily family, Date acquisition, Date sale);
// Updates the twenty improvement rows to WM_DFVENTA; the rows are stored
// only when every one was updated.
[[nodiscard]] Status UpdateImprovements(Program& program, DeductionFamily family);
// The plain sum of the updated improvements.
double SumImprovements(const Program& program, DeductionFamily family);

// DECLARAVARIABLESOTROSGASTOSTERRENO: the operations under the names the cases call them by.
inline void DeclareLandDeductionValues(Program& p) { DeclareDeductionValues(p, DeductionFamily::kLand); }
// BORRAVARIABLESOTROSGASTOSTERRENO.
inline void DiscardLandDeductionValues(Program& p) { DiscardDeductionValues(p, DeductionFamily::kLand); }
// BAJAVARMEJTERR.
inline void StoreLandImprovementTexts(Program& p) { StoreImprovementTexts(p, DeductionFamily::kLand); }
// CARGAVARMEJTERR.
inline void LoadLandImprovementTexts(Program& p) { LoadImprovementTexts(p, DeductionFamily::kLand); }
// VERIFICAFECHASGASTOSTERRENO.
inline void CheckLandDeductionDates(Program& p, Date from, Date to) {
  CheckDeductionDates(p, DeductionFamily::kLand, from, to);
}
// CALCULAOTROSGASTOSTERRENO.
[[nodiscard]] inline Status UpdateLandOtherExpenses(Program& p, Date acquisition, Date sale) {
  return UpdateOtherExpenses(p, DeductionFamily::kLand, acquisition, sale);
}
// CALCULAMEJORASTERRENO.
[[nodiscard]] inline Status UpdateLandImprovements(Program& p) { return UpdateImprovements(p, DeductionFamily::kLand); }
// SUMAMEJORASTERRENO.
inline double SumLandImprovements(const Program& p) { return SumImprovements(p, DeductionFamily::kLand); }

// DECLARAVARIABLESOTROSGASTOSCONSTRUCCION.
inline void DeclareConstructionDeductionValues(Program& p) {
  DeclareDeductionValues(p, DeductionFamily::kConstruction);
}
// BORRAVARIABLESOTROSGASTOSCONSTRUCCION.
inline void DiscardConstructionDeductionValues(Program& p) {
  DiscardDeductionValues(p, DeductionFamily::kConstruction);
}
// BAJAVARMEJCONST.
inline void StoreConstructionImprovementTexts(Program& p) { StoreImprovementTexts(p, DeductionFamily::kConstruction); }
// CARGAVARMEJCONST.
inline void LoadConstructionImprovementTexts(Program& p) { LoadImprovementTexts(p, DeductionFamily::kConstruction); }
// VERIFICAFECHASGASTOSCONSTRUCCION.
inline void CheckConstructionDeductionDates(Program& p, Date from, Date to) {
  CheckDeductionDates(p, DeductionFamily::kConstruction, from, to);
}
// CALCULAOTROSGASTOSCONSTRUCCION.
[[nodiscard]] inline Status UpdateConstructionOtherExpenses(Program& p, Date acquisition, Date sale) {
  return UpdateOtherExpenses(p, DeductionFamily::kConstruction, acquisition, sale);
}
// CALCULAMEJORASCONSTRUCCION.
[[nodiscard]] inline Status UpdateConstructionImprovements(Program& p) {
  return UpdateImprovements(p, DeductionFamily::kConstruction);
}
// SUMAMEJORASCONSTRUCCION.
inline double SumConstructionImprovements(const Program& p) {
  return SumImprovements(p, DeductionFamily::kConstruction);
}

}  // namespace vadrel::app
