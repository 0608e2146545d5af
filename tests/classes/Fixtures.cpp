/*
 * Supplies the published tables and the behaviour of the sample classes that the streaming tests
 * write and read. The tables tie property, field and method names to members, and their defaults
 * have to agree with the initial values in the header. Overrides such as Loaded, GetChildren and
 * SetChildOrder also record their calls in one shared StreamingLog, which keeps growing until it
 * is cleared. WriteLayout and ReadLayout at the end carry a component tree to bytes and back.
 */
#include "Fixtures.h"

#include <cstring>

DEFINE_ENUM_TYPEINFO(TShade, "shLight", "shMedium", "shDark")
DEFINE_SET_TYPEINFO(TShades, TShade)
DEFINE_ORD_TYPEINFO(TPaint, otSLong, INT32_MIN, INT32_MAX)
DEFINE_FLOAT_TYPEINFO(TMoney, ftCurr)
DEFINE_SIMPLE_TYPEINFO(TResizeEvent, tkMethod)

extern const TTypeInfo TStringList_ClassTypeInfo;
// Declared here because the property table of TSample needs the addresses of these records, while
// their definitions lie outside this source.
extern const TTypeInfo TOwnedCollection_ClassTypeInfo;

namespace {
// Only the two named colours have an identifier. For another value, such as 0, the result is false
// and `ident` is left as it was.
bool PaintToIdent(std::int64_t value, std::string& ident) {
  if (value == pnRed) ident = "pnRed";
  else if (value == pnGreen) ident = "pnGreen";
  else return false;
  return true;
}
// The reverse lookup ignores letter case, so "PNRED" gives pnRed as well. An unknown identifier
// returns false and leaves `value` untouched.
bool IdentToPaint(std::string_view ident, std::int64_t& value) {
  if (SameText(ident, "pnRed")) value = pnRed;
  else if (SameText(ident, "pnGreen")) value = pnGreen;
  else return false;
  return true;
}
// The variable exists only for its initializer, which registers the two converters during static
// initialization; the comma operator discards the call's result and yields true.
[[maybe_unused]] const bool paintRegistered = (RegisterIntegerConsts(TypeInfo(TPaint), IdentToPaint, PaintToIdent), true);
}  // namespace

// The log is built on first use, so it can be reached whatever the order in which static objects
// of other sources are initialized. Every caller shares this one instance.
StreamingLog& StreamingLog::Get() {
  static StreamingLog log;
  return log;
}

// ---------------------------------------------------------------------------

struct TLook::Published {
  // The default of 8 repeats the initial value of TLook::Size. A property equal to its default is
  // left out of a layout, so if the two differed, a skipped Size would read back as another
  // number.
  static constexpr TPropInfo Properties[] = {
      StrProperty<&TLook::Face, &TLook::Face>("Face", TypeInfo(AnsiString)),
      OrdProperty<&TLook::Size, &TLook::Size>("Size", TypeInfo(Integer), 8),
  };
};
DEFINE_CLASS(TLook, "Fixtures")

void TLook::Assign(TPersistent* source) {
  // Only another TLook can be copied field by field; other sources go to the inherited Assign,
  // which decides what to do with them.
  auto* look = DynCast<TLook>(source);
  if (!look) return inherited::Assign(source);
  Face = look->Face;
  Size = look->Size;
}

struct TSampleItem::Published {
  // Width's default, 50, must stay equal to the member's initial value, as for TLook::Size.
  static constexpr TPropInfo Properties[] = {
      StrProperty<&TSampleItem::Caption, &TSampleItem::Caption>("Caption", TypeInfo(AnsiString)),
      OrdProperty<&TSampleItem::Width, &TSampleItem::Width>("Width", TypeInfo(Integer), 50),
  };
};
DEFINE_CLASS(TSampleItem, "Fixtures")

void TSampleItem::Assign(TPersistent* source) {
  auto* item = DynCast<TSampleItem>(source);
  if (!item) return inherited::Assign(source);
  Caption = item->Caption;
  Width = item->Width;
}

// ---------------------------------------------------------------------------

