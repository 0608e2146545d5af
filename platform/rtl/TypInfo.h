// TypInfo: run-time type information and published properties.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "System.h"

enum TTypeKind : std::uint8_t {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass, tkMethod,
  tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord, tkInterface, tkInt64, tkDynArray
};
enum TOrdType : std::uint8_t { otSByte, otUByte, otSWord, otUWord, otSLong, otULong };
enum TFloatType : std::uint8_t { ftSingle, ftDouble, ftExtended, ftComp, ftCurr };

struct TTypeData {
  // ordinals (tkInteger, tkChar, tkEnumeration, tkSet, tkInt64)
  TOrdType OrdType = otSLong;
  std::int64_t MinValue = 0;
  std::int64_t MaxValue = 0;
  std::span<const char* const> EnumNames;  // tkEnumeration: the identifiers, value order
  PTypeInfo CompType = nullptr;             // tkSet: the element type
  TFloatType FloatType = ftExtended;        // tkFloat
  TClass ClassType = nullptr;               // tkClass
  const char* UnitName = "";                // tkClass: the unit that declares the class
};

struct TTypeInfo {
  TTypeKind Kind = tkUnknown;
  const char* Name = "";
  TTypeData Data;
};

inline const TTypeData* GetTypeData(PTypeInfo info) { return &info->Data; }

constexpr TTypeInfo ClassTypeInfo(const char* name, TClass cls, const char* unit) {
  TTypeInfo t{tkClass, name, {}};
  t.Data.ClassType = cls;
  t.Data.UnitName = unit;
  return t;
}
constexpr TTypeInfo OrdinalTypeInfo(const char* name, TOrdType ot, std::int64_t lo, std::int64_t hi,
                                    TTypeKind kind = tkInteger) {
  TTypeInfo t{kind, name, {}};
  t.Data.OrdType = ot;
  t.Data.MinValue = lo;
  t.Data.MaxValue = hi;
  return t;
}
constexpr TTypeInfo EnumTypeInfo(const char* name, std::span<const char* const> names) {
  TTypeInfo t{tkEnumeration, name, {}};
  t.Data.OrdType = otUByte;
  t.Data.MinValue = 0;
  t.Data.MaxValue = std::int64_t(names.size()) - 1;
  t.Data.EnumNames = names;
  return t;
}
constexpr TTypeInfo SetTypeInfo(const char* name, PTypeInfo element) {
  TTypeInfo t{tkSet, name, {}};
  t.Data.CompType = element;
  return t;
}
constexpr TTypeInfo FloatTypeInfo(const char* name, TFloatType floatType) {
  TTypeInfo t{tkFloat, name, {}};
  t.Data.FloatType = floatType;
  return t;
}
constexpr TTypeInfo SimpleTypeInfo(TTypeKind kind, const char* name) { return TTypeInfo{kind, name, {}}; }

// Naming and defining type information of non-class types:
//   header:  DECLARE_TYPEINFO(TAlign)
//   source:  DEFINE_ENUM_TYPEINFO(TAlign, "alNone", "alTop", ...)
#define DECLARE_TYPEINFO(T) extern const TTypeInfo T##_TypeInfo;
#define TypeInfo(T) (&T##_TypeInfo)
#define DEFINE_ENUM_TYPEINFO(T, ...)                                  \
  static constexpr const char* T##_EnumNames[] = {__VA_ARGS__};       \
  const TTypeInfo T##_TypeInfo = EnumTypeInfo(#T, T##_EnumNames);
#define DEFINE_SET_TYPEINFO(T, Element) const TTypeInfo T##_TypeInfo = SetTypeInfo(#T, TypeInfo(Element));
#define DEFINE_ORD_TYPEINFO(T, OrdType, Lo, Hi) \
  const TTypeInfo T##_TypeInfo = OrdinalTypeInfo(#T, OrdType, Lo, Hi);
