// Parser and evaluator for index key expressions and tag conditions.
// Expressions are parsed once when a tag is opened or created; evaluation
// works on raw record bytes so keys match what other xBase tools compute.

#include "core/xbase/key_expr.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/base/date.h"
#include "core/base/round.h"
#include "core/xbase/cdx_format.h"

namespace vadrel::xbase {

std::string XbaseStr(double value, int width, int decimals) {
  double r = Round(value, decimals);
  if (r == 0) r = 0;
  if (decimals == 0 && std::fabs(r) < 1e15 && r == std::trunc(r)) {
    // Whole numbers (record numbers, years, table numbers: most keys)
    // without printf, digit for digit what "%*.0f" gives.
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(r));
    const size_t n = static_cast<size_t>(end - digits);
    if (ec != std::errc() || n > static_cast<size_t>(width)) return std::string(static_cast<size_t>(width), '*');
    std::string out(static_cast<size_t>(width) - n, ' ');
    out.append(digits, n);
    return out;
  }
  char buf[80];
  int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, r);
  if (n < 0 || n > width) return std::string(static_cast<size_t>(width), '*');
  return std::string(buf, static_cast<size_t>(n));
}

std::string XbaseStrZero(double value, int width, int decimals) {
  std::string s = XbaseStr(value, width, decimals);
  if (!s.empty() && s[0] == '*') return s;
  bool negative = s.find('-') != std::string::npos;
  for (char& c : s) {
    if (c == ' ' || c == '-') c = '0';
    else break;
  }
  if (negative) s[0] = '-';
  return s;
}

// ---------------------------------------------------------------------------
// Expression tree

enum class NodeKind { kField, kStr, kStrZero, kDtos, kUpper, kConcat };

struct KeyExpr::Node {
  NodeKind kind = NodeKind::kField;
  char type = 'C';  // result type: 'C', 'N' or 'D'
  uint32_t length = 0;
  const FieldDef* field = nullptr;  // kField (points into a copy owned by the tree)
  FieldDef field_copy;
  int width = 0, decimals = 0;  // kStr, kStrZero
  std::vector<std::unique_ptr<Node>> kids;
};

namespace {

double FieldNumber(const FieldDef& f, const char* record) {
  return DecodeNumber(record + f.offset, f.width);
}

std::string Upper1252(std::string s) {
  for (char& c : s) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') c = static_cast<char>(u - 32);
    else if (u >= 0xE0 && u <= 0xFE && u != 0xF7) c = static_cast<char>(u - 32);
  }
  return s;
}

class Parser {
 public:
  Parser(const std::string& text, const std::vector<FieldDef>& fields) : text_(text), fields_(fields) {}

  Status Parse(std::unique_ptr<KeyExpr::Node>* out) {
    VADREL_RETURN_IF_ERROR(ParseSum(out));
    SkipBlanks();
    if (pos_ != text_.size()) return Error("unexpected text");
    return Status::Ok();
  }

 private:
  using NodePtr = std::unique_ptr<KeyExpr::Node>;

