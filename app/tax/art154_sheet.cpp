// The Art. 154 stand-alone calculation's headless half: the table list read
// from Tablas, the compute step over ISRTARIFA154, and the sheet's texts with
// their fixed pictures, so the screen only shows and prints them.

#include "app/tax/art154_sheet.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/base/picture.h"
#include "app/tax/tariff154.h"
#include "core/xbase/table.h"
#include "core/store/value_names.h"
#include "core/store/field_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

// The captions stand in a 56-character column before the figures.
constexpr size_t kCaptionWidth = 56;

std::string Caption(std::string text) {
  if (text.size() < kCaptionWidth) text.append(kCaptionWidth - text.size(), ' ');
  return text;
}

}  // namespace

std::string Art154TableEntry(int numero, Date vigencia) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", numero);
  return std::string(digits) + "  FECHA:" + vigencia.ToDmyPadded();
}

Status Art154TableList(Program& program, std::vector<Art154TableChoice>* list) {
  list->clear();
  xbase::Table* headers = program.tables.Get(aliases::Tablas);
  if (headers == nullptr) return Status::NotFound("no table open under the alias Tablas");
  VADREL_RETURN_IF_ERROR(headers->SetOrder("numero"));
  Status st;
  for (st = headers->GoTop(); st.ok() && !headers->Eof(); st = headers->Skip(1)) {
    const int numero = static_cast<int>(headers->GetNumber(fields::Numero));
    const Date vigencia = headers->GetDate(fields::Vigencia);
    list->push_back({numero, vigencia, Art154TableEntry(numero, vigencia)});
  }
  if (st.ok()) st = headers->GoTop();
  if (!st.ok()) list->clear();  // a list cut short would offer a wrong choice
  return st;
}

Status Art154EntryDate(Program& program, const std::string& entry, Date fallback, Date* date) {
  *date = fallback;
  xbase::Table* headers = program.tables.Get(aliases::Tablas);
  if (headers == nullptr) return Status::NotFound("no table open under the alias Tablas");
  const int numero = std::atoi(entry.substr(0, 4).c_str());
  char key[16];
  std::snprintf(key, sizeof key, "%03d", numero);
  VADREL_RETURN_IF_ERROR(headers->SetOrder("numero"));
  bool found = false;
  VADREL_RETURN_IF_ERROR(headers->Seek(key, false, &found));
  if (found) *date = headers->GetDate(fields::Vigencia);
  return Status::Ok();
}

Status Art154Compute(Program& program, Date date) {
  const double amount = program.values.GetNumber(names::WNINGGRAV);
  if (!(amount > 0)) {
    program.values.SetNumber(names::WNIMPUESTO, 0);
    return Status::Ok();
  }
  double tax = 0;
  const Status st = ApplyArt154Tariff(program, amount, date, &tax);
  if (!st.ok()) program.values.SetNumber(names::WNIMPUESTO, 0);
  return st;
}

Art154Figures Art154FiguresFrom(const store::ValueStore& values) {
  Art154Figures f;
  f.amount = values.GetNumber(names::WNINGGRAV);
  f.lower_limit = values.GetNumber(names::WNLIMITEINFERIOR);
  f.excess = values.GetNumber(names::WNEXEDENTELIMITE);
  f.percentage = values.GetNumber(names::WNPORCENTAJE);
  f.marginal = values.GetNumber(names::WNIMARGINAL);
  f.quota = values.GetNumber(names::WNCUOTA);
  f.tax = values.GetNumber(names::WNIMPUESTO);
  return f;
}

std::vector<std::pair<int, std::string>> Art154SheetLines(const Art154Figures& f) {
  if (!(f.amount > 0)) return {};
  const std::string rule(kCaptionWidth, ' ');
  return {
      {1, "Calculo del Impuesto"},
      {2, " "},
      {3, Caption("    Base del Impuesto:") + FormatPicture(f.amount, "$999,999,999.99")},
      {4, Caption("(-) Limite Inferior:") + FormatPicture(f.lower_limit, "999,9999,999.99")},
      {5, rule + "---------------"},
      {6, Caption("(=) Excedente del Limite Inferior:") + FormatPicture(f.excess, "$999,999,999.99")},
      {7, Caption("(X) Porcentaje para aplicarse sobre el limite inferior: ") +
              FormatPicture(f.percentage, " 999,999,999.99") + "%"},
      {8, rule + "---------------"},
      {9, Caption("(=) Impuesto marginal:") + FormatPicture(f.marginal, "$999,999,999.99")},
      {10, Caption("(+) Cuota fija:") + FormatPicture(f.quota, " 999,999,999.99")},
      {11, rule + "==============="},
      {12, Caption("(=) Impuesto:") + FormatPicture(f.tax, "$999,999,999.99")},
      {13, std::string(75, '-')},
  };
}

}  // namespace vadrel::app
