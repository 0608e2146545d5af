// Layouts read and painted, as the host's render command does: whatever
// the layout holds (sizes, offsets, widths, fonts), painting must end in the
// platform's exception or in pixels, never in a crash or a hang.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "Classes.h"
#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    TStringStream stream(std::string(reinterpret_cast<const char*>(data), size));
    Owned<TComponent> root(stream.ReadComponent(nullptr));
    auto* control = DynCast<TControl>(root.get());
    if (!control) return 0;
    // A small picture keeps each run quick; the layout's own sizes still
    // reach the children.
    control->SetBounds(0, 0, std::clamp(control->Width(), 1, 96), std::clamp(control->Height(), 1, 96));
    TBitmap picture;
    PaintControlTree(control, &picture);
  } catch (const Exception&) {
  }
  return 0;
}
