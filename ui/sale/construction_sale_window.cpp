// The construction-only windows: the case started, its "Generales" page (and
// "Deducciones" of the construction family in the "con" case) ahead of the
// common pages, and CALCULASOLOCONSTRUCCION behind "Calcular".

#include "ui/sale/construction_sale_window.h"

#include "ui/sale/calc_window.h"
#include "ui/sale/construction_general_page.h"
#include "app/sale/construction_sale.h"
#include "ui/sale/deductions_page.h"
#include "ui/sale/sale_menu.h"
#include "core/store/value_store.h"
#include "core/store/value_names.h"

namespace vadrel::ui {
namespace {

// Builds the case for code, starts it and runs its window modally. When a saved calculation fails
// to load, the function returns without opening anything.
void RunConstructionSale(app::Program& program, const std::string& code, const std::string& saved_name,
                         QWidget* parent) {
  app::SaleCase sale_case(program, app::ConstructionSaleSpec(code));
  // An empty saved_name starts a blank case. Any other name is loaded with StartFromSaved, and a
  // false result ends the function before a window exists.
  if (saved_name.empty()) {
    sale_case.StartNew();
  } else if (!sale_case.StartFromSaved(saved_name)) {
    return;
  }
  const bool with_deductions = app::IsDeductionsCase(code);
  // program is captured by reference and with_deductions by value. The "sin" branch reads
  // WM_CTIPOCALCULO on each press of "Calcular", not when the window is built.
  auto calculate = [&program, with_deductions] {
    // The "sin" window calculates the case it holds; the "con" window its own code.
    app::CalculateConstructionOnlySale(program, with_deductions ? std::string(app::kSoloConstruccionCon)
                                                          : program.values.GetText(names::WM_CTIPOCALCULO));
  };
  // window is declared after sale_case, so it is destroyed first. The case it refers to therefore
  // outlives it.
  CalcWindow window(sale_case, QString::fromStdString(app::ConstructionSaleTitle(code)), calculate, saved_name,
                    CalcWindowParent(program, parent));
  // The pages are added in this order, so "Generales" always comes before "Deducciones" when both
  // are present.
  window.AddCasePage(new ConstructionGeneralPage(program), "Generales");
  if (with_deductions)
    window.AddCasePage(new DeductionsPage(program, app::DeductionFamily::kConstruction), "Deducciones");
  // exec blocks until the window closes.
  window.exec();
}

}  // namespace

void ShowConstructionOnlyMenu(app::Program& program, QWidget* parent) {
  // WM_CTIPOCALCULO is set to "a" before the menu shows. menu_values lives until this function
  // returns, which covers menu.exec() and every window a button runs from it.
  store::ScopedValues menu_values(program.values, {{names::WM_CTIPOCALCULO, store::Value::Text("a")}});
  // Both buttons pass an empty saved name, so the menu only ever starts new cases.
  SaleMenu menu("Enajenacion Solo Construccion",
                {"SOLO CONSTRUCCION SIN DEDUCCIONES", "Venta de solo construccion sin deducciones",
                 [&program, parent] { OpenConstructionSale(program, "", parent); }},
                {"SOLO CONSTRUCCION CON DEDUCCIONES", "Venta de solo construccion con deducciones",
                 [&program, parent] { OpenConstructionSaleWithDeductions(program, "", parent); }},
                CalcWindowParent(program, parent));
  menu.exec();
}

void OpenConstructionSale(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunConstructionSale(program, app::kSoloConstruccionSin, saved_name, parent);
}

void OpenConstructionSaleWithDeductions(app::Program& program, const std::string& saved_name, QWidget* parent) {
  RunConstructionSale(program, app::kSoloConstruccionCon, saved_name, parent);
}

}  // namespace vadrel::ui
