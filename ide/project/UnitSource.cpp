#include "UnitSource.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "EventSignatures.h"
#include "PascalLexer.h"

DEFINE_PLAIN_CLASS(EUnitSourceError, "UnitSource")

namespace {

using TKind = TPascalTokenKind;

// The unit's tokens, and the code tokens among them (what the compiler
// reads), which the parser walks by their index `c`.
class TUnitText {
 public:
  explicit TUnitText(std::string_view text) : text_(text), tokens_(PascalTokens(text)) {
    for (std::size_t i = 0; i < tokens_.size(); ++i)
      if (tokens_[i].IsCode()) code_.push_back(i);
  }

  std::string_view Text() const { return text_; }
  std::size_t CodeCount() const { return code_.size(); }
  std::size_t TokenCount() const { return tokens_.size(); }
  std::size_t TokenIndex(std::size_t c) const { return code_[c]; }
  const TPascalToken& Token(std::size_t i) const { return tokens_[i]; }
  const TPascalToken& Code(std::size_t c) const { return tokens_[code_[c]]; }
  std::string_view TextOf(const TPascalToken& t) const { return text_.substr(t.Offset, t.Length); }
  std::string Spelling(std::size_t c) const { return std::string(TextOf(Code(c))); }

  bool IsWord(std::size_t c) const { return c < code_.size() && Code(c).Kind == TKind::Word; }
  bool IsWord(std::size_t c, std::string_view word) const { return IsWord(c) && SameText(TextOf(Code(c)), word); }
  bool IsSymbol(std::size_t c, std::string_view symbol) const {
    return c < code_.size() && Code(c).Kind == TKind::Symbol && TextOf(Code(c)) == symbol;
  }
  std::optional<std::size_t> FindWord(std::size_t from, std::size_t to, std::string_view word) const {
    for (std::size_t c = from; c < to && c < code_.size(); ++c)
      if (IsWord(c, word)) return c;
    return std::nullopt;
  }

  int LineNumber(std::size_t c) const {
    const std::size_t offset = c < code_.size() ? Code(c).Offset : text_.size();
    return int(std::count(text_.begin(), text_.begin() + std::ptrdiff_t(offset), '\n')) + 1;
  }

  // The first token of token i's line.
  std::size_t LineBegin(std::size_t i) const {
    while (i > 0 && tokens_[i - 1].Kind != TKind::LineEnd) --i;
    return i;
  }
  // The line end after token i; tokens_.size() for none.
  std::size_t LineEndAfter(std::size_t i) const {
    while (i < tokens_.size() && tokens_[i].Kind != TKind::LineEnd) ++i;
    return i;
  }
  bool AllOf(std::size_t from, std::size_t to, std::initializer_list<TKind> kinds) const {
    for (std::size_t i = from; i < to; ++i)
      if (std::find(kinds.begin(), kinds.end(), tokens_[i].Kind) == kinds.end()) return false;
    return true;
  }
  std::string LineEndText(std::size_t i) const {
    if (i < tokens_.size()) return std::string(TextOf(tokens_[i]));
    for (const TPascalToken& t : tokens_)
      if (t.Kind == TKind::LineEnd) return std::string(TextOf(t));
    return "\n";
  }
  // The spaces and tabs that begin token i's line.
  std::string IndentOf(std::size_t i) const {
    const std::size_t first = LineBegin(i);
    return first < tokens_.size() && tokens_[first].Kind == TKind::Space ? std::string(TextOf(tokens_[first])) : "";
  }
  // The code tokens from c1 to c2, one space wherever anything stood between two.
  std::string Joined(std::size_t c1, std::size_t c2) const {
    std::string joined;
    for (std::size_t c = c1; c <= c2 && c < code_.size(); ++c) {
      if (c > c1 && code_[c] > code_[c - 1] + 1) joined += ' ';
      joined += TextOf(Code(c));
    }
    return joined;
  }

