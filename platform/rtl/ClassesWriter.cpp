// Classes: the binary form's writer.
#include "Classes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ClassesInternal.h"
#include "RTLConsts.h"

using namespace classes_internal;

// ---------------------------------------------------------------------------
// TWriter

DEFINE_PLAIN_CLASS(TWriter, "Classes")

namespace {

// UTF-8 text as UTF-16 units (text that is no UTF-8 as Latin-1, as the
// reader takes it).
std::vector<std::uint16_t> UnitsOf(std::string_view s) {
  std::vector<std::uint16_t> units;
  // The byte count is an upper bound for the units: four bytes give at most two units when valid,
  // and a bad byte gives one.
  units.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = std::uint8_t(s[i]);
    // The lead byte gives the length of the sequence. Continuation bytes, 0xC0, 0xC1 and
    // everything above 0xF4 cannot start one and give 0.
    const int n = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : (b & 0xF0) == 0xE0 ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    // The shift leaves just the payload bits of the lead byte, five, four or three of them for
    // lengths 2, 3 and 4. The bytes E2 82 AC start with 2, become 0x82 and end as 0x20AC.
    std::uint32_t p = n == 1 ? b : b & (0x7F >> n);
    bool ok = n > 0 && i + std::size_t(n) <= s.size();
    for (int k = 1; ok && k < n; ++k) {
      const auto c = std::uint8_t(s[i + std::size_t(k)]);
      ok = (c & 0xC0) == 0x80;
      p = (p << 6) | (c & 0x3F);
    }
    // Only the one byte is taken as Latin-1, and decoding resumes at the next byte, so a stray
    // 0xE9 becomes the unit 0x00E9 and the text after it is still read as UTF-8.
    if (!ok) {
      units.push_back(b);
      ++i;
      continue;
    }
    if (p >= 0x10000) {
      // Characters beyond 16 bits become a surrogate pair. For 0x1F600 the remainder is 0xF600,
      // which gives 0xD83D and 0xDE00.
      units.push_back(std::uint16_t(0xD800 + ((p - 0x10000) >> 10)));
      units.push_back(std::uint16_t(0xDC00 + ((p - 0x10000) & 0x3FF)));
    } else {
      units.push_back(std::uint16_t(p));
    }
    i += std::size_t(n);
  }
  return units;
}

bool IsASCII(std::string_view s) {
  // The cast matters where char is signed, since bytes from 0x80 up would otherwise be negative
  // and pass the test.
  return std::all_of(s.begin(), s.end(), [](char c) { return std::uint8_t(c) < 0x80; });
}

// Whether the ancestor object carries this very property, so that reading
// it through the property's accessors is sound.
bool AncestorHas(const TPersistent* ancestor, const TPropInfo* prop) {
  // Looking the name up is not enough: a class that declares the property anew has its own record,
  // and its accessors may not suit the other object. Such a property is treated as having no
  // ancestor value.
  return ancestor && GetPropInfo(ancestor->ClassType(), prop->Name) == prop;
}

bool HasSetter(const TPropInfo* p) { return p->SetOrd || p->SetFloat || p->SetStr || p->SetObj || p->SetMethod; }

}  // namespace

void TWriter::Write(const void* buffer, std::int64_t count) { stream_->WriteBuffer(buffer, count); }

void TWriter::WriteValue(TValueType value) {
  auto b = std::uint8_t(value);
  Write(&b, 1);
}

void TWriter::WriteSignature() { Write(FilerSignature, 4); }

void TWriter::WritePrefix(TFilerFlags flags, int childPos) {
  if (flags.Empty()) return;
  // The high four bits mark the byte as a prefix and the low four carry the flags. Without flags
  // nothing is written, and the class name follows directly.
  auto prefix = std::uint8_t(0xF0 | flags.Bits());
  Write(&prefix, 1);
  if (flags.Contains(ffChildPos)) WriteInteger(childPos);
}

