// Tests for Date: Julian day numbers, the Gregorian leap-year rule, invalid
// days, the dd/mm/yyyy and yyyymmdd forms, the empty date and the fixed
// "today".

#include "core/base/date.h"

#include <climits>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vadrel {
namespace {

struct JulianCase {
  int year, month, day;
  long julian;
  int day_of_week;  // 1 = Sunday
};

class DateJulianTest : public ::testing::TestWithParam<JulianCase> {};

// Day numbers of well-known days; the saved files depend on them.
TEST_P(DateJulianTest, MatchesKnownDayNumbers) {
  // Each case is checked both ways: the parts must give the listed day number and weekday, and
  // FromJulian of that number must give the same parts back. The ASSERT on IsEmpty stops the case
  // early, because an invalid day turns into the empty date and the later checks would then say
  // nothing useful.
  const JulianCase& c = GetParam();
  const Date d = Date::FromYmd(c.year, c.month, c.day);
  ASSERT_FALSE(d.IsEmpty());
  EXPECT_EQ(d.Julian(), c.julian);
  EXPECT_EQ(d.DayOfWeek(), c.day_of_week);
  const std::optional<Date> back = Date::FromJulian(c.julian);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->year(), c.year);
  EXPECT_EQ(back->month(), c.month);
  EXPECT_EQ(back->day(), c.day);
}

// The weekday column counts 1 = Sunday, so 2000-01-01 is 7, a Saturday. From 2012-02-29 (2455987,
// 4) to 2012-12-31 (2456293) is 306 days; 306 mod 7 = 5 and 4 + 5 wraps to 2, a Monday, as listed.
// The last two rows tie kMinJulian and kMaxJulian to 0001-01-01 and 9999-12-31.
INSTANTIATE_TEST_SUITE_P(DateKnownDays, DateJulianTest, ::testing::Values(
    JulianCase{2000, 1, 1, 2451545, 7},
    JulianCase{1970, 1, 1, 2440588, 5},
    JulianCase{1858, 11, 17, 2400001, 4},
    JulianCase{1582, 10, 15, 2299161, 6},
    JulianCase{2012, 2, 29, 2455987, 4},
    JulianCase{2012, 12, 31, 2456293, 2},
    JulianCase{1992, 12, 31, 2448988, 5},
    JulianCase{1, 1, 1, Date::kMinJulian, 2},
    JulianCase{9999, 12, 31, Date::kMaxJulian, 6}));

// Walks every day number in the supported range, a few million of them. A gap, a repeat or a wrong
// month length in FromJulian would break either the round trip or the "day after" check. ASSERT
// stops at the first bad day, and `<< j` reports its day number.
TEST(DateJulianRangeTest, EveryDayRoundTripsAndFollowsTheDayBefore) {
  // Only the first day is taken here; every later day is compared with the one just before it.
  Date prev = *Date::FromJulian(Date::kMinJulian);
  for (long j = Date::kMinJulian + 1; j <= Date::kMaxJulian; ++j) {
    const Date d = *Date::FromJulian(j);
    const int y = d.year(), m = d.month(), dd = d.day();
    ASSERT_EQ(Date::FromYmd(y, m, dd).Julian(), j);
    // The next day is the next day of the month, or the first of the next
    // month after the month's last day.
    if (prev.day() == Date::DaysInMonth(prev.year(), prev.month())) {
      ASSERT_EQ(dd, 1) << j;
      ASSERT_EQ(m, prev.month() == 12 ? 1 : prev.month() + 1) << j;
      ASSERT_EQ(y, prev.month() == 12 ? prev.year() + 1 : prev.year()) << j;
    } else {
      ASSERT_EQ(dd, prev.day() + 1) << j;
      ASSERT_EQ(m, prev.month()) << j;
      ASSERT_EQ(y, prev.year()) << j;
    }
    // Updated only after the checks, so each day is compared with its direct predecessor.
    prev = d;
  }
}

