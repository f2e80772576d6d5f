// The acquisition calculations: the shares read from AuxAdqA, every
// acquirer's parts and tax worked out on plain numbers, the sheet checked,
// then the rows written and the sheet shown.

#include "app/acquisition/acquisition_calc.h"

#include <vector>

#include "app/acquisition/acquisition_arithmetic.h"
#include "app/acquisition/acquisition_sheet.h"
#include "app/saved/calc_files.h"
#include "core/base/text.h"
#include "core/store/alias_names.h"
#include "core/store/field_names.h"
#include "core/store/value_names.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

using xbase::Table;

Status ReadShares(Table& t, std::vector<double>* shares) {
  shares->clear();
  Status st;
  for (st = t.GoTop(); st.ok() && !t.Eof(); st = t.Skip()) shares->push_back(t.GetNumber(fields::AProp));
  return st;
}

// The results into the rows, in the order they were read. The appraisal
// cases leave ContraPre as it is.
Status WriteResults(Table& t, AcquisitionBase base, const std::vector<AcquirerResult>& results) {
  size_t i = 0;
  Status st;
  for (st = t.GoTop(); st.ok() && !t.Eof() && i < results.size(); st = t.Skip(), ++i) {
    const AcquirerResult& r = results[i];
    if (base == AcquisitionBase::kExcess) VADREL_RETURN_IF_ERROR(t.PutNumber(fields::ContraPre, r.consideration));
    VADREL_RETURN_IF_ERROR(t.PutNumber(fields::Avaluo, r.appraisal));
    VADREL_RETURN_IF_ERROR(t.PutNumber(fields::DGanAcum, r.taxable));
    VADREL_RETURN_IF_ERROR(t.PutNumber(fields::EImporTa, r.tax));
    VADREL_RETURN_IF_ERROR(t.PutNumber(fields::FPagoPro, r.payment));
  }
  VADREL_RETURN_IF_ERROR(st);
  return t.Commit();
}

// A refused calculation: AuxAdqA back on its first row and the reason in a
// stop box (with the failure to go back, if that failed too).
bool Refuse(Program& program, Table& acquirers, const std::string& reason) {
  const Status top = acquirers.GoTop();
  program.ui.Stop(top.ok() ? reason : reason + "; " + top.message());
  return false;
}

bool Calculate(Program& program, const char* code) {
  const AcquisitionCaseDescription* description = FindAcquisitionCase(code);
  return description != nullptr && CalculateAcquisition(program, *description);
}

}  // namespace

bool CalculateAcquisition(Program& program, const AcquisitionCaseDescription& description) {
  store::ValueStore& v = program.values;
  Table* acquirers = program.tables.Get(aliases::AuxAdqA);
  if (acquirers == nullptr) {
    program.ui.Stop("El calculo no puede efectuarse: " + std::string(aliases::AuxAdqA) + " is not open");
    return false;
  }
  AcquisitionInput input;
  input.appraisal = v.GetNumber(names::WM_NAVALUO);
  input.consideration = description.asks_consideration() ? v.GetNumber(names::WM_NCONTRA) : 0;
  Status st = ReadShares(*acquirers, &input.shares);
  if (!st.ok()) return Refuse(program, *acquirers, "El calculo no puede efectuarse: " + st.message());
  const std::vector<AcquirerResult> results = TaxOfAcquirers(description.base, description.rate, input);

  // The sheet of these results, checked before a row changes.
  std::vector<AcquirerOnSheet> on_sheet;
  for (size_t i = 0; i < results.size(); ++i) {
    const AcquirerResult& r = results[i];
    AcquirerOnSheet a;
    a.share = input.shares[i];
    // The appraisal cases leave ContraPre alone; the sheet does not show it.
    a.consideration = r.consideration;
    a.appraisal = r.appraisal;
    a.payment = r.payment;
    on_sheet.push_back(a);
  }
  Sheet sheet;
  sheet.page_header = AcquisitionPageHeader(program);
  sheet.lines = AcquisitionSheetLines(description, on_sheet);
  st = CheckAcquisitionSheet(sheet);
  if (!st.ok()) return Refuse(program, *acquirers, st.message());

  st = WriteResults(*acquirers, description.base, results);
  const Status top = acquirers->GoTop();
  if (st.ok()) st = top;
  if (!st.ok()) {
    // Rows half written are no calculation to save or declare.
    v.SetLogical(names::WLYACALCULADO, false);
    program.ui.Stop("No se pudo guardar el calculo en los adquirientes: " + st.message());
    return false;
  }
  program.ui.ShowSheet(sheet);
  v.SetLogical(names::WLYACALCULADO, true);
  return true;
}

bool CalculateDonation(Program& program) { return Calculate(program, kDonacion); }
bool CalculatePrescription(Program& program) { return Calculate(program, kPrescripcion); }
bool CalculateImprovements(Program& program) { return Calculate(program, kConstMej); }
bool CalculateArt153(Program& program) { return Calculate(program, kArt153); }
bool CalculateArt189(Program& program) { return Calculate(program, kArt189); }
bool CalculateArt190(Program& program) { return Calculate(program, kArt190); }

AcquisitionRun CalculateSavedAcquisition(Program& program, const std::string& path, std::string* code,
                                         const std::function<bool(Program&)>& then) {
  LoadedCalculation loaded;
  if (!LoadCalculation(program, CalcFamily::kAcquisition, path, &loaded)) return AcquisitionRun::kRefused;
  *code = TrimRight(program.values.GetText(names::WM_CTIPOCA));
  const AcquisitionCaseDescription* description = FindAcquisitionCase(*code);
  if (description == nullptr) return AcquisitionRun::kUnknownCase;
  AcquisitionCase acquisition(program, *description);
  if (!acquisition.StartFromSaved(loaded)) return AcquisitionRun::kRefused;
  if (!description->calculate(program)) return AcquisitionRun::kRefused;
  if (then && !then(program)) return AcquisitionRun::kRefused;
  return AcquisitionRun::kDone;
}

}  // namespace vadrel::app
