// Numeric pictures: rounds with ROUND, takes the exact decimal digits of the
// rounded double, and lays them into the picture's positions from the point
// outwards.

#include "core/base/picture.h"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "core/base/round.h"

namespace vadrel {

namespace {

// Decimal digits of |value| with exactly `decimals` places: the integer part
// and the fraction part, without sign or point. The conversion is exact and
// ignores the C locale, so the point is always '.'. False when the digits do
// not fit the buffer, which only happens far beyond any picture's width.
bool DecimalDigits(double value, int decimals, std::string* int_part, std::string* frac_part) {
  std::array<char, 400> buf;
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value),
                                       std::chars_format::fixed, decimals);
  if (ec != std::errc()) return false;
  const std::string_view text(buf.data(), static_cast<size_t>(end - buf.data()));
  const size_t point = text.find('.');
  if (point == std::string_view::npos) {
    int_part->assign(text);
    frac_part->clear();
  } else {
    int_part->assign(text.substr(0, point));
    frac_part->assign(text.substr(point + 1));
  }
  return true;
}

}  // namespace

std::string FormatPicture(double value, std::string_view picture) {
  std::string out(picture);
  const std::string overflow(picture.size(), '*');

  const size_t point = picture.find('.');
  const size_t int_end = point == std::string_view::npos ? picture.size() : point;
  int decimals = 0;
  for (size_t i = int_end; i < picture.size(); ++i) {
    if (picture[i] == '9') ++decimals;
  }

  const double rounded = Round(value, decimals);
  if (!std::isfinite(rounded)) return overflow;
  const bool negative = rounded < 0.0;  // -0.0 is not negative
  std::string int_digits;
  std::string frac_digits;
  if (!DecimalDigits(rounded, decimals, &int_digits, &frac_digits)) return overflow;

  // Decimals, left to right after the point.
  size_t next_frac = 0;
  for (size_t i = int_end; i < picture.size(); ++i) {
    if (picture[i] == '9') out[i] = frac_digits[next_frac++];
  }

  // With no integer positions a zero integer part is simply not shown.
  size_t int_positions = 0;
  for (size_t i = 0; i < int_end; ++i) {
    if (picture[i] == '9') ++int_positions;
  }
  if (int_positions == 0 && int_digits == "0") int_digits.clear();
  if (int_digits.size() > int_positions) return overflow;

  // Integer part, right to left from the point. A slot ('9' or ',') takes a
  // digit, a separator, the sign or a blank; any other character is a
  // literal and stays. `remaining` counts digits still to place, so a ','
  // shows only while some remain (a digit stands to its left).
  const auto is_slot = [&](size_t i) { return picture[i] == '9' || picture[i] == ','; };
  size_t remaining = int_digits.size();
  bool sign_placed = !negative;
  for (size_t i = int_end; i-- > 0;) {
    if (!is_slot(i)) continue;
    const char c = picture[i];
    if (c == '9' && remaining > 0) {
      out[i] = int_digits[--remaining];
    } else if (c == ',' && remaining > 0) {
      out[i] = ',';
    } else if (!sign_placed) {
      out[i] = '-';
      sign_placed = true;
    } else {
      out[i] = ' ';
    }
    // The sign must stand right next to the first digit; once the digits are
    // placed, the next position either takes it or it does not fit.
    if (remaining == 0 && !sign_placed && (i == 0 || !is_slot(i - 1))) return overflow;
  }
  if (!sign_placed) return overflow;
  return out;
}

std::string FormatPictureTrim(double value, std::string_view picture) {
  const std::string s = FormatPicture(value, picture);
  const size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

}  // namespace vadrel