#define DEFINE_FLOAT_TYPEINFO(T, FloatType) const TTypeInfo T##_TypeInfo = FloatTypeInfo(#T, FloatType);
#define DEFINE_SIMPLE_TYPEINFO(T, Kind) const TTypeInfo T##_TypeInfo = SimpleTypeInfo(Kind, #T);

// Basic types of the run-time library.
using Integer = std::int32_t;
using Cardinal = std::uint32_t;
using Int64 = std::int64_t;
using Boolean = bool;
using Byte = std::uint8_t;
using Word = std::uint16_t;
using Double = double;
using Extended = long double;
using Single = float;
using AnsiString = std::string;
using AnsiChar = char;
using WideString = std::u16string;
DECLARE_TYPEINFO(Integer)
DECLARE_TYPEINFO(Cardinal)
DECLARE_TYPEINFO(Int64)
DECLARE_TYPEINFO(Boolean)
DECLARE_TYPEINFO(Byte)
DECLARE_TYPEINFO(Word)
DECLARE_TYPEINFO(AnsiChar)
DECLARE_TYPEINFO(Double)
DECLARE_TYPEINFO(Extended)
DECLARE_TYPEINFO(Single)
DECLARE_TYPEINFO(AnsiString)
DECLARE_TYPEINFO(WideString)
DECLARE_TYPEINFO(TDateTime)
DECLARE_TYPEINFO(TNotifyEvent)

// ---------------------------------------------------------------------------
// Published properties

constexpr std::int64_t NoDefault = std::int64_t(INT32_MIN);  // "nodefault"

struct TPropInfo {
  const char* Name = "";
  PTypeInfo PropType = nullptr;
  // Only the accessors that fit the property's kind are set; a missing
  // setter makes the property read-only (class properties are then filled
  // in place, as Font is).
  std::int64_t (*GetOrd)(const TObject*) = nullptr;
  void (*SetOrd)(TObject*, std::int64_t) = nullptr;
  long double (*GetFloat)(const TObject*) = nullptr;
  void (*SetFloat)(TObject*, long double) = nullptr;
  std::string (*GetStr)(const TObject*) = nullptr;
  void (*SetStr)(TObject*, const std::string&) = nullptr;
  TObject* (*GetObj)(const TObject*) = nullptr;
  void (*SetObj)(TObject*, TObject*) = nullptr;
  TMethod (*GetMethod)(const TObject*) = nullptr;
  void (*SetMethod)(TObject*, const TMethod&) = nullptr;
  bool (*Stored)(const TObject*) = nullptr;  // null: stored whenever it differs from Default
  std::int64_t Default = NoDefault;
  const char* StoredName = nullptr;  // the stored test's name, when there is one
};

namespace kalbrin_detail {
template <class M>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...) const> { using Class = C; using Value = std::decay_t<R>; };
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> { using Class = C; using Value = std::decay_t<std::tuple_element_t<0, std::tuple<A..., R>>>; };
template <class C, class T>
  requires(!std::is_function_v<T>)
struct MemberOf<T C::*> { using Class = C; using Value = T; };

template <auto Get>
decltype(auto) Read(const TObject* o) {
  using C = typename MemberOf<decltype(Get)>::Class;
  const C* c = static_cast<const C*>(o);
  if constexpr (std::is_member_function_pointer_v<decltype(Get)>) return (c->*Get)();
  else return (c->*Get);
}
template <auto Set, class V>
void Write(TObject* o, V&& v) {
  using C = typename MemberOf<decltype(Set)>::Class;
  using T = typename MemberOf<decltype(Set)>::Value;
  C* c = static_cast<C*>(o);
  if constexpr (std::is_member_function_pointer_v<decltype(Set)>) (c->*Set)(static_cast<T>(v));
  else c->*Set = static_cast<T>(v);
}
template <auto Stored>
bool CallStored(const TObject* o) {
  using C = typename MemberOf<decltype(Stored)>::Class;
  return (static_cast<const C*>(o)->*Stored)();
}
template <auto Stored>
constexpr bool (*StoredFn())(const TObject*) {
  if constexpr (std::is_same_v<decltype(Stored), std::nullptr_t>) return nullptr;
  else return &CallStored<Stored>;
}
// What every property builder fills in the same way.
template <auto Stored>
constexpr TPropInfo PropertyBase(const char* name, PTypeInfo type, const char* storedName) {
  TPropInfo p;
  p.Name = name;
  p.PropType = type;
  p.Stored = StoredFn<Stored>();
  p.StoredName = storedName;
  return p;
}
}  // namespace kalbrin_detail

