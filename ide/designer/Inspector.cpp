/*
 * Turns the published properties of the selected components into named text rows, and turns typed
 * text back into property values. Reading goes through AddRows, which walks an object's type
 * information and descends into its sub-objects; writing goes from SetValue or SetValues through
 * EditableRow to Apply. The dotted row name ties the two directions together: AddRows builds it
 * and Resolve follows it again in each selected component. Typing is a small state held in
 * editing_: BeginEdit must come before Type, SetEditText or Erase, and Commit or Leave hands the
 * text to SetValue. Text that cannot be taken raises EDesignError.
 */
#include "Inspector.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <span>

#include "Graphics.h"
#include "ObjectText.h"

namespace {

// Without a format or precision, std::to_chars gives the shortest text that reads back as the same
// double, whatever the locale: 0.1 gives "0.1". That form of any double fits easily in 32
// characters.
std::string FloatText(double v) {
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

// The whole text must be a number. For "1.5x" the conversion stops at the x, so ptr is not the end
// and the result is false. Empty text and a leading space fail as well, since std::from_chars
// skips nothing. Use v only after true.
bool ParseFloat(const std::string& text, double& v) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  return ec == std::errc() && ptr == end;
}

bool IsComponentClass(PTypeInfo type) {
  return type->Data.ClassType && type->Data.ClassType->InheritsFrom(TComponent::StaticClass());
}

bool IsStringList(PTypeInfo type) {
  return type->Data.ClassType && type->Data.ClassType->InheritsFrom(TStrings::StaticClass());
}

// Being noreturn lets callers such as OrdinalValue end a branch with it and need no return value
// there.
[[noreturn]] void Refuse(const std::string& text, const std::string& name) {
  throw EDesignError(Format("'%s' is not a valid value for %s", {text, name}));
}

bool IsCollection(PTypeInfo type) {
  return type->Data.ClassType && type->Data.ClassType->InheritsFrom(TCollection::StaticClass());
}

// A component the object owns as a part of itself (an edit's label): edited
// as a sub-object, not chosen as a reference.
bool IsOwnSubComponent(const TObject* object, const TPropInfo* p) {
  // The kind is tested first, so GetObjectProp is called only for a property that holds a
  // component class.
  if (p->PropType->Kind != tkClass || !IsComponentClass(p->PropType)) return false;
  const auto* sub = DynCast<TComponent>(GetObjectProp(object, p));
  return sub && sub->ComponentStyle().Contains(csSubComponent) && sub->Owner() == object;
}

// Decides what a dotted path may pass through. String lists and collections are excluded because
// each is edited as one text value, and a plain reference to another component is excluded because
// its properties are not this object's.
bool IsSubObject(const TObject* object, const TPropInfo* p) {
  if (IsOwnSubComponent(object, p)) return true;
  return p->PropType->Kind == tkClass && !IsComponentClass(p->PropType) && !IsStringList(p->PropType) &&
         !IsCollection(p->PropType);
}

std::size_t IndentOf(std::string_view line) { return line.find_first_not_of(' '); }

// A collection as the layout's text writes it, on one line:
// <item Caption = 'A' end item Caption = 'B' end>; <> when it writes none.
std::string CollectionText(const TFormDesigner& designer, const TComponent* component, const std::string& name) {
  const std::string layout = designer.LayoutText();
  const std::string block = component == designer.Root() ? layout : ObjectBlock(layout, component->Name());
  // An object's properties stand two spaces deeper than its own header. Searching with exactly
  // that indent finds this component's property and not one of the same name in a nested
  // component, which is deeper still.
  const std::size_t ownIndent = IndentOf(block) + 2;
  const std::string opening = std::string(ownIndent, ' ') + name + " = <";
  // The newline in front ties the match to the start of a line, so the same words further along a
  // line are not found.
  std::size_t at = block.starts_with(opening) ? 0 : block.find("\n" + opening);
  if (at == std::string::npos) return "<>";
  at = block.find('<', at);
  std::string text;
  int depth = 0;
  for (std::size_t end; at < block.size(); at = end + 1) {
    end = std::min(block.find('\n', at), block.size());
    const std::string line = Trim(block.substr(at, end - at));
    // Lines are joined by one space, except straight after "<", which gives "<item" and not "<
    // item".
    if (!text.empty() && text.back() != '<') text += ' ';
    text += line;
    if (line.ends_with("<")) ++depth;
    // Several brackets can close on one line: "end>>" takes depth down by two. A ">" inside a
    // quoted string at the end of a line is not counted, because the closing quote comes after it.
    for (std::size_t close = line.size(); close > 0 && line[close - 1] == '>'; --close) --depth;
    // An empty collection, "<>", opens nothing by the test above but closes once, so depth is -1
    // after its first line. That is why the test is <= 0 and not == 0.
    if (depth <= 0) break;
  }
  return text;
}

// Reads the collection typed as the layout's text writes it into a scratch
// instance of the component's class, then takes its items.
void SetCollection(TComponent* component, const TPropInfo* p, const std::string& text, const std::string& rowName) {
  // The scratch is of the same class as the component, so the same property record p works on
  // both. It has no owner and lives only for this call.
  Owned<TComponent> scratch(CreateComponent(component->ClassType(), nullptr));
  try {
    // The typed text is wrapped as the one property of a small object, so the ordinary layout
    // reader does the parsing. p->Name is enough as the property's name because AddRows gives
    // collection rows only to the component itself, never under a dotted path.
    TStringStream stream(
        ObjectTextToBinary("object Scratch: " + std::string(component->ClassName()) + "\n  " + p->Name + " = " + text + "\nend\n"));
    stream.ReadComponent(scratch.get());
  } catch (const Exception&) {
    Refuse(text, rowName);
  }
  // Reached only when the whole text has been read, so refused text leaves the component's own
  // collection as it was.
  static_cast<TCollection*>(GetObjectProp(component, p))->Assign(static_cast<TCollection*>(GetObjectProp(scratch.get(), p)));
}

}  // namespace

