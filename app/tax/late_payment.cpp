// Late payments over TIndices: the INPC factor of FACT with its month rules,
// the surcharge rates summed month by month, and the sheet lines. Every
// TIndices record read is locked while the calculation runs.

#include "app/tax/late_payment.h"

#include <cstdio>
#include <set>
#include <string>

#include "core/base/picture.h"
#include "core/base/round.h"
#include "core/base/text.h"
#include "core/store/catalog.h"
#include "core/xbase/table.h"
#include "core/store/value_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

constexpr const char* kNoTable = "NO EXISTE LA TABLA DE INPC";
constexpr const char* kNoPaymentYear = "NO HAY TABLA DE INPC";
constexpr const char* kBusy = "La tabla esta ocupada por otro usuario. Intente mas tarde";
constexpr const char* kAmount = "9,999,999,999.99";


std::string Year4(int year) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d", year);
  return text;
}

// The TIndices records one calculation reads: each is found by year and
// locked; the locks this reader took are released when it goes.
class IndexReader {
 public:
  explicit IndexReader(Program& program) : program_(program), table_(program.tables.Get(aliases::TIndices)) {
    if (table_ != nullptr) table_->SetOrder("Anio");
  }
  ~IndexReader() {
    if (table_ == nullptr) return;
    for (uint32_t recno : locked_) table_->UnlockRecord(recno);
  }
  IndexReader(const IndexReader&) = delete;
  IndexReader& operator=(const IndexReader&) = delete;

  // Positions on year and locks it; false after the box (missing_message
  // when the year is not on file, the busy box when the lock is refused).
  bool Year(int year, const char* missing_message) {
    bool found = false;
    if (table_ != nullptr) table_->Seek(Year4(year), false, &found);
    if (!found) {
      program_.ui.Info(missing_message);
      return false;
    }
    const uint32_t recno = table_->RecNo();
    if (!table_->IsLocked(recno)) {
      if (!table_->LockRecord(recno).ok()) {
        program_.ui.Info(kBusy);
        return false;
      }
      locked_.insert(recno);
    }
    return true;
  }
  double Inpc(int month) const { return table_->GetNumber(store::InpcField(month)); }
  double Rate(int month) const { return table_->GetNumber(store::RateField(month)); }

 private:
  Program& program_;
  xbase::Table* table_;
  std::set<uint32_t> locked_;
};

// The ratio shown with 9 decimals, then cut after the fourth.
double CutToFourDecimals(double ratio) {
  const std::string text = FormatPicture(ratio, "99999.999999999");
  const size_t point = text.find('.');
  if (point == std::string::npos || text.find('*') != std::string::npos) return 0;
  return std::stod(text.substr(0, point + 5));
}

std::string MonthYear(int month, int year) { return store::InpcField(month) + " " + Year4(year); }

}  // namespace

Sheet ToSheet(const std::vector<SheetLine>& lines) {
  Sheet sheet;
  for (const SheetLine& line : lines) {
    if (line.number < 1) continue;
    if (sheet.lines.size() < static_cast<size_t>(line.number)) sheet.lines.resize(static_cast<size_t>(line.number));
    sheet.lines[static_cast<size_t>(line.number - 1)] = line.text;
  }
  return sheet;
}

std::string IndexText(int month, int year, double index) {
  std::string name = store::InpcField(month);
  name.resize(10, ' ');
  return "INPC " + name + " " + Year4(year) + "   " + FormatPicture(index, "9999.999999999999");
}

void CreateLatePaymentValues(Program& program) {
  store::ValueStore& v = program.values;
  v.SetNumber(names::WNCANTIDAD, 0);
  v.SetDate(names::WDFINI, Today());
  v.SetDate(names::WDFFIN, Today());
  v.SetNumber(names::WNFACT, 0);
  v.SetNumber(names::WNCANACT, 0);
  v.SetNumber(names::WNINTERES, 0);
  v.SetText(names::WVAR1, "");
  v.SetText(names::WVAR2, "");
}