void TWriter::WriteInteger(std::int64_t value) {
  // The smallest type that holds the value is used: 100 takes a type byte and one more, 200 needs
  // the 16-bit form. The type byte tells the reader how many bytes follow.
  if (value >= INT8_MIN && value <= INT8_MAX) {
    WriteValue(vaInt8);
    auto v = std::int8_t(value);
    Write(&v, 1);
  } else if (value >= INT16_MIN && value <= INT16_MAX) {
    WriteValue(vaInt16);
    auto v = std::int16_t(value);
    Write(&v, 2);
  } else if (value >= INT32_MIN && value <= INT32_MAX) {
    WriteValue(vaInt32);
    auto v = std::int32_t(value);
    Write(&v, 4);
  } else {
    WriteValue(vaInt64);
    Write(&value, 8);
  }
}

void TWriter::WriteFloat(long double value) {
  WriteValue(vaExtended);
  unsigned char bytes[ExtendedSize];
  // A long double can occupy more memory than its stored form, so only the first ExtendedSize
  // bytes are taken.
  std::memcpy(bytes, &value, ExtendedSize);
  Write(bytes, ExtendedSize);
}

void TWriter::WriteSingle(float value) {
  WriteValue(vaSingle);
  Write(&value, 4);
}

void TWriter::WriteDouble(double value) {
  WriteValue(vaDouble);
  Write(&value, 8);
}

void TWriter::WriteCurrency(long double value) {
  // Currency is stored as a whole number of ten-thousandths, so 1.5 becomes 15000.
  long double scaled = std::nearbyint(value * 10000);
  // The negated comparison also rejects NaN, for which every ordering test is false. The limit
  // lies just below the largest 64-bit integer. Checking before the type byte goes out means a
  // refused value leaves nothing in the stream.
  if (!(std::fabs(scaled) < 9.2e18L)) RaiseRes<EWriteError>(SWriteError);
  WriteValue(vaCurrency);
  auto v = std::int64_t(scaled);
  Write(&v, 8);
}

void TWriter::WriteDate(TDateTime value) {
  WriteValue(vaDate);
  Write(&value, 8);
}

void TWriter::WriteStr(std::string_view s) {
  // The length has to fit in one byte. Cutting the name short would store a different name, so it
  // is refused, and the message quotes at most its first 64 bytes.
  if (s.size() > 255) throw EWriteError(Format("Name too long for a stored layout: %s", {s.substr(0, 64)}));
  auto n = std::uint8_t(s.size());
  Write(&n, 1);
  Write(s.data(), std::int64_t(s.size()));
}

namespace {
void WriteLength(TWriter& w, std::size_t n) {
  // The length is stored as a signed 32-bit number. It counts elements, not bytes, so
  // WriteWideString passes units and then writes twice as many bytes.
  if (n > std::size_t(INT32_MAX)) RaiseRes<EWriteError>(SWriteError);
  auto len = std::int32_t(n);
  w.Write(&len, 4);
}
}  // namespace

void TWriter::WriteString(std::string_view value) {
  // Single-byte forms are used for pure ASCII only; anything else goes out as UTF-16, so its
  // reading does not depend on a code page.
  if (!IsASCII(value)) return WriteWideString(value);
  // Up to 255 bytes the short form with its one-byte length is enough; longer text needs the
  // four-byte length.
  if (value.size() <= 255) {
    WriteValue(vaString);
    WriteStr(value);
    return;
  }
  WriteValue(vaLString);
  WriteLength(*this, value.size());
  Write(value.data(), std::int64_t(value.size()));
}

void TWriter::WriteWideString(std::string_view value) {
  const std::vector<std::uint16_t> units = UnitsOf(value);
  WriteValue(vaWString);
  WriteLength(*this, units.size());
  Write(units.data(), std::int64_t(units.size() * 2));
}

void TWriter::WriteUTF8String(std::string_view value) {
  WriteValue(vaUTF8String);
  WriteLength(*this, value.size());
  Write(value.data(), std::int64_t(value.size()));
}

