// %UnitIdent%: %ClassName%, a container class without a layout of its own,
// registered as a container: new containers can be drawn from it.
#pragma once

#include "Forms.h"
%AddUnit%
class %ClassName% : public T%AncestorName% {
  DECLARE_CLASS(%ClassName%, T%AncestorName%)
 public:
  // Your own declarations.
};

namespace %UnitIdent% {
// Called by the IDE after it loads the package.
void Register();
}  // namespace %UnitIdent%
