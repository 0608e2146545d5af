# The example package in the host, as a developer uses it on the command
# line: its classes in `list`, a unit drawn from its custom container class,
# and its designed box rendered.
#   cmake -D HOST=<kalbrin-ide> -D PACKAGE=<AddressPack.so> -D WORK_DIR=... -P HostRun.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(host output)
  execute_process(COMMAND ${HOST} --package ${PACKAGE} ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "kalbrin-ide ${command} failed (${result}): ${err}")
  endif()
  set(${output} "${out}" PARENT_SCOPE)
endfunction()

function(expect_contains text expected what)
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} lacks \"${expected}\":\n${text}")
  endif()
endfunction()

host(listed list)
expect_contains("${listed}" "5\tTControlScrollBox\tBoxes\t5\n6\tTAddressBoxBase\tAddressBoxes\t3\n7\tTAddressBox\tAddressBoxes\t3\n8\tTNoteGroup\tNoteGroups\t4\n" "list")

host(written new --base TAddressBoxBase --mode class --dir ${WORK_DIR})
file(READ ${WORK_DIR}/Unit1.pas unit)  # line ends read as LF
expect_contains("${unit}" "  Forms, Dialogs, Boxes, AddressBoxes;\n" "Unit1.pas")
expect_contains("${unit}" "  TAddressBoxBase1 = class(TAddressBoxBase)\n" "Unit1.pas")

host(rendered render TAddressBox --png ${WORK_DIR}/AddressBox.png)
if(NOT EXISTS ${WORK_DIR}/AddressBox.png)
  message(FATAL_ERROR "render wrote no AddressBox.png")
endif()