void TWriter::WriteIdent(std::string_view ident) {
  // These four words have value types of their own and are matched without regard to case. A
  // Boolean property arrives here through its enumeration name and so is stored as a single byte.
  if (SameText(ident, "False")) return WriteValue(vaFalse);
  if (SameText(ident, "True")) return WriteValue(vaTrue);
  if (SameText(ident, "Null")) return WriteValue(vaNull);
  if (SameText(ident, "nil")) return WriteValue(vaNil);
  WriteValue(vaIdent);
  WriteStr(ident);
}

// The path is the dotted prefix of the sub-object being written, for instance "Font." in front of
// "Size", and is empty for the component's own properties.
void TWriter::WritePropName(std::string_view name) { WriteStr(propPath_ + std::string(name)); }

void TWriter::WriteBinary(const TStreamProc& writeData) {
  // The callback writes into memory first because the length has to stand before the bytes.
  TMemoryStream data;
  writeData(data);
  WriteValue(vaBinary);
  WriteLength(*this, std::size_t(data.Size()));
  Write(data.Memory(), data.Size());
}

void TWriter::DefineProperty(const std::string& name, const TReaderProc&, const TWriterProc& writeData, bool hasData) {
  // The name must not be written unless a value follows, or the reader would take the next bytes
  // for the value.
  if (!hasData || !writeData) return;
  WritePropName(name);
  writeData(*this);
}

void TWriter::DefineBinaryProperty(const std::string& name, const TStreamProc&, const TStreamProc& writeData,
                                   bool hasData) {
  if (!hasData || !writeData) return;
  WritePropName(name);
  WriteBinary(writeData);
}

void TWriter::WriteCollection(TCollection* collection) {
  WriteValue(vaCollection);
  auto* ancestor = DynCast<TCollection>(ancestor_);
  // Names inside an item are relative to that item, so the dotted path of the surrounding object
  // is set aside while the items are written.
  TRestore keepPath(propPath_, std::string());
  TRestore keepAncestor(ancestor_);
  for (int i = 0; i < collection->Count(); ++i) {
    // Items are paired with the ancestor's by index, not by name. Items beyond the ancestor's
    // count are written in full, and an item without differences still gets its empty list, which
    // keeps the number of items right.
    ancestor_ = ancestor && i < ancestor->Count() ? ancestor->Items(i) : nullptr;
    WriteListBegin();
    WriteProperties(collection->Items(i));
    WriteListEnd();
  }
  // Each item has closed its own list; this marker closes the collection.
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* instance) {
  for (const TPropInfo* p : GetPropList(instance->ClassType()))
    if (IsStoredProp(instance, p)) WriteProperty(instance, p);
  // Published properties come first, then the object's own extra data, which it hands back through
  // DefineProperty and DefineBinaryProperty.
  instance->DefineProperties(this);
}

void TWriter::WriteProperty(TPersistent* instance, const TPropInfo* prop) {
  if (!prop->PropType) return;
  // Without a usable ancestor the methods below compare with the property's default instead.
  TPersistent* ancestor = AncestorHas(ancestor_, prop) ? ancestor_ : nullptr;
  TTypeKind kind = prop->PropType->Kind;
  // Objects are handled before the setter test because a read-only object property can still have
  // contents worth storing.
  if (kind == tkClass) return WriteObjectProp(instance, prop, ancestor);
  if (!HasSetter(prop)) return;  // a read-only value cannot be read back
  if (IsOrdinalKind(kind)) return WriteOrdProp(instance, prop, ancestor);
  switch (kind) {
    case tkFloat:
      return WriteFloatProp(instance, prop, ancestor);
    case tkString:
    case tkLString:
    case tkWString:
      return WriteStrProp(instance, prop, ancestor);
    case tkMethod:
      return WriteMethodProp(instance, prop, ancestor);
    default:
      return;
  }
}

