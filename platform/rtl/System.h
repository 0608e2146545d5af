// System: the object model every other unit stands on.
//
// Objects are built in two steps: the C++ constructor only initialises
// members; construction proper of a component is its virtual Create(owner)
// (see Classes.h). Each class has one class record, a constant object in the
// image of the module that declares it, reached through DECLARE_CLASS /
// DEFINE_CLASS.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

using HMODULE = std::uintptr_t;  // the base address at which a module is mapped
using HINSTANCE = HMODULE;
using HRESULT = std::int32_t;
using TDateTime = double;

class TObject;
struct TClassRecord;
struct TTypeInfo;
struct TPropInfo;
using TClass = const TClassRecord*;
using PTypeInfo = const TTypeInfo*;

// ---------------------------------------------------------------------------
// Interfaces

struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0, D3 = 0;
  std::uint8_t D4[8] = {};

  friend constexpr bool operator==(const TGUID&, const TGUID&) = default;

  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; a malformed literal fails to compile.
  static consteval TGUID Parse(const char* s) {
    auto hex = [](char c) -> unsigned {
      if (c >= '0' && c <= '9') return unsigned(c - '0');
      if (c >= 'A' && c <= 'F') return unsigned(c - 'A' + 10);
      if (c >= 'a' && c <= 'f') return unsigned(c - 'a' + 10);
      throw "bad GUID digit";
    };
    auto field = [&](int pos, int digits) {
      std::uint32_t v = 0;
      for (int i = 0; i < digits; ++i) v = v * 16 + hex(s[pos + i]);
      return v;
    };
    if (s[0] != '{' || s[9] != '-' || s[14] != '-' || s[19] != '-' || s[24] != '-' || s[37] != '}' ||
        s[38] != 0)
      throw "bad GUID layout";
    TGUID g;
    g.D1 = field(1, 8);
    g.D2 = std::uint16_t(field(10, 4));
    g.D3 = std::uint16_t(field(15, 4));
    g.D4[0] = std::uint8_t(field(20, 2));
    g.D4[1] = std::uint8_t(field(22, 2));
    for (int i = 0; i < 6; ++i) g.D4[2 + i] = std::uint8_t(field(25 + 2 * i, 2));
    return g;
  }
};

std::string GUIDToString(const TGUID& g);

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOINTERFACE = HRESULT(0x80004002u);

// Every interface names its identifier with DECLARE_IID.
#define DECLARE_IID(text) static constexpr TGUID IID = TGUID::Parse(text);

struct IInterface {
  DECLARE_IID("{00000000-0000-0000-C000-000000000046}")
  virtual HRESULT QueryInterface(const TGUID& iid, void** obj) = 0;
  virtual std::int32_t _AddRef() = 0;
  virtual std::int32_t _Release() = 0;

 protected:
  ~IInterface() = default;  // released, never deleted through the interface
};

// One entry of a class's interface table: the identifier and how to reach
// the interface part of an instance.
struct TInterfaceEntry {
  const TGUID* IID;
  IInterface* (*Get)(TObject* instance);
};

