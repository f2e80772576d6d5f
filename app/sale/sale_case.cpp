// The shared part of the sale cases: common values and their cut names, the
// party tables, and starting a case new or from its saved value file.

#include "app/sale/sale_case.h"

#include "core/base/date.h"
#include "core/base/file_system.h"
#include "core/base/round.h"
#include "core/base/text.h"
#include "app/saved/calc_files.h"
#include "core/store/value_file.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

using store::Value;

// Empties a party table (open exclusively for the whole run) and appends
// count blank records.
void Refill(Program& program, const char* alias, int count) {
  xbase::Table* t = program.tables.Get(alias);
  if (t == nullptr) return;
  t->Zap();
  for (int i = 0; i < count; ++i) t->Append();
  t->Commit();
  t->GoTop();
}

}  // namespace

bool IsDeductionsCase(const std::string& code) {
  return code.size() >= 3 && code.compare(code.size() - 3, 3, "Con") == 0;
}

std::vector<ValueDecl> CommonSaleValues(const std::string& code, bool land_only) {
  const Date today = Today();
  return {
      {"WM_CTIPOCALCULO", Value::Text(code)},
      {"WLYACALCULADO", Value::Logical(false)},
      {"WM_DFVENTA", Value::FromDate(today)},
      {"WM_NPRECIOVENTA_1525", Value::Number(0)},
      {"WM_NVENGRABADOS", Value::Number(1)},
      {"WM_LPORCIGUALES", Value::Logical(false)},
      {"WM_NVENEXENTOS", Value::Number(0)},
      {"WM_NTOTALEX", Value::Number(0)},
      {"WM_LCALEX", Value::Logical(false)},
      {"WM_NIMPIVA", Value::Number(0)},
      {"WM_NPORIVA", Value::Number(0)},
      {"WM_NTOTIVA", Value::Number(0)},
      {"WM_NDEDACT_1559", Value::Number(0)},
      {"WM_NUTILIDAD_1560", Value::Number(0)},
      {"WM_NTABAJUSTE", Value::Number(0)},
      {"WM_NTABISR", Value::Number(0)},
      {"WM_NTIPOCA", Value::Number(1)},
      {"WM_CNOFACT", Value::Text(Blanks(12))},
      {"WM_DFECPAG", Value::FromDate(today)},
      {"WM_NADQUI", Value::Number(1)},
      {"WM_LESCASA", Value::Logical(false)},
      {"WM_LCALCAS", Value::Logical(land_only)},
      {"WM_CENTIDAD", Value::Text("Aguascalientes")},
      {"WM_NTDECLA", Value::Number(1)},
      {"WM_NCOMP", Value::Number(0)},
      {"WM_DFDEC", Value::FromDate(today)},
      {"WM_NMONTANT", Value::Number(0)},
      {"WM_NMULCORR", Value::Number(0)},
      {"WM_CCALLEI", Value::Text(Blanks(100))},
      {"WM_CEXTI", Value::Text(Blanks(5))},
      {"WM_CINTI", Value::Text(Blanks(5))},
      {"WM_CCOLI", Value::Text(Blanks(100))},
      {"WM_CLOCI", Value::Text(Blanks(50))},
      {"WM_CMUNI", Value::Text(Blanks(50))},
      {"WM_CENTI", Value::Text(Blanks(50))},
      {"WM_CCP", Value::Text(Blanks(5))},
      {"WM_CTELI", Value::Text(Blanks(50))},
  };
}

std::vector<CutPair> CommonCutPairs() {
  return {{"WM_CTIPOCALCULO", "WM_CTIPOCA"},  {"WM_NPRECIOVENTA_1525", "WM_NPRECIO"},
          {"WM_NVENGRABADOS", "WM_NVENGRA"},  {"WM_LPORCIGUALES", "WM_LPORCIG"},
          {"WM_NVENEXENTOS", "WM_NVENEXE"},   {"WM_NTOTALEX", "WM_NTOTALE"},
          {"WM_NDEDACT_1559", "WM_NDEDACT"},  {"WM_NUTILIDAD_1560", "WM_NUTILID"},
          {"WM_NTABAJUSTE", "WM_NTABAJU"},    {"WM_CENTIDAD", "WM_CENTIDA"},
          {"WM_NMONTANT", "WM_NMONTAN"},      {"WM_NMULCORR", "WM_NMULCOR"}};
}

