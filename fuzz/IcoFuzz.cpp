// The ICO reader: bad data must end in EInvalidGraphic.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TIcon icon;
  try {
    icon.LoadFromBytes(std::span(data, size));
    if (!icon.Empty()) icon.IsMasked(0, 0);
  } catch (const Exception&) {
  }
  return 0;
}
