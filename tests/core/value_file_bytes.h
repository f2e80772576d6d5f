// Builders of value-file records from the byte layout, for tests that write
// saved calculation files by hand.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace vadrel::testing {

// A record header: name padded with 0 to 11 bytes, type code at 11, bytes
// 16 and 17, zeros elsewhere.
inline std::string Header(std::string_view name, unsigned code, unsigned low, unsigned high) {
  std::string h(32, '\0');
  h.replace(0, name.size(), name);
  h[11] = static_cast<char>(code);
  h[16] = static_cast<char>(low);
  h[17] = static_cast<char>(high);
  return h;
}

// A little-endian double.
inline std::string Le64(double d) {
  const auto u = std::bit_cast<uint64_t>(d);
  std::string b(8, '\0');
  for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
  return b;
}

// A whole text record: header, the Windows-1252 bytes and the 0 terminator.
inline std::string TextRecord(std::string_view name, const std::string& cp1252) {
  const auto len = static_cast<unsigned>(cp1252.size() + 1);
  return Header(name, 0xC3, len & 0xFF, len >> 8) + cp1252 + '\0';
}

}  // namespace vadrel::testing
