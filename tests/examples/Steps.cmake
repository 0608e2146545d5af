# What the example scripts share: their definitions required, programs run,
# results compared, and a project built against an installed copy.

# Fails unless the script was given each of these with -D.
function(require_definitions script)
  foreach(var ${ARGN})
    if(NOT DEFINED ${var})
      message(FATAL_ERROR "${script} needs -D ${var}=...")
    endif()
  endforeach()
endfunction()

# Runs a command; fails with its output unless it succeeds, else sets
# `output` to its standard output.
function(run output)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "failed (${result}): ${command}\n${out}${err}")
  endif()
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

function(expect_equal actual expected what)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}:\n${actual}\nexpected:\n${expected}")
  endif()
endfunction()

function(expect_contains text expected what)
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} lacks \"${expected}\":\n${text}")
  endif()
endfunction()

# A developer's project configured against the installed copy in `prefix`
# and built (with the script's GENERATOR and CXX_COMPILER); further
# arguments go to its configuration.
function(build_against_install source build prefix)
  run(ignored ${CMAKE_COMMAND} -S ${source} -B ${build} -G ${GENERATOR}
      -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix} ${ARGN})
  run(ignored ${CMAKE_COMMAND} --build ${build})
endfunction()
