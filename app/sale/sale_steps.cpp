// The shared calculation steps over the named values and AuxVen: each reads
// what it needs, leaves the figures to sale_arithmetic and writes back.

#include "app/sale/sale_steps.h"

#include <functional>

#include "core/base/picture.h"
#include "core/base/round.h"
#include "app/tax/tariff154.h"
#include "app/tax/update_factors.h"
#include "core/store/program_values.h"
#include "core/xbase/table.h"
#include "core/store/value_names.h"
#include "core/store/field_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {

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
  values_.SetLogical(names::WLYACALCULADO, false);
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

bool NonTaxedPending(const store::ValueStore& values) {
  return values.GetNumber(names::WM_NTOTALEX) != 0 && !values.GetLogical(names::WM_LCALEX);
}

void ApplyNonTaxed(store::ValueStore& values, const char* name) {
  if (NonTaxedPending(values))
    values.SetNumber(name, LessNonTaxed(values.GetNumber(name), values.GetNumber(names::WM_NTOTALEX)));
}

Factors LookUpFactors(Program& program, int years, Date acquisition, Date sale) {
  Factors f;
  f.adjustment = AdjustmentFactor(program, years, sale);
  ReadInpcFactor(program, acquisition, sale, &f);
  ChooseBestFactor(&f);
  return f;
}

void ReadInpcFactor(Program& program, Date acquisition, Date sale, Factors* factors) {
  const InpcFactor inpc = LookUpInpcFactor(program, acquisition, sale);
  factors->inpc = inpc.factor;
  if (inpc.indices_read) {
    factors->acquisition_index = inpc.acquisition_index;
    factors->sale_index = inpc.sale_index;
  }
}

void ChooseBestFactor(Factors* factors) { factors->best = BestFactor(factors->adjustment, factors->inpc); }

void StoreIndices(store::ValueStore& values, const Factors& factors, const char* acquisition_value,
                  const char* sale_value) {
  if (factors.acquisition_index) values.SetNumber(acquisition_value, *factors.acquisition_index);
  if (factors.sale_index) values.SetNumber(sale_value, *factors.sale_index);
}

bool ApplyHomeProportion(Program& program, double whole_price, const std::vector<const char*>& amounts) {
  store::ValueStore& v = program.values;
  v.SetNumber(names::WM_NVTAORI, whole_price);
  if (!v.GetLogical(names::WM_LEXENT)) {
    v.SetNumber(names::WM_NFACCAS, 1);
    return true;
  }
  const HomeProportion home = ProportionAboveExemptUdis(whole_price, v.GetNumber(names::WM_NVALUDI));
  if (home.exempt) {
    program.ui.Info(
        "El precio de venta es menor a 1500000 udis. El calculo esta excento por articulo 109-15 a) de L.I.S.R.");
    return false;
  }
  v.SetNumber(names::WM_NFACCAS, home.proportion);
  // The picture keeps its leading blank: "Los valores se ajustaran a  25.0000%".
  program.ui.Info("Los valores se ajustaran a " + FormatPicture(home.proportion * 100, "999.9999%"));
  for (const char* name : amounts) v.SetNumber(name, ScaledByProportion(v.GetNumber(name), home.proportion));
  return true;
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

SellerTerms SellerTermsOf(const store::ValueStore& values) {
  SellerTerms terms;
  terms.kind = SellerKindOf(values.GetNumber(names::WM_NTIPOCA));
  terms.equal_shares = values.GetLogical(names::WM_LPORCIGUALES);
  terms.count = values.GetNumber(names::WM_NVENGRABADOS);
  terms.vat_base = values.GetNumber(names::WM_NIMPIVA);
  terms.vat = values.GetNumber(names::WM_NTOTIVA);
  return terms;
}

namespace {

// Every AuxVen record's share by share(AProp) written to its fields; with
// apart, Cociente instead of CAnios.
void WriteSellerShares(Program& program, const std::function<SellerShare(double aprop)>& share, bool apart) {
  xbase::Table* sellers = program.tables.Get(aliases::AuxVen);
  if (sellers == nullptr) return;
  for (Status st = sellers->GoTop(); st.ok() && !sellers->Eof(); st = sellers->Skip()) {
    const SellerShare s = share(sellers->GetNumber(fields::AProp));
    sellers->PutNumber(fields::BGanGrav, s.taxable);
    if (apart) {
      sellers->PutNumber(fields::Cociente, s.quotient);
    } else {
      sellers->PutNumber(fields::CAnios, s.years);
    }
    sellers->PutNumber(fields::DGanAcum, s.yearly);
    sellers->PutNumber(fields::EImporTa, s.tax);
    sellers->PutNumber(fields::FPagoPro, s.payment);
    sellers->PutNumber(fields::MontoGIva, s.vat_base);
    sellers->PutNumber(fields::ImpIva, s.vat);
    sellers->PutNumber(fields::ContraPre, s.consideration);
    sellers->PutNumber(fields::DedAct, s.deductions);
    sellers->PutNumber(fields::Ganancia, s.gain);
    sellers->PutNumber(fields::A154B, s.split.art154b);
    sellers->PutNumber(fields::EntFed, s.split.state);
    sellers->PutNumber(fields::Federacion, s.split.federation);
  }
  sellers->Commit();
}

}  // namespace

void ShareAmongSellers(Program& program, const SellerTerms& terms, Date sale) {
  const YearlyTariff tariff = [&program, sale](double yearly) { return ApplyArt154Tariff(program, yearly, sale); };
  WriteSellerShares(program, [&](double aprop) { return ShareOfSeller(terms, aprop, tariff); }, false);
}

void ShareAmongSellersApart(Program& program, const ApartTerms& terms, Date sale) {
  const YearlyTariff tariff = [&program, sale](double yearly) { return ApplyArt154Tariff(program, yearly, sale); };
  WriteSellerShares(program, [&](double aprop) { return ShareOfSellerApart(terms, aprop, tariff); }, true);
}

CapturedAmounts::CapturedAmounts(store::ValueStore& values, std::vector<const char*> names)
    : values_(values), names_(std::move(names)) {
  for (const char* name : names_) amounts_.push_back(values_.GetNumber(name));
}

void CapturedAmounts::PutBack() {
  for (size_t i = 0; i < names_.size(); ++i) values_.SetNumber(names_[i], amounts_[i]);
}

void FinishCalculation(Program& program) {
  store::ValueStore& v = program.values;
  v.SetLogical(names::WLYACALCULADO, true);
  if (NonTaxedPending(v)) v.SetLogical(names::WM_LCALEX, true);
  if (xbase::Table* sellers = program.tables.Get(aliases::AuxVen)) sellers->GoTop();
}

}  // namespace vadrel::app
