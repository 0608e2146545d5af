#include "System.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

#include "SysUtils.h"
#include "TypInfo.h"
#include "Windows.h"

extern const TTypeInfo TObject_ClassTypeInfo;
const TClassRecord TObject::ClassRecord = {
    "TObject", nullptr, "System", []() -> TObject* { return new TObject; }, &TObject_ClassTypeInfo, {}, {}, {}, {}};
const TTypeInfo TObject_ClassTypeInfo = ClassTypeInfo("TObject", &TObject::ClassRecord, "System");

struct TInterfacedObject::Published {
  static constexpr TInterfaceEntry Interfaces[] = {InterfaceEntry<TInterfacedObject, IInterface>()};
};
DEFINE_CLASS(TInterfacedObject, "System")

std::string GUIDToString(const TGUID& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.D1, g.D2, g.D3, g.D4[0],
                g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
  return buf;
}

bool TClassRecord::InheritsFrom(TClass ancestor) const {
  for (TClass c = this; c; c = c->Parent)
    if (c == ancestor) return true;
  return false;
}

bool TClassRecord::ClassNameIs(std::string_view name) const { return SameText(Name, name); }

TObject* TClassRecord::NewInstance() const {
  if (!Factory) throw EAbstractError(Format("Cannot create an instance of abstract class %s", {Name}));
  return Factory();
}

const TMethodInfo* TClassRecord::FindMethod(std::string_view name) const {
  for (TClass c = this; c; c = c->Parent)
    for (const TMethodInfo& m : c->Methods)
      if (SameText(m.Name, name)) return &m;
  return nullptr;
}

const TMethodInfo* TClassRecord::FindMethodByCode(const void* code) const {
  for (TClass c = this; c; c = c->Parent)
    for (const TMethodInfo& m : c->Methods)
      if (m.Code == code) return &m;
  return nullptr;
}

const TFieldInfo* TClassRecord::FindField(std::string_view name) const {
  for (TClass c = this; c; c = c->Parent)
    for (const TFieldInfo& f : c->Fields)
      if (SameText(f.Name, name)) return &f;
  return nullptr;
}

void TObject::Free() {
  BeforeDestruction();
  Destroy();
  delete this;
}

bool TObject::GetInterface(const TGUID& iid, void** obj) {
  *obj = nullptr;
  for (TClass c = ClassType(); c; c = c->Parent)
    for (const TInterfaceEntry& e : c->Interfaces)
      if (*e.IID == iid) {
        IInterface* i = e.Get(this);
        i->_AddRef();
        *obj = i;
        return true;
      }
  return false;
}

TMethod TObject::MethodAddress(std::string_view name) {
  const TMethodInfo* m = ClassType()->FindMethod(name);
  return m ? TMethod{m->Code, this} : TMethod{};
}

std::string TObject::MethodName(const void* code) const {
  const TMethodInfo* m = ClassType()->FindMethodByCode(code);
  return m ? m->Name : "";
}

HRESULT TInterfacedObject::QueryInterface(const TGUID& iid, void** obj) {
  return GetInterface(iid, obj) ? S_OK : E_NOINTERFACE;
}

std::int32_t TInterfacedObject::_AddRef() { return ++refCount_; }

std::int32_t TInterfacedObject::_Release() {
  std::int32_t n = --refCount_;
  if (n == 0) Free();
  return n;
}

void RaiseIntfCastError() { throw EIntfCastError("Interface not supported"); }
void RaiseInvalidCast() { throw EInvalidCast("Invalid class typecast"); }

// ---------------------------------------------------------------------------
// Resource strings, module-unload routines, package units

std::string LoadResString(const TResStringRec* rec) { return LoadString(rec->Module(), rec->Identifier); }

namespace {

std::vector<TModuleUnloadProc>& ModuleUnloadProcs() {
  static std::vector<TModuleUnloadProc> procs;
  return procs;
}

bool IsModuleUnloadProcInstalled(TModuleUnloadProc proc) {
  std::lock_guard lock(kalbrin_detail::ModuleStateLock());
  return std::ranges::find(ModuleUnloadProcs(), proc) != ModuleUnloadProcs().end();
}

}  // namespace

std::mutex& kalbrin_detail::ModuleStateLock() {
  static std::mutex lock;
  return lock;
}

void AddModuleUnloadProc(TModuleUnloadProc proc) {
  std::lock_guard lock(kalbrin_detail::ModuleStateLock());
  ModuleUnloadProcs().push_back(proc);
}

void RemoveModuleUnloadProc(TModuleUnloadProc proc) {
  std::lock_guard lock(kalbrin_detail::ModuleStateLock());
  auto& procs = ModuleUnloadProcs();
  auto last = std::ranges::find(procs.rbegin(), procs.rend(), proc);
  if (last != procs.rend()) procs.erase(std::next(last).base());
}

void NotifyModuleUnload(HMODULE module) {
  std::vector<TModuleUnloadProc> procs;
  {
    std::lock_guard lock(kalbrin_detail::ModuleStateLock());
    procs = ModuleUnloadProcs();
  }
  // Called without the lock, so that a routine may remove itself; one that an
  // earlier routine removed is skipped.
  for (auto it = procs.rbegin(); it != procs.rend(); ++it)
    if (IsModuleUnloadProcInstalled(*it)) (*it)(module);
}

// Packages load and unload on the main thread, so the counters take no lock.
void kalbrin_detail::RunUnitInitialization(int& counter, void (*body)()) {
  if (counter == 0) body();  // a body that raises leaves the unit uninitialised
  --counter;
}

void kalbrin_detail::RunUnitFinalization(int& counter, void (*body)()) {
  if (++counter == 0) body();
}

void InitializePackageUnits(const TPackageInfo& info) {
  std::size_t done = 0;
  try {
    for (; done < info.Units.size(); ++done)
      if (info.Units[done].Init) info.Units[done].Init();
  } catch (...) {
    while (done > 0) {
      const TUnitInfo& unit = info.Units[--done];
      try {
        if (unit.FInit) unit.FInit();
      } catch (...) {
        // the exception that stopped the initialisation is the one reported
      }
    }
    throw;
  }
}

void FinalizePackageUnits(const TPackageInfo& info) {
  std::exception_ptr first;
  for (auto unit = info.Units.rbegin(); unit != info.Units.rend(); ++unit) {
    try {
      if (unit->FInit) unit->FInit();
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}
