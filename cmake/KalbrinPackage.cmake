# kalbrin_package(<name> DESCRIPTION <text> REQUIRES <package>...
#                 UNITS <unit>... [LAYOUTS <file.dfm>...] [BITMAPS <file.bmp>...])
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
# derives from. Each bitmap <Name>.bmp becomes the bitmap resource <Name>
# (the IDE's palette shows a class's bitmap of its name, 24×24, as its
# icon). Each required package is linked, as
# Kalbrin::<package> when that target exists (an installed Kalbrin) and as
# <package> otherwise (inside the tree).
function(kalbrin_package name)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "REQUIRES;UNITS;LAYOUTS;BITMAPS" ${ARGN})
  if(NOT ARG_UNITS)
    message(FATAL_ERROR "kalbrin_package(${name}): no UNITS")
  endif()

  set(links "")
  set(required_names "")
  foreach(package ${ARG_REQUIRES})
    kalbrin_library_target(target ${package})
    list(APPEND links ${target})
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
    list(APPEND resources FORMS ${ARG_LAYOUTS})
  endif()
  foreach(bitmap ${ARG_BITMAPS})
    get_filename_component(bitmap_name ${bitmap} NAME_WE)
    list(APPEND resources BITMAP ${bitmap_name} ${bitmap})
  endforeach()
  if(resources)
    list(PREPEND resources RESOURCES)
  endif()
  kalbrin_compile_layouts(${name} layout_dir layout_headers UNITS ${ARG_UNITS} LAYOUTS ${ARG_LAYOUTS})
  kalbrin_add_package(${name} SOURCES ${sources} ${layout_headers} LINK ${links} ${resources})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${layout_dir}>)

  # What an application that links the package needs, beside the .so: its
  # headers' directories and the library (kalbrin_application(... PACKAGES
  # <path of the .so>), or find_package(<name>) with that directory on the
  # prefix path).
  set(package_links "")
  foreach(package ${ARG_REQUIRES})
    list(APPEND package_links Kalbrin::${package})
  endforeach()
  file(GENERATE OUTPUT $<TARGET_FILE_DIR:${name}>/${name}Config.cmake CONTENT "\
# The package ${name} for the applications that link it, written by kalbrin_package.
if(NOT TARGET ${name}::${name})
  add_library(${name}::${name} SHARED IMPORTED)
  set_target_properties(${name}::${name} PROPERTIES
    IMPORTED_LOCATION \"$<TARGET_FILE:${name}>\"
    IMPORTED_SONAME \"$<TARGET_FILE_NAME:${name}>\"
    INTERFACE_INCLUDE_DIRECTORIES \"${CMAKE_CURRENT_SOURCE_DIR};${layout_dir}\"
    INTERFACE_LINK_LIBRARIES \"${package_links}\")
endif()
")
endfunction()

# kalbrin_compile_layouts(<target> <dir-var> <headers-var> [UNITS <unit>...]
#                         [HEADERS <header>...] LAYOUTS <file.dfm>...)
# The header <stem>.layout.h of each layout (kalbrin-layoutc), in the
# directory it sets <dir-var> to; <headers-var> gets the headers. A layout
# may name the classes the units' headers and the other HEADERS define.
function(kalbrin_compile_layouts target dir_var headers_var)
  cmake_parse_arguments(ARG "" "" "UNITS;HEADERS;LAYOUTS" ${ARGN})
  set(known_files ${ARG_HEADERS})
  foreach(unit ${ARG_UNITS})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.h)
      list(APPEND known_files ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.h)
    endif()
  endforeach()
  set(known "")
  foreach(header ${known_files})
    list(APPEND known --unit ${header})
  endforeach()
  set(layout_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_layouts)
  set(layout_headers "")
  foreach(layout ${ARG_LAYOUTS})
    get_filename_component(file ${layout} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_filename_component(stem ${layout} NAME_WE)
    set(header ${layout_dir}/${stem}.layout.h)
    if(header IN_LIST layout_headers)
      message(FATAL_ERROR "${target}: two layouts named ${stem}")
    endif()
    add_custom_command(OUTPUT ${header}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${layout_dir}
      COMMAND kalbrin-layoutc ${known} ${file} ${header}
      DEPENDS ${file} kalbrin-layoutc ${known_files}
      COMMENT "Compiling layout ${layout} of ${target}"
      VERBATIM)
    list(APPEND layout_headers ${header})
  endforeach()
  set(${dir_var} ${layout_dir} PARENT_SCOPE)
  set(${headers_var} ${layout_headers} PARENT_SCOPE)
endfunction()

# The target of a library of Kalbrin: Kalbrin::<name> of an installed copy
# (or of a build tree's configuration), <name> inside the tree.
function(kalbrin_library_target var name)
  if(TARGET Kalbrin::${name})
    set(${var} Kalbrin::${name} PARENT_SCOPE)
  else()
    set(${var} ${name} PARENT_SCOPE)
  endif()
endfunction()

# kalbrin_application(<name> UNITS <unit>... [LAYOUTS <file.dfm>...]
#                     [PACKAGES <package>...])
# A developer's program: <name>.cpp (its main) and the units beside the
# calling CMakeLists.txt, built into the executable <name>, which links the
# platform, the window system and the runtime package kalbrin70, and runs
# "with runtime packages": each package named, by the path of its .so (the
# file kalbrin_package left beside it tells the rest) or by a name that
# find_package finds, is linked too, and all are initialised, in that order,
# before main, then the program's own units; they are finalised after main.
# The layouts are compiled and read as a package's are. The program runs
# from the build tree, and from where install(TARGETS <name>) puts it.
function(kalbrin_application name)
  cmake_parse_arguments(ARG "" "" "UNITS;LAYOUTS;PACKAGES" ${ARGN})
  set(links "")
  foreach(library rtl70 vcl70 windowsystem70 kalbrin70)
    kalbrin_library_target(target ${library})
    list(APPEND links ${target})
  endforeach()
  set(package_files "\"kalbrin70.so\"")
  set(package_headers "")
  foreach(package ${ARG_PACKAGES})
    if(package MATCHES "\\.so$")
      get_filename_component(package_file ${package} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      get_filename_component(package_dir ${package_file} DIRECTORY)
      get_filename_component(package ${package_file} NAME_WE)
      if(NOT EXISTS ${package_dir}/${package}Config.cmake)
        message(FATAL_ERROR "kalbrin_application(${name}): ${package_file} has no ${package}Config.cmake beside it: build it with kalbrin_package")
      endif()
      include(${package_dir}/${package}Config.cmake)
    elseif(NOT TARGET ${package}::${package})
      find_package(${package} CONFIG REQUIRED)
    endif()
    list(APPEND links ${package}::${package})
    # Its classes, which the program's layouts may name, are those its units' headers define.
    get_target_property(package_dirs ${package}::${package} INTERFACE_INCLUDE_DIRECTORIES)
    list(GET package_dirs 0 package_source_dir)
    file(GLOB headers ${package_source_dir}/*.h)
    list(APPEND package_headers ${headers})
    string(APPEND package_files ", \"${package}.so\"")
  endforeach()

  set(unit_declarations "")
  set(unit_entries "")
  foreach(unit ${ARG_UNITS})
    string(APPEND unit_declarations "DECLARE_UNIT(${unit})\n")
    string(APPEND unit_entries "    KALBRIN_PACKAGE_UNIT(${unit})\n")
  endforeach()
  set(program_unit ${CMAKE_CURRENT_BINARY_DIR}/${name}_program.cpp)
  file(CONFIGURE OUTPUT ${program_unit} @ONLY CONTENT [[
// The start and end of program @name@, written by kalbrin_application: its
// runtime packages and then its own units are initialised before main, and
// finalised after it in reverse order.
#include "SysInit.h"
#include "SysUtils.h"

@unit_declarations@
namespace {
constexpr const char* RuntimePackages[] = {@package_files@};
constexpr TUnitInfo ProgramUnits[] = {
@unit_entries@};
constexpr TPackageInfo Program = {"@name@", {}, ProgramUnits};

struct TProgramRun {
  std::vector<HMODULE> packages;
  TProgramRun() {
    for (const char* file : RuntimePackages) packages.push_back(LoadLinkedPackage(file));
    InitializePackageUnits(Program);
  }
  ~TProgramRun() {
    FinalizePackageUnits(Program);
    for (auto at = packages.rbegin(); at != packages.rend(); ++at) UnloadPackage(*at);
  }
} programRun;
}  // namespace
]])

  set(sources ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp ${program_unit})
  foreach(unit ${ARG_UNITS})
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${unit}.cpp)
  endforeach()
  kalbrin_compile_layouts(${name} layout_dir layout_headers
                          UNITS ${ARG_UNITS} HEADERS ${package_headers} LAYOUTS ${ARG_LAYOUTS})
  add_executable(${name} ${sources} ${layout_headers})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${layout_dir})
  target_link_libraries(${name} PRIVATE ${links})
  # Installed, it finds Kalbrin's libraries and the packages where it was linked with them.
  set_target_properties(${name} PROPERTIES INSTALL_RPATH_USE_LINK_PATH TRUE)
  if(ARG_LAYOUTS)
    kalbrin_add_resources(${name} FORMS ${ARG_LAYOUTS})
  endif()
endfunction()
