// The land excess: surfaces in square metres, the land's cost and price per
// metre to the cent, and the lines of the notice that tells the notary what
// follows.

#include "app/sale/land_excess.h"

#include "core/base/date.h"
#include "core/base/picture.h"
#include "core/base/round.h"
#include "core/store/value_names.h"

namespace vadrel::app {
namespace {

constexpr const char* kSurface = "999999";
constexpr const char* kAmount = "$999,999,999.99";

}  // namespace

std::optional<ExcessNotice> CalculateLandExcess(Program& program, const std::string& case_name) {
  store::ValueStore& v = program.values;
  const double land = v.GetNumber(names::WM_NSUPTERR);
  const double construction = v.GetNumber(names::WM_NSUPCONS);
  if (land < 0 || construction < 0) {
    program.ui.Stop("Las superficies no pueden ser negativas");
    return std::nullopt;
  }
  const double excess = land - 3 * construction;
  ExcessNotice notice;
  notice.surfaces_line = "Excedente= " + FormatPicture(land, kSurface) + " - " + FormatPicture(3 * construction, kSurface);
  notice.excess = excess > 0;
  if (notice.excess) {
    v.SetNumber(names::WM_NDIF, excess);
    v.SetDate(names::WM_DADQSUP, v.GetDate(case_name == "DIF" ? names::WM_DTFCOMPRA : names::WM_DCFCOMPRA));
    v.SetDate(names::WM_DENASUP, v.GetDate(names::WM_DFVENTA));
    // The price per metre is taken to the cent; its product is not rounded.
    v.SetNumber(names::WM_NADQSUP, Round(v.GetNumber(names::WNCOMPRA) / land, 2) * excess);
    v.SetNumber(names::WM_NENASUP, Round(v.GetNumber(names::WNVENTA) / land, 2) * excess);
    notice.message = "La diferencia es mayor a cero se pasara a calculo de solo terreno con los siguientes valores";
    notice.cost_line = FormatPicture(v.GetNumber(names::WM_NADQSUP), kAmount);
    notice.price_line = FormatPicture(v.GetNumber(names::WM_NENASUP), kAmount);
  } else {
    v.SetDate(names::WM_DADQSUP, Date());
    v.SetDate(names::WM_DENASUP, Date());
    v.SetNumber(names::WM_NADQSUP, 0);
    v.SetNumber(names::WM_NENASUP, 0);
    v.SetNumber(names::WM_NDIF, 0);
    notice.message = "La diferencia es menor o igual a cero. El calculo esta exento por art 129 RISR";
  }
  notice.excess_line = "Excedente= " + FormatPicture(v.GetNumber(names::WM_NDIF), kSurface);
  return notice;
}

}  // namespace vadrel::app
