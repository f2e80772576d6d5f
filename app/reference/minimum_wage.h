// The office's minimum wages: the one SalMin record (the daily wage of
// zones A, B and C and the zone in use) and the program-wide value
// W_NSALMINZONA that the state fee calculations multiply.
#pragma once

#include "core/base/status.h"
#include "app/program/program.h"

namespace vadrel::app {

// The fields of the SalMin record, as the wages editor holds them.
struct MinimumWage {
  double a = 0;  // zone A
  double b = 0;  // zone B
  double c = 0;  // zone C
  int zona = 0;  // 1 = A, 2 = B, 3 = C

  // The wage of the zone in use; 0 for any other zone.
  double ZoneWage() const;

  // The current SalMin record (all 0 when the table is not open or empty).
  static MinimumWage Load(Program& program);
  // Writes the buffer into the current SalMin record, committed and
  // unlocked. NotFound when the table is not open or has no record;
  // InvalidArgument, with nothing written, for a wage outside 0..999.99 or
  // a zone outside 0..9.
  Status Store(Program& program) const;
};

// The wage of the zone in use, from the current SalMin record.
double ZoneMinimumWage(Program& program);

// W_NSALMINZONA = CARGASALARIODEF(): at start-up and after the wages editor.
// Returns the value set.
double UpdateZoneWage(Program& program);

}  // namespace vadrel::app
