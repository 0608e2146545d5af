#include "LayoutText.h"

#include <optional>
#include <unordered_map>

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
