# Installs the build tree into a fresh prefix, builds examples/ on its own
# against it through find_package(Kalbrin), then runs the example package's
# tests on the package built there, and the installed host with it when the
# build has the host and the design package.
#   cmake -D BUILD_DIR=... -D SOURCE_DIR=... -D WORK_DIR=... -D GENERATOR=...
#         -D CXX_COMPILER=... -D TEST_PROGRAM=... -P OutOfTreeBuild.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Steps.cmake)
require_definitions(OutOfTreeBuild.cmake BUILD_DIR SOURCE_DIR WORK_DIR GENERATOR CXX_COMPILER TEST_PROGRAM)

set(prefix ${WORK_DIR}/prefix)
set(example_build ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

run(ignored ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
build_against_install(${SOURCE_DIR}/examples ${example_build} ${prefix})

set(package ${example_build}/lib/AddressPack.so)
if(NOT EXISTS ${package})
  message(FATAL_ERROR "the out-of-tree build left no ${package}")
endif()
run(ignored ${CMAKE_COMMAND} -E env KALBRIN_ADDRESS_PACKAGE=${package} ${TEST_PROGRAM})

if(EXISTS ${prefix}/bin/kalbrin-ide AND EXISTS ${prefix}/lib/kalbrin70dsg.so)
  run(ignored ${CMAKE_COMMAND} -D HOST=${prefix}/bin/kalbrin-ide -D PACKAGE=${package} -D WORK_DIR=${WORK_DIR}/host-run
      -P ${CMAKE_CURRENT_LIST_DIR}/HostRun.cmake)
endif()
