// List boxes, combo boxes and memos: their items, what a layout gives
// them, and how they paint.
#include <gtest/gtest.h>

#include "Classes.h"
#include "ObjectText.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

// Reads `text` (a layout) and writes it back; the root stays readable for checks.
struct TReadBack {
  Owned<TComponent> Root;
  std::string Written;
};

// Written is taken before the root is handed back, so what a test changes afterwards does not show
// in it.
TReadBack ReadAndWrite(const std::string& text) {
  TStringStream input(ObjectTextToBinary(text));
  TReadBack result{Owned<TComponent>(input.ReadComponent(nullptr)), {}};
  TStringStream output;
  output.WriteComponent(result.Root.get());
  result.Written = ObjectBinaryToText(output.DataString());
  return result;
}

// Compared with the output as a whole, so the order of the properties, the indents and the omitted
// defaults must be just what the writer gives. In Picker, ItemIndex comes before Items.Strings, so
// the index is read while the list is still empty.
constexpr const char* Layout = R"(object Host: TPanel
  Left = 0
  Top = 0
  Width = 320
  Height = 240
  TabOrder = 0
  object Choices: TListBox
    Left = 8
    Top = 8
    Width = 121
    Height = 97
    Items.Strings = (
      'One'
      'Two'
      'Three'
    )
    TabOrder = 0
  end
  object Picker: TComboBox
    Left = 8
    Top = 112
    Width = 145
    Height = 21
    Style = csDropDownList
    ItemHeight = 13
    ItemIndex = 1
    TabOrder = 1
    Text = 'Blue'
    Items.Strings = (
      'Red'
      'Blue'
    )
  end
  object Notes: TMemo
    Left = 160
    Top = 8
    Width = 150
    Height = 89
    Lines.Strings = (
      'First line'
      'Second line'
    )
    TabOrder = 2
    WordWrap = False
  end
end
)";

TEST(ListControlsTest, ALayoutGivesThemTheirItemsAndTheyWriteItBack) {
  const TReadBack read = ReadAndWrite(Layout);
  EXPECT_EQ(read.Written, Layout);
  auto* list = DynCast<TListBox>(read.Root->FindComponent("Choices"));
  auto* combo = DynCast<TComboBox>(read.Root->FindComponent("Picker"));
  auto* memo = DynCast<TMemo>(read.Root->FindComponent("Notes"));
  ASSERT_TRUE(list && combo && memo);
  EXPECT_EQ(list->Items()->Count(), 3);
  // The layout names no ItemIndex for the list box, and having items does not choose one.
  EXPECT_EQ(list->ItemIndex(), -1);
  EXPECT_EQ(combo->ItemIndex(), 1) << "named before its items were read";
  EXPECT_EQ(combo->Style(), csDropDownList);
  // The lines are joined by CR LF, with none after the last.
  EXPECT_EQ(memo->Text(), "First line\r\nSecond line");
  EXPECT_FALSE(memo->WordWrap());
}

TEST(ListControlsTest, DefaultsAndChosenItemsStayWithinTheItems) {
  Owned<TListBox> list(Construct<TListBox>(nullptr));
  Owned<TComboBox> combo(Construct<TComboBox>(nullptr));
  Owned<TMemo> memo(Construct<TMemo>(nullptr));
  EXPECT_EQ(list->BoundsRect(), (TRect{0, 0, 121, 97}));
  EXPECT_EQ(combo->BoundsRect(), (TRect{0, 0, 145, 21}));
  EXPECT_EQ(memo->BoundsRect(), (TRect{0, 0, 185, 89}));
  EXPECT_TRUE(list->TabStop() && combo->TabStop() && memo->TabStop());

  list->Items()->Add("a");
  list->Items()->Add("b");
  list->SetItemIndex(1);
  EXPECT_EQ(list->ItemIndex(), 1);
  // With two items, 5 is past the end: the choice is cleared, neither kept at 1 nor moved to the
  // last item.
  list->SetItemIndex(5);
  EXPECT_EQ(list->ItemIndex(), -1);
  list->SetItemIndex(1);
  list->Items()->Delete(1);
  EXPECT_EQ(list->ItemIndex(), -1) << "the chosen item went";

  combo->Items()->Add("Red");
  combo->SetItemIndex(0);
  // Choosing an item also makes its string the combo's text.
  EXPECT_EQ(combo->Text(), "Red");
  combo->SetItemIndex(3);
  EXPECT_EQ(combo->ItemIndex(), -1);

  memo->Lines()->Add("x");
  memo->Lines()->Add("y");
  EXPECT_EQ(memo->Text(), "x\r\ny");
  // A lone LF and a CR LF both end a line, so this text splits into p, q and r.
  memo->SetText("p\nq\r\nr");
  EXPECT_EQ(memo->Lines()->Count(), 3);
  EXPECT_EQ(memo->Lines()->Strings(2), "r");
}

