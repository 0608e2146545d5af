# kalbrin_package(<name> DESCRIPTION <text> REQUIRES <package>...
#                 UNITS <unit>... [LAYOUTS <file.dfm>...])
# A developer's package, from its units and layouts alone; its flavour is
# that of the packages it requires (rtl70 ... kalbrin70, or rtl100 ...
# kalbrinD2007). Each unit is <unit>.cpp beside the calling CMakeLists.txt,
# with its two sections (UNIT_INITIALIZATION and UNIT_FINALIZATION), and may
# declare `namespace <unit> { void Register(); }`. The package's main unit
# is written here: its information table lists the description, the
# required packages and the units in the given order, and its exported
# Register calls the Register of every unit that has one, in the same order,
# as the IDE expects after loading the package. The layouts become the
# package's stored layouts. Each required package is linked, as
# Kalbrin::<package> when that target exists (an installed Kalbrin) and as
# <package> otherwise (inside the tree).
function(kalbrin_package name)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "REQUIRES;UNITS;LAYOUTS" ${ARGN})
  if(NOT ARG_UNITS)
    message(FATAL_ERROR "kalbrin_package(${name}): no UNITS")
  endif()

  set(links "")
  set(required_names "")
  foreach(package ${ARG_REQUIRES})
    if(TARGET Kalbrin::${package})
      list(APPEND links Kalbrin::${package})
    else()
      list(APPEND links ${package})
    endif()
    list(APPEND required_names "\"${package}\"")
  endforeach()
  list(JOIN required_names ", " required_names)
  list(JOIN ARG_UNITS ", " unit_list)
  string(REPLACE "\\" "\\\\" description "${ARG_DESCRIPTION}")
  string(REPLACE "\"" "\\\"" description "${description}")

  # A unit's Register is declared weak: a unit without one leaves it null.
  set(register_declarations "")
  set(register_calls "")
  foreach(unit ${ARG_UNITS})
    string(APPEND register_declarations "namespace ${unit} { [[gnu::weak]] void Register(); }\n")
    string(APPEND register_calls "  if (${unit}::Register) ${unit}::Register();\n")
  endforeach()

  set(main_unit ${CMAKE_CURRENT_BINARY_DIR}/${name}_package.cpp)
  file(CONFIGURE OUTPUT ${main_unit} @ONLY CONTENT [[
// The main unit of package @name@, written by kalbrin_package.
#include "SysInit.h"

DEFINE_PACKAGE("@description@", (@required_names@), @unit_list@)

@register_declarations@
extern "C" void Register() {
@register_calls@}
]])

  set(sources ${main_unit})
  foreach(unit ${ARG_UNITS})
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.cpp)
  endforeach()
  set(resources "")
  if(ARG_LAYOUTS)
    set(resources RESOURCES FORMS ${ARG_LAYOUTS})
  endif()
  kalbrin_add_package(${name} SOURCES ${sources} LINK ${links} ${resources})
endfunction()