void TWriter::WriteOrdProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor) {
  std::int64_t value = GetOrdProp(instance, prop);
  // An ancestor's value takes the place of the default. A property set back to its default is
  // therefore still written if the ancestor has something else.
  if (ancestor ? value == GetOrdProp(ancestor, prop) : IsDefaultPropertyValue(instance, prop)) return;
  PTypeInfo type = prop->PropType;
  WritePropName(prop->Name);
  switch (type->Kind) {
    case tkEnumeration:
      return WriteIdent(GetEnumName(type, value));
    case tkSet: {
      WriteValue(vaSet);
      // Bit i stands for the element with ordinal i, so the value 5 writes the names of elements 0
      // and 2.
      PTypeInfo element = type->Data.CompType;
      // A bit without a name cannot be written (the empty name ends the set).
      for (int i = 0; i < 32 && element; ++i)
        if (value & (std::int64_t(1) << i))
          if (std::string name = GetEnumName(element, i); !name.empty()) WriteStr(name);
      return WriteStr("");
    }
    case tkChar:
    case tkWChar:
      return WriteChar(char(value));
    case tkInt64:
      return WriteInteger(value);
    default: {
      std::string ident;
      // Some integer types have registered names for certain values. If there is no such function,
      // or it does not know the value, the number is written.
      TIntToIdent intToIdent = FindIntToIdent(type);
      if (intToIdent && intToIdent(value, ident)) return WriteIdent(ident);
      // Integers are 32-bit in the format; unsigned ones keep their bit pattern.
      return WriteInteger(std::int32_t(std::uint32_t(value)));
    }
  }
}

void TWriter::WriteFloatProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor) {
  long double value = GetFloatProp(instance, prop);
  long double defaultValue = ancestor ? GetFloatProp(ancestor, prop) : 0;
  if (value == defaultValue) return;
  WritePropName(prop->Name);
  // The date type is recognised by its type record, ahead of the general choice by float type, so
  // that it gets its own value type.
  if (prop->PropType == TypeInfo(TDateTime)) return WriteDate(double(value));
  switch (prop->PropType->Data.FloatType) {
    case ftSingle:
      return WriteSingle(float(value));
    case ftCurr:
      return WriteCurrency(value);
    // The remaining float types, doubles included, are stored in the extended form.
    default:
      return WriteFloat(value);
  }
}

void TWriter::WriteStrProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor) {
  std::string value = GetStrProp(instance, prop);
  // Without an ancestor an empty string is the default and is left out. With one, an empty string
  // is written when it replaces the ancestor's text.
  if (ancestor ? value == GetStrProp(ancestor, prop) : value.empty()) return;
  WritePropName(prop->Name);
  if (prop->PropType->Kind == tkWString) return WriteWideString(value);
  WriteString(value);
}

// An event is written as the name of the lookup root's published method; a
// handler that is no such method (set in code) is not part of the layout.
void TWriter::WriteMethodProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor) {
  TMethod value = GetMethodProp(instance, prop);
  TMethod ancestorValue = ancestor ? GetMethodProp(ancestor, prop) : TMethod{};
  // Only the code addresses are compared. The object parts belong to two different instances and
  // would differ even for the same handler.
  if (value.Code == ancestorValue.Code) return;
  // The ancestor has a handler that was removed here, so nil is stored to say so; leaving the
  // property out would bring the ancestor's handler back.
  if (!value.Assigned()) {
    WritePropName(prop->Name);
    return WriteValue(vaNil);
  }
  const TMethodInfo* method = lookupRoot_ ? lookupRoot_->ClassType()->FindMethodByCode(value.Code) : nullptr;
  if (!method) return;
  WritePropName(prop->Name);
  WriteIdent(method->Name);
}

std::string TWriter::ReferenceName(const TComponent* component, const TComponent* lookupRoot) const {
  if (!component) return {};
  // The root is referred to by this fixed word and not by its own name. Null was dealt with above,
  // so a null root cannot match here.
  if (component == lookupRoot) return "Owner";
  if (component->Name().empty()) return {};
  if (component->Owner() == lookupRoot) return component->Name();
  // A component of another named owner is written with that owner in front, such as "Data1.Table1"
  // for Table1 owned by Data1.
  if (component->Owner() && !component->Owner()->Name().empty())
    return component->Owner()->Name() + "." + component->Name();
  return component->Name();
}

