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

int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    text.remove_prefix(std::size_t(n));
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

// A descriptor closed on every path.
struct TDescriptor {
  int Fd = -1;
  explicit TDescriptor(int fd) : Fd(fd) {}
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;
  ~TDescriptor() {
    if (Fd >= 0) ::close(Fd);
  }
};

int ReadAll(int fd, std::string& data) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    data.append(buffer, std::size_t(n));
  }
}

[[noreturn]] void RaiseCannotOpen(const fs::path& path, const std::string& why) {
  throw EFOpenError(Format("Cannot open file \"%s\": %s", {path.string(), why}));
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string ReadTextFile(const fs::path& path) {
  // Opening does not wait for a writer (a FIFO), and what is opened is what is checked.
  const TDescriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  struct stat info;
  if (file.Fd < 0 || ::fstat(file.Fd, &info) != 0) RaiseCannotOpen(path, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) RaiseCannotOpen(path, "not a regular file");
  std::string data;
  if (int error = ReadAll(file.Fd, data)) RaiseCannotOpen(path, std::strerror(error));
  return data;
}

void CheckWritable(const fs::path& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return;
  if ((info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) RaiseCannotCreate(path, EACCES);
}

void CheckTarget(const fs::path& path, bool overwrite) {
  if (!path.has_filename()) RaiseCannotCreate(path, "the name ends in a directory separator");
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) return;
  if (S_ISDIR(info.st_mode)) RaiseCannotCreate(path, "it is a directory");
  if (!S_ISREG(info.st_mode)) RaiseCannotCreate(path, "it exists and is not a regular file");
  if (!overwrite) RaiseCannotCreate(path, EEXIST);
}

TParentDirectories::TParentDirectories(const fs::path& path) {
  std::vector<fs::path> missing;
  std::error_code ec;
  for (fs::path dir = path.parent_path(); !dir.empty() && !fs::exists(fs::symlink_status(dir, ec));
       dir = dir.parent_path())
    missing.push_back(dir);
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
  temporaryName_ = (target_.parent_path() / ("." + target_.filename().string() + ".XXXXXX")).string();
  fd_ = mkstemp(temporaryName_.data());
  if (fd_ < 0) RaiseCannotCreate(target_, errno);
  struct stat existing;
  if (::stat(target_.c_str(), &existing) != 0) {
    ::fchmod(fd_, NewFileMode());  // mkstemp makes it private
    return;
  }
  ::fchmod(fd_, existing.st_mode & 07777);
  const bool ownerKept = ::fchown(fd_, existing.st_uid, existing.st_gid) == 0;
  inPlace_ = existing.st_nlink > 1 || !ownerKept;
}

TPendingFile::~TPendingFile() {
  if (fd_ >= 0) ::close(fd_);
  ::unlink(temporaryName_.c_str());  // after publishing, the target keeps its own link
}

void TPendingFile::Write(std::string_view text) {
  if (int error = WriteAll(fd_, text)) RaiseCannotCreate(target_, error);
}

void TPendingFile::CopyIntoTarget() {
  const TDescriptor from{::open(temporaryName_.c_str(), O_RDONLY | O_CLOEXEC)};
  std::string data;
  if (from.Fd < 0) RaiseCannotCreate(target_, errno);
  if (int error = ReadAll(from.Fd, data)) RaiseCannotCreate(target_, error);
  const TDescriptor to{::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC)};
  if (to.Fd < 0) RaiseCannotCreate(target_, errno);
  if (int error = WriteAll(to.Fd, data)) RaiseCannotCreate(target_, error);
}

void TPendingFile::Publish(bool overwrite) {
  if (::close(std::exchange(fd_, -1)) != 0) RaiseCannotCreate(target_, errno);
  if (overwrite && inPlace_) return CopyIntoTarget();
  if (overwrite) {
    if (::rename(temporaryName_.c_str(), target_.c_str()) != 0) RaiseCannotCreate(target_, errno);
    return;
  }
  // link gives the file its name only if no file has it (rename would replace one).
  if (::link(temporaryName_.c_str(), target_.c_str()) != 0) RaiseCannotCreate(target_, errno);
}

bool IsTemporaryOf(const std::string& name, const fs::path& target) {
  const std::string prefix = "." + target.filename().string() + ".";
  return name.size() == prefix.size() + 6 && name.starts_with(prefix);
}

TPublishedFile::~TPublishedFile() {
  std::error_code ec;
  if (!kept_) fs::remove(path_, ec);
}
