// State form 15C: one form per seller with the 5 % payment to the state,
// its balance against an earlier declaration, and its update, surcharges
// and fine. Each form is filled into the one-record work table F15CAgs and
// printed by the report runner.
#pragma once

#include <functional>
#include <string>

#include "app/program/program.h"
#include "core/xbase/table.h"

namespace vadrel::app {

// The question before the fronts and before the reverses (caption
// "FORMA 15C").
inline constexpr char kStateFormCaption[] = "FORMA 15C";
inline constexpr char kAskFronts[] = "Se imprimira una Caratula por cada enajenante";
inline constexpr char kAskReverses[] = "Se imprimira un Reverso por cada enajenante";

// Prints the form that F15CAgs holds with the runner's format for a data
// name ("F15CAgs", "F15CAgsR", "F15CGto"); false when it could not (after
// its own box). The window's printer is PREVREP (PrintReportFormat of
// app/reports); the driver fills the forms without printing them.
using StateFormPrinter = std::function<bool(const std::string& data_name)>;

// Empties F15CAgs and fills its one record for the seller on which `seller`
// (AuxVen) stands, from the sale's values: notary, dates, declaration type,
// the gain, 5 % of it, the provisional payment, the payment to the state
// and the earlier amount in whole pesos, the balance (due in fACargo and
// AISR, or in favour in gExceso), the update BAct and the surcharges CRec
// (CALCULAACTUALIZACION and INTERES from the sale date to the payment date;
// surcharges on BAct alone), the fine and the total, then the seller, the
// address of the income and the deed. Nothing is printed. False after a
// stop box naming the step that failed (the record is then not to be
// printed), also when an index or a surcharge rate is missing (after the
// box that says which).
[[nodiscard]] bool FillStateForm(Program& program, const xbase::Table& seller);

// GENERAIENTIDAD: for "Aguascalientes" or "Guanajuato" (WM_CENTIDAD; any
// other entity gives no form), asks kAskFronts and on yes fills and prints
// the form of every AuxVen record in order ("F15CAgs", or "F15CGto" for
// Guanajuato); for Aguascalientes then asks kAskReverses and on yes prints
// "F15CAgsR" once per seller, F15CAgs holding the last seller's record.
// False when a step failed (after its box); a "no" is not a failure.
[[nodiscard]] bool PrintStateForms(Program& program, const std::string& program_folder,
                                   const StateFormPrinter& print);

}  // namespace vadrel::app