// Integer, enumeration, set, Boolean and char properties. Get/Set are member
// functions or data members; Set may be nullptr for a read-only property.
template <auto Get, auto Set, auto Stored = nullptr>
constexpr TPropInfo OrdProperty(const char* name, PTypeInfo type, std::int64_t def = NoDefault,
                                const char* storedName = nullptr) {
  TPropInfo p = kalbrin_detail::PropertyBase<Stored>(name, type, storedName);
  p.GetOrd = [](const TObject* o) -> std::int64_t { return std::int64_t(kalbrin_detail::Read<Get>(o)); };
  if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>)
    p.SetOrd = [](TObject* o, std::int64_t v) { kalbrin_detail::Write<Set>(o, v); };
  p.Default = def;
  return p;
}

template <auto Get, auto Set, auto Stored = nullptr>
constexpr TPropInfo FloatProperty(const char* name, PTypeInfo type, const char* storedName = nullptr) {
  TPropInfo p = kalbrin_detail::PropertyBase<Stored>(name, type, storedName);
  p.GetFloat = [](const TObject* o) -> long double { return (long double)(kalbrin_detail::Read<Get>(o)); };
  if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>)
    p.SetFloat = [](TObject* o, long double v) { kalbrin_detail::Write<Set>(o, v); };
  return p;
}

template <auto Get, auto Set, auto Stored = nullptr>
constexpr TPropInfo StrProperty(const char* name, PTypeInfo type, const char* storedName = nullptr) {
  TPropInfo p = kalbrin_detail::PropertyBase<Stored>(name, type, storedName);
  p.GetStr = [](const TObject* o) -> std::string { return std::string(kalbrin_detail::Read<Get>(o)); };
  if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>)
    p.SetStr = [](TObject* o, const std::string& v) { kalbrin_detail::Write<Set>(o, v); };
  return p;
}

// Properties of class type: sub-objects (Font, Constraints, Items) and
// component references (PopupMenu).
template <auto Get, auto Set, auto Stored = nullptr>
constexpr TPropInfo ClassProperty(const char* name, PTypeInfo type, const char* storedName = nullptr) {
  TPropInfo p = kalbrin_detail::PropertyBase<Stored>(name, type, storedName);
  p.GetObj = [](const TObject* o) -> TObject* { return const_cast<TObject*>(static_cast<const TObject*>(kalbrin_detail::Read<Get>(o))); };
  if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>)
    p.SetObj = [](TObject* o, TObject* v) { kalbrin_detail::Write<Set>(o, v); };
  return p;
}

// Event properties over a TEvent data member (or accessor pair).
template <auto Get, auto Set = Get, auto Stored = nullptr>
constexpr TPropInfo EventProperty(const char* name, PTypeInfo type, const char* storedName = nullptr) {
  TPropInfo p = kalbrin_detail::PropertyBase<Stored>(name, type, storedName);
  p.GetMethod = [](const TObject* o) -> TMethod { return static_cast<const TMethod&>(kalbrin_detail::Read<Get>(o)); };
  p.SetMethod = [](TObject* o, const TMethod& m) {
    using T = typename kalbrin_detail::MemberOf<decltype(Set)>::Value;
    T e;
    static_cast<TMethod&>(e) = m;
    kalbrin_detail::Write<Set>(o, e);
  };
  return p;
}