// Day number 0 is accepted and means the empty date. 1, -1, the numbers just outside [kMinJulian,
// kMaxJulian] and LONG_MAX all give no value.
TEST(DateJulianRangeTest, ZeroIsTheEmptyDateAndOutOfRangeIsRefused) {
  ASSERT_TRUE(Date::FromJulian(0).has_value());
  EXPECT_TRUE(Date::FromJulian(0)->IsEmpty());
  EXPECT_FALSE(Date::FromJulian(-1).has_value());
  EXPECT_FALSE(Date::FromJulian(1).has_value());
  EXPECT_FALSE(Date::FromJulian(Date::kMinJulian - 1).has_value());
  EXPECT_FALSE(Date::FromJulian(Date::kMaxJulian + 1).has_value());
  EXPECT_FALSE(Date::FromJulian(LONG_MAX).has_value());
}

// valid says whether IsValidYmd should accept the parts; FromYmd must give the empty date exactly
// when it is false.
struct YmdCase {
  int year, month, day;
  bool valid;
};

class DateYmdTest : public ::testing::TestWithParam<YmdCase> {};

TEST_P(DateYmdTest, InvalidDaysGiveTheEmptyDate) {
  const YmdCase& c = GetParam();
  EXPECT_EQ(Date::IsValidYmd(c.year, c.month, c.day), c.valid);
  const Date d = Date::FromYmd(c.year, c.month, c.day);
  EXPECT_EQ(d.IsEmpty(), !c.valid);
  if (c.valid) {
    EXPECT_EQ(d.year(), c.year);
    EXPECT_EQ(d.month(), c.month);
    EXPECT_EQ(d.day(), c.day);
  }
}

// February 29 is valid in 2012, 2000 and 2400 and not in 2011, 1900 and 2100. Month 0, 13 and -1,
// day 0 and 32, and years 0, -1 and 10000 are refused. Years 1 and 9999 are the accepted bounds.
INSTANTIATE_TEST_SUITE_P(DateDays, DateYmdTest, ::testing::Values(
    YmdCase{2012, 2, 29, true},  YmdCase{2000, 2, 29, true},
    YmdCase{2400, 2, 29, true},  YmdCase{2011, 2, 29, false},
    YmdCase{1900, 2, 29, false}, YmdCase{2100, 2, 29, false},
    YmdCase{2012, 2, 30, false}, YmdCase{2012, 4, 30, true},
    YmdCase{2012, 4, 31, false}, YmdCase{2012, 12, 31, true},
    YmdCase{2012, 1, 32, false}, YmdCase{2012, 1, 0, false},
    YmdCase{2012, 0, 1, false},  YmdCase{2012, 13, 1, false},
    YmdCase{2012, -1, 1, false}, YmdCase{0, 1, 1, false},
    YmdCase{-1, 1, 1, false},    YmdCase{10000, 1, 1, false},
    YmdCase{1, 1, 1, true},      YmdCase{9999, 12, 31, true}));

// A year divisible by 4 is leap unless it is a century not divisible by 400: 1900 and 2100 are not
// leap, while 1600, 2000 and 2400 are. Year 4 and year 1 show the rule holds all the way back to
// year 1.
TEST(DateCalendarTest, LeapYearsFollowTheGregorianRule) {
  struct Case {
    int year;
    bool leap;
  };
  const Case cases[] = {{2012, true}, {2011, false}, {2000, true}, {1900, false},
                        {2100, false}, {2400, true}, {1600, true}, {4, true},
                        {1, false},    {9996, true}};
  for (const Case& c : cases) EXPECT_EQ(Date::IsLeapYear(c.year), c.leap) << c.year;
}

