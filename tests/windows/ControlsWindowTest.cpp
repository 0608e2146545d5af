// Pop-up windows and a modal dialog of the common controls on a real X
// server: a date-time picker's calendar, a drop-down list longer than its
// window, and the file dialog, driven with xdotool. The test program
// prints each choice.
#include <fstream>

#include "WindowFixture.h"

namespace {

// Where the person clicks, in window coordinates. The form: the picker's
// drop-down button, the long list's box, the Open button.
constexpr int PickerButtonX = 186, PickerButtonY = 20;
constexpr int LongComboX = 20, LongComboY = 50;
constexpr int OpenX = 47, OpenY = 92;
// The calendar (170 by 136): the next month's arrow; a day's cell is 24 by
// 16, its weeks from Sunday start at y 39.
constexpr int NextMonthX = 156, NextMonthY = 12;
constexpr int DayX(int column) { return 1 + column * 24 + 12; }
constexpr int DayY(int week) { return 39 + week * 16 + 8; }
// The long list (120 by 106, eight rows of the combo box's ItemHeight, 13):
// its bar's down arrow and thumb (at the top), the first row shown.
constexpr int BarX = 111, DownArrowY = 97, ThumbTopY = 25, ListBottomY = 105;
constexpr int FirstRowX = 20, FirstRowY = 8;
// The file dialog: a row of its file list (13 high from y 30), a row of
// its filter list (from y 266), its Open button.
constexpr int FileRowX = 50;
constexpr int FileRowY(int row) { return 30 + row * 13 + 6; }
constexpr int FilterRowY(int row) { return 266 + row * 13 + 6; }
constexpr int DialogOpenX = 293, DialogOpenY = 351;

class ControlsWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    fs::create_directories(Folder() / "sub");
    for (const fs::path file : {"alpha.txt", "beta.txt", "notes.md", "sub/inner.txt"})
      std::ofstream(Folder() / file) << "text\n";
  }
  fs::path Folder() const { return dir_ / "files"; }
  // The test program's form, once its window is mapped.
  std::string StartControlsWindow() {
    host_ = std::make_unique<TProcess>(std::vector<std::string>{KALBRIN_CONTROLS_WINDOW, Folder().string()},
                                       HostEnvironment(true), dir_ / "host.out", dir_ / "host.err", Project());
    return WaitForWindow("Controls");
  }
  // A click that opens a window of that title: the window, once it is mapped.
  std::string ClickOpening(const std::string& window, int x, int y, const std::string& title) {
    Click(window, x, y);
    return WaitForWindow(title);
  }
  void Wheel(const std::string& window, int x, int y, bool down) {
    X({"xdotool", "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", down ? "5" : "4"});
  }
  void Close(const std::string& window) {
    RequestClose(window);
    EXPECT_EQ(host_->WaitForExit(), 0) << HostErr();
  }
};

constexpr std::uint32_t White = 0xFFFFFF;

TEST_F(ControlsWindowTest, ThePickersCalendarIsChosenWithTheMouseAndWithTheKeys) {
  const std::string window = StartControlsWindow();
  ASSERT_FALSE(window.empty()) << HostErr();
  const std::string calendar = ClickOpening(window, PickerButtonX, PickerButtonY, "Picker");
  ASSERT_FALSE(calendar.empty()) << "the calendar never showed: " << HostErr();
  // December 2026 begins on a Tuesday: the 31st, highlighted, in the fifth
  // week's Thursday; the 30th beside it is not.
  auto highlightsThe31st = [](const TPixels& p) {
    if (p.Width != 170 || p.Height != 136) return false;
    const std::uint32_t day31 = At(p, DayX(4) - 10, DayY(4) - 6), day30 = At(p, DayX(3) - 10, DayY(3) - 6);
    return day30 == White && day31 != White && day31 != 0;
  };
  EXPECT_TRUE(highlightsThe31st(WaitForPixels(calendar, highlightsThe31st)));
  // January 2027 begins on a Friday: its 15th in the third week.
  Click(calendar, NextMonthX, NextMonthY);
  Click(calendar, DayX(5), DayY(2));
  EXPECT_TRUE(Printed("date 1/15/2027")) << HostOut() << HostErr();
  EXPECT_TRUE(Gone("Picker")) << "choosing left the calendar open";

  // The picker has the focus: Alt+Down drops the calendar, the arrows move
  // among the days, Enter chooses; Escape chooses nothing.
  Keys(window, {"alt+Down"});
  ASSERT_FALSE(WaitForWindow("Picker").empty()) << "Alt+Down dropped nothing: " << HostErr();
  Keys(window, {"Down", "Left", "Return"});
  EXPECT_TRUE(Printed("date 1/21/2027")) << HostOut() << HostErr();
  EXPECT_TRUE(Gone("Picker"));
  Keys(window, {"F4"});
  ASSERT_FALSE(WaitForWindow("Picker").empty());
  Keys(window, {"Right", "Escape"});
  EXPECT_TRUE(Gone("Picker"));
  Close(window);
  EXPECT_EQ(HostOut(), "date 1/15/2027\ndate 1/21/2027\n");
}