extern const TTypeInfo TSample_ClassTypeInfo;
extern const TTypeInfo TLook_ClassTypeInfo;

struct TSample::Published {
  // One entry per kind of property. Limit has no default and is written even at its initial 10.
  // Hidden asks HiddenStored, so with Count at 99 it is left out whatever its value. Look has no
  // setter, so its sub-properties are read into the existing object, while Lines and Items copy
  // through their setters. Probe reads as 0 and its setter only logs the component state.
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TSample::Count, &TSample::Count>("Count", TypeInfo(Integer), 0),
      OrdProperty<&TSample::Limit, &TSample::Limit>("Limit", TypeInfo(Integer)),
      OrdProperty<&TSample::Shade, &TSample::Shade>("Shade", TypeInfo(TShade), shMedium),
      OrdProperty<&TSample::Shades, &TSample::Shades>("Shades", TypeInfo(TShades), 0),
      OrdProperty<&TSample::Active, &TSample::Active>("Active", TypeInfo(Boolean), 0),
      OrdProperty<&TSample::Hidden, &TSample::Hidden, &TSample::HiddenStored>("Hidden", TypeInfo(Boolean), 0,
                                                                              "HiddenStored"),
      StrProperty<&TSample::Caption, &TSample::Caption>("Caption", TypeInfo(AnsiString)),
      StrProperty<&TSample::Wide, &TSample::Wide>("Wide", TypeInfo(WideString)),
      OrdProperty<&TSample::Letter, &TSample::Letter>("Letter", TypeInfo(AnsiChar), 0),
      FloatProperty<&TSample::Ratio, &TSample::Ratio>("Ratio", TypeInfo(Double)),
      FloatProperty<&TSample::Scale, &TSample::Scale>("Scale", TypeInfo(Single)),
      FloatProperty<&TSample::Precise, &TSample::Precise>("Precise", TypeInfo(Extended)),
      FloatProperty<&TSample::Money, &TSample::Money>("Money", TypeInfo(TMoney)),
      FloatProperty<&TSample::When, &TSample::When>("When", TypeInfo(TDateTime)),
      OrdProperty<&TSample::Big, &TSample::Big>("Big", TypeInfo(Int64), 0),
      OrdProperty<&TSample::Small, &TSample::Small>("Small", TypeInfo(Byte), 0),
      OrdProperty<&TSample::Paint, &TSample::Paint>("Paint", TypeInfo(TPaint), pnRed),
      ClassProperty<&TSample::Look, nullptr>("Look", &TLook_ClassTypeInfo),
      ClassProperty<&TSample::Lines, &TSample::SetLines>("Lines", &TStringList_ClassTypeInfo),
      ClassProperty<&TSample::Items, &TSample::SetItems>("Items", &TOwnedCollection_ClassTypeInfo),
      ClassProperty<&TSample::Buddy, &TSample::Buddy>("Buddy", &TSample_ClassTypeInfo),
      EventProperty<&TSample::OnPing>("OnPing", TypeInfo(TNotifyEvent)),
      EventProperty<&TSample::OnResize>("OnResize", TypeInfo(TResizeEvent)),
      OrdProperty<&TSample::Probe, &TSample::SetProbe>("Probe", TypeInfo(Integer), 0),
  };
};
DEFINE_CLASS(TSample, "Fixtures")

void TSample::Create(TComponent* owner) {
  // The inherited part runs first, and the log then notes whether csLoading was already set at
  // this point. The three owned objects must exist before any property is read, because Look is
  // filled in place and the setters of Lines and Items assign into them.
  inherited::Create(owner);
  StreamingLog::Get().CreatedLoading.push_back(ComponentState().Contains(csLoading));
  look_ = new TLook;
  lines_ = new TStringList;
  items_ = new TOwnedCollection(this, TSampleItem::StaticClass());
}

// Undoes Create in reverse: the owned objects go first, the inherited part last.
void TSample::Destroy() {
  FreeAndNil(items_);
  FreeAndNil(lines_);
  FreeAndNil(look_);
  inherited::Destroy();
}

