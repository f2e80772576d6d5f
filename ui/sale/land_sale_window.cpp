// The land-only menu and its two windows, the cases of the table of sale
// cases with their "Generales" page (and "Deducciones" for the land family
// in the "con" case).

#include "ui/sale/land_sale_window.h"

#include "ui/sale/calc_window.h"
#include "app/sale/land_sale.h"
#include "ui/sale/sale_menu.h"
#include "ui/sale/sale_window.h"
#include "core/store/value_store.h"
#include "core/store/value_names.h"

namespace vadrel::ui {

void ShowLandOnlyMenu(app::Program& program, QWidget* parent) {
  store::ScopedValues menu_values(program.values, {{names::WM_CTIPOCALCULO, store::Value::Text("a")}});
  SaleMenu menu("Enajenacion Solo Terreno",
                {"SOLO TERRENO SIN DEDUCCIONES", "Venta de solo terreno sin deducciones",
                 [&program, parent] { OpenLandSale(program, "", parent); }},
                {"SOLO TERRENO CON DEDUCCIONES", "Venta de solo terreno con deducciones",
                 [&program, parent] { OpenLandSaleWithDeductions(program, "", parent); }},
                CalcWindowParent(program, parent));
  menu.exec();
}

void OpenLandSale(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunSaleCase(program, app::kSoloTerrenoSin, saved_name, parent);
}

void OpenLandSaleWithDeductions(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunSaleCase(program, app::kSoloTerrenoCon, saved_name, parent);
}

}  // namespace vadrel::ui
