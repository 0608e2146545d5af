// The host's window commands on a real X server: each test starts its own
// Xvfb, sends real input through it with xdotool (XTest), takes real
// screenshots with xwd, and compares them with the host's headless
// pictures. No window manager runs; the close request is sent as one sends
// it (WM_DELETE_WINDOW).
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
#include <fstream>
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

namespace {

// A sanitized build on a two-core machine is slow: bounds are generous,
// and every wait ends as soon as its condition holds.
constexpr auto Bound = 90s;

// Polls `condition` until it holds or the bound passes.
bool WaitFor(const std::function<bool()>& condition, std::chrono::steady_clock::duration bound = Bound) {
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

std::uint32_t BigEndian32(const std::string& d, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
  return v;
}

// A screenshot of xwd: its header (25 big-endian words, then the window's
// name), the colour map, then the pixels, 32 bits each at 24 bits of depth.
std::optional<TPixels> ReadXwd(const fs::path& path) {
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

std::optional<TPixels> ReadPng(const fs::path& path) {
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

TDifference DifferenceOf(const TPixels& a, const TPixels& b) {
  TDifference d{a.Width, a.Height, 0, 0};
  for (int y = 0; y < a.Height; ++y)
    for (int x = 0; x < a.Width; ++x) {
      if (a.Rgb[std::size_t(y * a.Width + x)] == b.Rgb[std::size_t(y * a.Width + x)]) continue;
      d = {std::min(d.Left, x), std::min(d.Top, y), std::max(d.Right, x + 1), std::max(d.Bottom, y + 1)};
    }
  return d.Right == 0 ? TDifference{} : d;
}

// What a failed comparison says: sizes, or the rectangle where they differ.
std::string Compared(const TPixels& shown, const TPixels& expected) {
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

using Files = std::vector<std::string>;

// Where the person clicks, in the dialog's client area (as its headless
// pictures show the controls): the TBox node of the tree, the second mode
// item, the class-name box.
constexpr int BoxNodeX = 300, BoxNodeY = 105;
constexpr int ClassModeX = 60, ClassModeY = 285;
constexpr int NameBoxX = 372, NameBoxY = 258;
// Finishing opens the designer on the new unit in a window of this title.
constexpr const char* DesignerTitle = "Unit1.pas - Designer";

TEST_F(WindowTest, TheDialogShowsWhatItsHeadlessPictureShows) {
  StartHost({"new", "--gui"});
  const std::string window = WaitForWindow("New Container");
  ASSERT_FALSE(window.empty()) << HostErr();
  const TPixels expected = Picture({"dialog"});
  ASSERT_EQ(expected.Width, 468);
  ASSERT_EQ(expected.Height, 323);
  TPixels shown = WaitForPixels(window, [&](const TPixels& p) { return p == expected; });
  EXPECT_EQ(shown.Width, 468);
  EXPECT_EQ(shown.Height, 323);
  EXPECT_TRUE(shown == expected) << "the window differs from the dialog's picture: " << Compared(shown, expected);
  Keys(window, {"Escape"});
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
}

TEST_F(WindowTest, ClicksAndTypingMakeTheChoicesAndEnterWritesTheClassUnit) {
  StartHost({"new", "--gui"});
  const std::string window = WaitForWindow("New Container");
  ASSERT_FALSE(window.empty()) << HostErr();
  Click(window, BoxNodeX, BoxNodeY);
  Click(window, ClassModeX, ClassModeY);
  Click(window, NameBoxX, NameBoxY);
  Keys(window, {"End", "BackSpace"});
  Type(window, "TMyBox");
  const TPixels expected = Picture({"dialog", "--base", "TBox", "--mode", "class", "--name", "TMyBox"});
  TPixels shown = WaitForPixels(window, [&](const TPixels& p) { return p == expected; });
  EXPECT_TRUE(shown == expected) << "the window differs from the dialog's picture after the same choices: "
                                  << Compared(shown, expected);

  // A container class of its own has no layout, so no designer opens on it.
  Keys(window, {"Return"});
  ASSERT_EQ(host_->WaitForExit(), 0) << HostErr();
  EXPECT_EQ(HostOut(), "Unit1.pas\n");
  EXPECT_NE(ReadFile(Project() / "Unit1.pas").find("TMyBox = class(TBox)"), std::string::npos);
}

TEST_F(WindowTest, FinishingADesignedContainerOpensTheDesignerOnIt) {
  StartHost({"new", "--gui", "--base", "TBox", "--name", "TMyBox"});
  const std::string window = WaitForWindow("New Container");
  ASSERT_FALSE(window.empty()) << HostErr();
  Keys(window, {"Return"});
  const std::string designer = WaitForWindow(DesignerTitle);
  ASSERT_FALSE(designer.empty()) << HostErr();
  EXPECT_EQ(HostOut(), "Unit1.pas\nUnit1.dfm\n");
  EXPECT_NE(ReadFile(Project() / "Unit1.pas").find("TMyBox = class(TBox)"), std::string::npos);
  RequestClose(designer);
  ASSERT_EQ(host_->WaitForExit(), 0) << HostErr();
}

TEST_F(WindowTest, EscapeAndTheCloseBoxWriteNothing) {
  for (bool closeBox : {false, true}) {
    StartHost({"new", "--gui", "--base", "TBox"});
    const std::string window = WaitForWindow("New Container");
    ASSERT_FALSE(window.empty()) << HostErr();
    if (closeBox) RequestClose(window);
    else Keys(window, {"Escape"});
    EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
    EXPECT_EQ(HostOut(), "") << closeBox;
    EXPECT_EQ(ProjectFiles(), Files{}) << closeBox;
    // The server may not have seen the host go yet: the next round must not
    // find this window.
    EXPECT_TRUE(WaitFor([&] { return FindWindow("New Container").empty(); })) << "the window outlived its host";
  }
}

// The designer's window over the unit `new --base TBox` writes (its
// picture as `design --png` paints it): the Button item of the palette's
// Standard page, a point of the design surface (the box's client point
// (16, 16), where a button drops, past the object tree and inspector on the
// left and the scroll box's edge), the surface's rows, and the Discard
// button of the question on closing.
constexpr int ButtonItemX = 213, ButtonItemY = 35;
constexpr int SurfaceLeft = 260 + 2 + 8, SurfaceTop = 50 + 2 + 8;
constexpr int SurfaceX = SurfaceLeft + 16, SurfaceY = SurfaceTop + 16;
constexpr int SurfaceBottom = SurfaceTop + 240;
constexpr int DiscardX = 169, DiscardY = 60;

class DesignerWindowTest : public WindowTest {
 protected:
  // The wizard's box unit and its layout in the project, written headless.
  void WriteBoxUnit() {
    TProcess run({KALBRIN_IDE, "new", "--base", "TBox"}, HostEnvironment(false), dir_ / "new.out", dir_ / "new.err",
                 Project());
    ASSERT_EQ(run.WaitForExit(), 0) << ReadFile(dir_ / "new.err");
    unit_ = ReadFile(Project() / "Unit1.pas");
    layout_ = ReadFile(Project() / "Unit1.dfm");
  }
  // A button dropped with the mouse: its palette item, then the surface;
  // gives the window once it shows the button.
  void DropButton(const std::string& window) {
    const std::optional<TPixels> before = Screenshot(window);
    ASSERT_TRUE(before);
    Click(window, ButtonItemX, ButtonItemY);
    Click(window, SurfaceX, SurfaceY);
    // The surface changed, not only the palette.
    auto dropped = [&](const TPixels& p) {
      if (p.Width != before->Width || p.Height != before->Height) return false;
      for (int y = SurfaceTop; y < SurfaceBottom; ++y)
        for (int x = 0; x < p.Width; ++x)
          if (p.Rgb[std::size_t(y * p.Width + x)] != before->Rgb[std::size_t(y * p.Width + x)]) return true;
      return false;
    };
    ASSERT_TRUE(dropped(WaitForPixels(window, dropped))) << "the drop never showed";
  }

  std::string unit_, layout_;
};

TEST_F(DesignerWindowTest, AButtonDroppedWithTheMouseIsSavedWithCtrlS) {
  WriteBoxUnit();
  StartHost({"design", "Unit1.pas", "--gui"});
  const std::string window = WaitForWindow(DesignerTitle);
  ASSERT_FALSE(window.empty()) << HostErr();
  DropButton(window);
  Keys(window, {"ctrl+s"});
  // The unit takes its name after the layout: once it has the field, both are saved.
  EXPECT_TRUE(WaitFor([&] { return ReadFile(Project() / "Unit1.pas").find("    Button1: TButton;") != std::string::npos; }))
      << ReadFile(Project() / "Unit1.pas") << HostErr();
  const std::string layout = ReadFile(Project() / "Unit1.dfm");
  EXPECT_NE(layout.find("object Button1: TButton"), std::string::npos) << layout;
  EXPECT_NE(layout.find("Left = 16"), std::string::npos) << layout;
  // Saved: the close box closes at once.
  RequestClose(window);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
  EXPECT_EQ(ProjectFiles(), (Files{"Unit1.dfm", "Unit1.pas"}));
}

// Resized through the desktop, the window lays its controls out anew: the
// status bar along the new bottom, the surface's work space filling what
// it gained.
TEST_F(DesignerWindowTest, TheWindowIsResizableAndItsLayoutFollows) {
  WriteBoxUnit();
  StartHost({"design", "Unit1.pas", "--gui"});
  const std::string window = WaitForWindow(DesignerTitle);
  ASSERT_FALSE(window.empty()) << HostErr();
  const std::optional<TPixels> before = Screenshot(window);
  ASSERT_TRUE(before);
  const int width = before->Width + 100, height = before->Height + 60;
  auto at = [](const TPixels& p, int x, int y) { return p.Rgb[std::size_t(y * p.Width + x)]; };
  const std::uint32_t statusBar = at(*before, 40, before->Height - 6);
  const std::uint32_t workSpace = at(*before, before->Width - 20, before->Height / 2);
  // Moved to the screen's corner first: a screenshot shows only what lies on the screen.
  X({"xdotool", "windowmove", window, "0", "0"});
  X({"xdotool", "windowsize", window, std::to_string(width), std::to_string(height)});
  auto laidOut = [&](const TPixels& p) {
    return p.Width == width && p.Height == height && at(p, 40, height - 6) == statusBar &&
           at(p, width - 40, height - 6) == statusBar && at(p, width - 20, height / 2) == workSpace;
  };
  const TPixels shown = WaitForPixels(window, laidOut);
  EXPECT_TRUE(laidOut(shown)) << "the window is " << shown.Width << " by " << shown.Height << ": " << HostErr();
  RequestClose(window);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
}

// A double click on a dropped button adds its click handler, which Ctrl+S
// writes into the unit.
TEST_F(DesignerWindowTest, ADoubleClickAddsTheDefaultHandler) {
  WriteBoxUnit();
  StartHost({"design", "Unit1.pas", "--gui"});
  const std::string window = WaitForWindow(DesignerTitle);
  ASSERT_FALSE(window.empty()) << HostErr();
  DropButton(window);
  X({"xdotool", "mousemove", "--window", window, std::to_string(SurfaceX + 8), std::to_string(SurfaceY + 8), "click",
     "--repeat", "2", "--delay", "80", "1"});
  Keys(window, {"ctrl+s"});
  EXPECT_TRUE(WaitFor([&] { return ReadFile(Project() / "Unit1.pas").find("procedure TBox1.Button1Click") != std::string::npos; }))
      << ReadFile(Project() / "Unit1.pas") << HostErr();
  RequestClose(window);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
}

// The inspector's drop-down list of a dropped button's Cursor row (its
// button at the row's right end, the seventh row) opens in a pop-up window
// of its own, as wide as the row's value and ten rows high with its scroll
// bar; a click on its second row chooses crNone and closes it.
constexpr int CursorDropX = 252, CursorDropY = 335;
constexpr int ListWidth = 260 - 110, ListHeight = 10 * 16 + 2, SecondRowX = 40, SecondRowY = 1 + 16 + 8;

TEST_F(DesignerWindowTest, AnInspectorListOpensInAPopUpWindowAndIsChosenWithTheMouse) {
  WriteBoxUnit();
  StartHost({"design", "Unit1.pas", "--gui"});
  const std::string window = WaitForWindow(DesignerTitle);
  ASSERT_FALSE(window.empty()) << HostErr();
  DropButton(window);
  Click(window, CursorDropX, CursorDropY);
  const std::string list = WaitForWindow("InspectorList");
  ASSERT_FALSE(list.empty()) << "the list never dropped: " << HostErr();
  const TPixels shown = WaitForPixels(list, [](const TPixels& p) { return p.Width == ListWidth; });
  EXPECT_EQ(shown.Width, ListWidth);
  EXPECT_EQ(shown.Height, ListHeight);
  Click(list, SecondRowX, SecondRowY);
  EXPECT_TRUE(WaitFor([&] { return FindWindow("InspectorList").empty(); })) << "choosing left the list open";
  Keys(window, {"ctrl+s"});
  EXPECT_TRUE(WaitFor([&] { return ReadFile(Project() / "Unit1.dfm").find("Cursor = crNone") != std::string::npos; }))
      << ReadFile(Project() / "Unit1.dfm") << HostErr();
  RequestClose(window);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
}

TEST_F(DesignerWindowTest, ClosingWithUnsavedChangesAsksEscapeStaysAndDiscardWritesNothing) {
  WriteBoxUnit();
  StartHost({"design", "Unit1.pas", "--gui"});
  const std::string window = WaitForWindow(DesignerTitle);
  ASSERT_FALSE(window.empty()) << HostErr();
  DropButton(window);

  RequestClose(window);
  std::string question = WaitForWindow("Save Changes");
  ASSERT_FALSE(question.empty()) << HostErr();
  Keys(question, {"Escape"});
  EXPECT_TRUE(WaitFor([&] { return FindWindow("Save Changes").empty(); })) << "Escape left the question open";
  EXPECT_FALSE(host_->Poll()) << "Escape closed the designer: " << HostErr();

  RequestClose(window);
  question = WaitForWindow("Save Changes");
  ASSERT_FALSE(question.empty()) << HostErr();
  Click(question, DiscardX, DiscardY);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
  EXPECT_EQ(ReadFile(Project() / "Unit1.pas"), unit_);
  EXPECT_EQ(ReadFile(Project() / "Unit1.dfm"), layout_);
  EXPECT_EQ(ProjectFiles(), (Files{"Unit1.dfm", "Unit1.pas"}));
}

// After the question is answered Stay with Escape, the designer has the
// keyboard again without a click (no window manager gives it back), and the
// next close request closes it.
TEST_F(DesignerWindowTest, AfterStayTheKeysAndCloseRequestsAreTheDesignersAgain) {
  WriteBoxUnit();
  StartHost({"design", "Unit1.pas", "--gui"});
  const std::string window = WaitForWindow(DesignerTitle);
  ASSERT_FALSE(window.empty()) << HostErr();
  DropButton(window);
  RequestClose(window);
  const std::string question = WaitForWindow("Save Changes");
  ASSERT_FALSE(question.empty()) << HostErr();
  Keys(question, {"Escape"});
  ASSERT_TRUE(WaitFor([&] { return FindWindow("Save Changes").empty(); })) << "Escape left the question open";
  // Typed to whatever has the keyboard, with no window focused by hand.
  X({"xdotool", "key", "--delay", "20", "ctrl+s"});
  EXPECT_TRUE(WaitFor([&] { return ReadFile(Project() / "Unit1.dfm").find("object Button1: TButton") != std::string::npos; }))
      << "the save never came: " << HostErr();
  RequestClose(window);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
}

#ifdef KALBRIN_EXAMPLE_PACKAGE
// The rows of the example box's summary label (its layout's Top and Height,
// a pixel either side).
constexpr int SummaryTop = 99, SummaryBottom = 114;

// The example's address box, live: its timer writes the summary label, the
// edit boxes take typing, and closing frees it (its OnDestroy prints the
// address it was left with). Each step waits for what the one before it
// shows, so that the close request comes after the typing.
TEST_F(WindowTest, ShowRunsTheExampleBoxLive) {
  StartHost({"--package", KALBRIN_EXAMPLE_PACKAGE, "show", "TAddressBox"});
  const std::string window = WaitForWindow("TAddressBox");
  ASSERT_FALSE(window.empty()) << HostErr();
  // The headless picture is the box before any timer ran; once the timer
  // ran, the window differs from it in the summary label only (a window not
  // painted yet differs everywhere).
  const TPixels created = Picture({"--package", KALBRIN_EXAMPLE_PACKAGE, "render", "TAddressBox"});
  ASSERT_EQ(created.Width, 281);
  ASSERT_EQ(created.Height, 129);
  auto timerShowed = [&](const TPixels& p) {
    if (p.Width != created.Width || p.Height != created.Height) return false;
    const TDifference d = DifferenceOf(p, created);
    return !d.Empty() && d.Top >= SummaryTop && d.Bottom <= SummaryBottom;
  };
  const TPixels timed = WaitForPixels(window, timerShowed);
  ASSERT_TRUE(timerShowed(timed)) << "the timer's label never showed: " << Compared(timed, created);

  // A click far right in the name box focuses it with the caret at the end
  // (the caret shows); End keeps it there, and only the typed character
  // changes the box then (and the label, on the next tick).
  Click(window, 270, 18);
  const TPixels focused = WaitForPixels(window, [&](const TPixels& p) { return !(p == timed); });
  ASSERT_FALSE(focused == timed) << "the click into the name box changed nothing";
  Keys(window, {"End"});
  Type(window, "s");
  const TPixels typed = WaitForPixels(window, [&](const TPixels& p) { return !(p == focused); });
  ASSERT_FALSE(typed == focused) << "typing changed nothing";

  RequestClose(window);
  ASSERT_EQ(host_->WaitForExit(), 0) << HostErr();
  EXPECT_EQ(HostOut(), "Mara Quills, 7 Lantern Row, Eastmere\n");
}
#endif

// A form's menus and drop-down list in pop-up windows of their own: the
// test program prints each choice. Where the person clicks, in window
// coordinates: the menu bar's File item, the first and second rows of a
// menu, the combo box, and the second row of its list.
constexpr int FileItemX = 12, FileItemY = 9;
constexpr int FirstRowX = 20, FirstRowY = 12;
constexpr int ComboX = 20, ComboY = 19 + 30 + 10;
constexpr int SecondListRowX = 20, SecondListRowY = 1 + 15 + 7;

struct TDesktopPoint {
  int X = 0, Y = 0;
};

class MenuWindowTest : public WindowTest {
 protected:
  void StartMenuWindow() {
    host_ = std::make_unique<TProcess>(std::vector<std::string>{KALBRIN_MENU_WINDOW}, HostEnvironment(true),
                                       dir_ / "host.out", dir_ / "host.err", Project());
  }
  bool Printed(const std::string& line) {
    return WaitFor([&] { return HostOut().find(line + "\n") != std::string::npos || host_->Poll().has_value(); }) &&
           HostOut().find(line + "\n") != std::string::npos;
  }
  bool Gone(const std::string& title) {
    return WaitFor([&] { return FindWindow(title).empty(); });
  }
  // The desktop position of a window, as xdotool reports it.
  TDesktopPoint PositionOf(const std::string& window) {
    std::istringstream report(X({"xdotool", "getwindowgeometry", window}));
    std::string word;
    while (report >> word && word != "Position:") {
    }
    int x = 0, y = 0;
    char comma = 0;
    report >> x >> comma >> y;
    return TDesktopPoint{x, y};
  }
};

TEST_F(MenuWindowTest, AMenuOpensBelowItsBarItemAndIsChosenWithTheMouseAndTheKeys) {
  StartMenuWindow();
  const std::string window = WaitForWindow("Menus");
  ASSERT_FALSE(window.empty()) << HostErr();
  Click(window, FileItemX, FileItemY);
  const std::string menu = WaitForWindow("File1");
  ASSERT_FALSE(menu.empty()) << "the File menu never showed: " << HostErr();
  // Beside its owner: below the item (its bottom edge a pixel above the bar's), at its left.
  const auto form = PositionOf(window), dropped = PositionOf(menu);
  EXPECT_EQ(dropped.X, form.X);
  EXPECT_EQ(dropped.Y, form.Y + 18);
  Click(menu, FirstRowX, FirstRowY);
  EXPECT_TRUE(Printed("chose Open1")) << HostOut() << HostErr();
  EXPECT_TRUE(Gone("File1")) << "choosing left the menu open";

  Keys(window, {"alt+f"});
  ASSERT_FALSE(WaitForWindow("File1").empty()) << "Alt+F opened nothing: " << HostErr();
  Keys(window, {"Down", "Return"});
  EXPECT_TRUE(Printed("chose Save1")) << HostOut() << HostErr();
  EXPECT_TRUE(Gone("File1"));

  // A right click pops the form's menu up; Escape closes it, choosing nothing.
  X({"xdotool", "mousemove", "--window", window, "200", "90", "click", "3"});
  ASSERT_FALSE(WaitForWindow("FormMenu").empty()) << "the right click opened nothing: " << HostErr();
  Keys(window, {"Escape"});
  EXPECT_TRUE(Gone("FormMenu"));
  RequestClose(window);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
  EXPECT_EQ(HostOut(), "chose Open1\nchose Save1\n");
}

TEST_F(MenuWindowTest, ADropDownListIsChosenWithTheMouseAndWithTheKeys) {
  StartMenuWindow();
  const std::string window = WaitForWindow("Menus");
  ASSERT_FALSE(window.empty()) << HostErr();
  Click(window, ComboX, ComboY);
  const std::string list = WaitForWindow("Combo");
  ASSERT_FALSE(list.empty()) << "the list never dropped: " << HostErr();
  Click(list, SecondListRowX, SecondListRowY);
  EXPECT_TRUE(Printed("combo Two")) << HostOut() << HostErr();
  EXPECT_TRUE(Gone("Combo"));

  // The box has the focus now: Alt+Down drops the list, Down and Enter choose.
  Keys(window, {"alt+Down"});
  ASSERT_FALSE(WaitForWindow("Combo").empty()) << "Alt+Down dropped nothing: " << HostErr();
  Keys(window, {"Down", "Return"});
  EXPECT_TRUE(Printed("combo Three")) << HostOut() << HostErr();
  EXPECT_TRUE(Gone("Combo"));
  // Escape closes the list and chooses nothing; a press beside it too.
  Keys(window, {"alt+Down"});
  ASSERT_FALSE(WaitForWindow("Combo").empty());
  Keys(window, {"Up", "Escape"});
  EXPECT_TRUE(Gone("Combo"));
  Click(window, ComboX, ComboY);
  ASSERT_FALSE(WaitForWindow("Combo").empty());
  Click(window, 250, 100);
  EXPECT_TRUE(Gone("Combo"));
  RequestClose(window);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
  EXPECT_EQ(HostOut(), "combo Two\ncombo Three\n");
}

// Another client destroys the open menu's window under the host: the
// server refuses what the host then asks for it (painting the moved
// highlight, destroying it on Escape). Each kind of refusal is told once,
// and the host goes on.
TEST_F(MenuWindowTest, AnXErrorIsToldOnceAndTheHostGoesOn) {
  StartMenuWindow();
  const std::string window = WaitForWindow("Menus");
  ASSERT_FALSE(window.empty()) << HostErr();
  Keys(window, {"alt+f"});
  const std::string menu = WaitForWindow("File1");
  ASSERT_FALSE(menu.empty()) << HostErr();
  ASSERT_TRUE(DestroyWindowFromOutside(x_.Display(), std::stoul(menu)));
  Keys(window, {"Down", "Down", "Escape"});
  EXPECT_TRUE(WaitFor([&] { return HostErr().find("X error ignored") != std::string::npos || host_->Poll(); }))
      << "no X error was told";
  ASSERT_FALSE(host_->Poll()) << "an X error ended the host: " << HostErr();
  // The host still takes input and chooses.
  Keys(window, {"alt+f"});
  ASSERT_FALSE(WaitForWindow("File1").empty()) << HostErr();
  Keys(window, {"Down", "Return"});
  EXPECT_TRUE(Printed("chose Save1")) << HostOut() << HostErr();
  RequestClose(window);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
  // Once each: no line is told twice.
  std::istringstream told(HostErr());
  std::vector<std::string> lines;
  for (std::string line; std::getline(told, line);)
    if (line.starts_with("X error ignored")) lines.push_back(line);
  std::vector<std::string> distinct = lines;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  EXPECT_EQ(lines.size(), distinct.size()) << HostErr();
}

}  // namespace

namespace {

// An application made on the host's road from the build tree: a group box
// package with a button whose handler prints, built with CMake; a program
// whose main form holds that group box and a button of its own whose
// handler raises; `run` builds and starts it.
class ApplicationWindowTest : public WindowTest {
 protected:
  // Runs the host headless in the test's directory.
  void Host(std::vector<std::string> args) {
    args.insert(args.begin(), KALBRIN_IDE);
    TProcess run(args, HostEnvironment(false), dir_ / "step.out", dir_ / "step.err", dir_);
    ASSERT_EQ(run.WaitForExit(), 0) << ReadFile(dir_ / "step.err");
  }
  void Build(const fs::path& project) {
    for (std::vector<std::string> step :
         {std::vector<std::string>{CMAKE_COMMAND, "-S", project.string(), "-B", (project / "build").string(), "-G",
                                   CMAKE_GENERATOR, "-DCMAKE_CXX_COMPILER=" CXX_COMPILER,
                                   "-DKalbrin_DIR=" KALBRIN_BUILD_CONFIG},
          std::vector<std::string>{CMAKE_COMMAND, "--build", (project / "build").string()}}) {
      TProcess run(step, {}, dir_ / "build.out", dir_ / "build.err");
      ASSERT_EQ(run.WaitForExit(), 0) << ReadFile(dir_ / "build.out") << ReadFile(dir_ / "build.err");
    }
  }
  // The handler's empty body, as the designer wrote it, replaced.
  static void WriteBody(const fs::path& source, const std::string& emptyBody, const std::string& body) {
    std::string text = ReadFile(source);
    const std::size_t at = text.find(emptyBody);
    ASSERT_NE(at, std::string::npos) << text;
    WriteFile(source, "#include <iostream>\n" + text.replace(at, emptyBody.size(), body));
  }
  void MakeApplication() {
    Host({"new", "--language", "c++", "--base", "TControlGroupBox", "--dir", "Pack"});
    WriteFile(dir_ / "pack.script", "palette TButton\nat 16 24\nset Caption Go\nset OnClick GoClick\nsave\n");
    Host({"design", "Pack/Unit1.h", "--script", "pack.script"});
    WriteBody(dir_ / "Pack/Unit1.cpp", "void TControlGroupBox1::GoClick(TObject*) {}",
              "void TControlGroupBox1::GoClick(TObject*) { std::cout << \"Go clicked\" << std::endl; }");
    Build(dir_ / "Pack");
    const std::string package = (dir_ / "Pack/build/lib/Pack.so").string();
    Host({"--package", package, "new", "--application", "--language", "c++", "--dir", "App"});
    WriteFile(dir_ / "app.script",
              "set Caption Counter\nset Width 400\nset Height 360\npalette TControlGroupBox1\nat 8 8\n"
              "palette TLabel\nat 8 256\n"
              "set Caption Mine\npalette TButton\nat 200 256\nset Caption Fail\nset OnClick FailClick\nsave\n");
    Host({"--package", package, "design", "App/Unit2.h", "--script", "app.script"});
    WriteBody(dir_ / "App/Unit2.cpp", "void TForm2::FailClick(TObject*) {}",
              "void TForm2::FailClick(TObject*) { throw Exception(\"Nothing to fail\"); }");
  }
};

// Where the buttons are in the main form's client area: Go on the group
// box at (8, 8), Fail on the form.
constexpr int GoX = 8 + 16 + 37, GoY = 8 + 24 + 12;
constexpr int FailX = 200 + 37, FailY = 256 + 12;

TEST_F(ApplicationWindowTest, ThePackagesButtonWorksAnExceptionShowsInABoxAndClosingEndsTheProgram) {
  ASSERT_NO_FATAL_FAILURE(MakeApplication());
  host_ = std::make_unique<TProcess>(std::vector<std::string>{KALBRIN_IDE, "run", "App"}, HostEnvironment(true),
                                     dir_ / "host.out", dir_ / "host.err", dir_);
  // The main form's window is titled with its caption.
  const std::string window = WaitForWindow("Counter");
  ASSERT_FALSE(window.empty()) << HostErr();

  Click(window, GoX, GoY);
  EXPECT_TRUE(WaitFor([&] { return HostOut() == "Go clicked\n"; })) << HostOut() << HostErr();

  Click(window, FailX, FailY);
  const std::string box = WaitForWindow("Project1");
  ASSERT_FALSE(box.empty()) << HostErr();
  Keys(box, {"Return"});
  EXPECT_TRUE(WaitFor([&] { return FindWindow("Project1").empty(); })) << "Enter left the box open";
  EXPECT_FALSE(host_->Poll()) << "the program ended: " << HostErr();

  Click(window, GoX, GoY);
  EXPECT_TRUE(WaitFor([&] { return HostOut() == "Go clicked\nGo clicked\n"; })) << HostOut() << HostErr();
  RequestClose(window);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
  // (The leak checker may add its report of what it was told to ignore.)
  EXPECT_TRUE(HostErr().starts_with("configuring\nbuilding\nrunning Project1\n")) << HostErr();
}

}  // namespace