 private:
  std::string_view text_;
  std::vector<TPascalToken> tokens_;
  std::vector<std::size_t> code_;
};

// A change of the text: `Length` bytes at `Offset` replaced by `Text`.
struct TEdit {
  std::size_t Offset = 0, Length = 0;
  std::string Text;
};

std::string Applied(std::string_view text, std::vector<TEdit> edits) {
  // At one offset, insertions in the order made, before what is taken out there.
  std::stable_sort(edits.begin(), edits.end(), [](const TEdit& a, const TEdit& b) {
    return a.Offset != b.Offset ? a.Offset < b.Offset : (a.Length == 0 && b.Length != 0);
  });
  std::string out;
  std::size_t at = 0;
  for (const TEdit& e : edits) {
    out.append(text.substr(at, e.Offset - at));
    out += e.Text;
    at = e.Offset + e.Length;
  }
  out.append(text.substr(at));
  return out;
}

// What stands between the class header and its first visibility section.
struct TDeclaration {
  enum TKind { Field, Method, Other } Kind = Other;
  std::size_t First = 0, Last = 0;  // code tokens; Last is its final ';'
  std::size_t TypeFirst = 0;        // a field's type
  std::string Name, TypeName, Params;
};

// Where the parts the designer keeps are, as code token indices.
struct TUnitMap {
  std::size_t Interface = 0, Implementation = 0;
  std::optional<std::size_t> UsesEnd;  // the uses clause's ';'
  std::vector<std::string> Units;
  std::size_t HeaderEnd = 0;  // the ')' of "TBox1 = class(TBox)"
  std::vector<TDeclaration> Region;
  std::size_t FinalPart = 0;  // initialization, finalization, the unit's begin, or its final end
  std::string ClassName, AncestorName, UnitName;
};

[[noreturn]] void Missing(const std::string& what) { throw EUnitSourceError("The unit has no " + what); }

bool IsOneOf(const TUnitText& u, std::size_t c, std::initializer_list<const char*> words) {
  return std::any_of(words.begin(), words.end(), [&](const char* w) { return u.IsWord(c, w); });
}

bool EndsRegion(const TUnitText& u, std::size_t c) {
  return IsOneOf(u, c, {"private", "protected", "public", "published", "strict", "automated", "end"});
}

// Words that go on with a method's or property's declaration after its ';'.
bool IsDirective(const TUnitText& u, std::size_t c) {
  return IsOneOf(u, c, {"virtual", "override", "dynamic", "abstract", "overload", "reintroduce", "message",
                        "static", "inline", "final", "cdecl", "stdcall", "register", "pascal", "safecall",
                        "default", "deprecated", "platform"});
}

// The ';' that ends what begins at c (parentheses and brackets skipped).
std::optional<std::size_t> StatementEnd(const TUnitText& u, std::size_t c, std::size_t limit) {
  int depth = 0;
  for (; c < limit; ++c) {
    if (u.IsSymbol(c, "(") || u.IsSymbol(c, "[")) ++depth;
    else if (u.IsSymbol(c, ")") || u.IsSymbol(c, "]")) --depth;
    else if (depth <= 0 && u.IsSymbol(c, ";")) return c;
  }
  return std::nullopt;
}

TDeclaration ReadDeclaration(const TUnitText& u, std::size_t first, std::size_t last) {
  TDeclaration d{TDeclaration::Other, first, last, 0, {}, {}, {}};
  const std::size_t n = last - first;  // tokens before the ';'
  if (n == 3 && u.IsWord(first) && u.IsSymbol(first + 1, ":") && u.IsWord(first + 2)) {
    d.Kind = TDeclaration::Field;
    d.Name = u.Spelling(first);
    d.TypeFirst = first + 2;
    d.TypeName = u.Spelling(first + 2);
  } else if (u.IsWord(first, "procedure") && u.IsWord(first + 1) && !u.IsSymbol(first + 2, ".")) {
    if (n == 2) {
      d.Kind = TDeclaration::Method;
    } else if (u.IsSymbol(first + 2, "(") && u.IsSymbol(last - 1, ")")) {
      d.Kind = TDeclaration::Method;
      if (last - 1 > first + 3) d.Params = u.Joined(first + 3, last - 2);
    }
    d.Name = u.Spelling(first + 1);
  }
  return d;
}

std::vector<TDeclaration> ReadRegion(const TUnitText& u, TUnitMap& m) {
  std::vector<TDeclaration> region;
  std::size_t c = m.HeaderEnd + 1;
  auto noEnd = [&] { return EUnitSourceError(Format("The class on line %d has no end", {u.LineNumber(m.HeaderEnd)})); };
  while (c < m.Implementation && !EndsRegion(u, c)) {
    std::optional<std::size_t> end = StatementEnd(u, c, m.Implementation);
    if (!end) throw noEnd();
    TDeclaration d = ReadDeclaration(u, c, *end);
    while (IsDirective(u, *end + 1)) {
      d.Kind = TDeclaration::Other;  // virtual, message ...: the developer's
      end = StatementEnd(u, *end + 1, m.Implementation);
      if (!end) throw noEnd();
    }
    d.Last = *end;
    region.push_back(d);
    c = *end + 1;
  }
  if (c >= m.Implementation) throw noEnd();
  return region;
}

void ReadUses(const TUnitText& u, TUnitMap& m, std::size_t uses, std::size_t limit) {
  std::optional<std::size_t> end = StatementEnd(u, uses, limit);
  if (!end) throw EUnitSourceError(Format("The uses clause on line %d has no end", {u.LineNumber(uses)}));
  m.UsesEnd = *end;
  // Name[.Name...] [in 'file'], separated by commas.
  bool expectName = true;
  for (std::size_t c = uses + 1; c < *end; ++c) {
    if (u.IsSymbol(c, ",")) expectName = true;
    else if (expectName && u.IsWord(c)) {
      std::size_t last = c;
      while (u.IsSymbol(last + 1, ".") && u.IsWord(last + 2)) last += 2;
      m.Units.push_back(u.Joined(c, last));
      c = last;
      expectName = false;
    }
  }
}

// Openers of what a matching "end" closes.
bool OpensBlock(const TUnitText& u, std::size_t c) {
  if (IsOneOf(u, c, {"begin", "try", "case", "asm"})) return true;
  const bool typeStart = c > 0 && (u.IsSymbol(c - 1, "=") || u.IsWord(c - 1, "packed"));
  return typeStart && IsOneOf(u, c, {"record", "class", "object", "interface"}) && !u.IsWord(c + 1, "of") &&
         !u.IsSymbol(c + 1, ";");
}

std::size_t FinalPartOf(const TUnitText& u, const TUnitMap& m) {
  for (const char* word : {"initialization", "finalization"})
    if (auto c = u.FindWord(m.Implementation + 1, u.CodeCount(), word)) return *c;
  std::optional<std::size_t> final;
  for (std::size_t c = u.CodeCount(); c-- > m.Implementation + 1;)
    if (u.IsWord(c, "end") && u.IsSymbol(c + 1, ".")) {
      final = c;
      break;
    }
  if (!final) Missing("final 'end.'");
  // A unit may end in "begin ... end." for its initialization.
  int depth = 0;
  for (std::size_t c = *final; c-- > m.Implementation + 1;) {
    if (u.IsWord(c, "end")) ++depth;
    else if (OpensBlock(u, c) && depth-- == 0) return u.IsWord(c, "begin") ? c : *final;
  }
  return *final;
}

TUnitMap MapUnit(const TUnitText& u) {
  TUnitMap m;
  const std::size_t n = u.CodeCount();
  const std::optional<std::size_t> interfacePart = u.FindWord(0, n, "interface");
  if (!interfacePart) Missing("interface part");
  m.Interface = *interfacePart;
  if (u.IsWord(0, "unit") && u.IsWord(1)) m.UnitName = u.Spelling(1);
  const std::optional<std::size_t> implementationPart = u.FindWord(m.Interface + 1, n, "implementation");
  if (!implementationPart) Missing("implementation part");
  m.Implementation = *implementationPart;

  std::optional<std::size_t> header;
  for (std::size_t c = m.Interface + 1; c + 5 < m.Implementation && !header; ++c)
    if (u.IsWord(c) && u.IsSymbol(c + 1, "=") && u.IsWord(c + 2, "class") && u.IsSymbol(c + 3, "(") &&
        u.IsWord(c + 4)) {
      std::size_t close = c + 5;
      while (close < m.Implementation && !u.IsSymbol(close, ")")) ++close;
      if (close == m.Implementation) break;
      header = c;
      m.ClassName = u.Spelling(c);
      m.AncestorName = u.Spelling(c + 4);
      m.HeaderEnd = close;
    }
  if (!header) Missing("class declaration of the form 'TName = class(TAncestor)' in its interface");
  if (u.IsWord(m.Interface + 1, "uses")) ReadUses(u, m, m.Interface + 1, *header);
  m.Region = ReadRegion(u, m);
  m.FinalPart = FinalPartOf(u, m);
  return m;
}

// The body "procedure TBox1.Name(...); begin end;" of a handler: its first
// code token and its last (the ';' after end), and whether nothing but
// spaces and line ends stands between begin and end.
struct TBody {
  std::size_t First = 0, Last = 0;
  bool Empty = false;
};

std::optional<TBody> FindBody(const TUnitText& u, const TUnitMap& m, const std::string& handler) {
  for (std::size_t c = m.Implementation + 1; c + 3 < m.FinalPart; ++c) {
    if (!(u.IsWord(c, "procedure") && u.IsWord(c + 1, m.ClassName) && u.IsSymbol(c + 2, ".") &&
          u.IsWord(c + 3, handler)))
      continue;
    TBody body{c, c, false};
    std::optional<std::size_t> headerEnd = StatementEnd(u, c, m.FinalPart);
    if (!headerEnd) return body;
    const std::size_t b = *headerEnd + 1;
    body.Last = *headerEnd;
    if (u.IsWord(b, "begin") && u.IsWord(b + 1, "end") && u.IsSymbol(b + 2, ";")) {
      body.Empty = u.AllOf(u.TokenIndex(b) + 1, u.TokenIndex(b + 1), {TKind::Space, TKind::LineEnd});
      if (body.Empty) body.Last = b + 2;
    }
    return body;
  }
  return std::nullopt;
}

// Names as Pascal compares them (letter case aside), found without a walk:
// a unit may declare tens of thousands of fields.
class TNames {
 public:
  TNames() = default;
  template <class T>
  explicit TNames(const std::vector<T>& items) {
    for (const T& item : items) Add(NameOf(item));
  }
  void Add(std::string_view name) { names_.insert(UpperCase(name)); }
  bool Contains(std::string_view name) const { return names_.contains(UpperCase(name)); }

