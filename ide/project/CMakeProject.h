// CMakeProject: the CMakeLists.txt of a C++ project directory, which builds
// the directory's units into a package named after the directory, or, for
// an application, into its program. The IDE writes it with the first C++
// module created there (or with the application) and adds each later
// module's unit and layout to its lists, and to an application's the
// packages its forms use; one it did not write stays as it is.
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

// Writes the CMakeLists.txt of application `program` in `directory`, whose
// kalbrin_application call builds <program>.cpp with units, layouts and
// packages added later. Replaces a file only with `replace` (EInOutError).
void WriteApplicationProject(const std::filesystem::path& directory, const std::string& program, bool replace);

// Adds a package (the path of its .so) to the PACKAGES of the application
// project in `directory` that the IDE wrote; any other file is left alone
// (a package's own project, one the IDE did not write), saying so in Note.
// Without a CMakeLists.txt nothing is done.
TProjectUpdate AddPackageToCMakeProject(const std::filesystem::path& directory, const std::string& package);

// The program that the project's kalbrin_application call builds; empty
// when the file has none.
std::string ApplicationNameIn(const std::string& cmakeLists);
