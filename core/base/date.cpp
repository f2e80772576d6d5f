// Date: conversions between calendar days and Julian day numbers, the
// dd/mm/yyyy and yyyymmdd text forms, and the program-wide "today".

#include "core/base/date.h"

#include <cstdio>
#include <ctime>

namespace vadrel {

namespace {

struct Ymd {
  int year;
  int month;
  int day;
};

// Julian day number of a valid Gregorian day (Fliegel and Van Flandern).
long JulianFromYmd(int year, int month, int day) {
  const long a = (14 - month) / 12;
  const long y = year + 4800L - a;
  const long m = month + 12 * a - 3;
  return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// Inverse of JulianFromYmd for julian >= kMinJulian.
Ymd YmdFromJulian(long julian) {
  const long a = julian + 32044;
  const long b = (4 * a + 3) / 146097;
  const long c = a - 146097 * b / 4;
  const long d = (4 * c + 3) / 1461;
  const long e = c - 1461 * d / 4;
  const long m = (5 * e + 2) / 153;
  Ymd out;
  out.day = static_cast<int>(e - (153 * m + 2) / 5 + 1);
  out.month = static_cast<int>(m + 3 - 12 * (m / 10));
  out.year = static_cast<int>(100 * b + d - 4800 + m / 10);
  return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Value of text[pos, pos+len) when all are digits; -1 otherwise.
int Digits(std::string_view text, size_t pos, size_t len) {
  int v = 0;
  for (size_t i = pos; i < pos + len; ++i) {
    if (!IsDigit(text[i])) return -1;
    v = v * 10 + (text[i] - '0');
  }
  return v;
}

bool AllBlanks(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The fixed "today", when one is fixed. The program has one thread.
std::optional<Date>& FixedToday() {
  static std::optional<Date> fixed;
  return fixed;
}

}  // namespace

bool Date::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int Date::DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year)) return 29;
  return kDays[month - 1];
}

bool Date::IsValidYmd(int year, int month, int day) {
  return year >= 1 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

Date Date::FromYmd(int year, int month, int day) {
  if (!IsValidYmd(year, month, day)) return Date();
  return Date(JulianFromYmd(year, month, day));
}

std::optional<Date> Date::FromJulian(long julian) {
  if (julian == 0) return Date();
  if (julian < kMinJulian || julian > kMaxJulian) return std::nullopt;
  return Date(julian);
}

std::optional<Date> Date::ParseDmy(std::string_view text) {
  if (AllBlanks(text) || text == "  /  /    ") return Date();
  if (text.size() != 10 || text[2] != '/' || text[5] != '/') return std::nullopt;
  const int d = Digits(text, 0, 2);
  const int m = Digits(text, 3, 2);
  const int y = Digits(text, 6, 4);
  if (d < 0 || m < 0 || y < 0 || !IsValidYmd(y, m, d)) return std::nullopt;
  return FromYmd(y, m, d);
}

std::optional<Date> Date::FromDtos(std::string_view text) {
  if (text.size() != 8) return std::nullopt;
  if (AllBlanks(text)) return Date();
  const int y = Digits(text, 0, 4);
  const int m = Digits(text, 4, 2);
  const int d = Digits(text, 6, 2);
  if (y < 0 || m < 0 || d < 0 || !IsValidYmd(y, m, d)) return std::nullopt;
  return FromYmd(y, m, d);
}

int Date::year() const { return IsEmpty() ? 0 : YmdFromJulian(julian_).year; }
int Date::month() const { return IsEmpty() ? 0 : YmdFromJulian(julian_).month; }
int Date::day() const { return IsEmpty() ? 0 : YmdFromJulian(julian_).day; }

int Date::DayOfWeek() const {
  if (IsEmpty()) return 0;
  // Julian day 0 was a Monday, so (julian + 1) % 7 is 0 on Sundays.
  return static_cast<int>((julian_ + 1) % 7) + 1;
}

Date Date::EndOfMonth() const {
  if (IsEmpty()) return Date();
  const Ymd p = YmdFromJulian(julian_);
  return FromYmd(p.year, p.month, DaysInMonth(p.year, p.month));
}

Date Date::AddDays(long days) const {
  if (IsEmpty()) return Date();
  // Compare before adding so that no sum can overflow.
  if (days > kMaxJulian - julian_ || days < kMinJulian - julian_) return Date();
  return Date(julian_ + days);
}

std::string Date::ToDmy() const {
  if (IsEmpty()) return std::string();
  const Ymd p = YmdFromJulian(julian_);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
  return buf;
}

std::string Date::ToDmyPadded() const {
  return IsEmpty() ? std::string("  /  /    ") : ToDmy();
}

std::string Date::ToDtos() const {
  if (IsEmpty()) return std::string(8, ' ');
  const Ymd p = YmdFromJulian(julian_);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", p.year, p.month, p.day);
  return buf;
}

Date Today() {
  if (FixedToday()) return *FixedToday();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  return Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void FixToday(Date day) { FixedToday() = day; }

void UnfixToday() { FixedToday().reset(); }

ScopedToday::ScopedToday(Date day) : previous_(FixedToday()) { FixToday(day); }

ScopedToday::~ScopedToday() { FixedToday() = previous_; }

}  // namespace vadrel