// Quotes inside a string are doubled, so the strings it's and b give ('it''s' 'b'). A list with no
// strings gives "()".
std::string QuotedList(const TStrings* strings) {
  std::string text = "(";
  for (int i = 0; i < strings->Count(); ++i)
    text += (i ? " '" : "'") + StringReplace(strings->Strings(i), "'", "''", rfReplaceAll) + "'";
  return text + ")";
}

// The reverse of QuotedList: ('it''s', 'b') gives it's and b, and "()" gives true with nothing
// added. Items are appended as they are read, so after false the vector may hold the first few;
// pass an empty one and drop it on failure.
bool ParseQuotedList(std::string_view typed, std::vector<std::string>& items) {
  // The trimmed string needs a name of its own, since the view below points into it.
  const std::string trimmed = Trim(typed);
  std::string_view text = trimmed;
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
  text = text.substr(1, text.size() - 2);
  std::size_t i = 0;
  auto skipSeparators = [&] {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
  };
  for (skipSeparators(); i < text.size(); skipSeparators()) {
    if (text[i] != '\'') return false;
    std::string item;
    for (++i;; ++i) {
      if (i >= text.size()) return false;
      if (text[i] == '\'') {
        // Two quotes together are one quote within the item, so 'a''b' is the single string a'b.
        // Two items whose quotes would touch need a space or a comma between them.
        if (i + 1 < text.size() && text[i + 1] == '\'') {
          item += '\'';
          ++i;
          continue;
        }
        ++i;
        break;
      }
      item += text[i];
    }
    items.push_back(std::move(item));
  }
  return true;
}