 private:
  static const std::string& NameOf(const std::string& name) { return name; }
  template <class T>
  static const std::string& NameOf(const T& item) {
    return item.Name;
  }
  std::unordered_set<std::string> names_;
};

// The region's declarations of one kind by name (upper case), the first of a name kept.
std::unordered_map<std::string, const TDeclaration*> DeclaredByName(const TUnitMap& m, TDeclaration::TKind kind) {
  std::unordered_map<std::string, const TDeclaration*> declared;
  for (const TDeclaration& d : m.Region)
    if (d.Kind == kind) declared.emplace(UpperCase(d.Name), &d);
  return declared;
}

const TDeclaration* Find(const std::unordered_map<std::string, const TDeclaration*>& declared,
                         const std::string& name) {
  const auto at = declared.find(UpperCase(name));
  return at == declared.end() ? nullptr : at->second;
}

// What takes out the code tokens c1..c2: their whole lines when nothing
// else stands on them (and, with `blankAfter`, one blank line after),
// else the tokens and the spaces before them.
TEdit Removal(const TUnitText& u, std::size_t c1, std::size_t c2, bool blankAfter) {
  const std::size_t t1 = u.TokenIndex(c1), t2 = u.TokenIndex(c2);
  const std::size_t lineBegin = u.LineBegin(t1), lineEnd = u.LineEndAfter(t2);
  std::size_t from = u.Token(t1).Offset, to = u.Token(t2).End();
  if (u.AllOf(lineBegin, t1, {TKind::Space}) && u.AllOf(t2 + 1, lineEnd, {TKind::Space})) {
    from = u.Token(lineBegin).Offset;
    to = lineEnd < u.TokenCount() ? u.Token(lineEnd).End() : u.Text().size();
    if (blankAfter && lineEnd < u.TokenCount()) {
      const std::size_t next = u.LineEndAfter(lineEnd + 1);
      if (next < u.TokenCount() && u.AllOf(lineEnd + 1, next, {TKind::Space})) to = u.Token(next).End();
    }
  } else if (t1 > lineBegin && u.Token(t1 - 1).Kind == TKind::Space) {
    from = u.Token(t1 - 1).Offset;
  }
  return {from, to - from, {}};
}

// Where lines go that follow code token c: on the next line when only
// spaces and comments stand after c on its own, else right after c.
struct TInsertPoint {
  std::size_t Offset = 0;
  std::string LineEnd;
  bool OwnLine = true;

