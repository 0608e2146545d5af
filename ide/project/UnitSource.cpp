#include "UnitSource.h"

#include <algorithm>
#include <optional>
#include <regex>

DEFINE_PLAIN_CLASS(EUnitSourceError, "UnitSource")

namespace {

constexpr auto Pascal = std::regex::ECMAScript | std::regex::icase;

// The unit split into lines, with the line end it uses (CR LF or LF).
struct TUnitLines {
  std::vector<std::string> Lines;
  std::string Eol = "\n";
  bool FinalEol = false;

  explicit TUnitLines(std::string_view text) {
    if (text.find("\r\n") != std::string_view::npos) Eol = "\r\n";
    FinalEol = text.ends_with('\n');
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string line(text.substr(start, end - start));
      if (line.ends_with('\r')) line.pop_back();
      Lines.push_back(std::move(line));
      start = end + 1;
    }
  }

  std::string Joined() const {
    std::string text;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
      text += Lines[i];
      if (i + 1 < Lines.size() || FinalEol) text += Eol;
    }
    return text;
  }
};

bool IsWordLine(const std::string& line, const char* word) {
  return std::regex_match(line, std::regex(std::string(R"(\s*)") + word + R"(\b.*)", Pascal));
}

// Where the parts the designer keeps are.
struct TUnitMap {
  std::size_t Interface = 0;
  std::optional<std::size_t> UsesStart, UsesEnd;  // the interface's uses clause, to the line with ';'
  std::size_t Header = 0;                         // "TBox1 = class(TBox)"
  std::size_t RegionEnd = 0;                      // first line after the designer's declarations
  std::size_t Implementation = 0;
  std::size_t FinalPart = 0;  // "initialization", "finalization" or "end."
  std::string ClassName, AncestorName;
};

const std::regex HeaderPattern(R"(\s*([A-Za-z_]\w*)\s*=\s*class\s*\(\s*([A-Za-z_]\w*)\s*\)\s*(\{.*\}|//.*)?)", Pascal);
const std::regex FieldPattern(R"(\s*([A-Za-z_]\w*)\s*:\s*([A-Za-z_]\w*)\s*;\s*)", Pascal);
const std::regex MethodPattern(R"(\s*procedure\s+([A-Za-z_]\w*)\s*(\((.*)\))?\s*;\s*)", Pascal);

std::optional<std::size_t> FindLine(const TUnitLines& u, std::size_t from, std::size_t to, const char* word) {
  for (std::size_t i = from; i < to && i < u.Lines.size(); ++i)
    if (IsWordLine(u.Lines[i], word)) return i;
  return std::nullopt;
}

[[noreturn]] void Missing(const std::string& what) { throw EUnitSourceError("The unit has no " + what); }

TUnitMap MapUnit(const TUnitLines& u) {
  TUnitMap m;
  const std::size_t n = u.Lines.size();
  auto interfaceLine = FindLine(u, 0, n, "interface");
  if (!interfaceLine) Missing("interface part");
  m.Interface = *interfaceLine;
  auto implementationLine = FindLine(u, m.Interface + 1, n, "implementation");
  if (!implementationLine) Missing("implementation part");
  m.Implementation = *implementationLine;

  std::smatch match;
  std::optional<std::size_t> header;
  for (std::size_t i = m.Interface + 1; i < m.Implementation && !header; ++i)
    if (std::regex_match(u.Lines[i], match, HeaderPattern)) {
      header = i;
      m.ClassName = match[1];
      m.AncestorName = match[2];
    }
  if (!header) Missing("class declaration of the form 'TName = class(TAncestor)' in its interface");
  m.Header = *header;

  m.UsesStart = FindLine(u, m.Interface + 1, m.Header, "uses");
  if (m.UsesStart) {
    for (std::size_t i = *m.UsesStart; i < m.Header && !m.UsesEnd; ++i)
      if (u.Lines[i].find(';') != std::string::npos) m.UsesEnd = i;
    if (!m.UsesEnd) throw EUnitSourceError(Format("The uses clause on line %d has no end", {int(*m.UsesStart + 1)}));
  }

  const std::regex sectionEnd(R"(\s*(private|protected|public|published|end)\b.*)", Pascal);
  m.RegionEnd = m.Header + 1;
  while (m.RegionEnd < m.Implementation && !std::regex_match(u.Lines[m.RegionEnd], sectionEnd)) ++m.RegionEnd;
  if (m.RegionEnd == m.Implementation)
    throw EUnitSourceError(Format("The class on line %d has no end", {int(m.Header + 1)}));

  std::optional<std::size_t> final;
  for (std::size_t i = m.Implementation + 1; i < n && !final; ++i)
    if (std::regex_match(u.Lines[i], std::regex(R"((initialization|finalization)\s*|end\.\s*)", Pascal))) final = i;
  if (!final) Missing("final 'end.'");
  m.FinalPart = *final;
  return m;
}

