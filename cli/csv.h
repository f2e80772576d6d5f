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

// Splits CSV text into rows (a leading UTF-8 byte-order mark and blank lines
// are skipped; CRLF and LF both end a row). False with *error naming the
// line for an unterminated quote or text after a closing quote.
bool ParseCsv(std::string_view text, std::vector<CsvRow>* rows, std::string* error);

}  // namespace vadrel::cli