// A counted reference to an interface (what the compiler does for Pascal
// interface variables).
template <class I>
class IPtr {
 public:
  IPtr() = default;
  IPtr(std::nullptr_t) {}
  explicit IPtr(I* raw) : p_(raw) { if (p_) p_->_AddRef(); }  // takes a new reference
  IPtr(const IPtr& o) : p_(o.p_) { if (p_) p_->_AddRef(); }
  IPtr(IPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
  template <class J>
    requires std::is_convertible_v<J*, I*>
  IPtr(const IPtr<J>& o) : IPtr(static_cast<I*>(o.get())) {}
  ~IPtr() { reset(); }
  IPtr& operator=(IPtr o) noexcept { std::swap(p_, o.p_); return *this; }

  // Adopts a pointer that already carries one reference (what QueryInterface hands out).
  static IPtr Adopt(I* raw) { IPtr r; r.p_ = raw; return r; }

  void reset() { if (I* p = std::exchange(p_, nullptr)) p->_Release(); }
  I* get() const { return p_; }
  I* operator->() const { return p_; }
  I& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }
  friend bool operator==(const IPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  I* p_ = nullptr;
};

// Queries `from` for I; an empty pointer when it is not supported.
template <class I, class From>
IPtr<I> Supports(From* from) {
  void* out = nullptr;
  if (from && from->QueryInterface(I::IID, &out) == S_OK) return IPtr<I>::Adopt(static_cast<I*>(out));
  return {};
}
template <class I, class From>
IPtr<I> Supports(const IPtr<From>& from) { return Supports<I>(from.get()); }

// The checked cast ("as"): raises EIntfCastError when I is not supported.
[[noreturn]] void RaiseIntfCastError();
template <class I, class From>
IPtr<I> AsInterface(From* from) {
  IPtr<I> r = Supports<I>(from);
  if (!r) RaiseIntfCastError();
  return r;
}
template <class I, class From>
IPtr<I> AsInterface(const IPtr<From>& from) { return AsInterface<I>(from.get()); }

// ---------------------------------------------------------------------------
// Pascal sets over an enumeration with at most 32 values: bit i is value i.

template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) bits_ |= Bit(e);
  }
  constexpr explicit TSet(std::int64_t bits) : bits_(std::uint32_t(bits)) {}
  constexpr explicit operator std::int64_t() const { return bits_; }
  constexpr std::uint32_t Bits() const { return bits_; }
  constexpr bool Contains(E e) const { return (bits_ & Bit(e)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr TSet& Include(E e) { bits_ |= Bit(e); return *this; }
  constexpr TSet& Exclude(E e) { bits_ &= ~Bit(e); return *this; }
  constexpr TSet operator+(TSet o) const { return TSet(std::int64_t(bits_ | o.bits_)); }
  constexpr TSet operator-(TSet o) const { return TSet(std::int64_t(bits_ & ~o.bits_)); }
  constexpr TSet operator*(TSet o) const { return TSet(std::int64_t(bits_ & o.bits_)); }
  friend constexpr bool operator==(TSet, TSet) = default;

 private:
  static constexpr std::uint32_t Bit(E e) { return std::uint32_t(1) << unsigned(e); }
  std::uint32_t bits_ = 0;
};

// ---------------------------------------------------------------------------
// Events: bound methods. Code points to a plain function taking the bound
// object first; the event counts as assigned when its code is set.

struct TMethod {
  const void* Code = nullptr;  // points to the invoker of the bound method
  TObject* Data = nullptr;
  bool Assigned() const { return Code != nullptr; }
  friend bool operator==(const TMethod&, const TMethod&) = default;
};

template <class... Args>
struct TEvent : TMethod {
  using Invoker = void (*)(TObject*, Args...);
  void operator()(Args... args) const { (*static_cast<const Invoker*>(Code))(Data, args...); }
};

template <class C, class... A>
struct MethodInvoker {
  template <void (C::*M)(A...)>
  static void Call(TObject* self, A... args) { (static_cast<C*>(self)->*M)(args...); }
  // The invoker of M as an object, so that its address is a constant.
  template <void (C::*M)(A...)>
  static constexpr void (*Slot)(TObject*, A...) = &Call<M>;
};

template <class M>
struct MemberFunctionTraits;
template <class C, class... A>
struct MemberFunctionTraits<void (C::*)(A...)> {
  using Class = C;
  using Invoker = MethodInvoker<C, A...>;
};

// Binds `object->*Method` into an event of type E (E = TEvent<...>).
template <class E, auto Method>
E MakeEvent(typename MemberFunctionTraits<decltype(Method)>::Class* object) {
  using Traits = MemberFunctionTraits<decltype(Method)>;
  E e;
  e.Code = &Traits::Invoker::template Slot<Method>;
  e.Data = object;
  return e;
}

using TNotifyEvent = TEvent<TObject* /*Sender*/>;

// ---------------------------------------------------------------------------
// Published tables

// A published field: a component reference the reader binds by name. A
// table written by hand gives its accessors (PublishedField); a compiled
// layout's table gives the field's place in the instance instead, which
// costs its compiler no function per field.
struct TFieldInfo {
  const char* Name;
  TClass FieldClass;
  void (*Setter)(TObject* self, TObject* value) = nullptr;
  TObject* (*Getter)(const TObject* self) = nullptr;
  std::size_t Offset = 0;  // of the field in the instance, without accessors

  void Set(TObject* self, TObject* value) const;
  TObject* Get(const TObject* self) const;
};

// A published method: what an event in a stored layout is bound to by name.
struct TMethodInfo {
  const char* Name;
  const void* Code;
  PTypeInfo EventType;  // the event type the method fits
};

struct TClassIndex;  // a class's published names, its ancestors' included (System.cpp)
// A hash of a name that ignores ASCII letter case, as names are compared.
std::uint32_t FoldedHash(std::string_view name);

namespace kalbrin_detail {
// Where a class record keeps its index, built on its first lookup by name. A
// copy of a record starts without one: its tables may be changed.
class ClassIndexSlot {
 public:
  constexpr ClassIndexSlot() = default;
  ClassIndexSlot(const ClassIndexSlot&) {}
  ClassIndexSlot& operator=(const ClassIndexSlot&) {
    Index.store(nullptr, std::memory_order_release);
    return *this;
  }
  std::atomic<const TClassIndex*> Index{nullptr};
};
}  // namespace kalbrin_detail

struct TClassRecord {
  const char* Name;
  TClass Parent;
  const char* UnitName;
  TObject* (*Factory)();  // allocates a blank instance; null for abstract classes
  PTypeInfo Info;         // kind tkClass; its type data names the unit
  std::span<const TPropInfo> Properties;  // own published properties, declaration order
  std::span<const TFieldInfo> Fields;
  std::span<const TMethodInfo> Methods;
  std::span<const TInterfaceEntry> Interfaces;

  const char* ClassName() const { return Name; }
  TClass ClassParent() const { return Parent; }
  bool InheritsFrom(TClass ancestor) const;  // the class itself counts
  bool ClassNameIs(std::string_view name) const;  // ignores letter case
  PTypeInfo ClassInfo() const { return Info; }
  TObject* NewInstance() const;  // raises EAbstractError for an abstract class

  // Lookups by name ignore letter case and search the ancestors too, own
  // class first.
  const TMethodInfo* FindMethod(std::string_view name) const;
  const TMethodInfo* FindMethodByCode(const void* code) const;
  const TFieldInfo* FindField(std::string_view name) const;
  const TPropInfo* FindProperty(std::string_view name) const;
  // The class of the first published field whose class has this name.
  TClass FindFieldClass(std::string_view className) const;

  mutable kalbrin_detail::ClassIndexSlot IndexSlot;
};

namespace kalbrin_detail {
// Frees the indexes of the class records in `module`'s image; the package
// loader calls it just before it unmaps the module.
void ForgetClassIndexes(HMODULE module);
}  // namespace kalbrin_detail

// ---------------------------------------------------------------------------
// Resource strings: a string-table entry of a module, loaded on demand.

struct TResStringRec {
  HMODULE (*Module)();  // the declaring module's HInstance
  std::uint32_t Identifier;
};
// The text of a resource string; empty when the module has no such entry.
std::string LoadResString(const TResStringRec* rec);

// Declares a resource string of the calling module (include SysInit.h):
//   RESOURCESTRING(SClassNotFound, 65400)
#define RESOURCESTRING(Name, Id) const TResStringRec Name = {&HInstance, Id};

// ---------------------------------------------------------------------------
// TObject

class TObject {
 public:
  using inherited = void;
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject() = default;

  static const TClassRecord ClassRecord;
  static TClass StaticClass() { return &ClassRecord; }
  virtual TClass ClassType() const { return &ClassRecord; }

  const char* ClassName() const { return ClassType()->Name; }
  TClass ClassParent() const { return ClassType()->Parent; }
  bool InheritsFrom(TClass c) const { return ClassType()->InheritsFrom(c); }
  bool ClassNameIs(std::string_view name) const { return ClassType()->ClassNameIs(name); }
  PTypeInfo ClassInfo() const { return ClassType()->Info; }

  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}
  // The destructor chain: each override tears down its own part, then calls
  // inherited::Destroy(). Free runs it and releases the memory.
  virtual void Destroy() {}
  void Free();

  // Finds an interface through the interface tables, own class first.
  bool GetInterface(const TGUID& iid, void** obj);
  TMethod MethodAddress(std::string_view name);  // bound to this object; Code null if none
  std::string MethodName(const void* code) const;  // empty if none
};

