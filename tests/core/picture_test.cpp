// Tests for numeric pictures: rounding to the picture's decimals, blanks
// and separators, the minus sign, overflow to asterisks, and many decimals.

#include "core/base/picture.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace vadrel {
namespace {

struct PictureCase {
  double value;
  const char* picture;
  const char* expected;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
  *os << c.value << " with \"" << c.picture << "\"";
}

class PictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureTest, Formats) {
  const PictureCase& c = GetParam();
  EXPECT_EQ(FormatPicture(c.value, c.picture), c.expected);
}

INSTANTIATE_TEST_SUITE_P(PictureAmounts, PictureTest, ::testing::Values(
    PictureCase{1234.5, "$99999,999,999.99", "$        1,234.50"},
    PictureCase{0.0, "$99999,999,999.99", "$            0.00"},
    PictureCase{0.5, "$99999,999,999.99", "$            0.50"},
    PictureCase{999.99, "$99999,999,999.99", "$          999.99"},
    PictureCase{1000.0, "$99999,999,999.99", "$        1,000.00"},
    PictureCase{1234567.895, "$99999,999,999.99", "$    1,234,567.90"},
    PictureCase{6750000.0, "$99999,999,999.99", "$    6,750,000.00"},
    // Separators stand where the picture puts them, so the widest group
    // holds five digits.
    PictureCase{12345678901.5, "$99999,999,999.99", "$12345,678,901.50"},
    PictureCase{99999999999.99, "$99999,999,999.99", "$99999,999,999.99"},
    PictureCase{1234.5, "$9999,999,999.99", "$       1,234.50"},
    PictureCase{1500000.0, "$999,999,999.99", "$  1,500,000.00"},
    PictureCase{12345678.9, "$99,999,999.99", "$12,345,678.90"},
    PictureCase{1234567.125, "999,999,999.99", "  1,234,567.13"},
    PictureCase{123456789012.0, "999,999,999,999.99", "123,456,789,012.00"},
    PictureCase{1234567890.0, "9,999,999,999.99", "1,234,567,890.00"},
    PictureCase{1234567.1234, "9,999,999,999.9999", "    1,234,567.1234"}));

// Halves round away from zero before formatting, with the same rule as
// ROUND, so a sheet shows the cents the calculation kept.
INSTANTIATE_TEST_SUITE_P(PictureRounding, PictureTest, ::testing::Values(
    PictureCase{1.005, "999.99", "  1.01"},
    PictureCase{2.675, "999.99", "  2.68"},
    PictureCase{0.125, "999.99", "  0.13"},
    PictureCase{-0.125, "999.99", " -0.13"},
    PictureCase{0.755, "99.99", " 0.76"},
    PictureCase{1.0049, "999.99", "  1.00"},
    PictureCase{32.5, "999", " 33"},
    PictureCase{1.23455, "999999.9999", "     1.2346"},
    PictureCase{0.999995, "999.9999", "  1.0000"},
    PictureCase{9.99999, "99.99999", " 9.99999"},
    PictureCase{9.999995, "99.99999", "10.00000"}));

INSTANTIATE_TEST_SUITE_P(PictureLeadingZeros, PictureTest, ::testing::Values(
    PictureCase{0.5, "999.99", "  0.50"},
    PictureCase{0.0, "999", "  0"},
    PictureCase{0.0, "9", "0"},
    PictureCase{0.0, "999.9999", "  0.0000"},
    PictureCase{7.0, "9", "7"},
    PictureCase{2012.0, "9999", "2012"},
    PictureCase{15.0, "9999", "  15"},
    PictureCase{500.0, "999999", "   500"},
    PictureCase{12.0, "999", " 12"},
    PictureCase{0.004, "999.99", "  0.00"},
    // With no integer positions there is no place for the zero, nor a sign.
    PictureCase{0.5, ".99", ".50"},
    PictureCase{0.0, ".99", ".00"},
    PictureCase{-0.5, ".99", "***"},
    PictureCase{1.5, ".99", "***"}));

INSTANTIATE_TEST_SUITE_P(PictureNegatives, PictureTest, ::testing::Values(
    PictureCase{-1234.5, "$99999,999,999.99", "$       -1,234.50"},
    PictureCase{-0.5, "$99999,999,999.99", "$           -0.50"},
    PictureCase{-9999999999.99, "$99999,999,999.99", "$-9999,999,999.99"},
    PictureCase{-0.5, "999.99", " -0.50"},
    PictureCase{-99.0, "999", "-99"},
    PictureCase{-5.0, "999", " -5"},
    PictureCase{-1234567.895, "999,999,999.99", " -1,234,567.90"},
    // The sign takes the blank of an unused separator next to the digits.
    PictureCase{-123.45, "999,999.99", "   -123.45"},
    PictureCase{-123456.0, "9999,999.99", "-123,456.00"},
    // Rounding to zero drops the sign.
    PictureCase{-0.004, "999.99", "  0.00"},
    PictureCase{-0.4, "999", "  0"},
    PictureCase{-0.00004, "999.9999%", "  0.0000%"}));

