// The steps the land-only and construction-only calculations share: the
// edition guard, the non-taxed percentage taken off a captured amount and
// the gain shared out among the sellers with each one's tax.
#pragma once

#include <string>
#include <vector>

#include "core/base/date.h"
#include "app/sale/deductions.h"
#include "app/sale/sale_case.h"
#include "core/store/value_store.h"
#include "app/program/program.h"

namespace vadrel::app {

// The spec of a sale case: the common values and cut names followed by the
// case's own, and for the "con" codes the deductions family, declared when
// the window opens, its rows rebuilt after loading and turned into texts
// before saving, and discarded when the window closes.
SaleCase::Spec MakeSaleSpec(const std::string& code, bool land_only, std::vector<ValueDecl> own_values,
                            std::vector<CutPair> own_cut_pairs, DeductionFamily family);

// Sets the family's ten updated expense amounts back to 0, those the case
// holds (a case without deductions is not given them).
void ZeroHeldExpenseResults(Program& program, DeductionFamily family);

// True when sales of that date can be calculated; otherwise shows "Solo
// pueden hacerse calculos del año anterior. Actualice su sistema" and
// gives false.
bool SaleWithinEdition(Program& program, Date sale);

// The captured amount of that name less the non-taxed percentage
// (WM_NTOTALEX), rounded to cents, while WM_LCALEX is false.
void ApplyNonTaxed(store::ValueStore& values, const char* name);

// An amount dated before 01/01/1993 is in old pesos: a thousandth of it, to
// the cent; later amounts are already current pesos.
double InCurrentPesos(double amount, Date date);

// The updated cost, raised to 10 % of the price (not rounded) when below
// it; *floor tells whether it was.
double AtLeastTenPercent(double updated, double price, bool* floor);

// The "con" deductions: the family's updated amounts zeroed, its ten
// entries and twenty rows updated to WM_DFVENTA (the warnings use the two
// dates), and all of them added one by one onto cost in the order of the
// form (the sum is not rounded).
double AddFamilyDeductions(Program& program, DeductionFamily family, double cost, Date acquisition, Date sale);

// What the seller loop needs of a calculation.
struct SellerShares {
  Date sale;                 // the tariff in force on it
  double price = 0;          // the price after any reduction
  double gain = 0;           // WM_NUTILIDAD_1560
  double deductions = 0;     // WM_NDEDACT_1559
  int years = 1;             // the capped years
  double consideration = 0;  // the whole consideration, each seller's ContraPre is its share
};

// Every AuxVen record's share of the gain, its tax by WM_NTIPOCA, the state
// and federation parts and its VAT, consideration and deductions; the
// records are committed (left at the end).
void ShareAmongSellers(Program& program, const SellerShares& shares);

}  // namespace vadrel::app
