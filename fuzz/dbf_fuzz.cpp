// libFuzzer target for the table reader: each input is a .dbf file served
// from memory and put through the checks of dbf_check.h.

#include <cstdio>
#include <cstdlib>

#include "dbf_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string broken =
      vadrel::fuzz::CheckDbfBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!broken.empty()) {
    std::fprintf(stderr, "dbf_fuzz: %s\n", broken.c_str());
    std::abort();
  }
  return 0;
}
