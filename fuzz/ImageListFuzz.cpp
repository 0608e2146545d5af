// The image-list stream: bad data must end in EReadError or EInvalidGraphic
// and leave the list as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ImgList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Owned<TImageList> list(Construct<TImageList>(nullptr));
  TStringStream stream(std::string(reinterpret_cast<const char*>(data), size));
  try {
    list->LoadFromStream(stream);
  } catch (const Exception&) {
    if (list->Count() != 0) std::abort();  // a failed read changed the list
    return 0;
  }
  TBitmap picture;
  for (int i = 0; i < list->Count(); ++i) list->GetBitmap(i, &picture);
  return 0;
}
