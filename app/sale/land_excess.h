// The land excess of an exempt home: land above three times the built
// surface is not covered by the exemption, so its share of the land's cost
// and price is handed over to a land-only calculation that follows the
// combined window (WM_NDIF and the other program-wide excess values).
#pragma once

#include <optional>
#include <string>

#include "app/program/program.h"

namespace vadrel::app {

// The notice "Metros_Aviso" (caption "Art. 129 RISR") and its fixed texts.
inline constexpr const char* kExcessCaption = "Art. 129 RISR";
inline constexpr const char* kExcessFormula = "Excedente= Superficie del terreno-(superficie de construccion X 3)";
inline constexpr const char* kExcessCostLabel = "Costo de adquisicion terreno:";
inline constexpr const char* kExcessPriceLabel = "Precion de enajenacion terreno";

// What the notice shows.
struct ExcessNotice {
  std::string surfaces_line;  // "Excedente=" land "-" three times the construction
  std::string excess_line;    // "Excedente=" WM_NDIF
  std::string message;        // the red line: exempt, or on to the land-only calculation
  std::string cost_line;      // WM_NADQSUP, empty without an excess
  std::string price_line;     // WM_NENASUP, empty without an excess
  bool excess = false;        // WM_NDIF > 0
};

// CALCULAEXCEDENTE: WM_NDIF := WM_NSUPTERR - 3 x WM_NSUPCONS. With an
// excess, WM_DADQSUP := the acquisition date (WM_DTFCOMPRA for the case
// "DIF", else WM_DCFCOMPRA), WM_DENASUP := WM_DFVENTA, and WM_NADQSUP and
// WM_NENASUP := the land's cost (WNCOMPRA) and price (WNVENTA) per square
// metre, to the cent, times the excess; without one, all five are cleared.
// Negative surfaces are refused (a stop box, nothing changed, no notice):
// there would be no price per metre to take.
std::optional<ExcessNotice> CalculateLandExcess(Program& program, const std::string& case_name);

}  // namespace vadrel::app
