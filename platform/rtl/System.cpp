#include "System.h"

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <exception>
#include <vector>

#include "SysInit.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "Windows.h"

extern const TTypeInfo TObject_ClassTypeInfo;
const TClassRecord TObject::ClassRecord = {
    "TObject", nullptr, "System", []() -> TObject* { return new TObject; }, &TObject_ClassTypeInfo, {}, {}, {}, {}, {}};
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

// ---------------------------------------------------------------------------
// Lookups by name: each class gets, on its first lookup, one table per kind of
// name over its own entries and its ancestors', so that reading a layout
// costs one probe per name instead of a walk through every table of the chain.

std::uint32_t FoldedHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    h = (h ^ (u >= 'a' && u <= 'z' ? u - ('a' - 'A') : u)) * 16777619u;
  }
  return h;
}

namespace {

// Entries by name with open addressing; the first entry added under a name
// is the one found.
template <class T>
class NameTable {
 public:
  void Reserve(std::size_t count) {
    std::size_t size = 8;
    while (size < 2 * count) size *= 2;
    slots_.assign(size, Slot{});
  }
  void Add(const T* item) {
    const std::string_view name = item->Name;
    const std::uint32_t hash = FoldedHash(name);
    std::size_t i = Probe(hash, name);
    if (!slots_[i].Item) slots_[i] = {hash, std::uint32_t(name.size()), item};
  }
  const T* Find(std::string_view name) const { return slots_[Probe(FoldedHash(name), name)].Item; }

 private:
  struct Slot {
    std::uint32_t Hash = 0;
    std::uint32_t Length = 0;
    const T* Item = nullptr;
  };
  // The slot holding `name`, or the empty one where it would go.
  std::size_t Probe(std::uint32_t hash, std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].Item && !Holds(slots_[i], hash, name)) i = (i + 1) & mask;
    return i;
  }
  static bool Holds(const Slot& slot, std::uint32_t hash, std::string_view name) {
    return slot.Hash == hash && slot.Length == name.size() && SameText({slot.Item->Name, slot.Length}, name);
  }
  std::vector<Slot> slots_;
};

}  // namespace

struct TClassIndex {
  TClass Owner;
  NameTable<TPropInfo> Properties;
  NameTable<TFieldInfo> Fields;
  NameTable<TMethodInfo> Methods;
  NameTable<TClassRecord> FieldClasses;

  explicit TClassIndex(TClass cls) : Owner(cls) {
    std::size_t props = 0, fields = 0, methods = 0;
    for (TClass c = cls; c; c = c->Parent) {
      props += c->Properties.size();
      fields += c->Fields.size();
      methods += c->Methods.size();
    }
    Properties.Reserve(props);
    Fields.Reserve(fields);
    Methods.Reserve(methods);
    FieldClasses.Reserve(fields);
    for (TClass c = cls; c; c = c->Parent) {
      for (const TPropInfo& p : c->Properties) Properties.Add(&p);
      for (const TFieldInfo& f : c->Fields) {
        Fields.Add(&f);
        if (f.FieldClass) FieldClasses.Add(f.FieldClass);
      }
      for (const TMethodInfo& m : c->Methods) Methods.Add(&m);
    }
  }
};

namespace {

// Every index built, so that those of an unloading module can be freed; the
// rest live as long as the program.
struct ClassIndexes {
  std::mutex Lock;
  std::vector<std::unique_ptr<TClassIndex>> All;
};

ClassIndexes& Indexes() {
  static auto* indexes = new ClassIndexes;  // left for the last module's finalisation
  return *indexes;
}

const TClassIndex& IndexOf(TClass cls) {
  if (const TClassIndex* index = cls->IndexSlot.Index.load(std::memory_order_acquire)) return *index;
  ClassIndexes& indexes = Indexes();
  std::lock_guard lock(indexes.Lock);
  if (const TClassIndex* index = cls->IndexSlot.Index.load(std::memory_order_acquire)) return *index;
  indexes.All.push_back(std::make_unique<TClassIndex>(cls));
  cls->IndexSlot.Index.store(indexes.All.back().get(), std::memory_order_release);
  return *indexes.All.back();
}

}  // namespace

void kalbrin_detail::ForgetClassIndexes(HMODULE module) {
  ClassIndexes& indexes = Indexes();
  std::lock_guard lock(indexes.Lock);
  std::erase_if(indexes.All, [module](const std::unique_ptr<TClassIndex>& index) {
    if (FindHInstance(index->Owner) != module) return false;
    index->Owner->IndexSlot.Index.store(nullptr, std::memory_order_release);
    return true;
  });
}

const TMethodInfo* TClassRecord::FindMethod(std::string_view name) const { return IndexOf(this).Methods.Find(name); }

const TMethodInfo* TClassRecord::FindMethodByCode(const void* code) const {
  for (TClass c = this; c; c = c->Parent)
    for (const TMethodInfo& m : c->Methods)
      if (m.Code == code) return &m;
  return nullptr;
}

const TFieldInfo* TClassRecord::FindField(std::string_view name) const { return IndexOf(this).Fields.Find(name); }

// The platform's classes derive from one parent each, so an instance is at
// the same address whichever of its classes points to it: the field holds
// the same bytes as the TObject pointer.
void TFieldInfo::Set(TObject* self, TObject* value) const {
  if (Setter) return Setter(self, value);
  std::memcpy(reinterpret_cast<char*>(self) + Offset, &value, sizeof value);
}

TObject* TFieldInfo::Get(const TObject* self) const {
  if (Getter) return Getter(self);
  TObject* value;
  std::memcpy(&value, reinterpret_cast<const char*>(self) + Offset, sizeof value);
  return value;
}

const TPropInfo* TClassRecord::FindProperty(std::string_view name) const {
  return IndexOf(this).Properties.Find(name);
}

TClass TClassRecord::FindFieldClass(std::string_view className) const {
  return IndexOf(this).FieldClasses.Find(className);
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
