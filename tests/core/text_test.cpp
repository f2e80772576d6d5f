// Tests for the text helpers: Windows-1252 and OEM 850 to UTF-8, UTF-8 back
// to Windows-1252 with malformed input, trimming, upper-casing with
// accented letters, and the trailing-blank equality of stored texts.

#include "core/base/text.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace vadrel {
namespace {

std::string Byte(int b) { return std::string(1, static_cast<char>(b)); }

TEST(TextCp1252Test, EveryByteRoundTripsThroughUtf8) {
  for (int b = 0; b < 256; ++b) {
    const std::string utf8 = Cp1252ToUtf8(Byte(b));
    EXPECT_EQ(Utf8ToCp1252(utf8), Byte(b)) << "byte " << b;
  }
  std::string all;
  for (int b = 0; b < 256; ++b) all += Byte(b);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(TextCp1252Test, EveryByteHasItsOwnCharacter) {
  std::set<std::string> seen;
  for (int b = 0; b < 256; ++b) seen.insert(Cp1252ToUtf8(Byte(b)));
  EXPECT_EQ(seen.size(), 256u);
}

TEST(TextCp1252Test, ConvertsKnownCharacters) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  };
  const Case cases[] = {
      {"Jos\xe9 Mar\xed" "a N\xfa\xf1" "ez", "José María Núñez"},
      {"\xc1NGEL \xc9RIKA \xcdNDICE \xd3SCAR \xdaLTIMO \xd1O\xd1O",
       "ÁNGEL ÉRIKA ÍNDICE ÓSCAR ÚLTIMO ÑOÑO"},
      {"ping\xfcino PING\xdcINO", "pingüino PINGÜINO"},
      {"\xbf" "Cu\xe1nto? \xa1Ya!", "¿Cuánto? ¡Ya!"},
      {"Enajenaci\xf3n a\xf1o 2012", "Enajenación año 2012"},
      {"P\xe1gina: 1", "Página: 1"},
      {"\x80 100", "€ 100"},
      {"\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8e", "‚ƒ„…†‡ˆ‰Š‹ŒŽ"},
      {"\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9e\x9f", "‘’“”•–—˜™š›œžŸ"},
      {"\xa0\xa7\xb0\xba\xaa\xff", "\xc2\xa0§°ºªÿ"},
      {"\x81\x8d\x8f\x90\x9d", "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},
      {"plain ASCII ~", "plain ASCII ~"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
  }
}

TEST(TextCp1252Test, KeepsEmbeddedZeroBytes) {
  const std::string with_nul("A\0B", 3);
  EXPECT_EQ(Cp1252ToUtf8(with_nul), with_nul);
  EXPECT_EQ(Utf8ToCp1252(with_nul), with_nul);
}

TEST(TextUtf8ToCp1252Test, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  };
  const Case cases[] = {
      {"日本", "??"},
      {"Ā", "?"},                       // U+0100
      {"a😀b", "a?b"},                  // four-byte character
      {"\xc2\x80", "?"},                // U+0080 has no 1252 byte (0x80 is €)
      {"\xc2\x9f", "?"},                // nor U+009F (0x9F is Ÿ)
      {"\xe2\x80\x90", "?"},            // U+2010 hyphen, not the en dash
      {"\xef\xbb\xbf" "A", "?A"},       // a byte-order mark is a character
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

TEST(TextUtf8ToCp1252Test, EachMalformedByteBecomesAQuestionMark) {
  struct Case {
    std::string utf8;
    std::string cp1252;
  };
  const Case cases[] = {
      {"\xc3", "?"},                     // lead byte at the end
      {"\xc3" "A", "?A"},                // lead byte without continuation
      {"A\xe2\x82", "A??"},              // € cut short
      {"\x80", "?"},                     // stray continuation
      {"\xa9" "2012", "?2012"},          // a 1252 byte passed as UTF-8
      {"\xc0\xaf", "??"},                // overlong '/'
      {"\xc1\xbf", "??"},                // overlong
      {"\xe0\x80\xaf", "???"},           // overlong three-byte form
      {"\xf0\x80\x80\xaf", "????"},      // overlong four-byte form
      {"\xed\xa0\x80", "???"},           // UTF-16 surrogate
      {"\xf4\x90\x80\x80", "????"},      // above U+10FFFF
      {"\xf5\x80\x80\x80", "????"},      // lead byte never used
      {"\xff\xfe", "??"},
      {"Jos\xc3\xa9\xc3", "Jos\xe9?"},   // good character, then a broken one
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
}

TEST(TextUtf8ToCp1252Test, LargestValidSequencesAreAccepted) {
  EXPECT_EQ(Utf8ToCp1252("\xf4\x8f\xbf\xbf"), "?");   // U+10FFFF: one character
  EXPECT_EQ(Utf8ToCp1252("\xed\x9f\xbf"), "?");       // U+D7FF
  EXPECT_EQ(Utf8ToCp1252("\xee\x80\x80"), "?");       // U+E000
  EXPECT_EQ(Utf8ToCp1252("\xc3\xbf"), "\xff");        // ÿ
}

TEST(TextCp850Test, ConvertsSpanishLettersAndSigns) {
  struct Case {
    const char* cp850;
    const char* utf8;
  };
  const Case cases[] = {
      {"\xa0\x82\xa1\xa2\xa3\xa4\x81", "áéíóúñü"},
      {"\xb5\x90\xd6\xe0\xe9\xa5\x9a", "ÁÉÍÓÚÑÜ"},
      {"\xa8" "Desea salir?", "¿Desea salir?"},
      {"\xad" "Atenci\xa2n!", "¡Atención!"},
      {"\xa6\xa7\xf8", "ªº°"},
      {"\x80\x87", "Çç"},
      {"\xc4\xb3\xda\xbf\xc0\xd9", "─│┌┐└┘"},
      {"\xcd\xba\xc9\xbb\xc8\xbc", "═║╔╗╚╝"},
      {"\xb0\xb1\xb2\xdb\xfe", "░▒▓█■"},
      {"\x9f\xd5\xf2\xff", "ƒı‗\xc2\xa0"},
      {"ASCII 0-9", "ASCII 0-9"},
  };
  for (const Case& c : cases) EXPECT_EQ(Cp850ToUtf8(c.cp850), c.utf8) << c.utf8;
}

TEST(TextCp850Test, EveryByteHasItsOwnWellFormedCharacter) {
  std::set<std::string> seen;
  for (int b = 0; b < 256; ++b) {
    const std::string utf8 = Cp850ToUtf8(Byte(b));
    seen.insert(utf8);
    if (b >= 0x80) {
      // Each high byte gives exactly one character of 2 or 3 bytes.
      ASSERT_GE(utf8.size(), 2u) << b;
      ASSERT_LE(utf8.size(), 3u) << b;
    }
  }
  EXPECT_EQ(seen.size(), 256u);
}

TEST(TextCp850Test, LettersShareableWithWindows1252SurviveTheTrip) {
  // An OEM message shown by the program and then stored keeps its accents.
  EXPECT_EQ(Utf8ToCp1252(Cp850ToUtf8("Operaci\xa2n concluida \xa8" "A\xa4o?")),
            "Operaci\xf3n concluida \xbf" "A\xf1o?");
}

TEST(TextEqualsTest, IgnoresOnlyTrailingSpaces) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {
      {"ABC", "ABC", true},
      {"ABC", "ABC  ", true},
      {"ABC  ", "ABC", true},
      {"ABC ", "ABC   ", true},
      {"", "", true},
      {"", "   ", true},
      {"AB", "ABC", false},
      {"ABC", "AB", false},
      {"", "A", false},
      {" ABC", "ABC", false},
      {"ABC", "abc", false},
      {"AB C", "AB", false},
      {"ABC\t", "ABC", false},
      {"José ", "José", true},
      {"José", "Jose", false},
      {"SoloTerrenoSin", "SoloTerrenoSin      ", true},
      {"SoloTerrenoSin", "SoloTerrenoCon", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextEquals(c.a, c.b), c.equal) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
}

TEST(TextTrimTest, RemovesSpacesOnTheChosenSide) {
  struct Case {
    const char* in;
    const char* left;
    const char* right;
    const char* both;
  };
  const Case cases[] = {
      {"  ab c  ", "ab c  ", "  ab c", "ab c"},
      {"abc", "abc", "abc", "abc"},
      {"", "", "", ""},
      {"    ", "", "", ""},
      {" x", "x", " x", "x"},
      {"x ", "x ", "x", "x"},
      {"\tx\t", "\tx\t", "\tx\t", "\tx\t"},
      {" Núñez ", "Núñez ", " Núñez", "Núñez"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrimLeft(c.in), c.left) << '"' << c.in << '"';
    EXPECT_EQ(TrimRight(c.in), c.right) << '"' << c.in << '"';
    EXPECT_EQ(Trim(c.in), c.both) << '"' << c.in << '"';
  }
}

TEST(TextUpperTest, AsciiLeavesOtherBytesAlone) {
  EXPECT_EQ(ToUpperAscii("abc xyz 09 @[`{"), "ABC XYZ 09 @[`{");
  EXPECT_EQ(ToUpperAscii("año"), "AñO");
  EXPECT_EQ(ToUpperAscii("a\xf1o"), "A\xf1O");  // Windows-1252 too
}

TEST(TextUpperTest, SpanishLettersAreUpperCased) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"josé maría núñez", "JOSÉ MARÍA NÚÑEZ"},
      {"ángel érika índice óscar último", "ÁNGEL ÉRIKA ÍNDICE ÓSCAR ÚLTIMO"},
      {"pingüino", "PINGÜINO"},
      {"ÁÉÍÓÚÜÑ ABC", "ÁÉÍÓÚÜÑ ABC"},
      {"¿año? ¡sí!", "¿AÑO? ¡SÍ!"},
      {"àçêëõøþ", "ÀÇÊËÕØÞ"},
      {"ÿšœž", "ŸŠŒŽ"},
      {"straße", "STRAßE"},
      {"÷ € 5", "÷ € 5"},
      {"a\xc3", "A\xc3"},        // a broken sequence is copied as it is
      {"\xe9xito", "\xe9XITO"},  // a Windows-1252 byte is not UTF-8
  };
  for (const Case& c : cases) EXPECT_EQ(ToUpperEs(c.in), c.out) << c.in;
}

TEST(TextUpperTest, UpperCaseStaysInsideWindows1252) {
  // The result of ToUpperEs must still be storable in the tables.
  for (int b = 0; b < 256; ++b) {
    const std::string upper = ToUpperEs(Cp1252ToUtf8(Byte(b)));
    const std::string stored = Utf8ToCp1252(upper);
    ASSERT_EQ(stored.size(), 1u) << b;
    if (b != '?') {
      EXPECT_NE(stored, "?") << b;
    }
  }
}

}  // namespace
}  // namespace vadrel
