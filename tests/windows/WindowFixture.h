// What the window tests share: an X server of the test's own, child
// processes, screenshots read back, and a fixture that starts the host (or
// a test program) on that server and drives it with xdotool.
#pragma once

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CloseRequest.h"
#include "ProgramRun.h"
#include "TextFiles.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;


// A sanitized build on a two-core machine is slow: bounds are generous,
// and every wait ends as soon as its condition holds.
inline constexpr auto Bound = 90s;

// Polls `condition` until it holds or the bound passes.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::steady_clock::duration bound = Bound) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(20ms);
  }
  return true;
}

// A child process; killed if still running when it goes.
class TProcess {
 public:
  TProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
           const fs::path& out, const fs::path& err, const fs::path& dir = {})
      : pid_(StartProgram(argv, {.Dir = dir, .Environment = env, .Out = out, .Err = err})) {}
  ~TProcess() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  TProcess(const TProcess&) = delete;
  TProcess& operator=(const TProcess&) = delete;

  // The exit status once it has ended (-1 for a signal), else none.
  std::optional<int> Poll() {
    if (status_) return status_;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) status_ = ExitStatus(status);
    return status_;
  }
  std::optional<int> WaitForExit() {
    WaitFor([this] { return Poll().has_value(); });
    return Poll();
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// An X server of the test's own, on the display it picked.
class TXServer {
 public:
  TXServer() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      ::close(fds[0]);
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               "-noreset", nullptr);
      _exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~TXServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

struct TPixels {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Rgb;  // 0xRRGGBB, rows top down
  bool operator==(const TPixels&) const = default;
};

// A pixel of a screenshot.
inline std::uint32_t At(const TPixels& p, int x, int y) { return p.Rgb[std::size_t(y * p.Width + x)]; }

// A point on the desktop.
struct TDesktopPoint {
  int X = 0, Y = 0;
};

inline std::uint32_t BigEndian32(const std::string& d, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
  return v;
}

// A screenshot of xwd: its header (25 big-endian words, then the window's
// name), the colour map, then the pixels, 32 bits each at 24 bits of depth.
inline std::optional<TPixels> ReadXwd(const fs::path& path) {
  const std::string d = ReadFile(path);
  if (d.size() < 100) return std::nullopt;
  const std::uint32_t headerSize = BigEndian32(d, 0), depth = BigEndian32(d, 12), width = BigEndian32(d, 16),
                      height = BigEndian32(d, 20), byteOrder = BigEndian32(d, 28),
                      bitsPerPixel = BigEndian32(d, 44), bytesPerLine = BigEndian32(d, 48),
                      colours = BigEndian32(d, 76);
  if (depth != 24 || bitsPerPixel != 32) return std::nullopt;
  const std::size_t start = headerSize + std::size_t(colours) * 12;
  if (d.size() < start + std::size_t(bytesPerLine) * height) return std::nullopt;
  TPixels p{int(width), int(height), {}};
  for (std::uint32_t y = 0; y < height; ++y)
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = start + y * bytesPerLine + x * 4;
      std::uint32_t v = 0;
      for (int i = 0; i < 4; ++i) {
        const std::uint32_t byte = static_cast<unsigned char>(d[at + (byteOrder == 0 ? 3 - i : i)]);
        v = (v << 8) | byte;
      }
      p.Rgb.push_back(v & 0xFFFFFF);
    }
  return p;
}

inline std::optional<TPixels> ReadPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
  TPixels p{int(image.width), int(image.height), {}};
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
    p.Rgb.push_back(std::uint32_t(bytes[i]) << 16 | std::uint32_t(bytes[i + 1]) << 8 | bytes[i + 2]);
  return p;
}

// Where two pictures of the same size differ: rows and columns from the
// first that differs to past the last; empty when they are the same.
struct TDifference {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty() const { return Right <= Left; }
};

inline TDifference DifferenceOf(const TPixels& a, const TPixels& b) {
  TDifference d{a.Width, a.Height, 0, 0};
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) {
      if (a.Rgb[std::size_t(y * a.Width + x)] == b.Rgb[std::size_t(y * a.Width + x)]) continue;
      d = {std::min(d.Left, x), std::min(d.Top, y), std::max(d.Right, x + 1), std::max(d.Bottom, y + 1)};
    }
  return d.Right == 0 ? TDifference{} : d;
}

