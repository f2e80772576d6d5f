// Referred appraisals: the appraisal updated to the referred date with the
// "AVALUO" factor of the late-payment module, and the lines of its sheet.

#include "proccal/referred_appraisal.h"

#include <cstdio>
#include <string>

#include "base/picture.h"
#include "base/round.h"
#include "store/catalog.h"

namespace vadrel::app {

bool CALCULAAVAREF(Program& program) {
  store::ValueStore& v = program.values;
  const double factor = FACT(program, "AVALUO", v.GetDate("WDFINI"), v.GetDate("WDFFIN"));
  v.SetNumber("WNFACT", factor);
  v.SetNumber("WNCANACT", ROUND(factor * v.GetNumber("WNCANTIDAD"), 2));
  return true;
}

std::vector<SheetLine> RIMPAVAREF(Program& program) {
  const store::ValueStore& v = program.values;
  const double amount = v.GetNumber("WNCANTIDAD");
  const double factor = v.GetNumber("WNFACT");
  const Date appraisal = v.GetDate("WDFINI");
  const Date referred = v.GetDate("WDFFIN");
  auto blanks = [](int n) { return std::string(static_cast<size_t>(n), ' '); };
  auto repeat = [](char c, int n) { return std::string(static_cast<size_t>(n), c); };
  auto money = [](double x) { return FormatPicture(x, "9,999,999,999.99"); };
  const std::string dashes = blanks(5) + repeat('-', 69);
  const std::string wide_equals = blanks(7) + repeat('=', 66);
  char year[16];
  std::snprintf(year, sizeof year, "%04d", appraisal.year());

  return {
      {1, dashes},
      {3, blanks(30) + "Avaluos referidos"},
      {5, blanks(5) + repeat('=', 69)},
      {7, blanks(7) + "Monto del Avaluo:        :     " + money(amount)},
      {9, blanks(7) + "Fecha del avaluo:     " + appraisal.ToDmy()},
      {11, blanks(7) + "Fecha referida:       " + referred.ToDmy()},
      {13, dashes},
      {15, blanks(7) + "Monto del Avaluo:        :     " + money(amount)},
      {17, blanks(7) + "Diferencia:                    " + money(factor * amount - amount)},
      {19, blanks(39) + repeat('-', 16)},
      {21, blanks(7) + "Avaluo Referido:               " + money(factor * amount)},
      {24, blanks(10) + "Actualizacion"},
      {26, blanks(10) + "============="},
      {29, blanks(19) + "INPC Mes mas reciente"},
      {31, blanks(10) + "Factor = ---------------------------------"},
      {33, blanks(19) + "INPC Mes anterior al mas antiguo"},
      {36, blanks(10) + "Mes mas reciente cumplido: " + LastMonthBegun(appraisal, referred)},
      {38, blanks(10) + "Mes mas antiguo          : " + store::InpcField(appraisal.month()) + " " + year},
      {40, blanks(19) + v.GetText("WVAR2")},
      {42, blanks(10) + "Factor = -------------------- =  ------------ = " + FormatPicture(factor, "999999.9999999")},
      {44, blanks(19) + v.GetText("WVAR1")},
      {46, wide_equals},
      {48, blanks(19) + "Avaluo:           " + FormatPicture(amount, "9,999,999,999.9999")},
      {50, blanks(19) + "x Factor     :            " + FormatPicture(factor, "99999.9999")},
      {52, blanks(37) + repeat('-', 18)},
      {54, blanks(14) + "Avaluo Referido:        " + money(amount * factor)},
      {56, blanks(14) + "80%:                    " + FormatPicture(ROUND(amount * factor, 2) * 0.8, "9,999,999,999.9999")},
  };
}

}  // namespace vadrel::app
