// The home exemption check of the sale cases: whether the price passes the
// 1,500,000 UDIs that the sale of the seller's home leaves untaxed, and by
// how much, as the notary is told when leaving "Valor de la UDI al dia:".
#pragma once

#include <string>

#include "app/program/program.h"

namespace vadrel::app {

// What the notice "Udis_Aviso" shows.
struct UdiNotice {
  std::string price_line;       // "Excedente=" price "-" exempt amount
  std::string difference_line;  // "Excedente=" difference
  std::string message;          // the red message: exempt, or the proportion
  bool exempt = false;          // WM_NFACCAS <= 0
};

// The notice's fixed first line.
inline constexpr const char* kUdiFormula = "Excedente= Precio de enajenacion - (Valor Udi X 1,500,000)";

// The values part of CHECAUDISEXC for a case name ("SOLOCONST", "MISMA8020",
// "MISMA", "DIF"): WM_NCONSUP := the price, WM_NFACCAS := the excess over
// 1,500,000 UDIs (4 decimals), and the notice's texts. The window shows the
// notice (and, for the combined cases, the surface dialog).
UdiNotice CheckUdiExemption(Program& program, const std::string& case_name);

}  // namespace vadrel::app