TEST(ListControlsTest, AClickOnAListItemChoosesItAndRaisesOnClick) {
  Owned<TListBox> list(Construct<TListBox>(nullptr));
  for (const char* item : {"a", "b", "c"}) list->Items()->Add(item);
  EventCounter clicks;
  list->OnClick = clicks.Event();
  const int border = list->Ctl3D() ? 2 : 1;
  // Two pixels into the second row. With a border of 2 and items 13 high, y is 17, and (17 - 2) /
  // 13 gives item 1.
  list->MouseDown(mbLeft, TShiftState{ssLeft}, 10, border + list->ItemHeight() + 2);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(clicks.Count, 1);
  // Still inside the box, which is 97 high, but past its three rows; such a press keeps the choice
  // and raises no click.
  list->MouseDown(mbLeft, TShiftState{ssLeft}, 10, 90);  // below the items
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_EQ(clicks.Count, 1);
}

TEST(ListControlsTest, TheChosenItemPaintsHighlightedAndTheComboShowsItsButton) {
  Owned<TListBox> list(Construct<TListBox>(nullptr));
  list->Items()->Add("first");
  list->Items()->Add("second");
  list->SetItemIndex(1);
  TBitmap picture;
  PaintControlTree(list.get(), &picture);
  const int border = list->Ctl3D() ? 2 : 1;
  // Sampled near the right edge, clear of the short strings, so the highlight must fill the row
  // and not just lie behind the text.
  EXPECT_EQ(picture.PixelColor(list->Width() - border - 2, border + list->ItemHeight() + 1), Rgb(clHighlight));
  EXPECT_EQ(picture.PixelColor(list->Width() - border - 2, border + 1), Rgb(clWindow));
  // The first pixel of what would be the fourth row; there are two items, so this is plain
  // background.
  EXPECT_EQ(picture.PixelColor(list->Width() - border - 2, border + 3 * list->ItemHeight()), Rgb(clWindow));

  Owned<TComboBox> combo(Construct<TComboBox>(nullptr));
  PaintControlTree(combo.get(), &picture);
  // On a combo 145 wide, x is 140 here, on the button, and 115 in the next check, in the field
  // left of it.
  EXPECT_EQ(picture.PixelColor(combo->Width() - 5, 4), Rgb(clBtnFace));
  EXPECT_EQ(picture.PixelColor(combo->Width() - 30, 4), Rgb(clWindow));

  Owned<TMemo> memo(Construct<TMemo>(nullptr));
  PaintControlTree(memo.get(), &picture);
  // Three pixels in from each side leaves out the frame, so any ink found is text.
  const TRect before = InkBounds(picture, TRect{3, 3, memo->Width() - 3, memo->Height() - 3}, Rgb(clWindow));
  EXPECT_TRUE(IsRectEmpty(before));
  memo->Lines()->Add("Hello");
  memo->Lines()->Add("World");
  PaintControlTree(memo.get(), &picture);
  const TRect after = InkBounds(picture, TRect{3, 3, memo->Width() - 3, memo->Height() - 3}, Rgb(clWindow));
  // One line's ink is no taller than its text extent, so a greater height means that the second
  // line was painted below the first.
  EXPECT_GT(after.Bottom - after.Top, TextExtentIn(memo->Font(), "Hello").cy) << "two lines of text";
}

}  // namespace
