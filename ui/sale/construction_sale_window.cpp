// The construction-only menu and its two windows, the cases of the table
// of sale cases with their "Generales" page (and "Deducciones" of the
// construction family in the "con" case).

#include "ui/sale/construction_sale_window.h"

#include "ui/sale/calc_window.h"
#include "app/sale/construction_sale.h"
#include "ui/sale/sale_menu.h"
#include "ui/sale/sale_window.h"
#include "core/store/value_store.h"
#include "core/store/value_names.h"

namespace vadrel::ui {

void ShowConstructionOnlyMenu(app::Program& program, QWidget* parent) {
  store::ScopedValues menu_values(program.values, {{names::WM_CTIPOCALCULO, store::Value::Text("a")}});
  SaleMenu menu("Enajenacion Solo Construccion",
                {"SOLO CONSTRUCCION SIN DEDUCCIONES", "Venta de solo construccion sin deducciones",
                 [&program, parent] { OpenConstructionSale(program, "", parent); }},
                {"SOLO CONSTRUCCION CON DEDUCCIONES", "Venta de solo construccion con deducciones",
                 [&program, parent] { OpenConstructionSaleWithDeductions(program, "", parent); }},
                CalcWindowParent(program, parent));
  menu.exec();
}

void OpenConstructionSale(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunSaleCase(program, app::kSoloConstruccionSin, saved_name, parent);
}

void OpenConstructionSaleWithDeductions(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunSaleCase(program, app::kSoloConstruccionCon, saved_name, parent);
}

}  // namespace vadrel::ui