TEST(DateCalendarTest, DaysInMonthAndEndOfMonth) {
  struct Case {
    int year, month, days;
  };
  const Case cases[] = {{2012, 2, 29}, {2011, 2, 28}, {1900, 2, 28}, {2000, 2, 29},
                        {2012, 1, 31}, {2012, 4, 30}, {2012, 6, 30}, {2012, 9, 30},
                        {2012, 11, 30}, {2012, 12, 31}, {2012, 7, 31}, {2012, 8, 31}};
  for (const Case& c : cases) {
    EXPECT_EQ(Date::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;
    const Date mid = Date::FromYmd(c.year, c.month, 15);
    EXPECT_EQ(mid.EndOfMonth(), Date::FromYmd(c.year, c.month, c.days));
  }
  EXPECT_EQ(Date::DaysInMonth(2012, 0), 0);
  EXPECT_EQ(Date::DaysInMonth(2012, 13), 0);
  EXPECT_TRUE(Date().EndOfMonth().IsEmpty());
}

// The empty date acts as day number 0: every part and the weekday read 0. It sorts below
// 0001-01-01, and adding days to it does not turn it into a real day.
TEST(DateEmptyTest, HasNoPartsAndSortsFirst) {
  const Date empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.Julian(), 0);
  EXPECT_EQ(empty.year(), 0);
  EXPECT_EQ(empty.month(), 0);
  EXPECT_EQ(empty.day(), 0);
  EXPECT_EQ(empty.DayOfWeek(), 0);
  EXPECT_EQ(empty, Date());
  EXPECT_LT(empty, Date::FromYmd(1, 1, 1));
  EXPECT_TRUE(empty.AddDays(5).IsEmpty());
}

TEST(DateArithmeticTest, ComparesInCalendarOrder) {
  const Date a = Date::FromYmd(2011, 12, 31);
  const Date b = Date::FromYmd(2012, 1, 1);
  EXPECT_LT(a, b);
  EXPECT_GT(b, a);
  EXPECT_LE(a, a);
  EXPECT_NE(a, b);
  EXPECT_EQ(b, Date::FromYmd(2012, 1, 1));
}

// Each case checks AddDays and subtraction as inverses. 2000 + 366 days reaches 2001-01-01 because
// 2000 is leap; 1900 + 365 reaches 1901-01-01 because 1900 is not.
TEST(DateArithmeticTest, AddsAndSubtractsDaysAcrossMonthsAndYears) {
  struct Case {
    Date from;
    long days;
    Date to;
  };
  const Case cases[] = {
      {Date::FromYmd(2011, 12, 31), 1, Date::FromYmd(2012, 1, 1)},
      {Date::FromYmd(2012, 3, 1), -1, Date::FromYmd(2012, 2, 29)},
      {Date::FromYmd(2011, 3, 1), -1, Date::FromYmd(2011, 2, 28)},
      {Date::FromYmd(2012, 2, 28), 2, Date::FromYmd(2012, 3, 1)},
      {Date::FromYmd(2000, 1, 1), 366, Date::FromYmd(2001, 1, 1)},
      {Date::FromYmd(1900, 1, 1), 365, Date::FromYmd(1901, 1, 1)},
      {Date::FromYmd(2012, 5, 17), 0, Date::FromYmd(2012, 5, 17)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.from.AddDays(c.days), c.to) << c.from.ToDmy() << " + " << c.days;
    EXPECT_EQ(c.to - c.from, c.days) << c.to.ToDmy() << " - " << c.from.ToDmy();
  }
}

// A step past either end gives the empty date. LONG_MAX and LONG_MIN must not wrap back into
// range. Adding the full span last - first to the first day must land exactly on the last.
TEST(DateArithmeticTest, LeavingYearsOneToNineThousandGivesTheEmptyDate) {
  const Date first = Date::FromYmd(1, 1, 1);
  const Date last = Date::FromYmd(9999, 12, 31);
  EXPECT_TRUE(first.AddDays(-1).IsEmpty());
  EXPECT_TRUE(last.AddDays(1).IsEmpty());
  EXPECT_TRUE(last.AddDays(LONG_MAX).IsEmpty());
  EXPECT_TRUE(first.AddDays(LONG_MIN).IsEmpty());
  EXPECT_EQ(first.AddDays(last - first), last);
}

