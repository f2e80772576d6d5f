// Start values of the program-wide values. The six WM values begin with
// "WM", so they travel inside every saved sale calculation.

#include "core/store/program_values.h"
#include "core/store/value_names.h"

#include <string>

namespace vadrel::store {

void DeclareProgramValues(ValueStore& store) {
  store.SetText(names::WCVERSION, std::string(kVersion));
  store.SetNumber(names::WNANIO, kEditionYear);
  store.SetText(names::W_CNOMBRE, "");
  store.SetNumber(names::W_NNUMNOTA, 0);
  store.SetText(names::W_CNOMEMP, "");
  store.SetText(names::W_CDIRTRABAJO, "");
  store.SetNumber(names::W_NSALMINZONA, 56.7);
  // Bands of (fraction of the height, start colour, end colour), read by the
  // dialogs and the tabbed folders when they paint their background.
  store.SetText(names::WBGRADDLG,
                "{ { 0.50, nRGB( 194, 217, 240 ),16711164 },{.5,16711164,nRGB(191,219,255) } }");
  store.SetText(names::WBGRADFOL, "{ {1,nRGB( 252, 252, 254 ), nRGB( 191,219,255 ) }}");
  store.SetNumber(names::WM_NDIF, 0);
  store.SetDate(names::WM_DADQSUP, Date());
  store.SetDate(names::WM_DENASUP, Date());
  store.SetNumber(names::WM_NADQSUP, 0);
  store.SetNumber(names::WM_NENASUP, 0);
  store.SetNumber(names::WM_NCONSUP, 0);
}

}  // namespace vadrel::store