// Free that tolerates null, as obj.Free does.
inline void FreeObject(TObject* o) {
  if (o) o->Free();
}
template <class T>
void FreeAndNil(T*& p) {
  T* q = p;
  p = nullptr;
  FreeObject(q);
}

// Holds an object and Frees it at scope exit.
struct TObjectFree {
  void operator()(TObject* o) const { FreeObject(o); }
};
template <class T>
using Owned = std::unique_ptr<T, TObjectFree>;

// is / as over class records (no RTTI of the C++ kind is used).
template <class T>
bool Is(const TObject* o) { return o && o->InheritsFrom(T::StaticClass()); }
template <class T>
T* DynCast(TObject* o) { return Is<T>(o) ? static_cast<T*>(o) : nullptr; }
template <class T>
const T* DynCast(const TObject* o) { return Is<T>(o) ? static_cast<const T*>(o) : nullptr; }
[[noreturn]] void RaiseInvalidCast();
template <class T>
T* As(TObject* o) {
  if (o && !Is<T>(o)) RaiseInvalidCast();
  return static_cast<T*>(o);
}

// ---------------------------------------------------------------------------
// Class records: one macro pair per class.
//
//   class TBox : public TCustomPanel {
//     DECLARE_CLASS(TBox, TCustomPanel)
//     ...
//   };
//
//   // in the source file, optionally with the published tables:
//   struct TBox::Published {
//     static constexpr TPropInfo Properties[] = {...};
//     static constexpr TFieldInfo Fields[] = {...};
//     static constexpr TMethodInfo Methods[] = {...};
//     static constexpr TInterfaceEntry Interfaces[] = {...};
//   };
//   DEFINE_CLASS(TBox, "Boxes")
//
// DEFINE_PLAIN_CLASS defines a class without published tables.

