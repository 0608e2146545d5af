// Binary form streams, read into components and converted to text: bad
// input must end in the platform's exception, never in a crash or a
// component left behind.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes.h"
#include "Forms.h"
#include "ObjectText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  TStringStream stream(input);
  try {
    FreeObject(stream.ReadComponent(nullptr));
  } catch (const Exception&) {
  }
  try {
    ObjectBinaryToText(input);
  } catch (const Exception&) {
  }
  return 0;
}
