// The pieces of a line of the declaration files the notary sends for the
// parties: each field followed by "|", amounts in whole pesos.
#pragma once

#include <string>

#include "core/base/round.h"
#include "core/base/text.h"
#include "core/xbase/table.h"

namespace vadrel::app::notice {

// Rounded to whole pesos, half away from zero.
inline long long R0(double x) { return static_cast<long long>(Round(x, 0)); }

inline std::string Field(const std::string& text) { return text + "|"; }
inline std::string Field(long long pesos) { return std::to_string(pesos) + "|"; }
// A text field of the current record, without the blanks around it.
inline std::string Text(const xbase::Table& t, const char* field) { return Trim(t.GetString(field)); }

}  // namespace vadrel::app::notice
