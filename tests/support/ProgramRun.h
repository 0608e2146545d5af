// A program run by a test as a child process: where it runs, what its
// environment holds, where its output goes.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Each member has an initialiser, so that a designated list may leave any out.
struct TProgramOptions {
  std::filesystem::path Dir = {};                       // where it runs; empty: where the test runs
  std::map<std::string, std::string> Environment = {};  // set for it; an empty value unsets the variable
  std::filesystem::path Out = {}, Err = {};             // files for its standard output and error
};

// Starts argv[0] (looked up on PATH when it names no directory) with the
// rest as its arguments. A stream with no file stays the test's own. The
// child exits with 127 when it cannot be set up or started.
pid_t StartProgram(const std::vector<std::string>& argv, const TProgramOptions& options);

// The exit status of a child that waitpid reported ended: -1 for a signal.
int ExitStatus(int waitStatus);

struct TProgramRun {
  int Status = -1;
  std::string Out, Err;  // what it wrote, when its stream has no file of the options'
};

// Runs a program to its end.
TProgramRun RunProgram(const std::vector<std::string>& argv, const TProgramOptions& options = {});
