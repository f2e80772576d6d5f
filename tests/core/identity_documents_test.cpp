// RFC and CURP checks: good keys of persons and companies, and each kind of
// fault explained. The check digits were worked out by hand from the public
// algorithms (weights 13..2 modulo 11 for the RFC, 18..2 modulo 10 for the
// CURP).

#include "app/parties/identity_documents.h"

#include <gtest/gtest.h>

namespace vadrel::app {
namespace {

TEST(IdentityDocumentsTest, Rfc) {
  struct Case {
    const char* rfc;
    const char* problem;
  };
  const Case cases[] = {
      // G16·13 + O25·12 + D13·11 + E14·10 + 5·9 + 6·8 + 1·7 + 2·6 + 3·5 + 1·4
      // + G16·3 + R28·2 = 1026; 1026 mod 11 = 3; 11 - 3 = 8.
      {"GODE561231GR8", ""},
      {"  gode561231gr8  ", ""},  // blanks around and lower case
      {"", ""},
      {"XAXX010101000", ""},
      {"XEXX010101000", ""},
      // A company: a blank (37) in front; 37·13 + A10·12 + B11·11 + C12·10 +
      // 6·9 + 8·8 + 0·7 + 5·6 + 2·5 + 4·4 + P26·3 + 7·2 = 1108; 1108 mod 11
      // = 8; 11 - 8 = 3.
      {"ABC680524P73", ""},
      // Ñ counts 38: 37·13 + M22·12 + U31·11 + Ñ38·10 + ... ends in 3.
      {"MUÑO800101AB3", ""},
      {"GODE561231GR9", "El digito verificador del RFC deberia ser 8"},
      // A person's RFC one character short reads as a company's: "E56123" is no date.
      {"GODE561231GR", "La fecha del RFC (aammdd) no es valida"},
      {"GODE561231G", "El RFC lleva 13 caracteres (persona fisica) o 12 (persona moral); este tiene 11"},
      {"GOD1561231GR8", "El RFC de persona fisica empieza con cuatro letras"},
      {"AB1680524P73", "El RFC de persona moral empieza con tres letras"},
      {"GODE561331GR8", "La fecha del RFC (aammdd) no es valida"},
      {"GODE610229GR8", "La fecha del RFC (aammdd) no es valida"},  // 1961 had no 29 February
      {"GODE561231G-8", "La homoclave del RFC lleva dos letras o numeros y un digito verificador (0-9 o A)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.problem, RfcProblem(c.rfc)) << c.rfc;
  EXPECT_EQ('8', RfcCheckDigit("GODE561231GR"));
  EXPECT_EQ('3', RfcCheckDigit("ABC680524P7"));
}

TEST(IdentityDocumentsTest, Curp) {
  struct Case {
    const char* curp;
    const char* problem;
  };
  const Case cases[] = {
      // H17·18 + E14·17 + G16·16 + G16·15 + 5·14 + 6·13 + 0·12 + 4·11 + 2·10
      // + 7·9 + M22·8 + V32·7 + Z36·6 + R28·5 + R28·4 + L21·3 + 0·2 = 2246;
      // (10 - 6) mod 10 = 4.
      {"HEGG560427MVZRRL04", ""},
      {"hegg560427mvzrrl04", ""},
      {"", ""},
      {"HEGG560427MVZRRL05", "El digito verificador de la CURP deberia ser 4"},
      {"HEGG560427MVZRRL0", "La CURP lleva 18 caracteres; esta tiene 17"},
      {"HEG1560427MVZRRL04", "La CURP empieza con cuatro letras"},
      {"HEGG561327MVZRRL04", "La fecha de la CURP (aammdd) no es valida"},
      {"HEGG560427QVZRRL04", "El sexo de la CURP es H, M o X"},
      {"HEGG560427MXXRRL04", "La entidad de nacimiento de la CURP (XX) no existe"},
      {"HEGG560427MVZARL04", "Los caracteres 14 a 16 de la CURP son consonantes"},
      {"HEGG560427MVZRRL-4", "El caracter 17 de la CURP es una letra o un numero"},
      {"HEGG560427MVZRRL0A", "El digito verificador de la CURP es un numero"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.problem, CurpProblem(c.curp)) << c.curp;
}

}  // namespace
}  // namespace vadrel::app
