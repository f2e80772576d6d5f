// Binds the sale entry menus to their ribbon names and the window of every
// case of the table of sale cases to its case code.

#include "enajena/sale_commands.h"

#include <QPointer>

#include "enajena/combined_sale_window.h"
#include "enajena/construction_sale_window.h"
#include "enajena/land_sale_window.h"
#include "enajena/sale_cases.h"
#include "enajena/sale_window.h"
#include "procgral/calc_files.h"

void AddSaleCommands(vadrel::ui::Ribbon::Commands& commands, vadrel::app::Program& program, QWidget* parent) {
  using vadrel::app::Program;
  commands["SOLOTERRENO"] = [&program, parent] { vadrel::ui::SOLOTERRENO(program, parent); };
  commands["SOLOCONST"] = [&program, parent] { vadrel::ui::SOLOCONST(program, parent); };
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
