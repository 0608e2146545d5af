// The box of the scale benchmarks as a package's designed container, for
// timing `render` over a built package: TBox1 and its stored layout.
#include "Boxes.h"
#include "Qzreg.h"
#include "Unit1.layout.h"

class TBox1 : public TBox {
  DECLARE_CLASS(TBox1, TBox)
  TBox1_LAYOUT
};

struct TBox1::Published : TBox1_LayoutTable<TBox1> {};
DEFINE_CLASS(TBox1, "ScaleBoxes")

UNIT_INITIALIZATION(ScaleBoxes) { RegisterClasses({TBox1::StaticClass()}); }
UNIT_FINALIZATION(ScaleBoxes) {}

namespace ScaleBoxes {
void Register() { RegisterCustomContainer(TBox1::StaticClass()); }
}  // namespace ScaleBoxes
