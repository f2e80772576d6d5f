// Fixed-width integers and byte runs in file-format buffers: little- and
// big-endian get/put on bounded spans. An access outside the buffer is a
// programming error: it asserts, and in release reads 0 / writes nothing.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vadrel {

inline bool InBounds(size_t size, size_t at, size_t width) { return at <= size && width <= size - at; }

inline uint64_t GetLe(std::span<const uint8_t> buf, size_t at, size_t width) {
  if (width > 8 || !InBounds(buf.size(), at, width)) {
    assert(false && "read outside the buffer");
    return 0;
  }
  uint64_t v = 0;
  for (size_t i = width; i-- > 0;) v = (v << 8) | buf[at + i];
  return v;
}
inline uint16_t GetLe16(std::span<const uint8_t> buf, size_t at) {
  return static_cast<uint16_t>(GetLe(buf, at, 2));
}
inline uint32_t GetLe32(std::span<const uint8_t> buf, size_t at) {
  return static_cast<uint32_t>(GetLe(buf, at, 4));
}
inline uint32_t GetBe32(std::span<const uint8_t> buf, size_t at) {
  if (!InBounds(buf.size(), at, 4)) {
    assert(false && "read outside the buffer");
    return 0;
  }
  return (uint32_t{buf[at]} << 24) | (uint32_t{buf[at + 1]} << 16) | (uint32_t{buf[at + 2]} << 8) |
         uint32_t{buf[at + 3]};
}

inline void PutLe(std::span<uint8_t> buf, size_t at, size_t width, uint64_t v) {
  if (width > 8 || !InBounds(buf.size(), at, width)) {
    assert(false && "write outside the buffer");
    return;
  }
  for (size_t i = 0; i < width; ++i, v >>= 8) buf[at + i] = static_cast<uint8_t>(v & 0xFF);
}
inline void PutLe16(std::span<uint8_t> buf, size_t at, uint16_t v) { PutLe(buf, at, 2, v); }
inline void PutLe32(std::span<uint8_t> buf, size_t at, uint32_t v) { PutLe(buf, at, 4, v); }
inline void PutBe32(std::span<uint8_t> buf, size_t at, uint32_t v) {
  if (!InBounds(buf.size(), at, 4)) {
    assert(false && "write outside the buffer");
    return;
  }
  for (size_t i = 0; i < 4; ++i) buf[at + i] = static_cast<uint8_t>((v >> (24 - 8 * i)) & 0xFF);
}
inline void PutBytes(std::span<uint8_t> buf, size_t at, std::string_view bytes) {
  if (!InBounds(buf.size(), at, bytes.size())) {
    assert(false && "write outside the buffer");
    return;
  }
  for (size_t i = 0; i < bytes.size(); ++i) buf[at + i] = static_cast<uint8_t>(bytes[i]);
}
inline std::string GetBytes(std::span<const uint8_t> buf, size_t at, size_t n) {
  if (!InBounds(buf.size(), at, n)) {
    assert(false && "read outside the buffer");
    return std::string();
  }
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(buf[at + i]);
  return s;
}

// The same on char buffers, for callers that hold std::string bytes.
inline std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}
inline std::span<uint8_t> MutableBytes(std::string& s) {
  return {reinterpret_cast<uint8_t*>(s.data()), s.size()};
}

}  // namespace vadrel
