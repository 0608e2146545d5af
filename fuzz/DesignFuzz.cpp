// Design scripts run over a box drawn from the wizard's unit: whatever the
// script does (drops anywhere, drags of any size, pastes of any text, values
// of any kind, undo and redo at any point), each step ends in the designer
// taking it or refusing it with the platform's exception, and the module is
// left in a state it can paint and write.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Boxes.h"
#include "DesignScript.h"
#include "StandardComponents.h"
#include "WCtlForm.h"

namespace {

constexpr const char* Unit =
    "unit Unit1;\n\ninterface\n\nuses\n  Classes, Boxes;\n\ntype\n  TBox1 = class(TBox)\n  end;\n\n"
    "implementation\n\nend.\n";
constexpr const char* Layout = "object Box1: TBox1\n  Width = 120\n  Height = 90\nend\n";

const TComponentPalette& Palette() {
  static TComponentPalette palette;
  if (palette.Entries().empty()) RegisterStandardComponents(palette);
  return palette;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<TDesignStep> steps;
  try {
    steps = ParseDesignScript(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const EDesignScriptError&) {
    return 0;
  }
  TFormDesigner designer(TBox::StaticClass(), TWinControlCustomModule::StaticClass(),
                         TUnitSource(Unit).Declaration(), Layout);
  std::string clipboard;
  TDesignerWindow window(designer, Palette(), [&](const TFormDesigner& d) {
    clipboard = TUnitSource(Unit).Updated(d.UnitDesign()) + d.LayoutText();
  });
  for (const TDesignStep& step : steps) {
    try {
      RunDesignScript({step}, window);
    } catch (const Exception&) {
    }
  }
  // What is left must write and paint.
  (void)designer.LayoutText();
  (void)TUnitSource(Unit).Updated(designer.UnitDesign());
  TBitmap picture;
  window.Paint(picture);
  return 0;
}