// What a failed comparison says: sizes, or the rectangle where they differ.
inline std::string Compared(const TPixels& shown, const TPixels& expected) {
  if (shown.Width != expected.Width || shown.Height != expected.Height)
    return "the window shows " + std::to_string(shown.Width) + "x" + std::to_string(shown.Height) + ", expected " +
           std::to_string(expected.Width) + "x" + std::to_string(expected.Height);
  const TDifference d = DifferenceOf(shown, expected);
  if (d.Empty()) return "the same pixels";
  return "they differ within (" + std::to_string(d.Left) + "," + std::to_string(d.Top) + ")-(" +
         std::to_string(d.Right) + "," + std::to_string(d.Bottom) + ")";
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(x_.Display().empty()) << "Xvfb did not start";
    std::string pattern = (fs::temp_directory_path() / "kalbrin-window-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directory(Project());
  }
  void TearDown() override {
    host_.reset();
    fs::remove_all(dir_);
  }

  fs::path Project() const { return dir_ / "project"; }

  std::map<std::string, std::string> HostEnvironment(bool display) const {
    return {{"DISPLAY", display ? x_.Display() : ""},
            {"WAYLAND_DISPLAY", ""},
            {"KALBRIN_PACKAGE_DIR", ""},
            // dbus, which the window system starts, keeps a buffer to the end
            {"LSAN_OPTIONS", "suppressions=" KALBRIN_LSAN_SUPPRESSIONS}};
  }

  // Starts the host with a display.
  void StartHost(std::vector<std::string> args) {
    args.insert(args.begin(), KALBRIN_IDE);
    host_ = std::make_unique<TProcess>(args, HostEnvironment(true), dir_ / "host.out", dir_ / "host.err", Project());
  }
  std::string HostOut() const { return ReadFile(dir_ / "host.out"); }
  std::string HostErr() const { return ReadFile(dir_ / "host.err"); }

  // A headless picture of the host (dialog or render), read back.
  TPixels Picture(std::vector<std::string> args) {
    const fs::path file = dir_ / "picture.png";
    args.insert(args.begin(), KALBRIN_IDE);
    args.insert(args.end(), {"--png", file.string(), "--force"});
    TProcess run(args, HostEnvironment(false), dir_ / "picture.out", dir_ / "picture.err");
    EXPECT_EQ(run.WaitForExit(), 0) << ReadFile(dir_ / "picture.err");
    std::optional<TPixels> p = ReadPng(file);
    EXPECT_TRUE(p) << "no picture";
    return p.value_or(TPixels{});
  }

  // Runs an X client (xdotool, xwd) on the test's display; its output.
  std::string X(std::vector<std::string> args) {
    TProcess run(args, {{"DISPLAY", x_.Display()}}, dir_ / "x.out", dir_ / "x.err");
    std::optional<int> status = run.WaitForExit();
    EXPECT_EQ(status, 0) << args[0] << ": " << ReadFile(dir_ / "x.err");
    return ReadFile(dir_ / "x.out");
  }

  // A mapped window of that title; empty when there is none.
  std::string FindWindow(const std::string& title) {
    TProcess search({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"}, {{"DISPLAY", x_.Display()}},
                    dir_ / "search.out", dir_ / "search.err");
    search.WaitForExit();
    std::istringstream found(ReadFile(dir_ / "search.out"));
    std::string id;
    found >> id;
    return id;
  }
  // Waits until the host has printed `line` (or ended).
  bool Printed(const std::string& line) {
    return WaitFor([&] { return HostOut().find(line + "\n") != std::string::npos || host_->Poll().has_value(); }) &&
           HostOut().find(line + "\n") != std::string::npos;
  }
  // Waits until no window of that title is mapped.
  bool Gone(const std::string& title) {
    return WaitFor([&] { return FindWindow(title).empty(); });
  }
  // The window of that title, once it is mapped (empty if the host ended first).
  std::string WaitForWindow(const std::string& title) {
    std::string id;
    WaitFor([&] {
      id = FindWindow(title);
      return !id.empty() || host_->Poll().has_value();
    });
    return id;
  }

  std::optional<TPixels> Screenshot(const std::string& window) {
    const fs::path file = dir_ / "shot.xwd";
    TProcess run({"xwd", "-id", window, "-silent", "-out", file.string()}, {{"DISPLAY", x_.Display()}},
                 dir_ / "xwd.out", dir_ / "xwd.err");
    if (run.WaitForExit() != 0) return std::nullopt;
    return ReadXwd(file);
  }

  // Waits until the window shows `expected`; gives what it last showed.
  TPixels WaitForPixels(const std::string& window, const std::function<bool(const TPixels&)>& wanted) {
    TPixels last;
    WaitFor([&] {
      std::optional<TPixels> shot = Screenshot(window);
      if (shot) last = *shot;
      return shot && wanted(*shot);
    });
    return last;
  }

  void Click(const std::string& window, int x, int y) {
    X({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
  }
  void Keys(const std::string& window, std::vector<std::string> keys) {
    X({"xdotool", "windowfocus", "--sync", window});
    keys.insert(keys.begin(), {"xdotool", "key", "--delay", "20"});
    X(keys);
  }
  void Type(const std::string& window, const std::string& text) {
    X({"xdotool", "windowfocus", "--sync", window});
    X({"xdotool", "type", "--delay", "20", text});
  }

  // The desktop position of a window's top-left corner, as xdotool reports it.
  TDesktopPoint PositionOf(const std::string& window) {
    std::istringstream report(X({"xdotool", "getwindowgeometry", window}));
    std::string word;
    while (report >> word && word != "Position:") {
    }
    TDesktopPoint at;
    char comma = 0;
    report >> at.X >> comma >> at.Y;
    return at;
  }

  // What a window manager sends for the close box.
  void RequestClose(const std::string& window) {
    ASSERT_TRUE(SendCloseRequest(x_.Display(), std::stoul(window)));
  }

  std::vector<std::string> ProjectFiles() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(Project())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  TXServer x_;
  fs::path dir_;
  std::unique_ptr<TProcess> host_;
};
