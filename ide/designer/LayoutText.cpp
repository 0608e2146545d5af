#include "LayoutText.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <unordered_map>

#include "FormDesigner.h"
#include "ObjectText.h"
#include "SysUtils.h"

namespace {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\n';
  return text;
}

std::size_t IndentOf(const std::string& line) { return std::min(line.find_first_not_of(' '), line.size()); }

// Scanned by hand: a line may be as long as a string in it.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

// The length of the identifier (with dots, when `dotted`) at the start of `s`.
std::size_t IdentLength(std::string_view s, bool dotted = false) {
  if (s.empty() || !IsIdentStart(s[0])) return 0;
  std::size_t n = 1;
  while (n < s.size() && (IsIdentChar(s[n]) || (dotted && s[n] == '.'))) ++n;
  return n;
}

bool IsIdent(std::string_view s) { return !s.empty() && IdentLength(s) == s.size(); }

// "object|inherited|inline [Name: ]Class[[n]]"
bool ReadHeader(std::string_view body, std::string& name, std::string& className) {
  const std::size_t space = body.find(' ');
  if (space == std::string_view::npos) return false;
  const std::string_view kind = body.substr(0, space);
  if (kind != "object" && kind != "inherited" && kind != "inline") return false;
  std::string_view rest = body.substr(space + 1);
  name.clear();
  if (const std::size_t n = IdentLength(rest); n > 0 && rest.substr(n, 2) == ": ") {
    name = rest.substr(0, n);
    rest.remove_prefix(n + 2);
  }
  const std::size_t n = IdentLength(rest);
  if (n == 0) return false;
  className = rest.substr(0, n);
  rest.remove_prefix(n);
  if (rest.empty()) return true;
  if (rest.size() < 3 || rest.front() != '[' || rest.back() != ']') return false;
  const std::string_view index = rest.substr(1, rest.size() - 2);
  return index.find_first_not_of("0123456789") == std::string_view::npos;
}

// "Name = value" with a dotted name.
bool ReadProperty(std::string_view body, std::string& name, std::string& value) {
  const std::size_t n = IdentLength(body, true);
  if (n == 0 || body.substr(n, 3) != " = ") return false;
  name = body.substr(0, n);
  value = body.substr(n + 3);
  return true;
}

// One line of the layout as the object structure sees it.
struct TLine {
  enum Kind { Other, Header, End, Property } Kind = Other;
  std::size_t Indent = 0;
  std::string Name, ClassName, Value;  // Header: name, class; Property: name, value
};

// Reads a line in the context of the innermost open object (its indent).
TLine Classify(const std::string& line, std::optional<std::size_t> openIndent) {
  TLine l;
  l.Indent = IndentOf(line);
  const std::string_view body = std::string_view(line).substr(l.Indent);
  const bool atObjectLevel = !openIndent || l.Indent == *openIndent + 2;
  if (atObjectLevel && ReadHeader(body, l.Name, l.ClassName)) {
    l.Kind = TLine::Header;
  } else if (openIndent && l.Indent == *openIndent && body == "end") {
    l.Kind = TLine::End;
  } else if (openIndent && l.Indent == *openIndent + 2 && ReadProperty(body, l.Name, l.Value)) {
    l.Kind = TLine::Property;
  }
  return l;
}

struct TOpenObject {
  std::size_t Indent;
  std::string Name, ClassName;
  std::size_t HeaderLine;
};

// Walks the lines with the stack of open objects; `visit` sees each line
// classified, with the object it belongs to (none outside every object).
template <class Visit>
void WalkObjects(const std::vector<std::string>& lines, Visit&& visit) {
  std::vector<TOpenObject> open;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    TLine l = Classify(lines[i], open.empty() ? std::nullopt : std::optional<std::size_t>(open.back().Indent));
    if (l.Kind == TLine::Header) open.push_back({l.Indent, l.Name, l.ClassName, i});
    visit(i, l, open.empty() ? nullptr : &open.back());
    if (l.Kind == TLine::End) open.pop_back();
  }
}

