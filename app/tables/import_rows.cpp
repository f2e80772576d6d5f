// Rows of text values checked against a table's fields and appended as one
// append batch of the table engine.

#include "app/tables/import_rows.h"

#include <optional>
#include <stdexcept>

#include "core/base/date.h"
#include "core/base/text.h"
#include "core/xbase/table.h"

namespace vadrel::app {
namespace {

// Converts one cell to its field's value and stores it in the current
// record. An empty cell leaves the field blank.
Status PutCell(xbase::Table& table, const xbase::FieldDef& f, const std::string& cell) {
  if (cell.empty()) return Status::Ok();
  switch (f.type) {
    case 'C': {
      if (Utf8ToCp1252(cell).size() > f.width)
        return Status::InvalidArgument(f.name + ": longer than " + std::to_string(f.width) + " characters");
      return table.PutString(f.name, cell);
    }
    case 'N':
    case 'F': {
      size_t used = 0;
      double v = 0;
      try {
        v = std::stod(cell, &used);
      } catch (const std::exception&) {
        used = 0;
      }
      if (used != cell.size() || cell.find_first_of("eEnNiIxX") != std::string::npos)
        return Status::InvalidArgument(f.name + ": \"" + cell + "\" is not a number");
      std::string text;
      Status fits = xbase::EncodeNumber(v, f.width, f.decimals, &text);
      if (!fits.ok()) return Status::InvalidArgument(f.name + ": " + fits.message());
      return table.PutRaw(f.name, text);
    }
    case 'D': {
      std::optional<Date> d = Date::ParseDmy(cell);
      if (!d) return Status::InvalidArgument(f.name + ": \"" + cell + "\" is not a date dd/mm/yyyy");
      return table.PutDate(f.name, *d);
    }
    case 'L': {
      std::string up = ToUpperAscii(cell);
      bool yes = up == "T" || up == ".T." || up == "Y";
      if (!yes && up != "F" && up != ".F." && up != "N")
        return Status::InvalidArgument(f.name + ": \"" + cell + "\" is not T or F");
      return table.PutLogical(f.name, yes);
    }
    default: return Status::NotSupported(f.name + ": field type not supported");
  }
}

}  // namespace

Status ImportRows(Program& program, const std::string& alias, const std::string& source_name,
                  const ImportRow& header, const ImportSource& rows, size_t* imported) {
  if (imported) *imported = 0;
  xbase::Table* table = program.tables.Get(alias);
  if (table == nullptr) return Status::NotFound("no table open under the alias " + alias);
  std::vector<const xbase::FieldDef*> columns;
  for (const std::string& name : header.cells) {
    int i = table->FieldIndex(Trim(name));
    if (i < 0) {
      return Status::InvalidArgument(source_name + ": line " + std::to_string(header.line) +
                                     ": no field named " + name);
    }
    columns.push_back(&table->fields()[static_cast<size_t>(i)]);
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
    st = table->Append();
    for (size_t c = 0; c < columns.size() && st.ok(); ++c) {
      Status cell = PutCell(*table, *columns[c], row.cells[c]);
      if (!cell.ok()) st = cell.IsInvalidArgument() ? Status::InvalidArgument(where + cell.message()) : cell;
    }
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
