// FileOutput: files the host writes appear whole under their name or not at
// all, and replace an existing file only when asked to; files it reads are
// read whole.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The whole of a file, bytes as they are; the file stream's EFOpenError
// when it cannot be opened.
std::string ReadTextFile(const std::filesystem::path& path);

// Raises EInOutError "Cannot create file ..." unless a file can be written
// at `path`: a name that is no file's name (it ends in a separator), an
// existing entry that is not a regular file (a directory, a FIFO, a device,
// a symbolic link), or, unless `overwrite`, any existing entry.
void CheckTarget(const std::filesystem::path& path, bool overwrite);

// The missing directories above `path`, created; they go again (from the
// deepest up, each only if empty) unless kept.
class TParentDirectories {
 public:
  explicit TParentDirectories(const std::filesystem::path& path);
  TParentDirectories(const TParentDirectories&) = delete;
  TParentDirectories& operator=(const TParentDirectories&) = delete;
  ~TParentDirectories();
  void Keep() { created_.clear(); }

 private:
  std::vector<std::filesystem::path> created_;  // the deepest last
};

// A file being written beside its target under a temporary name (its
// directory must exist). Unless it is published, the temporary goes away
// whatever happens.
class TPendingFile {
 public:
  explicit TPendingFile(std::filesystem::path target);
  TPendingFile(const TPendingFile&) = delete;
  TPendingFile& operator=(const TPendingFile&) = delete;
  ~TPendingFile();

  // For writers that open the file by name themselves.
  const std::string& TemporaryName() const { return temporaryName_; }
  const std::filesystem::path& Target() const { return target_; }
  // Writes the whole text and flushes it to the disk.
  void Write(std::string_view text);
  // Gives the file its target name: atomically replacing a file there when
  // `overwrite`, else only if there is none (EInOutError otherwise).
  void Publish(bool overwrite);

 private:
  std::filesystem::path target_;
  std::string temporaryName_;
  int fd_ = -1;
};

// A published file that is removed again unless kept: a module's unit goes
// when its layout cannot be written.
class TPublishedFile {
 public:
  explicit TPublishedFile(std::filesystem::path path) : path_(std::move(path)) {}
  TPublishedFile(const TPublishedFile&) = delete;
  TPublishedFile& operator=(const TPublishedFile&) = delete;
  ~TPublishedFile();
  void Keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool kept_ = false;
};
