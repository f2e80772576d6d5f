// The acquisition sheets as plain text lines for a fixed-pitch font: every
// figure through its picture, the acquirers read from AuxAdqA one row
// after another.

#include "app/acquisition/acquisition_sheet.h"

#include "core/base/picture.h"
#include "core/base/text.h"
#include "core/store/alias_names.h"
#include "core/store/field_names.h"
#include "core/store/value_names.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

constexpr const char* kAmount = "$99999,999,999.99";
constexpr const char* kShare = "999.9999";
constexpr const char* kCount = "999";

std::string Money(double x) { return FormatPicture(x, kAmount); }

std::vector<std::string> AppraisalLines(const AcquisitionCaseDescription& description,
                                        const std::vector<AcquirerOnSheet>& acquirers) {
  std::vector<std::string> out = {description.sheet_title, Repeat('=', 67), "", "",
                                  "Enaj       %             Monto avaluo                 Impuesto"};
  double total = 0;
  int number = 0;
  for (const AcquirerOnSheet& a : acquirers) {
    out.push_back(FormatPicture(++number, kCount) + Blanks(5) + FormatPicture(a.share, kShare) + Blanks(9) +
                  Money(a.appraisal) + Blanks(7) + Money(a.payment));
    total += a.payment;
  }
  out.push_back("");
  out.push_back(Repeat('-', 67));
  out.push_back(Blanks(49) + Money(total));
  return out;
}

std::vector<std::string> ExcessLines(const AcquisitionCaseDescription& description,
                                     const std::vector<AcquirerOnSheet>& acquirers) {
  std::vector<std::string> out = {
      description.sheet_title, Repeat('=', 90), "", "",
      "Enaj       %        Contraprestacion         Avaluo          Diferencia         Impuesto"};
  double total = 0;
  int number = 0;
  for (const AcquirerOnSheet& a : acquirers) {
    // The difference column shows the plain difference, taxed or not.
    out.push_back(FormatPicture(++number, kCount) + Blanks(5) + FormatPicture(a.share, kShare) + Blanks(3) +
                  Money(a.consideration) + " " + Money(a.appraisal) + " " + Money(a.appraisal - a.consideration) +
                  " " + Money(a.payment));
    total += a.payment;
  }
  out.push_back("");
  out.push_back(Repeat('-', 90));
  out.push_back(Blanks(73) + Money(total));
  return out;
}

void Print(Program& program, const char* code) {
  if (const AcquisitionCaseDescription* description = FindAcquisitionCase(code)) {
    ShowAcquisitionSheet(program, *description);
  }
}

}  // namespace

std::string AcquisitionPageHeader(Program& program) {
  // The number as Params holds it now; when Params cannot be read, the
  // number it held at start-up (never a 0 that is nobody's number).
  double numero = program.values.GetNumber(names::W_NNUMNOTA);
  if (xbase::Table* params = program.tables.Get(aliases::Params);
      params != nullptr && params->GoTop().ok() && !params->Eof()) {
    numero = params->GetNumber(fields::Numero);
  }
  return "Lic. " + Trim(program.values.GetText(names::W_CNOMBRE)) + "  Notario Publico No. " +
         FormatPicture(numero, "9999");
}

std::vector<std::string> AcquisitionSheetLines(const AcquisitionCaseDescription& description,
                                               const std::vector<AcquirerOnSheet>& acquirers) {
  return description.base == AcquisitionBase::kAppraisal ? AppraisalLines(description, acquirers)
                                                         : ExcessLines(description, acquirers);
}

Status ReadAcquirersOnSheet(Program& program, std::vector<AcquirerOnSheet>* acquirers) {
  acquirers->clear();
  xbase::Table* t = program.tables.Get(aliases::AuxAdqA);
  if (t == nullptr) return Status::NotFound(std::string(aliases::AuxAdqA) + " is not open");
  Status st;
  for (st = t->GoTop(); st.ok() && !t->Eof(); st = t->Skip()) {
    AcquirerOnSheet a;
    a.share = t->GetNumber(fields::AProp);
    a.consideration = t->GetNumber(fields::ContraPre);
    a.appraisal = t->GetNumber(fields::Avaluo);
    a.payment = t->GetNumber(fields::FPagoPro);
    acquirers->push_back(a);
  }
  const Status top = t->GoTop();
  return st.ok() ? top : st;
}

Status AcquisitionSheet(Program& program, const AcquisitionCaseDescription& description, Sheet* sheet) {
  std::vector<AcquirerOnSheet> acquirers;
  VADREL_RETURN_IF_ERROR(ReadAcquirersOnSheet(program, &acquirers));
  sheet->page_header = AcquisitionPageHeader(program);
  sheet->title.clear();
  sheet->lines = AcquisitionSheetLines(description, acquirers);
  return Status::Ok();
}

Status CheckAcquisitionSheet(const Sheet& sheet) {
  for (size_t i = 0; i < sheet.lines.size(); ++i) {
    const std::string& line = sheet.lines[i];
    if (line.find('*') == std::string::npos) continue;
    // The acquirers' rows follow the five lines of the head; the total is
    // the last line.
    const std::string what = i + 1 == sheet.lines.size() ? std::string("el total del impuesto")
                                                          : "un importe del adquiriente " + std::to_string(i - 4);
    return Status::InvalidArgument("El calculo no puede mostrarse: " + what + " (linea " + std::to_string(i + 1) +
                                   " de la hoja) es mayor que lo que su formato puede mostrar");
  }
  return Status::Ok();
}

bool ShowAcquisitionSheet(Program& program, const AcquisitionCaseDescription& description) {
  Sheet sheet;
  Status st = AcquisitionSheet(program, description, &sheet);
  if (st.ok()) st = CheckAcquisitionSheet(sheet);
  if (!st.ok()) {
    program.ui.Stop(st.message());
    return false;
  }
  program.ui.ShowSheet(sheet);
  return true;
}

void PrintDonationSheet(Program& program) { Print(program, kDonacion); }
void PrintPrescriptionSheet(Program& program) { Print(program, kPrescripcion); }
void PrintImprovementsSheet(Program& program) { Print(program, kConstMej); }
void PrintArt153Sheet(Program& program) { Print(program, kArt153); }
void PrintArt189Sheet(Program& program) { Print(program, kArt189); }
void PrintArt190Sheet(Program& program) { Print(program, kArt190); }

}  // namespace vadrel::app
