// Binds the sale entry menus to their ribbon names and the window of every
// case of the table of sale cases to its case code.

#include "ui/sale/sale_commands.h"

#include <QPointer>

#include "ui/sale/combined_sale_window.h"
#include "ui/sale/construction_sale_window.h"
#include "ui/sale/land_sale_window.h"
#include "app/sale/sale_cases.h"
#include "ui/sale/sale_window.h"
#include "app/saved/calc_files.h"

namespace vadrel::ui {

void AddSaleCommands(vadrel::ui::CommandMap& commands, vadrel::app::Program& program, QWidget* parent) {
  using vadrel::app::Program;
  commands["SOLOTERRENO"] = [&program, parent] { vadrel::ui::ShowLandOnlyMenu(program, parent); };
  commands["SOLOCONST"] = [&program, parent] { vadrel::ui::ShowConstructionOnlyMenu(program, parent); };
  commands["TERRCONSTMISMA"] = [&program, parent] { vadrel::ui::OpenSameDateMenu(program, parent); };
  commands["TERRCONST"] = [&program, parent] { vadrel::ui::OpenSeparateDatesMenu(program, parent); };
  QPointer<QWidget> owner(parent);
  for (const vadrel::app::SaleCaseDescription& description : vadrel::app::SaleCaseTable()) {
    const std::string code = description.code;
    vadrel::app::RegisterCalcScreen(code, [owner, code](Program& p, const std::string& base) {
      vadrel::ui::RunSaleCase(p, code, base, owner);
    });
  }
}

}  // namespace vadrel::ui
