// Qzreg: the registry of container classes.
//
// A fixed table of the six base container classes, and the list of
// registered container classes in registration order. Every registration
// goes through RegisterCustomContainerProc first (installed by Qzregprc);
// the classes of a module leave the list when the module unloads.
#pragma once

#include <string>
#include <string_view>

#include "System.h"

// Base container indices: 0 TForm, 1 TDataModule, 2 TFrame, 3 TBox,
// 4 TControlGroupBox, 5 TControlScrollBox.
constexpr int BaseContainerCount = 6;
extern const TClass BaseContainerClassArray[BaseContainerCount];

using TRegisterCustomContainerProc = void (*)(TClass containerClass);
// Null outside the lifetime of unit Qzregprc; no lock guards it.
extern TRegisterCustomContainerProc RegisterCustomContainerProc;

// The index of the table entry that is this very class, else -1.
int IsBaseContainer(TClass containerClass);
// The index of the first table entry the class inherits from (itself
// included), else -1.
int GetBaseContainer(TClass containerClass);

// The first registered class of that name (letter case ignored), or null.
TClass GetCustomContainerClass(std::string_view className);
// As above, but raises EClassNotFound when there is none.
TClass FindCustomContainerClass(std::string_view className);
// The unit that declares the registered class of that name; raises
// EClassNotFound when there is none.
std::string GetCustomContainerUnit(std::string_view className);
// The registered class at that position; raises EListError outside the list.
TClass GetCustomContainerClass(int index);
int GetCustomContainerClassListCount();

// Hands the class to the designer routine, then appends it (duplicates too).
void RegisterCustomContainer(TClass containerClass);
// Removes the first entry of the class, if any; the designer is not told.
void UnRegisterCustomContainer(TClass containerClass);
