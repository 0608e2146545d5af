#include "DesignModule.h"

#include "Classes.h"
#include "FileOutput.h"

namespace fs = std::filesystem;

namespace {

fs::path WithExtension(fs::path path, const char* extension) { return path.replace_extension(extension); }

}  // namespace

TDesignModule::TDesignModule(const fs::path& unit) : layoutPath_(WithExtension(unit, ".dfm")) {
  const std::string extension = unit.extension().string();
  if (SameText(extension, ".h") || SameText(extension, ".cpp")) {
    unitPath_ = WithExtension(unit, ".cpp");
    header_ = ReadTextFile(WithExtension(unit, ".h"));
    cpp_.emplace(header_, ReadTextFile(unitPath_));
  } else {
    unitPath_ = unit;
    pascal_.emplace(ReadTextFile(unitPath_));
  }
  layout_ = ReadTextFile(layoutPath_);
}

const TUnitDeclaration& TDesignModule::Declaration() const {
  return cpp_ ? cpp_->Declaration() : pascal_->Declaration();
}

std::vector<TModuleFile> TDesignModule::Save(const TUnitDesign& design, const std::string& layoutText) {
  std::vector<TModuleFile> files{{unitPath_, cpp_ ? cpp_->UpdatedSource(design) : pascal_->Updated(design)},
                                 {layoutPath_, layoutText}};
  if (cpp_) cpp_.emplace(header_, files.front().Text);
  else pascal_.emplace(files.front().Text);
  layout_ = layoutText;
  return files;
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
