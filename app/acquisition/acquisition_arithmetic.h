// The arithmetic of the acquisition cases on plain numbers: one acquirer's
// part of the appraisal (and of the consideration) by its share, and the
// tax on it. Nothing here reads or writes a named value or a table; the
// callers read their inputs and store the results.
#pragma once

#include <vector>

namespace vadrel::app {

// The tax rate of the cases taxed on the whole appraisal (donation,
// prescription, constructions or improvements for the owner).
inline constexpr double kAppraisalRate = 0.2;

// How a case taxes the acquirer.
enum class AcquisitionBase {
  kAppraisal,  // a flat rate on the acquirer's part of the appraisal
  kExcess,     // a rate on what the appraisal exceeds the consideration by,
               // when it exceeds it by more than 10 %
};

// One acquirer's results, as the AuxAdqA fields hold them.
struct AcquirerResult {
  double consideration = 0;  // ContraPre (only the excess cases write it)
  double appraisal = 0;      // Avaluo
  double taxable = 0;        // DGanAcum
  double tax = 0;            // EImporTa
  double payment = 0;        // FPagoPro, equal to the tax
};

// On the appraisal: DGanAcum is the whole appraisal to the cent, Avaluo the
// share of it, ROUND(appraisal x (share / 100), 2), and the tax ROUND(Avaluo
// x rate, 2).
AcquirerResult TaxOnAppraisal(double appraisal, double share, double rate);

// On the excess: ContraPre and Avaluo the share of each to the cent; taxed
// only when Avaluo > ROUND(ContraPre x 1.1, 2), on Avaluo - ContraPre (not
// rounded, never below 0), the tax ROUND(that x rate, 2); otherwise
// DGanAcum, tax and payment are 0. The 10 % test is made on the rounded
// parts of each acquirer, not on the totals.
AcquirerResult TaxOnExcess(double consideration, double appraisal, double share, double rate);

// What a calculation starts from: the two amounts and every acquirer's
// share (AProp), in stored order.
struct AcquisitionInput {
  double appraisal = 0;      // WM_NAVALUO
  double consideration = 0;  // WM_NCONTRA (the excess cases)
  std::vector<double> shares;
};

// Every acquirer's results, in the order of the shares.
std::vector<AcquirerResult> TaxOfAcquirers(AcquisitionBase base, double rate, const AcquisitionInput& input);

}  // namespace vadrel::app
