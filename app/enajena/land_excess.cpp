// The land excess: surfaces in square metres, the land's cost and price per
// metre to the cent, and the lines of the notice that tells the notary what
// follows.

#include "enajena/land_excess.h"

#include "base/date.h"
#include "base/picture.h"
#include "base/round.h"

namespace vadrel::app {
namespace {

constexpr const char* kSurface = "999999";
constexpr const char* kAmount = "$999,999,999.99";

}  // namespace

std::optional<ExcessNotice> CalculateLandExcess(Program& program, const std::string& case_name) {
  store::ValueStore& v = program.values;
  const double land = v.GetNumber("WM_NSUPTERR");
  const double construction = v.GetNumber("WM_NSUPCONS");
  if (land < 0 || construction < 0) {
    program.ui.Stop("Las superficies no pueden ser negativas");
    return std::nullopt;
  }
  const double excess = land - 3 * construction;
  ExcessNotice notice;
  notice.surfaces_line = "Excedente= " + FormatPicture(land, kSurface) + " - " + FormatPicture(3 * construction, kSurface);
  notice.excess = excess > 0;
  if (notice.excess) {
    v.SetNumber("WM_NDIF", excess);
    v.SetDate("WM_DADQSUP", v.GetDate(case_name == "DIF" ? "WM_DTFCOMPRA" : "WM_DCFCOMPRA"));
    v.SetDate("WM_DENASUP", v.GetDate("WM_DFVENTA"));
    // The price per metre is taken to the cent; its product is not rounded.
    v.SetNumber("WM_NADQSUP", ROUND(v.GetNumber("WNCOMPRA") / land, 2) * excess);
    v.SetNumber("WM_NENASUP", ROUND(v.GetNumber("WNVENTA") / land, 2) * excess);
    notice.message = "La diferencia es mayor a cero se pasara a calculo de solo terreno con los siguientes valores";
    notice.cost_line = FormatPicture(v.GetNumber("WM_NADQSUP"), kAmount);
    notice.price_line = FormatPicture(v.GetNumber("WM_NENASUP"), kAmount);
  } else {
    v.SetDate("WM_DADQSUP", Date());
    v.SetDate("WM_DENASUP", Date());
    v.SetNumber("WM_NADQSUP", 0);
    v.SetNumber("WM_NENASUP", 0);
    v.SetNumber("WM_NDIF", 0);
    notice.message = "La diferencia es menor o igual a cero. El calculo esta exento por art 129 RISR";
  }
  notice.excess_line = "Excedente= " + FormatPicture(v.GetNumber("WM_NDIF"), kSurface);
  return notice;
}

}  // namespace vadrel::app
