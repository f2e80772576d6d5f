// The construction-only menu and its two windows, the cases of the table
// of sale cases with their "Generales" page (and "Deducciones" of the
// construction family in the "con" case).

#include "enajena/construction_sale_window.h"

#include "enajena/calc_window.h"
#include "enajena/construction_sale.h"
#include "enajena/sale_menu.h"
#include "enajena/sale_window.h"
#include "store/value_store.h"

namespace vadrel::ui {

void SOLOCONST(app::Program& program, QWidget* parent) {
  store::ScopedValues menu_values(program.values, {{"WM_CTIPOCALCULO", store::Value::Text("a")}});
  SaleMenu menu("Enajenacion Solo Construccion",
                {"SOLO CONSTRUCCION SIN DEDUCCIONES", "Venta de solo construccion sin deducciones",
                 [&program, parent] { SOLOCONSTRUCCIONSIN(program, "", parent); }},
                {"SOLO CONSTRUCCION CON DEDUCCIONES", "Venta de solo construccion con deducciones",
                 [&program, parent] { SOLOCONSTRUCCIONCON(program, "", parent); }},
                CalcWindowParent(program, parent));
  menu.exec();
}

void SOLOCONSTRUCCIONSIN(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunSaleCase(program, app::kSoloConstruccionSin, saved_name, parent);
}

void SOLOCONSTRUCCIONCON(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunSaleCase(program, app::kSoloConstruccionCon, saved_name, parent);
}

}  // namespace vadrel::ui
