// CMakeProject: the CMakeLists.txt of a C++ project directory, which builds
// the directory's units into a package named after the directory. The IDE
// writes it with the first C++ module created there and adds each later
// module's unit and layout to its lists; one it did not write stays as it is.
#pragma once

#include <filesystem>
#include <string>

struct TProjectUpdate {
  std::filesystem::path File;
  bool Changed = false;  // written, or its lists extended
  std::string Note;      // why the file was left alone; empty otherwise
};

// Adds `unit` (and `layout`, a file name beside it, unless empty) to the
// package of `directory`. Raises EInOutError when the file cannot be written.
TProjectUpdate AddUnitToCMakeProject(const std::filesystem::path& directory, const std::string& unit,
                                     const std::string& layout);

// The package name for a directory: its name, with what a CMake target name
// cannot hold replaced by "_".
std::string PackageNameFor(const std::filesystem::path& directory);
