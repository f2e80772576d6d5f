// Date: a calendar day (years 1 to 9999, Gregorian calendar) or the empty
// date, with the text forms the program shows and stores, and the one clock
// ("today") that the whole program reads, which tests can fix.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace vadrel {

class Date {
 public:
  // Julian day numbers of the first and last dates a Date can hold:
  // 01/01/0001 and 31/12/9999. 01/01/2000 is day 2451545.
  static constexpr long kMinJulian = 1721426;
  static constexpr long kMaxJulian = 5373484;

  // The empty date: no day at all. It sorts before every real date.
  constexpr Date() = default;

  // The day year/month/day, or the empty date when that day does not exist
  // (month 13, 30/02, year 0...). Use IsValidYmd to tell the two apart.
  static Date FromYmd(int year, int month, int day);
  static bool IsValidYmd(int year, int month, int day);

  // The day with that Julian day number, the saved-file form of a date.
  // 0 gives the empty date; a number outside [kMinJulian, kMaxJulian] gives
  // nullopt.
  static std::optional<Date> FromJulian(long julian);

  // Reads "dd/mm/yyyy" exactly: two digits, '/', two digits, '/', four
  // digits, and a day that exists. Text that is empty, all blanks or the
  // blank entry form "  /  /    " gives the empty date. Anything else
  // (31/02/2012, "1/2/2012", surrounding blanks, garbage) gives nullopt.
  static std::optional<Date> ParseDmy(std::string_view text);

  // Reads "yyyymmdd", the form of DBF date fields and index keys. Eight
  // blanks give the empty date; anything else that is not eight digits of a
  // day that exists gives nullopt.
  static std::optional<Date> FromDtos(std::string_view text);

  // Gregorian rule: every 4th year, except centuries not divisible by 400.
  static bool IsLeapYear(int year);
  // Days in that month (28 to 31); 0 when month is not 1..12.
  static int DaysInMonth(int year, int month);

  bool IsEmpty() const { return julian_ == 0; }
  // The Julian day number; 0 for the empty date.
  long Julian() const { return julian_; }

  // Parts of the date; 0 for the empty date.
  int year() const;
  int month() const;
  int day() const;

  // 1 = Sunday, 2 = Monday ... 7 = Saturday; 0 for the empty date.
  int DayOfWeek() const;

  // The last day of this date's month; the empty date stays empty.
  Date EndOfMonth() const;

  // This date moved by days (negative goes back). The empty date stays
  // empty; a result outside years 1..9999 is the empty date.
  Date AddDays(long days) const;

  // "dd/mm/yyyy"; "" for the empty date.
  std::string ToDmy() const;
  // "dd/mm/yyyy"; the blank entry form "  /  /    " for the empty date, as
  // date fields show it and calculation files keep it inside list texts.
  std::string ToDmyPadded() const;
  // "yyyymmdd"; eight blanks for the empty date, as DBF date fields and
  // index keys hold it.
  std::string ToDtos() const;

  friend bool operator==(Date a, Date b) = default;
  friend std::strong_ordering operator<=>(Date a, Date b) = default;

  // Days from b to a (a - b). An empty date counts as day number 0, so
  // callers check IsEmpty first when that matters.
  friend long operator-(Date a, Date b) { return a.julian_ - b.julian_; }

 private:
  explicit constexpr Date(long julian) : julian_(julian) {}
  long julian_ = 0;
};

// Today's local date from the system clock, or the fixed date while one is
// fixed. Every part of the program asks this function, never the clock.
Date Today();

// Makes Today() return day (the empty date allowed) until UnfixToday().
void FixToday(Date day);
// Makes Today() read the system clock again.
void UnfixToday();

// Fixes Today() for the life of the object and then restores whatever was in
// force before (another fixed date or the clock), so scopes may nest.
class ScopedToday {
 public:
  explicit ScopedToday(Date day);
  ~ScopedToday();
  ScopedToday(const ScopedToday&) = delete;
  ScopedToday& operator=(const ScopedToday&) = delete;

 private:
  std::optional<Date> previous_;
};

}  // namespace vadrel
