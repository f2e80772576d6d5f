// The menus of land and construction sold together: a button runs its
// case's window and, when that left a land excess to calculate, the
// land-only window with it.

#include "ui/sale/combined_sale_window.h"

#include <string>
#include <vector>

#include "ui/sale/calc_window.h"
#include "app/sale/land_sale.h"
#include "ui/sale/land_sale_window.h"
#include "ui/sale/sale_menu.h"
#include "ui/sale/sale_window.h"
#include "app/sale/same_date_sale.h"
#include "app/sale/separate_dates_sale.h"
#include "core/store/value_store.h"
#include "core/store/value_names.h"

namespace vadrel::ui {
namespace {

struct MenuButton {
  const char* caption;
  const char* tooltip;
  const char* code;
};

// The choice of a button: the case's window, then the land-only window of
// an excess (without deductions after a "sin" case, with them after a
// "con" one).
SaleMenu::Choice ChoiceOf(app::Program& program, QWidget* parent, const MenuButton& button) {
  const std::string code = button.code;
  return {button.caption, button.tooltip, [&program, parent, code] {
            RunSaleCase(program, code, "", parent);
            if (program.values.GetNumber(names::WM_NDIF) <= 0) return;
            if (app::IsDeductionsCase(code)) {
              OpenLandSaleWithDeductions(program, "", parent);
            } else {
              OpenLandSale(program, "", parent);
            }
          }};
}

void RunMenu(app::Program& program, QWidget* parent, const std::string& dialog, const QString& title,
             const std::vector<MenuButton>& buttons) {
  store::ScopedValues menu_values(program.values, {{names::WM_CTIPOCALCULO, store::Value::Text("a")}});
  std::vector<SaleMenu::Choice> choices;
  for (const MenuButton& button : buttons) choices.push_back(ChoiceOf(program, parent, button));
  SaleMenu menu(dialog, title, std::move(choices), CalcWindowParent(program, parent));
  menu.exec();
}

}  // namespace

void OpenSameDateMenu(app::Program& program, QWidget* parent) {
  RunMenu(program, parent, "TerrYConstMisma_Menu", "Enajenacion terreno y construccion misma fecha",
          {{"TERR. Y CONST. 80-20 SIN DEDUCCIONES", "Venta de terreno y construccion 80-20 sin deducciones",
            app::kTerrConstMisma8020Sin},
           {"TERR. Y CONST. 80-20 CON DEDUCCIONES", "Venta de terreno y construccion 80-20 con deducciones",
            app::kTerrConstMisma8020Con},
           {"TERR. Y CONST. SIN DEDUCCIONES", "Venta de terreno y construccion sin deducciones",
            app::kTerrConstMismaSin},
           {"TERR. Y CONST. CON DEDUCCIONES", "Venta de terreno y construccion con deducciones",
            app::kTerrConstMismaCon}});
}

void OpenSeparateDatesMenu(app::Program& program, QWidget* parent) {
  RunMenu(program, parent, "TerrYConst_Menu", "Enajenacion terreno y construccion diferente fecha",
          {{"TERR. Y CONST. SIN DEDUCCIONES", "Venta de terreno y construccion sin deducciones", app::kTerrConstSin},
           {"TERR. Y CONST. CON DEDUCCIONES", "Venta de terreno y construccion con deducciones",
            app::kTerrConstCon}});
}

}  // namespace vadrel::ui
