/*
 * Defines a container class without a layout and registers it for new containers.
 */
#include "%UnitIdent%.h"

#include "Qzreg.h"

DEFINE_PLAIN_CLASS(%ClassName%, "%UnitIdent%")

DEFINE_EMPTY_UNIT(%UnitIdent%)

namespace %UnitIdent% {

void Register() { RegisterCustomContainer(%ClassName%::StaticClass()); }

}  // namespace %UnitIdent%
