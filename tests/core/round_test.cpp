// Tests for ROUND: halves that binary cannot hold exactly, negative values,
// large amounts and the decimal counts the calculations use.

#include "core/base/round.h"

#include <iomanip>
#include <ostream>

#include <gtest/gtest.h>

namespace vadrel {
namespace {

struct RoundCase {
  double x;
  int n;
  double expected;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
  *os << "ROUND(" << std::setprecision(17) << c.x << ", " << c.n << ")";
}

class RoundTest : public ::testing::TestWithParam<RoundCase> {};

// The result must be the very double of the decimal literal, not merely
// close to it: amounts are compared and summed after rounding.
TEST_P(RoundTest, GivesTheNearestDoubleOfTheRoundedDecimal) {
  const RoundCase& c = GetParam();
  EXPECT_EQ(Round(c.x, c.n), c.expected);
}

// Halves at 2 decimals, most of them not exact in binary (1.005 is really
// 1.00499999999999989...), must still round away from zero.
INSTANTIATE_TEST_SUITE_P(RoundHalvesAtCents, RoundTest, ::testing::Values(
    RoundCase{1.005, 2, 1.01},
    RoundCase{2.675, 2, 2.68},
    RoundCase{2.665, 2, 2.67},
    RoundCase{0.125, 2, 0.13},
    RoundCase{0.755, 2, 0.76},
    RoundCase{1.115, 2, 1.12},
    RoundCase{8.345, 2, 8.35},
    RoundCase{1234567.895, 2, 1234567.9},
    RoundCase{-0.125, 2, -0.13},
    RoundCase{-1.005, 2, -1.01},
    RoundCase{-2.675, 2, -2.68},
    RoundCase{-1234567.895, 2, -1234567.9}));

// Values clearly on one side of the half go to the nearer cent.
INSTANTIATE_TEST_SUITE_P(RoundNotHalvesAtCents, RoundTest, ::testing::Values(
    RoundCase{1.0049, 2, 1.0},
    RoundCase{1.00499999, 2, 1.0},
    RoundCase{1.0051, 2, 1.01},
    RoundCase{-1.0049, 2, -1.0},
    RoundCase{-1.0051, 2, -1.01},
    RoundCase{10.0, 2, 10.0},
    RoundCase{0.1 + 0.2, 2, 0.3},
    RoundCase{0.0049, 2, 0.0},
    RoundCase{-0.0049, 2, 0.0}));

// Amounts up to hundreds of millions of pesos keep their cents.
INSTANTIATE_TEST_SUITE_P(RoundLargeAmounts, RoundTest, ::testing::Values(
    RoundCase{123456789.125, 2, 123456789.13},
    RoundCase{-123456789.125, 2, -123456789.13},
    RoundCase{999999999.994, 2, 999999999.99},
    RoundCase{999999999.995, 2, 1000000000.0},
    RoundCase{1500000.0 * 4.5, 2, 6750000.0},
    RoundCase{10000000.0 / 3.0, 2, 3333333.33},
    RoundCase{20000000.0 / 3.0, 2, 6666666.67}));

// Factors carry 4 decimals, indices and ratios 7 or 8.
INSTANTIATE_TEST_SUITE_P(RoundOtherDecimals, RoundTest, ::testing::Values(
    RoundCase{1.00005, 4, 1.0001},
    RoundCase{0.12345, 4, 0.1235},
    RoundCase{-0.12345, 4, -0.1235},
    RoundCase{1.23454999, 4, 1.2345},
    RoundCase{103.551 / 98.2345, 4, 1.0541},
    RoundCase{2.0 / 3.0, 4, 0.6667},
    RoundCase{0.123456785, 8, 0.12345679},
    RoundCase{1.0 / 3.0, 8, 0.33333333},
    RoundCase{2.0 / 3.0, 7, 0.6666667},
    RoundCase{0.25, 8, 0.25}));

// n = 0 rounds to whole units.
INSTANTIATE_TEST_SUITE_P(RoundWholeUnits, RoundTest, ::testing::Values(
    RoundCase{2.5, 0, 3.0},
    RoundCase{-2.5, 0, -3.0},
    RoundCase{0.5, 0, 1.0},
    RoundCase{0.4999, 0, 0.0},
    RoundCase{32.5, 0, 33.0},
    RoundCase{1234567.5, 0, 1234568.0},
    RoundCase{-1234567.4, 0, -1234567.0}));

TEST(RoundZeroTest, ZeroStaysZeroAtAnyDecimals) {
  for (int n = 0; n <= 12; ++n) {
    EXPECT_EQ(Round(0.0, n), 0.0) << n;
    EXPECT_EQ(Round(-0.0, n), 0.0) << n;
  }
}

TEST(RoundZeroTest, TinyNegativeRoundsToZero) {
  // -0.0 is allowed, but it must compare equal to zero and not below it.
  const double r = Round(-0.004, 2);
  EXPECT_EQ(r, 0.0);
  EXPECT_FALSE(r < 0.0);
}

TEST(RoundTwelveDecimalsTest, KeepsAllTwelveDecimals) {
  EXPECT_EQ(Round(103.551, 12), 103.551);
  EXPECT_EQ(Round(1.000000000001, 12), 1.000000000001);
  EXPECT_EQ(Round(0.0000000000005, 12), 0.000000000001);
}

TEST(RoundIdempotenceTest, RoundingARoundedValueChangesNothing) {
  // Amounts are often rounded twice (once when computed, once when shown).
  for (int cents = -100000; cents <= 100000; cents += 7) {
    const double once = Round(cents / 100.0 + 0.004, 2);
    EXPECT_EQ(Round(once, 2), once) << cents;
  }
}

}  // namespace
}  // namespace vadrel