#define DECLARE_CLASS(Cls, Parent)                                                                  \
 public:                                                                                           \
  using inherited = Parent;                                                                        \
  static const TClassRecord ClassRecord;                                                           \
  static TClass StaticClass() { return &ClassRecord; }                                             \
  TClass ClassType() const override { return &ClassRecord; }                                       \
  struct Published;                                                                                \
                                                                                                   \
 private:

namespace kalbrin_detail {
template <class P>
constexpr std::span<const TPropInfo> PropsOf() {
  if constexpr (requires { P::Properties; }) return P::Properties;
  else return {};
}
template <class P>
constexpr std::span<const TFieldInfo> FieldsOf() {
  if constexpr (requires { P::Fields; }) return P::Fields;
  else return {};
}
template <class P>
constexpr std::span<const TMethodInfo> MethodsOf() {
  if constexpr (requires { P::Methods; }) return P::Methods;
  else return {};
}
template <class P>
constexpr std::span<const TInterfaceEntry> InterfacesOf() {
  if constexpr (requires { P::Interfaces; }) return P::Interfaces;
  else return {};
}
template <class C>
constexpr TObject* (*FactoryOf())() {
  if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
    // Value-initialised: fields declared without an initialiser (a compiled
    // layout's, one per component) start null unless C brings a constructor.
    return []() -> TObject* { return new C(); };
  else return nullptr;
}
template <class C>
constexpr TClass ParentRecordOf() {
  if constexpr (std::is_void_v<typename C::inherited>) return nullptr;
  else return &C::inherited::ClassRecord;
}
}  // namespace kalbrin_detail

