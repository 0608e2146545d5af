// LayoutCompiler: from a layout in text form, the part of its root class that
// reading the layout needs — the components as published fields, the
// handlers its events name, and the published table of both — as a C++
// header that the root class's own header includes (see kalbrin-layoutc).
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "ObjectText.h"

// The header for the layout `text`, named `layoutName` in its comments.
// Raises EParserError "<what> on line <n>" for a layout the text reader
// refuses, for one whose names cannot serve as C++ names or whose events
// cannot be typed, and for a component of a class that neither the
// platform, a loaded package, the root nor `declaredClasses` (what the
// unit being compiled declares) has.
std::string CompileLayout(std::string_view text, std::string_view layoutName,
                          const std::set<std::string>& declaredClasses = {});
// The classes a C++ header defines: "class TName :" or "class TName {".
std::set<std::string> ClassesDefinedIn(std::string_view header);
