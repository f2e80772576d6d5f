// The operations on numbered tables with rows: search, creating the rows of
// a new table, carrying a lower limit up, saving, cancelling, deleting and
// the printed list, for the tariff and the adjustment tables alike.

#include "app/reference/tariff_tables.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/base/picture.h"
#include "core/base/text.h"
#include "app/messages/error_messages.h"
#include "app/tables/open_tables.h"
#include "app/reference/table_undo.h"
#include "core/xbase/table.h"
#include "core/store/field_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

const char* const kNumberTag = "numero";

// A number to the decimals a field keeps, so 1000.01 - 0.01 is 1000.00.
double Rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::round(value * scale) / scale;
}

// Keeps a table on its current record across a walk: Restore puts it back
// (the destructor does too, after a failure that is already being returned).
class KeepPlace {
 public:
  explicit KeepPlace(xbase::Table* table) : table_(table), recno_(table->Eof() ? 0 : table->RecNo()) {}
  ~KeepPlace() {
    // Only after a failure that is already being returned.
    if (!restored_) (void)Restore();
  }
  KeepPlace(const KeepPlace&) = delete;
  KeepPlace& operator=(const KeepPlace&) = delete;

  Status Restore() {
    restored_ = true;
    if (recno_ != 0) return table_->GoTo(recno_);
    VADREL_RETURN_IF_ERROR(table_->GoBottom());
    return table_->Skip(1);
  }

 private:
  xbase::Table* table_;
  uint32_t recno_;
  bool restored_ = false;
};

// The first failure of a step and of what must follow it either way.
Status Either(const Status& first, const Status& then) { return first.ok() ? then : first; }

}  // namespace

const TableFamily& TariffFamily() {
  static const TableFamily family{
      aliases::Tablas,
      aliases::Con_Tab,
      "Tablas Art. 154",
      "Art. 154 Generales",
      "Listado de tablas de ISR",
      1,
      false,
      false,
      {
          {"#", "#", "999", "", 25, false, false},
          {"L. Inf.", "LInf", "$999,999,999.99", "$999,999,999.99", 82, true, true},
          {"L. Sup.", "LSup", "$999,999,999.99", "", 82, false, false},
          {"Cuota", "Cuota", "$999,999,999.99", "999,999,999.99", 82, true, false},
          {"Porc", "Porc", "999.99%", "999.99%", 50, true, false},
      }};
  return family;
}

const TableFamily& AdjustmentFamily() {
  static const TableFamily family{
      aliases::TCongres,
      aliases::Con_TCon,
      "Tabla de ajuste",
      "Tabla de ajuste",
      "Listado de tablas de ajuste",
      0,
      true,
      true,
      {
          {"#", "#", "999", "", 25, false, false},
          {"Desde años", "LInf", "999,999,999.99", "999,999,999.99", 82, true, true},
          {"Hasta años", "LSup", "999,999,999,999.99", "999,999,999.99", 105, true, false},
          {"Factor", "Factor", "999999.999999", "999999.999999", 82, true, false},
      }};
  return family;
}

TariffTables::TariffTables(Program& program, const TableFamily& family, RetryWait wait)
    : program_(program), family_(family), wait_(std::move(wait)) {
  if (!wait_) {
    wait_ = [](int refusals) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      return refusals < 250;
    };
  }
}

xbase::Table* TariffTables::headers() const { return program_.tables.Get(family_.headers); }
xbase::Table* TariffTables::rows() const { return program_.tables.Get(family_.rows); }

std::string TariffTables::NumberKey(int number) {
  char key[16];
  std::snprintf(key, sizeof key, "%03d", number);
  return key;
}

bool TariffTables::Shown(const Status& st) {
  if (!st.ok()) program_.ui.Stop(st.message());
  return st.ok();
}

Status TariffTables::Retry(const std::function<Status()>& op) {
  for (int refusals = 1;; ++refusals) {
    const Status st = op();
    // Waiting mends only another user's hold.
    if (!st.IsBusy() || !wait_(refusals)) return st;
  }
}

bool TariffTables::Seek(const std::string& text) {
  xbase::Table* t = headers();
  if (t == nullptr) return false;
  std::string key = text;
  const std::vector<std::string> tags = t->TagNames();
  const int order = t->order();
  if (order >= 1 && order <= static_cast<int>(tags.size()) &&
      ToUpperAscii(tags[static_cast<size_t>(order - 1)]) == ToUpperAscii(kNumberTag)) {
    // The numeric value of the leading digits, as the index writes it.
    long value = std::strtol(TrimLeft(text).c_str(), nullptr, 10);
    if (value < 0) value = 0;
    key = value > 999 ? std::to_string(value) : NumberKey(static_cast<int>(value));
  }
  const uint32_t was = t->Eof() ? 0 : t->RecNo();
  bool found = false;
  Status st = t->Seek(key, false, &found);
  if (st.ok() && found) return true;
  if (st.ok() && was != 0) st = t->GoTo(was);
  Shown(st);
  return false;
}

