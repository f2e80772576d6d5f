// CSV text as the driver prints it: fields separated by commas, quoted with
// double quotes when they hold a comma, a quote or a line break.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vadrel::cli {

std::string CsvField(std::string_view value);
std::string CsvLine(const std::vector<std::string>& fields);

}  // namespace vadrel::cli
