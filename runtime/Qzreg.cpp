#include "Qzreg.h"

#include <atomic>

#include "Boxes.h"
#include "Classes.h"
#include "Forms.h"
#include "RTLConsts.h"
#include "SysInit.h"
#include "Windows.h"

const TClass BaseContainerClassArray[BaseContainerCount] = {
    &TForm::ClassRecord, &TDataModule::ClassRecord, &TFrame::ClassRecord,
    &TBox::ClassRecord,  &TControlGroupBox::ClassRecord, &TControlScrollBox::ClassRecord,
};

TRegisterCustomContainerProc RegisterCustomContainerProc = nullptr;

namespace {

TThreadList* CustomContainerClassList = nullptr;

// The list holds class records; TList holds untyped pointers.
void* Entry(TClass cls) { return const_cast<TClassRecord*>(cls); }
TClass ClassOf(void* entry) { return static_cast<TClass>(entry); }

// Drops every entry whose class record lies in `module`; a zero handle
// empties the list. An entry whose address cannot be queried stays.
void UnRegisterModuleContainers(HMODULE module) {
  TLockedList list(*CustomContainerClassList);
  for (int i = list->Count() - 1; i >= 0; --i) {
    MEMORY_BASIC_INFORMATION info;
    const bool queried = VirtualQuery(list->Get(i), &info, sizeof info) != 0;
    if (module == 0 || (queried && reinterpret_cast<HMODULE>(info.AllocationBase) == module)) list->Delete(i);
  }
}

void ContainerModuleUnloadProc(HMODULE module) { UnRegisterModuleContainers(module); }

}  // namespace

int IsBaseContainer(TClass containerClass) {
  for (int i = 0; i < BaseContainerCount; ++i)
    if (BaseContainerClassArray[i] == containerClass) return i;
  return -1;
}

int GetBaseContainer(TClass containerClass) {
  if (!containerClass) return -1;  // a missing class is no container, as in IsBaseContainer
  for (int i = 0; i < BaseContainerCount; ++i)
    if (containerClass->InheritsFrom(BaseContainerClassArray[i])) return i;
  return -1;
}

TClass GetCustomContainerClass(std::string_view className) {
  TLockedList list(*CustomContainerClassList);
  for (int i = 0; i < list->Count(); ++i)
    if (TClass cls = ClassOf(list->Get(i)); cls->ClassNameIs(className)) return cls;
  return nullptr;
}

TClass FindCustomContainerClass(std::string_view className) {
  TClass found = GetCustomContainerClass(className);
  if (!found) throw EClassNotFound(LoadResString(&SClassNotFound), {std::string(className)});
  return found;
}

std::string GetCustomContainerUnit(std::string_view className) {
  TClass found = FindCustomContainerClass(className);
  return GetTypeData(found->ClassInfo())->UnitName;
}

TClass GetCustomContainerClass(int index) {
  TLockedList list(*CustomContainerClassList);
  return ClassOf(list->Get(index));
}

int GetCustomContainerClassListCount() {
  TLockedList list(*CustomContainerClassList);
  return list->Count();
}

void RegisterCustomContainer(TClass containerClass) {
  // A missing class is refused before the designer routine hears of it.
  if (!containerClass) throw EComponentError("Cannot register a container class that is missing.");
  // Read once: what was tested is what is called, even if the routine's unit
  // takes it away in between.
  const TRegisterCustomContainerProc designerRoutine =
      std::atomic_ref(RegisterCustomContainerProc).load(std::memory_order_relaxed);
  if (!designerRoutine)
    throw EComponentError(std::string("Cannot register ") + containerClass->ClassName() + " class.");
  designerRoutine(containerClass);
  TLockedList list(*CustomContainerClassList);
  list->Add(Entry(containerClass));  // straight into the inner list: duplicates are kept
}

void UnRegisterCustomContainer(TClass containerClass) {
  if (containerClass) CustomContainerClassList->Remove(Entry(containerClass));  // a missing class is never listed
}

UNIT_INITIALIZATION(Qzreg) {
  AddModuleUnloadProc(ContainerModuleUnloadProc);
  CustomContainerClassList = new TThreadList;
}

UNIT_FINALIZATION(Qzreg) {
  UnRegisterModuleContainers(HInstance());
  FreeAndNil(CustomContainerClassList);
  RemoveModuleUnloadProc(ContainerModuleUnloadProc);
}
