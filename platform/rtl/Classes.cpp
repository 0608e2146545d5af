// Classes: the unit's exceptions and the registry of classes that stored
// layouts may name. The subjects have files of their own: Classes<Subject>.cpp.
#include "Classes.h"

#include "ClassesInternal.h"
#include "RTLConsts.h"
#include "SysInit.h"

using namespace classes_internal;

DEFINE_PLAIN_CLASS(EComponentError, "Classes")
DEFINE_PLAIN_CLASS(EListError, "Classes")
DEFINE_PLAIN_CLASS(EStringListError, "Classes")
DEFINE_PLAIN_CLASS(EResNotFound, "Classes")
DEFINE_PLAIN_CLASS(EStreamError, "Classes")
DEFINE_PLAIN_CLASS(EFCreateError, "Classes")
DEFINE_PLAIN_CLASS(EFOpenError, "Classes")
DEFINE_PLAIN_CLASS(EFilerError, "Classes")
DEFINE_PLAIN_CLASS(EReadError, "Classes")
DEFINE_PLAIN_CLASS(EWriteError, "Classes")
DEFINE_PLAIN_CLASS(EClassNotFound, "Classes")
DEFINE_PLAIN_CLASS(EMethodNotFound, "Classes")
DEFINE_PLAIN_CLASS(EInvalidImage, "Classes")
DEFINE_SIMPLE_TYPEINFO(TComponentName, tkLString)

// ---------------------------------------------------------------------------
// Class registration

namespace {

struct ClassRegistry {
  std::mutex Lock;
  std::vector<TClass> Classes;
};

// Created on first use, so classes can be registered from static initialisers whatever order the
// units start in.
ClassRegistry& Registry() {
  static ClassRegistry registry;
  return registry;
}

// Takes no lock itself; callers must already hold the registry's Lock.
TClass FindRegistered(const std::vector<TClass>& classes, std::string_view name) {
  for (TClass c : classes)
    if (SameText(c->Name, name)) return c;
  return nullptr;
}

// Classes of an unloaded module must not stay behind.
[[maybe_unused]] const bool moduleHookInstalled = (AddModuleUnloadProc(&UnRegisterModuleClasses), true);

}  // namespace

void RegisterClass(TClass cls) {
  ClassRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  // Registers the class and its ancestors up to and including TPersistent. If TButton came first,
  // a later TEdit adds only the classes below their nearest common ancestor. A class without a
  // parent ends the walk and is not stored.
  for (TClass c = cls; c && c->Parent; c = c->Parent) {
    TClass known = FindRegistered(r.Classes, c->Name);
    // A known ancestor brought its own ancestors along when it was registered, so the walk can
    // stop.
    if (known == c) break;
    // A different class already holds this name, ignoring case; a second one could not be told
    // apart by a lookup by name.
    if (known) RaiseRes<EFilerError>(SDuplicateClass, {c->Name});
    r.Classes.push_back(c);
    if (c == TPersistent::StaticClass()) break;
  }
}

void RegisterClasses(std::initializer_list<TClass> classes) {
  for (TClass c : classes) RegisterClass(c);
}

void UnRegisterClass(TClass cls) {
  ClassRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  // Removes this class alone. Ancestors that RegisterClass added with it stay, since other
  // registered classes may share them.
  std::erase(r.Classes, cls);
}

void UnRegisterClasses(std::initializer_list<TClass> classes) {
  for (TClass c : classes) UnRegisterClass(c);
}

void UnRegisterModuleClasses(HMODULE module) {
  ClassRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  // Goes by the module a class record lies in, not by who registered it, so ancestors from other
  // modules stay.
  std::erase_if(r.Classes, [module](TClass c) { return FindClassHInstance(c) == module; });
}

TClass GetClass(std::string_view name) {
  ClassRegistry& r = Registry();
  std::lock_guard guard(r.Lock);
  // The lock covers the search only; the class returned stays valid just as long as its module is
  // loaded.
  return FindRegistered(r.Classes, name);
}

TClass FindClass(std::string_view name) {
  TClass c = GetClass(name);
  if (!c) RaiseRes<EClassNotFound>(SClassNotFound, {name});
  return c;
}

HMODULE FindClassHInstance(TClass cls) { return FindHInstance(cls); }

TRegisterComponentsProc RegisterComponentsProc = nullptr;

void RegisterComponents(const std::string& page, std::span<const TClass> classes) {
  // Tested on each call, so components offered before a routine is installed are refused, not kept
  // for later.
  if (!RegisterComponentsProc) throw EComponentError("Cannot register components: no IDE is running");
  RegisterComponentsProc(page, classes);
}
