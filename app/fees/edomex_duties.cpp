// The Estado de México duty schedule in pesos, and its statement.

#include "app/fees/edomex_duties.h"

#include <string>
#include <vector>

#include "core/base/picture.h"
#include "core/base/text.h"
#include "core/store/value_store.h"
#include "core/store/value_names.h"

namespace vadrel::app {
namespace {

constexpr const char* kArt83Names[kArt83Boxes] = {names::WLART83A, names::WLART83B, names::WLART83C, names::WLART83D};
constexpr double kArt83Duties[kArt83Boxes - 1] = {622, 50, 616};  // a, b, c; d depends on its sub-boxes
constexpr double kArt88Duties[kArt88Rows] = {50, 102, 67, 505, 50, 970, 1035, 488, 499, 50};

constexpr const char* kArt83Lines[kArt83Boxes] = {
    "83a.-Expedicion de certificados y copias certidicadas de no inscripcion.....Derechos: ",
    "83b.-Expedicion de certificados y copias certidicadas de no propiedad.......Derechos: ",
    "83c.-Expedicion de certificados y copias certidicadas de inscripcion........Derechos: ",
    "83d.-Expedicion de certificados y copias certidicadas libertad o ex. de Grav.Derechos: ",
};
constexpr const char* kArt88Details[kArt88Rows] = {
    "I.-Expedicion de testimonios. Hojas:",
    "II.-Expedicion de copias certificadas de planos que obran en el apendice. Fojas:",
    "III Expedicion de testimonio de escrituras mecanografiadas. Hojas:",
    "IV Informe sobre existencia o inexistencia de testamento. Informes:",
    "V Búsqueda de antecedentes notariales. Busquedas:",
    "VI Autorización definitiva de las escrituras o actas not. de valor determinado. Autorizac.:",
    "VII Actas o escrituras de valor indeterminado. Actas:",
    "VIII Cancelación de la disposición del patrimonio familiar. Cancelaciones:",
    ".IX Revocación, extinción y sustitución de poderes. revocacones extinciones o sustituciones:",
    "Depósito de aviso de testamento, incluyendo  por vía correo electrónico. Cantidad",
};
constexpr const char* kAcquisitionText =
    "Se relaciona con la adquisicion de viviendas de interes social progresiva o polular";
constexpr const char* kLandText = "Es terreno donde se construyen viviendas de interes social progresiva o polular";

std::string Amount(double value) { return FormatPicture(value, kStatementMoney); }
const std::string kIndent = Blanks(5);

// The two 83-d sub-boxes exclude each other.
std::string CheckBoxes(const store::ValueStore& v) {
  if (v.GetLogical(names::WLADQUI83D) && v.GetLogical(names::WLTERR83D)) return "WLADQUI83D and WLTERR83D exclude each other";
  return "";
}

FeeScreenSpec MakeSpec() {
  FeeScreenSpec spec;
  spec.inputs.push_back(FeeInput::Number(names::WNMONTOART77, kFeeAmountPicture));
  for (const char* name : kArt83Names) spec.inputs.push_back(FeeInput::Logical(name));
  spec.inputs.push_back(FeeInput::Logical(names::WLADQUI83D));
  spec.inputs.push_back(FeeInput::Logical(names::WLTERR83D));
  spec.inputs.push_back(FeeInput::NumberList(names::WACANT88, kFeeCountPicture, kArt88Rows));
  spec.results = {{names::WNIMPART77, 0}, {names::WAIMP83, kArt83Boxes}, {names::WAIMP88, kArt88Rows}, {names::WNTOTAL, 0}};
  spec.calculate = CalculateEdomexDuties;
  spec.statement = EdomexDutyStatement;
  spec.check_boxes = CheckBoxes;
  return spec;
}

}  // namespace

double RegistrationDuty(double amount) {
  if (amount < 0) return 0;
  if (amount <= 196562) return 1321;
  if (amount <= 245703) return 3966;
  if (amount <= 294844) return 6610;
  if (amount <= 343984) return 9253;
  if (amount <= 393127) return 11898;
  return 13246;
}

void CalculateEdomexDuties(Program& program) {
  store::ValueStore& v = program.values;
  const double amount = v.GetNumber(names::WNMONTOART77);
  const double art77 = amount != 0 ? RegistrationDuty(amount) : 0;

  std::vector<double> art83(kArt83Boxes, 0);
  for (int i = 0; i < kArt83Boxes - 1; ++i)
    if (v.GetLogical(kArt83Names[i])) art83[static_cast<size_t>(i)] = kArt83Duties[i];
  if (v.GetLogical(names::WLART83D)) {
    art83[3] = v.GetLogical(names::WLADQUI83D) ? 125 : v.GetLogical(names::WLTERR83D) ? 311 : 717;
  }

  std::vector<double> art88(kArt88Rows, 0);
  for (size_t i = 0; i < art88.size(); ++i)
    if (ListNumber(v, names::WACANT88, i) != 0) art88[i] = kArt88Duties[i];

  double subtotal = art77;
  for (double duty : art83) subtotal += duty;
  for (double duty : art88) subtotal += duty;
  v.SetNumber(names::WNIMPART77, art77);
  SetNumberList(v, names::WAIMP83, art83);
  SetNumberList(v, names::WAIMP88, art88);
  v.SetNumber(names::WNTOTAL, subtotal);
}

Sheet EdomexDutyStatement(Program& program, const std::string& client) {
  const store::ValueStore& v = program.values;
  Sheet sheet;
  sheet.page_header = StatementPageHeader(program);
  sheet.title = StatementTitle(kDutyStatementHead, client);
  std::vector<std::string>& lines = sheet.lines;

  if (const double art77 = v.GetNumber(names::WNIMPART77); art77 != 0) {
    lines.push_back("77.-Inscripciones relativas a propiedad o posesion de bienes inmuebles" + Repeat('.', 6) +
                    "Derechos: " + Amount(art77));
    lines.push_back(kIndent + "Monto: " + Amount(v.GetNumber(names::WNMONTOART77)));
  }
  for (size_t i = 0; i < kArt83Boxes; ++i) {
    const double duty = ListNumber(v, names::WAIMP83, i);
    if (duty == 0) continue;
    lines.push_back(kArt83Lines[i] + Amount(duty));
    if (i == 3 && v.GetLogical(names::WLADQUI83D)) {
      lines.push_back(kIndent + kAcquisitionText);
    } else if (i == 3 && v.GetLogical(names::WLTERR83D)) {
      lines.push_back(kIndent + kLandText);
    }
  }
  for (size_t i = 0; i < kArt88Rows; ++i) {
    const double duty = ListNumber(v, names::WAIMP88, i);
    if (duty == 0) continue;
    lines.push_back("88.-Servicios prestados por el archivo general de notarias..................Derechos: " +
                    Amount(duty));
    lines.push_back(kIndent + kArt88Details[i] + FormatPicture(ListNumber(v, names::WACANT88, i), kFeeCountPicture));
  }
  for (std::string& line : WideTotalsLines(TotalsOf(v))) lines.push_back(std::move(line));
  return sheet;
}

void PrintEdomexDutyStatement(Program& program) { PrintFeeStatement(program, EdomexDutyScreen()); }

const FeeScreenSpec& EdomexDutyScreen() {
  static const FeeScreenSpec spec = MakeSpec();
  return spec;
}

}  // namespace vadrel::app
