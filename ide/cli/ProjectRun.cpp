#include "ProjectRun.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <iostream>
#include <regex>
#include <sstream>

#include "CMakeProject.h"
#include "FileOutput.h"
#include "SysUtils.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

// The exit status of a child waitpid reported ended.
int StatusOf(int wait) { return WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait); }

pid_t Spawn(const std::vector<std::string>& argv, posix_spawn_file_actions_t* actions) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], actions, nullptr, args.data(), environ) != 0)
    throw EInOutError(Format("Cannot start %s", {argv[0]}));
  return pid;
}

struct TCommandRun {
  int Status = 0;
  std::string Output;  // standard output and error, as they came
};

// Runs a command to its end, its output taken.
TCommandRun Capture(const std::vector<std::string>& argv) {
  int pipe[2];
  if (::pipe(pipe) != 0) throw EInOutError("Cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipe[0]);
  pid_t pid = -1;
  try {
    pid = Spawn(argv, &actions);
  } catch (...) {
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[0]);
    ::close(pipe[1]);
    throw;
  }
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe[1]);
  TCommandRun run;
  std::array<char, 4096> buffer;
  for (ssize_t n; (n = ::read(pipe[0], buffer.data(), buffer.size())) != 0;) {
    if (n > 0) run.Output.append(buffer.data(), std::size_t(n));
    else if (errno != EINTR) break;
  }
  ::close(pipe[0]);
  int wait = 0;
  ::waitpid(pid, &wait, 0);
  run.Status = StatusOf(wait);
  return run;
}

// Runs a command with the host's own streams: its exit status.
int Start(const std::vector<std::string>& argv) {
  const pid_t pid = Spawn(argv, nullptr);
  int wait = 0;
  while (::waitpid(pid, &wait, 0) < 0)
    if (errno != EINTR) throw EInOutError(Format("Lost %s", {argv[0]}));
  return StatusOf(wait);
}

// Where the host's Kalbrin keeps its CMake package configuration: an
// installed copy's lib/cmake/Kalbrin, or the build tree's cmake/Kalbrin.
fs::path KalbrinConfigDirectory() {
  const fs::path root = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
  for (const fs::path& dir : {root / "lib" / "cmake" / "Kalbrin", root / "cmake" / "Kalbrin"})
    if (fs::exists(dir / "KalbrinConfig.cmake")) return dir;
  throw EInOutError(Format("No Kalbrin configuration beside %s: install it, or build the tree", {root.string()}));
}

// A step that failed: its errors, else all it said.
int Failed(const TCommandRun& run) {
  const std::vector<std::string> errors = BuildErrors(run.Output);
  if (errors.empty()) std::cerr << run.Output;
  for (const std::string& line : errors) std::cerr << line << '\n';
  return 1;
}

}  // namespace

std::vector<std::string> BuildErrors(const std::string& output) {
  // FILE:LINE:COLUMN: error: message (the compiler), FILE:LINE: undefined
  // reference ... (the linker, from the debug information),
  // kalbrin-layoutc: FILE: message on line LINE, and CMake's "CMake Error
  // at FILE:LINE (command):" with its message on the next line.
  static const std::regex compiler(R"(^([^:\s]+):(\d+):(?:\d+:)? (?:fatal )?error: (.*)$)");
  static const std::regex linker(R"(^(?:\S*ld: )?(?:\S+: )?([^:\s]+):(\d+): (undefined reference to .*)$)");
  static const std::regex layout(R"(^kalbrin-layoutc: (\S+): (.*) on line (\d+)$)");
  static const std::regex cmake(R"(^CMake Error at (\S+):(\d+) \(.*\):$)");
  std::vector<std::string> errors;
  std::istringstream in(output);
  std::string pendingCMake;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!pendingCMake.empty()) {
      const std::string message = Trim(line);
      if (message.empty()) continue;
      errors.push_back(pendingCMake + message);
      pendingCMake.clear();
    } else if (std::regex_match(line, m, compiler) || std::regex_match(line, m, linker)) {
      errors.push_back(m[1].str() + ":" + m[2].str() + ": " + m[3].str());
    } else if (std::regex_match(line, m, layout)) {
      errors.push_back(m[1].str() + ":" + m[3].str() + ": " + m[2].str());
    } else if (std::regex_match(line, m, cmake)) {
      pendingCMake = m[1].str() + ":" + m[2].str() + ": ";
    }
  }
  return errors;
}

int RunProject(const fs::path& directory) {
  const fs::path projectFile = directory / "CMakeLists.txt";
  const std::string program = ApplicationNameIn(ReadTextFile(projectFile));
  if (program.empty()) throw EInOutError(Format("%s builds no application", {projectFile.string()}));
  const fs::path build = directory / "build";

  std::cerr << "configuring\n";
  std::vector<std::string> configure = {KALBRIN_CMAKE_COMMAND, "-S", directory.string(), "-B", build.string(),
                                        "-DKalbrin_DIR=" + KalbrinConfigDirectory().string()};
  // A new build directory takes the host's generator and compiler, and
  // builds for debugging, as an IDE's Run does (the linker's errors then
  // name their lines too).
  if (!fs::exists(build / "CMakeCache.txt"))
    configure.insert(configure.end(), {"-G", KALBRIN_CMAKE_GENERATOR, "-DCMAKE_CXX_COMPILER=" KALBRIN_CXX_COMPILER,
                                       "-DCMAKE_BUILD_TYPE=Debug"});
  if (const TCommandRun run = Capture(configure); run.Status != 0) return Failed(run);

  std::cerr << "building\n";
  if (const TCommandRun run = Capture({KALBRIN_CMAKE_COMMAND, "--build", build.string()}); run.Status != 0)
    return Failed(run);

  std::cerr << "running " << program << '\n';
  return Start({(build / program).string()});
}
