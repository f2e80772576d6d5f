// The printed calculation sheets of the sale cases: the page header, the
// INPC line, the deductions block of the "con" cases and the result block
// with the sellers' tax, gain and late-payment lines; the land-only and
// construction-only sheets.
#pragma once

#include <string>
#include <vector>

#include "core/base/ui.h"
#include "app/sale/deductions.h"
#include "app/program/program.h"

namespace vadrel::app {

// "Lic. " + the notary's name + "  Notario Publico No. " + Params.Numero.
std::string SalePageHeader(Program& program);

// "INPC Venta: " + sale index + "/" + "INPC Compra: " + acquisition index +
// "  =  " + factor, the indices with 12 decimals and the factor with 4, all
// without surrounding blanks.
std::string InpcLine(double sale_index, double acquisition_index, double factor);

// The deductions of a "con" sheet: the ten other-expense entries in sheet
// order and their total, then the improvement rows and their total. Entries
// and rows with no amount in pesos are left out.
std::vector<std::string> DeductionsBlock(Program& program, DeductionFamily family);

// What the sheets' result blocks differ in: the name of the value holding
// the capped years (WM_NANIOSTERR_1526, WM_NCANIOSCONST_1526) and the label
// printed before it, dots included.
struct ResultBlockOptions {
  std::string years_value;
  std::string years_label;
};

// The label of the years line in most sheets.
inline constexpr const char* kYearsLabel = "Numero de años transcurridos.....................";

// Deductions, gain, the tax table of the sellers and their gain lines with
// the late-payment lines when the payment falls in a later month, and the
// totals. Sellers are the AuxVen records in record order; AuxVen is left on
// its first record.
std::vector<std::string> ResultBlock(Program& program, const ResultBlockOptions& options);

// The land-only sheet: its head ("sin" or "con" form), the land deductions
// when with_deductions, and the result block.
Sheet LandSheet(Program& program, bool with_deductions);

// Build the land-only sheet and show it in the preview.
void LandSaleSheet(Program& program);
void LandSaleSheetWithDeductions(Program& program);

// The construction-only sheet: its head ("sin" or "con" form), the
// construction deductions when with_deductions, and the result block.
Sheet ConstructionSheet(Program& program, bool with_deductions);

// Build the construction-only sheet and show it in the preview.
void ConstructionSaleSheet(Program& program);
void ConstructionSaleSheetWithDeductions(Program& program);

}  // namespace vadrel::app
