// Driver commands over saved calculation files: "values" lists the records
// of a ".MEC"/".MED" value file, one line each, in file order.

#include <ostream>

#include "cli/cli.h"
#include "core/store/value_file.h"

namespace vadrel::cli {
namespace {

using store::Value;

// Text as UTF-8 with each byte below 0x20 and the backslash as \xNN, so
// that one record stays on one line and the escapes cannot be confused.
std::string EscapedText(const std::string& utf8) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || c == '\\') {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string ShownValue(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::kText: return EscapedText(v.text());
    case Value::Kind::kNumber: return store::NumberText(v.number());
    case Value::Kind::kDate: return v.date().ToDmy();
    case Value::Kind::kDateTime: return store::DateTimeText(v.date_time());
    case Value::Kind::kLogical: return v.logical() ? ".T." : ".F.";
    default: return "";
  }
}

// values FILE: NAME <tab> TYPE <tab> VALUE per record; TYPE is C N D L T.
int Values(Context& ctx, const std::vector<std::string>& args) {
  std::vector<store::ValueRecord> records;
  Status st = store::ReadValueFile(*ctx.fs, ctx.Resolve(args[0]), &records);
  if (!st.ok()) {
    *ctx.err << st.message() << "\n";
    return kExitRefused;
  }
  for (const auto& [name, value] : records)
    *ctx.out << name << '\t' << value.TypeLetter() << '\t' << ShownValue(value) << '\n';
  return kExitOk;
}

}  // namespace

const std::vector<Command>& ValueCommands() {
  static const std::vector<Command> commands = {
      {"values", "FILE.MEC", 1, 1, Values},
  };
  return commands;
}

}  // namespace vadrel::cli
