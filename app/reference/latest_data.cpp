// Walks the reference tables backwards to name their latest data.

#include "app/reference/latest_data.h"

#include "core/base/file_system.h"
#include "core/base/picture.h"
#include "core/base/text.h"
#include "core/store/catalog.h"
#include "core/xbase/table.h"
#include "core/store/field_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

// A table that cannot be read is not an empty one: the caption says which
// file could not be read instead of saying there is no data.
std::string Unreadable(const xbase::Table& t) { return "NO SE PUDO LEER " + ToUpperEs(BaseName(t.path())); }

// From the last TIndices record backwards, the first non-zero value of the
// month fields (December first) named by field_of(month).
std::string LatestMonth(Program& program, std::string (*field_of)(int), const char* picture,
                        const std::string& none) {
  xbase::Table* t = program.tables.Get(aliases::TIndices);
  if (t == nullptr) return ToUpperEs(none);
  Status st;
  for (st = t->GoBottom(); st.ok() && !t->Eof() && !t->Bof(); st = t->Skip(-1)) {
    for (int month = 12; month >= 1; --month) {
      double value = t->GetNumber(field_of(month));
      if (value == 0) continue;
      std::string year = FormatPicture(t->GetNumber(fields::Anio), "9999");
      return ToUpperEs(store::InpcField(month) + " " + year + " (" + FormatPictureTrim(value, picture) + ")");
    }
  }
  return st.ok() ? ToUpperEs(none) : Unreadable(*t);
}

std::string LatestTableName(Program& program, const std::string& alias) {
  xbase::Table* t = program.tables.Get(alias);
  if (t == nullptr) return "NO HAY TABLA";
  if (!t->GoBottom().ok()) return Unreadable(*t);
  if (t->Eof()) return "NO HAY TABLA";
  return ToUpperEs(TrimRight(t->GetString(fields::Nombre)));
}

}  // namespace

std::string FindLatestInpc(Program& program) {
  return LatestMonth(program, store::InpcField, "99999.9999", "No hay indices");
}

std::string FindLatestSurchargeRate(Program& program) {
  return LatestMonth(program, store::RateField, "99.99", "No hay tasas");
}

std::string FindLatestTariffTable(Program& program) { return LatestTableName(program, aliases::Tablas); }

std::string FindLatestAdjustmentTable(Program& program) { return LatestTableName(program, aliases::TCongres); }

}  // namespace vadrel::app