// The lines [first, last] of the object named `name`.
std::optional<std::pair<std::size_t, std::size_t>> BlockOf(const std::vector<std::string>& lines,
                                                             std::string_view name) {
  std::optional<std::pair<std::size_t, std::size_t>> block;
  WalkObjects(lines, [&](std::size_t i, const TLine& l, const TOpenObject* object) {
    if (!block && l.Kind == TLine::End && object && SameText(object->Name, name)) block = {{object->HeaderLine, i}};
  });
  return block;
}

}  // namespace

std::string NormalizedLayout(std::string_view text) { return ObjectBinaryToText(ObjectTextToBinary(text)); }

std::string TakeEvents(std::string_view text, const TIsEvent& isEvent, std::vector<TEventBinding>& events) {
  const std::vector<std::string> lines = SplitLines(text);
  std::vector<std::string> kept;
  WalkObjects(lines, [&](std::size_t i, const TLine& l, const TOpenObject* object) {
    if (l.Kind == TLine::Property && object && IsIdent(l.Value) &&
        isEvent(object->ClassName, l.Name) && !SameText(l.Value, "nil")) {
      events.push_back({object->Name, l.Name, l.Value});
      return;
    }
    kept.push_back(lines[i]);
  });
  return JoinLines(kept);
}

std::string PutEvents(std::string_view text, const std::vector<TEventBinding>& events, const TPropertyRank& rank) {
  const std::vector<std::string> lines = SplitLines(text);
  std::vector<std::string> out;
  // Per open object, innermost last: its events not written yet.
  std::vector<std::vector<const TEventBinding*>> pending;
  std::vector<TOpenObject> open;
  // Each object's events, gathered once rather than sought per object.
  std::unordered_map<std::string, std::vector<const TEventBinding*>> byComponent;
  for (const TEventBinding& e : events) byComponent[UpperCase(e.Component)].push_back(&e);
  // Writes the pending events of the innermost object that go before a
  // property of rank `before` (all of them for -1).
  auto flush = [&](int before) {
    auto& waiting = pending.back();
    const TOpenObject& object = open.back();
    std::erase_if(waiting, [&](const TEventBinding* e) {
      if (before >= 0 && rank(object.ClassName, e->Event) > before) return false;
      out.push_back(std::string(object.Indent + 2, ' ') + e->Event + " = " + e->Handler);
      return true;
    });
  };
  WalkObjects(lines, [&](std::size_t i, const TLine& l, const TOpenObject* object) {
    if (l.Kind == TLine::Header) {
      if (!open.empty()) flush(-1);
      open.push_back(*object);
      pending.emplace_back();
      if (auto at = byComponent.find(UpperCase(object->Name)); at != byComponent.end()) pending.back() = at->second;
    } else if (l.Kind == TLine::Property && !open.empty()) {
      flush(rank(open.back().ClassName, l.Name));
    } else if (l.Kind == TLine::End) {
      flush(-1);
      open.pop_back();
      pending.pop_back();
    }
    out.push_back(lines[i]);
  });
  return JoinLines(out);
}

std::string ObjectBlock(std::string_view text, std::string_view name) {
  const std::vector<std::string> lines = SplitLines(text);
  const auto block = BlockOf(lines, name);
  if (!block) return {};
  const std::size_t indent = IndentOf(lines[block->first]);
  std::vector<std::string> out;
  for (std::size_t i = block->first; i <= block->second; ++i)
    out.push_back(lines[i].substr(std::min(indent, IndentOf(lines[i]))));
  return JoinLines(out);
}

