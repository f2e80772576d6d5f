// ROUND: the one rounding rule of every calculation. Amounts are rounded to
// 2 decimals, update factors to 4, indices and ratios to 7 or 8; all of them
// go through this function so the cents agree everywhere.
#pragma once

namespace vadrel {

// Rounds x to n decimals, half away from zero, with this fixed recipe on
// doubles (the order of the steps is part of the contract, because it decides
// the last bit):
//   y = (x * 10^n) * 10;  y += 5 (y -= 5 when x < 0);  y /= 10;
//   y *= 1.0000000000000002;  y = trunc(y);  return y / 10^n.
// The nudge by 1 + 2^-52 lets a half that binary cannot hold exactly
// (1.005, 2.675) still round up. x = 0 gives 0; a value that rounds to zero
// from below gives -0.0, which compares equal to 0.
// Precondition: 0 <= n <= 22 (10^n is then an exact double).
double Round(double x, int n);

}  // namespace vadrel
