#include "DesignModule.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "Classes.h"
#include "FileOutput.h"
#include "LayoutText.h"

DEFINE_PLAIN_CLASS(EDesignModuleError, "DesignModule")

namespace fs = std::filesystem;

namespace {

fs::path WithExtension(fs::path path, const char* extension) { return path.replace_extension(extension); }

// Saving writes through a symbolic link into the file it names, and leaves the link.
fs::path Resolved(const fs::path& path) {
  std::error_code ec;
  return fs::is_symlink(path, ec) ? fs::weakly_canonical(path, ec) : path;
}

bool IsLayoutName(const fs::path& path) {
  const std::string extension = path.extension().string();
  return SameText(extension, ".dfm") || SameText(extension, ".lfm");
}

// The unit beside a layout: the Pascal one, else a C++ header, by what exists.
fs::path UnitBeside(const fs::path& layout) {
  for (const char* extension : {".pas", ".h", ".cpp"}) {
    const fs::path unit = WithExtension(layout, extension);
    if (fs::exists(unit)) return unit;
  }
  return WithExtension(layout, ".pas");
}

std::string ReadLayout(const fs::path& layout, const fs::path& unit, const std::string& className, bool make) {
  if (fs::exists(fs::symlink_status(layout))) return ReadTextFile(layout);
  if (!make)
    throw EFOpenError(Format("Cannot open file \"%s\": %s has no layout beside it (--force makes a new one)",
                             {layout.string(), unit.filename().string()}));
  std::string root = className.size() > 1 && (className[0] == 'T' || className[0] == 't') ? className.substr(1) : className;
  return "object " + root + ": " + className + "\nend\n";
}

// The names of every object of a layout.
std::vector<std::string> ComponentNames(const std::string& layout) {
  std::vector<std::string> names;
  for (const TLayoutObject& o : ObjectsIn(NormalizedLayout(layout)))
    if (o.Depth > 0) names.push_back(o.Name);
  return names;
}

// For tests of a save cut short: when KALBRIN_SAVE_CRASH names this point
// the process dies here, and when it names it after "fail-" the save fails
// here as a full disk would.
void CrashPoint(const char* point) {
  const std::string_view wanted = std::getenv("KALBRIN_SAVE_CRASH") ? std::getenv("KALBRIN_SAVE_CRASH") : "";
  if (wanted == point) ::kill(::getpid(), SIGKILL);
  if (wanted.starts_with("fail-") && wanted.substr(5) == point)
    throw EInOutError(Format("Cannot create file: a failure injected at %s", {std::string(point)}));
}

}  // namespace

TDesignModule::TDesignModule(const fs::path& unit, bool makeLayout) : layoutPath_(WithExtension(unit, ".dfm")) {
  if (IsLayoutName(unit))
    throw EDesignModuleError(Format("%s is a layout: open its unit, %s",
                                    {unit.filename().string(), UnitBeside(unit).filename().string()}));
  const std::string extension = unit.extension().string();
  if (SameText(extension, ".h") || SameText(extension, ".cpp")) {
    unitPath_ = WithExtension(unit, ".cpp");
    header_ = ReadTextFile(WithExtension(unit, ".h"));
    cpp_.emplace(header_, ReadTextFile(unitPath_));
  } else {
    unitPath_ = unit;
    pascal_.emplace(ReadTextFile(unitPath_));
  }
  layout_ = ReadLayout(layoutPath_, unitPath_, Declaration().ClassName, makeLayout);
}

const TUnitDeclaration& TDesignModule::Declaration() const {
  return cpp_ ? cpp_->Declaration() : pascal_->Declaration();
}

std::vector<std::string> TDesignModule::LeftoverNotes() const {
  const fs::path layout = Resolved(layoutPath_), unit = Resolved(unitPath_);
  std::vector<fs::path> layoutTemporaries, unitTemporaries;
  std::error_code ec;
  const fs::path dir = unit.parent_path();
  for (const fs::directory_entry& e : fs::directory_iterator(dir.empty() ? "." : dir, ec)) {
    const std::string name = e.path().filename().string();
    if (IsTemporaryOf(name, layout)) layoutTemporaries.push_back(dir / name);
    if (IsTemporaryOf(name, unit)) unitTemporaries.push_back(dir / name);
  }
  // The layout gets its name first: a unit's temporary without the
  // layout's is the unit of the layout there now. Otherwise the save was
  // cut short before it named any file.
  auto unfinished = [](const fs::path& temporary, const fs::path& file) {
    return Format("%s is what a save cut short was writing to %s; the module's files are as they were before it",
                  {temporary.string(), file.filename().string()});
  };
  std::vector<std::string> notes;
  for (const fs::path& t : layoutTemporaries) notes.push_back(unfinished(t, layout));
  for (const fs::path& t : unitTemporaries)
    notes.push_back(layoutTemporaries.empty()
                        ? Format("%s holds %s as the save that wrote %s left it: rename it to %s to finish that save",
                                 {t.string(), unit.filename().string(), layout.filename().string(), unit.string()})
                        : unfinished(t, unit));
  return notes;
}