namespace {

// Names are compared without regard to case. The sort is stable, so names that compare equal keep
// the order GetPropList gave them.
std::vector<const TPropInfo*> SortedProperties(TClass cls) {
  std::vector<const TPropInfo*> props = GetPropList(cls);
  std::stable_sort(props.begin(), props.end(),
                   [](const TPropInfo* a, const TPropInfo* b) { return CompareText(a->Name, b->Name) < 0; });
  return props;
}

std::string OrdinalText(const TObject* o, const TPropInfo* p) {
  const std::int64_t v = GetOrdProp(o, p);
  switch (p->PropType->Kind) {
    case tkChar: return std::string(1, char(v));
    case tkEnumeration: return GetEnumName(p->PropType, v);
    case tkSet: return SetToString(p->PropType, v, true);
    default: break;
  }
  std::string ident;
  // A type with a registered name map shows the name when the value has one; a value without a
  // name, or a type without a map, shows as a decimal number.
  if (TIntToIdent toIdent = FindIntToIdent(p->PropType); toIdent && toIdent(v, ident)) return ident;
  return IntToStr(v);
}

// The reverse of OrdinalText, kind by kind. It returns a value or throws and sets nothing itself,
// so the property is still untouched when text is refused.
std::int64_t OrdinalValue(const TPropInfo* p, const std::string& name, const std::string& text) {
  const PTypeInfo type = p->PropType;
  switch (type->Kind) {
    case tkChar:
      if (text.size() != 1) Refuse(text, name);
      // Going through unsigned char keeps characters above 127 from becoming negative ordinals.
      return static_cast<unsigned char>(text[0]);
    case tkEnumeration: {
      const int v = GetEnumValue(type, text);
      if (v < 0) Refuse(text, name);
      return v;
    }
    case tkSet:
      if (!text.starts_with('[') || !text.ends_with(']')) Refuse(text, name);  // the members go in brackets
      try {
        return StringToSet(type, text);
      } catch (const Exception&) {
        Refuse(text, name);
      }
    default: break;
  }
  std::int64_t v = 0;
  // Names are tried before numbers, so a colour can be typed either as its name or as its number.
  if (TIdentToInt toInt = FindIdentToInt(type); toInt && toInt(text, v)) return v;
  try {
    v = StrToInt(text);
  } catch (const Exception&) {
    Refuse(text, name);
  }
  // The range counts only when the type's minimum is below its maximum; equal bounds mean no limit
  // is tested. With bounds 0 and 100, typing 101 raises an error that names both bounds.
  if (type->Data.MinValue < type->Data.MaxValue && (v < type->Data.MinValue || v > type->Data.MaxValue))
    throw EDesignError(Format("%s must be between %d and %d", {name, type->Data.MinValue, type->Data.MaxValue}));
  return v;
}

// The result is empty for types with no fixed list, such as plain integers and sets. A set is
// chosen through its member rows instead.
std::vector<std::string> OrdinalChoices(const TPropInfo* p) {
  std::vector<std::string> choices;
  auto add = [&](const std::string& name) { choices.push_back(name); };
  if (p->PropType->Kind == tkEnumeration)
    for (std::int64_t v = p->PropType->Data.MinValue; v <= p->PropType->Data.MaxValue; ++v)
      choices.push_back(GetEnumName(p->PropType, v));
  else if (p->PropType == TypeInfo(TColor)) GetColorValues(add);
  else if (p->PropType == TypeInfo(TCursor)) GetCursorValues(add);
  return choices;
}

// An object and one of its properties, reached by a path "Font.Style".
struct TTarget {
  // The object that directly holds Prop: for "Font.Style" this is the font, not the component.
  // Both fields are null when the path leads nowhere.
  TObject* Object = nullptr;
  const TPropInfo* Prop = nullptr;
};

// Follows the path one name at a time. For "Font.Style" the first pass finds Font and moves to the
// font object, and the second finds Style there, sees no further dot and returns. An unknown name,
// a step through something that is no sub-object, or a null sub-object gives an empty target, so
// callers must test Prop.
TTarget Resolve(TComponent* component, const std::string& path) {
  TTarget t{component, nullptr};
  std::string_view rest = path;
  while (true) {
    const std::size_t dot = rest.find('.');
    t.Prop = GetPropInfo(t.Object, rest.substr(0, dot));
    if (!t.Prop) return {};
    if (dot == std::string_view::npos) return t;
    if (!IsSubObject(t.Object, t.Prop)) return {};
    t.Object = GetObjectProp(t.Object, t.Prop);
    if (!t.Object) return {};
    rest = rest.substr(dot + 1);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Rows

namespace {

// One row a member of the set, True when `value` holds it.
void AddSetMemberRows(const TInspectorRow& set, std::int64_t value, PTypeInfo memberType,
                      std::vector<TInspectorRow>& rows) {
  const std::span<const char* const> members = memberType->Data.EnumNames;
  // Member i is bit i of the value: 5 makes the members at 0 and 2 True and the others False. Rows
  // stop after 32 members.
  for (std::size_t i = 0; i < members.size() && i < 32; ++i) {
    TInspectorRow row;
    row.Name = set.Name + "." + std::string(members[i]);
    row.Value = value & (std::int64_t(1) << i) ? "True" : "False";
    row.Kind = tkEnumeration;
    row.Choices = {"False", "True"};
    row.ReadOnly = set.ReadOnly;
    row.SetMember = true;
    rows.push_back(std::move(row));
  }
}

// What rows are made from: the designer, the inspector's lists of
// components, and the one row whose components are listed in its Choices
// (each other component-valued row only says whether it can name any).
struct TRowSource {
  const TFormDesigner& Designer;
  const TInspector& Inspector;
  std::string_view Listed;
};

// Appends rows depth first: a sub-object's or set's own row comes just before the rows of its
// members, which carry its name and a dot as prefix. Properties of other kinds, and objects that
// are null where an object is needed, get no row.
void AddRows(const TRowSource& source, TComponent* component, TObject* object, const std::string& prefix,
             std::vector<TInspectorRow>& rows) {
  const TFormDesigner& designer = source.Designer;
  for (const TPropInfo* p : SortedProperties(object->ClassType())) {
    // A sub-component's name is its own, not the designer's to edit.
    if (object != component && Is<TComponent>(object) && SameText(p->Name, "Name")) continue;
    TInspectorRow row;
    row.Name = prefix + p->Name;
    row.Kind = p->PropType->Kind;
    switch (row.Kind) {
      case tkInteger:
      case tkChar:
      case tkEnumeration:
      case tkSet:
      case tkInt64:
        row.Value = OrdinalText(object, p);
        row.Choices = OrdinalChoices(p);
        row.ReadOnly = !p->SetOrd;
        row.Colour = p->PropType == TypeInfo(TColor);
        if (row.Kind == tkSet) {
          row.Unfolds = true;
          // Pushed here as a copy, because AddSetMemberRows still reads the row and its member
          // rows must come after it. The continue then skips the shared push at the end of the
          // loop.
          rows.push_back(row);
          AddSetMemberRows(row, GetOrdProp(object, p), p->PropType->Data.CompType, rows);
          continue;
        }
        break;
      case tkFloat:
        row.Value = FloatText(double(GetFloatProp(object, p)));
        row.ReadOnly = !p->SetFloat;
        break;
      case tkString:
      case tkLString:
      case tkWString:
        row.Value = GetStrProp(object, p);
        row.ReadOnly = !p->SetStr;
        break;
      case tkMethod:
        if (object != component) continue;  // the designer names handlers of components only
        row.Value = designer.HandlerOf(component, p->Name);
        for (const TUnitHandler& h : designer.Handlers()) row.Choices.push_back(h.Name);
        break;
      case tkClass:
        if (IsComponentClass(p->PropType) && !IsOwnSubComponent(object, p)) {
          const auto* referenced = static_cast<const TComponent*>(GetObjectProp(object, p));
          row.Value = referenced ? referenced->Name() : "";
          // The reference points into the inspector's cache, which a later call can clear after a
          // change to the form, so it is used at once and not kept.
          const std::vector<std::string>& names = source.Inspector.ComponentsOf(p->PropType->Data.ClassType);
          row.NamesComponents = !names.empty();
          if (SameText(row.Name, source.Listed)) row.Choices = names;
          row.ReadOnly = !p->SetObj;
        } else if (IsStringList(p->PropType)) {
          const auto* strings = static_cast<const TStrings*>(GetObjectProp(object, p));
          if (!strings) continue;
          row.Value = QuotedList(strings);
          row.Editor = TRowEditor::Strings;
        } else if (IsCollection(p->PropType)) {
          if (object != component || !GetObjectProp(object, p)) continue;  // collections of components only
          row.Value = CollectionText(designer, component, p->Name);
        } else {
          TObject* sub = GetObjectProp(object, p);
          if (!sub) continue;
          row.Value = "(" + std::string(sub->ClassName()) + ")";
          row.ReadOnly = true;
          row.Unfolds = true;
          if (sub->InheritsFrom(TFont::StaticClass())) row.Editor = TRowEditor::Font;
          rows.push_back(row);
          // The recursion passes "Font." as prefix, so the font's Style becomes "Font.Style", the
          // very path Resolve can follow. The null test above means it has an object to read.
          AddRows(source, component, sub, row.Name + ".", rows);
          continue;
        }
        break;
      default: continue;
    }
    // For the component's own Name this replaces the answer taken from the setter: what counts is
    // whether the component is inherited.
    if (object == component && SameText(row.Name, "Name")) row.ReadOnly = designer.IsInherited(component);
    rows.push_back(std::move(row));
  }
}

}  // namespace

// The empty name matches no row, so component-valued rows here come without Choices.
std::vector<TInspectorRow> TInspector::Rows() const { return Rows(""); }

std::vector<TInspectorRow> TInspector::Rows(std::string_view listed) const {
  // The first selected component supplies the base list, so the selection must not be empty.
  const std::vector<TComponent*>& selection = designer_.Selection();
  const TRowSource source{designer_, *this, listed};
  std::vector<TInspectorRow> rows;
  AddRows(source, selection.front(), selection.front(), "", rows);
  // With several selected, only what all of them have, and never their names.
  for (std::size_t i = 1; i < selection.size(); ++i) {
    std::vector<TInspectorRow> others;
    AddRows(source, selection[i], selection[i], "", others);
    std::erase_if(rows, [&](TInspectorRow& r) {
      const auto other = std::find_if(others.begin(), others.end(),
                                      [&](const TInspectorRow& o) { return o.Name == r.Name && o.Kind == r.Kind; });
      // A value that differs is blanked and stays blank through later components: captions A, B
      // and A end up blank. The row itself stays as long as each component has one of the same
      // name and kind.
      if (other != others.end() && other->Value != r.Value) r.Value.clear();
      return SameText(r.Name, "Name") || other == others.end();
    });
  }
  if (selection.size() == 1)
    for (auto& [name, value] : designer_.KeptProperties(selection.front())) {
      TInspectorRow row;
      row.Name = name;
      row.Value = value;
      row.Kept = true;
      rows.push_back(std::move(row));
    }
  return rows;
}

std::optional<TInspectorRow> TInspector::Row(const std::string& name) const {
  // Passing the name on as the listed row fills in Choices for this one row if it names
  // components. The first match wins, so a published property comes before a kept one of the same
  // name.
  for (TInspectorRow& row : Rows(name))
    if (SameText(row.Name, name)) return row;
  return std::nullopt;
}

std::vector<std::string> TInspector::ComponentNames() const {
  TComponent* root = designer_.Root();
  std::vector<std::string> names{root->Name()};
  for (int i = 0; i < root->ComponentCount(); ++i) names.push_back(root->Components(i)->Name());
  return names;
}

const std::vector<std::string>& TInspector::ComponentsOf(TClass cls) const {
  // Any change to the form drops the lists of all classes at once, since an added, removed or
  // renamed component may belong to several of them.
  if (designer_.ChangedSince(componentsOfChanges_)) componentsOf_.clear();
  // One lookup both finds and creates the entry. A class with no components keeps its empty list
  // too, so the root is not searched again for it until the form changes.
  auto [at, added] = componentsOf_.try_emplace(cls);
  if (added) {
    TComponent* root = designer_.Root();
    for (int i = 0; i < root->ComponentCount(); ++i)
      if (root->Components(i)->InheritsFrom(cls)) at->second.push_back(root->Components(i)->Name());
  }
  return at->second;
}

void TInspector::SelectComponent(const std::string& name) {
  TComponent* root = designer_.Root();
  // The root is compared by name first because FindComponent looks among the components the root
  // owns, not at the root itself.
  TComponent* c = SameText(name, root->Name()) ? root : root->FindComponent(name);
  if (!c) throw EDesignError(Format("The module has no component named %s", {name}));
  designer_.Select(c);
}

// ---------------------------------------------------------------------------
// Editing

TInspectorRow TInspector::EditableRow(const std::string& name) const {
  const std::optional<TInspectorRow> row = Row(name);
  if (!row) throw EDesignError(Format("%s has no property %s", {designer_.Selection().front()->Name(), name}));
  // An inherited component's name is read-only; the designer says why.
  if (row->ReadOnly && !SameText(row->Name, "Name")) throw EDesignError(Format("%s cannot be set", {row->Name}));
  return *row;
}

void TInspector::SetValue(const std::string& name, const std::string& text) {
  const TInspectorRow row = EditableRow(name);
  // A copy, so the handler loop below walks a list that SetHandler cannot alter.
  const std::vector<TComponent*> selection = designer_.Selection();
  // Name and kept rows are listed only for a single selection, so front() is the only component
  // here. These two and handlers go through the designer's own calls, not through Change.
  if (SameText(row.Name, "Name")) return designer_.Rename(selection.front(), text);
  if (row.Kept) return designer_.SetKeptProperty(selection.front(), row.Name, text);
  if (row.Kind == tkMethod) {
    for (TComponent* c : selection) designer_.SetHandler(c, row.Name, text);
    return;
  }
  designer_.Change([&] { Apply(row, text); });
}

// All names are checked before the change begins, so an unknown or read-only one stops the call
// before any value is set. rows[i] belongs to values[i], and both must stay in step.
void TInspector::SetValues(const std::vector<std::pair<std::string, std::string>>& values) {
  std::vector<TInspectorRow> rows;
  for (const auto& [name, text] : values) {
    rows.push_back(EditableRow(name));
    if (rows.back().Kept || rows.back().Kind == tkMethod || SameText(name, "Name"))
      throw EDesignError(Format("%s is not set with others", {name}));
  }
  designer_.Change([&] {
    for (std::size_t i = 0; i < rows.size(); ++i) Apply(rows[i], values[i].second);
  });
}

namespace {

// A set member's row taken: only that member goes in or out, each
// component keeping its other members.
void SetMember(TComponent* component, const std::string& rowName, const std::string& text) {
  // The last dot parts the member from the set's path: "Font.Style.fsBold" gives "Font.Style" and
  // "fsBold". Resolve could not take the full name, as a set is no sub-object.
  const std::size_t dot = rowName.rfind('.');
  const TTarget t = Resolve(component, rowName.substr(0, dot));
  if (!t.Prop) throw EDesignError(Format("%s has no property %s", {component->Name(), rowName}));
  const int member = GetEnumValue(t.Prop->PropType->Data.CompType, rowName.substr(dot + 1));
  if (member < 0 || (!SameText(text, "True") && !SameText(text, "False"))) Refuse(text, rowName);
  const std::int64_t bit = std::int64_t(1) << member, value = GetOrdProp(t.Object, t.Prop);
  // With value 3, True for member 2 gives 7, and False for member 0 gives 2. The value is read
  // afresh from each component, so their other members may differ.
  SetOrdProp(t.Object, t.Prop, SameText(text, "True") ? value | bit : value & ~bit);
}

}  // namespace

// Must run inside designer_.Change, as SetValue and SetValues do: with several components
// selected, an error at a later one comes when earlier ones are already set.
void TInspector::Apply(const TInspectorRow& row, const std::string& text) {
  for (TComponent* c : designer_.Selection()) {
    if (row.SetMember) {
      SetMember(c, row.Name, text);
      continue;
    }
    // Resolved again for each component, because the same path leads to a different object in
    // each, such as its own font.
    const TTarget t = Resolve(c, row.Name);
    if (!t.Prop) throw EDesignError(Format("%s has no property %s", {c->Name(), row.Name}));
    switch (t.Prop->PropType->Kind) {
      case tkFloat: {
        double v = 0;
        if (!ParseFloat(text, v)) Refuse(text, row.Name);
        SetFloatProp(t.Object, t.Prop, v);
        break;
      }
      case tkString:
      case tkLString:
      case tkWString: SetStrProp(t.Object, t.Prop, text); break;
      case tkClass: {
        if (IsCollection(t.Prop->PropType)) {
          SetCollection(c, t.Prop, text, row.Name);
          break;
        }
        if (IsStringList(t.Prop->PropType)) {
          std::vector<std::string> items;
          // The whole text is parsed before Clear, so a malformed list leaves the present strings
          // in place.
          if (!ParseQuotedList(text, items)) Refuse(text, row.Name);
          auto* strings = static_cast<TStrings*>(GetObjectProp(t.Object, t.Prop));
          strings->BeginUpdate();
          strings->Clear();
          for (const std::string& item : items) strings->Add(item);
          strings->EndUpdate();
          break;
        }
        TComponent* root = designer_.Root();
        // Empty text takes the reference away. Other text must name the root or one of its
        // components, and that component must be of the property's class.
        TComponent* referenced = text.empty() ? nullptr : root->FindComponent(text);
        if (!text.empty() && SameText(text, root->Name())) referenced = root;
        if (!text.empty() && (!referenced || !referenced->InheritsFrom(t.Prop->PropType->Data.ClassType)))
          Refuse(text, row.Name);
        SetObjectProp(t.Object, t.Prop, referenced);
        break;
      }
      default: SetOrdProp(t.Object, t.Prop, OrdinalValue(t.Prop, row.Name, text)); break;
    }
  }
}

// The edit starts with empty text, not the row's present value, so the first text typed replaces
// that value. Read-only rows can be begun as well; EditableRow turns them down when the text is
// committed.
void TInspector::BeginEdit(const std::string& name) {
  const std::optional<TInspectorRow> row = Row(name);
  if (!row) throw EDesignError(Format("%s has no property %s", {designer_.Selection().front()->Name(), name}));
  editing_ = TEdit{row->Name, {}};
}

void TInspector::Type(const std::string& text) {
  if (!editing_) throw EDesignError("No row of the inspector is being edited");
  editing_->Text += text;
  editing_->Typed = true;
}

void TInspector::SetEditText(const std::string& text) {
  if (!editing_) throw EDesignError("No row of the inspector is being edited");
  editing_->Text = text;
  editing_->Typed = true;
}

void TInspector::Erase() {
  if (!editing_) throw EDesignError("No row of the inspector is being edited");
  // UTF-8 continuation bytes have the form 10xxxxxx. For é, bytes C3 A9, the loop removes A9 and
  // the line after it removes C3, so no half character remains.
  std::string& text = editing_->Text;
  while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
  if (!text.empty()) text.pop_back();
  // Set even when there was nothing to remove, so a backspace in a row just chosen counts as
  // emptying it, and Leave then commits the empty text.
  editing_->Typed = true;
}

void TInspector::Commit() {
  if (!editing_) return;
  // The edit ends before the value is set. If SetValue throws, no row is being edited any more and
  // the typed text is gone from the inspector.
  const TEdit edit = *std::exchange(editing_, std::nullopt);
  SetValue(edit.Row, edit.Text);
}

// Commit on an untouched row would set its empty starting text, so a row that was only chosen is
// cancelled instead.
void TInspector::Leave() {
  if (EditTyped()) Commit();
  else Cancel();
}
