// Binds the sale entry menus to their ribbon names and the case windows to
// their case codes.

#include "enajena/sale_commands.h"

#include <QPointer>

#include "enajena/construction_sale.h"
#include "enajena/construction_sale_window.h"
#include "enajena/land_sale_window.h"
#include "enajena/sale_case.h"
#include "procgral/calc_files.h"

void AddSaleCommands(vadrel::ui::Ribbon::Commands& commands, vadrel::app::Program& program, QWidget* parent) {
  using vadrel::app::Program;
  commands["SOLOTERRENO"] = [&program, parent] { vadrel::ui::SOLOTERRENO(program, parent); };
  commands["SOLOCONST"] = [&program, parent] { vadrel::ui::SOLOCONST(program, parent); };
  QPointer<QWidget> owner(parent);
  vadrel::app::RegisterCalcScreen(vadrel::app::kSoloTerrenoSin, [owner](Program& p, const std::string& base) {
    vadrel::ui::SOLOTERRENOSIN(p, base, owner);
  });
  vadrel::app::RegisterCalcScreen(vadrel::app::kSoloTerrenoCon, [owner](Program& p, const std::string& base) {
    vadrel::ui::SOLOTERRENOCON(p, base, owner);
  });
  vadrel::app::RegisterCalcScreen(vadrel::app::kSoloConstruccionSin, [owner](Program& p, const std::string& base) {
    vadrel::ui::SOLOCONSTRUCCIONSIN(p, base, owner);
  });
  vadrel::app::RegisterCalcScreen(vadrel::app::kSoloConstruccionCon, [owner](Program& p, const std::string& base) {
    vadrel::ui::SOLOCONSTRUCCIONCON(p, base, owner);
  });
}
