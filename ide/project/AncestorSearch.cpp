/*
 * Follows a class's parents through Pascal units until isKnown_ accepts one, gathering the layout
 * file of each class on the way. Find runs the loop; Declaration looks for a unit that declares
 * the class and has a layout beside it, and that unit and the parent it names start the next
 * round. Units are not parsed in full: a list of words is matched against short patterns. An
 * ancestor that is not found gives a note and no layouts, while a class descending from itself
 * throws.
 */
#include "AncestorSearch.h"

#include <algorithm>
#include <optional>

#include "FileOutput.h"
#include "PascalLexer.h"

DEFINE_PLAIN_CLASS(EAncestorError, "AncestorSearch")

namespace fs = std::filesystem;

namespace {

// The words of a unit before its implementation, comments and spaces left out.
std::vector<std::string_view> InterfaceWords(std::string_view text) {
  // The words are views into the text, which must outlive them. The callers use them within the
  // expression that reads the file, and ParentIn and UsedUnits return copies.
  std::vector<std::string_view> words;
  for (const TPascalToken& t : PascalTokens(text)) {
    if (!t.IsCode()) continue;
    const std::string_view word = text.substr(t.Offset, t.Length);
    if (t.Kind == TPascalTokenKind::Word && SameText(std::string(word), "implementation")) break;
    words.push_back(word);
  }
  return words;
}

bool Is(std::string_view word, const char* what) { return SameText(std::string(word), what); }

// The parent that "className = class(Parent" names; empty when the unit
// declares no such class.
std::string ParentIn(const std::vector<std::string_view>& words, const std::string& className) {
  // In "TB = class(TA)" the five words from TB on give TA. A forward "TB = class;" fails at the
  // bracket and the search goes on. Adding 4 to i, rather than taking it from the size, keeps
  // short lists from wrapping around.
  for (std::size_t i = 0; i + 4 < words.size(); ++i)
    if (Is(words[i], className.c_str()) && words[i + 1] == "=" && Is(words[i + 2], "class") && words[i + 3] == "(")
      return std::string(words[i + 4]);
  return {};
}

// The units a uses clause names, in its order.
std::vector<std::string> UsedUnits(const std::vector<std::string_view>& words) {
  std::vector<std::string> units;
  auto at = std::find_if(words.begin(), words.end(), [](std::string_view w) { return Is(w, "uses"); });
  if (at == words.end()) return units;
  // From "uses A, B in 'B.pas';" this takes A and B, dropping the comma, the "in" and the quoted
  // path.
  for (++at; at != words.end() && *at != ";"; ++at)
    if (*at != "," && *at != "." && !Is(*at, "in") && !at->starts_with('\'')) units.emplace_back(*at);
  return units;
}

bool HasExtension(const fs::path& p, const char* extension) { return SameText(p.extension().string(), extension); }

// The files of `dir` with that extension, by name; none for a directory that is not there.
std::vector<fs::path> FilesIn(const fs::path& dir, const char* extension) {
  std::vector<fs::path> files;
  // With an error code, a directory that cannot be opened gives an empty range instead of an
  // exception.
  std::error_code error;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, error))
    if (e.is_regular_file(error) && HasExtension(e.path(), extension)) files.push_back(e.path());
  // A directory is listed in no fixed order; sorting makes the same unit win each time.
  std::sort(files.begin(), files.end());
  return files;
}

// The units of `dir`: those `used` names first, in its order, then the rest.
std::vector<fs::path> UnitsIn(const fs::path& dir, const std::vector<std::string>& used) {
  std::vector<fs::path> units = FilesIn(dir, ".pas");
  // A unit's rank is its position in the uses clause, or the clause's length when it is not named.
  // With B, A used, the files A, B, C rank 1, 0, 2 and come out as B, A, C; the stable sort keeps
  // unnamed units in name order.
  auto rank = [&](const fs::path& p) {
    auto at = std::find_if(used.begin(), used.end(), [&](const std::string& u) { return SameText(u, p.stem().string()); });
    return at - used.begin();
  };
  std::stable_sort(units.begin(), units.end(), [&](const fs::path& a, const fs::path& b) { return rank(a) < rank(b); });
  return units;
}

