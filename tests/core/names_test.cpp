// The name constants against what they name: every field and alias
// constant is in the table catalogue, spelled as stored; every value
// constant is a value that the program, a sale or acquisition case, a fee
// screen or a calculation declares, or the stem of such values.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/acquisition/acquisition_case.h"
#include "app/program/program.h"
#include "app/fees/ags_fees.h"
#include "app/fees/edomex_duties.h"
#include "app/fees/edomex_fees.h"
#include "app/fees/fee_screen.h"
#include "app/sale/deductions.h"
#include "app/sale/sale_cases.h"
#include "app/tax/art154_sheet.h"
#include "core/base/memory_file_system.h"
#include "core/store/alias_names.h"
#include "core/store/catalog.h"
#include "core/store/field_names.h"
#include "core/store/program_values.h"
#include "core/store/value_names.h"
#include "scripted_ui.h"

namespace vadrel {
namespace {

TEST(NamesTest, EveryFieldConstantIsACatalogueField) {
  std::set<std::string> fields;
  for (const store::TableSpec& table : store::Catalog()) {
    for (const xbase::FieldDef& field : table.fields) fields.insert(field.name);
  }
  for (const char* name : fields::kAllFieldNames) {
    EXPECT_TRUE(fields.count(name)) << name << " is not a field of any catalogue table (spelling included)";
  }
}

TEST(NamesTest, EveryAliasConstantIsACatalogueAlias) {
  std::set<std::string> aliases;
  for (const store::TableSpec& table : store::Catalog()) aliases.insert(table.alias);
  for (const char* name : aliases::kAllAliases) {
    EXPECT_TRUE(aliases.count(name)) << name << " is not the alias of any catalogue table (spelling included)";
  }
}

TEST(NamesTest, EveryValueConstantIsDeclaredByTheProgram) {
  std::set<std::string> declared;
  store::ValueStore program_values;
  store::DeclareProgramValues(program_values);
  for (const std::string& name : program_values.Names()) declared.insert(name);

  MemoryFileSystem fs;
  testing::ScriptedUi ui;
  app::Program program(fs, ui);
  for (const app::SaleCaseDescription& sale_case : app::SaleCaseTable()) {
    for (const auto& [name, value] : app::CommonSaleValues(sale_case.code, sale_case.land_only())) {
      declared.insert(name);
    }
    for (const auto& [name, value] : sale_case.values()) declared.insert(name);
    for (const auto& [full, cut] : app::CommonCutPairs()) {
      declared.insert(full);
      declared.insert(cut);
    }
    for (const auto& [full, cut] : sale_case.cut_pairs()) {
      declared.insert(full);
      declared.insert(cut);
    }
    for (app::DeductionFamily family : sale_case.families) app::DeclareDeductionValues(program, family);
  }
  for (const app::AcquisitionCaseDescription& acquisition : app::AcquisitionCaseTable()) {
    for (const auto& [name, value] : app::AcquisitionValues(acquisition.code)) declared.insert(name);
  }
  for (const auto& [full, cut] : app::AcquisitionCutPairs()) {
    declared.insert(full);
    declared.insert(cut);
  }
  for (const std::string& name : program.values.Names()) declared.insert(name);
  for (const char* name : app::kArt154Values) declared.insert(name);
  for (const app::FeeScreenSpec* screen : {&app::AgsFeeScreen(), &app::EdomexFeeScreen(), &app::EdomexDutyScreen()}) {
    for (const auto& [name, value] : app::OpeningValues(*screen)) declared.insert(name);
  }
  // The working values of the late-payment and appraisal screens and the
  // results their calculations and the factor look-ups set.
  for (const char* name : {"WNCANTIDAD", "WDFINI", "WDFFIN", "WNFACT", "WNCANACT", "WNINTERES", "WVAR1", "WVAR2",
                           "WM_NTABISR", "WM_NTABAJUSTE",
                           // the surface dialog's cost and price of an exempt home, and the
                           // joint gain a year that lives only while a combined sheet is built
                           "WNCOMPRA", "WNVENTA", "WM_NAUTILIDADANIO"}) {
    declared.insert(name);
  }
  // A stem the program builds names from ("WNART" + "71") stands for the
  // declared names it begins.
  auto declared_or_stem = [&declared](const std::string& name) {
    if (declared.count(name)) return true;
    auto next = declared.lower_bound(name);
    return next != declared.end() && next->compare(0, name.size(), name) == 0;
  };
  for (const char* name : names::kAllValueNames) {
    EXPECT_TRUE(declared_or_stem(name)) << name << " is declared by nothing the program runs";
  }
}

}  // namespace
}  // namespace vadrel