void TWriter::WriteObjectProp(TPersistent* instance, const TPropInfo* prop, TPersistent* ancestor) {
  if (!prop->GetObj) return;
  TObject* value = GetObjectProp(instance, prop);
  TObject* ancestorValue = ancestor ? GetObjectProp(ancestor, prop) : nullptr;
  auto* component = DynCast<TComponent>(value);
  // A sub-component the instance owns is part of it: its values are
  // written under dotted names ("EditLabel.Caption"), as a sub-object's.
  const bool ownSubComponent =
      component && component->ComponentStyle().Contains(csSubComponent) && component->Owner() == instance;
  // Ordinary component references and null are stored as a name only; the component itself is
  // written elsewhere, by its parent or owner.
  if (!ownSubComponent && (component || !value)) {
    if (!prop->SetObj) return;
    std::string name = ReferenceName(component, lookupRoot_);
    std::string ancestorName = ReferenceName(DynCast<TComponent>(ancestorValue), rootAncestor_);
    // The two references point into different object trees, so pointers cannot be compared. Each
    // is named relative to its own root, and "Button1" on both sides means nothing changed.
    if (name == ancestorName) return;
    WritePropName(prop->Name);
    return name.empty() ? WriteValue(vaNil) : WriteIdent(name);
  }
  auto* persistent = DynCast<TPersistent>(value);
  if (!persistent) return;
  // The sub-object is compared with its counterpart in the ancestor, or with the defaults if there
  // is none. The old ancestor returns when this method ends.
  TRestore keepAncestor(ancestor_, DynCast<TPersistent>(ancestorValue));
  {
    // A sub-object's values are written under dotted names ("Font.Name").
    TRestore keepPath(propPath_, propPath_ + prop->Name + ".");
    WriteProperties(persistent);
  }
  if (auto* collection = DynCast<TCollection>(persistent)) {
    auto* ancestorCollection = DynCast<TCollection>(ancestor_);
    // Without an ancestor collection the items are written even when there are none.
    bool differs = true;
    if (ancestorCollection) {
      // Collections are equal when they stream to the same bytes.
      TMemoryStream mine, theirs;
      TWriter a(&mine), b(&theirs);
      // Each scratch writer gets the root of its own side, so that references to matching
      // components come out under the same names.
      a.root_ = a.lookupRoot_ = root_;
      b.root_ = b.lookupRoot_ = rootAncestor_;
      a.WriteCollection(collection);
      b.WriteCollection(ancestorCollection);
      // The sizes are compared first, so memcmp does not read past the shorter of the two.
      differs = mine.Size() != theirs.Size() || std::memcmp(mine.Memory(), theirs.Memory(), std::size_t(mine.Size())) != 0;
    }
    if (differs) {
      WritePropName(prop->Name);
      ancestor_ = ancestorCollection;
      WriteCollection(collection);
    }
  }
}

TComponent* TWriter::FindAncestor(std::string_view name) const {
  if (!ancestorList_) return nullptr;
  for (TComponent* c : *ancestorList_)
    if (SameText(c->Name(), name)) return c;
  return nullptr;
}

void TWriter::WriteComponent(TComponent* component) {
  TRestore keepAncestor(ancestor_);
  TRestore keepRootAncestor(rootAncestor_);
  // Inside a parent that has an ancestor, the counterpart is found by name and replaces the
  // parent's ancestor, even with null. Without a list the ancestor set by the caller stays, which
  // is how the root gets its own.
  if (ancestorList_) ancestor_ = FindAncestor(component->Name());
  if (!ancestor_ && OnFindAncestor) ancestor_ = OnFindAncestor(*this, component);
  // The destructor clears the writing state even when WriteState throws.
  struct Writing {
    TComponent* component;
    ~Writing() { component->ExcludeState(csWriting); }
  } writing{component};
  component->IncludeState(csWriting);
  component->WriteState(this);
}

