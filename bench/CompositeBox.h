// The benchmarks' package: the composite of Composite.h as a designed
// container with its stored layout, and the same built in plain code.
#pragma once

#include "Boxes.h"

class TCompositeBox : public TBox {
  DECLARE_CLASS(TCompositeBox, TBox)
};
