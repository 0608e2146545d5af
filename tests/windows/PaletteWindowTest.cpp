// The designer's palette and panes on a real X server: resting the pointer
// on a palette button opens its hint in a window of its own, and a
// splitter dragged with the mouse resizes the panes beside it.
#include "WindowFixture.h"

namespace {

// The designer's window over the unit `new --base TBox` writes (as
// `design --png` paints it): the Button's speed button on the Standard
// page, a row of the work space below the box, and the splitter between
// the side panel and the surface.
// The menu bar is above it all.
constexpr int MenuBar = 19;
constexpr int ButtonItemX = 4 + 2 + 5 * 28 + 14, ButtonItemY = MenuBar + 26 + 2 + 14;
constexpr int WorkSpaceRow = 400;
constexpr int SideSplitterX = 261;
// The hint's colours as the platform resolves them.
constexpr std::uint32_t InfoBk = 0xFFFFE1, InfoText = 0x000000;

class PaletteWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    TProcess run({KALBRIN_IDE, "new", "--base", "TBox"}, HostEnvironment(false), dir_ / "new.out", dir_ / "new.err",
                 Project());
    ASSERT_EQ(run.WaitForExit(), 0) << ReadFile(dir_ / "new.err");
    StartHost({"design", "Unit1.pas", "--gui"});
    window_ = WaitForWindow("Unit1.pas - Designer");
    ASSERT_FALSE(window_.empty()) << HostErr();
  }
  void TearDown() override {
    if (!window_.empty() && !host_->Poll()) {
      RequestClose(window_);
      EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
    }
    WindowTest::TearDown();
  }
  void MoveTo(int x, int y) {
    X({"xdotool", "mousemove", "--window", window_, std::to_string(x), std::to_string(y)});
  }

  std::string window_;
};

// Where the row first shows the surface's work space, from the left: a run
// of its colour longer than any line the inspector draws in it.
int WorkSpaceStart(const TPixels& p, std::uint32_t workSpace) {
  constexpr int Run = 20;
  for (int x = 0, run = 0; x < p.Width; ++x) {
    run = At(p, x, WorkSpaceRow) == workSpace ? run + 1 : 0;
    if (run == Run) return x - Run + 1;
  }
  return -1;
}

TEST_F(PaletteWindowTest, RestingOnAPaletteButtonOpensItsHintBelowThePointer) {
  MoveTo(ButtonItemX, ButtonItemY);
  const std::string hint = WaitForWindow("HintWindow");
  ASSERT_FALSE(hint.empty()) << "no hint opened: " << HostErr();
  // The hint's face, with its text in the hint colour on it.
  auto showsText = [](const TPixels& p) {
    if (p.Width <= 20 || At(p, 0, 0) != InfoText || At(p, p.Width - 2, 2) != InfoBk) return false;
    int inked = 0;  // inside the frame
    for (int y = 1; y + 1 < p.Height; ++y)
      for (int x = 1; x + 1 < p.Width; ++x) inked += At(p, x, y) != InfoBk;
    return inked > 20;
  };
  EXPECT_TRUE(showsText(WaitForPixels(hint, showsText))) << "the hint never showed its text";
  const TDesktopPoint hintAt = PositionOf(hint), windowAt = PositionOf(window_);
  EXPECT_GT(hintAt.Y, windowAt.Y + ButtonItemY) << "below the pointer";
  EXPECT_NEAR(hintAt.X, windowAt.X + ButtonItemX, 4) << "at the pointer";
  // A press takes it away.
  X({"xdotool", "click", "1"});
  EXPECT_TRUE(WaitFor([&] { return FindWindow("HintWindow").empty(); })) << HostErr();
}

TEST_F(PaletteWindowTest, TheSideSplitterDraggedWithTheMouseWidensTheSidePanel) {
  // Once painted, the work space starts right of the splitter.
  auto workSpaceOf = [](const TPixels& p) { return At(p, p.Width - 20, WorkSpaceRow); };
  const TPixels before = WaitForPixels(window_, [&](const TPixels& p) {
    return p.Height > WorkSpaceRow && WorkSpaceStart(p, workSpaceOf(p)) > SideSplitterX;
  });
  ASSERT_GT(before.Height, WorkSpaceRow) << HostErr();
  const std::uint32_t workSpace = workSpaceOf(before);
  const int start = WorkSpaceStart(before, workSpace);
  ASSERT_GT(start, SideSplitterX);
  MoveTo(SideSplitterX, WorkSpaceRow);
  X({"xdotool", "mousedown", "1"});
  MoveTo(SideSplitterX + 40, WorkSpaceRow);
  MoveTo(SideSplitterX + 80, WorkSpaceRow);
  X({"xdotool", "mouseup", "1"});
  const TPixels after =
      WaitForPixels(window_, [&](const TPixels& p) { return WorkSpaceStart(p, workSpace) == start + 80; });
  EXPECT_EQ(WorkSpaceStart(after, workSpace), start + 80) << HostErr();
}

}  // namespace
