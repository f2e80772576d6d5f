// Appending a year to TIndices and finding the editors' starting record.
// The table is the shared work area of the program, so every write is
// committed and its locks released before returning.

#include "app/reference/inpc_table.h"

#include "core/base/date.h"
#include "core/base/picture.h"
#include "core/store/catalog.h"
#include "core/xbase/table.h"
#include "core/store/field_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

constexpr const char* kAlias = aliases::TIndices;
constexpr const char* kYearOrder = "Anio";

}  // namespace

Status PositionIndexTable(Program& program, IndexStart start) {
  xbase::Table* t = program.tables.Get(kAlias);
  if (t == nullptr) return Status::NotFound("TIndices no esta abierta");
  VADREL_RETURN_IF_ERROR(t->SetOrder(kYearOrder));
  if (start == IndexStart::kWhereItIs) return Status::Ok();
  bool found = false;
  // The tag keys the year as four digits with leading zeros.
  VADREL_RETURN_IF_ERROR(t->Seek(FormatPicture(Today().year(), "9999"), false, &found));
  if (!found) return t->GoTop();
  return Status::Ok();
}

Status AppendIndicesYear(Program& program) {
  xbase::Table* t = program.tables.Get(kAlias);
  if (t == nullptr) return Status::NotFound("TIndices no esta abierta");
  VADREL_RETURN_IF_ERROR(t->SetOrder(kYearOrder));
  VADREL_RETURN_IF_ERROR(t->GoBottom());
  const double last_year = t->Eof() ? 0 : t->GetNumber(fields::Anio);
  VADREL_RETURN_IF_ERROR(t->Append());
  Status st = t->PutNumber(fields::Anio, last_year + 1);
  for (int month = 1; st.ok() && month <= 12; ++month) {
    st = t->PutNumber(store::InpcField(month), 0);
    if (st.ok()) st = t->PutNumber(store::RateField(month), 0);
  }
  if (st.ok()) st = t->Commit();
  Status unlocked = t->UnlockAll();
  return st.ok() ? unlocked : st;
}

}  // namespace vadrel::app
