// The land-only windows: the case made and started, its "Generales" page
// (and "Deducciones" for the land family in the "con" case) put ahead of
// the common pages, and CALCULASOLOTERRENO behind "Calcular".

#include "ui/sale/land_sale_window.h"

#include "ui/sale/calc_window.h"
#include "ui/sale/deductions_page.h"
#include "ui/sale/land_general_page.h"
#include "app/sale/land_sale.h"
#include "ui/sale/sale_menu.h"
#include "core/store/value_store.h"
#include "core/store/value_names.h"

namespace vadrel::ui {
namespace {

void RunLandSale(app::Program& program, const std::string& code, const std::string& saved_name,
                 QWidget* parent) {
  app::SaleCase sale_case(program, app::LandSaleSpec(code));
  if (saved_name.empty()) {
    sale_case.StartNew();
  } else if (!sale_case.StartFromSaved(saved_name)) {
    return;
  }
  const bool with_deductions = app::IsDeductionsCase(code);
  auto calculate = [&program, with_deductions] {
    // The "sin" window calculates the case it holds; the "con" window its own code.
    app::CalculateLandOnlySale(program, with_deductions ? std::string(app::kSoloTerrenoCon)
                                                     : program.values.GetText(names::WM_CTIPOCALCULO));
  };
  CalcWindow window(sale_case, QString::fromStdString(app::LandSaleTitle(code)), calculate, saved_name,
                    CalcWindowParent(program, parent));
  window.AddCasePage(new LandGeneralPage(program), "Generales");
  if (with_deductions) window.AddCasePage(new DeductionsPage(program, app::DeductionFamily::kLand), "Deducciones");
  window.exec();
}

}  // namespace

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
  RunLandSale(program, app::kSoloTerrenoSin, saved_name, parent);
}

void OpenLandSaleWithDeductions(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunLandSale(program, app::kSoloTerrenoCon, saved_name, parent);
}

}  // namespace vadrel::ui