TEST(DateArithmeticTest, EmptyDateCountsAsDayZeroInADifference) {
  const Date d = Date::FromYmd(2000, 1, 1);
  // The empty date counts as day 0, so the difference is the date's own day number, the same
  // 2451545 listed for 2000-01-01 above.
  EXPECT_EQ(d - Date(), 2451545);
}

// expected is compared only when ok is true.
struct DmyCase {
  const char* text;
  bool ok;
  Date expected;
};

class DateParseDmyTest : public ::testing::TestWithParam<DmyCase> {};

TEST_P(DateParseDmyTest, ReadsOnlyTheExactForm) {
  const DmyCase& c = GetParam();
  const std::optional<Date> d = Date::ParseDmy(c.text);
  ASSERT_EQ(d.has_value(), c.ok) << '"' << c.text << '"';
  if (c.ok) {
    EXPECT_EQ(*d, c.expected) << '"' << c.text << '"';
  }
}

// Only the exact dd/mm/yyyy layout is accepted: two-digit day and month, a four-digit year and
// slashes. The fully blank forms "", ten spaces and "  /  /    " give the empty date. A partly
// blank text, padding, signs, other separators, a short or long year, year-first order and
// impossible days are all refused.
INSTANTIATE_TEST_SUITE_P(DateTexts, DateParseDmyTest, ::testing::Values(
    DmyCase{"29/02/2012", true, Date::FromYmd(2012, 2, 29)},
    DmyCase{"01/01/0001", true, Date::FromYmd(1, 1, 1)},
    DmyCase{"31/12/9999", true, Date::FromYmd(9999, 12, 31)},
    DmyCase{"15/07/1992", true, Date::FromYmd(1992, 7, 15)},
    DmyCase{"", true, Date()},
    DmyCase{"          ", true, Date()},
    DmyCase{"  /  /    ", true, Date()},
    DmyCase{"31/02/2012", false, Date()},
    DmyCase{"29/02/2011", false, Date()},
    DmyCase{"00/01/2012", false, Date()},
    DmyCase{"01/00/2012", false, Date()},
    DmyCase{"01/13/2012", false, Date()},
    DmyCase{"01/01/0000", false, Date()},
    DmyCase{"1/2/2012", false, Date()},
    DmyCase{"01/02/12", false, Date()},
    DmyCase{"01-02-2012", false, Date()},
    DmyCase{"01/02-2012", false, Date()},
    DmyCase{" 01/02/2012", false, Date()},
    DmyCase{"01/02/2012 ", false, Date()},
    DmyCase{"01/02/20121", false, Date()},
    DmyCase{"+1/02/2012", false, Date()},
    DmyCase{"01/ 2/2012", false, Date()},
    DmyCase{"aa/bb/cccc", false, Date()},
    DmyCase{"  /  /2012", false, Date()},
    DmyCase{"2012/02/01", false, Date()}));

TEST(DateTextTest, WritesDayMonthYearWithLeadingZeros) {
  EXPECT_EQ(Date::FromYmd(2012, 2, 9).ToDmy(), "09/02/2012");
  EXPECT_EQ(Date::FromYmd(5, 1, 1).ToDmy(), "01/01/0005");
  EXPECT_EQ(Date().ToDmy(), "");
  EXPECT_EQ(Date::FromYmd(2012, 2, 9).ToDmyPadded(), "09/02/2012");
  // The padded empty form keeps the slashes in a blank mask; ParseDmy accepts it as the empty
  // date, as the parse cases show.
  EXPECT_EQ(Date().ToDmyPadded(), "  /  /    ");
}

TEST(DateTextTest, DtosIsEightCharactersAndSortsLikeTheDates) {
  EXPECT_EQ(Date::FromYmd(2012, 2, 9).ToDtos(), "20120209");
  EXPECT_EQ(Date::FromYmd(1, 1, 1).ToDtos(), "00010101");
  // The empty date writes eight spaces. A space sorts before '0', so empty keys come first.
  EXPECT_EQ(Date().ToDtos(), "        ");
  // Index keys rely on text order agreeing with date order, empty first.
  const Date days[] = {Date(), Date::FromYmd(999, 12, 31), Date::FromYmd(1992, 12, 31),
                       Date::FromYmd(1993, 1, 1), Date::FromYmd(2012, 10, 1)};
  // The dates are listed in ascending order, so each text key must be below the next. Zero-padding
  // makes year 999 ("09991231") sort before 1992.
  for (size_t i = 1; i < std::size(days); ++i) {
    EXPECT_LT(days[i - 1].ToDtos(), days[i].ToDtos()) << i;
  }
}