// When the number does not fit, every position is '*', literals included,
// so that a wrong figure can never be read off the sheet.
INSTANTIATE_TEST_SUITE_P(PictureOverflow, PictureTest, ::testing::Values(
    PictureCase{100000000000.0, "$99999,999,999.99", "*****************"},
    PictureCase{99999999999.995, "$99999,999,999.99", "*****************"},
    PictureCase{-99999999999.99, "$99999,999,999.99", "*****************"},
    PictureCase{-12345678.9, "$99,999,999.99", "**************"},
    PictureCase{1000.0, "999", "***"},
    PictureCase{999.5, "999", "***"},
    PictureCase{-999.0, "999", "***"},
    PictureCase{-123456.0, "999,999.99", "**********"},
    PictureCase{10.0, "9", "*"},
    PictureCase{9.5, "9", "*"},
    PictureCase{-1.0, "9", "*"},
    PictureCase{1000.0, "999.9999%", "*********"},
    PictureCase{1e300, "999,999,999.99", "**************"},
    PictureCase{-1e300, "9999.999999999999", "*****************"}));

INSTANTIATE_TEST_SUITE_P(PicturePercentages, PictureTest, ::testing::Values(
    // "999,99%" has no decimals: a whole number of percent.
    PictureCase{32.5, "999,99%", "    33%"},
    PictureCase{32.4, "999,99%", "    32%"},
    PictureCase{5.0, "999,99%", "     5%"},
    // The separator keeps its place in the picture, as in every picture.
    PictureCase{1234.0, "999,99%", " 12,34%"},
    PictureCase{60.0, "999.9999%", " 60.0000%"},
    PictureCase{25.0, "999.9999%", " 25.0000%"},
    PictureCase{100.0, "999.9999%", "100.0000%"},
    PictureCase{32.505, "999.99%", " 32.51%"}));

// Many decimals come from the exact decimal form of the rounded value; no
// digit may be lost or invented.
INSTANTIATE_TEST_SUITE_P(PictureManyDecimals, PictureTest, ::testing::Values(
    PictureCase{103.551, "999999.999999999999", "   103.551000000000"},
    PictureCase{1.000000000001, "9999.999999999999", "   1.000000000001"},
    PictureCase{-1.5, "9999.999999999999", "  -1.500000000000"},
    PictureCase{12345.678901, "999999.999999", " 12345.678901"},
    PictureCase{98.2345678, "999999.9999999", "    98.2345678"},
    PictureCase{99.123456789, "99999.999999999", "   99.123456789"},
    PictureCase{1.23456789, "9.99999999", "1.23456789"},
    PictureCase{0.123456785, "9.99999999", "0.12345679"},
    PictureCase{1.0 / 3.0, "9.99999999", "0.33333333"},
    PictureCase{12.5, "999.999", " 12.500"},
    PictureCase{1234.5, "999999.9999", "  1234.5000"},
    PictureCase{1234.5, "99999.9999", " 1234.5000"}));

TEST(PictureNonFiniteTest, NanAndInfinityOverflow) {
  EXPECT_EQ(FormatPicture(std::numeric_limits<double>::quiet_NaN(), "999.99"), "******");
  EXPECT_EQ(FormatPicture(std::numeric_limits<double>::infinity(), "$999,999,999.99"),
            "***************");
  EXPECT_EQ(FormatPicture(-std::numeric_limits<double>::infinity(), "999"), "***");
}

// Columns on the sheets are aligned by counting characters: whatever the
// value, the result is exactly as wide as the picture.
TEST(PictureWidthTest, ResultIsAsWideAsThePicture) {
  const char* const pictures[] = {
      "$99999,999,999.99", "$9999,999,999.99", "$999,999,999.99", "$99,999,999.99",
      "999,999,999.99", "999,999,999,999.99", "9,999,999,999.99", "9,999,999,999.9999",
      "999999.9999", "99999.9999", "999.9999", "999.99", "99.99", "999", "9999",
      "999999", "99999", "9", "999,99%", "999.99%", "999.9999%", "999.999",
      "99.99999", "9.99999999", "999999.999999", "999999.9999999", "99999.999999999",
      "9999.999999999999", "99999.999999999999", "999999.999999999999"};
  const double values[] = {0.0, 0.5, -0.5, 1.005, -1.005, 9.999, 99.995, 1234.5678,
                           -1234.5678, 1e6 / 7.0, -1e6 / 7.0, 123456789.125, 1e15, -1e15};
  for (const char* picture : pictures) {
    for (const double value : values) {
      const std::string s = FormatPicture(value, picture);
      EXPECT_EQ(s.size(), std::string(picture).size()) << value << " with " << picture;
      if (s.find('*') == std::string::npos) {
        if (picture[0] == '$') {
          EXPECT_EQ(s[0], '$') << value << " with " << picture;
        }
        EXPECT_EQ(s.find(' ', s.find_first_not_of(" $")), std::string::npos)
            << "blank inside \"" << s << "\"";
      } else {
        EXPECT_EQ(s, std::string(s.size(), '*')) << value << " with " << picture;
      }
    }
  }
}

TEST(PictureTrimTest, RemovesSurroundingBlanksOnly) {
  struct Case {
    double value;
    const char* picture;
    const char* expected;
  };
  const Case cases[] = {
      {103.551, "999999.999999999999", "103.551000000000"},
      {1.5, "999999.9999", "1.5000"},
      {60.0, "999.9999%", "60.0000%"},
      {1234.5, "$99999,999,999.99", "$        1,234.50"},
      {-1234.5, "999,999,999.99", "-1,234.50"},
      {1000.0, "999", "***"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatPictureTrim(c.value, c.picture), c.expected) << c.value << " " << c.picture;
  }
}

}  // namespace
}  // namespace vadrel
