# Build helpers shared by the platform, the packages and the tests.

set(KALBRIN_FLAVOURS 70 100)

# Precompiled headers: the headers nearly every source includes, parsed once
# per flavour for the run-time library, once for the class library and what
# is built on it, and once for each kind of test, instead of in every
# source. A build with a compiler launcher (ccache) goes without them: a
# cache takes a source that uses them only under settings of its own.
option(KALBRIN_PRECOMPILED_HEADERS "Precompile the most included headers (GCC, no compiler launcher)" ON)
set(KALBRIN_USE_PCH OFF)
if(KALBRIN_PRECOMPILED_HEADERS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(KALBRIN_USE_PCH ON)
endif()
set(KALBRIN_RTL_HEADERS
  <algorithm> <cstdint> <functional> <map> <memory> <optional> <span> <string> <string_view>
  <unordered_map> <vector>
  <System.h> <TypInfo.h> <SysUtils.h> <Classes.h> <Windows.h>)
set(KALBRIN_VCL_HEADERS ${KALBRIN_RTL_HEADERS}
  <Graphics.h> <Controls.h> <Messages.h> <Menus.h> <Forms.h> <StdCtrls.h> <ExtCtrls.h> <ComCtrls.h>)

# kalbrin_precompile_headers(<target> <header>...): <target> precompiles the
# headers for its own sources and for those that reuse them.
function(kalbrin_precompile_headers target)
  if(KALBRIN_USE_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# kalbrin_reuse_headers(<target> <from>): <target>, compiled with the same
# options as <from> and seeing the headers it precompiled, uses them.
function(kalbrin_reuse_headers target from)
  if(KALBRIN_USE_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()

# kalbrin_flavoured_library(<base> SOURCES ... [LINK <base>...] [LIBS ...])
# Builds lib<base>70 and lib<base>100 from the same sources, each compiled
# with KALBRIN_FLAVOUR set and linked against the same flavour of the
# flavoured libraries named in LINK.
function(kalbrin_flavoured_library base)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;LIBS" ${ARGN})
  foreach(flavour ${KALBRIN_FLAVOURS})
    set(target ${base}${flavour})
    add_library(${target} SHARED ${ARG_SOURCES})
    # No <target>_EXPORTS macro: nothing reads it, and the libraries built
    # on this one could not use its precompiled headers, made with it.
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
    target_compile_definitions(${target} PUBLIC KALBRIN_FLAVOUR=${flavour})
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>)
    foreach(dep ${ARG_LINK})
      target_link_libraries(${target} PUBLIC ${dep}${flavour})
    endforeach()
    if(ARG_LIBS)
      target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    endif()
  endforeach()
endfunction()

# kalbrin_flavoured_test(<name> SOURCES ... LINK <base>... [LIBS ...] [FLAVOURS <flavour>...])
# One GoogleTest executable per flavour (all unless FLAVOURS names some),
# linked against that flavour of each LINK base and the plain LIBS, and
# registered with CTest under the prefix "<flavour>.".
function(kalbrin_flavoured_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;LIBS;FLAVOURS" ${ARGN})
  if(NOT ARG_FLAVOURS)
    set(ARG_FLAVOURS ${KALBRIN_FLAVOURS})
  endif()
  # A test of the run-time library alone sees none of the class library.
  set(headers kalbrin-test-headers)
  if(ARG_LINK STREQUAL "rtl")
    set(headers kalbrin-rtl-test-headers)
  endif()
  foreach(flavour ${ARG_FLAVOURS})
    set(target ${name}${flavour})
    add_executable(${target} ${ARG_SOURCES})
    foreach(dep ${ARG_LINK})
      target_link_libraries(${target} PRIVATE ${dep}${flavour})
    endforeach()
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${ARG_LIBS})
    kalbrin_reuse_headers(${target} ${headers}${flavour})
    gtest_discover_tests(${target} TEST_PREFIX "${flavour}." DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()

# kalbrin_add_resources(<target> [STRINGS <file.rc>...] [STRING <id> <file>]...
#                       [FORMS <file.dfm>...] [RCDATA <NAME> <file>]...
#                       [ICON <NAME> <file>]... [BITMAP <NAME> <file>]...)
# Embeds the resources in <target> (which links the rtl; once per target) and
# registers them under its module handle. STRINGS: string tables (`<id> "<text>"` a line); STRING: a whole
# file as one string, line ends as CR LF; FORMS: text-form layouts, turned
# into binary with kalbrin-convert and named after their root class.
function(kalbrin_add_resources target)
  set(options)
  set(depends kalbrin-rc)
  set(mode "")
  set(pending "")
  set(form_count 0)
  foreach(item ${ARGN})
    if(item MATCHES "^(STRINGS|STRING|FORMS|RCDATA|ICON|BITMAP)$")
      if(NOT pending STREQUAL "")
        message(FATAL_ERROR "kalbrin_add_resources(${target}): ${mode} ${pending} lacks its file")
      endif()
      set(mode ${item})
      continue()
    endif()
    if(mode STREQUAL "")
      message(FATAL_ERROR "kalbrin_add_resources(${target}): '${item}' before any resource kind")
    endif()
    if(mode MATCHES "^(STRING|RCDATA|ICON|BITMAP)$" AND pending STREQUAL "")
      set(pending ${item})  # the identifier or name; its file follows
      continue()
    endif()
    get_filename_component(file ${item} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    if(mode STREQUAL "STRINGS")
      list(APPEND options --strings ${file})
    elseif(mode STREQUAL "FORMS")
      if(NOT TARGET kalbrin-convert)
        message(FATAL_ERROR "kalbrin_add_resources(${target}): FORMS needs the kalbrin-convert tool (tools/convert), which is not part of this build")
      endif()
      get_filename_component(form_name ${item} NAME_WE)
      set(binary ${CMAKE_CURRENT_BINARY_DIR}/${target}_forms/${form_count}_${form_name}.bin)
      math(EXPR form_count "${form_count} + 1")
      add_custom_command(OUTPUT ${binary}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/${target}_forms
        COMMAND kalbrin-convert --to-binary ${file} ${binary}
        DEPENDS ${file} kalbrin-convert
        COMMENT "Converting layout ${item} of ${target}"
        VERBATIM)
      list(APPEND options --form ${binary})
      set(file ${binary})
    else()
      string(TOLOWER ${mode} option)
      list(APPEND options --${option} ${pending} ${file})
      set(pending "")
    endif()
    list(APPEND depends ${file})
  endforeach()
  if(NOT pending STREQUAL "")
    message(FATAL_ERROR "kalbrin_add_resources(${target}): ${mode} ${pending} lacks its file")
  endif()
  string(MAKE_C_IDENTIFIER "kalbrin_resources_${target}" prefix)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
  add_custom_command(OUTPUT ${source}
    COMMAND kalbrin-rc --output ${source} --prefix ${prefix} ${options}
    DEPENDS ${depends}
    COMMENT "Embedding the resources of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()

# kalbrin_add_package(<name> SOURCES ... [LINK <target>...] [RESOURCES ...])
# A package: the shared library <name>.so in the library output directory,
# linked against the LINK targets; RESOURCES are kalbrin_add_resources's
# arguments. Every symbol must resolve at link time, so a missing unit
# routine shows in the build rather than at load.
function(kalbrin_add_package name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;RESOURCES" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
  target_include_directories(${name} PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}>)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  # Clang's sanitizer runtime lives in the executable alone (linked
  # statically there), so a sanitized package leaves its symbols for the
  # loader by design; only those builds go without the check.
  string(FIND "${CMAKE_CXX_FLAGS}" "-fsanitize=" clang_sanitizer)
  if(NOT (CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (KALBRIN_SANITIZE OR clang_sanitizer GREATER -1)))
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  # GCC makes inline static tables GNU unique symbols, and the dynamic loader
  # never unmaps a library that defines one: unloading would leave it mapped.
  # Sanitized builds keep them: AddressSanitizer keeps the shadow of every
  # address a library was mapped at, so each remapping would grow the process.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT KALBRIN_SANITIZE)
    target_compile_options(${name} PRIVATE -fno-gnu-unique)
  endif()
  if(ARG_RESOURCES)
    kalbrin_add_resources(${name} ${ARG_RESOURCES})
  endif()
endfunction()
