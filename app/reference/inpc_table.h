// The yearly TIndices records behind the INPC and surcharge-rate editors:
// appending the next year's record and placing the table on the record an
// editor starts from.
#pragma once

#include "core/base/status.h"
#include "app/program/program.h"

namespace vadrel::app {

// Where an editor of TIndices starts.
enum class IndexStart {
  kCurrentYear,  // the record of the system date's year, else the first one
  kWhereItIs,    // the record the table is on (the order is still set)
};

// Makes "Anio" the active order of TIndices and places it as start says.
// NotFound when TIndices is not open.
Status PositionIndexTable(Program& program, IndexStart start);

// Appends the record of the year after the last one on file (year 1 on an
// empty table), with every month index and rate at 0, and leaves the table
// on it in "Anio" order. The record is written and unlocked at once.
Status AppendIndicesYear(Program& program);

}  // namespace vadrel::app