std::vector<TModuleFile> TDesignModule::Save(TUnitDesign design, const std::string& layoutText) {
  design.FormerComponents = ComponentNames(layout_);
  std::vector<TModuleFile> files{{layoutPath_, layoutText},
                                 {unitPath_, cpp_ ? cpp_->UpdatedSource(design) : pascal_->Updated(design)}};
  if (cpp_) cpp_.emplace(header_, files.back().Text);
  else pascal_.emplace(files.back().Text);
  layout_ = layoutText;
  return files;
}

namespace {

// The line that `at` lies on, from 1.
int LineOf(const std::string& text, std::size_t at) {
  return 1 + int(std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n'));
}

}  // namespace

std::string TDesignModule::HandlerPlace(TUnitDesign design, const std::string& handler) const {
  design.FormerComponents = ComponentNames(layout_);
  const std::string text = cpp_ ? cpp_->UpdatedSource(design) : pascal_->Updated(design);
  // The body's heading names the class, as no declaration does; Pascal's names ignore case.
  std::string heading = Declaration().ClassName + (cpp_ ? "::" : ".") + handler, searched = text;
  if (!cpp_) {
    heading = LowerCase(heading);
    searched = LowerCase(text);
  }
  for (std::size_t at = searched.find(heading); at != std::string::npos; at = searched.find(heading, at + 1)) {
    const std::size_t after = searched.find_first_not_of(" \t", at + heading.size());
    if (after == std::string::npos || (searched[after] != '(' && searched[after] != ';')) continue;
    const std::string opening = cpp_ ? "{" : "begin";
    const std::size_t body = searched.find(opening, after);
    if (body == std::string::npos) return {};
    // A body on a line of its own ("begin", then the empty line) or on the opening's ("{}").
    const std::size_t next = searched.find_first_not_of(" \t", body + opening.size());
    const bool ownLine = next == std::string::npos || searched[next] == '\r' || searched[next] == '\n';
    return Format("%s(%d)", {unitPath_.filename().string(), LineOf(text, body) + (ownLine ? 1 : 0)});
  }
  return {};
}

void WriteModuleFiles(const std::vector<TModuleFile>& files) {
  std::vector<fs::path> targets;
  for (const TModuleFile& file : files) {
    targets.push_back(Resolved(file.Path));
    CheckTarget(targets.back(), true);
    CheckWritable(targets.back());
  }
  std::vector<std::optional<std::string>> before;
  for (const fs::path& target : targets)
    before.push_back(fs::exists(target) ? std::optional<std::string>(ReadTextFile(target)) : std::nullopt);
  std::vector<std::unique_ptr<TPendingFile>> pending;
  for (std::size_t i = 0; i < files.size(); ++i) {
    pending.push_back(std::make_unique<TPendingFile>(targets[i]));
    pending.back()->Write(files[i].Text);
  }
  std::size_t named = 0;
  try {
    for (; named < pending.size(); ++named) {
      if (named > 0) CrashPoint("between-names");
      pending[named]->Publish(true);
    }
  } catch (...) {
    // Neither: what was named already is put back as it was.
    for (std::size_t i = 0; i < named; ++i) {
      std::error_code ec;
      if (!before[i]) {
        fs::remove(targets[i], ec);
        continue;
      }
      TPendingFile restored(targets[i]);
      restored.Write(*before[i]);
      restored.Publish(true);
    }
    throw;
  }
}

std::optional<TModuleFile> TDesignModule::HeaderIncluding(const std::vector<std::string>& units) {
  if (!cpp_) return std::nullopt;
  const std::string layoutInclude = "#include \"" + layoutPath_.stem().string() + ".layout.h\"";
  std::size_t at = header_.find(layoutInclude);
  if (at == std::string::npos) at = header_.rfind("#include ");
  at = at == std::string::npos ? 0 : header_.rfind('\n', at) + 1;  // the start of that line (npos + 1 is 0)
  // The lines added end as the header's do.
  const char* lineEnd = header_.find("\r\n") == std::string::npos ? "\n" : "\r\n";
  std::string header = header_, added;
  for (const std::string& unit : units) {
    const std::string include = "#include \"" + unit + ".h\"";
    if (header.find(include) == std::string::npos && added.find(include) == std::string::npos)
      added += include + lineEnd;
  }
  if (added.empty()) return std::nullopt;
  header.insert(at, added);
  header_ = header;
  std::string source = cpp_->Source();  // emplace ends the old source first
  cpp_.emplace(header_, std::move(source));
  return TModuleFile{WithExtension(unitPath_, ".h"), header};
}
