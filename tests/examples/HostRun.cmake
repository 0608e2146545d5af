# The example package in the host, as a developer uses it on the command
# line: its classes in `list`, a unit drawn from its custom container class,
# and its designed box rendered.
#   cmake -D HOST=<kalbrin-ide> -D PACKAGE=<AddressPack.so> -D WORK_DIR=... -P HostRun.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Steps.cmake)
require_definitions(HostRun.cmake HOST PACKAGE WORK_DIR)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(host output)
  run(out ${HOST} --package ${PACKAGE} ${ARGN})
  set(${output} "${out}" PARENT_SCOPE)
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
