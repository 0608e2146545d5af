// ProjectRun: the IDE's Run for a C++ application's project directory: it
// is configured against the Kalbrin the host belongs to (the installed copy
// or the build tree it runs from), built in DIR/build, and its program
// started.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The errors in a build's output, one line each as "FILE:LINE: message":
// the compiler's, the layout compiler's, the linker's and CMake's. Empty
// when none of its lines reads as one.
std::vector<std::string> BuildErrors(const std::string& output);

// Configures, builds and runs the project's program, saying so on standard
// error ("configuring", "building", "running Project1"); gives the
// program's exit status (128 + the signal that ended it). A configuration
// or build that fails prints its errors (all of its output when none reads
// as one) and gives 1 without starting anything. EInOutError for a
// directory whose CMakeLists.txt builds no application.
int RunProject(const std::filesystem::path& directory);