// A bare file name has an empty parent path, which cannot be listed, so "." takes its place.
fs::path DirectoryOf(const fs::path& file) { return file.parent_path().empty() ? fs::path(".") : file.parent_path(); }

std::optional<fs::path> LayoutBeside(const fs::path& unit) {
  // Comparing listed names without regard to case finds a layout spelled differently from its
  // unit, even where the file system tells the cases apart.
  for (const fs::path& layout : FilesIn(DirectoryOf(unit), ".dfm"))
    if (SameText(layout.stem().string(), unit.stem().string())) return layout;
  return std::nullopt;
}

}  // namespace

TAncestorSearch::TAncestorSearch(fs::path unit, std::vector<fs::path> directories, TIsKnown isKnown)
    : unit_(std::move(unit)), isKnown_(std::move(isKnown)) {
  // The unit's own directory goes in front; a repeated directory keeps its first place. Paths are
  // compared as written, so two spellings of one directory both stay.
  directories.insert(directories.begin(), DirectoryOf(unit_));
  for (fs::path& dir : directories)
    if (std::find(directories_.begin(), directories_.end(), dir) == directories_.end()) directories_.push_back(dir);
}

std::optional<TAncestorSearch::TDeclaration> TAncestorSearch::Declaration(const std::string& className,
                                                                          const fs::path& from) const {
  // The uses clause only sets the order of the search; units it does not name are still read.
  const std::vector<std::string> used = UsedUnits(InterfaceWords(ReadTextFile(from)));
  // The unit the search goes on from is looked into first: a unit may declare a chain.
  std::vector<fs::path> dirs{DirectoryOf(from)};
  for (const fs::path& dir : directories_)
    if (dir != dirs.front()) dirs.push_back(dir);
  for (const fs::path& dir : dirs)
    for (const fs::path& unit : UnitsIn(dir, used)) {
      std::string parent = ParentIn(InterfaceWords(ReadTextFile(unit)), className);
      if (parent.empty()) continue;
      // A unit that declares the class but has no layout beside it is passed over, and the search
      // goes on to the next.
      if (std::optional<fs::path> layout = LayoutBeside(unit)) return TDeclaration{unit, *layout, parent};
    }
  return std::nullopt;
}

TAncestry TAncestorSearch::Find(const std::string& className, const std::string& descendant) const {
  TAncestry ancestry;
  std::vector<std::string> chain;
  // With the descendant already in the chain, an ancestor that leads back to it is caught as a
  // loop.
  if (!descendant.empty()) chain.push_back(descendant);
  fs::path from = unit_;
  std::string name = className;
  // A class known from the start ends the search at once: it is the base itself, with no layouts.
  while (!isKnown_(name)) {
    // Tested before the name is added, else each name would match itself. The name is added even
    // then, so the message shows the loop closed, as in "TA, TB, TA".
    const bool passed = std::any_of(chain.begin(), chain.end(), [&](const std::string& c) { return SameText(c, name); });
    chain.push_back(name);
    if (passed) {
      std::string list;
      for (const std::string& c : chain) list += (list.empty() ? "" : ", ") + c;
      throw EAncestorError(Format("%s descends from itself: %s", {name, list}));
    }
    const std::optional<TDeclaration> found = Declaration(name, from);
    if (!found) {
      std::string searched;
      for (const fs::path& dir : directories_) searched += (searched.empty() ? "" : ", ") + dir.string();
      ancestry.Note = Format("%s: ancestor not found (searched: %s)", {name, searched});
      // Layouts gathered so far are dropped, so the caller never gets part of a chain.
      ancestry.Layouts.clear();
      return ancestry;
    }
    // Each step goes one class up, so its layout goes in front: with TC from TB from a known TA,
    // the list ends as TB's, then TC's.
    ancestry.Layouts.insert(ancestry.Layouts.begin(), ReadTextFile(found->Layout));
    from = found->Unit;
    name = found->Parent;
  }
  ancestry.Base = name;
  return ancestry;
}
