// The checks notaries expect on the parties' tax and population registry
// keys (RFC and CURP): length, pattern, date and check digit, by the
// public algorithms. A bad key is marked and explained, never refused: a
// notary may have to type a document as it stands.
#pragma once

#include <string>
#include <string_view>

namespace vadrel::app {

// What is wrong with an RFC as typed, or "" when nothing is (a blank RFC
// included). Blanks around it do not count; lower case is read as upper.
// Persons: four letters, the birth date yymmdd, two characters and the
// check digit (13 in all); companies: three letters, the date of
// incorporation, the homoclave (12). The generic RFCs XAXX010101000 and
// XEXX010101000 pass.
std::string RfcProblem(std::string_view text);

// The check digit an RFC's first characters call for ('0'-'9' or 'A');
// body is the RFC without its last character (11 or 12 characters).
char RfcCheckDigit(std::string_view body);

// What is wrong with a CURP as typed, or "" when nothing is: 18 characters
// (four letters, the birth date, H or M, the state, three consonants, the
// differentiator and the check digit).
std::string CurpProblem(std::string_view text);

// The check digit of the first 17 characters of a CURP.
char CurpCheckDigit(std::string_view body);

}  // namespace vadrel::app