std::vector<TUnitHandler> DeclaredHandlers(const TUnitLines& u, const TUnitMap& m) {
  std::vector<TUnitHandler> handlers;
  std::smatch match;
  for (std::size_t i = m.Header + 1; i < m.RegionEnd; ++i)
    if (std::regex_match(u.Lines[i], match, MethodPattern)) handlers.push_back({match[1], match[3], {}});
  return handlers;
}

bool IsManaged(const std::string& line) {
  return std::regex_match(line, FieldPattern) || std::regex_match(line, MethodPattern);
}

// The units named by the uses clause, without comments.
std::vector<std::string> UsedUnits(const TUnitLines& u, const TUnitMap& m) {
  if (!m.UsesStart) return {};
  std::string clause;
  for (std::size_t i = *m.UsesStart; i <= *m.UsesEnd; ++i) clause += u.Lines[i] + " ";
  clause = std::regex_replace(clause, std::regex(R"(\{[^}]*\}|\(\*.*?\*\)|//[^\n]*)"), " ");
  clause = clause.substr(0, clause.find(';'));
  clause = std::regex_replace(clause, std::regex(R"(^\s*uses\b)", Pascal), "");
  std::vector<std::string> units;
  const std::regex name(R"([A-Za-z_][\w.]*)");
  for (auto it = std::sregex_iterator(clause.begin(), clause.end(), name); it != std::sregex_iterator(); ++it)
    units.push_back(it->str());
  return units;
}

// The body "procedure TBox1.Name(...); begin end;" of a handler: its first
// and last line, and whether nothing is written between begin and end.
struct TBody {
  std::size_t First = 0, Last = 0;
  bool Empty = false;
};

std::optional<TBody> FindBody(const TUnitLines& u, const TUnitMap& m, const std::string& handler) {
  const std::regex head(R"(\s*procedure\s+)" + m.ClassName + R"(\s*\.\s*)" + handler + R"(\b.*)", Pascal);
  for (std::size_t i = m.Implementation + 1; i < m.FinalPart; ++i) {
    if (!std::regex_match(u.Lines[i], head)) continue;
    TBody body{i, i, false};
    std::size_t j = i + 1;
    auto skipBlank = [&] {
      while (j < m.FinalPart && Trim(u.Lines[j]).empty()) ++j;
    };
    skipBlank();
    if (j < m.FinalPart && std::regex_match(u.Lines[j], std::regex(R"(\s*begin\s*)", Pascal))) {
      ++j;
      skipBlank();
      if (j < m.FinalPart && std::regex_match(u.Lines[j], std::regex(R"(\s*end\s*;\s*)", Pascal))) {
        body.Last = j;
        body.Empty = true;
      }
    }
    return body;
  }
  return std::nullopt;
}

bool Named(const std::vector<TUnitHandler>& handlers, const std::string& name) {
  return std::any_of(handlers.begin(), handlers.end(), [&](const TUnitHandler& h) { return SameText(h.Name, name); });
}

}  // namespace

TUnitSource::TUnitSource(std::string text) : text_(std::move(text)) { Parse(); }