// Exactly eight characters are needed. Eight spaces mean the empty date, but "" is refused, unlike
// in ParseDmy. "00000000" is refused because year 0 is not a valid year.
TEST(DateTextTest, FromDtosIsStrict) {
  struct Case {
    const char* text;
    bool ok;
    Date expected;
  };
  const Case cases[] = {
      {"20120229", true, Date::FromYmd(2012, 2, 29)},
      {"00010101", true, Date::FromYmd(1, 1, 1)},
      {"        ", true, Date()},
      {"", false, Date()},
      {"2012022", false, Date()},
      {"201202290", false, Date()},
      {"20110229", false, Date()},
      {"20121301", false, Date()},
      {"00000000", false, Date()},
      {"2012-2-1", false, Date()},
      {" 2012022", false, Date()},
  };
  for (const Case& c : cases) {
    const std::optional<Date> d = Date::FromDtos(c.text);
    ASSERT_EQ(d.has_value(), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(*d, c.expected) << '"' << c.text << '"';
    }
  }
}

TEST(DateTextTest, TextFormsRoundTripOverManyYears) {
  // The range covers 1900 and 2100 (not leap) and 2000 (leap). Every day's text must read back
  // through ParseDmy and FromDtos to the same date.
  for (long j = Date::FromYmd(1899, 1, 1).Julian(); j <= Date::FromYmd(2101, 1, 1).Julian(); ++j) {
    const Date d = *Date::FromJulian(j);
    ASSERT_EQ(Date::ParseDmy(d.ToDmy()), d) << j;
    ASSERT_EQ(Date::FromDtos(d.ToDtos()), d) << j;
  }
}

// Fixing the empty date is still a fixed date: Today returns empty until UnfixToday puts it back
// on the clock.
TEST(DateTodayTest, FixedDateIsReturnedUntilUnfixed) {
  const Date fixed = Date::FromYmd(2012, 6, 15);
  FixToday(fixed);
  EXPECT_EQ(Today(), fixed);
  FixToday(Date());
  EXPECT_TRUE(Today().IsEmpty());
  UnfixToday();
  EXPECT_FALSE(Today().IsEmpty());
}

TEST(DateTodayTest, ScopesNestAndRestoreWhatWasBefore) {
  // Clears any fixed date left by another test, so the scopes start from the clock.
  UnfixToday();
  const Date a = Date::FromYmd(2012, 1, 31);
  const Date b = Date::FromYmd(2011, 12, 31);
  {
    ScopedToday outer(a);
    EXPECT_EQ(Today(), a);
    {
      ScopedToday inner(b);
      EXPECT_EQ(Today(), b);
    }
    // The inner scope's end puts back the outer fixed date, not the clock.
    EXPECT_EQ(Today(), a);
  }
  // Back on the clock: not one of the fixed dates.
  const Date now = Today();
  // The clock reads a current day, and a and b are both days in 2011–2012, so neither should match
  // it.
  EXPECT_NE(now, a);
  EXPECT_NE(now, b);
}

TEST(DateTodayTest, UnfixedReadsTheLocalDate) {
  UnfixToday();
  const std::time_t t = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  // localtime_s and localtime_r take their arguments in opposite order; both fill local without
  // using a shared static buffer.
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  const Date expected = Date::FromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // The clock is read before Today is called, so if midnight passes in between, Today is one day
  // later.
  const long gap = Today() - expected;
  EXPECT_TRUE(gap == 0 || gap == 1) << gap;  // tolerate passing midnight
}

}  // namespace
}  // namespace vadrel
