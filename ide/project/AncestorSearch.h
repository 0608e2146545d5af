// AncestorSearch: where the classes an inherited layout descends from are
// declared. Each class of the chain is found by its declaration
// "TName = class(TParent)" in a Pascal unit's interface, and its layout is
// the unit's .dfm beside it. The directories are searched in order (the
// designed unit's own, then each one given); in each, the units the
// descendant's uses clause names come first, then the directory's other
// units by file name. The search goes on from the ancestor's unit, until it
// reaches a class the caller knows (a registered container class).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SysUtils.h"

// A class that descends from itself.
DECLARE_EXCEPTION(EAncestorError, Exception)

struct TAncestry {
  std::string Base;  // the known class the chain ends at; empty when a class of it was not found
  std::vector<std::string> Layouts;  // the layouts of the classes above Base, base-most first
  // Why the chain stops short: "TBaseForm: ancestor not found (searched: ., lib)".
  std::string Note;
};

class TAncestorSearch {
 public:
  using TIsKnown = std::function<bool(const std::string& className)>;
  TAncestorSearch(std::filesystem::path unit, std::vector<std::filesystem::path> directories, TIsKnown isKnown);

  // The chain from `className` (the designed class's parent, or an inline
  // frame's class) down to a known class. Raises EAncestorError when the
  // chain comes back to a class it passed, or to `descendant`.
  TAncestry Find(const std::string& className, const std::string& descendant = {}) const;

 private:
  struct TDeclaration {
    std::filesystem::path Unit, Layout;
    std::string Parent;
  };
  std::optional<TDeclaration> Declaration(const std::string& className, const std::filesystem::path& from) const;

  std::filesystem::path unit_;
  std::vector<std::filesystem::path> directories_;
  TIsKnown isKnown_;
};
