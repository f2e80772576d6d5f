// Numeric pictures: the fixed-width number formats of the calculation
// sheets and entry fields ("$99999,999,999.99", "999.9999", "999,99%").
// One formatter serves sheets and screens, so both show the same digits.
#pragma once

#include <string>
#include <string_view>

namespace vadrel {

// Formats value with a numeric picture made of:
//   '9'  a digit position;
//   ','  a group separator position;
//   '.'  the decimal point (at most one); the '9's after it are decimals;
//   '$' at the start and '%' at the end: literals that stay in place.
// Rules:
//   - value is first rounded with ROUND to the picture's decimals, so a half
//     rounds away from zero; a value that rounds to zero shows no sign;
//   - the result is exactly as wide as the picture, right-aligned;
//   - leading zeros are blanks, except the last integer position before the
//     point, which shows 0 (0.5 with "999.99" gives "  0.50");
//   - a ',' shows ',' only when a digit stands to its left, else a blank;
//   - a negative value puts '-' immediately left of its first digit, in a
//     position that would otherwise be blank (an unused '9' or ',');
//   - when the digits (with the '-') do not fit, or value is not finite,
//     every position is '*', the '$' and '%' included, same width.
// Characters other than these are copied through as literals.
std::string FormatPicture(double value, std::string_view picture);

// FormatPicture with the blanks on both sides removed ("60.0000%"). An
// overflow stays a row of '*'.
std::string FormatPictureTrim(double value, std::string_view picture);

}  // namespace vadrel
