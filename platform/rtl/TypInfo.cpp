/*
 * Defines the type descriptors of the basic types and gives run-time access to published
 * properties. A caller obtains a TPropInfo from GetPropInfo or GetPropList and passes it with an
 * object to the typed getters and setters, which check the accessor pointer for that kind and call
 * through it. Enumeration and set values are turned into text and back through the names held in
 * the descriptors. A separate mutex-guarded list maps integer types to their identifier
 * converters.
 */
#include "TypInfo.h"
#include <algorithm>
#include <mutex>

#include "RTLConsts.h"
#include "SysUtils.h"

// The macro leaves the kind at tkInteger, so Int64 and AnsiChar call OrdinalTypeInfo directly to
// set their own.
DEFINE_ORD_TYPEINFO(Integer, otSLong, INT32_MIN, INT32_MAX)
DEFINE_ORD_TYPEINFO(Cardinal, otULong, 0, UINT32_MAX)
const TTypeInfo Int64_TypeInfo = OrdinalTypeInfo("Int64", otSLong, INT64_MIN, INT64_MAX, tkInt64);
// EnumTypeInfo derives the range from the number of names, so two names give 0 to 1.
DEFINE_ENUM_TYPEINFO(Boolean, "False", "True")
DEFINE_ORD_TYPEINFO(Byte, otUByte, 0, 255)
DEFINE_ORD_TYPEINFO(Word, otUWord, 0, 65535)
const TTypeInfo AnsiChar_TypeInfo = OrdinalTypeInfo("AnsiChar", otUByte, 0, 255, tkChar);
DEFINE_FLOAT_TYPEINFO(Double, ftDouble)
DEFINE_FLOAT_TYPEINFO(Extended, ftExtended)
DEFINE_FLOAT_TYPEINFO(Single, ftSingle)
DEFINE_SIMPLE_TYPEINFO(AnsiString, tkLString)
DEFINE_SIMPLE_TYPEINFO(WideString, tkWString)
DEFINE_FLOAT_TYPEINFO(TDateTime, ftDouble)
DEFINE_SIMPLE_TYPEINFO(TNotifyEvent, tkMethod)

std::vector<const TPropInfo*> GetPropList(TClass cls) {
  // Parent links lead from derived to base, so the chain is collected first and then walked
  // backwards to list base properties first.
  std::vector<TClass> chain;
  for (TClass c = cls; c; c = c->Parent) chain.push_back(c);
  std::vector<const TPropInfo*> list;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const TPropInfo& p : (*it)->Properties) {
      // A redeclared name overwrites the base entry in its slot: base A, B and derived b, C give
      // A, b, C, where b is the derived entry.
      auto same = std::find_if(list.begin(), list.end(), [&](const TPropInfo* q) { return SameText(q->Name, p.Name); });
      if (same != list.end()) *same = &p;
      else list.push_back(&p);
    }
  return list;
}

const TPropInfo* GetPropInfo(TClass cls, std::string_view name) { return cls ? cls->FindProperty(name) : nullptr; }

bool IsPublishedProp(const TObject* o, std::string_view name) { return GetPropInfo(o, name) != nullptr; }

[[noreturn]] static void RaiseWrongKind(const TPropInfo* p) {
  throw EPropertyError(Format(LoadResString(&SInvalidPropertyType), {p->PropType ? p->PropType->Name : "?"}));
}
[[noreturn]] static void RaiseReadOnly(const TPropInfo* p) {
  throw EPropertyError(Format("Property %s is read-only", {p->Name}));
}

// This and the accessors below dereference p at once, so callers must first rule out a null result
// from GetPropInfo.
std::int64_t GetOrdProp(const TObject* o, const TPropInfo* p) {
  if (!p->GetOrd) RaiseWrongKind(p);
  return p->GetOrd(o);
}
void SetOrdProp(TObject* o, const TPropInfo* p, std::int64_t v) {
  // The getter marks the kind, so it is tested before the setter; otherwise a property of another
  // kind would be reported as read-only.
  if (!p->GetOrd) RaiseWrongKind(p);
  if (!p->SetOrd) RaiseReadOnly(p);
  p->SetOrd(o, v);
}
long double GetFloatProp(const TObject* o, const TPropInfo* p) {
  if (!p->GetFloat) RaiseWrongKind(p);
  return p->GetFloat(o);
}
void SetFloatProp(TObject* o, const TPropInfo* p, long double v) {
  if (!p->GetFloat) RaiseWrongKind(p);
  if (!p->SetFloat) RaiseReadOnly(p);
  p->SetFloat(o, v);
}
std::string GetStrProp(const TObject* o, const TPropInfo* p) {
  if (!p->GetStr) RaiseWrongKind(p);
  return p->GetStr(o);
}
void SetStrProp(TObject* o, const TPropInfo* p, const std::string& v) {
  if (!p->GetStr) RaiseWrongKind(p);
  if (!p->SetStr) RaiseReadOnly(p);
  p->SetStr(o, v);
}
TObject* GetObjectProp(const TObject* o, const TPropInfo* p) {
  if (!p->GetObj) RaiseWrongKind(p);
  return p->GetObj(o);
}
void SetObjectProp(TObject* o, const TPropInfo* p, TObject* v) {
  if (!p->GetObj) RaiseWrongKind(p);
  if (!p->SetObj) RaiseReadOnly(p);
  p->SetObj(o, v);
}
TMethod GetMethodProp(const TObject* o, const TPropInfo* p) {
  if (!p->GetMethod) RaiseWrongKind(p);
  return p->GetMethod(o);
}
void SetMethodProp(TObject* o, const TPropInfo* p, const TMethod& v) {
  // EventProperty fills getter and setter together, so a missing setter is taken as a wrong kind,
  // not as read-only.
  if (!p->SetMethod) RaiseWrongKind(p);
  p->SetMethod(o, v);
}

