/*
 * Forks a child, points its output streams at files or captures, then replaces it with the wanted
 * program. Both ways of running share Start: one hands the pid back for the caller to wait on, the
 * other waits and then reads the captures. Captures are files, not pipes, so a child that writes
 * much never blocks on a full pipe.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// In the child: the stream `fd` onto `file`, else onto `capture` when it is
// open; false when the file cannot be opened.
bool Redirect(int fd, const std::filesystem::path& file, int capture) {
  if (!file.empty()) {
    const int opened = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    return opened >= 0 && ::dup2(opened, fd) == fd;
  }
  return capture < 0 || ::dup2(capture, fd) == fd;
}

pid_t Start(const std::vector<std::string>& argv, const TProgramOptions& options, int captureOut, int captureErr) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The directory changes last, so relative Out and Err paths are resolved from the test's own
  // directory.
  if (!Redirect(1, options.Out, captureOut) || !Redirect(2, options.Err, captureErr) ||
      (!options.Dir.empty() && ::chdir(options.Dir.c_str()) != 0))
    _exit(127);
  // Set before execvp, so a PATH given here also steers the lookup of argv[0].
  for (const auto& [name, value] : options.Environment) {
    if (value.empty()) ::unsetenv(name.c_str());
    else ::setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execvp(args[0], args.data());
  // Reached only when execvp fails; _exit skips flushing the stdio buffers copied from the test.
  _exit(127);
}

// A file without a name that goes when it is closed, for a captured stream.
using TCapture = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

TCapture OpenCapture(bool wanted) { return TCapture(wanted ? std::tmpfile() : nullptr, &std::fclose); }

std::string Captured(const TCapture& file) {
  std::string text;
  if (!file) return text;
  // The child shares this file's offset, which its writes have moved to the end.
  std::rewind(file.get());
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get())) text.append(buffer, n);
  return text;
}

}  // namespace

pid_t StartProgram(const std::vector<std::string>& argv, const TProgramOptions& options) {
  return Start(argv, options, -1, -1);
}

int ExitStatus(int waitStatus) { return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1; }

TProgramRun RunProgram(const std::vector<std::string>& argv, const TProgramOptions& options) {
  const TCapture out = OpenCapture(options.Out.empty()), err = OpenCapture(options.Err.empty());
  if ((options.Out.empty() && !out) || (options.Err.empty() && !err)) return {};
  const pid_t pid = Start(argv, options, out ? fileno(out.get()) : -1, err ? fileno(err.get()) : -1);
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return {};
  return {ExitStatus(status), Captured(out), Captured(err)};
}
