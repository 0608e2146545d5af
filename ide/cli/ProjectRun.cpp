#include "ProjectRun.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <iostream>
#include <optional>
#include <sstream>
#include <string_view>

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

namespace {

// Each reader below takes one line of a build's output and gives its error
// as "FILE:LINE: message", or nothing. They scan by hand: a build may print
// very long lines, and nothing here may recurse with a line's length.

bool IsDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool HasSpace(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
}
// A file name as the tools print it: no colon, no space.
bool IsFileName(std::string_view s) { return !s.empty() && s.find(':') == s.npos && !HasSpace(s); }
std::string Joined(std::string_view file, std::string_view line, std::string_view message) {
  return std::string(file) + ":" + std::string(line) + ": " + std::string(message);
}

// FILE:LINE:[COLUMN:] [fatal ]error: MESSAGE (the compiler).
std::optional<std::string> CompilerError(std::string_view line) {
  const std::size_t first = line.find(':');
  if (first == line.npos || !IsFileName(line.substr(0, first))) return std::nullopt;
  std::string_view rest = line.substr(first + 1);
  const std::size_t second = rest.find(':');
  if (second == rest.npos || !IsDigits(rest.substr(0, second))) return std::nullopt;
  const std::string_view number = rest.substr(0, second);
  rest.remove_prefix(second + 1);
  if (const std::size_t column = rest.find(':'); column != rest.npos && IsDigits(rest.substr(0, column)))
    rest.remove_prefix(column + 1);
  if (!rest.starts_with(' ')) return std::nullopt;
  rest.remove_prefix(1);
  if (rest.starts_with("fatal ")) rest.remove_prefix(6);
  if (!rest.starts_with("error: ")) return std::nullopt;
  return Joined(line.substr(0, first), number, rest.substr(7));
}

// [TOOL: ][OBJECT: ]FILE:LINE: undefined reference to ... (the linker,
// from the debug information).
std::optional<std::string> LinkerError(std::string_view line) {
  constexpr std::string_view reference = ": undefined reference to ";
  const std::size_t at = line.find(reference);
  if (at == line.npos) return std::nullopt;
  const std::string_view before = line.substr(0, at);
  const std::size_t colon = before.rfind(':');
  if (colon == before.npos || !IsDigits(before.substr(colon + 1))) return std::nullopt;
  const std::size_t fileStart = before.rfind(' ', colon);
  const std::size_t from = fileStart == before.npos ? 0 : fileStart + 1;
  const std::string_view file = before.substr(from, colon - from);
  if (!IsFileName(file)) return std::nullopt;
  // What stands before the file is at most two words that end in ": ".
  std::string_view prefix = before.substr(0, from);
  for (int words = 0; !prefix.empty(); ++words) {
    const std::size_t end = prefix.find(": ");
    if (words == 2 || end == 0 || end == prefix.npos || HasSpace(prefix.substr(0, end))) return std::nullopt;
    prefix.remove_prefix(end + 2);
  }
  return Joined(file, before.substr(colon + 1), line.substr(at + 2));
}

// kalbrin-layoutc: FILE: MESSAGE on line LINE.
std::optional<std::string> LayoutError(std::string_view line) {
  constexpr std::string_view tool = "kalbrin-layoutc: ", where = " on line ";
  if (!line.starts_with(tool)) return std::nullopt;
  std::string_view rest = line.substr(tool.size());
  const std::size_t fileEnd = rest.find(": ");
  const std::size_t lineAt = rest.rfind(where);
  if (fileEnd == rest.npos || HasSpace(rest.substr(0, fileEnd)) || fileEnd == 0 || lineAt == rest.npos ||
      lineAt < fileEnd + 2 || !IsDigits(rest.substr(lineAt + where.size())))
    return std::nullopt;
  return Joined(rest.substr(0, fileEnd), rest.substr(lineAt + where.size()),
                rest.substr(fileEnd + 2, lineAt - fileEnd - 2));
}

// CMake Error at FILE:LINE (COMMAND): the place, "FILE:LINE: ", whose
// message is on the next line.
std::optional<std::string> CMakeErrorPlace(std::string_view line) {
  constexpr std::string_view head = "CMake Error at ";
  if (!line.starts_with(head) || !line.ends_with("):")) return std::nullopt;
  std::string_view rest = line.substr(head.size());
  const std::size_t space = rest.find(' ');
  if (space == rest.npos || !rest.substr(space).starts_with(" (")) return std::nullopt;
  const std::string_view place = rest.substr(0, space);
  const std::size_t colon = place.rfind(':');
  if (colon == place.npos || colon == 0 || !IsDigits(place.substr(colon + 1))) return std::nullopt;
  return Joined(place.substr(0, colon), place.substr(colon + 1), "");
}

}  // namespace

std::vector<std::string> BuildErrors(const std::string& output) {
  std::vector<std::string> errors;
  std::istringstream in(output);
  std::string pendingCMake;
  for (std::string line; std::getline(in, line);) {
    if (!pendingCMake.empty()) {
      const std::string message = Trim(line);
      if (message.empty()) continue;
      errors.push_back(pendingCMake + message);
      pendingCMake.clear();
    } else if (std::optional<std::string> error = CompilerError(line)) {
      errors.push_back(*std::move(error));
    } else if ((error = LinkerError(line)) || (error = LayoutError(line))) {
      errors.push_back(*std::move(error));
    } else if (std::optional<std::string> place = CMakeErrorPlace(line)) {
      pendingCMake = *std::move(place);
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
