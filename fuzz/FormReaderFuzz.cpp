// Binary form streams read into components: bad input must end in the
// platform's exception, never in a crash or a component left behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes.h"
#include "Forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TStringStream stream(std::string(reinterpret_cast<const char*>(data), size));
  try {
    FreeObject(stream.ReadComponent(nullptr));
  } catch (const Exception&) {
  }
  return 0;
}
