// CppNames: the names C++ keeps to itself — its keywords and the
// identifiers reserved for the implementation (a double underscore, or an
// underscore and a capital). A layout's names become C++ names, so the
// layout compiler and the designer refuse these.
#pragma once

#include <string_view>

bool IsCppReservedName(std::string_view name);
