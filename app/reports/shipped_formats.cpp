/*
 * Builds the report formats that ship with the program and writes the ones missing from the
 * program folder. A Builder gathers ReportItems into one ReportFormat on letter paper, with
 * helpers that place labels, fields, amount rows, rules and a frame at millimetre positions. Each
 * form function calls these helpers from the top of the page down and then takes the finished
 * format. ShippedBuilders pairs each file name with the function that builds it. ShippedFormats
 * builds every entry, while WriteMissingShippedFormats builds only those whose file is not found
 * and stops at the first failure.
 */
#include "app/reports/shipped_formats.h"

#include <functional>

#include "core/base/text.h"

namespace vadrel::app {

namespace {

// Letter paper, with a 15 mm margin for the texts.
constexpr double kPageWidth = 215.9;
constexpr double kPageHeight = 279.4;
constexpr double kLeft = 15;
// 215.9 - 15 = 200.9 mm, so a text from kLeft to kRight is 185.9 mm wide.
constexpr double kRight = kPageWidth - 15;
constexpr double kRow = 5;  // height of a text row, mm

// Amounts of F15CAgs are whole pesos (12 digits); those of Presup carry
// centavos in 12 characters.
constexpr char kPesos[] = "999,999,999,999";
constexpr char kPesosCents[] = "999,999,999.99";

// Every helper adds items through Add. A returned reference points into format_.items, and the
// next add may move the vector, so a caller must finish with a reference before adding again.
class Builder {
 public:
  explicit Builder(std::string data_name) {
    format_.page_width = kPageWidth;
    format_.page_height = kPageHeight;
    format_.data_name = std::move(data_name);
  }

  // Every text is one kRow (5 mm) high; font is left blank, so the default font applies.
  ReportItem& Text(double left, double top, double width, const std::string& text, double size = 9,
                   bool bold = false, ReportAlign align = ReportAlign::kLeft) {
    ReportItem& item = Add(ReportItemKind::kText, left, top, width, kRow);
    item.text = text;
    item.font_size = size;
    item.bold = bold;
    item.align = align;
    return item;
  }
  ReportItem& Centred(double top, const std::string& text, double size, bool bold) {
    return Text(kLeft, top, kRight - kLeft, text, size, bold, ReportAlign::kCenter);
  }
  // A field starts left-aligned, with no picture, in a 10-point font unless another size is given.
  ReportItem& Field(double left, double top, double width, const std::string& field, double size = 10) {
    ReportItem& item = Add(ReportItemKind::kField, left, top, width, kRow);
    item.text = field;
    item.font_size = size;
    return item;
  }
  // A label, then the field right after it.
  void Labelled(double left, double top, double label_width, const std::string& label, double field_width,
                const std::string& field) {
    Text(left, top, label_width, label);
    // The field starts 1 mm after the label: Labelled(15, 42, 20, ..., 45, ...) puts the label at
    // 15 to 35 mm and the field at 36 to 81 mm.
    Field(left + label_width + 1, top, field_width, field);
  }
  // An amount row: the label across, "$" and the amount right-aligned at
  // the right margin.
  void Amount(double top, const std::string& label, const std::string& field, const char* picture,
              bool bold = false, double label_left = kLeft, double amount_width = 45) {
    // With the default width of 45: the amount runs from 155.9 to 200.9 mm, the "$" from 150.9 to
    // 155.9, and the label from label_left to 149.9, leaving a 1 mm gap before the "$".
    const double amount_left = kRight - amount_width;
    Text(label_left, top, amount_left - 6 - label_left, label, 9, bold);
    Text(amount_left - 5, top, 5, "$", 10, bold);
    ReportItem& item = Field(amount_left, top, amount_width, field);
    item.picture = picture;
    item.align = ReportAlign::kRight;
    item.bold = bold;
  }
  void Section(double top, const std::string& title) { Text(kLeft, top, kRight - kLeft, title, 10, true); }
  void Rule(double top, double left = kLeft, double right = kRight) {
    // Height 0 makes a horizontal line from left to right.
    ReportItem& item = Add(ReportItemKind::kLine, left, top, right - left, 0);
    item.pen = 0.3;
  }
  void Frame() {
    // 10 mm inside each edge: 10 to 205.9 mm across and 10 to 269.4 mm down.
    ReportItem& item = Add(ReportItemKind::kBox, 10, 10, kPageWidth - 20, kPageHeight - 20);
    item.pen = 0.5;
  }
  // Moves the format out, so a builder gives its format once.
  ReportFormat Take() { return std::move(format_); }

