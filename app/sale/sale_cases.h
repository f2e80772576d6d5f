// The table of sale cases: one description per case code (its costs, its
// deductions families, its pages, its exemption case name, its values,
// its calculation and its sheet), so that the windows, the saved
// calculations and the driver all open and run a case by its code alone.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/sale/sale_case.h"
#include "app/program/program.h"

namespace vadrel::app {

// Every case of the table, in the order of the case-code table.
const std::vector<SaleCaseDescription>& SaleCaseTable();

// The description of an exact case code; nullptr for a code whose
// calculation is not part of the program (yet).
const SaleCaseDescription* FindSaleCase(const std::string& code);

// The spec a case of the table is opened with: the common values and cut
// names followed by the case's own, and for each deductions family its
// values declared when the case opens, its rows rebuilt after loading and
// turned into texts before saving, and its values discarded at the end.
SaleCase::Spec CaseSpec(const SaleCaseDescription& description);

// Why the sellers' shares could not be written, as the user is told: a
// figure a seller's field cannot hold comes from an amount the sheet cannot
// show either (a price of 1e300), and the sheet's check names that amount by
// its line; any other failure is told as it is.
Status SharesRefusal(Program& program, const SaleCaseDescription& description, const Status& why);

// The description's sheet built from the values and shown in the preview.
// False after a stop box with the reason when it cannot be built or a
// figure does not fit its picture.
[[nodiscard]] bool ShowCaseSheet(Program& program, const SaleCaseDescription& description);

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