Status TariffTables::NumberInUse(int number, bool* in_use) {
  *in_use = false;
  xbase::Table* t = headers();
  if (t == nullptr) return Status::NotFound("no table open under the alias " + family_.headers);
  KeepPlace keep(t);
  const int order = t->order();
  VADREL_RETURN_IF_ERROR(t->SetOrder(kNumberTag));
  bool found = false;
  Status st = t->Seek(NumberKey(number), false, &found);
  st = Either(st, t->SetOrder(order));
  st = Either(st, keep.Restore());
  *in_use = st.ok() && found;
  return st;
}

bool TariffTables::UseNumberOrder() {
  Status st;
  if (headers() != nullptr) st = headers()->SetOrder(kNumberTag);
  if (st.ok() && rows() != nullptr) st = rows()->SetOrder(kNumberTag);
  return Shown(st);
}

bool TariffTables::ShowRowsOf(int number) {
  if (rows() == nullptr) return Shown(Status::NotFound("no table open under the alias " + family_.rows));
  Status st = rows()->SetOrder(kNumberTag);
  bool any = false;
  if (st.ok()) st = RestrictToKeyRange(program_, family_.rows, NumberKey(number), NumberKey(number), false, &any);
  return Shown(st);
}

void TariffTables::ShowAllRows() { Shown(LiftKeyRange(program_, family_.rows)); }

Status TariffTables::RowsOf(int number, std::vector<uint32_t>* recnos) {
  recnos->clear();
  xbase::Table* r = rows();
  if (r == nullptr) return Status::NotFound("no table open under the alias " + family_.rows);
  KeepPlace keep(r);
  const int order = r->order();
  VADREL_RETURN_IF_ERROR(r->SetOrder(kNumberTag));
  bool found = false;
  Status st = r->Seek(NumberKey(number), false, &found);
  for (; st.ok() && found && !r->Eof() && static_cast<int>(r->GetNumber(fields::Numero)) == number; st = r->Skip(1))
    recnos->push_back(r->RecNo());
  st = Either(st, r->SetOrder(order));
  st = Either(st, keep.Restore());
  if (!st.ok()) recnos->clear();
  return st;
}

Status TariffTables::RemoveRows(int number, size_t keep) {
  xbase::Table* r = rows();
  std::vector<uint32_t> found;
  VADREL_RETURN_IF_ERROR(RowsOf(number, &found));
  for (size_t i = found.size(); i > keep; --i) {
    const uint32_t recno = found[i - 1];
    VADREL_RETURN_IF_ERROR(Retry([&] { return r->LockRecord(recno); }));
    Status st = r->GoTo(recno);
    if (st.ok()) st = r->Delete();
    if (st.ok()) st = r->Commit();
    VADREL_RETURN_IF_ERROR(Either(st, r->UnlockRecord(recno)));
  }
  return r->Commit();
}

bool TariffTables::MakeRows(int count, int number) {
  if (rows() == nullptr || number <= 0 || count < 0) return false;
  bool in_use = false;
  if (!Shown(NumberInUse(number, &in_use)) || in_use) return false;
  return Shown(WriteRows(count, number));
}

Status TariffTables::WriteRows(int count, int number) {
  xbase::Table* r = rows();
  std::vector<uint32_t> existing;
  VADREL_RETURN_IF_ERROR(RowsOf(number, &existing));
  if (existing.size() > static_cast<size_t>(count)) {
    VADREL_RETURN_IF_ERROR(RemoveRows(number, static_cast<size_t>(count)));
  } else {
    for (int i = static_cast<int>(existing.size()) + 1; i <= count; ++i) {
      VADREL_RETURN_IF_ERROR(Retry([&] { return r->Append(); }));
      Status st = r->PutNumber(fields::Numero, number);
      if (st.ok() && family_.proposed_ranges) st = r->PutNumber(fields::LInf, i - 1);
      if (st.ok() && family_.proposed_ranges) st = r->PutNumber(fields::LSup, Rounded(i - 0.01, 3));
      if (st.ok()) st = r->Commit();
      VADREL_RETURN_IF_ERROR(Either(st, r->UnlockRecord(r->RecNo())));
    }
  }
  return r->GoTop();
}