void DiscardLatePaymentValues(Program& program) {
  for (const char* name : {names::WNCANTIDAD, names::WDFINI, names::WDFFIN, names::WNFACT, names::WNCANACT, names::WNINTERES, names::WVAR1, names::WVAR2})
    program.values.Release(name);
}

double UpdateFactorBetween(Program& program, const std::string& mode, Date earlier, Date later) {
  IndexReader reader(program);

  // The month before a month, crossing into the year before from January.
  auto previous = [](int& year, int& month) {
    if (--month == 0) {
      month = 12;
      --year;
    }
  };

  // The older index: the month before the earlier date's month.
  int year1 = earlier.year(), month1 = earlier.month();
  previous(year1, month1);
  if (!reader.Year(year1, kNoTable)) return 0;
  const double older = reader.Inpc(month1);
  program.values.SetText(names::WVAR1, IndexText(month1, year1, older));

  // The more recent index: the later date's month for an appraisal, the
  // month before it for a payment; when that one is not published yet, the
  // month before it, with the record it came from.
  int year2 = later.year(), month2 = later.month();
  if (mode != "AVALUO") previous(year2, month2);
  if (!reader.Year(year2, kNoTable)) return 0;
  double recent = reader.Inpc(month2);
  if (recent == 0) {
    const int year_before = year2;
    previous(year2, month2);
    if (year2 != year_before && !reader.Year(year2, kNoTable)) return 0;
    recent = reader.Inpc(month2);
  }
  program.values.SetText(names::WVAR2, IndexText(month2, year2, recent));

  const double ratio = older == 0 ? 0 : recent / older;
  double factor = CutToFourDecimals(ratio);
  if (factor == 0) program.ui.Warning("Falta algun INPC");
  if (factor < 1) factor = 1;
  return factor;
}

double UpdateLatePayment(Program& program, double amount, Date due, Date payment) {
  const Date earlier = due.year() < 1990 ? Date::FromYmd(1990, 1, due.day()) : due;
  const double factor = UpdateFactorBetween(program, "ACTUAL", earlier, payment);
  program.values.SetNumber(names::WNFACT, factor);
  return Round(factor * amount, 2);
}

double LatePaymentSurcharges(Program& program, bool /*print*/, Date due, Date payment, bool* failed) {
  if (failed != nullptr) *failed = true;
  IndexReader reader(program);
  const int last = payment.day() > due.day() ? payment.month() : payment.month() - 1;
  double sum = 0;
  if (due.year() == payment.year()) {
    if (!reader.Year(due.year(), kNoTable)) return 0;
    for (int m = due.month(); m <= last; ++m) sum += reader.Rate(m);
  } else {
    if (!reader.Year(due.year(), kNoTable)) return 0;
    for (int m = due.month(); m <= 12; ++m) sum += reader.Rate(m);
    for (int y = due.year() + 1; y < payment.year(); ++y) {
      if (!reader.Year(y, kNoTable)) return 0;
      for (int m = 1; m <= 12; ++m) sum += reader.Rate(m);
    }
    if (!reader.Year(payment.year(), kNoPaymentYear)) return 0;
    for (int m = 1; m <= last; ++m) sum += reader.Rate(m);
  }
  if (failed != nullptr) *failed = false;
  return sum;
}

LatePayment CalculateLatePayment(Program& program) {
  store::ValueStore& v = program.values;
  const Date due = v.GetDate(names::WDFINI);
  const Date payment = v.GetDate(names::WDFFIN);
  LatePayment r;
  r.updated = UpdateLatePayment(program, v.GetNumber(names::WNCANTIDAD), due, payment);
  r.factor = v.GetNumber(names::WNFACT);
  bool failed = false;
  r.rate_sum = LatePaymentSurcharges(program, false, due, payment, &failed);
  r.surcharges = Round(r.updated * (r.rate_sum / 100), 2);
  r.refused = r.factor == 0 || failed;
  v.SetNumber(names::WNCANACT, r.updated);
  v.SetNumber(names::WNINTERES, r.surcharges);
  return r;
}

