/*
 * Chooses which designer module kind edits a container class and refuses classes outside the six
 * base families. The choice is made in one function that RegisterCustomContainer calls through a
 * pointer before it appends a class to the list. Initialisation has to set that pointer before its
 * loop, because registering a base class while the pointer is null raises EComponentError.
 * Finalisation clears it, and from then on registrations are refused again.
 */
#include "Qzregprc.h"

#include "Boxes.h"
#include "Classes.h"
#include "DMForm.h"
#include "DesignEditors.h"
#include "DesignIntf.h"
#include "Forms.h"
#include "Qzreg.h"
#include "WCtlForm.h"

namespace {

// A descendant bearing its base's own name is accepted but not announced.
bool IsNamedDescendant(TClass cls, TClass base) {
  return cls->InheritsFrom(base) && !cls->ClassNameIs(base->ClassName());
}

bool IsBoxDescendant(TClass cls) {
  return cls->InheritsFrom(TBox::StaticClass()) || cls->InheritsFrom(TControlGroupBox::StaticClass()) ||
         cls->InheritsFrom(TControlScrollBox::StaticClass());
}

}  // namespace

void RegisterCustomContainerProcImpl(TClass containerClass) {
  // GetBaseContainer gives -1 for a null class as well, so the InheritsFrom calls below never meet
  // null.
  if (GetBaseContainer(containerClass) == -1)
    throw EComponentError(std::string("Cannot register descendant for unknown container class:") +
                          (containerClass ? containerClass->ClassName() : "nil") + ".");
  if (IsNamedDescendant(containerClass, TForm::StaticClass()))
    RegisterCustomModule(containerClass, TCustomModule::StaticClass());
  else if (IsNamedDescendant(containerClass, TDataModule::StaticClass()))
    RegisterCustomModule(containerClass, TDataModuleCustomModule::StaticClass());
  else if (IsBoxDescendant(containerClass) || IsNamedDescendant(containerClass, TFrame::StaticClass()))
    RegisterCustomModule(containerClass, TWinControlCustomModule::StaticClass());
}

UNIT_INITIALIZATION(Qzregprc) {
  RegisterCustomContainerProc = RegisterCustomContainerProcImpl;
  for (TClass base : BaseContainerClassArray) RegisterCustomContainer(base);
}

UNIT_FINALIZATION(Qzregprc) { RegisterCustomContainerProc = nullptr; }