std::vector<TLayoutObject> ObjectsIn(std::string_view blocks) {
  std::vector<TLayoutObject> objects;
  int depth = 0;
  WalkObjects(SplitLines(blocks), [&](std::size_t, const TLine& l, const TOpenObject*) {
    if (l.Kind == TLine::Header) objects.push_back({l.Name, l.ClassName, depth++});
    if (l.Kind == TLine::End) --depth;
  });
  return objects;
}

std::string RenameObjects(std::string_view blocks, const std::map<std::string, std::string>& renames) {
  std::vector<std::string> lines = SplitLines(blocks);
  WalkObjects(lines, [&](std::size_t i, const TLine& l, const TOpenObject*) {
    if (l.Kind != TLine::Header || l.Name.empty()) return;
    for (const auto& [from, to] : renames)
      if (SameText(from, l.Name)) {
        std::string& line = lines[i];
        line.replace(line.find(l.Name + ": "), l.Name.size(), to);
        return;
      }
  });
  return JoinLines(lines);
}

std::string InsertChildren(std::string_view text, std::string_view parent, std::string_view blocks) {
  std::vector<std::string> lines = SplitLines(text);
  const auto block = BlockOf(lines, parent);
  if (!block) return std::string(text);
  const std::string indent(IndentOf(lines[block->first]) + 2, ' ');
  std::vector<std::string> added;
  for (const std::string& line : SplitLines(blocks)) added.push_back(indent + line);
  lines.insert(lines.begin() + std::ptrdiff_t(block->second), added.begin(), added.end());
  return JoinLines(lines);
}

// ---------------------------------------------------------------------------
// Merging edits into the text they were read from

