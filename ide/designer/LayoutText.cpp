#include "LayoutText.h"

#include <optional>
#include <regex>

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

const std::regex HeaderPattern(R"((object|inherited|inline) (?:([A-Za-z_]\w*): )?([A-Za-z_]\w*)(\[\d+\])?)");
const std::regex PropertyPattern(R"(([A-Za-z_][\w.]*) = (.*))");
const std::regex IdentPattern(R"([A-Za-z_]\w*)");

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
  const std::string body = line.substr(l.Indent);
  std::smatch m;
  const bool atObjectLevel = !openIndent || l.Indent == *openIndent + 2;
  if (atObjectLevel && std::regex_match(body, m, HeaderPattern)) {
    l.Kind = TLine::Header;
    l.Name = m[2];
    l.ClassName = m[3];
  } else if (openIndent && l.Indent == *openIndent && body == "end") {
    l.Kind = TLine::End;
  } else if (openIndent && l.Indent == *openIndent + 2 && std::regex_match(body, m, PropertyPattern)) {
    l.Kind = TLine::Property;
    l.Name = m[1];
    l.Value = m[2];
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
    if (l.Kind == TLine::Property && object && std::regex_match(l.Value, IdentPattern) &&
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
      for (const TEventBinding& e : events)
        if (SameText(e.Component, object->Name)) pending.back().push_back(&e);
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
