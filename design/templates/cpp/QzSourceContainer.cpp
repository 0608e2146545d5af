/*
 * Publishes a designed container's members from its layout table and puts it on the palette.
 */
#include "%UnitIdent%.h"

struct %ClassName%::Published : %ClassName%_LayoutTable<%ClassName%> {};
DEFINE_CLASS(%ClassName%, "%UnitIdent%")

DEFINE_EMPTY_UNIT(%UnitIdent%)

namespace %UnitIdent% {

void Register() { RegisterComponents("Composites", {%ClassName%::StaticClass()}); }

}  // namespace %UnitIdent%
