// What every sale case shares: the case codes, the common calculation
// values with their initial values and their cut names in saved files, the
// seller and buyer tables (VVENDEDORES, CALCULAPORCIGUALES, VADQUI), and the
// start of a case, new or from a saved calculation.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/store/value.h"
#include "app/program/program.h"

namespace vadrel::app {

inline constexpr const char* kSoloTerrenoSin = "SoloTerrenoSin";
inline constexpr const char* kSoloTerrenoCon = "SoloTerrenoCon";

// True for the codes of the "con deducciones" cases (ending in "Con").
bool IsDeductionsCase(const std::string& code);

// A value a case declares: its name and initial value.
using ValueDecl = std::pair<std::string, store::Value>;

// The values all sale cases share (WM_CTIPOCALCULO = code, WLYACALCULADO
// false, WM_DFVENTA today, ..., WM_LCALCAS true for land-only cases), with
// the declaration data of the "Estado" and "Domicilio" pages.
std::vector<ValueDecl> CommonSaleValues(const std::string& code, bool land_only);

// Names longer than 10 characters and the cut names they are saved under.
using CutPair = std::pair<std::string, std::string>;
std::vector<CutPair> CommonCutPairs();

// The six program-wide values that hand an excess of land from a combined
// case to a land-only case: dates to the empty date, numbers to 0.
void ResetExcessValues(Program& program);

// VVENDEDORES: AuxVen emptied and count blank records appended; equal
// shares set when equal; positioned on the first record.
void ResetSellers(Program& program, int count, bool equal);
// CALCULAPORCIGUALES: every AProp ROUND(100 / records, 4) when equal (0 when
// there are no records), else 0; ends on the first record.
void SetEqualShares(Program& program, bool equal);
// VADQUI: AuxAdq emptied, count blank records appended, on the first.
void ResetBuyers(Program& program, int count);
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
  // the sale price.
  void StartNew();
  // A case from the value file saved_name + ".MEC" (the party tables are
  // already loaded): the values read again, the extra loaders run, and every
  // long name takes its cut copy, which is then discarded. False after
  // "Archivo inexistente" when the file is missing, or a stop box when it
  // cannot be read.
  bool StartFromSaved(const std::string& saved_name);
  // "Grabar": the before-save steps, then GRABACALCULO; true when saved.
  bool Save();

 private:
  Program& program_;
  Spec spec_;
};

}  // namespace vadrel::app
