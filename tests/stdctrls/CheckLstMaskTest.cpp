// Check list boxes (their boxes checked by the mouse and Space) and masked
// edits (typing into a mask's slots).
#include <gtest/gtest.h>

#include "CheckLst.h"
#include "FormInput.h"
#include "Mask.h"
#include "Support.h"

namespace {

class CheckListBoxTest : public FormInputTest {
 protected:
  // The base SetUp has to come first, since it provides the form the list is placed on.
  void SetUp() override {
    FormInputTest::SetUp();
    list = Add<TCheckListBox>("List", form.get(), TRect{10, 10, 131, 107});
    for (const char* item : {"Alpha", "Beta", "Gamma"}) list->Items()->Add(item);
    list->OnClickCheck = checks.Event();
  }
  // A point on item `index`: on its box, or on its text.
  static TPoint OnBox(int index) { return TPoint{8, 2 + 13 * index + 6}; }
  // Rows are 13 high below a 2 pixel edge, and the 6 aims at the middle of the row: item 2 gives y
  // = 2 + 26 + 6 = 34.
  static TPoint OnText(int index) { return TPoint{60, 2 + 13 * index + 6}; }
  TCheckListBox* list = nullptr;
  EventCounter checks;
};

TEST_F(CheckListBoxTest, AClickOnTheBoxOrSpaceChecksAndAClickOnTheTextOnlyChooses) {
  Click(list, OnBox(1));
  EXPECT_TRUE(list->Checked(1));
  Click(list, OnText(2));
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_FALSE(list->Checked(2));
  // The key goes to the list and to item 2 because of the click on its text just before. That
  // click raised no OnClickCheck, so the count below is one box click plus this Space.
  Type(" ");
  EXPECT_TRUE(list->Checked(2));
  EXPECT_EQ(checks.Count, 2);

  // Item 0 is still unchecked, so three clicks take it once round its states: the second reaches
  // grayed and the third returns to unchecked.
  list->SetAllowGrayed(true);
  Click(list, OnBox(0));
  Click(list, OnBox(0));
  EXPECT_EQ(list->State(0), cbGrayed);
  Click(list, OnBox(0));
  EXPECT_EQ(list->State(0), cbUnchecked);
  EXPECT_THROW(list->State(3), EListError);
}

TEST_F(CheckListBoxTest, ACheckedItemShowsItsTickInItsBox) {
  list->SetChecked(0, true);
  TBitmap bitmap;
  PaintControlTree(list, &bitmap);
  // Counts text-coloured pixels in columns 2 to 17 of one row. The zero for item 1 shows that
  // neither an empty box nor the item's text puts that colour there.
  auto ticks = [&](int index) {
    int n = 0;
    for (int y = 2 + 13 * index; y < 2 + 13 * (index + 1); ++y)
      for (int x = 2; x < 18; ++x) n += bitmap.PixelColor(x, y) == Rgb(clWindowText);
    return n;
  };
  EXPECT_GT(ticks(0), 5);
  EXPECT_EQ(ticks(1), 0);
}

// Stored is given the shown text, not the input, so each row checks a chain. "12x4" shows as
// "12_4", since x fits no digit slot and leaves it blank, and is stored as "12 4". With 0 in the
// mask's second field the literals are dropped: "123-456" is stored as "123456".
TEST(EditMaskTest, AMaskShowsItsLiteralsAndBlanksAndStoresWhatItKeeps) {
  struct Case {
    const char* mask;
    const char* text;
    const char* shown;
    const char* stored;
  };
  const Case cases[] = {
      {"!99/99/0000;1;_", "12/25/2024", "12/25/2024", "12/25/2024"},
      {"!99/99/0000;1;_", "", "__/__/____", "  /  /    "},
      {"000-000;0;*", "123456", "123-456", "123456"},
      {">LL<ll;1; ", "abCD", "ABcd", "ABcd"},
      {"\\(999\\);1;_", "(12)", "(12_)", "(12 )"},
      {"0000;1;_", "12x4", "12_4", "12 4"},
  };
  for (const Case& c : cases) {
    const TEditMask mask = TEditMask::Parse(c.mask);
    const std::string shown = mask.Shown(c.text);
    EXPECT_EQ(shown, c.shown) << c.mask << " with " << c.text;
    EXPECT_EQ(mask.Stored(shown), c.stored) << c.mask << " with " << c.text;
  }
}

TEST_F(FormInputTest, TypingIntoAMaskedEditFillsItsSlotsAndStepsOverItsLiterals) {
  auto* edit = Add<TMaskEdit>("Date", form.get(), TRect{10, 10, 131, 31});
  edit->SetEditMask("!99/99/0000;1;_");
  edit->SetFocus();
  // Type names no control, so the edit needs the focus, and the caret must be at the start for the
  // first digit to land in the first slot.
  edit->SetSelStart(0);
  Type("1225x2");
  EXPECT_EQ(edit->EditText(), "12/25/2___") << "x fits no slot";
  EXPECT_EQ(edit->Text(), "12/25/2   ");
  // The first backspace blanks the 2 of the year; the second steps back over the slash and blanks
  // the 5.
  Type("\b\b");
  EXPECT_EQ(edit->EditText(), "12/2_/____");
  edit->SetText("01/02/2003");
  EXPECT_EQ(edit->EditText(), "01/02/2003");
}

}  // namespace