  Status Error(const std::string& what) const {
    return Status::InvalidArgument("key expression \"" + text_ + "\": " + what + " at position " +
                                   std::to_string(pos_ + 1));
  }
  void SkipBlanks() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool Accept(char c) {
    SkipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  std::string Identifier() {
    SkipBlanks();
    size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
      ++pos_;
    return UpperName(text_.substr(start, pos_ - start));
  }
  Status Integer(int* value) {
    SkipBlanks();
    size_t start = pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    if (start == pos_ || pos_ - start > 3) return Error("expected a small whole number");
    *value = std::stoi(text_.substr(start, pos_ - start));
    return Status::Ok();
  }

  Status ParseSum(NodePtr* out) {
    NodePtr first;
    VADREL_RETURN_IF_ERROR(ParseTerm(&first));
    if (!Accept('+')) {
      *out = std::move(first);
      return Status::Ok();
    }
    auto sum = std::make_unique<KeyExpr::Node>();
    sum->kind = NodeKind::kConcat;
    sum->kids.push_back(std::move(first));
    do {
      NodePtr next;
      VADREL_RETURN_IF_ERROR(ParseTerm(&next));
      sum->kids.push_back(std::move(next));
    } while (Accept('+'));
    for (const auto& kid : sum->kids) {
      if (kid->type != 'C') return Error("only character parts can be joined with '+'");
      sum->length += kid->length;
    }
    *out = std::move(sum);
    return Status::Ok();
  }

  Status ParseTerm(NodePtr* out) {
    std::string name = Identifier();
    if (name.empty()) return Error("expected a field or a function");
    auto node = std::make_unique<KeyExpr::Node>();
    if (!Accept('(')) {
      for (const FieldDef& f : fields_) {
        if (f.name == name) {
          node->kind = NodeKind::kField;
          node->field_copy = f;
          node->field = &node->field_copy;
          node->type = (f.type == 'F') ? 'N' : f.type;
          if (node->type == 'L') return Error("logical fields cannot be keys");
          node->length = node->type == 'C' ? f.width : 8;
          *out = std::move(node);
          return Status::Ok();
        }
      }
      return Error("no field named " + name);
    }
    NodePtr arg;
    VADREL_RETURN_IF_ERROR(ParseSum(&arg));
    if (name == "STR" || name == "STRZERO") {
      if (arg->type != 'N') return Error(name + " needs a number");
      node->kind = name == "STR" ? NodeKind::kStr : NodeKind::kStrZero;
      node->width = 10;
      if (Accept(',')) VADREL_RETURN_IF_ERROR(Integer(&node->width));
      if (Accept(',')) VADREL_RETURN_IF_ERROR(Integer(&node->decimals));
      if (node->width < 1 || node->width > 40 || node->decimals > node->width)
        return Error("bad width or decimals");
      node->type = 'C';
      node->length = static_cast<uint32_t>(node->width);
    } else if (name == "DTOS") {
      if (arg->type != 'D') return Error("DTOS needs a date");
      node->kind = NodeKind::kDtos;
      node->type = 'C';
      node->length = 8;
    } else if (name == "UPPER") {
      if (arg->type != 'C') return Error("UPPER needs text");
      node->kind = NodeKind::kUpper;
      node->type = 'C';
      node->length = arg->length;
    } else {
      return Error("unknown function " + name);
    }
    if (!Accept(')')) return Error("expected ')'");
    node->kids.push_back(std::move(arg));
    *out = std::move(node);
    return Status::Ok();
  }

  const std::string& text_;
  const std::vector<FieldDef>& fields_;
  size_t pos_ = 0;
};

double DateNumber(const FieldDef& f, const char* record) {
  std::optional<Date> d = Date::FromDtos(std::string_view(record + f.offset, 8));
  return d ? static_cast<double>(d->Julian()) : 0.0;
}

void Eval(const KeyExpr::Node& node, const char* record, std::string* out);

// Only plain numeric fields yield numbers in the supported language, so the
// argument of STR and STRZERO is always a field.
double EvalNumber(const KeyExpr::Node& node, const char* record) {
  return FieldNumber(*node.field, record);
}

void Eval(const KeyExpr::Node& node, const char* record, std::string* out) {
  switch (node.kind) {
    case NodeKind::kField:
      if (node.type == 'C') {
        out->append(record + node.field->offset, node.field->width);
      } else if (node.type == 'D') {
        out->append(EncodeNumericKey(DateNumber(*node.field, record)));
      } else {
        out->append(EncodeNumericKey(FieldNumber(*node.field, record)));
      }
      return;
    case NodeKind::kStr:
      out->append(XbaseStr(EvalNumber(*node.kids[0], record), node.width, node.decimals));
      return;
    case NodeKind::kStrZero:
      out->append(XbaseStrZero(EvalNumber(*node.kids[0], record), node.width, node.decimals));
      return;
    case NodeKind::kDtos:
      out->append(record + node.kids[0]->field->offset, 8);
      return;
    case NodeKind::kUpper: {
      std::string inner;
      Eval(*node.kids[0], record, &inner);
      out->append(Upper1252(std::move(inner)));
      return;
    }
    case NodeKind::kConcat:
      for (const auto& kid : node.kids) Eval(*kid, record, out);
      return;
  }
}

}  // namespace

KeyExpr::KeyExpr() = default;
KeyExpr::~KeyExpr() = default;
KeyExpr::KeyExpr(KeyExpr&&) noexcept = default;
KeyExpr& KeyExpr::operator=(KeyExpr&&) noexcept = default;

Status KeyExpr::Compile(const std::string& text, const std::vector<FieldDef>& fields, KeyExpr* out) {
  std::unique_ptr<Node> root;
  Parser parser(text, fields);
  VADREL_RETURN_IF_ERROR(parser.Parse(&root));
  if (root->length == 0 || root->length > kCdxMaxKeyLength)
    return Status::InvalidArgument("key expression \"" + text + "\": key longer than 240 bytes");
  out->numeric_ = root->type != 'C';
  out->length_ = static_cast<uint16_t>(root->length);
  out->root_ = std::move(root);
  return Status::Ok();
}

std::string KeyExpr::Evaluate(const char* record) const {
  std::string key;
  key.reserve(length_);
  Eval(*root_, record, &key);
  key.resize(length_, pad());
  return key;
}

Status ForExpr::Compile(const std::string& text, ForExpr* out) {
  std::string squeezed;
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c)))
      squeezed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (squeezed.empty()) {
    out->always_ = true;
    return Status::Ok();
  }
  if (squeezed == "!DELETED()" || squeezed == ".NOT.DELETED()") {
    out->always_ = false;
    return Status::Ok();
  }
  return Status::NotSupported("tag condition \"" + text + "\" is not supported");
}

bool ForExpr::Evaluate(const char* record) const { return always_ || record[0] != kDbfDeleted; }

}  // namespace vadrel::xbase