// DEFINE_CLASS needs TypInfo.h (TPropInfo, TTypeInfo, ClassTypeInfo).
#define DEFINE_CLASS(Cls, Unit)                                                                     \
  extern const TTypeInfo Cls##_ClassTypeInfo;                                                      \
  const TClassRecord Cls::ClassRecord = {                                                          \
      #Cls,                                                                                        \
      kalbrin_detail::ParentRecordOf<Cls>(),                                                       \
      Unit,                                                                                        \
      kalbrin_detail::FactoryOf<Cls>(),                                                            \
      &Cls##_ClassTypeInfo,                                                                        \
      kalbrin_detail::PropsOf<Cls::Published>(),                                                   \
      kalbrin_detail::FieldsOf<Cls::Published>(),                                                  \
      kalbrin_detail::MethodsOf<Cls::Published>(),                                                 \
      kalbrin_detail::InterfacesOf<Cls::Published>(),                                              \
      {},                                                                                          \
  };                                                                                               \
  const TTypeInfo Cls##_ClassTypeInfo = ClassTypeInfo(#Cls, &Cls::ClassRecord, Unit);

#define DEFINE_PLAIN_CLASS(Cls, Unit) \
  struct Cls::Published {};           \
  DEFINE_CLASS(Cls, Unit)

// ---------------------------------------------------------------------------
// TInterfacedObject

class TInterfacedObject : public TObject, public IInterface {
  DECLARE_CLASS(TInterfacedObject, TObject)
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  std::int32_t _AddRef() override;
  std::int32_t _Release() override;  // frees the object when the count falls to zero
  std::int32_t RefCount() const { return refCount_.load(); }

 private:
  std::atomic<std::int32_t> refCount_{0};
};

// A class that adds interfaces beside TInterfacedObject's own writes this in
// its body, so that every interface part shares the one reference count.
#define INTERFACED_OBJECT_METHODS                                                                  \
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {                                  \
    return TInterfacedObject::QueryInterface(iid, obj);                                             \
  }                                                                                                \
  std::int32_t _AddRef() override { return TInterfacedObject::_AddRef(); }                         \
  std::int32_t _Release() override { return TInterfacedObject::_Release(); }

// The interface table entry for interface I of class C.
template <class C, class I>
constexpr TInterfaceEntry InterfaceEntry() {
  return {&I::IID, [](TObject* o) -> IInterface* { return static_cast<I*>(static_cast<C*>(o)); }};
}

// ---------------------------------------------------------------------------
// Module-unload notification: the package loader calls every installed
// routine with the handle of a module that is about to be unmapped.

using TModuleUnloadProc = void (*)(HMODULE module);
void AddModuleUnloadProc(TModuleUnloadProc proc);
void RemoveModuleUnloadProc(TModuleUnloadProc proc);  // removes one installation
// Calls the installed routines, latest first; the loader does this before it
// unmaps a module.
void NotifyModuleUnload(HMODULE module);

namespace kalbrin_detail {
// Guards the unload routines and the package loader's list.
std::mutex& ModuleStateLock();
}  // namespace kalbrin_detail

// ---------------------------------------------------------------------------
// Packages. A package is a shared library that exports Initialize, Finalize
// and GetPackageInfoTable; its table lists units, each with exported
// initialisation and finalisation routines. A unit's routines keep a
// counter so that a unit listed by several loaded packages runs its bodies
// once: the first initialisation and the finalisation that brings the
// counter back to zero.

struct TUnitInfo {
  const char* Name;
  void (*Init)();
  void (*FInit)();
};

struct TPackageInfo {
  const char* Description;
  std::span<const char* const> Requires;  // names of the packages it needs
  std::span<const TUnitInfo> Units;       // initialisation order
};

// Runs the units' initialisations in table order. When one raises, the units
// already initialised are finalised in reverse order and the exception goes on.
void InitializePackageUnits(const TPackageInfo& info);
// Runs the finalisations in reverse order; every unit is finalised even when
// one raises, then the first exception goes on.
void FinalizePackageUnits(const TPackageInfo& info);

namespace kalbrin_detail {
void RunUnitInitialization(int& counter, void (*body)());
void RunUnitFinalization(int& counter, void (*body)());
}  // namespace kalbrin_detail

// The routines of a unit, for other packages that list it in their table.
#define DECLARE_UNIT(Name)                   \
  extern "C" void Name##_Initialization();   \
  extern "C" void Name##_Finalization();

