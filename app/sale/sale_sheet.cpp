// The sale sheets as plain text lines for a fixed-pitch font: labels padded
// with dots so the figures line up, every figure through its picture, and
// the sellers' lines read from AuxVen one record after another.

#include "app/sale/sale_sheet.h"

#include <string>
#include <vector>

#include "core/base/date.h"
#include "core/base/picture.h"
#include "core/base/round.h"
#include "core/base/text.h"
#include "app/tax/late_payment.h"
#include "core/store/value.h"
#include "core/xbase/table.h"
#include "core/store/value_names.h"
#include "core/store/field_names.h"
#include "core/store/alias_names.h"

namespace vadrel::app {
namespace {

constexpr const char* kAmount = "$99999,999,999.99";
constexpr const char* kVatAmount = "$9999,999,999.99";
constexpr const char* kFactor = "999999.9999";
constexpr const char* kIndex = "999999.999999999999";
constexpr const char* kShare = "999.9999";
constexpr const char* kCount = "999";

constexpr const char* kAdjusted = "------ Costo Ajustado ------";
constexpr const char* kAdjustmentLabel = "Factor tabla de ajuste...........................";
constexpr const char* kBestFactorLabel = "Factor de actualizacion correspondiente..........";
constexpr const char* kUpdatedLabel = "Costo actualzado.................................";
constexpr const char* kAmountLabel = "Importe:.........................................";


std::string Money(double x) { return FormatPicture(x, kAmount); }
std::string Factor(double x) { return FormatPicture(x, kFactor); }
std::string Count(double x) { return FormatPicture(x, kCount); }
std::string Day(Date d) { return d.ToDmyPadded(); }

// One element of an improvement array; nil when the array is missing or short.
store::Value Element(const Program& program, const std::string& name, int row) {
  const store::Value* array = program.values.Find(name);
  if (array == nullptr || !array->is_list()) return {};
  const std::vector<store::Value>& items = array->list();
  if (row < 0 || static_cast<size_t>(row) >= items.size()) return {};
  return items[static_cast<size_t>(row)];
}

// The five lines that close every updated deduction: the factors, the INPC
// line and the updated amount.
void AdjustedLines(std::vector<std::string>& out, double adjustment, double sale_index, double payment_index,
                   double inpc_factor, double best, double updated) {
  out.push_back(kAdjusted);
  out.push_back(kAdjustmentLabel + Factor(adjustment));
  out.push_back(InpcLine(sale_index, payment_index, inpc_factor));
  out.push_back(kBestFactorLabel + Factor(best));
  out.push_back(kUpdatedLabel + Money(updated));
}

void OtherExpenseLines(Program& program, DeductionFamily family, std::vector<std::string>& out) {
  const store::ValueStore& v = program.values;
  for (const ExpenseEntry& entry : kEntriesByKind) {
    auto number = [&](const char* field) { return v.GetNumber(EntryValueName(family, entry, field)); };
    const double pesos = number("NIM");
    if (pesos == 0) continue;
    out.push_back(" ");
    out.push_back(ExpenseDateLabel(entry.kind) + Day(v.GetDate(EntryValueName(family, entry, "DFE"))));
    out.push_back(kAmountLabel + Money(pesos));
    AdjustedLines(out, number("NAJ"), number("NIV"), number("NIC"), number("NFI"), number("NME"), number("NCA"));
  }
  double total = 0;
  for (const ExpenseEntry& entry : kEntriesByPayment) total += v.GetNumber(EntryValueName(family, entry, "NCA"));
  out.push_back("");
  out.push_back((family == DeductionFamily::kLand ? "Total deducibles del terreno................."
                                                  : "Total de deducibles Construccion..........") +
                Money(total));
  out.push_back("");
}

void ImprovementLines(Program& program, DeductionFamily family, std::vector<std::string>& out) {
  const bool land = family == DeductionFamily::kLand;
  auto at = [&](ImprovementArray array, int row) {
    return Element(program, ImprovementArrayName(family, array), row);
  };
  for (int row = 0; row < kImprovementRows; ++row) {
    const double pesos = at(ImprovementArray::kPesos, row).number();
    if (pesos == 0) continue;
    out.push_back("");
    out.push_back((land ? "Fecha Mejoras Terreno......................." : "Fecha Mejoras Construccion.......................") +
                  Day(at(ImprovementArray::kDate, row).date()));
    out.push_back(kAmountLabel + Money(pesos));
    if (!land || at(ImprovementArray::kDepreciate, row).logical()) {
      out.push_back("Costo Depreciado:................................" +
                    Money(at(ImprovementArray::kDepCost, row).number()));
      out.push_back("Años de depreciacion:............................" +
                    Count(at(ImprovementArray::kDepYears, row).number()));
    }
    AdjustedLines(out, at(ImprovementArray::kAdjustment, row).number(), at(ImprovementArray::kInpcSale, row).number(),
                  at(ImprovementArray::kInpcPayment, row).number(), at(ImprovementArray::kInpcFactor, row).number(),
                  at(ImprovementArray::kBestFactor, row).number(), at(ImprovementArray::kUpdated, row).number());
  }
  out.push_back("");
  out.push_back((land ? "Total Mejoras terreno............................" : "Total de Mejoras Construccion...................") +
                Money(SumImprovements(program, family)));
  out.push_back("");
}

// The head of the land sheets, lines 1 to 16.
std::vector<std::string> LandHead(Program& program, bool with_deductions) {
  const store::ValueStore& v = program.values;
  const double cost = v.GetNumber(names::WM_NCOSTOCOMPRATERR_1533);
  std::string cost_line = "Precio de adquisicion:..........................." + Money(cost);
  if (with_deductions && cost != v.GetNumber(names::WM_NACOSTOCOMPRATERR)) cost_line += "(se convirio a pesos)";

  std::vector<std::string> out = {
      Blanks(10) + "I.S.R. POR ENAJENACION DE SOLO TERRENO",
      Repeat('=', 67),
      "[DATOS DE COMPRA-VENTA]",
      "Fecha de enajenacion:............................" + Day(v.GetDate(names::WM_DFVENTA)),
      "Precio de enajenacion:..........................." + Money(v.GetNumber(names::WM_NPRECIOVENTA_1525)),
      "Fecha de adquisicion:............................" + Day(v.GetDate(names::WM_DFCOMPRATERR)),
      cost_line,
      Repeat('-', 67),
      "[ACTUALIZACION DE COSTO]",
      kAdjustmentLabel + Factor(v.GetNumber(names::WM_NFACAJUTERR)),
      InpcLine(v.GetNumber(names::WM_NINPCVENTATERR), v.GetNumber(names::WM_NINPCCOMPRATERR), v.GetNumber(names::WM_NFACINPCTERR)),
  };
  if (!with_deductions) out.push_back("");
  out.push_back(kBestFactorLabel + Factor(v.GetNumber(names::WM_NMEJORFACTORTERR_1527)));
  out.push_back("Costo actualzado del terreno....................." + Money(v.GetNumber(names::WM_NCTOACTTERR_1534)));
  out.push_back(v.GetLogical(names::WLSETOMOEL10TERR) ? "Se tomo el 10% del precio de enajenacion" : " ");
  out.push_back(Repeat('-', 67));
  return out;
}

// The head of the construction sheets, lines 1 to 17.
std::vector<std::string> ConstructionHead(Program& program, bool with_deductions) {
  const store::ValueStore& v = program.values;
  std::vector<std::string> out = {
      Blanks(10) + "I.S.R. POR ENAJENACION DE SOLO CONSTRUCCION",
      Repeat('=', 67),
      "[DATOS DE COMPRA-VENTA]",
      "Fecha de enajenacion:............................" + Day(v.GetDate(names::WM_DFVENTA)),
      "Precio de enajenacion:..........................." + Money(v.GetNumber(names::WM_NPRECIOVENTA_1525)),
      "Fecha de adquisicion:............................" + Day(v.GetDate(names::WM_DCFCOMPRACONST)),
      "Precio de adquisicion:..........................." + Money(v.GetNumber(names::WM_NCCOSTOCOMPRACONST_1535)),
      "Costo depreciado:................................" + Money(v.GetNumber(names::WM_NCCTODEPCONST)),
      "No. de Años de la depreciacion..................." + Count(v.GetNumber(names::WM_NCANDEPCONST)),
      Repeat('-', 67),
      "[ACTUALIZACION DE COSTO]",
      kAdjustmentLabel + Factor(v.GetNumber(names::WM_NCFACAJUCONST)),
      InpcLine(v.GetNumber(names::WM_NCINPCVENTACONST), v.GetNumber(names::WM_NCINPCCOMPRACONST),
               v.GetNumber(names::WM_NCFACINPCCONST)),
      (with_deductions ? "Factor de actualizacion correspondient..........." : kBestFactorLabel) +
          Factor(v.GetNumber(names::WM_NCMEJORFACTORCONST_1530)),
      (with_deductions ? "Costo actualzado de la Construccion.............."
                       : "Costo actualzado del Construccion................") +
          Money(v.GetNumber(names::WM_NCCTOACTCONST_1538)),
      v.GetLogical(names::WLSETOMOEL10CONST) ? "Se tomo el 10% del precio de enajenacion" : " ",
      Repeat('-', 67),
  };
  return out;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

}  // namespace

std::string SalePageHeader(Program& program) {
  double numero = 0;
  if (xbase::Table* params = program.tables.Get(aliases::Params); params != nullptr && params->GoTop().ok() && !params->Eof())
    numero = params->GetNumber(fields::Numero);
  return "Lic. " + Trim(program.values.GetText(names::W_CNOMBRE)) + "  Notario Publico No. " + FormatPicture(numero, "9999");
}

std::string InpcLine(double sale_index, double acquisition_index, double factor) {
  return "INPC Venta: " + FormatPictureTrim(sale_index, kIndex) + "/" + "INPC Compra: " +
         FormatPictureTrim(acquisition_index, kIndex) + "  =  " + FormatPictureTrim(factor, kFactor);
}

std::vector<std::string> DeductionsBlock(Program& program, DeductionFamily family) {
  const bool land = family == DeductionFamily::kLand;
  std::vector<std::string> out;
  out.push_back(land ? "[DEDUCIBLES TERRENO]" : "[DEDUCIBLES CONSTRUCCION]");
  out.push_back(land ? " " : "");
  OtherExpenseLines(program, family, out);
  if (land) out.push_back("[MEJORAS TERRENO]");
  ImprovementLines(program, family, out);
  return out;
}

std::vector<std::string> ResultBlock(Program& program, const ResultBlockOptions& options) {
  const store::ValueStore& v = program.values;
  const double gain = v.GetNumber(names::WM_NUTILIDAD_1560);
  const double price = v.GetNumber(names::WM_NPRECIOVENTA_1525);
  const int type = static_cast<int>(v.GetNumber(names::WM_NTIPOCA));
  const Date sale = v.GetDate(names::WM_DFVENTA);
  const Date payment = v.GetDate(names::WM_DFECPAG);
  // A payment in a later month of the sale's year or of a later one; a
  // January payment after a December sale does not count.
  const bool late = payment.month() > sale.month() && payment.year() >= sale.year();

  std::vector<std::string> out = {
      "Total de deducciones actualizadas................" + Money(v.GetNumber(names::WM_NDEDACT_1559)),
      (gain > 0 ? "Utilidad........................................."
                : "Perdida..........................................") +
          Money(gain),
      "Numero de enajenantes............................" + Count(v.GetNumber(names::WM_NVENGRABADOS)),
      options.years_label + Count(v.GetNumber(options.years_value)),
      "",
  };
  switch (type) {
    case 2:
      out.push_back("Enaj       %             Base                       Impuesto(Ex 25% E) Imp. G. IVA      Total IVA");
      break;
    case 3:
      out.push_back("Enaj       %             Base                       Impuesto(Ex 30% U) Imp. G. IVA      Total IVA");
      break;
    default:
      out.push_back("Enaj       %             Base tarifa 154              Impuesto         Imp. G. IVA      Total IVA");
      break;
  }

  xbase::Table* sellers = program.tables.Get(aliases::AuxVen);
  // Walks the sellers in record order, calling each(record number).
  auto each_seller = [&](auto&& each) {
    if (sellers == nullptr) return;
    for (Status st = sellers->GoTop(); st.ok() && !sellers->Eof(); st = sellers->Skip(1)) each(sellers->RecNo());
    sellers->GoTop();
  };

  double total_tax = 0;
  each_seller([&](uint32_t recno) {
    const double share = sellers->GetNumber(fields::AProp);
    double base = 0, tax = 0;
    if (type == 2 || type == 3) {
      base = (type == 2 ? price : gain) * share / 100;
      tax = sellers->GetNumber(fields::EImporTa);
      total_tax += tax;
    } else {
      base = sellers->GetNumber(fields::DGanAcum);
      tax = sellers->GetNumber(fields::EImporTa) * sellers->GetNumber(fields::CAnios);
      total_tax += sellers->GetNumber(fields::FPagoPro);
    }
    out.push_back(Count(recno) + Blanks(5) + FormatPicture(share, kShare) + Blanks(9) + Money(base) + Blanks(7) +
                  Money(tax) + " " + FormatPicture(sellers->GetNumber(fields::MontoGIva), kVatAmount) + " " +
                  FormatPicture(sellers->GetNumber(fields::ImpIva), kVatAmount));
  });
  out.push_back("");
  out.push_back(Repeat('-', 67));
  out.push_back(Blanks(49) + Money(total_tax));
  out.push_back("");
  out.push_back("Enaj             Ganancia          Art. 154 Bis       Ent. Federativa           Federacion");

  double total_a154b = 0, total_state = 0, total_federal = 0;
  each_seller([&](uint32_t recno) {
    const double a154b = sellers->GetNumber(fields::A154B);
    const double state = sellers->GetNumber(fields::EntFed);
    const double federal = sellers->GetNumber(fields::Federacion);
    out.push_back(Count(recno) + Blanks(5) + Money(sellers->GetNumber(fields::Ganancia)) + Blanks(5) + Money(a154b) +
                  Blanks(7) + Money(state) + Blanks(5) + Money(federal));
    total_a154b += a154b;
    if (!late) {
      total_state += state;
      total_federal += federal;
      return;
    }
    const double state_updated = UpdateLatePayment(program, state, sale, payment);
    const double federal_updated = UpdateLatePayment(program, federal, sale, payment);
    const double rate = LatePaymentSurcharges(program, false, sale, payment);
    const double state_surcharge = Round(state_updated * rate / 100, 2);
    const double federal_surcharge = Round(federal_updated * rate / 100, 2);
    const double state_sum = state + (state_updated - state) + state_surcharge;
    const double federal_sum = federal + (federal_updated - federal) + federal_surcharge;
    out.push_back(Blanks(36) + "Parte actualizada " + Money(state_updated - state) + Blanks(5) +
                  Money(federal_updated - federal));
    out.push_back(Blanks(36) + "Recargos          " + Money(state_surcharge) + Blanks(5) + Money(federal_surcharge));
    out.push_back(Blanks(54) + Repeat('-', 40));
    out.push_back(Blanks(36) + "Suma              " + Money(state_sum) + Blanks(5) + Money(federal_sum));
    out.push_back("");
    total_state += state_sum;
    total_federal += federal_sum;
  });
  out.push_back("");
  out.push_back(Repeat('-', 132));
  out.push_back(Blanks(30) + Money(total_a154b) + Blanks(7) + Money(total_state) + Blanks(5) + Money(total_federal));
  return out;
}

Sheet LandSheet(Program& program, bool with_deductions) {
  Sheet sheet;
  sheet.page_header = SalePageHeader(program);
  Append(sheet.lines, LandHead(program, with_deductions));
  if (with_deductions) Append(sheet.lines, DeductionsBlock(program, DeductionFamily::kLand));
  ResultBlockOptions options{names::WM_NANIOSTERR_1526, kYearsLabel};
  if (with_deductions) options.years_label = "Numero de años transcurridos...........";
  Append(sheet.lines, ResultBlock(program, options));
  return sheet;
}

void LandSaleSheet(Program& program) { program.ui.ShowSheet(LandSheet(program, false)); }

void LandSaleSheetWithDeductions(Program& program) { program.ui.ShowSheet(LandSheet(program, true)); }

Sheet ConstructionSheet(Program& program, bool with_deductions) {
  Sheet sheet;
  sheet.page_header = SalePageHeader(program);
  Append(sheet.lines, ConstructionHead(program, with_deductions));
  if (with_deductions) Append(sheet.lines, DeductionsBlock(program, DeductionFamily::kConstruction));
  Append(sheet.lines, ResultBlock(program, {names::WM_NCANIOSCONST_1526, kYearsLabel}));
  return sheet;
}

void ConstructionSaleSheet(Program& program) { program.ui.ShowSheet(ConstructionSheet(program, false)); }

void ConstructionSaleSheetWithDeductions(Program& program) { program.ui.ShowSheet(ConstructionSheet(program, true)); }

}  // namespace vadrel::app
