/*
 * Defines a designed form's class and its global pointer, initially null.
 */
#include "%UnitIdent%.h"

%ClassName%* %FormName% = nullptr;

struct %ClassName%::Published : %ClassName%_LayoutTable<%ClassName%> {};
DEFINE_CLASS(%ClassName%, "%UnitIdent%")

DEFINE_EMPTY_UNIT(%UnitIdent%)
