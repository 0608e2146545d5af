// Binary form streams, read into components and converted to text: bad
// input must end in the platform's exception, never in a crash or a
// component left behind, also when read over an existing root.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes.h"
#include "Forms.h"
#include "ObjectText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  Owned<TComponent> root;
  try {
    TStringStream stream(input);
    root.reset(stream.ReadComponent(nullptr));
  } catch (const Exception&) {
  }
  // Read again over what the first read made, as a descendant's layout is
  // read over its ancestor's: entries find, move or clash with existing ones.
  if (root) {
    try {
      TStringStream stream(input);
      stream.ReadComponent(root.get());
    } catch (const Exception&) {
    }
  }
  try {
    ObjectBinaryToText(input);
  } catch (const Exception&) {
  }
  return 0;
}