void ResetExcessValues(Program& program) {
  store::ValueStore& v = program.values;
  v.SetNumber("WM_NDIF", 0);
  v.SetDate("WM_DADQSUP", Date());
  v.SetNumber("WM_NADQSUP", 0);
  v.SetDate("WM_DENASUP", Date());
  v.SetNumber("WM_NENASUP", 0);
  v.SetNumber("WM_NCONSUP", 0);
}

void ResetSellers(Program& program, int count, bool equal) {
  Refill(program, "AuxVen", count < 0 ? 0 : count);
  if (equal) SetEqualShares(program, true);
  if (xbase::Table* t = program.tables.Get("AuxVen")) t->GoTop();
}

void SetEqualShares(Program& program, bool equal) {
  xbase::Table* t = program.tables.Get("AuxVen");
  if (t == nullptr) return;
  int records = 0;
  for (Status st = t->GoTop(); st.ok() && !t->Eof(); st = t->Skip()) ++records;
  // With no sellers there is nothing to share (and nothing to divide by).
  const double share = equal && records > 0 ? Round(100.0 / records, 4) : 0;
  for (Status st = t->GoTop(); st.ok() && !t->Eof(); st = t->Skip()) t->PutNumber("AProp", share);
  t->Commit();
  t->GoTop();
}

void ResetBuyers(Program& program, int count) { Refill(program, "AuxAdq", count < 0 ? 0 : count); }

void RecomputeVat(Program& program) {
  store::ValueStore& v = program.values;
  v.SetNumber("WM_NTOTIVA", Round(v.GetNumber("WM_NIMPIVA") * (v.GetNumber("WM_NPORIVA") / 100), 2));
}

SaleCase::SaleCase(Program& program, Spec spec) : program_(program), spec_(std::move(spec)) {
  for (const ValueDecl& decl : spec_.values) program_.values.Set(decl.first, decl.second);
  for (auto declare : spec_.declare_extra) declare(program_);
}

SaleCase::~SaleCase() {
  for (auto discard : spec_.discard_extra) discard(program_);
  for (const ValueDecl& decl : spec_.values) program_.values.Release(decl.first);
  if (spec_.land_only) ResetExcessValues(program_);
}

void SaleCase::StartNew() {
  ResetBuyers(program_, 1);
  Refill(program_, "AuxVen", 1);
  if (xbase::Table* sellers = program_.tables.Get("AuxVen")) {
    sellers->PutNumber("AProp", 100);
    sellers->Commit();
  }
  program_.values.SetText("WM_CTIPOCALCULO", spec_.code);
  store::ValueStore& v = program_.values;
  if (spec_.land_only && v.GetNumber("WM_NDIF") > 0) {
    v.SetDate("WM_DFCOMPRATERR", v.GetDate("WM_DADQSUP"));
    v.SetNumber("WM_NACOSTOCOMPRATERR", v.GetNumber("WM_NADQSUP"));
    v.SetDate("WM_DFVENTA", v.GetDate("WM_DENASUP"));
    v.SetDate("WM_DFECPAG", v.GetDate("WM_DENASUP"));
    v.SetNumber("WM_NPRECIOVENTA_1525", v.GetNumber("WM_NENASUP"));
  }
}

bool SaleCase::StartFromSaved(const std::string& saved_name) {
  std::string path;
  if (!ResolvePathNoCase(program_.fs, saved_name + ".MEC", &path).ok() || path.empty()) {
    program_.ui.Warning("Archivo inexistente");
    return false;
  }
  const Status st = store::RestoreValueFile(program_.fs, path, program_.values);
  if (!st.ok()) {
    program_.ui.Stop("El calculo no puede abrirse: " + st.message());
    return false;
  }
  for (auto load : spec_.after_load) load(program_);
  // Long names were saved under their first 10 characters.
  for (const CutPair& pair : spec_.cut_pairs) {
    if (const store::Value* cut = program_.values.Find(pair.second)) {
      program_.values.Set(pair.first, *cut);
      program_.values.Release(pair.second);
    }
  }
  program_.values.SetLogical("WLYACALCULADO", false);
  return true;
}

bool SaleCase::Save() {
  for (auto store_texts : spec_.before_save) store_texts(program_);
  return SaveSaleCalculation(program_);
}

}  // namespace vadrel::app
