// What the six acquisition cases share: the table that describes each case
// (its calculation type, its ribbon command, caption, first page, tax base
// and rate, sheet title, calculation and sheet), their calculation values
// with the cut names they are saved under, the acquirers' and sellers'
// lists (VADQA, VVENA, CALCULAPORCIGUALESA), and the start of a case, new
// or from a saved calculation.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/acquisition/acquisition_arithmetic.h"
#include "app/program/program.h"
#include "app/saved/calc_files.h"
#include "core/base/status.h"
#include "core/store/value.h"

namespace vadrel::app {

// The calculation types, stored with a saved calculation (WM_CTIPOCALCULO).
inline constexpr const char* kDonacion = "Donacion";
inline constexpr const char* kPrescripcion = "Prescripcion";
inline constexpr const char* kConstMej = "ConstMej";
inline constexpr const char* kArt153 = "Art153";
inline constexpr const char* kArt189 = "Art189";
inline constexpr const char* kArt190 = "Art190";

// One row of the table of acquisition cases: everything that tells a case
// from the others. They share one screen, one pair of party lists and one
// saved-file format.
struct AcquisitionCaseDescription {
  const char* code;        // "Donacion": the calculation type
  const char* command;     // "DONACION": the ribbon command that opens it
  const char* caption;     // the screen's caption
  const char* first_page;  // the dialog of the "Generales" tab
  AcquisitionBase base;
  double rate;
  const char* sheet_title;  // the first line of the sheet
  // The calculation (CALCULADONACION, ...): results into AuxAdqA, the sheet
  // shown, WLYACALCULADO set; false (after its box) when it stopped.
  bool (*calculate)(Program& program);
  // The sheet (IMPRIMECALCULODONACION, ...) of the rows as they stand.
  void (*print)(Program& program);

  // The excess cases ask for the consideration too.
  bool asks_consideration() const { return base == AcquisitionBase::kExcess; }
};

// Every case, in the order of the ribbon.
const std::vector<AcquisitionCaseDescription>& AcquisitionCaseTable();

// The case of a calculation type (trailing blanks ignored); nullptr for any
// other text.
const AcquisitionCaseDescription* FindAcquisitionCase(const std::string& code);

// A value a case declares: its name and initial value.
using AcquisitionValue = std::pair<std::string, store::Value>;

// The values of an acquisition case with their initial values:
// WM_CTIPOCALCULO = code, WM_NAVALUO and WM_NCONTRA 0, one acquirer and one
// seller, shares not equal, WM_DFECHA and WM_DFECPAG today, WM_CNOFACT 12
// blanks, WLYACALCULADO false.
std::vector<AcquisitionValue> AcquisitionValues(const std::string& code);

// The names longer than 10 characters and the cut names a saved file holds
// them under.
std::vector<std::pair<std::string, std::string>> AcquisitionCutPairs();

// VADQA: AuxAdqA emptied and count blank rows appended (share 0), every
// share equal when equal; positioned on the first row.
Status ResetAcquirers(Program& program, int count, bool equal);
// VVENA: AuxVenA emptied and count blank rows appended; on the first row.
Status ResetAcquisitionSellers(Program& program, int count);
// CALCULAPORCIGUALESA: every acquirer's AProp ROUND(100 / rows, 4) when
// equal (0 when there are no rows), else 0; ends on the first row. Shares
// are never checked to add up to 100.
Status SetEqualAcquirerShares(Program& program, bool equal);

// An acquisition case open on the calculation screen (or in the driver):
// declares the case's values when made and discards them when destroyed,
// leaving the party tables as they are.
class AcquisitionCase {
 public:
  AcquisitionCase(Program& program, const AcquisitionCaseDescription& description);
  ~AcquisitionCase();
  AcquisitionCase(const AcquisitionCase&) = delete;
  AcquisitionCase& operator=(const AcquisitionCase&) = delete;

  const AcquisitionCaseDescription& description() const { return description_; }
  Program& program() { return program_; }

  // A new case: both party tables emptied, one blank seller and one blank
  // acquirer with a share of 100. False after a stop box when a party
  // table cannot be written.
  bool StartNew();
  // A case from the value file saved_name + ".MED" (the party tables are
  // already loaded): the values read again, and every long name takes its
  // cut copy, which is then discarded so a later save does not keep the
  // stale copy beside the new one. False after "Archivo inexistente" when
  // the file is missing, or a stop box when it cannot be read.
  [[nodiscard]] bool StartFromSaved(const std::string& saved_name);
  // The same from a calculation LoadCalculation has just read: its values
  // are set again from memory. Always true.
  [[nodiscard]] bool StartFromSaved(const LoadedCalculation& loaded);
  // "Grabar": GRABACALCULOA; true when saved.
  bool Save();

 private:
  Program& program_;
  const AcquisitionCaseDescription& description_;
};

}  // namespace vadrel::app
