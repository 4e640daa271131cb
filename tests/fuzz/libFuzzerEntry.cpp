/*
 * Passes each libFuzzer input to fuzzOne as a view, without copying.
 */
#include <cstdint>

#include "target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzOne({reinterpret_cast<const char*>(data), size});
  return 0;
}