void TUnitSource::Parse() {
  const TUnitLines u(text_);
  const TUnitMap m = MapUnit(u);
  declaration_.ClassName = m.ClassName;
  declaration_.AncestorName = m.AncestorName;
  declaration_.Handlers = DeclaredHandlers(u, m);
  std::smatch match;
  for (std::size_t i = m.Header + 1; i < m.RegionEnd; ++i)
    if (std::regex_match(u.Lines[i], match, FieldPattern)) declaration_.Fields.push_back({match[1], match[2]});
}

std::string TUnitSource::Updated(const TUnitDesign& design) const {
  TUnitLines u(text_);
  const TUnitMap m = MapUnit(u);

  // Handlers that go: named no more and still empty. Those that stay keep
  // their place; new ones follow them.
  std::vector<TUnitHandler> kept;
  std::vector<std::string> removed;
  for (const TUnitHandler& h : Handlers()) {
    std::optional<TBody> body = FindBody(u, m, h.Name);
    if (Named(design.Handlers, h.Name) || (body && !body->Empty)) kept.push_back(h);
    else removed.push_back(h.Name);
  }
  std::vector<TUnitHandler> added;
  for (const TUnitHandler& h : design.Handlers)
    if (!Named(Handlers(), h.Name) && !Named(added, h.Name)) added.push_back(h);

  // Bottom up, so that the places found above stay valid.
  std::vector<std::string> newBodies;
  for (const TUnitHandler& h : added) {
    std::optional<TBody> body = FindBody(u, m, h.Name);
    if (body) continue;  // written by hand already
    newBodies.push_back(Format("procedure %s.%s(%s);", {m.ClassName, h.Name, h.Params}));
    newBodies.push_back("begin");
    newBodies.push_back("");
    newBodies.push_back("end;");
    newBodies.push_back("");
  }
  u.Lines.insert(u.Lines.begin() + std::ptrdiff_t(m.FinalPart), newBodies.begin(), newBodies.end());

  std::vector<TBody> bodies;
  for (const std::string& name : removed)
    if (std::optional<TBody> body = FindBody(u, m, name)) bodies.push_back(*body);
  std::sort(bodies.begin(), bodies.end(), [](const TBody& a, const TBody& b) { return a.First > b.First; });
  for (const TBody& body : bodies) {
    std::size_t last = body.Last + 1;
    if (last < u.Lines.size() && Trim(u.Lines[last]).empty()) ++last;  // the blank line after it
    u.Lines.erase(u.Lines.begin() + std::ptrdiff_t(body.First), u.Lines.begin() + std::ptrdiff_t(last));
  }

  std::vector<std::string> region;
  for (const TUnitField& f : design.Fields) region.push_back("    " + f.Name + ": " + f.TypeName + ";");
  for (const std::vector<TUnitHandler>* list : {&kept, &added})
    for (const TUnitHandler& h : *list)
      region.push_back("    procedure " + h.Name + (h.Params.empty() ? "" : "(" + h.Params + ")") + ";");
  for (std::size_t i = m.Header + 1; i < m.RegionEnd; ++i)
    if (!IsManaged(u.Lines[i])) region.push_back(u.Lines[i]);
  u.Lines.erase(u.Lines.begin() + std::ptrdiff_t(m.Header + 1), u.Lines.begin() + std::ptrdiff_t(m.RegionEnd));
  u.Lines.insert(u.Lines.begin() + std::ptrdiff_t(m.Header + 1), region.begin(), region.end());

  std::vector<std::string> used = UsedUnits(u, m);
  std::string missing;
  for (const std::string& unit : design.Units)
    if (!unit.empty() && std::none_of(used.begin(), used.end(), [&](const std::string& s) { return SameText(s, unit); })) {
      used.push_back(unit);
      missing += (missing.empty() && !m.UsesStart ? "" : ", ") + unit;
    }
  if (!missing.empty()) {
    if (m.UsesStart) {
      std::string& line = u.Lines[*m.UsesEnd];
      line.insert(line.find(';'), missing);
    } else {
      const std::vector<std::string> clause{"", "uses", "  " + missing + ";"};
      u.Lines.insert(u.Lines.begin() + std::ptrdiff_t(m.Interface + 1), clause.begin(), clause.end());
    }
  }
  return u.Joined();
}
