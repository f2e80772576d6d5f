// Rows of text values checked against a table's fields and appended as one
// append batch of the table engine.

#include "app/tables/import_rows.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "core/base/date.h"
#include "core/base/text.h"
#include "core/xbase/dbf_format.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

// The parts of a decimal number as written: "-001.50" is negative, integer
// digits "1" and decimals "5" (leading and trailing zeros dropped, zero
// never negative). False when the text is not [+-]digits[.digits] with at
// least one digit.
struct DecimalParts {
  bool negative = false;
  std::string integer, decimals;
  bool operator==(const DecimalParts&) const = default;
};

bool SplitDecimal(std::string_view text, DecimalParts* parts) {
  *parts = {};
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) parts->negative = text[i++] == '-';
  const size_t int_start = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  const std::string_view integer = text.substr(int_start, i - int_start);
  std::string_view decimals;
  if (i < text.size() && text[i] == '.') {
    const size_t dec_start = ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    decimals = text.substr(dec_start, i - dec_start);
  }
  if (i != text.size() || (integer.empty() && decimals.empty())) return false;
  const size_t first = integer.find_first_not_of('0');
  parts->integer = first == std::string_view::npos ? "" : std::string(integer.substr(first));
  const size_t last = decimals.find_last_not_of('0');
  parts->decimals = last == std::string_view::npos ? "" : std::string(decimals.substr(0, last + 1));
  if (parts->integer.empty() && parts->decimals.empty()) parts->negative = false;
  return true;
}

// The value of a numeric cell, refused unless the field stores exactly the
// number written: no more decimals than the field has, no more digits than
// it holds, and no digit lost to the double the table engine works with.
Status CellNumber(const xbase::FieldDef& f, const std::string& cell, double* value) {
  const std::string text = Trim(cell);
  DecimalParts parts;
  if (!SplitDecimal(text, &parts)) return Status::InvalidArgument("\"" + cell + "\" is not a number");
  if (parts.decimals.size() > f.decimals) {
    return Status::InvalidArgument("\"" + cell + "\" has more decimals than the field's " +
                                   std::to_string(f.decimals));
  }
  const size_t needed = (parts.negative ? 1 : 0) + std::max<size_t>(parts.integer.size(), 1) +
                        (f.decimals > 0 ? 1 + f.decimals : 0);
  if (needed > f.width) {
    return Status::InvalidArgument("\"" + cell + "\" has more digits than the field's " + std::to_string(f.width) +
                                   " positions hold");
  }
  const std::string plain = text[0] == '+' ? text.substr(1) : text;
  const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), *value);
  if (ec != std::errc() || end != plain.data() + plain.size())
    return Status::InvalidArgument("\"" + cell + "\" is not a number");
  std::string stored;
  Status fits = xbase::EncodeNumber(*value, f.width, f.decimals, &stored);
  if (!fits.ok()) return Status::InvalidArgument(fits.message());
  DecimalParts kept;
  if (!SplitDecimal(Trim(stored), &kept) || !(kept == parts)) {
    return Status::InvalidArgument("\"" + cell + "\" cannot be stored exactly: the field would hold " +
                                   Trim(stored));
  }
  return Status::Ok();
}

// Converts one CSV cell to its field's value and, when table is given,
// stores it in the current record. An empty cell leaves the field blank.
// Refused is every cell the field would not hold exactly as written.
Status PutCell(xbase::Table* table, const xbase::FieldDef& f, const std::string& cell) {
  if (cell.empty()) return Status::Ok();
  VADREL_RETURN_IF_ERROR(CheckStorableText(cell));
  switch (f.type) {
    case 'C': {
      if (Utf8ToCp1252(cell).size() > f.width)
        return Status::InvalidArgument("longer than " + std::to_string(f.width) + " characters");
      return table ? table->PutString(f.name, cell) : Status::Ok();
    }
    case 'N':
    case 'F': {
      double v = 0;
      VADREL_RETURN_IF_ERROR(CellNumber(f, cell, &v));
      return table ? table->PutNumber(f.name, v) : Status::Ok();
    }
    case 'D': {
      std::optional<Date> d = Date::ParseDmy(cell);
      if (!d) return Status::InvalidArgument("\"" + cell + "\" is not a date dd/mm/yyyy");
      return table ? table->PutDate(f.name, *d) : Status::Ok();
    }
    case 'L': {
      std::string up = ToUpperAscii(cell);
      bool yes = up == "T" || up == ".T." || up == "Y";
      if (!yes && up != "F" && up != ".F." && up != "N")
        return Status::InvalidArgument("\"" + cell + "\" is not T or F");
      return table ? table->PutLogical(f.name, yes) : Status::Ok();
    }
    default: return Status::NotSupported("field type not supported");
  }
}

// Where a cell stands, for a refusal: "tablas.csv: line 3, column 2 (NOMBRE): ".
std::string CellPlace(const std::string& file, int line, size_t column, const std::string& field) {
  return file + ": line " + std::to_string(line) + ", column " + std::to_string(column + 1) + " (" + field + "): ";
}

}  // namespace

Status ImportRows(Program& program, const std::string& alias, const std::string& source_name,
                  const ImportRow& header, const ImportSource& rows, size_t* imported) {
  if (imported) *imported = 0;
  xbase::Table* table = program.tables.Get(alias);
  if (table == nullptr) return Status::NotFound("no table open under the alias " + alias);
  std::vector<const xbase::FieldDef*> columns;
  for (size_t c = 0; c < header.cells.size(); ++c) {
    const std::string& name = header.cells[c];
    const std::string where =
        source_name + ": line " + std::to_string(header.line) + ", column " + std::to_string(c + 1);
    int i = table->FieldIndex(Trim(name));
    if (i < 0) return Status::InvalidArgument(where + ": no field named " + name);
    const xbase::FieldDef* field = &table->fields()[static_cast<size_t>(i)];
    // A second column of one field would leave only one of its values.
    auto first = std::find(columns.begin(), columns.end(), field);
    if (first != columns.end()) {
      return Status::InvalidArgument(where + ": the field " + field->name + " is repeated (column " +
                                     std::to_string(first - columns.begin() + 1) + ")");
    }
    columns.push_back(field);
  }
  VADREL_RETURN_IF_ERROR(table->BeginAppendBatch());
  size_t count = 0;
  Status st;
  ImportRow row;
  while (rows(&row, &st)) {
    const std::string where = source_name + ": line " + std::to_string(row.line) + ": ";
    if (row.cells.size() != columns.size()) {
      st = Status::InvalidArgument(where + std::to_string(row.cells.size()) + " values for " +
                                   std::to_string(columns.size()) + " fields");
      break;
    }
    // Every cell is checked before the row is appended: a refused row
    // leaves no blank record behind in the batch.
    for (size_t c = 0; c < columns.size() && st.ok(); ++c) {
      Status cell = PutCell(nullptr, *columns[c], row.cells[c]);
      if (!cell.ok()) st = Status::InvalidArgument(CellPlace(source_name, row.line, c, columns[c]->name) + cell.message());
    }
    if (!st.ok()) break;
    st = table->Append();
    for (size_t c = 0; c < columns.size() && st.ok(); ++c) st = PutCell(table, *columns[c], row.cells[c]);
    if (!st.ok()) break;
    ++count;
  }
  if (!st.ok()) {
    table->AbandonAppendBatch();
    return st;
  }
  VADREL_RETURN_IF_ERROR(table->EndAppendBatch());
  if (imported) *imported = count;
  return Status::Ok();
}

}  // namespace vadrel::app