 private:
  ReportItem& Add(ReportItemKind kind, double left, double top, double width, double height) {
    ReportItem item;
    item.kind = kind;
    item.left = left;
    item.top = top;
    item.width = width;
    item.height = height;
    format_.items.push_back(item);
    return format_.items.back();
  }

  ReportFormat format_;
};

// Identification rows shared by the forms: RFC and CURP on one row, the
// name on the next.
void IdentityRows(Builder& b, double top, const char* rfc, const char* curp, const char* name) {
  // The name field starts at 36 mm and is kRight - kLeft - 21 = 164.9 mm wide, so it ends exactly
  // at kRight.
  b.Labelled(kLeft, top, 20, "R.F.C.:", 45, rfc);
  b.Labelled(90, top, 15, "CURP:", 80, curp);
  b.Labelled(kLeft, top + 6, 20, "Nombre:", kRight - kLeft - 21, name);
}

// The front of the form 15C: the notary, the declaration, the seller, where
// the income was obtained, the payment to the state and its settlement.
// `state` heads the page ("AGUASCALIENTES", "GUANAJUATO").
ReportFormat Form15C(const std::string& state) {
  // Both states' forms are built over the same table, F15CAgs.
  Builder b("F15CAgs");
  b.Frame();
  b.Centred(14, "ESTADO DE " + state, 13, true);
  b.Centred(20, "FORMA 15C", 12, true);
  b.Centred(26, "DECLARACIÓN DEL PAGO A LA ENTIDAD DEL 5% DE LA GANANCIA POR LA ENAJENACIÓN DE INMUEBLES", 8.5,
            false);
  b.Rule(33);

  b.Section(36, "DATOS DEL NOTARIO");
  IdentityRows(b, 42, "RFCNota", "CURPNota", "NomNota");
  b.Labelled(kLeft, 54, 20, "Escritura:", 40, "Escritura");
  b.Labelled(90, 54, 30, "Fecha de firma:", 30, "FechaFirma");
  b.Rule(61);

  b.Section(63, "TIPO DE DECLARACIÓN");
  b.Labelled(kLeft, 69, 20, "Tipo:", 8, "TipoDec");
  b.Text(46, 69, 100, "(N normal, C complementaria, R corrección fiscal)", 8);
  b.Labelled(kLeft, 75, 45, "Número de complementaria:", 8, "NumComp");
  b.Labelled(90, 75, 55, "Fecha de la declaración anterior:", 30, "FDecAnt");
  b.Rule(82);

  b.Section(84, "DATOS DEL ENAJENANTE");
  IdentityRows(b, 90, "RFCEna", "CURPEna", "NomEna");
  b.Rule(103);

  b.Section(105, "DOMICILIO DONDE SE OBTUVIERON LOS INGRESOS");
  b.Labelled(kLeft, 111, 20, "Calle:", 100, "CalleIn");
  b.Labelled(140, 111, 16, "No. ext.:", 12, "ExtIn");
  // The field starts at 171 + 16 + 1 = 188 mm, and 12.9 mm brings it to kRight. The Municipio
  // field below ends there too: it starts at 131 and is kRight - 131 wide.
  b.Labelled(171, 111, 16, "No. int.:", 12.9, "IntIn");
  b.Labelled(kLeft, 117, 20, "Colonia:", 100, "ColIn");
  b.Labelled(140, 117, 16, "C.P.:", 15, "CPIn");
  b.Labelled(kLeft, 123, 20, "Localidad:", 70, "LocIn");
  b.Labelled(110, 123, 20, "Municipio:", kRight - 131, "MunIn");
  b.Labelled(kLeft, 129, 20, "Estado:", 70, "EntIn");
  b.Labelled(110, 129, 20, "Teléfono:", 40, "TelIn");
  b.Rule(136);

  b.Section(138, "DETERMINACIÓN DEL PAGO");
  const struct {
    const char* label;
    const char* field;
  } payment[] = {
      {"a) Ganancia obtenida", "aGan"},
      {"b) Pago: 5% de la ganancia", "bPago"},
      {"c) Pago provisional del impuesto sobre la renta", "cPagoPro"},
      {"d) Impuesto a pagar a la entidad", "dIPagar"},
      {"e) Monto pagado con anterioridad", "eMtoAnt"},
      {"f) Cantidad a cargo", "fACargo"},
      {"g) Saldo a favor (pago en exceso)", "gExceso"},
  };
  // Seven rows from 144 mm, 6 mm apart, leave top at 186. The rule follows at 187 and the section
  // title at 189, and the settlement rows start at 195.
  double top = 144;
  for (const auto& row : payment) {
    b.Amount(top, row.label, row.field, kPesos);
    top += 6;
  }
  b.Rule(top + 1);

  b.Section(top + 3, "LIQUIDACIÓN");
  const struct {
    const char* label;
    const char* field;
  } settlement[] = {
      {"A) Impuesto a cargo", "AISR"},
      {"B) Actualización", "BAct"},
      {"C) Recargos", "CRec"},
      {"D) Multa por corrección fiscal", "DMul"},
  };
  top += 9;
  for (const auto& row : settlement) {
    b.Amount(top, row.label, row.field, kPesos);
    top += 6;
  }
  // After the four settlement rows, top is 219; this rule covers only the amount side, from 120 mm
  // to kRight, above the total row at 220.
  b.Rule(top, 120);
  b.Amount(top + 1, "E) Total a pagar (A + B + C + D)", "ETotal", kPesos, true);

  // 60 to 155.9 mm is centred on the page: (60 + 155.9) / 2 = 107.95, half of 215.9.
  b.Rule(252, 60, 155.9);
  b.Text(60, 253, 95.9, "Firma del notario", 9, false, ReportAlign::kCenter);
  return b.Take();
}

// The reverse of the form 15C: the seller's identification again (the
// sheets are filed apart), how each line is filled, and the notary's
// declaration.
ReportFormat Form15CReverse() {
  Builder b("F15CAgs");
  b.Frame();
  b.Centred(14, "FORMA 15C - REVERSO", 12, true);
  b.Rule(21);

  b.Section(24, "IDENTIFICACIÓN DEL ENAJENANTE");
  IdentityRows(b, 30, "RFCEna", "CURPEna", "NomEna");
  b.Labelled(kLeft, 42, 20, "Escritura:", 40, "Escritura");
  b.Labelled(90, 42, 30, "Fecha de firma:", 30, "FechaFirma");
  b.Rule(49);

  b.Section(52, "INSTRUCCIONES");
  const char* instructions[] = {
      "Se presenta una forma por cada enajenante; los importes se anotan en pesos, sin centavos.",
      "Tipo de declaración: N normal, C complementaria, R corrección fiscal; en la complementaria anote su número.",
      "a) La ganancia del enajenante determinada en el cálculo del impuesto sobre la renta.",
      "b) El 5% de la ganancia del renglón a.",
      "c) El pago provisional del impuesto sobre la renta que corresponde al enajenante.",
      "d) La parte del pago provisional que corresponde a la entidad: el renglón b sin exceder el renglón c.",
      "e) Lo pagado en la declaración anterior, en una declaración complementaria o de corrección fiscal.",
      "f) Cuando el renglón d es mayor que el renglón e, la diferencia a cargo.",
      "g) Cuando el renglón e es igual o mayor que el renglón d, la diferencia pagada en exceso.",
      "A) El impuesto a cargo, igual al renglón f.",
      "B) La actualización del impuesto, del mes de la enajenación al mes del pago.",
      "C) Los recargos, calculados sobre la actualización.",
      "D) La multa por corrección fiscal, en su caso.",
      "E) El total a pagar: la suma de los renglones A, B, C y D.",
  };
  double top = 58;
  for (const char* line : instructions) {
    b.Text(kLeft, top, kRight - kLeft, line, 8.5);
    top += 5.5;
  }
  b.Rule(top + 2);

  b.Section(top + 5, "DECLARACIÓN DEL NOTARIO");
  b.Text(kLeft, top + 11, kRight - kLeft,
         "Declaro bajo protesta de decir verdad que los datos asentados en esta forma son ciertos.", 9);
  b.Rule(252, 60, 155.9);
  // From 30 to 185.9 mm, which is again centred on 107.95, so the notary's name sits centred under
  // the signature line.
  ReportItem& name = b.Field(30, 253, 155.9, "NomNota", 9);
  name.align = ReportAlign::kCenter;
  b.Text(60, 258, 95.9, "Nombre y firma del notario", 8, false, ReportAlign::kCenter);
  return b.Take();
}

// The client budget: the office's letterhead, the deed and operation, the
// ten fee and ten duty lines side by side, and the totals.
ReportFormat Budget() {
  // No frame here; the letterhead comes from the table's fields, so each office's record prints
  // its own.
  Builder b("Presup");
  ReportItem& name = b.Field(kLeft, 12, kRight - kLeft, "Nombre", 12);
  name.bold = true;
  name.align = ReportAlign::kCenter;
  // Right-aligned to end at 110 mm, with the number field at 111, so the title and the number read
  // as one phrase.
  b.Text(60, 18, 50, "NOTARÍA PÚBLICA NÚMERO", 9, true, ReportAlign::kRight);
  b.Field(111, 18, 20, "Numero");
  ReportItem& address = b.Field(kLeft, 24, kRight - kLeft, "Domicilio", 9);
  address.align = ReportAlign::kCenter;
  ReportItem& place = b.Field(kLeft, 29, kRight - kLeft, "Lugar", 9);
  place.align = ReportAlign::kCenter;
  b.Labelled(kLeft, 34, 9, "C.P.:", 14, "CodPos");
  b.Labelled(40, 34, 9, "Tel.:", 60, "Telefonos");
  b.Labelled(112, 34, 14, "Correo:", kRight - 127, "email");
  b.Rule(41);
  b.Centred(44, "PRESUPUESTO", 12, true);

  b.Labelled(kLeft, 51, 22, "Escritura:", 40, "Escritura");
  b.Labelled(110, 51, 22, "Expediente:", kRight - 133, "Expediente");
  b.Labelled(kLeft, 57, 22, "Operación:", 70, "Operacion");
  b.Labelled(110, 57, 22, "Tabulador:", kRight - 133, "Tabulador");
  b.Amount(63, "Valor de la operación", "ValOpe", kPesosCents);
  b.Amount(68, "Valor del avalúo", "ValAval", kPesosCents);
  b.Amount(73, "Costo del avalúo", "CtoAval", kPesosCents);
  b.Rule(80);

  b.Text(kLeft, 82, 90, "HONORARIOS", 10, true);
  b.Text(110, 82, 90.9, "DERECHOS", 10, true);
  for (int i = 1; i <= 10; ++i) {
    const std::string n = std::to_string(i);
    // Rows fall at 88 to 133 mm; the last ends at 138, above the rule at 141.
    const double top = 83 + 5 * i;
    b.Field(kLeft, top, 60, "Ara" + n, 8);
    ReportItem& fee = b.Field(76, top, 29, "ImpAra" + n, 9);
    fee.picture = kPesosCents;
    fee.align = ReportAlign::kRight;
    b.Field(110, top, 60, "Der" + n, 8);
    ReportItem& duty = b.Field(171, top, kRight - 171, "ImpDer" + n, 9);
    duty.picture = kPesosCents;
    duty.align = ReportAlign::kRight;
  }
  b.Rule(141);

  b.Text(kLeft, 144, 90, "TOTALES", 10, true);
  // A label_left of 70 keeps the totals on the right part of the page.
  b.Amount(150, "Honorarios", "Honorarios", kPesosCents, false, 70);
  b.Amount(156, "Gastos", "Gastos", kPesosCents, false, 70);
  b.Amount(162, "Derechos", "Derechos", kPesosCents, false, 70);
  b.Amount(168, "Impuesto sobre adquisición de inmuebles (ISABI)", "ImpISABI", kPesosCents, false, 70);
  return b.Take();
}

}  // namespace

namespace {

// Each shipped format's file and how it is built: a start with every file
// present builds none of them.
struct ShippedBuilder {
  const char* file;
  // A function rather than a built format, so a format is built only when it is needed.
  std::function<ReportFormat()> build;
};

const std::vector<ShippedBuilder>& ShippedBuilders() {
  // A function-local static, built on first use; its order matches the file constants in the
  // header.
  static const std::vector<ShippedBuilder> builders = {
      {kForm15CAgsFile, [] { return Form15C("AGUASCALIENTES"); }},
      {kForm15CAgsReverseFile, Form15CReverse},
      {kForm15CGtoFile, [] { return Form15C("GUANAJUATO"); }},
      {kBudgetFile, Budget},
  };
  return builders;
}

}  // namespace

std::vector<ShippedFormat> ShippedFormats() {
  std::vector<ShippedFormat> formats;
  // Builds every format anew on each call.
  for (const ShippedBuilder& b : ShippedBuilders()) formats.push_back({b.file, b.build()});
  return formats;
}

Status WriteMissingShippedFormats(FileSystem& fs, const std::string& program_folder) {
  for (const ShippedBuilder& shipped : ShippedBuilders()) {
    const std::string path = JoinPath(program_folder, shipped.file);
    std::string found;
    // A lookup error is returned as is; an empty result means no file of that name in any case.
    VADREL_RETURN_IF_ERROR(ResolvePathNoCase(fs, path, &found));
    if (!found.empty()) continue;
    // A missing file is written under the constant's own spelling of the name.
    Status st = WriteReportFormat(fs, path, shipped.build());
    // Any failure, including a format refused as invalid, is returned as IOError naming the file;
    // files written earlier in the loop stay in place.
    if (!st.ok()) {
      return Status::IOError(std::string(shipped.file) + ": the report format cannot be written (" + st.message() +
                             ")");
    }
  }
  return Status::Ok();
}

}  // namespace vadrel::app
