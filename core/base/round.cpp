// ROUND: half-away-from-zero rounding at n decimals, done with the exact
// sequence of double operations every amount in the program relies on.

#include "core/base/round.h"

#include <cassert>
#include <cmath>

namespace vadrel {

namespace {

// 10^n built by repeated multiplication; exact for n <= 22.
double PowerOfTen(int n) {
  double p = 1.0;
  for (int i = 0; i < n; ++i) p *= 10.0;
  return p;
}

}  // namespace

double Round(double x, int n) {
  assert(n >= 0 && n <= 22);
  if (x == 0.0) return 0.0;
  const double p = PowerOfTen(n);
  double y = (x * p) * 10.0;
  if (x < 0.0) {
    y -= 5.0;
  } else {
    y += 5.0;
  }
  y /= 10.0;
  y *= 1.0000000000000002;
  y = std::trunc(y);
  return y / p;
}

}  // namespace vadrel
