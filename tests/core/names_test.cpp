// The name constants against what they name: every field and alias
// constant is in the table catalogue, spelled as stored; every value
// constant is a value that the program, a sale case or a calculation
// declares.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/program/program.h"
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
  for (const char* code : {"SoloTerrenoSin", "SoloTerrenoCon", "SoloConstruccionSin", "SoloConstruccionCon",
                           "TerrConstMisma8020Sin", "TerrConstMisma8020Con", "TerrConstMismaSin",
                           "TerrConstMismaCon", "TerrConstSin", "TerrConstCon"}) {
    const app::SaleCaseKind* kind = app::FindSaleCase(code);
    if (kind == nullptr) continue;
    const app::SaleCase::Spec spec = kind->spec(code);
    for (const auto& [name, value] : spec.values) declared.insert(name);
    for (const auto& [full, cut] : spec.cut_pairs) {
      declared.insert(full);
      declared.insert(cut);
    }
    for (auto declare : spec.declare_extra) declare(program);
  }
  for (const std::string& name : program.values.Names()) declared.insert(name);
  for (const char* name : app::kArt154Values) declared.insert(name);
  // The working values of the late-payment and appraisal screens and the
  // results their calculations and the factor look-ups set.
  for (const char* name : {"WNCANTIDAD", "WDFINI", "WDFFIN", "WNFACT", "WNCANACT", "WNINTERES", "WVAR1", "WVAR2",
                           "WM_NTABISR", "WM_NTABAJUSTE",
                           // the land price of the separate-dates cases, which the exemption
                           // check and the declaration files read before those cases exist
                           "WM_NPRECITERRENOVENTA"}) {
    declared.insert(name);
  }
  for (const char* name : names::kAllValueNames) {
    EXPECT_TRUE(declared.count(name)) << name << " is declared by nothing the program runs";
  }
}

}  // namespace
}  // namespace vadrel
