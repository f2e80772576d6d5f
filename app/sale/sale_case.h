// What every sale case shares: the case codes, the description each case
// code has in the table of sale cases, the common calculation values with
// their initial values and their cut names in saved files, the seller and
// buyer tables (VVENDEDORES, CALCULAPORCIGUALES, VADQUI), and the start of
// a case, new or from a saved calculation.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/ui.h"
#include "app/sale/deductions.h"
#include "core/store/value.h"
#include "app/program/program.h"
#include "app/saved/calc_files.h"

namespace vadrel::app {

inline constexpr const char* kSoloTerrenoSin = "SoloTerrenoSin";
inline constexpr const char* kSoloTerrenoCon = "SoloTerrenoCon";

// True for the codes of the "con deducciones" cases (ending in "Con").
bool IsDeductionsCase(const std::string& code);

// A value a case declares: its name and initial value.
using ValueDecl = std::pair<std::string, store::Value>;

// Names longer than 10 characters and the cut names they are saved under.
using CutPair = std::pair<std::string, std::string>;

// Where a case's acquisition costs come from.
enum class CostSource {
  kLand,            // one land cost
  kConstruction,    // one construction cost, depreciated
  kTotalSplit8020,  // one cost of both, 20 % land and 80 % construction
  kSeparateCosts,   // a land cost and a construction cost, one date
  kSeparateDates,   // land and construction each with its date, cost and price
};

// A page of the case's own, ahead of "Vendedores": its tab title, the
// dialog it is laid out by, the family of a deductions page, and the values
// the acquisition date and cost of a one-cost "Generales" page stand for
// (the construction-only page serves the 80/20 cases too).
struct CasePage {
  const char* title;
  const char* dialog;
  std::optional<DeductionFamily> family = std::nullopt;
  const char* acquisition_date = nullptr;
  const char* acquisition_cost = nullptr;
};

// One row of the table of sale cases (sale_cases.h): everything that tells
// a case code from the others. The steps it shares with them are in
// sale_steps.h; its own steps are its calculate function.
struct SaleCaseDescription {
  const char* code;   // "SoloTerrenoSin"
  const char* title;  // the window's title
  CostSource costs;
  // The deductions families of a "con" case, in the order they are
  // declared, saved and discarded; none for a "sin" case.
  std::vector<DeductionFamily> families;
  // The case name CHECAUDISEXC is given ("SOLOCONST", ...); nullptr when
  // the case has no home exemption.
  const char* exemption_case;
  std::vector<CasePage> pages;
  std::vector<ValueDecl> (*values)();  // the case's own values
  std::vector<CutPair> (*cut_pairs)();  // and the cut names of the long ones
  // The calculation: results into the values and AuxVen, the sheet shown,
  // WLYACALCULADO set; false (after its box) when it stopped.
  bool (*calculate)(Program& program, const std::string& code);
  // The calculation sheet of the values, into *out; a table that cannot
  // be read is a failure.
  Status (*sheet)(Program& program, Sheet* out);

  bool land_only() const { return costs == CostSource::kLand; }
  // Land and construction sold together (the menus TERRCONSTMISMA and
  // TERRCONST): a land excess of an exempt home may follow them.
  bool combined() const { return costs != CostSource::kLand && costs != CostSource::kConstruction; }
  bool with_deductions() const { return !families.empty(); }
};

// The values all sale cases share (WM_CTIPOCALCULO = code, WLYACALCULADO
// false, WM_DFVENTA today, ..., WM_LCALCAS true for land-only cases), with
// the declaration data of the "Estado" and "Domicilio" pages.
std::vector<ValueDecl> CommonSaleValues(const std::string& code, bool land_only);

std::vector<CutPair> CommonCutPairs();

// The six program-wide values that hand an excess of land from a combined
// case to a land-only case: dates to the empty date, numbers to 0.
void ResetExcessValues(Program& program);

// VVENDEDORES: AuxVen emptied and count blank records appended; equal
// shares set when equal; positioned on the first record. A party table
// that cannot be written is a failure (these return it; the screens show it).
[[nodiscard]] Status ResetSellers(Program& program, int count, bool equal);
// CALCULAPORCIGUALES: every AProp ROUND(100 / records, 4) when equal (0 when
// there are no records), else 0; ends on the first record.
[[nodiscard]] Status SetEqualShares(Program& program, bool equal);
// VADQUI: AuxAdq emptied, count blank records appended, on the first.
[[nodiscard]] Status ResetBuyers(Program& program, int count);
// WM_NTOTIVA = ROUND(WM_NIMPIVA * WM_NPORIVA / 100, 2).
void RecomputeVat(Program& program);

// A sale case open in a calculation window (or in the driver): declares the
// case's values when made and discards them when destroyed, leaving the
// party tables as they are. Land-only cases also reset the excess values
// when they end.
class SaleCase {
 public:
  // values: the common values and the case's own; cut_pairs: every name
  // longer than 10 with its cut name; con_families: what a "con" case
  // declares on top (the deductions families), with its loaders.
  struct Spec {
    std::string code;
    bool land_only = false;
    std::vector<ValueDecl> values;
    std::vector<CutPair> cut_pairs;
    std::vector<void (*)(Program&)> declare_extra;  // e.g. the land deductions
    std::vector<void (*)(Program&)> after_load;     // e.g. CARGAVARMEJTERR
    std::vector<void (*)(Program&)> before_save;    // e.g. BAJAVARMEJTERR
    std::vector<void (*)(Program&)> discard_extra;  // e.g. BORRAVARIABLES...
  };

  SaleCase(Program& program, Spec spec);
  ~SaleCase();
  SaleCase(const SaleCase&) = delete;
  SaleCase& operator=(const SaleCase&) = delete;

  const Spec& spec() const { return spec_; }
  Program& program() { return program_; }

  // A new case: both party tables emptied, one seller with AProp 100 and one
  // blank buyer; in land-only cases with WM_NDIF > 0 the excess values
  // become the acquisition date and cost, the sale and payment date and
  // the sale price. A party table that cannot be written is a failure.
  [[nodiscard]] Status StartNew();
  // A case from the value file saved_name + ".MEC" (the party tables are
  // already loaded): the values read again, the extra loaders run, and every
  // long name takes its cut copy, which is then discarded. False after
  // "Archivo inexistente" when the file is missing, or a stop box when it
  // cannot be read.
  [[nodiscard]] bool StartFromSaved(const std::string& saved_name);
  // The same from a calculation LoadCalculation has just read: its values
  // are set again from memory. Always true.
  [[nodiscard]] bool StartFromSaved(const LoadedCalculation& loaded);
  // "Grabar": the before-save steps, then GRABACALCULO; true when saved.
  [[nodiscard]] bool Save();

 private:
  Program& program_;
  Spec spec_;
};

}  // namespace vadrel::app
