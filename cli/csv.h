// CSV text as the driver reads and prints it: fields separated by commas,
// quoted with double quotes when they hold a comma, a quote or a line break.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vadrel::cli {

std::string CsvField(std::string_view value);
std::string CsvLine(const std::vector<std::string>& fields);

struct CsvRow {
  int line = 0;  // the line the row starts on, from 1
  std::vector<std::string> fields;
};

// Reads CSV text one row at a time, so a large file is never held as rows
// (a leading UTF-8 byte-order mark and blank lines are skipped; CRLF and LF
// both end a row). The text must outlive the reader.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text);
  // The next row: true with *row filled; false at the end, or with *error
  // naming the line for an unterminated quote or text after a closing quote.
  [[nodiscard]] bool Next(CsvRow* row, std::string* error);

 private:
  std::string_view text_;
  size_t at_ = 0;
  int line_ = 1;
};

// Splits CSV text into rows as CsvReader reads them. False with *error
// naming the line for an unterminated quote or text after a closing quote.
[[nodiscard]] bool ParseCsv(std::string_view text, std::vector<CsvRow>* rows, std::string* error);

}  // namespace vadrel::cli
