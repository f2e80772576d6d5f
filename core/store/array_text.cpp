// Array text: encoding of a list into its one-text layout and strict
// decoding back, with every length checked against the bytes it claims.

#include "core/store/array_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "core/base/coding.h"
#include "core/base/text.h"

namespace vadrel::store {
namespace {

constexpr size_t kMaxPart = 32767;  // largest int16 length
constexpr int kMaxDepth = 32;       // lists inside lists, the outer one counted

std::string Le16(size_t n) {
  std::string b(2, '\0');
  PutLe16(MutableBytes(b), 0, static_cast<uint16_t>(n));
  return b;
}

Status AppendElement(char letter, std::string_view content, std::string* out) {
  if (content.size() > kMaxPart) {
    return Status::InvalidArgument("array text: an element of " + std::to_string(content.size()) +
                                   " bytes does not fit in a 16-bit length");
  }
  out->push_back(letter);
  out->append(Le16(content.size()));
  out->append(content);
  return Status::Ok();
}

Status FiniteNumberText(double n, std::string* out) {
  if (!std::isfinite(n)) return Status::InvalidArgument("array text: a number that is not finite");
  *out = NumberText(n);
  return Status::Ok();
}

// Appends the content of an "A" element (count, then the elements) to *out.
Status AppendList(const std::vector<Value>& list, int depth, std::string* out) {
  if (depth > kMaxDepth)
    return Status::InvalidArgument("array text: lists nested deeper than " + std::to_string(kMaxDepth));
  if (list.size() > kMaxPart)
    return Status::InvalidArgument("array text: " + std::to_string(list.size()) + " elements in one list");
  out->append(Le16(list.size()));
  for (const Value& v : list) {
    std::string s;
    switch (v.kind()) {
      case Value::Kind::kText:
        VADREL_RETURN_IF_ERROR(AppendElement('C', Utf8ToCp1252(v.text()), out));
        break;
      case Value::Kind::kNumber:
        VADREL_RETURN_IF_ERROR(FiniteNumberText(v.number(), &s));
        VADREL_RETURN_IF_ERROR(AppendElement('N', s, out));
        break;
      case Value::Kind::kDate:
        VADREL_RETURN_IF_ERROR(AppendElement('D', v.date().ToDmyPadded(), out));
        break;
      case Value::Kind::kDateTime:
        VADREL_RETURN_IF_ERROR(FiniteNumberText(v.date_time(), &s));
        VADREL_RETURN_IF_ERROR(AppendElement('T', s, out));
        break;
      case Value::Kind::kLogical:
        VADREL_RETURN_IF_ERROR(AppendElement('L', v.logical() ? ".T." : ".F.", out));
        break;
      case Value::Kind::kNil:
        VADREL_RETURN_IF_ERROR(AppendElement('U', "", out));
        break;
      case Value::Kind::kList:
        VADREL_RETURN_IF_ERROR(AppendList(v.list(), depth + 1, &s));
        VADREL_RETURN_IF_ERROR(AppendElement('A', s, out));
        break;
    }
  }
  return Status::Ok();
}

class Decoder {
 public:
  explicit Decoder(std::string bytes) : bytes_(std::move(bytes)) {}

  Status Decode(std::vector<Value>* out) {
    if (bytes_.size() < 3 || bytes_[0] != 'A')
      return Error(0, "does not begin with \"A\" and a length");
    const int len = Int16(1);
    if (len < 0 || 3 + static_cast<size_t>(len) != bytes_.size()) {
      return Error(1, "the length " + std::to_string(len) + " does not match the " +
                          std::to_string(bytes_.size()) + " bytes of the text");
    }
    return List(3, bytes_.size(), 1, out);
  }

 private:
  int Int16(size_t at) const { return static_cast<int16_t>(GetLe16(Bytes(bytes_), at)); }

  static Status Error(size_t at, const std::string& what) {
    return Status::InvalidArgument("array text: at offset " + std::to_string(at) + ": " + what);
  }

