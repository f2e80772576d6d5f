// Array text: a list of values packed into one text, so that per-row lists
// (the improvement rows of a sale) can be saved as a text value of a saved
// calculation and turned back into a list after reopening it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/base/status.h"
#include "core/store/value.h"

namespace vadrel::store {

// Layout, in the Windows-1252 bytes that the saved file holds:
//   "A", int16 (2 + size of the element part), int16 element count, elements;
// each element is a type letter, an int16 content length L and L bytes:
//   C the text; N the number as NumberText (no exponent, shortest form);
//   D dd/mm/yyyy, or "  /  /    " for the empty date; L ".T." or ".F.";
//   A a nested list: its own "A" is the letter and its first length field
//     is L, so the content is its count and its elements.
// Two letters of our own keep every kind: U (length 0) for nil, and T for a
// date with time, as the NumberText of its Julian day with fraction.
// All int16 are little-endian and signed, so no part may reach 32768 bytes.
//
// Because the store keeps texts in UTF-8 and a saved file converts them to
// Windows-1252, the returned text is the UTF-8 form (Cp1252ToUtf8) of the
// layout's bytes; a save then writes those very bytes, lengths included.
// Text elements are converted to Windows-1252 first ('?' for characters it
// lacks). InvalidArgument, with *out unchanged, when a length does not fit
// in 16 bits or a number is not finite.
Status EncodeArrayText(const std::vector<Value>& list, std::string* out);

// The same for lists known to fit (a few hundred short rows); a list that
// does not fit gives "" (which decodes to an empty list).
std::string EncodeArrayText(const std::vector<Value>& list);

// Reads an array text back (first converted with Utf8ToCp1252). An empty
// text gives a list of 0 elements. Text that does not follow the layout
// exactly (wrong letter, a length running past its list or leaving bytes
// over, a bad number or date, nesting deeper than 32) gives InvalidArgument
// naming the byte offset, and leaves *out unchanged. A logical is true
// exactly when its content is ".T.".
Status DecodeArrayText(std::string_view text, std::vector<Value>* out);

}  // namespace vadrel::store
