// The land-only menu and its two windows, the cases of the table of sale
// cases with their "Generales" page (and "Deducciones" for the land family
// in the "con" case).

#include "enajena/land_sale_window.h"

#include "enajena/calc_window.h"
#include "enajena/land_sale.h"
#include "enajena/sale_menu.h"
#include "enajena/sale_window.h"
#include "store/value_store.h"

namespace vadrel::ui {

void SOLOTERRENO(app::Program& program, QWidget* parent) {
  store::ScopedValues menu_values(program.values, {{"WM_CTIPOCALCULO", store::Value::Text("a")}});
  SaleMenu menu("Enajenacion Solo Terreno",
                {"SOLO TERRENO SIN DEDUCCIONES", "Venta de solo terreno sin deducciones",
                 [&program, parent] { SOLOTERRENOSIN(program, "", parent); }},
                {"SOLO TERRENO CON DEDUCCIONES", "Venta de solo terreno con deducciones",
                 [&program, parent] { SOLOTERRENOCON(program, "", parent); }},
                CalcWindowParent(program, parent));
  menu.exec();
}

void SOLOTERRENOSIN(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunSaleCase(program, app::kSoloTerrenoSin, saved_name, parent);
}

void SOLOTERRENOCON(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunSaleCase(program, app::kSoloTerrenoCon, saved_name, parent);
}

}  // namespace vadrel::ui
