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

// A module that cannot be opened as named: a layout given for its unit.
DECLARE_EXCEPTION(EDesignModuleError, Exception)

struct TModuleFile {
  std::filesystem::path Path;
  std::string Text;
};

class TDesignModule {
 public:
  // `unit` is Unit1.pas, or Unit1.h or Unit1.cpp of a C++ unit (both are
  // read); the layout is Unit1.dfm beside it, made new (its root the unit's
  // class) when it is missing and `makeLayout`. Raises EDesignModuleError
  // for a layout given as the unit, EFOpenError for a file that cannot be
  // read (a missing layout named, with how to make one) and
  // EUnitSourceError for a unit the designer cannot keep.
  TDesignModule(const std::filesystem::path& unit, bool makeLayout);

  const TUnitDeclaration& Declaration() const;
  const std::string& LayoutText() const { return layout_; }
  bool IsCpp() const { return cpp_.has_value(); }
  // What a save cut short left behind: one line for each temporary file
  // beside the unit or layout that holds what the save was writing, saying
  // which file it holds and how to take it. Empty when none is left.
  std::vector<std::string> LeftoverNotes() const;

  // The files saving writes, and their texts: the layout, then the Pascal
  // unit or the C++ source, in the order WriteModuleFiles gives them their
  // names. The module holds these texts from then on.
  std::vector<TModuleFile> Save(TUnitDesign design, const std::string& layoutText);
  // Where the body of `handler` is in the unit as saving `design` would
  // write it: "Unit1.pas(34)", the line inside its begin (or brace); empty
  // when the unit has no such body.
  std::string HandlerPlace(TUnitDesign design, const std::string& handler) const;
  // A C++ header that includes each of `units` ("#include \"Unit2.h\"",
  // before what the build makes of the layout): the header of a form that
  // uses components of a developer's package, whose classes the build does
  // not know. None for a Pascal unit (its uses clause takes them when
  // saved) or when the header includes them all already.
  std::optional<TModuleFile> HeaderIncluding(const std::vector<std::string>& units);

 private:
  std::filesystem::path unitPath_, layoutPath_;
  std::string layout_;
  std::optional<TUnitSource> pascal_;
  std::optional<TCppUnitSource> cpp_;
  std::string header_;
};

// Writes a save's files both or neither: each checked (a regular file we
// may write, or none yet), each written whole beside its target, and only
// then each given its name in the order given. A failure leaves every file
// as it was (one named already is put back) and no temporary behind; a
// crash between two names leaves the later files' temporaries, which
// LeftoverNotes names.
void WriteModuleFiles(const std::vector<TModuleFile>& files);
