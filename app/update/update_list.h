// The update list of the update server ("UltimasTablas.txt"): up to which
// month the server's tables reach and which program version it offers, and
// its comparison with the local tables.
#pragma once

#include <string>
#include <vector>

#include "app/program/program.h"

namespace vadrel::app {

// CONVIERTEMEMOENARRAY: splits a text into lines. Without any CR each line
// ends at an LF; with a CR anywhere each line is the text before an LF less
// its last character (the CR of CR LF). What follows the last LF is the last
// line. An empty line, the last one included, becomes "' '"; an empty text
// gives one element.
std::vector<std::string> SplitMemoLines(const std::string& text);

// A number read from the front of a text as the list's reader does: leading
// blanks, an optional sign, digits with one optional decimal point; what
// follows is not read, and a text that is not a number reads as 0.
double ReadLeadingNumber(const std::string& text);

struct MonthYear {
  int month = 0;
  int year = 0;
  bool operator==(const MonthYear&) const = default;
};

// True when a comes after b: a later year, or the same year and a later month.
bool IsLater(const MonthYear& a, const MonthYear& b);

// The five lines of the list, as read: month from characters 8-9, year
// from the last four characters, version from the last four characters.
struct UpdateList {
  MonthYear inpc, rates, tariff, adjustment;
  double version = 0;
};

// Reads the first five lines. A list of fewer lines (empty lines at its
// end, as a final line break leaves, do not count) is refused
// (InvalidArgument naming how many it has): its months would be guesses.
Status ReadUpdateList(const std::vector<std::string>& lines, UpdateList* out);

// The months the local tables reach, found as the check does (INPC first,
// each later search keeping the month before when it finds nothing).
struct LocalMonths {
  MonthYear inpc, rates, tariff, adjustment;
};
LocalMonths FindLocalMonths(Program& program);

// The outcome of the comparison: the information texts of the newer lines,
// in order, and whether a table or program update is wanted.
struct UpdateOffer {
  std::vector<std::string> notices;
  bool tables = false;
  bool program = false;
};
UpdateOffer CompareUpdateList(const UpdateList& list, const LocalMonths& local, const std::string& version);

inline constexpr char kInpcNotice[] = "Hay actualizaciones de INPC disponibles";
inline constexpr char kRatesNotice[] = "Hay actualizaciones de Recargos disponibles";
inline constexpr char kTariffNotice[] = "Hay actualizaciones de Tablas de ISR disponibles";
inline constexpr char kAdjustmentNotice[] = "Hay actualizaciones de Tablas de ajuste disponibles";
inline constexpr char kTablesQuestion[] = "Hay actualizaciones disponibles. ¿Desea actualizar automaticamente?";
inline constexpr char kProgramQuestion[] = "Hay una actualizacion del programa disponible. ¿Desea actualizar?";
// Shown instead of the program question where the program's own folder
// cannot be written (a system package): the package manager updates it.
inline constexpr char kProgramByPackageNotice[] =
    "Hay una actualizacion del programa disponible. Actualicela con el administrador de paquetes del sistema";

}  // namespace vadrel::app
