// The text form parser: bad text must end in EParserError; text it accepts
// must give a binary form that converts back to text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ObjectText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string binary;
  try {
    binary = ObjectTextToBinary(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const Exception&) {
    return 0;
  }
  try {
    ObjectBinaryToText(binary);
  } catch (const Exception&) {
    std::abort();  // the parser wrote a form that its own reader refuses
  }
  return 0;
}
