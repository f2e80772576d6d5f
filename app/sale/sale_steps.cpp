// The shared calculation steps: equal or own shares of the gain, the tax of
// each seller by type (tariff over the yearly gain, 25 % of the price or
// 30 % of the gain) and the 5 % that goes to the state.

#include "app/sale/sale_steps.h"

#include "core/base/round.h"
#include "app/tax/tariff154.h"
#include "core/store/program_values.h"
#include "core/xbase/table.h"
#include "core/store/value_names.h"
#include "core/store/field_names.h"
#include "core/store/alias_names.h"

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
    spec.declare_extra.push_back(land ? DeclareLandDeductionValues : DeclareConstructionDeductionValues);
    spec.after_load.push_back(land ? LoadLandImprovementTexts : LoadConstructionImprovementTexts);
    spec.before_save.push_back(land ? StoreLandImprovementTexts : StoreConstructionImprovementTexts);
    spec.discard_extra.push_back(land ? DiscardLandDeductionValues : DiscardConstructionDeductionValues);
  }
  return spec;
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
  const double percent = values.GetNumber(names::WM_NTOTALEX);
  if (percent != 0 && !values.GetLogical(names::WM_LCALEX)) {
    values.SetNumber(name, Round(values.GetNumber(name) * (100 - percent) / 100, 2));
  }
}

double InCurrentPesos(double amount, Date date) {
  return date < Date::FromYmd(1993, 1, 1) ? Round(amount / 1000, 2) : amount;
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
  xbase::Table* sellers = program.tables.Get(aliases::AuxVen);
  if (sellers == nullptr) return;
  const int type = static_cast<int>(v.GetNumber(names::WM_NTIPOCA));
  const bool equal = v.GetLogical(names::WM_LPORCIGUALES);
  const double count = v.GetNumber(names::WM_NVENGRABADOS);
  // Equal shares with no sellers counted has nothing to divide: each seller
  // then takes its own share.
  const bool by_count = equal && count != 0;
  for (Status st = sellers->GoTop(); st.ok() && !sellers->Eof(); st = sellers->Skip()) {
    const double p = sellers->GetNumber(fields::AProp) / 100;
    const double own_gain = by_count ? Round(s.gain / count, 2) : Round(s.gain * p, 2);
    const double base = type == 2 ? (by_count ? Round(s.price / count, 2) : Round(s.price * p, 2)) : own_gain;
    const double per_year = Round(base / s.years, 2);
    double tax = 0, payment = 0;
    if (per_year > 0) {
      if (type == 2) {
        tax = payment = Round(Round(s.price * p, 2) * 0.25, 2);
      } else if (type == 3) {
        tax = payment = Round(Round(s.gain * p, 2) * 0.3, 2);
      } else {
        tax = Round(ApplyArt154Tariff(program, per_year, s.sale), 2);
        payment = Round(tax * s.years, 2);
      }
    }
    const double share_gain = s.gain < 0 ? 0 : own_gain;
    const double art154b = Round(share_gain * 0.05, 2);
    const double state = art154b > payment ? payment : art154b;
    const double federation = payment - state < 0 ? 0 : payment - state;
    sellers->PutNumber(fields::BGanGrav, base);
    sellers->PutNumber(fields::CAnios, s.years);
    sellers->PutNumber(fields::DGanAcum, per_year);
    sellers->PutNumber(fields::EImporTa, tax);
    sellers->PutNumber(fields::FPagoPro, payment);
    sellers->PutNumber(fields::MontoGIva, Round(v.GetNumber(names::WM_NIMPIVA) * p, 2));
    sellers->PutNumber(fields::ImpIva, Round(v.GetNumber(names::WM_NTOTIVA) * p, 2));
    sellers->PutNumber(fields::ContraPre, Round(s.consideration * p, 2));
    sellers->PutNumber(fields::DedAct, Round(s.deductions * p, 2));
    sellers->PutNumber(fields::Ganancia, share_gain);
    sellers->PutNumber(fields::A154B, art154b);
    sellers->PutNumber(fields::EntFed, state);
    sellers->PutNumber(fields::Federacion, federation);
  }
  sellers->Commit();
}

}  // namespace vadrel::app
