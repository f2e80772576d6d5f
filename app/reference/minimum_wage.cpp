// Reading and writing the SalMin record and deriving the wage in use.
// SalMin holds a single record; the operations act on whichever record is
// current, as the editor does.

#include "app/reference/minimum_wage.h"

#include "core/xbase/table.h"
#include "core/store/value_names.h"
#include "core/store/field_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

constexpr const char* kAlias = aliases::SalMin;
constexpr double kMaxWage = 999.99;  // the A, B and C fields hold 999.99 at most

}  // namespace

double MinimumWage::ZoneWage() const {
  switch (zona) {
    case 1:
      return a;
    case 2:
      return b;
    case 3:
      return c;
    default:
      return 0;
  }
}

MinimumWage MinimumWage::Load(Program& program) {
  MinimumWage wage;
  xbase::Table* t = program.tables.Get(kAlias);
  if (t == nullptr || t->Eof()) return wage;
  wage.a = t->GetNumber(fields::A);
  wage.b = t->GetNumber(fields::B);
  wage.c = t->GetNumber(fields::C);
  wage.zona = static_cast<int>(t->GetNumber(fields::Zona));
  return wage;
}

Status MinimumWage::Store(Program& program) const {
  xbase::Table* t = program.tables.Get(kAlias);
  if (t == nullptr || t->Eof()) return Status::NotFound("No hay registro de salarios minimos");
  // Checked before the first write so that a refused value leaves the whole
  // record as it was.
  for (double wage : {a, b, c}) {
    if (!(wage >= 0 && wage <= kMaxWage)) return Status::InvalidArgument("Salario fuera de rango");
  }
  if (zona < 0 || zona > 9) return Status::InvalidArgument("Zona fuera de rango");
  Status st = t->PutNumber(fields::A, a);
  if (st.ok()) st = t->PutNumber(fields::B, b);
  if (st.ok()) st = t->PutNumber(fields::C, c);
  if (st.ok()) st = t->PutNumber(fields::Zona, zona);
  if (st.ok()) st = t->Commit();
  Status unlocked = t->UnlockAll();
  return st.ok() ? unlocked : st;
}

double ZoneMinimumWage(Program& program) { return MinimumWage::Load(program).ZoneWage(); }

double UpdateZoneWage(Program& program) {
  const double wage = ZoneMinimumWage(program);
  program.values.SetNumber(names::W_NSALMINZONA, wage);
  return wage;
}

}  // namespace vadrel::app
