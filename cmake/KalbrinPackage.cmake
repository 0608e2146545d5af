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
# package's stored layouts, and each layout <stem>.dfm also gives, at build
# time, the header <stem>.layout.h (kalbrin-layoutc): what its root class
# TMyBox needs to read it — the macro TMyBox_LAYOUT, for the class body,
# declares the layout's components as fields and its handlers, and
# TMyBox_LayoutTable<TMyBox> is the published table that TMyBox::Published
# derives from. Each required package is linked, as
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
  # The package's own classes, which its layouts may name, are those its units' headers define.
  set(unit_headers "")
  set(unit_header_files "")
  foreach(unit ${ARG_UNITS})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.h)
      list(APPEND unit_headers --unit ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.h)
      list(APPEND unit_header_files ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.h)
    endif()
  endforeach()
  set(layout_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_layouts)
  set(layout_headers "")
  foreach(layout ${ARG_LAYOUTS})
    get_filename_component(file ${layout} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(stem ${layout} NAME_WE)
    set(header ${layout_dir}/${stem}.layout.h)
    if(header IN_LIST layout_headers)
      message(FATAL_ERROR "kalbrin_package(${name}): two layouts named ${stem}")
    endif()
    add_custom_command(OUTPUT ${header}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${layout_dir}
      COMMAND kalbrin-layoutc ${unit_headers} ${file} ${header}
      DEPENDS ${file} kalbrin-layoutc ${unit_header_files}
      COMMENT "Compiling layout ${layout} of ${name}"
      VERBATIM)
    list(APPEND layout_headers ${header})
  endforeach()
  kalbrin_add_package(${name} SOURCES ${sources} ${layout_headers} LINK ${links} ${resources})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${layout_dir}>)
endfunction()
