/*
 * Reads whole text files and writes new ones so that a failure part way leaves nothing under the
 * target name. A write passes through TPendingFile: the constructor makes a temporary beside the
 * target, Write fills and syncs it, and Publish closes it and then gives it the target name. Write
 * must come before Publish, which gives up the descriptor. The guard objects undo their work in
 * their destructors, where errors are ignored because a destructor must not throw.
 */
#include "FileOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Classes.h"
#include "SysUtils.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void RaiseCannotCreate(const fs::path& path, const std::string& why) {
  throw EInOutError(Format("Cannot create file \"%s\": %s", {path.string(), why}));
}

[[noreturn]] void RaiseCannotCreate(const fs::path& path, int error) {
  RaiseCannotCreate(path, error == EEXIST ? "the file exists" : std::strerror(error));
}

// Returns 0 or the errno of the call that failed, so the caller can name the target in its
// message.
int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // write may take only part of the text: if 4096 of 10000 bytes go out, the loop comes round
    // with the remaining 5904.
    text.remove_prefix(std::size_t(n));
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

}  // namespace

std::string ReadTextFile(const fs::path& path) {
  TFileStream file(path.string(), fmOpenRead);
  TStringStream text;
  text.CopyFrom(&file, 0);
  return text.DataString();
}

void CheckTarget(const fs::path& path, bool overwrite) {
  if (!path.has_filename()) RaiseCannotCreate(path, "the name ends in a directory separator");
  struct stat info;
  // lstat looks at a symbolic link itself, not at what it points to, so a link is refused below as
  // no regular file.
  if (::lstat(path.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode)) RaiseCannotCreate(path, "it is a directory");
  if (!S_ISREG(info.st_mode)) RaiseCannotCreate(path, "it exists and is not a regular file");
  if (!overwrite) RaiseCannotCreate(path, EEXIST);
}

TParentDirectories::TParentDirectories(const fs::path& path) {
  std::vector<fs::path> missing;
  std::error_code ec;
  // Climbs until an entry exists or the path runs out: for "a/b/c.txt" with only "a" there, it
  // collects "a/b". A relative path ends in an empty parent, which stops the loop.
  for (fs::path dir = path.parent_path(); !dir.empty() && !fs::exists(fs::symlink_status(dir, ec));
       dir = dir.parent_path())
    missing.push_back(dir);
  // Collected deepest first, so created in reverse: a directory needs its parent before it.
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    if (!fs::create_directory(*it, ec)) {
      if (ec) throw EInOutError(Format("Cannot create directory \"%s\": %s", {it->string(), ec.message()}));
      continue;  // made meanwhile by someone else: not ours to remove
    }
    created_.push_back(*it);
  }
}

TParentDirectories::~TParentDirectories() {
  std::error_code ec;
  for (auto it = created_.rbegin(); it != created_.rend(); ++it) fs::remove(*it, ec);  // empty ones only
}

TPendingFile::TPendingFile(fs::path target) : target_(std::move(target)) {
  // In the target's own directory because rename and link cannot cross file systems.
  // "src/Unit1.pas" gives "src/.Unit1.pas.XXXXXX", whose X's mkstemp overwrites in place.
  temporaryName_ = (target_.parent_path() / ("." + target_.filename().string() + ".XXXXXX")).string();
  fd_ = mkstemp(temporaryName_.data());
  if (fd_ < 0) RaiseCannotCreate(target_, errno);
  ::fchmod(fd_, 0644);  // mkstemp makes it private; what the host writes is an ordinary file
}

TPendingFile::~TPendingFile() {
  if (fd_ >= 0) ::close(fd_);
  ::unlink(temporaryName_.c_str());  // after publishing, the target keeps its own link
}

void TPendingFile::Write(std::string_view text) {
  if (int error = WriteAll(fd_, text)) RaiseCannotCreate(target_, error);
}

void TPendingFile::Publish(bool overwrite) {
  // fd_ becomes -1 before the result is looked at, so the destructor does not close the descriptor
  // again even when close fails.
  if (::close(std::exchange(fd_, -1)) != 0) RaiseCannotCreate(target_, errno);
  if (overwrite) {
    if (::rename(temporaryName_.c_str(), target_.c_str()) != 0) RaiseCannotCreate(target_, errno);
    return;
  }
  // link gives the file its name only if no file has it (rename would replace one).
  if (::link(temporaryName_.c_str(), target_.c_str()) != 0) RaiseCannotCreate(target_, errno);
}

TPublishedFile::~TPublishedFile() {
  std::error_code ec;
  if (!kept_) fs::remove(path_, ec);
}
