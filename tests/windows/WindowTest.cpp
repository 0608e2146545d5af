// The host's window commands on a real X server: each test starts its own
// Xvfb, sends real input through it with xdotool (XTest), takes real
// screenshots with xwd, and compares them with the host's headless
// pictures. No window manager runs; the close request is sent as one sends
// it (WM_DELETE_WINDOW).
#include <fstream>

#include "WindowFixture.h"

namespace {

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
// button of the question on closing. The menu bar is above it all.
constexpr int MenuBar = 19;
constexpr int ButtonItemX = 4 + 2 + 5 * 28 + 14, ButtonItemY = MenuBar + 26 + 2 + 14;
constexpr int SurfaceLeft = 260 + 3 + 2 + 8, SurfaceTop = MenuBar + 60 + 2 + 8;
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
          if (At(p, x, y) != At(*before, x, y)) return true;
      return false;
    };
    ASSERT_TRUE(dropped(WaitForPixels(window, dropped))) << "the drop never showed";
  }
  // The designer on the wizard's box unit, a button dropped on it; gives its window.
  std::string DesignWithAButton() {
    WriteBoxUnit();
    StartHost({"design", "Unit1.pas", "--gui"});
    const std::string window = WaitForWindow(DesignerTitle);
    if (!window.empty()) DropButton(window);
    return window;
  }

  std::string unit_, layout_;
};

TEST_F(DesignerWindowTest, AButtonDroppedWithTheMouseIsSavedWithCtrlS) {
  const std::string window = DesignWithAButton();
  ASSERT_FALSE(window.empty()) << HostErr();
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
  // Mapped comes before painted: the colours to look for are those of the first picture.
  // The status bar is sampled below its panels' text.
  auto painted = [](const TPixels& p) {
    return p.Width > 40 && At(p, 40, p.Height - 3) != 0 && At(p, p.Width - 20, p.Height / 2) != 0;
  };
  const TPixels before = WaitForPixels(window, painted);
  ASSERT_TRUE(painted(before)) << HostErr();
  const int width = before.Width + 100, height = before.Height + 60;
  const std::uint32_t statusBar = At(before, 40, before.Height - 3);
  const std::uint32_t workSpace = At(before, before.Width - 20, before.Height / 2);
  // Moved to the screen's corner first: a screenshot shows only what lies on the screen.
  X({"xdotool", "windowmove", window, "0", "0"});
  X({"xdotool", "windowsize", window, std::to_string(width), std::to_string(height)});
  auto laidOut = [&](const TPixels& p) {
    return p.Width == width && p.Height == height && At(p, 40, height - 3) == statusBar &&
           At(p, width - 40, height - 3) == statusBar && At(p, width - 20, height / 2) == workSpace;
  };
  const TPixels shown = WaitForPixels(window, laidOut);
  EXPECT_TRUE(laidOut(shown)) << "the window is " << shown.Width << " by " << shown.Height << ": " << HostErr();
  RequestClose(window);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
}

// A double click on a dropped button adds its click handler, which Ctrl+S
// writes into the unit. Both presses go in one command, close together: a
// loaded machine may still hold xdotool up between them.
TEST_F(DesignerWindowTest, ADoubleClickAddsTheDefaultHandler) {
  const std::string window = DesignWithAButton();
  ASSERT_FALSE(window.empty()) << HostErr();
  X({"xdotool", "mousemove", "--window", window, std::to_string(SurfaceX + 8), std::to_string(SurfaceY + 8), "click",
     "--repeat", "2", "--delay", "20", "1"});
  Keys(window, {"ctrl+s"});
  EXPECT_TRUE(WaitFor([&] { return ReadFile(Project() / "Unit1.pas").find("procedure TBox1.Button1Click") != std::string::npos; }))
      << ReadFile(Project() / "Unit1.pas") << HostErr();
  RequestClose(window);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
}

