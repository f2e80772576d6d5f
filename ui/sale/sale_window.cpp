// The sale window of a case by its description: a "Generales" page by the
// dialog it names, a deductions page per family, then the common pages.

#include "ui/sale/sale_window.h"

#include <cstring>

#include "ui/sale/calc_window.h"
#include "ui/sale/combined_general_pages.h"
#include "ui/sale/construction_general_page.h"
#include "ui/sale/deductions_page.h"
#include "ui/sale/land_general_page.h"
#include "app/sale/sale_cases.h"
#include "core/store/value_names.h"

namespace vadrel::ui {
namespace {

// The page a description names, laid out by its dialog.
CalcPage* MakeCasePage(app::Program& program, const app::SaleCaseDescription& description,
                       const app::CasePage& page) {
  if (page.family) return new DeductionsPage(program, *page.family);
  if (std::strcmp(page.dialog, "SoloTerreno_Grales") == 0) return new LandGeneralPage(program);
  if (std::strcmp(page.dialog, "TerrYConstMisma_Grales") == 0) return new SameDateGeneralPage(program);
  if (std::strcmp(page.dialog, "TerrYConst_Grales") == 0) return new SeparateDatesGeneralPage(program);
  return new ConstructionGeneralPage(program, page.acquisition_date, page.acquisition_cost,
                                     description.exemption_case);
}

}  // namespace

void RunSaleCase(app::Program& program, const std::string& code, const std::string& saved_name, QWidget* parent) {
  const app::SaleCaseDescription* description = app::FindSaleCase(code);
  if (description == nullptr) return;
  app::SaleCase sale_case(program, app::CaseSpec(*description));
  if (saved_name.empty()) {
    // A case whose party tables cannot be emptied would start with another
    // case's sellers.
    if (const Status st = sale_case.StartNew(); !st.ok()) {
      program.ui.Stop(st.message());
      return;
    }
  } else if (!sale_case.StartFromSaved(saved_name)) {
    return;
  }
  auto calculate = [&program, description] {
    // The "sin" window calculates the case it holds; the "con" window its own code.
    // A calculation that stops has said why in its box; the pages show the
    // values as they stand either way.
    (void)description->calculate(program, description->with_deductions() ? std::string(description->code)
                                                                   : program.values.GetText(names::WM_CTIPOCALCULO));
  };
  CalcWindow window(sale_case, QString::fromUtf8(description->title), calculate, saved_name,
                    CalcWindowParent(program, parent));
  for (const app::CasePage& page : description->pages)
    window.AddCasePage(MakeCasePage(program, *description, page), QString::fromUtf8(page.title));
  window.exec();
}

}  // namespace vadrel::ui
