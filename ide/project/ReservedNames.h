// ReservedNames: names a component or a handler cannot take because the
// unit could not declare them — Object Pascal's reserved words (any letter
// case) and C++'s keywords and reserved identifiers, since a layout serves
// either road.
#pragma once

#include <string_view>

bool IsReservedName(std::string_view name);
