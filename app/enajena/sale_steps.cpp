// The shared calculation steps over the named values and AuxVen: each reads
// what it needs, leaves the figures to sale_arithmetic and writes back.

#include "enajena/sale_steps.h"

#include "base/picture.h"
#include "base/round.h"
#include "proccal/tariff154.h"
#include "proccal/update_factors.h"
#include "store/program_values.h"
#include "xbase/table.h"

namespace vadrel::app {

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
  return values.GetNumber("WM_NTOTALEX") != 0 && !values.GetLogical("WM_LCALEX");
}

void ApplyNonTaxed(store::ValueStore& values, const char* name) {
  if (NonTaxedPending(values))
    values.SetNumber(name, LessNonTaxed(values.GetNumber(name), values.GetNumber("WM_NTOTALEX")));
}

Factors LookUpFactors(Program& program, int years, Date acquisition, Date sale) {
  Factors f;
  f.adjustment = FACTORAJUSTE(program, years, sale);
  const InpcFactor inpc = LookUpInpcFactor(program, acquisition, sale);
  f.inpc = inpc.factor;
  if (inpc.indices_read) {
    f.acquisition_index = inpc.acquisition_index;
    f.sale_index = inpc.sale_index;
  }
  f.best = BestFactor(f.adjustment, f.inpc);
  return f;
}

void StoreIndices(store::ValueStore& values, const Factors& factors, const char* acquisition_value,
                  const char* sale_value) {
  if (factors.acquisition_index) values.SetNumber(acquisition_value, *factors.acquisition_index);
  if (factors.sale_index) values.SetNumber(sale_value, *factors.sale_index);
}

bool ApplyHomeProportion(Program& program, double whole_price, std::initializer_list<const char*> amounts) {
  store::ValueStore& v = program.values;
  v.SetNumber("WM_NVTAORI", whole_price);
  if (!v.GetLogical("WM_LEXENT")) {
    v.SetNumber("WM_NFACCAS", 1);
    return true;
  }
  const HomeProportion home = ProportionAboveExemptUdis(whole_price, v.GetNumber("WM_NVALUDI"));
  if (home.exempt) {
    program.ui.Info(
        "El precio de venta es menor a 1500000 udis. El calculo esta excento por articulo 109-15 a) de L.I.S.R.");
    return false;
  }
  v.SetNumber("WM_NFACCAS", home.proportion);
  program.ui.Info("Los valores se ajustaran a " + FormatPictureTrim(home.proportion * 100, "999.9999%"));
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
  terms.kind = SellerKindOf(values.GetNumber("WM_NTIPOCA"));
  terms.equal_shares = values.GetLogical("WM_LPORCIGUALES");
  terms.count = values.GetNumber("WM_NVENGRABADOS");
  terms.vat_base = values.GetNumber("WM_NIMPIVA");
  terms.vat = values.GetNumber("WM_NTOTIVA");
  return terms;
}

void ShareAmongSellers(Program& program, const SellerTerms& terms, Date sale) {
  xbase::Table* sellers = program.tables.Get("AuxVen");
  if (sellers == nullptr) return;
  const YearlyTariff tariff = [&program, sale](double yearly) { return ISRTARIFA154(program, yearly, sale); };
  for (Status st = sellers->GoTop(); st.ok() && !sellers->Eof(); st = sellers->Skip()) {
    const SellerShare s = ShareOfSeller(terms, sellers->GetNumber("AProp"), tariff);
    sellers->PutNumber("BGanGrav", s.taxable);
    sellers->PutNumber("CAnios", s.years);
    sellers->PutNumber("DGanAcum", s.yearly);
    sellers->PutNumber("EImporTa", s.tax);
    sellers->PutNumber("FPagoPro", s.payment);
    sellers->PutNumber("MontoGIva", s.vat_base);
    sellers->PutNumber("ImpIva", s.vat);
    sellers->PutNumber("ContraPre", s.consideration);
    sellers->PutNumber("DedAct", s.deductions);
    sellers->PutNumber("Ganancia", s.gain);
    sellers->PutNumber("A154B", s.split.art154b);
    sellers->PutNumber("EntFed", s.split.state);
    sellers->PutNumber("Federacion", s.split.federation);
  }
  sellers->Commit();
}

void FinishCalculation(Program& program) {
  store::ValueStore& v = program.values;
  v.SetLogical("WLYACALCULADO", true);
  if (NonTaxedPending(v)) v.SetLogical("WM_LCALEX", true);
  if (xbase::Table* sellers = program.tables.Get("AuxVen")) sellers->GoTop();
}

}  // namespace vadrel::app
