// The shared calculation steps: equal or own shares of the gain, the tax of
// each seller by type (tariff over the yearly gain, 25 % of the price or
// 30 % of the gain) and the 5 % that goes to the state.

#include "enajena/sale_steps.h"

#include "base/round.h"
#include "proccal/tariff154.h"
#include "store/program_values.h"
#include "xbase/table.h"

namespace vadrel::app {

SaleCase::Spec MakeSaleSpec(const std::string& code, bool land_only, std::vector<ValueDecl> own_values,
                            std::vector<CutPair> own_cut_pairs, DeductionFamily family) {
  SaleCase::Spec spec;
  spec.code = code;
  spec.land_only = land_only;
  spec.values = CommonSaleValues(code, land_only);
  for (ValueDecl& decl : own_values) spec.values.push_back(std::move(decl));
  spec.cut_pairs = CommonCutPairs();
  for (CutPair& pair : own_cut_pairs) spec.cut_pairs.push_back(std::move(pair));
  if (IsDeductionsCase(code)) {
    const bool land = family == DeductionFamily::kLand;
    spec.declare_extra.push_back(land ? DECLARAVARIABLESOTROSGASTOSTERRENO : DECLARAVARIABLESOTROSGASTOSCONSTRUCCION);
    spec.after_load.push_back(land ? CARGAVARMEJTERR : CARGAVARMEJCONST);
    spec.before_save.push_back(land ? BAJAVARMEJTERR : BAJAVARMEJCONST);
    spec.discard_extra.push_back(land ? BORRAVARIABLESOTROSGASTOSTERRENO : BORRAVARIABLESOTROSGASTOSCONSTRUCCION);
  }
  return spec;
}

ValuesBefore::ValuesBefore(store::ValueStore& values) : values_(values) {
  for (const std::string& name : values.Names()) saved_.emplace_back(name, *values.Find(name));
}

void ValuesBefore::Refuse() {
  // Names come sorted from both sides, so one walk finds the new ones.
  auto old = saved_.begin();
  for (const std::string& name : values_.Names()) {
    while (old != saved_.end() && old->first < name) ++old;
    if (old == saved_.end() || old->first != name) values_.Release(name);
  }
  // Setting a value that exists keeps it in place (screens hold pointers).
  for (const auto& [name, value] : saved_) values_.Set(name, value);
  values_.SetLogical("WLYACALCULADO", false);
}

void ZeroHeldExpenseResults(Program& program, DeductionFamily family) {
  for (const ExpenseEntry& entry : kEntriesByKind) {
    const std::string name = EntryValueName(family, entry, "NCA");
    if (program.values.Has(name)) program.values.SetNumber(name, 0);
  }
}

bool SaleWithinEdition(Program& program, Date sale) {
  if (sale.year() <= store::kEditionYear) return true;
  program.ui.Stop("Solo pueden hacerse calculos del año anterior. Actualice su sistema");
  return false;
}

void ApplyNonTaxed(store::ValueStore& values, const char* name) {
  const double percent = values.GetNumber("WM_NTOTALEX");
  if (percent != 0 && !values.GetLogical("WM_LCALEX")) {
    values.SetNumber(name, ROUND(values.GetNumber(name) * (100 - percent) / 100, 2));
  }
}

double InCurrentPesos(double amount, Date date) {
  return date < Date::FromYmd(1993, 1, 1) ? ROUND(amount / 1000, 2) : amount;
}

double AtLeastTenPercent(double updated, double price, bool* floor) {
  *floor = updated < price * 0.1;
  return *floor ? price * 0.1 : updated;
}

double AddFamilyDeductions(Program& program, DeductionFamily family, double cost, Date acquisition, Date sale) {
  ZeroUpdatedDeductions(program, family);
  UpdateOtherExpenses(program, family, acquisition, sale);
  UpdateImprovements(program, family);
  double sum = cost;
  for (const ExpenseEntry& entry : kEntriesByPayment) {
    sum += program.values.GetNumber(EntryValueName(family, entry, "NCA"));
  }
  return sum + SumImprovements(program, family);
}

void ShareAmongSellers(Program& program, const SellerShares& s) {
  const store::ValueStore& v = program.values;
  xbase::Table* sellers = program.tables.Get("AuxVen");
  if (sellers == nullptr) return;
  const int type = static_cast<int>(v.GetNumber("WM_NTIPOCA"));
  const bool equal = v.GetLogical("WM_LPORCIGUALES");
  const double count = v.GetNumber("WM_NVENGRABADOS");
  // Equal shares with no sellers counted has nothing to divide: each seller
  // then takes its own share.
  const bool by_count = equal && count != 0;
  for (Status st = sellers->GoTop(); st.ok() && !sellers->Eof(); st = sellers->Skip()) {
    const double p = sellers->GetNumber("AProp") / 100;
    const double own_gain = by_count ? ROUND(s.gain / count, 2) : ROUND(s.gain * p, 2);
    const double base = type == 2 ? (by_count ? ROUND(s.price / count, 2) : ROUND(s.price * p, 2)) : own_gain;
    const double per_year = ROUND(base / s.years, 2);
    double tax = 0, payment = 0;
    if (per_year > 0) {
      if (type == 2) {
        tax = payment = ROUND(ROUND(s.price * p, 2) * 0.25, 2);
      } else if (type == 3) {
        tax = payment = ROUND(ROUND(s.gain * p, 2) * 0.3, 2);
      } else {
        tax = ROUND(ISRTARIFA154(program, per_year, s.sale), 2);
        payment = ROUND(tax * s.years, 2);
      }
    }
    const double share_gain = s.gain < 0 ? 0 : own_gain;
    const double art154b = ROUND(share_gain * 0.05, 2);
    const double state = art154b > payment ? payment : art154b;
    const double federation = payment - state < 0 ? 0 : payment - state;
    sellers->PutNumber("BGanGrav", base);
    sellers->PutNumber("CAnios", s.years);
    sellers->PutNumber("DGanAcum", per_year);
    sellers->PutNumber("EImporTa", tax);
    sellers->PutNumber("FPagoPro", payment);
    sellers->PutNumber("MontoGIva", ROUND(v.GetNumber("WM_NIMPIVA") * p, 2));
    sellers->PutNumber("ImpIva", ROUND(v.GetNumber("WM_NTOTIVA") * p, 2));
    sellers->PutNumber("ContraPre", ROUND(s.consideration * p, 2));
    sellers->PutNumber("DedAct", ROUND(s.deductions * p, 2));
    sellers->PutNumber("Ganancia", share_gain);
    sellers->PutNumber("A154B", art154b);
    sellers->PutNumber("EntFed", state);
    sellers->PutNumber("Federacion", federation);
  }
  sellers->Commit();
}

}  // namespace vadrel::app
