// Binary form streams read with the reader's shortcut for a class's next
// property and with plain lookups by name: any difference is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "Forms.h"
#include "PropertyOrder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (ReadBack(input, false) != ReadBack(input, true)) {
    std::fputs("the property shortcut read otherwise than the plain lookup\n", stderr);
    std::abort();
  }
  return 0;
}