  // Reads the list whose count and elements fill bytes [begin, end).
  Status List(size_t begin, size_t end, int depth, std::vector<Value>* out) {
    if (depth > kMaxDepth) return Error(begin, "lists nested deeper than " + std::to_string(kMaxDepth));
    if (end - begin < 2) return Error(begin, "a list too short for its element count");
    const int count = Int16(begin);
    if (count < 0) return Error(begin, "a negative element count");
    size_t pos = begin + 2;
    for (int i = 0; i < count; ++i) {
      if (end - pos < 3) return Error(pos, "element " + std::to_string(i + 1) + " runs past its list");
      const char letter = bytes_[pos];
      const int len = Int16(pos + 1);
      if (len < 0 || static_cast<size_t>(len) > end - pos - 3)
        return Error(pos, "element " + std::to_string(i + 1) + " runs past its list");
      const size_t at = pos + 3;
      const std::string_view content = std::string_view(bytes_).substr(at, static_cast<size_t>(len));
      Value v;
      VADREL_RETURN_IF_ERROR(Element(letter, at, content, depth, &v));
      out->push_back(std::move(v));
      pos = at + static_cast<size_t>(len);
    }
    if (pos != end) return Error(pos, std::to_string(end - pos) + " bytes left over after the elements");
    return Status::Ok();
  }

  Status Element(char letter, size_t at, std::string_view content, int depth, Value* v) {
    switch (letter) {
      case 'C': *v = Value::Text(Cp1252ToUtf8(content)); return Status::Ok();
      case 'N':
      case 'T': {
        double n = 0;
        if (!ParseDecimal(Trim(content), &n))
          return Error(at, "\"" + Cp1252ToUtf8(content) + "\" is not a number");
        *v = letter == 'N' ? Value::Number(n) : Value::DateTime(n);
        return Status::Ok();
      }
      case 'D': {
        std::optional<Date> d = Date::ParseDmy(content);
        if (!d) return Error(at, "\"" + Cp1252ToUtf8(content) + "\" is not a date");
        *v = Value::FromDate(*d);
        return Status::Ok();
      }
      case 'L': *v = Value::Logical(content == ".T."); return Status::Ok();
      case 'U':
        if (!content.empty()) return Error(at, "a nil element with content");
        *v = Value();
        return Status::Ok();
      case 'A': {
        std::vector<Value> items;
        VADREL_RETURN_IF_ERROR(List(at, at + content.size(), depth + 1, &items));
        *v = Value::List(std::move(items));
        return Status::Ok();
      }
      default: break;
    }
    return Error(at - 3, "unknown element letter 0x" + Hex(letter));
  }

  // Optional minus, digits, optional point and digits; no exponent, no
  // "inf" or "nan".
  static bool ParseDecimal(std::string_view s, double* n) {
    if (s.empty()) return false;
    for (char c : s) {
      if (!(c == '-' || c == '.' || (c >= '0' && c <= '9'))) return false;
    }
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), *n, std::chars_format::fixed);
    return ec == std::errc() && end == s.data() + s.size();
  }

  static std::string Hex(char c) {
    static const char kDigits[] = "0123456789ABCDEF";
    const auto b = static_cast<unsigned char>(c);
    return {kDigits[b >> 4], kDigits[b & 15]};
  }

  std::string bytes_;
};

}  // namespace

Status EncodeArrayText(const std::vector<Value>& list, std::string* out) {
  std::string body;
  VADREL_RETURN_IF_ERROR(AppendList(list, 1, &body));
  std::string bytes;
  VADREL_RETURN_IF_ERROR(AppendElement('A', body, &bytes));
  *out = Cp1252ToUtf8(bytes);
  return Status::Ok();
}

std::string EncodeArrayText(const std::vector<Value>& list) {
  std::string out;
  if (!EncodeArrayText(list, &out).ok()) return std::string();
  return out;
}

Status DecodeArrayText(std::string_view text, std::vector<Value>* out) {
  if (text.empty()) {
    out->clear();
    return Status::Ok();
  }
  std::vector<Value> items;
  VADREL_RETURN_IF_ERROR(Decoder(Utf8ToCp1252(text)).Decode(&items));
  *out = std::move(items);
  return Status::Ok();
}

}  // namespace vadrel::store