  std::string Lines(const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += OwnLine ? line + LineEnd : LineEnd + line;
    return text;
  }
};

// Whether the line after line end i holds only the end of a conditional part.
bool EndsConditional(const TUnitText& u, std::size_t i) {
  const std::size_t next = u.LineEndAfter(i + 1);
  bool closes = false;
  for (std::size_t j = i + 1; j < next; ++j) {
    const TPascalToken& t = u.Token(j);
    if (t.Kind == TKind::Directive) {
      const std::string text = UpperCase(std::string(u.TextOf(t)));
      closes = closes || text.starts_with("{$ENDIF") || text.starts_with("{$IFEND");
    } else if (t.Kind != TKind::Space) {
      return false;
    }
  }
  return closes && next < u.TokenCount();
}

// What follows the declaration at c goes after it, and out of a
// conditional part that it ends.
TInsertPoint InsertPointAfter(const TUnitText& u, std::size_t c) {
  const std::size_t t = u.TokenIndex(c);
  std::size_t lineEnd = u.LineEndAfter(t);
  const std::string eol = u.LineEndText(lineEnd);
  if (lineEnd < u.TokenCount() && u.AllOf(t + 1, lineEnd, {TKind::Space, TKind::Comment})) {
    while (EndsConditional(u, lineEnd)) lineEnd = u.LineEndAfter(lineEnd + 1);
    return {u.Token(lineEnd).End(), eol, true};
  }
  return {u.Token(t).End(), eol, false};
}

// Where lines go before code token c: at its line's start when only
// spaces stand before it there, else right before it.
TInsertPoint InsertPointBefore(const TUnitText& u, std::size_t c) {
  const std::size_t t = u.TokenIndex(c), lineBegin = u.LineBegin(t);
  const std::string eol = u.LineEndText(lineBegin > 0 ? lineBegin - 1 : u.TokenCount());
  return {u.AllOf(lineBegin, t, {TKind::Space}) ? u.Token(lineBegin).Offset : u.Token(t).Offset, eol, true};
}

// The indent of the designer's declarations: that of the first one there
// is, else one step in from the class header.
std::string RegionIndent(const TUnitText& u, const TUnitMap& m) {
  for (const TDeclaration& d : m.Region) {
    const std::size_t t = u.TokenIndex(d.First);
    if (u.AllOf(u.LineBegin(t), t, {TKind::Space})) return u.IndentOf(t);
  }
  const std::string header = u.IndentOf(u.TokenIndex(m.HeaderEnd));
  const bool tabs = !header.empty() && header.find_first_not_of('\t') == std::string::npos;
  return header + (tabs ? "\t" : "  ");
}

std::string Declared(const TUnitHandler& h) {
  return "procedure " + h.Name + (h.Params.empty() ? "" : "(" + h.Params + ")") + ";";
}

TUnitDeclaration DeclarationOf(const TUnitMap& m) {
  TUnitDeclaration d{m.ClassName, m.AncestorName, {}, {}, m.UnitName};
  for (const TDeclaration& r : m.Region) {
    if (r.Kind == TDeclaration::Field) d.Fields.push_back({r.Name, r.TypeName});
    else if (r.Kind == TDeclaration::Method) d.Handlers.push_back({r.Name, r.Params, {}});
  }
  return d;
}

}  // namespace

