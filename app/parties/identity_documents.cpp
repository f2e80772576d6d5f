// RFC and CURP checks over the text as typed (Windows-1252, where the
// letter Ñ is one byte).

#include "app/parties/identity_documents.h"

#include <array>
#include <cstdint>

#include "core/base/text.h"

namespace vadrel::app {
namespace {

constexpr unsigned char kEnie = 0xD1;       // Ñ
constexpr unsigned char kEnieLower = 0xF1;  // ñ

// Upper case, without the blanks around it.
std::string Normalized(std::string_view utf8) {
  std::string text = Utf8ToCp1252(utf8);
  size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  for (char& c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') c = static_cast<char>(u - 'a' + 'A');
    if (u == kEnieLower) c = static_cast<char>(kEnie);
  }
  return text;
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) == kEnie; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || IsDigit(c); }

// yymmdd: a real day (29 February in years divisible by four, as a
// two-digit year cannot tell the century).
bool ValidDate(std::string_view d) {
  for (char c : d) {
    if (!IsDigit(c)) return false;
  }
  const int yy = (d[0] - '0') * 10 + (d[1] - '0');
  const int mm = (d[2] - '0') * 10 + (d[3] - '0');
  const int dd = (d[4] - '0') * 10 + (d[5] - '0');
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mm < 1 || mm > 12 || dd < 1 || dd > kDays[static_cast<size_t>(mm - 1)]) return false;
  return !(mm == 2 && dd == 29 && yy % 4 != 0);
}

// The values of the RFC check: digits, A-N, &, O-Z, blank, Ñ.
int RfcValue(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (IsDigit(c)) return u - '0';
  if (u >= 'A' && u <= 'N') return u - 'A' + 10;
  if (u == '&') return 24;
  if (u >= 'O' && u <= 'Z') return u - 'O' + 25;
  if (u == ' ') return 37;
  if (u == kEnie) return 38;
  return 0;
}

// The values of the CURP check: digits, A-N, Ñ, O-Z.
int CurpValue(char c) {
  const auto u = static_cast<unsigned char>(c);
  if (IsDigit(c)) return u - '0';
  if (u >= 'A' && u <= 'N') return u - 'A' + 10;
  if (u == kEnie) return 24;
  if (u >= 'O' && u <= 'Z') return u - 'O' + 25;
  return 0;
}

bool IsConsonant(char c) {
  return c >= 'A' && c <= 'Z' && c != 'A' && c != 'E' && c != 'I' && c != 'O' && c != 'U';
}

constexpr std::array<const char*, 33> kStates = {"AS", "BC", "BS", "CC", "CL", "CM", "CS", "CH", "DF", "DG", "GT",
                                                 "GR", "HG", "JC", "MC", "MN", "MS", "NT", "NL", "OC", "PL", "QT",
                                                 "QR", "SP", "SL", "SR", "TC", "TS", "TL", "VZ", "YN", "ZS", "NE"};

}  // namespace

char RfcCheckDigit(std::string_view body) {
  // A company's RFC is one letter shorter: a blank in front evens them.
  const std::string padded = body.size() == 11 ? " " + std::string(body) : std::string(body);
  int sum = 0;
  for (size_t i = 0; i < 12 && i < padded.size(); ++i) sum += RfcValue(padded[i]) * static_cast<int>(13 - i);
  const int rest = sum % 11;
  if (rest == 0) return '0';
  const int digit = 11 - rest;
  return digit == 10 ? 'A' : static_cast<char>('0' + digit);
}

std::string RfcProblem(std::string_view text) {
  const std::string rfc = Normalized(text);
  // The generic RFCs of the general public and of foreigners carry no check
  // digit of their own.
  if (rfc.empty() || rfc == "XAXX010101000" || rfc == "XEXX010101000") return "";
  if (rfc.size() != 12 && rfc.size() != 13) {
    return "El RFC lleva 13 caracteres (persona fisica) o 12 (persona moral); este tiene " +
           std::to_string(rfc.size());
  }
  const size_t letters = rfc.size() - 9;
  for (size_t i = 0; i < letters; ++i) {
    if (!IsLetter(rfc[i]) && rfc[i] != '&') {
      return letters == 4 ? "El RFC de persona fisica empieza con cuatro letras"
                          : "El RFC de persona moral empieza con tres letras";
    }
  }
  if (!ValidDate(std::string_view(rfc).substr(letters, 6))) return "La fecha del RFC (aammdd) no es valida";
  const std::string_view homoclave = std::string_view(rfc).substr(letters + 6);
  if (!IsLetterOrDigit(homoclave[0]) || !IsLetterOrDigit(homoclave[1]) ||
      !(IsDigit(homoclave[2]) || homoclave[2] == 'A')) {
    return "La homoclave del RFC lleva dos letras o numeros y un digito verificador (0-9 o A)";
  }
  const char expected = RfcCheckDigit(std::string_view(rfc).substr(0, rfc.size() - 1));
  if (homoclave[2] != expected) return std::string("El digito verificador del RFC deberia ser ") + expected;
  return "";
}

char CurpCheckDigit(std::string_view body) {
  int sum = 0;
  for (size_t i = 0; i < 17 && i < body.size(); ++i) sum += CurpValue(body[i]) * static_cast<int>(18 - i);
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::string CurpProblem(std::string_view text) {
  const std::string curp = Normalized(text);
  if (curp.empty()) return "";
  if (curp.size() != 18) return "La CURP lleva 18 caracteres; esta tiene " + std::to_string(curp.size());
  for (size_t i = 0; i < 4; ++i) {
    if (curp[i] < 'A' || curp[i] > 'Z') return "La CURP empieza con cuatro letras";
  }
  if (!ValidDate(std::string_view(curp).substr(4, 6))) return "La fecha de la CURP (aammdd) no es valida";
  if (curp[10] != 'H' && curp[10] != 'M' && curp[10] != 'X') return "El sexo de la CURP es H, M o X";
  bool state = false;
  for (const char* s : kStates) state = state || curp.compare(11, 2, s) == 0;
  if (!state) return "La entidad de nacimiento de la CURP (" + curp.substr(11, 2) + ") no existe";
  for (size_t i = 13; i < 16; ++i) {
    if (!IsConsonant(curp[i])) return "Los caracteres 14 a 16 de la CURP son consonantes";
  }
  if (!IsLetterOrDigit(curp[16])) return "El caracter 17 de la CURP es una letra o un numero";
  if (!IsDigit(curp[17])) return "El digito verificador de la CURP es un numero";
  const char expected = CurpCheckDigit(std::string_view(curp).substr(0, 17));
  if (curp[17] != expected) return std::string("El digito verificador de la CURP deberia ser ") + expected;
  return "";
}

}  // namespace vadrel::app
