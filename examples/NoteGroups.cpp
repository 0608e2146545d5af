#include "NoteGroups.h"

#include "Qzreg.h"

struct TNoteGroup::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TNoteGroup::NoteEdit>("NoteEdit", &TEdit::ClassRecord),
      PublishedField<&TNoteGroup::UrgentCheck>("UrgentCheck", &TCheckBox::ClassRecord),
  };
};
DEFINE_CLASS(TNoteGroup, "NoteGroups")

UNIT_INITIALIZATION(NoteGroups) { RegisterClass(TNoteGroup::StaticClass()); }
UNIT_FINALIZATION(NoteGroups) {}

namespace NoteGroups {

void Register() {
  RegisterCustomContainer(TNoteGroup::StaticClass());
  RegisterComponents("Composites", {TNoteGroup::StaticClass()});
}

}  // namespace NoteGroups
