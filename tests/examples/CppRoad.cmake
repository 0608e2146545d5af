# The C++ developer's road from an installed copy: `kalbrin-ide new
# --language c++` writes units of each kind into a fresh directory (with its
# CMakeLists.txt), the directory builds against the installed Kalbrin, the
# host loads the package, lists its container classes and renders its box;
# a component and a handler added to the box's layout show after a rebuild,
# and a layout the build cannot read fails it, naming the file and the line.
#   cmake -D BUILD_DIR=... -D WORK_DIR=... -D GENERATOR=... -D CXX_COMPILER=...
#         -D PICTURE_DIFF=... -P CppRoad.cmake
foreach(var BUILD_DIR WORK_DIR GENERATOR CXX_COMPILER PICTURE_DIFF)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CppRoad.cmake needs -D ${var}=...")
  endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
set(project ${WORK_DIR}/MyBoxes)
set(build ${project}/build)
set(host ${prefix}/bin/kalbrin-ide)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${project})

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

run(ignored ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
if(NOT EXISTS ${host} OR NOT EXISTS ${prefix}/lib/kalbrin70dsg.so)
  message(FATAL_ERROR "the installed copy has no host or no design package")
endif()

# One unit of each kind: a designed box and group box, a container class of
# each, a form.
run(written ${host} new --language c++ --base TBox --dir ${project})
expect_equal("${written}" "${project}/Unit1.h\n${project}/Unit1.cpp\n${project}/Unit1.dfm\n${project}/CMakeLists.txt\n"
             "new TBox")
run(written ${host} new --language c++ --base TBox --mode class --name TPlainBox --dir ${project})
run(written ${host} new --language c++ --base TControlGroupBox --dir ${project})
run(written ${host} new --language c++ --base TControlGroupBox --mode class --name TPlainGroup --dir ${project})
run(written ${host} new --language c++ --dir ${project})
expect_equal("${written}" "${project}/Unit5.h\n${project}/Unit5.cpp\n${project}/Unit5.dfm\n${project}/CMakeLists.txt\n"
             "new TForm")

run(ignored ${CMAKE_COMMAND} -S ${project} -B ${build} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_PREFIX_PATH=${prefix} "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Werror")
run(ignored ${CMAKE_COMMAND} --build ${build})
set(package ${build}/lib/MyBoxes.so)

run(listed ${host} --package ${package} list)
string(FIND "${listed}" "5\tTControlScrollBox\tBoxes\t5\n6\tTPlainBox\tUnit2\t3\n7\tTPlainGroup\tUnit4\t4\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "list lacks the package's container classes:\n${listed}")
endif()
run(ignored ${host} --package ${package} render TControlGroupBox3 --png ${WORK_DIR}/group.png)
run(ignored ${host} --package ${package} render TBox1 --png ${WORK_DIR}/box-before.png)

# The developer draws a button and a label on the box and gives it an
# OnCreate handler, which fills the label.
file(WRITE ${project}/Unit1.dfm [[
object Box1: TBox1
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  OnCreate = Box1Create
  object OkButton: TButton
    Left = 16
    Top = 16
    Width = 75
    Height = 25
    Caption = 'OK'
    TabOrder = 0
  end
  object StateLabel: TLabel
    Left = 16
    Top = 60
    Width = 120
    Height = 13
    AutoSize = False
  end
end
]])
file(APPEND ${project}/Unit1.cpp "\nvoid TBox1::Box1Create(TObject*) { StateLabel->SetCaption(\"Created\"); }\n")
run(ignored ${CMAKE_COMMAND} --build ${build})
run(ignored ${host} --package ${package} render TBox1 --png ${WORK_DIR}/box-after.png)
run(ignored ${PICTURE_DIFF} ${WORK_DIR}/box-before.png ${WORK_DIR}/box-after.png 16,16,75,25 16,60,120,13)

# A layout the build cannot read fails it with the file and the line.
file(WRITE ${project}/Unit1.dfm "object Box1: TBox1\n  Left =\nend\n")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "the build took a broken layout")
endif()
string(FIND "${out}${err}" "kalbrin-layoutc: ${project}/Unit1.dfm: 'end' expected on line 4" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the failed build does not name the layout and its line:\n${out}${err}")
endif()