namespace {

// An object of a layout as lines: its header, its items (properties with
// their continuation lines, and child objects) and its end.
struct TObjectLines {
  std::string Name;
  std::size_t Indent = 0;
  std::string Header, End;
  struct TItem {
    std::string Property;                 // empty for a child object
    std::vector<std::string> Lines;       // a property's lines
    std::unique_ptr<TObjectLines> Child;  // a child object
  };
  std::vector<TItem> Items;
};

struct TLayoutLines {
  std::vector<std::string> Before, After;  // lines outside the root object
  std::unique_ptr<TObjectLines> Root;
  // How the text was written, kept when it is written again.
  bool Marked = false, CarriageReturns = false, LastLineEnds = true;
};

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The identifier at `at` (with dots when `dotted`); empty when none starts there.
std::string_view IdentAt(std::string_view s, std::size_t at, bool dotted) {
  if (at >= s.size() || !IsIdentStart(s[at])) return {};
  std::size_t end = at + 1;
  while (end < s.size() &&
         (IsIdentChar(s[end]) || (dotted && s[end] == '.' && end + 1 < s.size() && IsIdentStart(s[end + 1]))))
    ++end;
  return s.substr(at, end - at);
}

// The object's name when the line (its indent taken off) is an object's
// header: "object Name: TClass", "inherited Name: TClass[2]", "object TClass".
std::optional<std::string> HeaderName(std::string_view body) {
  std::size_t at = 0;
  for (std::string_view word : {"object ", "inherited ", "inline "})
    if (body.starts_with(word)) at = word.size();
  if (at == 0) return std::nullopt;
  std::string_view first = IdentAt(body, at, false), name;
  if (first.empty()) return std::nullopt;
  at += first.size();
  if (body.substr(at).starts_with(": ")) {
    name = first;
    first = IdentAt(body, at + 2, false);
    if (first.empty()) return std::nullopt;
    at += 2 + first.size();
  }
  if (at < body.size() && body[at] == '[') {
    const std::size_t close = body.find(']', at);
    if (close != body.size() - 1 || close == at + 1) return std::nullopt;
    for (std::size_t k = at + 1; k < close; ++k)
      if (!std::isdigit(std::uint8_t(body[k]))) return std::nullopt;
    at = close + 1;
  }
  if (at != body.size()) return std::nullopt;
  return std::string(name);
}

// Whether the object's header starts with `kind` ("inherited", "inline").
bool HeaderIs(const TObjectLines& object, std::string_view kind) {
  const std::string_view header = std::string_view(object.Header).substr(object.Indent);
  return header.starts_with(kind) && header.substr(kind.size()).starts_with(' ');
}

// The property's name when the line (its indent taken off) is "Name = value".
std::optional<std::string> PropertyName(std::string_view body) {
  const std::string_view name = IdentAt(body, 0, true);
  if (name.empty() || !body.substr(name.size()).starts_with(" = ")) return std::nullopt;
  return std::string(name);
}

// The object whose header is lines[i]; i ends past its end line.
std::unique_ptr<TObjectLines> ParseObject(const std::vector<std::string>& lines, std::size_t& i) {
  auto object = std::make_unique<TObjectLines>();
  object->Header = lines[i];
  object->Indent = IndentOf(lines[i]);
  object->Name = *HeaderName(std::string_view(lines[i]).substr(object->Indent));
  ++i;
  while (i < lines.size()) {
    const std::string& line = lines[i];
    const std::size_t indent = IndentOf(line);
    if (indent == object->Indent && line.substr(indent) == "end") {
      object->End = line;
      ++i;
      return object;
    }
    const std::string_view body = std::string_view(line).substr(indent);
    if (indent == object->Indent + 2 && HeaderName(body)) {
      object->Items.push_back({{}, {}, ParseObject(lines, i)});
      continue;
    }
    if (indent <= object->Indent + 2 || object->Items.empty() || object->Items.back().Child) {
      const std::optional<std::string> property = indent == object->Indent + 2 ? PropertyName(body) : std::nullopt;
      object->Items.push_back({property.value_or(std::string()), {line}, nullptr});
    } else {
      object->Items.back().Lines.push_back(line);  // a value's continuation
    }
    ++i;
  }
  throw EDesignError(Format("The layout's object %s has no end", {object->Name}));
}

TLayoutLines ParseLayout(std::string_view text) {
  TLayoutLines layout;
  layout.Marked = text.starts_with(ByteOrderMark);
  if (layout.Marked) text.remove_prefix(ByteOrderMark.size());
  layout.CarriageReturns = text.find("\r\n") != std::string_view::npos;
  layout.LastLineEnds = text.empty() || text.ends_with('\n');
  const std::vector<std::string> lines = SplitLines(PlainLayout(text));
  std::size_t i = 0;
  while (i < lines.size() && !HeaderName(std::string_view(lines[i]).substr(IndentOf(lines[i]))))
    layout.Before.push_back(lines[i++]);
  if (i == lines.size()) throw EDesignError("The layout has no root object");
  layout.Root = ParseObject(lines, i);
  layout.After.assign(lines.begin() + std::ptrdiff_t(i), lines.end());
  return layout;
}

void EmitObject(const TObjectLines& object, std::vector<std::string>& out) {
  out.push_back(object.Header);
  for (const TObjectLines::TItem& item : object.Items) {
    if (item.Child) EmitObject(*item.Child, out);
    else out.insert(out.end(), item.Lines.begin(), item.Lines.end());
  }
  out.push_back(object.End);
}

std::string EmitLayout(const TLayoutLines& layout) {
  std::vector<std::string> lines = layout.Before;
  EmitObject(*layout.Root, lines);
  lines.insert(lines.end(), layout.After.begin(), layout.After.end());
  std::string text(layout.Marked ? ByteOrderMark : "");
  const std::string_view eol = layout.CarriageReturns ? "\r\n" : "\n";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (i + 1 < lines.size() || layout.LastLineEnds) text += eol;
  }
  return text;
}

// The object named `name` at any depth (`object` itself too).
template <class Object>
Object* FindObject(Object& object, std::string_view name) {
  if (SameText(object.Name, name)) return &object;
  for (auto& item : object.Items)
    if (item.Child)
      if (Object* found = FindObject<Object>(*item.Child, name)) return found;
  return nullptr;
}

