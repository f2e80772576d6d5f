// The other expenses and improvements of the "con deducciones" sale cases.
// Both families run through the same code; a FamilyTraits row holds what the
// construction family does differently from the land family.

#include "app/sale/deductions.h"

#include <string>
#include <vector>

#include "core/base/round.h"
#include "app/sale/sale_steps.h"
#include "core/store/array_text.h"
#include "core/store/value.h"
#include "core/store/value_names.h"

namespace vadrel::app {
namespace {

using store::Value;

// What sets one family apart from the other.
struct FamilyTraits {
  char letter;               // last letter of the entry and improvement names
  char depreciation_letter;  // last letter of the two depreciation arrays
  bool initial_depreciate;   // "Depreciar" of a fresh row
  bool skip_zero_amounts;    // entries and rows captured as 0 are left alone
  bool always_depreciate;    // depreciate whatever "Depreciar" says
  const char* entry_warning;
  const char* row_warning;
};

constexpr FamilyTraits kLandTraits = {
    .letter = 'T',
    .depreciation_letter = 'T',
    .initial_depreciate = false,
    .skip_zero_amounts = false,
    .always_depreciate = false,
    .entry_warning = "Hay fechas de deducciones de terreno que estan fuera de rango",
    .row_warning = "Hay fechas de mejoras de terreno que estan fuera de rango",
};
constexpr FamilyTraits kConstructionTraits = {
    .letter = 'C',
    .depreciation_letter = 'E',
    .initial_depreciate = true,
    .skip_zero_amounts = true,
    .always_depreciate = true,
    .entry_warning = "Hay fechas de deducciones de construccion que estan fuera de rango",
    .row_warning = "Hay fechas de mejoras de construccion que estan fuera de rango",
};

const FamilyTraits& Traits(DeductionFamily family) {
  return family == DeductionFamily::kLand ? kLandTraits : kConstructionTraits;
}

constexpr const char* kEntryFields[] = {"DFE", "NIA", "NIM", "NAN", "NAJ", "NFI", "NIC", "NIV", "NME", "NCA"};

// The 13 arrays: the stem of the name (without "WM_" and the family letter)
// and the kind of their elements.
enum class ElementKind { kDate, kNumber, kLogical };
struct ArrayInfo {
  ImprovementArray array;
  const char* stem;
  ElementKind kind;
};
constexpr ArrayInfo kArrays[] = {
    {ImprovementArray::kDate, "DFEMEJ", ElementKind::kDate},
    {ImprovementArray::kImporte, "NIAMEJ", ElementKind::kNumber},
    {ImprovementArray::kDepreciate, "LDEMEJ", ElementKind::kLogical},
    {ImprovementArray::kPesos, "NIMMEJ", ElementKind::kNumber},
    {ImprovementArray::kYears, "NANMEJ", ElementKind::kNumber},
    {ImprovementArray::kDepYears, "NANDEM", ElementKind::kNumber},
    {ImprovementArray::kDepCost, "NCODEM", ElementKind::kNumber},
    {ImprovementArray::kAdjustment, "NAJMEJ", ElementKind::kNumber},
    {ImprovementArray::kInpcFactor, "NFIMEJ", ElementKind::kNumber},
    {ImprovementArray::kInpcPayment, "NICMEJ", ElementKind::kNumber},
    {ImprovementArray::kInpcSale, "NIVMEJ", ElementKind::kNumber},
    {ImprovementArray::kBestFactor, "NMEMEJ", ElementKind::kNumber},
    {ImprovementArray::kUpdated, "NCAMEJ", ElementKind::kNumber},
};

const ArrayInfo& ArrayOf(ImprovementArray array) {
  for (const ArrayInfo& info : kArrays) {
    if (info.array == array) return info;
  }
  return kArrays[0];
}

bool IsDepreciationArray(ImprovementArray array) {
  return array == ImprovementArray::kDepYears || array == ImprovementArray::kDepCost;
}

Value InitialElement(const FamilyTraits& traits, ElementKind kind) {
  switch (kind) {
    case ElementKind::kDate:
      return Value::FromDate(Today());
    case ElementKind::kLogical:
      return Value::Logical(traits.initial_depreciate);
    case ElementKind::kNumber:
      break;
  }
  return Value::Number(0);
}

std::vector<Value> FreshArray(const FamilyTraits& traits, ElementKind kind) {
  std::vector<Value> list;
  list.reserve(kImprovementRows);
  for (int i = 0; i < kImprovementRows; ++i) list.push_back(InitialElement(traits, kind));
  return list;
}

// The array's elements, with any rows it lacks added as initial elements.
std::vector<Value> RowsOf(const Program& program, DeductionFamily family, ImprovementArray array) {
  const ArrayInfo& info = ArrayOf(array);
  std::vector<Value> list;
  if (const Value* value = program.values.Find(ImprovementArrayName(family, array)); value != nullptr) {
    list = value->list();
  }
  while (list.size() < static_cast<size_t>(kImprovementRows)) list.push_back(InitialElement(Traits(family), info.kind));
  return list;
}

// Years from the payment to the sale: the same year counts 1; otherwise the
// difference of the years, less 1 when the sale falls earlier in its year.
// Unlike the years held of an acquisition there is no lower bound.
int YearsToSale(Date payment, Date sale) {
  if (payment.year() == sale.year()) return 1;
  int years = sale.year() - payment.year();
  if (sale.month() < payment.month()) {
    --years;
  } else if (sale.month() == payment.month() && sale.day() < payment.day()) {
    --years;
  }
  return years;
}

// The captured amount less the non-taxed percentage and times the housing
// proportion, each while its calculation is not yet marked as done.
double ReduceCaptured(const Program& program, double amount) {
  const store::ValueStore& values = program.values;
  if (NonTaxedPending(values)) amount = LessNonTaxed(amount, values.GetNumber(names::WM_NTOTALEX));
  if (values.GetLogical(names::WM_LESCASA) && !values.GetLogical(names::WM_LCALCAS)) {
    amount = ScaledByProportion(amount, values.GetNumber(names::WM_NFACCAS));
  }
  return amount;
}

}  // namespace

const char* ExpenseCode(ExpenseKind kind) {
  switch (kind) {
    case ExpenseKind::kGNA:
      return "GNA";
    case ExpenseKind::kGNV:
      return "GNV";
    case ExpenseKind::kAV:
      return "AV";
    case ExpenseKind::kCMA:
      return "CMA";
    case ExpenseKind::kCMV:
      return "CMV";
  }
  return "";
}

const char* ExpenseGroupLabel(ExpenseKind kind) {
  switch (kind) {
    case ExpenseKind::kGNA:
      return "Impuestos y gastos notariales de adquisicion";
    case ExpenseKind::kGNV:
      return "Impuestos y gastos notariales de venta";
    case ExpenseKind::kAV:
      return "Avaluos practicados";
    case ExpenseKind::kCMA:
      return "Comisiones y mediaciones de adquisicion";
    case ExpenseKind::kCMV:
      return "Comisiones y mediaciones de Venta";
  }
  return "";
}

const char* ExpenseDateLabel(ExpenseKind kind) {
  switch (kind) {
    case ExpenseKind::kGNA:
      return "Fecha Impuestos y Gastos notariales de Adq  .....";
    case ExpenseKind::kGNV:
      return "Fecha Impuestos y Gastos notariales de Venta .....";
    case ExpenseKind::kAV:
      return "Fecha de pagos por avaluos practicados...........";
    case ExpenseKind::kCMA:
      return "Fecha Comisiones y Mediaciones de Adquisicion....";
    case ExpenseKind::kCMV:
      return "Fecha Comisiones y Mediaciones de Venta..........";
  }
  return "";
}

std::string EntryValueName(DeductionFamily family, ExpenseEntry entry, const char* field) {
  std::string name = entry.second ? "WM2" : "WM_";
  name += field;
  name += ExpenseCode(entry.kind);
  name += Traits(family).letter;
  return name;
}

std::string ImprovementArrayName(DeductionFamily family, ImprovementArray array) {
  const FamilyTraits& traits = Traits(family);
  std::string name = "WM_";
  name += ArrayOf(array).stem;
  name += IsDepreciationArray(array) ? traits.depreciation_letter : traits.letter;
  return name;
}

std::string ImprovementTextName(DeductionFamily family, ImprovementArray array) {
  // The text takes the array's name with its type letter turned into C:
  // WM_DFEMEJT -> WM_CFEMEJT, WM_NANDEME -> WM_CANDEME.
  std::string name = ImprovementArrayName(family, array);
  name[3] = 'C';
  return name;
}

double SumOtherExpenses(const Program& program, DeductionFamily family) {
  double sum = 0;
  for (const ExpenseEntry& entry : kEntriesByPayment)
    sum += program.values.GetNumber(EntryValueName(family, entry, "NCA"));
  return sum;
}

void ZeroUpdatedDeductions(Program& program, DeductionFamily family) {
  for (const ExpenseEntry& entry : kEntriesByPayment) program.values.SetNumber(EntryValueName(family, entry, "NCA"), 0);
  std::vector<Value> updated = RowsOf(program, family, ImprovementArray::kUpdated);
  for (Value& element : updated) element = Value::Number(0);
  program.values.Set(ImprovementArrayName(family, ImprovementArray::kUpdated), Value::List(std::move(updated)));
}

void DeclareDeductionValues(Program& program, DeductionFamily family) {
  const FamilyTraits& traits = Traits(family);
  for (const ExpenseEntry& entry : kEntriesByKind) {
    for (const char* field : kEntryFields) {
      const std::string name = EntryValueName(family, entry, field);
      if (field[0] == 'D') {
        program.values.SetDate(name, Today());
      } else {
        program.values.SetNumber(name, 0);
      }
    }
  }
  for (const ArrayInfo& info : kArrays) {
    program.values.Set(ImprovementArrayName(family, info.array), Value::List(FreshArray(traits, info.kind)));
    program.values.SetText(ImprovementTextName(family, info.array), "");
  }
}

void DiscardDeductionValues(Program& program, DeductionFamily family) {
  for (const ExpenseEntry& entry : kEntriesByKind) {
    for (const char* field : kEntryFields) program.values.Release(EntryValueName(family, entry, field));
  }
  for (const ArrayInfo& info : kArrays) {
    program.values.Release(ImprovementArrayName(family, info.array));
    program.values.Release(ImprovementTextName(family, info.array));
  }
}

void StoreImprovementTexts(Program& program, DeductionFamily family) {
  for (const ArrayInfo& info : kArrays) {
    const Value* array = program.values.Find(ImprovementArrayName(family, info.array));
    const std::vector<Value> empty;
    program.values.SetText(ImprovementTextName(family, info.array),
                           store::EncodeArrayText(array != nullptr ? array->list() : empty));
  }
}

void LoadImprovementTexts(Program& program, DeductionFamily family) {
  const FamilyTraits& traits = Traits(family);
  std::vector<Value> amounts;
  if (!store::DecodeArrayText(program.values.GetText(ImprovementTextName(family, ImprovementArray::kImporte)), &amounts)
           .ok()) {
    amounts.clear();
  }
  // Files without rows, and those of the ten-row layout, open with fresh rows.
  const bool rebuild = !amounts.empty() && amounts.size() != 10;
  for (const ArrayInfo& info : kArrays) {
    std::vector<Value> list;
    if (rebuild) {
      if (!store::DecodeArrayText(program.values.GetText(ImprovementTextName(family, info.array)), &list).ok()) {
        list.clear();
      }
      while (list.size() < static_cast<size_t>(kImprovementRows)) list.push_back(InitialElement(traits, info.kind));
    } else {
      list = FreshArray(traits, info.kind);
    }
    program.values.Set(ImprovementArrayName(family, info.array), Value::List(std::move(list)));
  }
}

void CheckDeductionDates(Program& program, DeductionFamily family, Date from, Date to) {
  const FamilyTraits& traits = Traits(family);
  auto outside = [&](double amount, Date date) { return amount != 0 && (date < from || date > to); };
  for (const ExpenseEntry& entry : kEntriesByKind) {
    if (outside(program.values.GetNumber(EntryValueName(family, entry, "NIA")),
                program.values.GetDate(EntryValueName(family, entry, "DFE")))) {
      program.ui.Stop(traits.entry_warning);
    }
  }
  const std::vector<Value> dates = RowsOf(program, family, ImprovementArray::kDate);
  const std::vector<Value> amounts = RowsOf(program, family, ImprovementArray::kImporte);
  for (int i = 0; i < kImprovementRows; ++i) {
    if (outside(amounts[i].number(), dates[i].date())) program.ui.Stop(traits.row_warning);
  }
}

Status UpdateOtherExpenses(Program& program, DeductionFamily family, Date acquisition, Date sale) {
  CheckDeductionDates(program, family, acquisition, sale);
  const FamilyTraits& traits = Traits(family);
  store::ValueStore& values = program.values;
  const Date sale_date = values.GetDate(names::WM_DFVENTA);
  for (const ExpenseEntry& entry : kEntriesByPayment) {
    auto name = [&](const char* field) { return EntryValueName(family, entry, field); };
    double amount = values.GetNumber(name("NIA"));
    if (traits.skip_zero_amounts && amount == 0) continue;
    const Date date = values.GetDate(name("DFE"));
    amount = ReduceCaptured(program, amount);
    values.SetNumber(name("NIA"), amount);
    const double pesos = InCurrentPesos(amount, date);

    const int years = YearsToSale(date, sale_date);
    Factors f;
    VADREL_RETURN_IF_ERROR(LookUpFactors(program, years, date, sale_date, &f));
    values.SetNumber(name("NIC"), f.acquisition_index.value_or(values.GetNumber(name("NIC"))));
    values.SetNumber(name("NIV"), f.sale_index.value_or(values.GetNumber(name("NIV"))));
    values.SetNumber(name("NIM"), pesos);
    values.SetNumber(name("NAN"), years);
    values.SetNumber(name("NAJ"), f.adjustment);
    values.SetNumber(name("NFI"), f.inpc);
    values.SetNumber(name("NME"), f.best);
    values.SetNumber(name("NCA"), Round(pesos * f.best, 2));
  }
  return Status::Ok();
}

Status UpdateImprovements(Program& program, DeductionFamily family) {
  const FamilyTraits& traits = Traits(family);
  const Date sale_date = program.values.GetDate(names::WM_DFVENTA);
  // Work on copies of the arrays and store them back at the end.
  std::vector<std::vector<Value>> rows;
  for (const ArrayInfo& info : kArrays) rows.push_back(RowsOf(program, family, info.array));
  auto at = [&](ImprovementArray array) -> std::vector<Value>& {
    return rows[static_cast<size_t>(&ArrayOf(array) - kArrays)];
  };

  for (int i = 0; i < kImprovementRows; ++i) {
    at(ImprovementArray::kDepCost)[i] = Value::Number(0);
    at(ImprovementArray::kDepYears)[i] = Value::Number(0);
    double amount = at(ImprovementArray::kImporte)[i].number();
    if (traits.skip_zero_amounts && amount == 0) continue;
    const Date date = at(ImprovementArray::kDate)[i].date();
    amount = ReduceCaptured(program, amount);
    at(ImprovementArray::kImporte)[i] = Value::Number(amount);
    const double pesos = InCurrentPesos(amount, date);
    at(ImprovementArray::kPesos)[i] = Value::Number(pesos);

    const int years = YearsToSale(date, sale_date);
    at(ImprovementArray::kYears)[i] = Value::Number(years);
    double cost = pesos;
    if (traits.always_depreciate || at(ImprovementArray::kDepreciate)[i].logical()) {
      cost = Depreciated(pesos, years, DepreciationProduct::kAmountFirst);
      at(ImprovementArray::kDepYears)[i] = Value::Number(years);
    }
    at(ImprovementArray::kDepCost)[i] = Value::Number(cost);

    Factors f;
    VADREL_RETURN_IF_ERROR(LookUpFactors(program, years, date, sale_date, &f));
    std::vector<Value>& payment_index = at(ImprovementArray::kInpcPayment);
    std::vector<Value>& sale_index = at(ImprovementArray::kInpcSale);
    payment_index[i] = Value::Number(f.acquisition_index.value_or(payment_index[i].number()));
    sale_index[i] = Value::Number(f.sale_index.value_or(sale_index[i].number()));
    at(ImprovementArray::kAdjustment)[i] = Value::Number(f.adjustment);
    at(ImprovementArray::kInpcFactor)[i] = Value::Number(f.inpc);
    at(ImprovementArray::kBestFactor)[i] = Value::Number(f.best);
    at(ImprovementArray::kUpdated)[i] = Value::Number(Round(cost * f.best, 2));
  }

  for (size_t a = 0; a < rows.size(); ++a) {
    program.values.Set(ImprovementArrayName(family, kArrays[a].array), Value::List(std::move(rows[a])));
  }
  return Status::Ok();
}

double SumImprovements(const Program& program, DeductionFamily family) {
  double sum = 0;
  if (const Value* updated = program.values.Find(ImprovementArrayName(family, ImprovementArray::kUpdated));
      updated != nullptr) {
    for (const Value& element : updated->list()) sum += element.number();
  }
  return sum;
}

}  // namespace vadrel::app
