// %UnitIdent%: %ClassName%, a container drawn in the designer. Its layout
// %UnitIdent%.dfm gives it its components and handlers at build time.
#pragma once

#include "Forms.h"
%AddUnit%#include "%UnitIdent%.layout.h"

class %ClassName% : public T%AncestorName% {
  DECLARE_CLASS(%ClassName%, T%AncestorName%)
  %ClassName%_LAYOUT
 public:
  // Your own declarations.
};

namespace %UnitIdent% {
// Called by the IDE after it loads the package.
void Register();
}  // namespace %UnitIdent%