void TSample::Loaded() {
  inherited::Loaded();
  StreamingLog::Get().Loaded.push_back(Name());
}

void TSample::DefineProperties(TFiler* filer) {
  inherited::DefineProperties(filer);
  // The last argument says whether there is anything to write, so an empty Blob leaves no entry in
  // the layout. When reading, the string is first sized to the stream, then filled: 5 stored bytes
  // give a Blob of 5, zero bytes included.
  filer->DefineBinaryProperty(
      "Blob",
      [this](TStream& s) {
        Blob.assign(std::size_t(s.Size()), '\0');
        s.ReadBuffer(Blob.data(), s.Size());
      },
      [this](TStream& s) { s.WriteBuffer(Blob.data(), std::int64_t(Blob.size())); }, !Blob.empty());
}

// ---------------------------------------------------------------------------

struct TSampleRoot::Published {
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TSampleRoot::Level, &TSampleRoot::Level>("Level", TypeInfo(Integer), 0),
  };
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TSampleRoot::First>("First", &TSample::ClassRecord),
      PublishedField<&TSampleRoot::Second>("Second", &TSample::ClassRecord),
  };
  // Events are stored by method name, so a handler can be written and found again only if it is
  // listed here, with the event type its signature fits.
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TNotifyEvent, &TSampleRoot::Ping>("Ping", TypeInfo(TNotifyEvent)),
      PublishedMethod<TResizeEvent, &TSampleRoot::Resize>("Resize", TypeInfo(TResizeEvent)),
  };
};
DEFINE_CLASS(TSampleRoot, "Fixtures")
DEFINE_PLAIN_CLASS(TSampleRoot1, "Fixtures")
DEFINE_PLAIN_CLASS(TSampleRoot2, "Fixtures")

void TSampleRoot::Loaded() {
  inherited::Loaded();
  StreamingLog::Get().Loaded.push_back(Name());
}

void TSampleRoot::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Notes who was asked and on behalf of which root, as in "Root@Root", or with "nil" after the
  // sign when no root is given. All owned components are then handed over in index order, whatever
  // the root.
  StreamingLog::Get().ChildrenAsked.push_back(Name() + "@" + (root ? root->Name() : "nil"));
  for (int i = 0; i < ComponentCount(); ++i) proc(Components(i));
}

void TSampleRoot::SetChildOrder(TComponent* child, int order) {
  // Logged before the move, so the entry holds the requested position.
  StreamingLog::Get().ChildOrder.emplace_back(child->Name(), order);
  child->SetComponentIndex(order);
}

// ---------------------------------------------------------------------------

DEFINE_PLAIN_CLASS(TSampleBox, "Fixtures")
DEFINE_PLAIN_CLASS(TSampleBox1, "Fixtures")

void TSampleBox::Create(TComponent* owner) {
  inherited::Create(owner);
  // TSampleBox itself has no layout and skips the reading. For a descendant such as TSampleBox1
  // the search stops at ClassParent(), here TSampleBox, and finding nothing makes construction
  // fail.
  if (ClassType() != StaticClass() && !InitInheritedComponent(this, ClassParent()))
    throw EResNotFound(Format("Resource for %s is not found.", {ClassName()}));
}

void TSampleBox::Loaded() {
  inherited::Loaded();
  StreamingLog::Get().Loaded.push_back(Name());
}

void TSampleBox::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Children are delivered only when the box is itself the root being written. Nested in another
  // root it gives none, since its descendant class rebuilds them from its own layout.
  if (root != this) return;
  for (int i = 0; i < ComponentCount(); ++i) proc(Components(i));
}

// ---------------------------------------------------------------------------

std::string WriteLayout(TComponent* root, TComponent* ancestor) {
  // Without an ancestor the whole tree is written; with one, only what differs from it.
  TStringStream stream;
  stream.WriteDescendent(root, ancestor);
  return stream.DataString();
}

// Fills a root the caller has already made and still owns afterwards.
void ReadLayout(const std::string& bytes, TComponent* root) {
  TStringStream stream(bytes);
  stream.ReadComponent(root);
}
