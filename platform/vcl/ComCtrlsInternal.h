// What the common controls' sources share (not installed).
#pragma once

#include <type_traits>

#include "ComCtrls.h"

// Sets a setting that changes the picture: the control repaints when it
// differs from what it was.
template <class T>
void SetAndRepaint(TControl* control, T& field, std::type_identity_t<T> value) {
  if (field == value) return;
  field = value;
  control->Invalidate();
}
