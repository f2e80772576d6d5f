// STR() and STRZERO() as index keys use them: whole numbers (formatted
// without printf) and numbers with decimals alike, rounding half away from
// zero, the sign, and asterisks when the number does not fit.

#include "core/xbase/key_expr.h"

#include <gtest/gtest.h>

namespace vadrel::xbase {
namespace {

TEST(KeyExprTest, StrAndStrZero) {
  struct Case {
    double value;
    int width, decimals;
    const char* str;
    const char* strzero;
  };
  const Case cases[] = {
      {7, 3, 0, "  7", "007"},
      {0, 3, 0, "  0", "000"},
      {-0.4, 3, 0, "  0", "000"},      // rounds to zero: no minus sign
      {12.5, 3, 0, " 13", "013"},      // half away from zero
      {-12.5, 4, 0, " -13", "-013"},
      {-5, 6, 0, "    -5", "-00005"},  // the sign moves to the front
      {999, 3, 0, "999", "999"},
      {1000, 3, 0, "***", "***"},
      {-99, 3, 0, "-99", "-99"},
      {-100, 3, 0, "***", "***"},
      {3.14159, 6, 2, "  3.14", "003.14"},
      {123456789012345, 15, 0, "123456789012345", "123456789012345"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.width) + "," + std::to_string(c.decimals));
    EXPECT_EQ(c.str, XbaseStr(c.value, c.width, c.decimals));
    EXPECT_EQ(c.strzero, XbaseStrZero(c.value, c.width, c.decimals));
  }
}

}  // namespace
}  // namespace vadrel::xbase
