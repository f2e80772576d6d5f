// The calculations of the six acquisition cases over the named values and
// AuxAdqA, and the run of a saved acquisition (load, open its case,
// calculate), which the driver uses.
#pragma once

#include <functional>
#include <string>

#include "app/acquisition/acquisition_case.h"
#include "app/program/program.h"

namespace vadrel::app {

// The calculation of a case: every acquirer's parts and tax from
// WM_NAVALUO (and WM_NCONTRA) and its AProp, into the AuxAdqA fields; the
// sheet shown; WLYACALCULADO set; AuxAdqA on its first row. The sheet is
// checked before any row is written, so a refused calculation leaves the
// rows as they were. False after a stop box when AuxAdqA cannot be read or
// written or a figure does not fit the sheet.
bool CalculateAcquisition(Program& program, const AcquisitionCaseDescription& description);

// CALCULADONACION
bool CalculateDonation(Program& program);
// CALCULAPRESCRIPCION
bool CalculatePrescription(Program& program);
// CALCULACONSTMEJ
bool CalculateImprovements(Program& program);
// CALCULAART153
bool CalculateArt153(Program& program);
// CALCULAART189
bool CalculateArt189(Program& program);
// CALCULAART190
bool CalculateArt190(Program& program);

// Loads the saved acquisition at path (as "Abrir calculo almacenado" does,
// party tables included), starts its case from it and calculates, which
// shows the sheet. kRefused after a box (missing or damaged file, failed
// calculation); kUnknownCase when its calculation type is no acquisition
// case (*code tells which). then, when given, runs after the calculation
// while the case is still open; false from it gives kRefused.
enum class AcquisitionRun { kDone, kRefused, kUnknownCase };
AcquisitionRun CalculateSavedAcquisition(Program& program, const std::string& path, std::string* code,
                                         const std::function<bool(Program&)>& then = nullptr);

}  // namespace vadrel::app
