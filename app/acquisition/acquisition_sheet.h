// The calculation sheets of the acquisition cases: the title of the case,
// one line per acquirer with its share, parts and tax, and the total tax.
// The cases on the appraisal print a 67-column table, the cases on the
// excess a 90-column one with the consideration and the difference.
#pragma once

#include <string>
#include <vector>

#include "app/acquisition/acquisition_case.h"
#include "app/program/program.h"
#include "core/base/status.h"
#include "core/base/ui.h"

namespace vadrel::app {

// One acquirer as the sheet shows it.
struct AcquirerOnSheet {
  double share = 0;          // AProp
  double consideration = 0;  // ContraPre
  double appraisal = 0;      // Avaluo
  double payment = 0;        // FPagoPro
};

// "Lic. " + the notary's name + "  Notario Publico No. " + Params.Numero.
std::string AcquisitionPageHeader(Program& program);

// The sheet's lines for these acquirers, in order.
std::vector<std::string> AcquisitionSheetLines(const AcquisitionCaseDescription& description,
                                               const std::vector<AcquirerOnSheet>& acquirers);

// The acquirers of AuxAdqA in stored order; AuxAdqA is left on its first row.
Status ReadAcquirersOnSheet(Program& program, std::vector<AcquirerOnSheet>* acquirers);

// The sheet of the rows as they stand, with its page header.
Status AcquisitionSheet(Program& program, const AcquisitionCaseDescription& description, Sheet* sheet);

// A figure too big for its picture comes out as a row of '*', which would
// print a sheet of wrong figures: the first one refuses the sheet, with a
// message for the user naming the acquirer (or the total) and the line.
Status CheckAcquisitionSheet(const Sheet& sheet);

// IMPRIMECALCULODONACION: builds the donation sheet and shows it in the preview.
void PrintDonationSheet(Program& program);
// IMPRIMECALCULOPRESCRIPCION
void PrintPrescriptionSheet(Program& program);
// IMPRIMECALCULOCONSTMEJ
void PrintImprovementsSheet(Program& program);
// IMPRIMECALCULOART153
void PrintArt153Sheet(Program& program);
// IMPRIMECALCULOART189
void PrintArt189Sheet(Program& program);
// IMPRIMECALCULOART190
void PrintArt190Sheet(Program& program);

// The sheet of a case shown in the preview; false after a stop box when it
// cannot be read or a figure does not fit.
bool ShowAcquisitionSheet(Program& program, const AcquisitionCaseDescription& description);

}  // namespace vadrel::app