// A published field of component type, bound by name when a layout is read.
template <auto Field>
constexpr TFieldInfo PublishedField(const char* name, TClass fieldClass) {
  using C = typename kalbrin_detail::MemberOf<decltype(Field)>::Class;
  using T = typename kalbrin_detail::MemberOf<decltype(Field)>::Value;  // pointer to a component class
  return {name, fieldClass,
          [](TObject* self, TObject* value) { static_cast<C*>(self)->*Field = static_cast<T>(value); },
          [](const TObject* self) -> TObject* { return static_cast<const C*>(self)->*Field; }};
}

// The member-function type of a handler of events of type E, to declare
// handlers with: `EventHandler<TNotifyEvent> Button1Click;` declares
// `void Button1Click(TObject* sender);`.
template <class E>
struct EventHandlerOf;
template <class... A>
struct EventHandlerOf<TEvent<A...>> { using type = void(A...); };
template <class E>
using EventHandler = typename EventHandlerOf<E>::type;

template <class E, class C>
struct EventInvokerOf;
template <class C, class... A>
struct EventInvokerOf<TEvent<A...>, C> { using type = MethodInvoker<C, A...>; };

// A published method that stored layouts bind events to by name. The
// method's parameters must be those of the event type E.
template <class E, auto Method>
constexpr TMethodInfo PublishedMethod(const char* name, PTypeInfo eventType) {
  using Traits = MemberFunctionTraits<decltype(Method)>;
  static_assert(std::is_same_v<typename Traits::Invoker, typename EventInvokerOf<E, typename Traits::Class>::type>,
                "the method's parameters differ from the event's");
  return {name, &Traits::Invoker::template Slot<Method>, eventType};
}

// ---------------------------------------------------------------------------
// Property access by name

// The published properties of a class, base-most class first, each class's
// own in declaration order; a class re-publishing a name keeps its place.
std::vector<const TPropInfo*> GetPropList(TClass cls);
const TPropInfo* GetPropInfo(TClass cls, std::string_view name);  // ignores case; null if none
inline const TPropInfo* GetPropInfo(const TObject* o, std::string_view name) {
  return GetPropInfo(o->ClassType(), name);
}
bool IsPublishedProp(const TObject* o, std::string_view name);

std::int64_t GetOrdProp(const TObject* o, const TPropInfo* p);
void SetOrdProp(TObject* o, const TPropInfo* p, std::int64_t v);
long double GetFloatProp(const TObject* o, const TPropInfo* p);
void SetFloatProp(TObject* o, const TPropInfo* p, long double v);
std::string GetStrProp(const TObject* o, const TPropInfo* p);
void SetStrProp(TObject* o, const TPropInfo* p, const std::string& v);
TObject* GetObjectProp(const TObject* o, const TPropInfo* p);
void SetObjectProp(TObject* o, const TPropInfo* p, TObject* v);
TMethod GetMethodProp(const TObject* o, const TPropInfo* p);
void SetMethodProp(TObject* o, const TPropInfo* p, const TMethod& v);
// The property's stored test: false when the test says so; the default is
// not considered here (see IsDefaultPropertyValue).
bool IsStoredProp(const TObject* o, const TPropInfo* p);
// True when an ordinal property holds its declared default.
bool IsDefaultPropertyValue(const TObject* o, const TPropInfo* p);

std::string GetEnumName(PTypeInfo enumType, std::int64_t value);  // empty outside the range
int GetEnumValue(PTypeInfo enumType, std::string_view name);       // -1 if none; ignores case
std::string SetToString(PTypeInfo setType, std::int64_t value, bool brackets = true);
std::int64_t StringToSet(PTypeInfo setType, std::string_view text);  // raises EPropertyConvertError

// Integer types whose values stored layouts write as identifiers (TColor as
// clBtnFace, TCursor as crDrag): the class library registers the mapping.
using TIntToIdent = bool (*)(std::int64_t value, std::string& ident);
using TIdentToInt = bool (*)(std::string_view ident, std::int64_t& value);
void RegisterIntegerConsts(PTypeInfo intType, TIdentToInt identToInt, TIntToIdent intToIdent);
TIntToIdent FindIntToIdent(PTypeInfo intType);  // null when none is registered
TIdentToInt FindIdentToInt(PTypeInfo intType);
