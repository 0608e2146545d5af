// ProgramSource: the program of a new application (the IDE's own
// "Application" item of the New page): the source that creates the main
// form and runs the application, in Pascal (Project1.dpr) or C++
// (Project1.cpp, whose main does the same).
#pragma once

#include <string>

struct TProgramParts {
  std::string Program;    // Project1
  std::string MainUnit;   // Unit1
  std::string FormClass;  // TForm1
  std::string FormName;   // Form1, the unit's variable that holds the form
};

std::string PascalProgramSource(const TProgramParts& parts);
std::string CppProgramSource(const TProgramParts& parts);
