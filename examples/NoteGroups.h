// NoteGroups: a group box for a note about an address, drawn in the designer
// (NoteGroup.dfm). It is registered as a container, so further note groups
// can be drawn from it, and it is a component on the palette.
#pragma once

#include "Boxes.h"
#include "StdCtrls.h"

class TNoteGroup : public TControlGroupBox {
  DECLARE_CLASS(TNoteGroup, TControlGroupBox)
 public:
  TEdit* NoteEdit = nullptr;
  TCheckBox* UrgentCheck = nullptr;
};

namespace NoteGroups {
// Called by the IDE after it loads the package.
void Register();
}  // namespace NoteGroups
