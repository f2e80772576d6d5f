// Array text: the byte layout of lists packed into one text, round trips of
// dates, numbers and nested lists, and the refusal of malformed texts.

#include "core/store/array_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/base/text.h"

namespace vadrel::store {
namespace {

using namespace std::string_literals;

// Texts, numbers, dates (one empty) and a logical, as the layout's bytes in
// Windows-1252 ("ñ" is 0xF1): "A", length 47, count 5, then the elements.
const std::string kFlat =
    "A" "\x2F\x00" "\x05\x00"
    "C" "\x03\x00" "A\xF1o"
    "N" "\x04\x00" "12.5"
    "D" "\x0A\x00" "01/02/2012"
    "L" "\x03\x00" ".T."
    "D" "\x0A\x00" "  /  /    "s;

std::vector<Value> FlatList() {
  return {Value::Text("Año"), Value::Number(12.5), Value::FromDate(Date::FromYmd(2012, 2, 1)),
          Value::Logical(true), Value::FromDate(Date())};
}

// {{1}, "x"}: the inner list's "A" is the element letter and its length
// field (6) the element length; its content is its count and its element.
const std::string kNested =
    "A" "\x0F\x00" "\x02\x00"
    "A" "\x06\x00" "\x01\x00" "N" "\x01\x00" "1"
    "C" "\x01\x00" "x"s;

std::vector<Value> NestedList() {
  return {Value::List({Value::Number(1)}), Value::Text("x")};
}

const std::string kEmptyList = "A" "\x02\x00" "\x00\x00"s;

TEST(ArrayTextTest, HandBuiltLayoutsBothWays) {
  struct Case {
    const char* what;
    std::vector<Value> list;
    std::string bytes;
  };
  const Case cases[] = {
      {"flat", FlatList(), kFlat},
      {"nested", NestedList(), kNested},
      {"empty list", {}, kEmptyList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The text is the UTF-8 form of the layout's bytes.
    EXPECT_EQ(Cp1252ToUtf8(c.bytes), EncodeArrayText(c.list));
    std::vector<Value> back;
    ASSERT_TRUE(DecodeArrayText(Cp1252ToUtf8(c.bytes), &back).ok());
    EXPECT_EQ(c.list, back);
  }
}

TEST(ArrayTextTest, EmptyTextIsAnEmptyList) {
  std::vector<Value> out = {Value::Number(1)};
  ASSERT_TRUE(DecodeArrayText("", &out).ok());
  EXPECT_TRUE(out.empty());
}

TEST(ArrayTextTest, TwentyDatesWithAnEmptyOneComeBack) {
  std::vector<Value> dates;
  for (int i = 0; i < 20; ++i)
    dates.push_back(Value::FromDate(i == 7 ? Date() : Date::FromYmd(1990 + i, 1 + i % 12, 1 + i)));
  const std::string text = EncodeArrayText(dates);
  EXPECT_NE(std::string::npos, text.find("D\x0A"s + '\0' + "  /  /    "));
  EXPECT_NE(std::string::npos, text.find("D\x0A"s + '\0' + "01/01/1990"));
  std::vector<Value> back;
  ASSERT_TRUE(DecodeArrayText(text, &back).ok());
  EXPECT_EQ(dates, back);
  EXPECT_TRUE(back[7].is_date());
  EXPECT_TRUE(back[7].date().IsEmpty());
}

TEST(ArrayTextTest, NumbersComeBackAsTheSameDoubleWrittenWithoutExponent) {
  const double numbers[] = {0.1234567, 1234567.1234567, 113.5937562, -0.5, 1e20, 1e-7, 0.1 + 0.2,
                            -0.0, 123456789012.34, 2012};
  for (double n : numbers) {
    std::string text;
    ASSERT_TRUE(EncodeArrayText({Value::Number(n)}, &text).ok());
    const std::string bytes = Utf8ToCp1252(text);
    const std::string content = bytes.substr(8);  // "A", 2, count 2, "N", 2
    EXPECT_EQ(NumberText(n), content);
    EXPECT_EQ(std::string::npos, content.find_first_of("eE "));
    std::vector<Value> back;
    ASSERT_TRUE(DecodeArrayText(text, &back).ok());
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ(n, back[0].number()) << content;
    EXPECT_EQ(std::signbit(n), std::signbit(back[0].number())) << content;
  }
}

TEST(ArrayTextTest, EveryKindRoundTripsIncludingNilAndDateWithTime) {
  const std::vector<Value> list = {
      Value(),
      Value::DateTime(2451545.25),
      Value::Text(""),
      Value::Text("€ uno\tdos ñ"),
      Value::Logical(false),
      Value::List({}),
      Value::List({Value::List({Value::List({Value::FromDate(Date::FromYmd(2011, 12, 31))})}),
                   Value::Number(-3)}),
  };
  std::string text;
  ASSERT_TRUE(EncodeArrayText(list, &text).ok());
  std::vector<Value> back;
  ASSERT_TRUE(DecodeArrayText(text, &back).ok());
  EXPECT_EQ(list, back);
}

TEST(ArrayTextTest, TextsAreWindows1252Inside) {
  // "€" is one byte (0x80); a character Windows-1252 lacks becomes '?'.
  const std::string bytes = Utf8ToCp1252(EncodeArrayText({Value::Text("€Ω")}));
  EXPECT_EQ("A" "\x07\x00" "\x01\x00" "C" "\x02\x00" "\x80?"s, bytes);
}

TEST(ArrayTextTest, LenientReadingOfNumbersDatesAndLogicals) {
  struct Case {
    std::string element;
    Value expected;
  };
  const Case cases[] = {
      {"N" "\x07\x00" " 12.50 "s, Value::Number(12.5)},
      {"N" "\x03\x00" "-.5"s, Value::Number(-0.5)},
      {"N" "\x02\x00" "7."s, Value::Number(7)},
      {"L" "\x03\x00" ".X."s, Value::Logical(false)},
      {"L" "\x03\x00" ".t."s, Value::Logical(false)},
      {"L" "\x00\x00"s, Value::Logical(false)},
      {"D" "\x00\x00"s, Value::FromDate(Date())},
  };
  for (const Case& c : cases) {
    const std::string bytes = "A"s + static_cast<char>(c.element.size() + 2) + '\0' + "\x01\x00"s + c.element;
    std::vector<Value> back;
    ASSERT_TRUE(DecodeArrayText(Cp1252ToUtf8(bytes), &back).ok()) << c.element;
    EXPECT_EQ(std::vector<Value>{c.expected}, back) << c.element;
  }
}

// Lists nested depth deep, the outer one counted.
std::string NestedBytes(int depth) {
  std::string content = "\x00\x00"s;
  for (int i = 1; i < depth; ++i) {
    std::string inner = "\x01\x00"s + "A" + static_cast<char>(content.size()) + '\0' + content;
    content = inner;
  }
  return "A"s + static_cast<char>(content.size()) + '\0' + content;
}

// A top-level list with a correct outer length around count and elements.
std::string ListOf(char count, const std::string& elements) {
  return "A"s + static_cast<char>(elements.size() + 2) + '\0' + count + '\0' + elements;
}

TEST(ArrayTextTest, MalformedTextsAreRefusedAndLeaveTheListAlone) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"not a list", "X" "\x02\x00" "\x00\x00"s},
      {"plain text", "hola"s},
      {"too short", "A" "\x02"s},
      {"length larger than the text", "A" "\x03\x00" "\x00\x00"s},
      {"length smaller than the text", "A" "\x02\x00" "\x00\x00" "C"s},
      {"count with no elements", ListOf(1, "")},
      {"negative count", "A" "\x02\x00" "\xFF\xFF"s},
      {"element past its list", ListOf(1, "N" "\x05\x00" "1"s)},
      {"negative element length", ListOf(1, "N" "\xFF\xFF"s)},
      {"bytes left over", ListOf(1, "N" "\x01\x00" "1" "Z"s)},
      {"fewer elements than counted", ListOf(2, "N" "\x01\x00" "1"s)},
      {"exponent", ListOf(1, "N" "\x03\x00" "1e5"s)},
      {"inf", ListOf(1, "N" "\x03\x00" "inf"s)},
      {"comma", ListOf(1, "N" "\x03\x00" "1,5"s)},
      {"two points", ListOf(1, "N" "\x05\x00" "1.2.3"s)},
      {"empty number", ListOf(1, "N" "\x00\x00"s)},
      {"no such day", ListOf(1, "D" "\x0A\x00" "31/02/2012"s)},
      {"short date", ListOf(1, "D" "\x08\x00" "1/2/2012"s)},
      {"unknown letter", ListOf(1, "Q" "\x00\x00"s)},
      {"nil with content", ListOf(1, "U" "\x01\x00" "x"s)},
      {"inner list with bytes over", ListOf(1, "A" "\x03\x00" "\x00\x00" "x"s)},
      {"inner list short of its count", ListOf(1, "A" "\x02\x00" "\x01\x00"s)},
      {"inner list without its count", ListOf(1, "A" "\x00\x00"s)},
      {"33 levels", NestedBytes(33)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Value> out = {Value::Text("keep")};
    Status st = DecodeArrayText(Cp1252ToUtf8(c.bytes), &out);
    EXPECT_TRUE(st.IsInvalidArgument()) << st.ToString();
    EXPECT_NE(std::string::npos, st.message().find("array text")) << st.message();
    EXPECT_EQ(std::vector<Value>{Value::Text("keep")}, out);
  }
  std::vector<Value> out;
  EXPECT_TRUE(DecodeArrayText(Cp1252ToUtf8(NestedBytes(32)), &out).ok());
}

TEST(ArrayTextTest, EncodingRefusesWhatTheLayoutCannotHold) {
  // The whole text's length field is at most 32767: count (2) + letter and
  // length (3) + 32762 bytes of text.
  std::string text;
  EXPECT_TRUE(EncodeArrayText({Value::Text(std::string(32762, 'a'))}, &text).ok());
  EXPECT_EQ(32767 + 3u, Utf8ToCp1252(text).size());
  struct Case {
    const char* what;
    std::vector<Value> list;
  };
  Value deep = Value::List({});
  for (int i = 1; i < 32; ++i) deep = Value::List({deep});  // 32 levels; 33 inside the list
  const Case cases[] = {
      {"whole text too long", {Value::Text(std::string(32763, 'a'))}},
      {"element too long", {Value::Text(std::string(40000, 'a'))}},
      {"two elements too long together", {Value::Text(std::string(20000, 'a')), Value::Text(std::string(20000, 'b'))}},
      {"NaN", {Value::Number(std::nan(""))}},
      {"infinity", {Value::Number(HUGE_VAL)}},
      {"date with time infinite", {Value::DateTime(-HUGE_VAL)}},
      {"too deep", {deep}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string out = "keep";
    EXPECT_TRUE(EncodeArrayText(c.list, &out).IsInvalidArgument());
    EXPECT_EQ("keep", out);
    EXPECT_EQ("", EncodeArrayText(c.list));
  }
}

}  // namespace
}  // namespace vadrel::store