bool UnitLinksLayout(std::string_view text) {
  for (const TPascalToken& t : PascalTokens(text)) {
    if (t.Kind != TKind::Directive) continue;
    const std::string directive = UpperCase(std::string(text.substr(t.Offset, t.Length)));
    const std::size_t name = directive.find('$') + 1;
    const bool resource = directive.compare(name, 2, "R ") == 0 || directive.compare(name, 9, "RESOURCE ") == 0;
    if (resource && directive.find("*.DFM") != std::string::npos) return true;
  }
  return false;
}

TUnitSource::TUnitSource(std::string text) : text_(std::move(text)) {
  const TUnitText u(text_);
  declaration_ = DeclarationOf(MapUnit(u));
}

std::string TUnitSource::Updated(const TUnitDesign& design) const {
  const TUnitText u(text_);
  const TUnitMap m = MapUnit(u);
  std::vector<TEdit> edits;
  const std::string indent = RegionIndent(u, m);

  // A declaration added after code token c (lines added at one place keep
  // the order they are added in).
  auto addAfter = [&](std::size_t c, const std::string& line) {
    const TInsertPoint at = InsertPointAfter(u, c);
    edits.push_back({at.Offset, 0, at.Lines({indent + line})});
  };

  // Fields: each new one after the field before it in the design's order.
  std::size_t anchor = m.HeaderEnd;
  const auto fields = DeclaredByName(m, TDeclaration::Field);
  for (const TUnitField& f : design.Fields) {
    const TDeclaration* declared = Find(fields, f.Name);
    if (!declared) {
      addAfter(anchor, f.Name + ": " + f.TypeName + ";");
      continue;
    }
    anchor = declared->Last;
    if (declared->TypeName != f.TypeName)
      edits.push_back({u.Code(declared->TypeFirst).Offset, u.Code(declared->TypeFirst).Length, f.TypeName});
  }
  const TNames designed(design.Fields), former(design.FormerComponents);
  for (const TDeclaration& d : m.Region)
    if (d.Kind == TDeclaration::Field && !designed.Contains(d.Name) && former.Contains(d.Name))
      edits.push_back(Removal(u, d.First, d.Last, false));

  // Handlers: likewise, after every field (Pascal wants fields first); one
  // named no more goes with its body once that is still empty, if it can
  // handle an event at all.
  for (const TDeclaration& d : m.Region)
    if (d.Kind == TDeclaration::Field) anchor = std::max(anchor, d.Last);
  const auto methods = DeclaredByName(m, TDeclaration::Method);
  TNames seen;
  for (const TUnitHandler& h : design.Handlers) {
    if (seen.Contains(h.Name)) continue;
    seen.Add(h.Name);
    if (const TDeclaration* declared = Find(methods, h.Name)) anchor = declared->Last;
    else addAfter(anchor, Declared(h));
  }
  const TNames handlers(design.Handlers);
  for (const TDeclaration& d : m.Region) {
    if (d.Kind != TDeclaration::Method || handlers.Contains(d.Name) || !FindEventSignatureOfParams(d.Params))
      continue;
    const std::optional<TBody> body = FindBody(u, m, d.Name);
    if (!body || !body->Empty) continue;
    edits.push_back(Removal(u, d.First, d.Last, false));
    edits.push_back(Removal(u, body->First, body->Last, true));
  }

  // New bodies, before the unit's final part.
  std::vector<std::string> bodies;
  seen = TNames();
  for (const TUnitHandler& h : design.Handlers) {
    if (seen.Contains(h.Name) || FindBody(u, m, h.Name)) continue;
    seen.Add(h.Name);
    for (std::string line : {Format("procedure %s.%s(%s);", {m.ClassName, h.Name, h.Params}), std::string("begin"),
                             std::string(), std::string("end;"), std::string()})
      bodies.push_back(std::move(line));
  }
  if (!bodies.empty()) {
    const TInsertPoint at = InsertPointBefore(u, m.FinalPart);
    edits.push_back({at.Offset, 0, at.Lines(bodies)});
  }

  // Units the uses clause lacks, at its end.
  TNames used(m.Units);
  std::vector<std::string> missing;
  for (const std::string& unit : design.Units) {
    if (SameText(unit, m.UnitName))
      throw EUnitSourceError(Format("Unit %s cannot use itself: a component's unit has the module's own name", {unit}));
    if (!unit.empty() && !used.Contains(unit)) {
      used.Add(unit);
      missing.push_back(unit);
    }
  }
  if (!missing.empty()) {
    std::string list;
    for (const std::string& unit : missing) list += (list.empty() ? "" : ", ") + unit;
    if (m.UsesEnd) {
      edits.push_back({u.Code(*m.UsesEnd).Offset, 0, (m.Units.empty() ? " " : ", ") + list});
    } else {
      const TInsertPoint at = InsertPointAfter(u, m.Interface);
      edits.push_back({at.Offset, 0, at.Lines({"", "uses", "  " + list + ";"})});
    }
  }
  return Applied(text_, std::move(edits));
}
