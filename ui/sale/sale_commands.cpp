// Binds the sale entry menus to their ribbon names and the case windows to
// their case codes.

#include "ui/sale/sale_commands.h"

#include <QPointer>

#include "app/sale/construction_sale.h"
#include "ui/sale/construction_sale_window.h"
#include "ui/sale/land_sale_window.h"
#include "app/sale/sale_case.h"
#include "app/saved/calc_files.h"

// The menu commands capture program by reference and parent as a raw pointer. Both must outlive
// the map.
void AddSaleCommands(vadrel::ui::CommandMap& commands, vadrel::app::Program& program, QWidget* parent) {
  using vadrel::app::Program;
  commands["SOLOTERRENO"] = [&program, parent] { vadrel::ui::ShowLandOnlyMenu(program, parent); };
  commands["SOLOCONST"] = [&program, parent] { vadrel::ui::ShowConstructionOnlyMenu(program, parent); };
  // If parent is deleted, owner becomes null. The registered windows then open over the program's
  // main window, as the openers do for a null parent.
  QPointer<QWidget> owner(parent);
  // Each case code is tied to its opener. base is the saved calculation path handed on as
  // saved_name.
  vadrel::app::RegisterCalcScreen(vadrel::app::kSoloTerrenoSin, [owner](Program& p, const std::string& base) {
    vadrel::ui::OpenLandSale(p, base, owner);
  });
  vadrel::app::RegisterCalcScreen(vadrel::app::kSoloTerrenoCon, [owner](Program& p, const std::string& base) {
    vadrel::ui::OpenLandSaleWithDeductions(p, base, owner);
  });
  vadrel::app::RegisterCalcScreen(vadrel::app::kSoloConstruccionSin, [owner](Program& p, const std::string& base) {
    vadrel::ui::OpenConstructionSale(p, base, owner);
  });
  vadrel::app::RegisterCalcScreen(vadrel::app::kSoloConstruccionCon, [owner](Program& p, const std::string& base) {
    vadrel::ui::OpenConstructionSaleWithDeductions(p, base, owner);
  });
}
