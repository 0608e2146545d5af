// NoteGroups: a group box for a note about an address, drawn in the designer
// (NoteGroup.dfm), which gives it its fields at build time
// (NoteGroup.layout.h). It is registered as a container, so further note
// groups can be drawn from it, and it is a component on the palette.
#pragma once

#include "Boxes.h"
#include "NoteGroup.layout.h"

class TNoteGroup : public TControlGroupBox {
  DECLARE_CLASS(TNoteGroup, TControlGroupBox)
  TNoteGroup_LAYOUT  // NoteEdit and UrgentCheck
};

namespace NoteGroups {
// Called by the IDE after it loads the package.
void Register();
}  // namespace NoteGroups