// The inspector's drop-down list of a dropped button's Cursor row (its
// button at the row's right end, the seventh row) opens in a pop-up window
// of its own, as wide as the row's value and ten rows high with its scroll
// bar; a click on its second row chooses crNone and closes it. The row is
// below the menu bar, the palette and the tree's splitter.
constexpr int CursorDropX = 252, CursorDropY = MenuBar + 335 + 10 + 3;
constexpr int ListWidth = 260 - 110, ListHeight = 10 * 16 + 2, SecondRowX = 40, SecondRowY = 1 + 16 + 8;

TEST_F(DesignerWindowTest, AnInspectorListOpensInAPopUpWindowAndIsChosenWithTheMouse) {
  const std::string window = DesignWithAButton();
  ASSERT_FALSE(window.empty()) << HostErr();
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
  const std::string window = DesignWithAButton();
  ASSERT_FALSE(window.empty()) << HostErr();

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
  const std::string window = DesignWithAButton();
  ASSERT_FALSE(window.empty()) << HostErr();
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

// Where the designer's menus are clicked: the bar's File item, and the
// rows (19 pixels, 3 of frame) of File's Save and of the context menu's Delete.
constexpr int DesignerFileX = 12, DesignerFileY = 9;
constexpr int MenuRowX = 20, SaveRowY = 3 + 9, DeleteRowY = 3 + 3 * 19 + 9;

TEST_F(DesignerWindowTest, TheMenuBarOpensWithTheMouseAndFileSaveSaves) {
  const std::string window = DesignWithAButton();
  ASSERT_FALSE(window.empty()) << HostErr();
  Click(window, DesignerFileX, DesignerFileY);
  const std::string menu = WaitForWindow("FileMenu");
  ASSERT_FALSE(menu.empty()) << "the File menu never showed: " << HostErr();
  Click(menu, MenuRowX, SaveRowY);
  EXPECT_TRUE(WaitFor([&] { return ReadFile(Project() / "Unit1.pas").find("    Button1: TButton;") != std::string::npos; }))
      << "File|Save saved nothing: " << HostErr();
  EXPECT_TRUE(WaitFor([&] { return FindWindow("FileMenu").empty(); })) << "choosing left the menu open";
  RequestClose(window);
  EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
}

// A right click on a button that is not selected selects it and opens the
// surface's context menu, whose Delete takes it out.
TEST_F(DesignerWindowTest, TheContextMenuOpensOnARightClickAndDeletes) {
  const std::string window = DesignWithAButton();
  ASSERT_FALSE(window.empty()) << HostErr();
  Keys(window, {"ctrl+s"});
  ASSERT_TRUE(WaitFor([&] { return ReadFile(Project() / "Unit1.pas").find("    Button1: TButton;") != std::string::npos; }))
      << HostErr();
  Click(window, SurfaceX + 200, SurfaceY + 150);  // the box itself
  X({"xdotool", "mousemove", "--window", window, std::to_string(SurfaceX + 8), std::to_string(SurfaceY + 8), "click",
     "3"});
  const std::string menu = WaitForWindow("SurfaceMenu");
  ASSERT_FALSE(menu.empty()) << "the right click opened nothing: " << HostErr();
  Click(menu, MenuRowX, DeleteRowY);
  ASSERT_TRUE(WaitFor([&] { return FindWindow("SurfaceMenu").empty(); })) << "choosing left the menu open";
  Keys(window, {"ctrl+s"});
  EXPECT_TRUE(WaitFor([&] { return ReadFile(Project() / "Unit1.pas").find("Button1") == std::string::npos; }))
      << "the button is still there: " << HostErr();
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
constexpr int SecondListRowX = 20, SecondListRowY = 1 + 13 + 7;

class MenuWindowTest : public WindowTest {
 protected:
  void StartMenuWindow() {
    host_ = std::make_unique<TProcess>(std::vector<std::string>{KALBRIN_MENU_WINDOW}, HostEnvironment(true),
                                       dir_ / "host.out", dir_ / "host.err", Project());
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
