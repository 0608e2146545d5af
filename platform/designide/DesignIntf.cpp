/*
 * Keeps the announcements that pair component classes with designer module classes, and gives the
 * base module kind its defaults. Registration appends to one shared list, lookup searches it along
 * the ancestor chain, and ForgetModuleAnnouncements removes the pairs of a library about to be
 * unloaded.
 */
#include "DesignIntf.h"

#include <algorithm>

#include "SysInit.h"

DEFINE_PLAIN_CLASS(TBaseCustomModule, "DesignIntf")

void TBaseCustomModule::Init(TComponent* root, IDesigner* designer) {
  root_ = root;
  designer_ = designer;
}

// The base kind accepts any component; derived kinds restrict by overriding this.
void TBaseCustomModule::ValidateComponent(TComponent*) {}

TCustomModuleAttributes TBaseCustomModule::GetAttributes() { return {}; }

namespace {

// Registration and lookup run on the IDE's main thread only, so the list
// takes no lock.
std::vector<TCustomModuleAnnouncement>& Announcements() {
  static std::vector<TCustomModuleAnnouncement> list;
  return list;
}

}  // namespace

void RegisterCustomModule(TComponentClass componentBaseClass, TClass customModuleClass) {
  // The null tests come first because InheritsFrom is called through the pointers.
  if (!componentBaseClass || !componentBaseClass->InheritsFrom(TComponent::StaticClass()) ||
      !customModuleClass || !customModuleClass->InheritsFrom(TBaseCustomModule::StaticClass()))
    throw EInvalidArgument(Format("Cannot announce %s as the designer module of %s",
                                  {customModuleClass ? customModuleClass->Name : "nil",
                                   componentBaseClass ? componentBaseClass->Name : "nil"}));
  Announcements().push_back({componentBaseClass, customModuleClass});
}

// Returns a copy, which later announcements or removals do not change.
std::vector<TCustomModuleAnnouncement> CustomModuleAnnouncements() { return Announcements(); }

TClass FindCustomModuleClass(TClass componentClass) {
  const auto& list = Announcements();
  // Nearness counts before recency. After TPanel to A, TPanel to B and TWinControl to C, a TPanel
  // gets B although C is newer, and a TButton gets C.
  for (TClass c = componentClass; c; c = c->Parent) {
    auto latest = std::find_if(list.rbegin(), list.rend(),
                               [c](const TCustomModuleAnnouncement& a) { return a.ComponentBaseClass == c; });
    if (latest != list.rend()) return latest->CustomModuleClass;
  }
  return nullptr;
}

void ForgetModuleAnnouncements(HMODULE module) {
  std::erase_if(Announcements(), [module](const TCustomModuleAnnouncement& a) {
    return FindHInstance(a.ComponentBaseClass) == module || FindHInstance(a.CustomModuleClass) == module;
  });
}
