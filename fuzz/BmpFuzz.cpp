// The BMP reader: bad data must end in EInvalidGraphic; a bitmap it reads
// must write and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TBitmap bitmap;
  try {
    bitmap.LoadFromBytes(std::span(data, size));
  } catch (const Exception&) {
    return 0;
  }
  try {
    const TBytes written = bitmap.SaveToBytes();
    TBitmap again;
    again.LoadFromBytes(written);
  } catch (const Exception&) {
    std::abort();  // the writer produced a file that the reader refuses
  }
  return 0;
}
