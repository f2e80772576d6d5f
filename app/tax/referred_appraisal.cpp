// Referred appraisals: the appraisal updated to the referred date with the
// "AVALUO" factor of the late-payment module, and the lines of its sheet.

#include "app/tax/referred_appraisal.h"

#include <cstdio>
#include <string>

#include "core/base/picture.h"
#include "core/base/round.h"
#include "core/base/text.h"
#include "core/store/catalog.h"
#include "core/store/value_names.h"

namespace vadrel::app {

Status ComputeReferredAppraisal(Program& program) {
  store::ValueStore& v = program.values;
  double factor = 0;
  const Status st = UpdateFactorBetween(program, "AVALUO", v.GetDate(names::WDFINI), v.GetDate(names::WDFFIN), &factor);
  if (!st.ok()) factor = 0;  // no figure of tables that could not be read
  v.SetNumber(names::WNFACT, factor);
  v.SetNumber(names::WNCANACT, Round(factor * v.GetNumber(names::WNCANTIDAD), 2));
  return st;
}

bool CalculateReferredAppraisal(Program& program) {
  const Status st = ComputeReferredAppraisal(program);
  if (!st.ok()) program.ui.Stop(st.message());
  return st.ok();
}

std::vector<SheetLine> ReferredAppraisalSheetLines(Program& program) {
  const store::ValueStore& v = program.values;
  const double amount = v.GetNumber(names::WNCANTIDAD);
  const double factor = v.GetNumber(names::WNFACT);
  const Date appraisal = v.GetDate(names::WDFINI);
  const Date referred = v.GetDate(names::WDFFIN);
  auto repeat = [](char c, int n) { return std::string(static_cast<size_t>(n), c); };
  auto money = [](double x) { return FormatPicture(x, "9,999,999,999.99"); };
  const std::string dashes = Blanks(5) + repeat('-', 69);
  const std::string wide_equals = Blanks(7) + repeat('=', 66);
  char year[16];
  std::snprintf(year, sizeof year, "%04d", appraisal.year());

  return {
      {1, dashes},
      {3, Blanks(30) + "Avaluos referidos"},
      {5, Blanks(5) + repeat('=', 69)},
      {7, Blanks(7) + "Monto del Avaluo:        :     " + money(amount)},
      {9, Blanks(7) + "Fecha del avaluo:     " + appraisal.ToDmy()},
      {11, Blanks(7) + "Fecha referida:       " + referred.ToDmy()},
      {13, dashes},
      {15, Blanks(7) + "Monto del Avaluo:        :     " + money(amount)},
      {17, Blanks(7) + "Diferencia:                    " + money(factor * amount - amount)},
      {19, Blanks(39) + repeat('-', 16)},
      {21, Blanks(7) + "Avaluo Referido:               " + money(factor * amount)},
      {24, Blanks(10) + "Actualizacion"},
      {26, Blanks(10) + "============="},
      {29, Blanks(19) + "INPC Mes mas reciente"},
      {31, Blanks(10) + "Factor = ---------------------------------"},
      {33, Blanks(19) + "INPC Mes anterior al mas antiguo"},
      {36, Blanks(10) + "Mes mas reciente cumplido: " + LastMonthBegun(appraisal, referred)},
      {38, Blanks(10) + "Mes mas antiguo          : " + store::InpcField(appraisal.month()) + " " + year},
      {40, Blanks(19) + v.GetText(names::WVAR2)},
      {42, Blanks(10) + "Factor = -------------------- =  ------------ = " + FormatPicture(factor, "999999.9999999")},
      {44, Blanks(19) + v.GetText(names::WVAR1)},
      {46, wide_equals},
      {48, Blanks(19) + "Avaluo:           " + FormatPicture(amount, "9,999,999,999.9999")},
      {50, Blanks(19) + "x Factor     :            " + FormatPicture(factor, "99999.9999")},
      {52, Blanks(37) + repeat('-', 18)},
      {54, Blanks(14) + "Avaluo Referido:        " + money(amount * factor)},
      {56, Blanks(14) + "80%:                    " + FormatPicture(Round(amount * factor, 2) * 0.8, "9,999,999,999.9999")},
  };
}

}  // namespace vadrel::app
