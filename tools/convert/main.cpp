// kalbrin-convert --to-binary IN OUT | --to-text IN OUT
//
// Exit status: 0 done, 1 bad input (one line on standard error, OUT left as
// it was), 2 bad usage. IN must be a regular file of at most 64 MiB; an
// existing OUT is replaced only when it is a regular file.
#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#include "ObjectText.h"
#include "SysUtils.h"

namespace {

constexpr const char* Usage = "usage: kalbrin-convert --to-binary|--to-text IN OUT";

// A file beside the destination that becomes it on Commit and is removed
// otherwise, so that a failed run leaves no half-written output.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(const std::string& dest) : dest_(dest), path_(dest + ".XXXXXX") {
    int fd = mkstemp(path_.data());
    if (fd < 0) throw EInOutError("Cannot create file \"" + path_ + "\"");
    // mkstemp makes the file private; the output gets the usual permissions.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
  }
  ~TTemporaryFile() {
    if (!committed_) std::remove(path_.c_str());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  void Write(const std::string& data) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(data.data(), std::streamsize(data.size()));
    out.close();
    if (!out) throw EInOutError("Cannot write file \"" + path_ + "\"");
  }
  void Commit() {
    std::error_code ec;
    std::filesystem::rename(path_, dest_, ec);
    if (ec) throw EInOutError("Cannot create file \"" + dest_ + "\": " + ec.message());
    committed_ = true;
  }

 private:
  std::string dest_;
  std::string path_;
  bool committed_ = false;
};

// Layouts are small; anything larger is refused before it is read.
constexpr off_t MaxInputSize = 64 << 20;

// Reads a regular file whole. Opening does not wait for a writer (a FIFO),
// and what is opened is what gets checked.
std::string ReadFile(const std::string& path) {
  struct TDescriptor {
    int Fd;
    ~TDescriptor() {
      if (Fd >= 0) close(Fd);
    }
  } const file{open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  const int fd = file.Fd;
  if (fd < 0) throw EInOutError("Cannot open file \"" + path + "\": " + std::strerror(errno));
  struct stat info;
  if (fstat(fd, &info) != 0) throw EInOutError("Cannot open file \"" + path + "\": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw EInOutError("Cannot open file \"" + path + "\": not a regular file");
  if (info.st_size > MaxInputSize) throw EInOutError("Cannot open file \"" + path + "\": larger than 64 MiB");
  std::string data;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EInOutError("Cannot read file \"" + path + "\": " + std::strerror(errno));
    if (n == 0) return data;
    if (data.size() + std::size_t(n) > std::size_t(MaxInputSize))
      throw EInOutError("Cannot read file \"" + path + "\": larger than 64 MiB");
    data.append(buffer, std::size_t(n));
  }
}

// An existing output is replaced only when it is a regular file: a FIFO, a
// device or a symbolic link stays as it is.
void RefuseIrregularOutput(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    throw EInOutError("Cannot create file \"" + path + "\": not a regular file");
}

int Convert(std::string_view mode, const std::string& in, const std::string& out) {
  try {
    RefuseIrregularOutput(out);
    std::string source = ReadFile(in);
    std::string result = mode == "--to-binary" ? ObjectTextToBinary(source) : ObjectBinaryToText(source);
    TTemporaryFile file(out);
    file.Write(result);
    file.Commit();
    return EXIT_SUCCESS;
  } catch (const Exception& e) {
    std::cerr << "kalbrin-convert: " << in << ": " << e.Message() << '\n';
  } catch (const std::exception& e) {
    std::cerr << "kalbrin-convert: " << in << ": " << e.what() << '\n';
  }
  return EXIT_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view mode = argc > 1 ? argv[1] : "";
  if (argc == 2 && mode == "--help") {
    std::cout << Usage << "\n"
              << "  --to-binary  text form IN to binary form stream OUT\n"
              << "  --to-text    binary form stream IN to text form OUT\n";
    return EXIT_SUCCESS;
  }
  if (argc != 4 || (mode != "--to-binary" && mode != "--to-text")) {
    std::cerr << Usage << '\n';
    return 2;
  }
  return Convert(mode, argv[2], argv[3]);
}