bool TariffTables::CarryLowerLimit(int number, int position, double value) {
  if (position <= 0) return true;
  xbase::Table* r = rows();
  std::vector<uint32_t> found;
  if (r == nullptr || !Shown(RowsOf(number, &found))) return false;
  if (static_cast<size_t>(position) >= found.size() + 1) return false;
  const uint32_t previous = found[static_cast<size_t>(position - 1)];
  KeepPlace keep(r);
  Status st = Retry([&] { return r->LockRecord(previous); });
  if (st.ok()) {
    st = r->GoTo(previous);
    if (st.ok()) st = r->PutNumber(fields::LSup, Rounded(value - 0.01, 3));
    if (st.ok()) st = r->Commit();
    st = Either(st, r->UnlockRecord(previous));
  }
  // The stored lower limit stays; the box tells the upper limit before it did not follow.
  return Shown(Either(st, keep.Restore()));
}

TableHeader TariffTables::LoadCurrent() const {
  TableHeader b;
  xbase::Table* t = headers();
  if (t == nullptr || t->Eof()) return b;
  b.numero = static_cast<int>(t->GetNumber(fields::Numero));
  b.nombre = t->GetString(fields::Nombre);
  b.vigencia = t->GetDate(fields::Vigencia);
  b.rengs = static_cast<int>(t->GetNumber(fields::Rengs));
  b.recno = t->RecNo();
  return b;
}

bool TariffTables::LockHeader(uint32_t recno) {
  xbase::Table* t = headers();
  if (t == nullptr) return false;
  const Status st = Retry([&] { return t->LockRecord(recno); });
  if (st.IsBusy()) return false;  // the user gave up waiting
  return Shown(st);
}

bool TariffTables::Save(EditMode mode, const TableHeader& buffer) {
  xbase::Table* t = headers();
  xbase::Table* r = rows();
  if (t == nullptr || r == nullptr) return false;
  if (buffer.numero == 0 || buffer.rengs == 0) {
    ShowErrorCode(program_.ui, 8);
    return false;
  }
  if (mode == EditMode::kAlta) {
    bool in_use = false;
    if (!Shown(NumberInUse(buffer.numero, &in_use))) return false;
    if (in_use) {
      ShowErrorCode(program_.ui, 7);
      return false;
    }
  }
  uint32_t recno = buffer.recno;
  // The header record is written whole or put back: a failed write never
  // leaves a blank or half-written header behind.
  TableUndo undo(*t);
  Status st;
  if (mode == EditMode::kAlta) {
    undo.BeforeAppend();
    st = Retry([&] { return t->Append(); });
    if (st.ok()) undo.Appended(recno = t->RecNo());
  } else {
    st = t->GoTo(recno);
    if (st.ok() && t->Eof()) st = Status::NotFound(t->path() + ": no record " + std::to_string(recno));
    if (st.ok()) undo.KeepCurrent();
  }
  if (st.ok()) st = t->PutNumber(fields::Numero, buffer.numero);
  if (st.ok()) st = t->PutString(fields::Nombre, buffer.nombre);
  if (st.ok()) st = t->PutDate(fields::Vigencia, buffer.vigencia);
  if (st.ok()) st = t->PutNumber(fields::Rengs, buffer.rengs);
  if (st.ok()) st = t->Commit();
  if (st.ok()) st = t->UnlockRecord(recno);
  if (st.ok()) st = r->Commit();
  if (st.ok()) st = r->UnlockAll();
  if (!st.ok()) {
    Refuse("No se pudo grabar la tabla: ", st, undo);
    // The rows' locks go too; a failure of their writes was the one told.
    (void)r->UnlockAll();
    return false;
  }
  if (mode == EditMode::kAlta) program_.ui.Info("Alta Efectuada");
  return true;
}

void TariffTables::Refuse(const std::string& what, const Status& why, TableUndo& undo) {
  const Status undone = undo.Undo();
  std::string text = what + why.message();
  if (!undone.ok()) text += "; la tabla pudo quedar a medio cambiar: " + undone.message();
  program_.ui.Stop(text);
}

void TariffTables::CancelEdit(EditMode mode, const TableHeader& buffer) {
  if (mode != EditMode::kAlta || buffer.numero <= 0) return;
  bool in_use = false;
  Status st = NumberInUse(buffer.numero, &in_use);
  if (st.ok() && !in_use) st = RemoveRows(buffer.numero, 0);
  Shown(st);
}

