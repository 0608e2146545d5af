# Build helpers shared by the platform, the packages and the tests.

set(KALBRIN_FLAVOURS 70 100)

# kalbrin_flavoured_library(<base> SOURCES ... [LINK <base>...] [LIBS ...])
# Builds lib<base>70 and lib<base>100 from the same sources, each compiled
# with KALBRIN_FLAVOUR set and linked against the same flavour of the
# flavoured libraries named in LINK.
function(kalbrin_flavoured_library base)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;LIBS" ${ARGN})
  foreach(flavour ${KALBRIN_FLAVOURS})
    set(target ${base}${flavour})
    add_library(${target} SHARED ${ARG_SOURCES})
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

# kalbrin_flavoured_test(<name> SOURCES ... LINK <base>...)
# One GoogleTest executable per flavour, registered with CTest.
function(kalbrin_flavoured_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK;LIBS;FLAVOURS" ${ARGN})
  if(NOT ARG_FLAVOURS)
    set(ARG_FLAVOURS ${KALBRIN_FLAVOURS})
  endif()
  foreach(flavour ${ARG_FLAVOURS})
    set(target ${name}${flavour})
    add_executable(${target} ${ARG_SOURCES})
    foreach(dep ${ARG_LINK})
      target_link_libraries(${target} PRIVATE ${dep}${flavour})
    endforeach()
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock ${ARG_LIBS})
    gtest_discover_tests(${target} TEST_PREFIX "${flavour}." DISCOVERY_TIMEOUT 60)
  endforeach()
endfunction()
