// The sale cases by case code: what each declares and how it calculates,
// so that a saved calculation can be run again by its code alone (the
// driver) as the window of that case runs it.
#pragma once

#include <functional>
#include <string>

#include "app/sale/sale_case.h"
#include "app/program/program.h"

namespace vadrel::app {

struct SaleCaseKind {
  const char* code;                                  // "SoloTerrenoSin"
  SaleCase::Spec (*spec)(const std::string& code);   // its values and steps
  bool (*calculate)(Program& program, const std::string& code);  // shows the sheet
};

// The kind of an exact case code; nullptr for a code whose calculation is
// not part of the program (yet).
const SaleCaseKind* FindSaleCase(const std::string& code);

// Loads the saved calculation at path (as "Abrir calculo almacenado" does,
// party tables included), starts its case from it and calculates, which
// shows the sheet. The result: kDone, kRefused (a box said why: missing
// file, failed calculation) or kUnknownCase (*code tells which). then, when
// given, runs after the calculation while the case is still open (its
// values are discarded when the case ends); false from it gives kRefused.
enum class SavedRun { kDone, kRefused, kUnknownCase };
SavedRun CalculateSaved(Program& program, const std::string& path, std::string* code,
                        const std::function<bool(Program&)>& then = nullptr);

}  // namespace vadrel::app
