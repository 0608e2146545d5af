// DesignModule: the files of a module the designer opens — its unit (a
// Pascal unit, or a C++ header and source) and its layout beside it — and
// what saving the designer's work writes into them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "CppUnitSource.h"
#include "UnitSource.h"

struct TModuleFile {
  std::filesystem::path Path;
  std::string Text;
};

class TDesignModule {
 public:
  // `unit` is Unit1.pas, or Unit1.h or Unit1.cpp of a C++ unit (both are
  // read); the layout is Unit1.dfm beside it. Raises EFOpenError for a file
  // that cannot be read and EUnitSourceError for a unit the designer
  // cannot keep.
  explicit TDesignModule(const std::filesystem::path& unit);

  const TUnitDeclaration& Declaration() const;
  const std::string& LayoutText() const { return layout_; }
  bool IsCpp() const { return cpp_.has_value(); }

  // The files saving writes, and their texts: the layout, and the Pascal
  // unit or the C++ source. The module holds these texts from then on.
  std::vector<TModuleFile> Save(const TUnitDesign& design, const std::string& layoutText);

 private:
  std::filesystem::path unitPath_, layoutPath_;
  std::string layout_;
  std::optional<TUnitSource> pascal_;
  std::optional<TCppUnitSource> cpp_;
  std::string header_;
};
