// Reading the update list and comparing it with the local tables.

#include "app/update/update_list.h"

#include <cctype>
#include <cstdlib>

#include "core/store/alias_names.h"
#include "core/store/catalog.h"
#include "core/store/field_names.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

// Marker stored in place of an empty line, so a blank line stays visible as an element.
// ReadUpdateList drops trailing copies of it before counting.
constexpr char kEmptyLine[] = "' '";

// Maps an empty line to the marker and returns any other line unchanged.
std::string OrEmptyMark(std::string line) { return line.empty() ? std::string(kEmptyLine) : line; }

// Month comes from the two characters at offset 7, the 8th and 9th; year comes from the last four.
// Example: "Tablas 04/2012" gives month 4 and year 2012. A line of seven or fewer characters gives
// month 0, and a line shorter than four is read whole as the year.
MonthYear ReadMonthYearLine(const std::string& line) {
  MonthYear m;
  m.month = static_cast<int>(ReadLeadingNumber(line.size() > 7 ? line.substr(7, 2) : std::string()));
  m.year = static_cast<int>(ReadLeadingNumber(line.size() >= 4 ? line.substr(line.size() - 4) : line));
  return m;
}

// From the last TIndices record backwards, the month of the first non-zero
// field (December first) named by field_of(month); *found tells a hit.
MonthYear LatestMonth(Program& program, std::string (*field_of)(int), MonthYear start, bool* found) {
  *found = false;
  // A missing TIndices table leaves *found false and returns start unchanged.
  xbase::Table* t = program.tables.Get(aliases::TIndices);
  if (t == nullptr) return start;
  // Walks the records from last to first. The loop stops on a failed move or when the cursor
  // leaves either end.
  for (Status st = t->GoBottom(); st.ok() && !t->Eof() && !t->Bof(); st = t->Skip(-1)) {
    for (int month = 12; month >= 1; --month) {
      // A zero month field is taken as not filled. The first non-zero field from December down is
      // the latest month of that record's year.
      if (t->GetNumber(field_of(month)) == 0) continue;
      *found = true;
      return {month, static_cast<int>(t->GetNumber(fields::Anio))};
    }
  }
  // No record had any non-zero field of this kind.
  return start;
}

// The validity month of the highest-numbered table header; `before` when
// the table is empty.
MonthYear LatestValidity(Program& program, const char* alias, MonthYear before) {
  xbase::Table* t = program.tables.Get(alias);
  if (t == nullptr) return before;
  // When the table has tags it is ordered by "numero", so GoBottom lands on the highest number. A
  // failing SetOrder returns `before`.
  if (t->TagCount() > 0 && !t->SetOrder("numero").ok()) return before;
  if (!t->GoBottom().ok() || t->Eof()) return before;
  Date d = t->GetDate(fields::Vigencia);
  // An empty validity date gives {0, 0}, not `before`. IsLater then finds any server month with a
  // positive year newer.
  if (d.IsEmpty()) return {0, 0};
  return {d.month(), d.year()};
}

}  // namespace

// Example: "a\r\nb" gives "a" and "b". "a\n\n" gives "a" and two markers: the empty line between
// the LFs and the empty text after the last one.
std::vector<std::string> SplitMemoLines(const std::string& text) {
  std::vector<std::string> lines;
  const bool has_cr = text.find('\r') != std::string::npos;
  size_t start = 0;
  for (size_t lf = text.find('\n'); lf != std::string::npos; lf = text.find('\n', start)) {
    std::string line = text.substr(start, lf - start);
    // Only lines ended by an LF are trimmed. The text after the last LF keeps any CR it has.
    if (has_cr && !line.empty()) line.pop_back();
    lines.push_back(OrEmptyMark(std::move(line)));
    start = lf + 1;
  }
  lines.push_back(OrEmptyMark(text.substr(start)));
  return lines;
}

// Examples: "  -12.5x" reads -12.5. "1.2.3" stops at the second point and reads 1.2. "abc" or a
// lone "+" reads 0.
double ReadLeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool point = false, digits = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += c;
  }
  // A lone sign or point gathered no digits, so 0 is returned without calling strtod.
  if (!digits) return 0;
  return std::strtod(number.c_str(), nullptr);
}

// Equal months are not later, so a server month the same as the local one offers nothing.
bool IsLater(const MonthYear& a, const MonthYear& b) {
  return a.year > b.year || (a.year == b.year && a.month > b.month);
}

Status ReadUpdateList(const std::vector<std::string>& lines, UpdateList* out) {
  // Empty lines at the end (the "' '" of a final line break) are not lines.
  size_t count = lines.size();
  while (count > 0 && lines[count - 1] == kEmptyLine) --count;
  // Only the lines left after dropping trailing markers are counted. Lines past the fifth are
  // ignored.
  if (count < 5) {
    return Status::InvalidArgument("La lista de actualizaciones tiene " + std::to_string(count) +
                                   " lineas y necesita cinco");
  }
  out->inpc = ReadMonthYearLine(lines[0]);
  out->rates = ReadMonthYearLine(lines[1]);
  out->tariff = ReadMonthYearLine(lines[2]);
  out->adjustment = ReadMonthYearLine(lines[3]);
  const std::string& v = lines[4];
  // Example: "Version 2.31" reads 2.31 from its last four characters. A line shorter than four is
  // read whole.
  out->version = ReadLeadingNumber(v.size() >= 4 ? v.substr(v.size() - 4) : v);
  return Status::Ok();
}

LocalMonths FindLocalMonths(Program& program) {
  LocalMonths local;
  bool found = false;
  // {1, 2011} is kept when TIndices has no filled INPC month.
  local.inpc = LatestMonth(program, store::InpcField, {1, 2011}, &found);
  // Rates fall back to the INPC result. The same `found` is overwritten, so afterwards it reflects
  // only the rates search.
  local.rates = LatestMonth(program, store::RateField, local.inpc, &found);
  // Tariff and then adjustment each fall back to the month found just before them.
  local.tariff = LatestValidity(program, aliases::Tablas, local.rates);
  local.adjustment = LatestValidity(program, aliases::TCongres, local.tariff);
  return local;
}

// Each line is compared on its own. Every newer table line adds its notice in INPC, rates, tariff,
// adjustment order and sets `tables`.
UpdateOffer CompareUpdateList(const UpdateList& list, const LocalMonths& local, const std::string& version) {
  UpdateOffer offer;
  auto check = [&](const MonthYear& server, const MonthYear& here, const char* notice) {
    if (!IsLater(server, here)) return;
    offer.notices.push_back(notice);
    offer.tables = true;
  };
  check(list.inpc, local.inpc, kInpcNotice);
  check(list.rates, local.rates, kRatesNotice);
  check(list.tariff, local.tariff, kTariffNotice);
  check(list.adjustment, local.adjustment, kAdjustmentNotice);
  // The local version is read with ReadLeadingNumber, so text after its number is ignored. A
  // version that is not a number reads 0, and any positive server version then counts as newer.
  offer.program = list.version > ReadLeadingNumber(version);
  return offer;
}

}  // namespace vadrel::app
