// Fixture package: a developer's container whose layout names classes of
// a package that the tests do not load (a dial with a child, a source
// without bounds).
#include "Boxes.h"
#include "Qzreg.h"
#include "SysInit.h"

class TDialBox : public TBox {
  DECLARE_CLASS(TDialBox, TBox)
};

DEFINE_PLAIN_CLASS(TDialBox, "DialBoxes")

UNIT_INITIALIZATION(DialBoxes) { RegisterClass(TDialBox::StaticClass()); }
UNIT_FINALIZATION(DialBoxes) {}

DEFINE_PACKAGE("Dial boxes", ("kalbrin70"), DialBoxes)

extern "C" void Register() { RegisterCustomContainer(TDialBox::StaticClass()); }
