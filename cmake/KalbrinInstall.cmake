# What `cmake --install` puts under the prefix: the platform and runtime
# libraries with their headers, the packages, the host, the build tools, and
# a CMake package configuration, so that a developer's project builds its own
# packages with find_package(Kalbrin) and kalbrin_package.
#
#   bin/                 kalbrin-convert, kalbrin-rc, kalbrin-layoutc (and kalbrin-ide)
#   lib/                 the platform libraries and the packages
#   include/kalbrin/     the headers of the platform and of the runtime package
#   lib/cmake/Kalbrin/   KalbrinConfig.cmake, the targets and the functions
#
# Fixed directory names: the installed programs find their libraries and
# packages in ../lib, as in the build tree.
include(CMakePackageConfigHelpers)

set(kalbrin_config_dir lib/cmake/Kalbrin)
set(kalbrin_include_dir include/kalbrin)

# Libraries that developers link against, exported as Kalbrin::<name>.
set(kalbrin_libraries "")
foreach(flavour ${KALBRIN_FLAVOURS})
  list(APPEND kalbrin_libraries rtl${flavour} vcl${flavour} windowsystem${flavour} designide${flavour})
endforeach()
list(APPEND kalbrin_libraries kalbrin70 kalbrinD2007)
install(TARGETS ${kalbrin_libraries} EXPORT KalbrinTargets
  LIBRARY DESTINATION lib
  INCLUDES DESTINATION ${kalbrin_include_dir})
install(EXPORT KalbrinTargets NAMESPACE Kalbrin:: DESTINATION ${kalbrin_config_dir})

# The tools keep their plain names: kalbrin_add_resources runs them by name.
install(TARGETS kalbrin-convert kalbrin-rc kalbrin-layoutc EXPORT KalbrinToolTargets RUNTIME DESTINATION bin)
install(EXPORT KalbrinToolTargets DESTINATION ${kalbrin_config_dir})

# The design package and the host, when this build has them.
if(TARGET kalbrin70dsg)
  install(TARGETS kalbrin70dsg LIBRARY DESTINATION lib)
endif()
if(TARGET kalbrin-ide)
  install(TARGETS kalbrin-ide RUNTIME DESTINATION bin)
endif()

file(GLOB kalbrin_headers
  ${CMAKE_SOURCE_DIR}/platform/rtl/*.h
  ${CMAKE_SOURCE_DIR}/platform/vcl/*.h
  ${CMAKE_SOURCE_DIR}/platform/designide/*.h
  ${CMAKE_SOURCE_DIR}/runtime/*.h)
# A unit's <Unit>Internal.h is shared by its own sources only.
list(FILTER kalbrin_headers EXCLUDE REGEX "Internal\\.h$")
install(FILES ${kalbrin_headers} DESTINATION ${kalbrin_include_dir})

# A sanitized Kalbrin makes sanitized programs: the runtime has to come first.
set(KALBRIN_PROGRAM_LINK_OPTIONS "")
if(KALBRIN_SANITIZE)
  set(KALBRIN_PROGRAM_LINK_OPTIONS -fsanitize=address,undefined)
endif()
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/KalbrinConfig.cmake.in
  ${CMAKE_BINARY_DIR}/KalbrinConfig.cmake
  INSTALL_DESTINATION ${kalbrin_config_dir})

# The build tree is a Kalbrin of its own too (kalbrin-ide run uses the one
# its host belongs to): the same configuration over the built targets, the
# functions read from the source tree.
set(kalbrin_build_config ${CMAKE_BINARY_DIR}/cmake/Kalbrin)
export(EXPORT KalbrinTargets NAMESPACE Kalbrin:: FILE ${kalbrin_build_config}/KalbrinTargets.cmake)
export(EXPORT KalbrinToolTargets FILE ${kalbrin_build_config}/KalbrinToolTargets.cmake)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/KalbrinConfig.cmake.in
  ${kalbrin_build_config}/KalbrinConfig.cmake
  INSTALL_DESTINATION ${kalbrin_build_config}
  INSTALL_PREFIX ${CMAKE_BINARY_DIR})
foreach(file Kalbrin.cmake KalbrinPackage.cmake)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/${file} ${kalbrin_build_config}/${file} COPYONLY)
endforeach()
write_basic_package_version_file(${kalbrin_build_config}/KalbrinConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
write_basic_package_version_file(${CMAKE_BINARY_DIR}/KalbrinConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES
  ${CMAKE_BINARY_DIR}/KalbrinConfig.cmake
  ${CMAKE_BINARY_DIR}/KalbrinConfigVersion.cmake
  ${CMAKE_SOURCE_DIR}/cmake/Kalbrin.cmake
  ${CMAKE_SOURCE_DIR}/cmake/KalbrinPackage.cmake
  DESTINATION ${kalbrin_config_dir})