bool TariffTables::Delete(const TableHeader& buffer) {
  xbase::Table* t = headers();
  xbase::Table* r = rows();
  if (t == nullptr || r == nullptr) return false;
  if (!program_.ui.YesNo("¿Desea borrar el registro?")) return false;
  std::vector<uint32_t> found;
  if (!Shown(RowsOf(buffer.numero, &found))) return false;
  // The rows and the header go together or not at all: a failed delete
  // recalls whatever it had deleted.
  TableUndo rows_undo(*r), header_undo(*t);
  Status st;
  for (uint32_t recno : found) {
    st = Retry([&] { return r->LockRecord(recno); });
    if (st.ok()) st = r->GoTo(recno);
    if (st.ok()) rows_undo.KeepCurrent();
    if (st.ok()) st = r->Delete();
    if (st.ok()) st = r->Commit();
    if (st.ok()) st = r->UnlockRecord(recno);
    if (!st.ok()) break;
  }
  if (st.ok() && buffer.recno != 0) {
    st = Retry([&] { return t->LockRecord(buffer.recno); });
    if (st.ok()) st = t->GoTo(buffer.recno);
    if (st.ok() && !t->Eof()) {
      header_undo.KeepCurrent();
      st = t->Delete();
    }
    if (st.ok()) st = t->Commit();
    if (st.ok()) st = t->UnlockRecord(buffer.recno);
  }
  if (!st.ok()) {
    const Status header_undone = header_undo.Undo();
    Refuse("No se pudo borrar la tabla: ", st, rows_undo);
    if (!header_undone.ok()) program_.ui.Stop("La tabla pudo quedar a medio borrar: " + header_undone.message());
  }
  // The list shows the first table again; where it stands changes nothing on file.
  (void)t->GoTop();
  return st.ok();
}

bool TariffTables::Report(Sheet* out) {
  Sheet sheet;
  xbase::Table* t = headers();
  Status st;
  if (xbase::Table* params = program_.tables.Get(aliases::Params); params != nullptr) {
    st = params->GoTop();
    if (st.ok()) sheet.page_header = Trim(params->GetString(fields::Nombre));
  }
  const int width = 100;
  const std::string& title = family_.report_title;
  const size_t pad = (width - std::min<size_t>(width, title.size())) / 2;
  sheet.lines.push_back(std::string(pad, ' ') + title);
  sheet.lines.push_back("");
  sheet.lines.push_back("Numero  Nombre");
  if (t != nullptr && st.ok()) {
    for (st = t->GoTop(); st.ok() && !t->Eof(); st = t->Skip(1))
      sheet.lines.push_back(FormatPicture(t->GetNumber(fields::Numero), "999") + "     " +
                            TrimRight(t->GetString(fields::Nombre)));
    st = Either(st, t->GoBottom());
  }
  if (!Shown(st)) return false;
  *out = std::move(sheet);
  return true;
}

// --- the named operations

bool SeekTariffTable(Program& program, const std::string& text) {
  return TariffTables(program, TariffFamily()).Seek(text);
}
bool MakeTariffRows(Program& program, int rows, int number, RetryWait wait) {
  return TariffTables(program, TariffFamily(), std::move(wait)).MakeRows(rows, number);
}
bool CarryTariffLowerLimit(Program& program, int number, int position, double lower, RetryWait wait) {
  return TariffTables(program, TariffFamily(), std::move(wait)).CarryLowerLimit(number, position, lower);
}
bool SaveTariffTable(Program& program, EditMode mode, const TableHeader& buffer, RetryWait wait) {
  return TariffTables(program, TariffFamily(), std::move(wait)).Save(mode, buffer);
}
void CancelTariffTableEdit(Program& program, EditMode mode, const TableHeader& buffer) {
  TariffTables(program, TariffFamily()).CancelEdit(mode, buffer);
}
bool DeleteTariffTable(Program& program, const TableHeader& buffer, RetryWait wait) {
  return TariffTables(program, TariffFamily(), std::move(wait)).Delete(buffer);
}
bool TariffTableListSheet(Program& program, Sheet* sheet) { return TariffTables(program, TariffFamily()).Report(sheet); }

bool SeekAdjustmentTable(Program& program, const std::string& text) {
  return TariffTables(program, AdjustmentFamily()).Seek(text);
}
bool MakeAdjustmentRows(Program& program, int rows, int number, RetryWait wait) {
  return TariffTables(program, AdjustmentFamily(), std::move(wait)).MakeRows(rows, number);
}
bool CarryAdjustmentLowerLimit(Program& program, int number, int position, double lower, RetryWait wait) {
  return TariffTables(program, AdjustmentFamily(), std::move(wait)).CarryLowerLimit(number, position, lower);
}
bool SaveAdjustmentTable(Program& program, EditMode mode, const TableHeader& buffer, RetryWait wait) {
  return TariffTables(program, AdjustmentFamily(), std::move(wait)).Save(mode, buffer);
}
void CancelAdjustmentTableEdit(Program& program, EditMode mode, const TableHeader& buffer) {
  TariffTables(program, AdjustmentFamily()).CancelEdit(mode, buffer);
}
bool DeleteAdjustmentTable(Program& program, const TableHeader& buffer, RetryWait wait) {
  return TariffTables(program, AdjustmentFamily(), std::move(wait)).Delete(buffer);
}
bool AdjustmentTableListSheet(Program& program, Sheet* sheet) {
  return TariffTables(program, AdjustmentFamily()).Report(sheet);
}

}  // namespace vadrel::app
