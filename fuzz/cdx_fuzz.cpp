// libFuzzer target for the index reader: each input is a .cdx file served
// from memory and put through the checks of cdx_check.h.

#include <cstdio>
#include <cstdlib>

#include "cdx_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string broken =
      vadrel::fuzz::CheckCdxBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!broken.empty()) {
    std::fprintf(stderr, "cdx_fuzz: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