// Takes the object named `name` out of whichever object holds it.
void RemoveObject(TObjectLines& object, std::string_view name) {
  for (auto at = object.Items.begin(); at != object.Items.end(); ++at) {
    if (!at->Child) continue;
    if (SameText(at->Child->Name, name)) {
      object.Items.erase(at);
      return;
    }
    RemoveObject(*at->Child, name);
  }
}

// Lines moved from one object's indent to another's.
std::vector<std::string> Reindented(const std::vector<std::string>& lines, std::size_t from, std::size_t to) {
  std::vector<std::string> out;
  for (const std::string& line : lines)
    out.push_back(std::string(to, ' ') + line.substr(std::min(from, IndentOf(line))));
  return out;
}

std::vector<std::string> ObjectLinesAt(const TObjectLines& object, std::size_t indent) {
  std::vector<std::string> lines;
  EmitObject(object, lines);
  return Reindented(lines, object.Indent, indent);
}

// An item's lines with the object's indent taken off, to compare values
// written at different depths.
std::vector<std::string> ValueOf(const TObjectLines::TItem& item, std::size_t indent) {
  return Reindented(item.Lines, indent, 0);
}

using TItems = std::vector<TObjectLines::TItem>;

template <class Items>
auto FindProperty(Items& items, const std::string& name) {
  return std::find_if(items.begin(), items.end(),
                      [&](const TObjectLines::TItem& i) { return !i.Child && SameText(i.Property, name); });
}
template <class Items>
auto FindChild(Items& items, const std::string& name) {
  return std::find_if(items.begin(), items.end(),
                      [&](const TObjectLines::TItem& i) { return i.Child && SameText(i.Child->Name, name); });
}

// An object's children by name (upper case), the first of a name kept: a
// panel of thousands is merged without walking its items per child.
std::unordered_map<std::string, TObjectLines*> ChildrenByName(const TItems& items) {
  std::unordered_map<std::string, TObjectLines*> children;
  children.reserve(items.size());
  for (const TObjectLines::TItem& i : items)
    if (i.Child) children.emplace(UpperCase(i.Child->Name), i.Child.get());
  return children;
}

TObjectLines* ChildNamed(const std::unordered_map<std::string, TObjectLines*>& children, const std::string& name) {
  const auto at = children.find(UpperCase(name));
  return at == children.end() ? nullptr : at->second;
}

// Where an item that `after` lists at `at` goes among the source's items:
// behind the nearest item before it that the source holds too, else first
// among its kind (properties before the children).
TItems::iterator PlaceFor(TItems& source, const TItems& after, std::size_t at) {
  const bool child = bool(after[at].Child);
  for (std::size_t k = at; k-- > 0;) {
    const TObjectLines::TItem& prior = after[k];
    if (bool(prior.Child) != child) continue;
    auto found = prior.Child ? FindChild(source, prior.Child->Name) : FindProperty(source, prior.Property);
    if (found != source.end()) return found + 1;
  }
  if (!child) return source.begin();
  return std::find_if(source.begin(), source.end(), [](const TObjectLines::TItem& i) { return bool(i.Child); });
}

// The whole texts an object's merge may look into: the source holds an
// object where the platform writes it elsewhere (a component under a
// control it does not know), and a component may move to another parent.
struct TMergeRoots {
  TObjectLines& Source;
  const TObjectLines& After;
};

// The object as it would be written with nothing in it.
TObjectLines NoItems(const TObjectLines& object) {
  TObjectLines empty;
  empty.Name = object.Name;
  empty.Indent = object.Indent;
  return empty;
}

