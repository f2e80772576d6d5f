// The two update factors of a historic amount: the INPC factor (index of the
// month before the sale over the index of the month of acquisition) and the
// Congress adjustment factor by years held, plus the rule that picks the
// dated table in force that both the adjustment and the tariff tables use.
#pragma once

#include <string>

#include "core/base/date.h"
#include "app/program/program.h"

namespace vadrel::app {

// Years held from acquisition to sale: the same calendar year counts 1;
// otherwise the difference of the years, less 1 when the sale's month and
// day fall before the acquisition's; 0 or less becomes 1. Not capped.
int YearsHeld(Date acquisition, Date sale);

// The factor applied to a historic amount: the adjustment factor when it is
// strictly greater than the INPC factor, otherwise the INPC factor.
double BestFactor(double adjustment_factor, double inpc_factor);

// The Numero of the header (alias "Tablas" or "TCongres") in force on date:
// walking the headers by Vigencia (equal dates in stored order), the one just
// before the first later than date, when date is on or after the earliest;
// otherwise, or with a single header, the last one. 0 when there is none.
// Leaves the headers in Vigencia order. A headers file that cannot be put in
// Vigencia order (an index without that tag) or walked is a failure: a
// table picked in another order would tax with the wrong tariff.
[[nodiscard]] Status TableInForce(Program& program, const std::string& headers_alias, Date date, int* number);

// What an INPC factor lookup found.
struct InpcFactor {
  double factor = 1;
  double acquisition_index = 0;
  double sale_index = 0;
  // False when a date was empty or a year was missing: the indices were not
  // read and the receivers are left alone.
  bool indices_read = false;
  // True when a needed year was missing from TIndices (its boxes were shown).
  bool missing_year = false;
};

// The INPC factor with what it read; shows "No existe indice" and the year
// when TIndices lacks a year it needs. Leaves TIndices in Anio order. A
// TIndices that cannot be ordered or read is a failure (no box).
[[nodiscard]] Status LookUpInpcFactor(Program& program, Date acquisition, Date sale, InpcFactor* out);

// FACTORINPC: *factor (4 decimals, at least 1). When the indices were read,
// the acquisition and sale index used go to the two receivers.
[[nodiscard]] Status InpcUpdateFactor(Program& program, Date acquisition, Date sale, double& acquisition_index,
                                      double& sale_index, double* factor);
// The same with the receivers named as program-wide values
// ("WM_NINPCCOMPRATERR", "WM_NINPCVENTATERR").
[[nodiscard]] Status InpcUpdateFactor(Program& program, Date acquisition, Date sale, const std::string& acquisition_value,
                                      const std::string& sale_value, double* factor);

// FACTORAJUSTE: *factor is the Factor of the first row (stored order) of the
// adjustment table in force on date whose LInf..LSup holds years; 0 when no
// row does. Sets WM_NTABAJUSTE to the table used. When that table cannot be
// found it shows "No existe la tabla solicitada" and gives 0, WM_NTABAJUSTE
// unchanged; *table_found (when given) tells which happened. Tables that
// cannot be ordered or read are a failure.
[[nodiscard]] Status AdjustmentFactor(Program& program, double years, Date date, double* factor,
                                      bool* table_found = nullptr);

}  // namespace vadrel::app