bool IsStoredProp(const TObject* o, const TPropInfo* p) { return !p->Stored || p->Stored(o); }

bool IsDefaultPropertyValue(const TObject* o, const TPropInfo* p) {
  // Non-ordinal properties and those left at NoDefault give false without reading the object.
  return p->GetOrd && p->Default != NoDefault && p->GetOrd(o) == p->Default;
}

std::string GetEnumName(PTypeInfo enumType, std::int64_t value) {
  const auto& names = enumType->Data.EnumNames;
  // The sign test must precede the cast, which would turn a negative value into a huge index.
  if (value < 0 || std::size_t(value) >= names.size()) return {};
  return names[std::size_t(value)];
}

int GetEnumValue(PTypeInfo enumType, std::string_view name) {
  const auto& names = enumType->Data.EnumNames;
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], name)) return int(i);
  return -1;
}

std::string SetToString(PTypeInfo setType, std::int64_t value, bool brackets) {
  PTypeInfo elem = setType->Data.CompType;
  std::string out;
  // Bit i stands for the element with ordinal i, so with names a, b, c the value 5 gives "[a,c]".
  // Bits beyond the names, or from 32 up, are left out.
  for (std::size_t i = 0; i < elem->Data.EnumNames.size() && i < 32; ++i)
    if (value & (std::int64_t(1) << i)) {
      if (!out.empty()) out += ',';
      out += elem->Data.EnumNames[i];
    }
  return brackets ? "[" + out + "]" : out;
}

std::int64_t StringToSet(PTypeInfo setType, std::string_view text) {
  PTypeInfo elem = setType->Data.CompType;
  std::string s = Trim(text);
  // Each bracket is optional and removed on its own, so the output of SetToString reads back with
  // or without them.
  if (!s.empty() && s.front() == '[') s.erase(0, 1);
  if (!s.empty() && s.back() == ']') s.pop_back();
  std::int64_t bits = 0;
  std::size_t start = 0;
  // The bound includes s.size() so that a trailing comma leaves one empty item. Empty items are
  // skipped, which makes "[]" yield 0.
  while (start <= s.size()) {
    std::size_t comma = s.find(',', start);
    std::string item = Trim(std::string_view(s).substr(start, comma == std::string::npos ? s.npos : comma - start));
    if (!item.empty()) {
      int v = GetEnumValue(elem, item);
      if (v < 0) throw EPropertyConvertError(Format("Invalid property element: %s", {item}));
      bits |= std::int64_t(1) << v;
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return bits;
}

namespace {
struct IntegerConsts {
  PTypeInfo Type;
  TIdentToInt IdentToInt;
  TIntToIdent IntToIdent;
};
std::mutex integerConstsLock;
// A function-local static is built on first use, so registration also works from static
// initializers of other sources.
std::vector<IntegerConsts>& IntegerConstsList() {
  static std::vector<IntegerConsts> list;
  return list;
}
// Callers must hold integerConstsLock and finish with the pointer before releasing it, since a
// later push_back may move the entries. Types match by descriptor address, and the earliest
// registration wins.
const IntegerConsts* FindIntegerConsts(PTypeInfo t) {
  for (const IntegerConsts& c : IntegerConstsList())
    if (c.Type == t) return &c;
  return nullptr;
}
}  // namespace

void RegisterIntegerConsts(PTypeInfo intType, TIdentToInt identToInt, TIntToIdent intToIdent) {
  std::lock_guard guard(integerConstsLock);
  IntegerConstsList().push_back({intType, identToInt, intToIdent});
}

TIntToIdent FindIntToIdent(PTypeInfo intType) {
  std::lock_guard guard(integerConstsLock);
  const IntegerConsts* c = FindIntegerConsts(intType);
  // The function pointer is copied out while the lock is held, so the caller never touches the
  // list entry.
  return c ? c->IntToIdent : nullptr;
}

TIdentToInt FindIdentToInt(PTypeInfo intType) {
  std::lock_guard guard(integerConstsLock);
  const IntegerConsts* c = FindIntegerConsts(intType);
  return c ? c->IdentToInt : nullptr;
}