// Children whose order changed (brought to front, sent back, created
// earlier) take the order `after` gives them, in the places the source's
// children of `after` hold; the rest stay where they are.
void KeepChildOrder(TItems& items, const TItems& before, const TItems& after) {
  auto childNames = [](const TItems& list) {
    std::vector<std::string> names;
    for (const TObjectLines::TItem& i : list)
      if (i.Child) names.push_back(UpperCase(i.Child->Name));
    return names;
  };
  const std::vector<std::string> was = childNames(before), now = childNames(after);
  if (was == now) return;
  std::unordered_map<std::string, std::size_t> placeOf;  // a child's name, upper case: its place in `items`
  for (std::size_t k = 0; k < items.size(); ++k)
    if (items[k].Child) placeOf.emplace(UpperCase(items[k].Child->Name), k);
  std::vector<bool> taken(items.size());
  std::vector<TObjectLines::TItem> moved;
  for (const std::string& name : now) {
    auto in = placeOf.find(name);
    if (in == placeOf.end()) continue;
    taken[in->second] = true;
    moved.push_back(std::move(items[in->second]));  // leaves a husk until the places are filled again
    placeOf.erase(in);
  }
  auto next = moved.begin();
  for (std::size_t k = 0; k < items.size(); ++k)
    if (taken[k]) items[k] = std::move(*next++);
}

void MergeObject(TObjectLines& source, const TObjectLines& before, const TObjectLines& after,
                 const TMergeRoots& roots) {
  TItems& items = source.Items;
  const std::size_t indent = source.Indent + 2;
  // Taken out: in `before` and no longer in `after`. What moved goes from
  // its old place here; what is gone goes from wherever the source has it.
  const auto afterChildren = ChildrenByName(after.Items);
  for (const TObjectLines::TItem& gone : before.Items) {
    const TItems& now = after.Items;
    if (gone.Child ? ChildNamed(afterChildren, gone.Child->Name) != nullptr
                   : gone.Property.empty() || FindProperty(now, gone.Property) != now.end())
      continue;
    auto at = gone.Child ? FindChild(items, gone.Child->Name) : FindProperty(items, gone.Property);
    if (at != items.end() && gone.Child && HeaderIs(*gone.Child, "inherited")) {
      // An inherited entry is left out once nothing differs from the
      // ancestor: what the platform wrote goes, what it did not stays.
      MergeObject(*at->Child, *gone.Child, NoItems(*gone.Child), roots);
      if (at->Child->Items.empty()) items.erase(at);
    } else if (at != items.end()) {
      items.erase(at);
    } else if (gone.Child && !FindObject(roots.After, gone.Child->Name)) RemoveObject(roots.Source, gone.Child->Name);
  }
  const auto beforeChildren = ChildrenByName(before.Items);
  auto sourceChildren = ChildrenByName(items);
  for (std::size_t k = 0; k < after.Items.size(); ++k) {
    const TObjectLines::TItem& now = after.Items[k];
    if (now.Child) {
      const TObjectLines* was = ChildNamed(beforeChildren, now.Child->Name);
      TObjectLines* in = ChildNamed(sourceChildren, now.Child->Name);
      if (was) {
        TObjectLines* kept = in ? in : FindObject(roots.Source, now.Child->Name);
        if (kept) MergeObject(*kept, *was, *now.Child, roots);
        continue;
      }
      // An inherited entry the source lists though nothing differed is written into.
      if (in && HeaderIs(*now.Child, "inherited")) MergeObject(*in, NoItems(*now.Child), *now.Child, roots);
      if (in) continue;
      TLayoutLines added = ParseLayout(JoinLines(ObjectLinesAt(*now.Child, indent)));
      sourceChildren.emplace(UpperCase(added.Root->Name), added.Root.get());
      items.insert(PlaceFor(items, after.Items, k), {{}, {}, std::move(added.Root)});
      continue;
    }
    if (now.Property.empty()) continue;
    auto was = FindProperty(before.Items, now.Property);
    if (was != before.Items.end() && ValueOf(*was, before.Indent + 2) == ValueOf(now, after.Indent + 2)) continue;
    std::vector<std::string> lines = Reindented(now.Lines, after.Indent + 2, indent);
    auto in = FindProperty(items, now.Property);
    if (in != items.end()) in->Lines = std::move(lines);
    else items.insert(PlaceFor(items, after.Items, k), {now.Property, std::move(lines), nullptr});
  }
  KeepChildOrder(items, before.Items, after.Items);
}

}  // namespace

