#include "CppUnitSource.h"

#include <algorithm>
#include <optional>

#include "EventSignatures.h"

namespace {

bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// A reading position in C++ text; each step either matches and moves on or
// fails and leaves the position where it was.
struct TCursor {
  std::string_view Text;
  std::size_t At = 0;

  void SkipSpaces() {
    while (At < Text.size() && IsSpace(Text[At])) ++At;
  }
  bool Symbol(std::string_view s) {
    SkipSpaces();
    if (Text.substr(At, s.size()) != s) return false;
    At += s.size();
    return true;
  }
  std::optional<std::string> Ident() {
    SkipSpaces();
    if (At >= Text.size() || !IsIdentStart(Text[At])) return std::nullopt;
    const std::size_t start = At;
    while (At < Text.size() && IsIdentChar(Text[At])) ++At;
    return std::string(Text.substr(start, At - start));
  }
  bool Word(std::string_view word) {
    const std::size_t start = At;
    if (Ident() == word) return true;
    At = start;
    return false;
  }
};

// Each place where `word` stands as a whole identifier.
std::vector<std::size_t> WordsAt(std::string_view text, std::string_view word) {
  std::vector<std::size_t> places;
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const bool before = at > 0 && IsIdentChar(text[at - 1]);
    const bool after = at + word.size() < text.size() && IsIdentChar(text[at + word.size()]);
    if (!before && !after) places.push_back(at);
  }
  return places;
}

// A handler's definition "void TBox1::Name(params) { ... }".
struct TCppBody {
  std::size_t First = 0, End = 0;  // from "void" to past its '}' (End 0: no body read)
  std::string Name, Params;
  bool Empty = false;
};

std::vector<TCppBody> Bodies(std::string_view source, const std::string& className) {
  std::vector<TCppBody> bodies;
  for (std::size_t at : WordsAt(source, "void")) {
    TCursor c{source, at + 4};
    std::optional<std::string> name;
    if (!c.Word(className) || !c.Symbol("::") || !(name = c.Ident()) || !c.Symbol("(")) continue;
    const std::size_t close = source.find(')', c.At);
    if (close == std::string_view::npos) continue;
    TCppBody body{at, 0, *name, std::string(source.substr(c.At, close - c.At)), false};
    c.At = close + 1;
    if (c.Symbol("{")) {
      c.SkipSpaces();
      body.Empty = c.At < source.size() && source[c.At] == '}';
      if (body.Empty) body.End = c.At + 1;
    }
    bodies.push_back(body);
  }
  return bodies;
}

// The span an empty body takes out: the line end before it, it, the
// spaces after it and its own line end.
std::pair<std::size_t, std::size_t> EmptyBodySpan(std::string_view text, const TCppBody& body) {
  std::size_t from = body.First, to = body.End;
  if (from > 0 && text[from - 1] == '\n') from -= from > 1 && text[from - 2] == '\r' ? 2 : 1;
  while (to < text.size() && (text[to] == ' ' || text[to] == '\t')) ++to;
  if (to < text.size() && text[to] == '\r') ++to;
  if (to < text.size() && text[to] == '\n') ++to;
  return {from, to};
}

bool Named(const std::vector<TUnitHandler>& handlers, const std::string& name) {
  return std::any_of(handlers.begin(), handlers.end(), [&](const TUnitHandler& h) { return h.Name == name; });
}

}  // namespace

TCppUnitSource::TCppUnitSource(std::string header, std::string source) : source_(std::move(source)) {
  for (std::size_t at : WordsAt(header, "class")) {
    TCursor c{header, at + 5};
    std::optional<std::string> name, ancestor;
    if ((name = c.Ident()) && c.Symbol(":") && c.Word("public") && (ancestor = c.Ident()) && c.Symbol("{")) {
      declaration_.ClassName = *name;
      declaration_.AncestorName = *ancestor;
      break;
    }
  }
  if (declaration_.ClassName.empty())
    throw EUnitSourceError("The header has no class declaration of the form 'class TName : public TAncestor {'");
  for (const TCppBody& body : Bodies(source_, declaration_.ClassName))
    declaration_.Handlers.push_back({body.Name, body.Params, {}});
}

std::string TCppUnitSource::UpdatedSource(const TUnitDesign& design) const {
  std::string text = source_;
  const std::string eol = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::vector<TCppBody> bodies = Bodies(text, declaration_.ClassName);
  for (auto it = bodies.rbegin(); it != bodies.rend(); ++it)
    if (it->Empty && !Named(design.Handlers, it->Name)) {
      const auto [from, to] = EmptyBodySpan(text, *it);
      text.erase(from, to - from);
    }
  std::vector<TUnitHandler> defined;
  for (const TCppBody& body : Bodies(text, declaration_.ClassName)) defined.push_back({body.Name, {}, {}});
  for (const TUnitHandler& h : design.Handlers) {
    if (Named(defined, h.Name)) continue;
    defined.push_back(h);
    const TEventSignature* signature = FindEventSignature(h.EventType);
    const std::string params = signature ? signature->Cpp : h.Params;
    if (!text.empty() && !text.ends_with('\n')) text += eol;
    text += eol + "void " + declaration_.ClassName + "::" + h.Name + "(" + params + ") {}" + eol;
  }
  return text;
}