TEST_F(ControlsWindowTest, ALongDropDownListScrollsWithItsBarAndIsChosen) {
  const std::string window = StartControlsWindow();
  ASSERT_FALSE(window.empty()) << HostErr();
  std::string list = ClickOpening(window, LongComboX, LongComboY, "Long");
  ASSERT_FALSE(list.empty()) << "the list never dropped: " << HostErr();
  // Three steps of the arrow and a notch of the wheel (three rows): Item7 first.
  for (int i = 0; i < 3; ++i) Click(list, BarX, DownArrowY);
  Wheel(list, FirstRowX, 60, true);
  Click(list, FirstRowX, FirstRowY);
  EXPECT_TRUE(Printed("long Item7")) << HostOut() << HostErr();
  EXPECT_TRUE(Gone("Long"));

  // The thumb dragged to the bottom shows the last eight: Item23 first.
  list = ClickOpening(window, LongComboX, LongComboY, "Long");
  ASSERT_FALSE(list.empty()) << HostErr();
  X({"xdotool", "mousemove", "--window", list, std::to_string(BarX), std::to_string(ThumbTopY), "mousedown", "1",
     "mousemove", "--window", list, std::to_string(BarX), std::to_string(ListBottomY), "mouseup", "1"});
  Click(list, FirstRowX, FirstRowY);
  EXPECT_TRUE(Printed("long Item23")) << HostOut() << HostErr();
  EXPECT_TRUE(Gone("Long"));

  // The keys scroll the highlight into view: End and Enter choose the last.
  Keys(window, {"alt+Down"});
  ASSERT_FALSE(WaitForWindow("Long").empty()) << HostErr();
  Keys(window, {"End", "Return"});
  EXPECT_TRUE(Printed("long Item30")) << HostOut() << HostErr();
  Close(window);
  EXPECT_EQ(HostOut(), "long Item7\nlong Item23\nlong Item30\n");
}

TEST_F(ControlsWindowTest, TheFileDialogReturnsAFileChosenByTheMouseOrTypedAndItsFilterChangesTheList) {
  const std::string window = StartControlsWindow();
  ASSERT_FALSE(window.empty()) << HostErr();
  // The list: "..", "sub/", then the text files.
  std::string dialog = ClickOpening(window, OpenX, OpenY, "Open");
  ASSERT_FALSE(dialog.empty()) << "Execute showed no window: " << HostErr();
  Click(dialog, FileRowX, FileRowY(3));
  Click(dialog, DialogOpenX, DialogOpenY);
  EXPECT_TRUE(Printed("opened " + (Folder() / "beta.txt").string())) << HostOut() << HostErr();
  EXPECT_TRUE(Gone("Open"));

  // All files: the list shows notes.md after the text files, and a double
  // click on it opens it; the dialog closes on the second press, which is
  // held until the dialog's window is gone.
  dialog = ClickOpening(window, OpenX, OpenY, "Open");
  ASSERT_FALSE(dialog.empty()) << HostErr();
  // Painted: the row after the text files is empty.
  const TPixels textFiles = WaitForPixels(dialog, [](const TPixels& p) {
    return p.Width == 420 && At(p, FileRowX, FileRowY(4)) == White && At(p, FileRowX, FileRowY(0)) == White;
  });
  Click(dialog, FileRowX, FilterRowY(1));
  const TPixels allFiles = WaitForPixels(dialog, [&](const TPixels& p) {
    const TDifference d = p.Width == textFiles.Width && p.Height == textFiles.Height ? DifferenceOf(p, textFiles)
                                                                                      : TDifference{};
    return !d.Empty() && d.Top < FileRowY(5) && d.Bottom > FileRowY(4);
  });
  ASSERT_FALSE(allFiles == textFiles) << "the filter changed nothing";
  X({"xdotool", "mousemove", "--window", dialog, std::to_string(FileRowX), std::to_string(FileRowY(4)), "click", "1",
     "mousedown", "1"});
  EXPECT_TRUE(Printed("opened " + (Folder() / "notes.md").string())) << HostOut() << HostErr();
  EXPECT_TRUE(Gone("Open"));
  X({"xdotool", "mouseup", "1"});

  // The next click on the form is not lost to the release the closed
  // dialog never saw. A folder's name typed goes into it; a file's name
  // typed opens it.
  dialog = ClickOpening(window, OpenX, OpenY, "Open");
  ASSERT_FALSE(dialog.empty()) << "the click after the double click was lost: " << HostErr();
  Type(dialog, "sub");
  Keys(dialog, {"Return"});
  Type(dialog, "inner.txt");
  Keys(dialog, {"Return"});
  EXPECT_TRUE(Printed("opened " + (Folder() / "sub" / "inner.txt").string())) << HostOut() << HostErr();
  EXPECT_TRUE(Gone("Open"));

  // Escape: Execute returns false.
  dialog = ClickOpening(window, OpenX, OpenY, "Open");
  ASSERT_FALSE(dialog.empty()) << HostErr();
  Keys(dialog, {"Escape"});
  EXPECT_TRUE(Printed("cancelled")) << HostOut() << HostErr();

  Close(window);
}

}  // namespace