std::string PlainLayout(std::string_view text) {
  if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

std::string MergeEdits(std::string_view source, std::string_view before, std::string_view after) {
  TLayoutLines merged = ParseLayout(source);
  const TLayoutLines was = ParseLayout(before), now = ParseLayout(after);
  MergeObject(*merged.Root, *was.Root, *now.Root, TMergeRoots{*merged.Root, *now.Root});
  return EmitLayout(merged);
}

std::set<std::string> PlacedObjects(std::string_view text) {
  std::set<std::string> placed;
  auto visit = [&](auto&& self, const TObjectLines& object) -> void {
    for (const TObjectLines::TItem& item : object.Items) {
      if (item.Child) self(self, *item.Child);
      if (item.Child || SameText(item.Property, "Width") || SameText(item.Property, "Height"))
        placed.insert(UpperCase(object.Name));
    }
  };
  visit(visit, *ParseLayout(text).Root);
  return placed;
}

std::set<std::string> InlineObjects(std::string_view text) {
  std::set<std::string> frames;
  auto visit = [&](auto&& self, const TObjectLines& object) -> void {
    if (HeaderIs(object, "inline")) frames.insert(UpperCase(object.Name));
    for (const TObjectLines::TItem& item : object.Items)
      if (item.Child) self(self, *item.Child);
  };
  visit(visit, *ParseLayout(text).Root);
  return frames;
}

bool IsInheritedLayout(std::string_view text) {
  return HeaderIs(*ParseLayout(text).Root, "inherited");
}

std::vector<std::pair<std::string, std::string>> PropertiesOf(std::string_view text, std::string_view object) {
  TLayoutLines layout = ParseLayout(text);
  const TObjectLines* found = FindObject(*layout.Root, object);
  std::vector<std::pair<std::string, std::string>> properties;
  if (!found) return properties;
  for (const TObjectLines::TItem& item : found->Items) {
    if (item.Child || item.Property.empty()) continue;
    const std::string& first = item.Lines.front();
    std::string value = first.substr(first.find(" = ") + 3);
    for (std::size_t k = 1; k < item.Lines.size(); ++k) value += ' ' + item.Lines[k].substr(IndentOf(item.Lines[k]));
    properties.emplace_back(item.Property, value);
  }
  return properties;
}

std::string WithProperty(std::string_view text, std::string_view object, std::string_view property,
                         std::string_view value) {
  TLayoutLines layout = ParseLayout(text);
  TObjectLines* found = FindObject(*layout.Root, object);
  if (!found) return std::string(text);
  const std::string line = std::string(found->Indent + 2, ' ') + std::string(property) + " = " + std::string(value);
  TItems& items = found->Items;
  auto at = FindProperty(items, std::string(property));
  if (at != items.end()) {
    at->Lines = {line};
  } else {
    auto firstChild = std::find_if(items.begin(), items.end(), [](const TObjectLines::TItem& i) { return bool(i.Child); });
    items.insert(firstChild, {std::string(property), {line}, nullptr});
  }
  return EmitLayout(layout);
}

std::string WithObjectRenamed(std::string_view text, std::string_view from, std::string_view to) {
  TLayoutLines layout = ParseLayout(text);
  TObjectLines* found = FindObject(*layout.Root, from);
  if (!found) return std::string(text);
  const std::size_t at = found->Header.find(std::string(found->Name) + ":");
  if (at == std::string::npos) return std::string(text);
  found->Header.replace(at, found->Name.size(), to);
  found->Name = to;
  return EmitLayout(layout);
}
