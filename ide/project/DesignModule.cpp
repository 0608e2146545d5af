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