void TWriter::WriteData(TComponent* instance) {
  // The start is kept so that the component can be taken back at the end if it turns out to hold
  // no changes.
  std::int64_t start = stream_->Position();
  bool appending = start == stream_->Size();
  TFilerFlags flags;
  if (instance->ComponentState().Contains(csInline)) {
    if (ancestor_ && instance->ComponentState().Contains(csAncestor) && ancestorList_) flags.Include(ffInherited);
    else flags.Include(ffInline);
  } else if (ancestor_) {
    flags.Include(ffInherited);
  }
  // A component that comes before the ancestor's next child carries its place.
  bool beforeAncestors = ancestorList_ && ancestorPos_ < ancestorList_->size();
  // If the ancestor has children A and B and this parent has A, X and B, then X is met while B is
  // still next in the list, so X is written with position 1. A and B match their entries and need
  // no position.
  if (beforeAncestors && (!ancestor_ || (*ancestorList_)[ancestorPos_] != ancestor_)) flags.Include(ffChildPos);
  WritePrefix(flags, childPos_);
  WriteStr(instance->ClassName());
  WriteStr(instance->Name());
  std::int64_t propertiesStart = stream_->Position();
  if (beforeAncestors) {
    // An ancestor the list gave (not one the hook gave) moves past its entry;
    // most stand at the list's next place, which spares the search.
    if (ancestor_ && (ancestor_ == (*ancestorList_)[ancestorPos_] || ancestor_ == FindAncestor(instance->Name())))
      ++ancestorPos_;
    // The place advances for every child while ancestor entries remain, including one that is
    // removed again below. Once the entries are used up no position is written, so counting stops.
    ++childPos_;
  }
  WriteProperties(instance);
  WriteListEnd();

  if (!ignoreChildren_) {
    // The vector is declared ahead of the restoring objects and so outlives them; the list pointer
    // is put back before the vector is destroyed.
    std::vector<TComponent*> ancestors;
    TRestore keepList(ancestorList_, nullptr);
    TRestore keepPos(ancestorPos_, 0);
    TRestore keepChildPos(childPos_, 0);
    TRestore keepRoot(root_);
    TRestore keepRootAncestor(rootAncestor_);
    if (auto* ancestor = DynCast<TComponent>(ancestor_)) {
      // An inline component acts as the root for what it contains, so its children are asked for
      // relative to it. The ancestor's side is switched here and the instance's side below.
      if (ancestor->ComponentState().Contains(csInline)) rootAncestor_ = ancestor;
      ancestor->GetChildren([&ancestors](TComponent* c) { ancestors.push_back(c); }, rootAncestor_);
      ancestorList_ = &ancestors;
    }
    if (instance->ComponentState().Contains(csInline)) root_ = instance;
    // Each child goes through WriteComponent, which finds its counterpart in the list just built;
    // the children are stored in the order GetChildren gives them.
    instance->GetChildren([this](TComponent* c) { WriteComponent(c); }, root_);
  }
  WriteListEnd();
  // An inherited component that changed nothing is left out.
  if (instance != root_ && flags == TFilerFlags{ffInherited} && stream_->Position() == propertiesStart + 2) {
    stream_->SetPosition(start);
    // The next write starts over the discarded bytes. The stream is cut only if writing began at
    // its end; otherwise data that was there before would be lost.
    if (appending) stream_->SetSize(start);
  }
}

void TWriter::WriteDescendent(TComponent* root, TComponent* ancestor) {
  rootAncestor_ = ancestor;
  ancestor_ = ancestor;
  // Both roots start out the same. Inside an inline component root_ changes for a while, but
  // lookupRoot_ stays, so method names and references are still resolved against the outermost
  // component.
  root_ = lookupRoot_ = root;
  WriteSignature();
  WriteComponent(root);
}
