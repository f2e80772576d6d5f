// Start values of the program-wide values. The six WM values begin with
// "WM", so they travel inside every saved sale calculation.

#include "core/store/program_values.h"

#include <string>

namespace vadrel::store {

void DeclareProgramValues(ValueStore& store) {
  store.SetText("WCVERSION", std::string(kVersion));
  store.SetNumber("WNANIO", kEditionYear);
  store.SetText("W_CNOMBRE", "");
  store.SetNumber("W_NNUMNOTA", 0);
  store.SetText("W_CNOMEMP", "");
  store.SetText("W_CDIRTRABAJO", "");
  store.SetNumber("W_NSALMINZONA", 56.7);
  // Bands of (fraction of the height, start colour, end colour), read by the
  // dialogs and the tabbed folders when they paint their background.
  store.SetText("WBGRADDLG",
                "{ { 0.50, nRGB( 194, 217, 240 ),16711164 },{.5,16711164,nRGB(191,219,255) } }");
  store.SetText("WBGRADFOL", "{ {1,nRGB( 252, 252, 254 ), nRGB( 191,219,255 ) }}");
  store.SetNumber("WM_NDIF", 0);
  store.SetDate("WM_DADQSUP", Date());
  store.SetDate("WM_DENASUP", Date());
  store.SetNumber("WM_NADQSUP", 0);
  store.SetNumber("WM_NENASUP", 0);
  store.SetNumber("WM_NCONSUP", 0);
}

}  // namespace vadrel::store