bool RecalculateLatePayment(Program& program) {
  CalculateLatePayment(program);
  return true;
}

std::string LastMonthBegun(Date earlier, Date later) {
  if (later.day() >= earlier.day()) return MonthYear(later.month(), later.year());
  if (later.month() == 1) return MonthYear(12, later.year() - 1);
  return MonthYear(later.month() - 1, later.year());
}

std::vector<SheetLine> LatePaymentSheetLines(Program& program) {
  const store::ValueStore& v = program.values;
  const double amount = v.GetNumber(names::WNCANTIDAD);
  const double factor = v.GetNumber(names::WNFACT);
  const double updated = v.GetNumber(names::WNCANACT);
  const double surcharges = v.GetNumber(names::WNINTERES);
  const Date due = v.GetDate(names::WDFINI);
  const Date payment = v.GetDate(names::WDFFIN);
  const std::string dashes = Blanks(5) + Repeat('-', 69);
  const std::string equals = Blanks(5) + Repeat('=', 69);
  const std::string rule = Blanks(39) + Repeat('-', 16);
  const std::string wide_equals = Blanks(7) + Repeat('=', 66);
  auto money = [](double x) { return FormatPicture(x, kAmount); };

  std::vector<SheetLine> lines = {
      {1, dashes},
      {3, Blanks(30) + "Pagos Extemporaneos"},
      {5, equals},
      {7, Blanks(7) + "Importe Original del Pago:     " + money(amount)},
      {9, Blanks(7) + "Fecha de Vencimiento: " + due.ToDmy()},
      {11, Blanks(7) + "Fecha de Pago:        " + payment.ToDmy()},
      {13, dashes},
      {15, Blanks(7) + "Importe Original:              " + money(amount)},
      {17, Blanks(7) + "Diferencia:                    " + money(factor * amount - amount)},
      {19, rule},
      {21, Blanks(7) + "Cantidad Actualizada:          " + money(factor * amount)},
      {23, dashes},
      {25, Blanks(7) + "Cantidad Actualizada:          " + money(updated)},
      {27, Blanks(7) + "Recargos:                      " + money(surcharges)},
      {29, rule},
      {31, Blanks(7) + "Total a Pagar:                 " + money(updated + surcharges)},
      {33, rule},
      {35, equals},
      {38, Blanks(10) + "Actualizacion"},
      {40, Blanks(10) + "============="},
      {43, Blanks(19) + "INPC Mes anterior al mas reciente"},
      {45, Blanks(10) + "Factor = ---------------------------------"},
      {47, Blanks(19) + "INPC Mes anterior al mas antiguo"},
      {50, Blanks(10) + "Mes mas reciente cumplido desde vencimiento: " + LastMonthBegun(due, payment)},
      {52, Blanks(10) + "Mes mas antiguo o mes de vencimiento: " +
               (due.year() < 1990 ? std::string("Diciembre 1989") : MonthYear(due.month(), due.year()))},
      {54, Blanks(19) + v.GetText(names::WVAR2)},
      {56, Blanks(10) + "Factor = -------------------- =  ------------ = " + FormatPicture(factor, "999999.9999999")},
      {58, Blanks(19) + v.GetText(names::WVAR1)},
      {60, wide_equals},
      {62, Blanks(19) + "Importe Original: " + FormatPicture(amount, "9,999,999,999.9999")},
      {64, Blanks(19) + "x Factor     :            " + FormatPicture(factor, "99999.9999")},
      {66, Blanks(37) + Repeat('-', 18)},
      {68, Blanks(14) + "Cantidad Actualizada:   " + FormatPicture(amount * factor, "9,999,999,999.9999")},
      {70, wide_equals},
  };
  if (due.year() < 1990) {
    lines.push_back({73, Blanks(5) + "** Se tomo, de acuerdo con la ley, Diciembre de 89 como mes mas antiguo."});
  }
  return lines;
}

}  // namespace vadrel::app
