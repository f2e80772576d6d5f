// Index key expressions and tag conditions: the small xBase expression
// language that tags store as text ("strZero(Numero,3)", "dToS(Vigencia)",
// "Reg", "! deleted()"), compiled against a table's fields.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/status.h"
#include "core/xbase/dbf_format.h"

namespace vadrel::xbase {

// A compiled key expression. Supported: a field name alone (character
// fields give their bytes; numeric and date fields give 8-byte sortable
// numbers), STRZERO(n, w[, d]), STR(n, w[, d]), DTOS(d), UPPER(c) and
// concatenation of character parts with '+'. Names and functions ignore case.
class KeyExpr {
 public:
  KeyExpr();
  ~KeyExpr();
  KeyExpr(KeyExpr&&) noexcept;
  KeyExpr& operator=(KeyExpr&&) noexcept;

  // InvalidArgument for a syntax error, an unknown field or a type mismatch.
  static Status Compile(const std::string& text, const std::vector<FieldDef>& fields, KeyExpr* out);

  // The key of a record; record points at the whole record (deletion flag first).
  std::string Evaluate(const char* record) const;

  uint16_t length() const { return length_; }
  bool numeric() const { return numeric_; }  // 8-byte number keys (pad 0x00)
  char pad() const { return numeric_ ? '\0' : ' '; }

  struct Node;  // parse tree, defined in key_expr.cpp

 private:
  std::unique_ptr<Node> root_;
  uint16_t length_ = 0;
  bool numeric_ = false;
};

// A tag condition. Supported: none ("" is always true) and the negated
// deletion test in any spelling ("! deleted()", "!DELETED()", ".NOT. deleted()").
class ForExpr {
 public:
  static Status Compile(const std::string& text, ForExpr* out);
  bool Evaluate(const char* record) const;
  bool always() const { return always_; }

 private:
  bool always_ = true;
};

// xBase STR(): the number rounded half away from zero to decimals,
// right-aligned in width positions; '*' repeated width times when it does not fit.
std::string XbaseStr(double value, int width, int decimals);
// xBase STRZERO(): STR() with leading blanks as zeros and the sign in front.
std::string XbaseStrZero(double value, int width, int decimals);

}  // namespace vadrel::xbase
