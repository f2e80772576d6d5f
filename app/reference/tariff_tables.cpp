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

// Keeps a table on its current record across a walk.
class KeepPlace {
 public:
  explicit KeepPlace(xbase::Table* table) : table_(table), recno_(table->Eof() ? 0 : table->RecNo()) {}
  ~KeepPlace() {
    if (recno_ != 0) {
      table_->GoTo(recno_);
    } else {
      table_->GoBottom();
      table_->Skip(1);
    }
  }
  KeepPlace(const KeepPlace&) = delete;
  KeepPlace& operator=(const KeepPlace&) = delete;

 private:
  xbase::Table* table_;
  uint32_t recno_;
};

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

bool TariffTables::Retry(const std::function<Status()>& op) {
  for (int refusals = 1;; ++refusals) {
    if (op().ok()) return true;
    if (!wait_(refusals)) return false;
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
  if (!t->Seek(key, false, &found).ok() || !found) {
    if (was != 0) t->GoTo(was);
    return false;
  }
  return true;
}

bool TariffTables::NumberInUse(int number) {
  xbase::Table* t = headers();
  if (t == nullptr) return false;
  KeepPlace keep(t);
  const int order = t->order();
  t->SetOrder(kNumberTag);
  bool found = false;
  Status st = t->Seek(NumberKey(number), false, &found);
  t->SetOrder(order);
  return st.ok() && found;
}

void TariffTables::UseNumberOrder() {
  if (headers() != nullptr) headers()->SetOrder(kNumberTag);
  if (rows() != nullptr) rows()->SetOrder(kNumberTag);
}

void TariffTables::ShowRowsOf(int number) {
  if (rows() == nullptr) return;
  rows()->SetOrder(kNumberTag);
  RestrictToKeyRange(program_, family_.rows, NumberKey(number), NumberKey(number), false);
}

void TariffTables::ShowAllRows() { LiftKeyRange(program_, family_.rows); }

std::vector<uint32_t> TariffTables::RowsOf(int number) {
  std::vector<uint32_t> out;
  xbase::Table* r = rows();
  if (r == nullptr) return out;
  KeepPlace keep(r);
  const int order = r->order();
  r->SetOrder(kNumberTag);
  bool found = false;
  if (r->Seek(NumberKey(number), false, &found).ok() && found) {
    for (; !r->Eof() && static_cast<int>(r->GetNumber(fields::Numero)) == number; r->Skip(1))
      out.push_back(r->RecNo());
  }
  r->SetOrder(order);
  return out;
}

bool TariffTables::RemoveRows(int number, size_t keep) {
  xbase::Table* r = rows();
  std::vector<uint32_t> found = RowsOf(number);
  bool ok = true;
  for (size_t i = found.size(); i > keep; --i) {
    const uint32_t recno = found[i - 1];
    if (!Retry([&] { return r->LockRecord(recno); })) {
      ok = false;
      continue;
    }
    if (r->GoTo(recno).ok() && r->Delete().ok()) r->Commit();
    r->UnlockRecord(recno);
  }
  r->Commit();
  return ok;
}

bool TariffTables::MakeRows(int count, int number) {
  xbase::Table* r = rows();
  if (r == nullptr || number <= 0 || count < 0 || NumberInUse(number)) return false;
  const std::vector<uint32_t> existing = RowsOf(number);
  bool ok = true;
  if (existing.size() > static_cast<size_t>(count)) {
    ok = RemoveRows(number, static_cast<size_t>(count));
  } else {
    for (int i = static_cast<int>(existing.size()) + 1; i <= count; ++i) {
      if (!Retry([&] { return r->Append(); })) return false;
      r->PutNumber(fields::Numero, number);
      if (family_.proposed_ranges) {
        r->PutNumber(fields::LInf, i - 1);
        r->PutNumber(fields::LSup, Rounded(i - 0.01, 3));
      }
      r->Commit();
      r->UnlockRecord(r->RecNo());
    }
  }
  r->GoTop();
  return ok;
}

bool TariffTables::CarryLowerLimit(int number, int position, double value) {
  if (position <= 0) return true;
  xbase::Table* r = rows();
  const std::vector<uint32_t> found = RowsOf(number);
  if (r == nullptr || static_cast<size_t>(position) >= found.size() + 1) return false;
  const uint32_t previous = found[static_cast<size_t>(position - 1)];
  KeepPlace keep(r);
  if (!Retry([&] { return r->LockRecord(previous); })) return false;
  bool ok = r->GoTo(previous).ok() && r->PutNumber(fields::LSup, Rounded(value - 0.01, 3)).ok() &&
            r->Commit().ok();
  r->UnlockRecord(previous);
  return ok;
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
  return t != nullptr && Retry([&] { return t->LockRecord(recno); });
}

bool TariffTables::Save(EditMode mode, const TableHeader& buffer) {
  xbase::Table* t = headers();
  xbase::Table* r = rows();
  if (t == nullptr || r == nullptr) return false;
  if (buffer.numero == 0 || buffer.rengs == 0) {
    ShowErrorCode(program_.ui, 8);
    return false;
  }
  uint32_t recno = buffer.recno;
  if (mode == EditMode::kAlta) {
    if (NumberInUse(buffer.numero)) {
      ShowErrorCode(program_.ui, 7);
      return false;
    }
    if (!Retry([&] { return t->Append(); })) return false;
    recno = t->RecNo();
  } else if (!t->GoTo(recno).ok()) {
    return false;
  }
  t->PutNumber(fields::Numero, buffer.numero);
  t->PutString(fields::Nombre, buffer.nombre);
  t->PutDate(fields::Vigencia, buffer.vigencia);
  t->PutNumber(fields::Rengs, buffer.rengs);
  const bool saved = t->Commit().ok();
  t->UnlockRecord(recno);
  r->Commit();
  r->UnlockAll();
  if (!saved) return false;
  if (mode == EditMode::kAlta) program_.ui.Info("Alta Efectuada");
  return true;
}

void TariffTables::CancelEdit(EditMode mode, const TableHeader& buffer) {
  if (mode != EditMode::kAlta || buffer.numero <= 0 || NumberInUse(buffer.numero)) return;
  RemoveRows(buffer.numero, 0);
}

bool TariffTables::Delete(const TableHeader& buffer) {
  xbase::Table* t = headers();
  xbase::Table* r = rows();
  if (t == nullptr || r == nullptr) return false;
  if (!program_.ui.YesNo("¿Desea borrar el registro?")) return false;
  RemoveRows(buffer.numero, 0);
  if (buffer.recno != 0 && Retry([&] { return t->LockRecord(buffer.recno); })) {
    if (t->GoTo(buffer.recno).ok()) t->Delete();
    t->Commit();
    t->UnlockRecord(buffer.recno);
  }
  r->Commit();
  t->GoTop();
  return true;
}

Sheet TariffTables::Report() {
  Sheet sheet;
  xbase::Table* t = headers();
  if (xbase::Table* params = program_.tables.Get(aliases::Params); params != nullptr) {
    params->GoTop();
    sheet.page_header = Trim(params->GetString(fields::Nombre));
  }
  const int width = 100;
  const std::string& title = family_.report_title;
  const size_t pad = (width - std::min<size_t>(width, title.size())) / 2;
  sheet.lines.push_back(std::string(pad, ' ') + title);
  sheet.lines.push_back("");
  sheet.lines.push_back("Numero  Nombre");
  if (t == nullptr) return sheet;
  for (Status st = t->GoTop(); st.ok() && !t->Eof(); st = t->Skip(1))
    sheet.lines.push_back(FormatPicture(t->GetNumber(fields::Numero), "999") + "     " +
                          TrimRight(t->GetString(fields::Nombre)));
  t->GoBottom();
  return sheet;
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
Sheet TariffTableListSheet(Program& program) { return TariffTables(program, TariffFamily()).Report(); }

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
Sheet AdjustmentTableListSheet(Program& program) { return TariffTables(program, AdjustmentFamily()).Report(); }

}  // namespace vadrel::app