// A unit's sections, in its source file, both present and in this order:
//   UNIT_INITIALIZATION(Qzreg) { ... }
//   UNIT_FINALIZATION(Qzreg) { ... }
#define UNIT_INITIALIZATION(Name)                                                                   \
  static int Name##_UnitCounter = 0;                                                               \
  static void Name##_InitializationBody();                                                         \
  extern "C" void Name##_Initialization() {                                                        \
    kalbrin_detail::RunUnitInitialization(Name##_UnitCounter, &Name##_InitializationBody);         \
  }                                                                                                \
  static void Name##_InitializationBody()

#define UNIT_FINALIZATION(Name)                                                                     \
  static void Name##_FinalizationBody();                                                           \
  extern "C" void Name##_Finalization() {                                                          \
    kalbrin_detail::RunUnitFinalization(Name##_UnitCounter, &Name##_FinalizationBody);             \
  }                                                                                                \
  static void Name##_FinalizationBody()

// A unit whose sections are empty.
#define DEFINE_EMPTY_UNIT(Name) \
  UNIT_INITIALIZATION(Name) {}  \
  UNIT_FINALIZATION(Name) {}

// The package's entry points, in its main source file:
//   DEFINE_PACKAGE("Kalbrin5 for Delphi 7", ("rtl70", "vcl70"), Boxes, Qzreg, Qzregprc)
// The required packages are a parenthesised list (may be empty); the units
// follow in initialisation order and may belong to required packages.
#define DEFINE_PACKAGE(Description, Requires, ...)                                                  \
  KALBRIN_FOR_EACH(DECLARE_UNIT, __VA_ARGS__)                                                      \
  namespace {                                                                                      \
  constexpr const char* const PackageRequiresTable[] = {nullptr, KALBRIN_UNPAREN Requires};        \
  constexpr TUnitInfo PackageUnitsTable[] = {KALBRIN_FOR_EACH(KALBRIN_PACKAGE_UNIT, __VA_ARGS__)}; \
  constexpr TPackageInfo PackageInfoTable = {Description, std::span(PackageRequiresTable).subspan(1), \
                                             PackageUnitsTable};                                   \
  }                                                                                                \
  extern "C" const TPackageInfo* GetPackageInfoTable() { return &PackageInfoTable; }               \
  extern "C" void Initialize() { InitializePackageUnits(PackageInfoTable); }                       \
  extern "C" void Finalize() { FinalizePackageUnits(PackageInfoTable); }

#define KALBRIN_UNPAREN(...) __VA_ARGS__
#define KALBRIN_PACKAGE_UNIT(Name) TUnitInfo{#Name, &Name##_Initialization, &Name##_Finalization},

// KALBRIN_FOR_EACH(m, a, b, c) expands to m(a) m(b) m(c).
#define KALBRIN_FOR_EACH(macro, ...) __VA_OPT__(KALBRIN_EXPAND(KALBRIN_FOR_EACH_STEP(macro, __VA_ARGS__)))
#define KALBRIN_FOR_EACH_STEP(macro, first, ...) \
  macro(first) __VA_OPT__(KALBRIN_FOR_EACH_AGAIN KALBRIN_PARENS(macro, __VA_ARGS__))
#define KALBRIN_FOR_EACH_AGAIN() KALBRIN_FOR_EACH_STEP
#define KALBRIN_PARENS ()
#define KALBRIN_EXPAND(...) KALBRIN_EXPAND3(KALBRIN_EXPAND3(KALBRIN_EXPAND3(KALBRIN_EXPAND3(__VA_ARGS__))))
#define KALBRIN_EXPAND3(...) KALBRIN_EXPAND2(KALBRIN_EXPAND2(KALBRIN_EXPAND2(KALBRIN_EXPAND2(__VA_ARGS__))))
#define KALBRIN_EXPAND2(...) KALBRIN_EXPAND1(KALBRIN_EXPAND1(KALBRIN_EXPAND1(KALBRIN_EXPAND1(__VA_ARGS__))))
#define KALBRIN_EXPAND1(...) __VA_ARGS__
