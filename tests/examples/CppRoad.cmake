# The C++ developer's road from an installed copy: `kalbrin-ide new
# --language c++` writes units of each kind into a fresh directory (with its
# CMakeLists.txt), the directory builds against the installed Kalbrin, the
# host loads the package, lists its container classes and renders its box;
# a component and a handler added to the box's layout show after a rebuild,
# and so do those drawn in the designer on the group box; an application
# whose main form holds the group box is made with new --application and
# the designer, and run builds it and starts it, or reports its build
# error; a layout the build cannot read fails it, naming the file and the
# line.
#   cmake -D BUILD_DIR=... -D WORK_DIR=... -D GENERATOR=... -D CXX_COMPILER=...
#         -D PICTURE_DIFF=... -P CppRoad.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Steps.cmake)
require_definitions(CppRoad.cmake BUILD_DIR WORK_DIR GENERATOR CXX_COMPILER PICTURE_DIFF)

set(prefix ${WORK_DIR}/prefix)
set(project ${WORK_DIR}/MyBoxes)
set(build ${project}/build)
set(host ${prefix}/bin/kalbrin-ide)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${project})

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

build_against_install(${project} ${build} ${prefix} "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Werror")
set(package ${build}/lib/MyBoxes.so)

run(listed ${host} --package ${package} list)
expect_contains("${listed}" "5\tTControlScrollBox\tBoxes\t5\n6\tTPlainBox\tUnit2\t3\n7\tTPlainGroup\tUnit4\t4\n" "list")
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

# The group box is drawn in the designer instead: a button with a handler
# and a timer; saving writes the layout and the handler's empty body, and
# the rebuilt package shows the button.
file(READ ${project}/Unit3.h header_before)
file(WRITE ${WORK_DIR}/draw.script "palette TButton\nat 16 24\nset Caption Go\nset OnClick Button1Click\n"
                                   "palette TTimer\nat 200 150\nsave\n")
run(ignored ${host} design ${project}/Unit3.h --script ${WORK_DIR}/draw.script)
file(READ ${project}/Unit3.h header_after)
expect_equal("${header_after}" "${header_before}" "the designer left the header alone")
run(ignored ${CMAKE_COMMAND} --build ${build})
run(ignored ${host} --package ${package} render TControlGroupBox3 --png ${WORK_DIR}/group-drawn.png)
run(ignored ${PICTURE_DIFF} ${WORK_DIR}/group.png ${WORK_DIR}/group-drawn.png 8,8,120,90)

# An application of the package: its main form gets the group box from the
# palette, a label and a button of its own. The group box's button prints,
# the form's own button raises (bodies written by hand).
file(READ ${project}/Unit3.cpp source)
string(REPLACE "void TControlGroupBox3::Button1Click(TObject*) {}"
       "void TControlGroupBox3::Button1Click(TObject*) { std::cout << \"Go clicked\" << std::endl; }" source "${source}")
file(WRITE ${project}/Unit3.cpp "#include <iostream>\n${source}")
run(ignored ${CMAKE_COMMAND} --build ${build})
set(app ${WORK_DIR}/MyApp)
# The package's units are taken: the main form's unit is the next free one.
run(written ${host} --package ${package} new --application --language c++ --dir ${app})
expect_equal("${written}" "${app}/Project1.cpp\n${app}/Unit6.h\n${app}/Unit6.cpp\n${app}/Unit6.dfm\n${app}/CMakeLists.txt\n"
             "new --application")
file(WRITE ${WORK_DIR}/form.script "set Width 400\nset Height 360\npalette TControlGroupBox3\nat 8 8\n"
                                   "palette TLabel\nat 8 272\nset Caption Mine\n"
                                   "palette TButton\nat 200 272\nset Caption Fail\nset OnClick FailClick\nsave\n")
run(ignored ${host} --package ${package} design ${app}/Unit6.h --script ${WORK_DIR}/form.script)
file(READ ${app}/Unit6.h header)
string(FIND "${header}" "#include \"Unit3.h\"" package_include)
string(FIND "${header}" "#include \"Unit6.layout.h\"" layout_include)
if(package_include EQUAL -1 OR package_include GREATER layout_include)
  message(FATAL_ERROR "the form's header does not include Unit3.h before its layout's header:\n${header}")
endif()
file(READ ${app}/CMakeLists.txt lists)
expect_contains("${lists}" "kalbrin_application(Project1\n  UNITS Unit6\n  LAYOUTS Unit6.dfm\n  PACKAGES ${package}\n)"
                "the application's CMakeLists.txt")
file(READ ${app}/Unit6.dfm layout)
expect_contains("${layout}" "object ControlGroupBox31: TControlGroupBox3" "the form's layout")
string(FIND "${layout}" "Timer1: TTimer" inner)
if(NOT inner EQUAL -1)
  message(FATAL_ERROR "the form's layout holds the group box's own components:\n${layout}")
endif()
file(READ ${app}/Unit6.cpp source)
string(REPLACE "void TForm6::FailClick(TObject*) {}" "void TForm6::FailClick(TObject*) { throw Exception(\"Nothing to fail\"); }"
       source "${source}")
file(WRITE ${app}/Unit6.cpp "${source}")

# Run builds the program against the installed copy and starts it; here
# without a display, so it ends at once as the platform's programs do.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${host} run ${app}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_equal("${result}" "1" "run without a display")
expect_equal("${err}" "configuring\nbuilding\nrunning Project1\nProject1: no display: set DISPLAY or WAYLAND_DISPLAY\n"
             "run without a display")

# A build error is one line with the file and the line, and nothing runs.
file(APPEND ${app}/Unit6.cpp "int broken = ;\n")
file(READ ${app}/Unit6.cpp source)
string(REGEX MATCHALL "\n" line_ends "${source}")
list(LENGTH line_ends line)
execute_process(COMMAND ${host} run ${app} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_equal("${result}" "1" "run with a build error")
string(REGEX REPLACE "‘|’" "'" err "${err}")  # the compiler's quotes in a UTF-8 locale
expect_equal("${err}" "configuring\nbuilding\n${app}/Unit6.cpp:${line}: expected primary-expression before ';' token\n"
             "run with a build error")

# A layout the build cannot read fails it with the file and the line.
file(WRITE ${project}/Unit1.dfm "object Box1: TBox1\n  Left =\nend\n")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(result EQUAL 0)
  message(FATAL_ERROR "the build took a broken layout")
endif()
expect_contains("${out}${err}" "kalbrin-layoutc: ${project}/Unit1.dfm: 'end' expected on line 4" "the failed build")
