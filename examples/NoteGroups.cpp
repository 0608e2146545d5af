/*
 * Makes the designed group box known to the runtime when the unit initializes; the IDE's later
 * call offers it for designing and placing.
 */
#include "NoteGroups.h"

#include "Qzreg.h"

struct TNoteGroup::Published : TNoteGroup_LayoutTable<TNoteGroup> {};
DEFINE_CLASS(TNoteGroup, "NoteGroups")

UNIT_INITIALIZATION(NoteGroups) { RegisterClass(TNoteGroup::StaticClass()); }
UNIT_FINALIZATION(NoteGroups) {}

namespace NoteGroups {

void Register() {
  RegisterCustomContainer(TNoteGroup::StaticClass());
  RegisterComponents("Composites", {TNoteGroup::StaticClass()});
}

}  // namespace NoteGroups
