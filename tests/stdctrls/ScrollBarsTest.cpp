// Scroll bars: the bar's parts and what a press, a drag and the wheel ask
// for; the scroll bar control; the window scroll bars of scrolling controls,
// worked through window messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComCtrls.h"
#include "FormInput.h"
#include "ObjectText.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

// A vertical bar 16 wide and 116 high: arrows of 16, a track of 84.
TScrollBarTrack VerticalBar(int min, int max, int page, int position) {
  TScrollBarTrack bar(sbVertical);
  bar.SetRange(min, max, page);
  bar.SetPosition(position);
  bar.SetSmallChange(2);
  return bar;
}
const TRect BarArea{0, 0, 16, 116};

TEST(ScrollBarTrackTest, TheThumbShowsThePageAndThePositionOnTheTrack) {
  struct Case {
    int min, max, page, position;
    TRect thumb;
  };
  const Case cases[] = {
      {0, 99, 25, 0, {0, 16, 16, 37}},     // a quarter of the track at its start
      {0, 99, 25, 75, {0, 79, 16, 100}},   // the last page: at the track's end
      {0, 99, 0, 50, {0, 50, 16, 66}},     // no pages: a square thumb half way
      {10, 20, 0, 20, {0, 84, 16, 100}},   // a range that starts above 0
      {0, 999, 1, 0, {0, 16, 16, 24}},     // a tiny page keeps a thumb of 8
      {0, 99, 100, 0, {}},                 // all of it shows: nothing to scroll
  };
  for (const Case& c : cases) {
    const TScrollBarTrack bar = VerticalBar(c.min, c.max, c.page, c.position);
    const auto parts = bar.PartsIn(BarArea);
    EXPECT_EQ(parts.LineUp, (TRect{0, 0, 16, 16}));
    EXPECT_EQ(parts.LineDown, (TRect{0, 100, 16, 116}));
    EXPECT_EQ(parts.Thumb, c.thumb) << c.min << ".." << c.max << " page " << c.page << " at " << c.position;
  }
}

TEST(ScrollBarTrackTest, APressStepsALineOrAPageAndStaysInTheRange) {
  struct Case {
    int position;
    TPoint at;
    TScrollCode code;
    int asked;
  };
  const Case cases[] = {
      {10, {8, 8}, scLineUp, 8},      {10, {8, 108}, scLineDown, 12}, {1, {8, 8}, scLineUp, 0},
      {40, {8, 20}, scPageUp, 15},    {40, {8, 95}, scPageDown, 65},  {70, {8, 99}, scPageDown, 75},
  };
  for (const Case& c : cases) {
    TScrollBarTrack bar = VerticalBar(0, 99, 25, c.position);
    TScrollCode code = scEndScroll;
    int asked = -1;
    ASSERT_TRUE(bar.Press(BarArea, c.at, code, asked)) << c.at.Y;
    EXPECT_EQ(code, c.code) << c.at.Y;
    EXPECT_EQ(asked, c.asked) << c.at.Y;
    EXPECT_EQ(bar.Position(), c.position) << "the owner takes the position";
  }
}

TEST(ScrollBarTrackTest, TheThumbHeldFollowsThePointerAlongTheTrack) {
  TScrollBarTrack bar = VerticalBar(0, 99, 25, 0);
  TScrollCode code = scEndScroll;
  int asked = -1;
  EXPECT_FALSE(bar.Press(BarArea, TPoint{8, 20}, code, asked)) << "catching the thumb moves nothing";
  ASSERT_TRUE(bar.ThumbHeld());
  ASSERT_TRUE(bar.Drag(BarArea, TPoint{8, 20 + 21}, asked));
  EXPECT_EQ(asked, 25);  // a third of the room the thumb travels
  ASSERT_TRUE(bar.Drag(BarArea, TPoint{30, 500}, asked));
  EXPECT_EQ(asked, 75);
  ASSERT_TRUE(bar.Drag(BarArea, TPoint{8, -40}, asked));
  EXPECT_EQ(asked, 0);
  bar.Release();
  EXPECT_FALSE(bar.Drag(BarArea, TPoint{8, 60}, asked));
}

TEST(ScrollBarTrackTest, TheWheelMovesThreeLinesANotch) {
  const TScrollBarTrack bar = VerticalBar(0, 99, 25, 40);
  EXPECT_EQ(bar.WheelPosition(-120), 46);
  EXPECT_EQ(bar.WheelPosition(240), 28);
  EXPECT_EQ(bar.WheelPosition(-1200), 75);
}

// ---------------------------------------------------------------------------
// Through window messages on a form

struct ScrollLog : TObject {
  std::vector<std::string> Entries;
  void Scrolled(TObject*, TScrollCode code, int& position) {
    Entries.push_back(Format("%d@%d", {int(code), position}));
  }
  void Clicked(TObject*) { Entries.push_back("click"); }
};

class ScrollBarsInFormTest : public FormInputTest {
 protected:
  ScrollLog log;
};

TEST_F(ScrollBarsInFormTest, AScrollBarMovesByItsArrowsTrackThumbKeysAndWheel) {
  auto* bar = Construct<TScrollBar>(form.get());
  bar->SetParent(form.get());
  bar->SetBounds(10, 10, 200, 16);  // arrows of 16, a track of 168 and a thumb of 16
  bar->SetLargeChange(10);
  bar->OnScroll = MakeEvent<TScrollEvent, &ScrollLog::Scrolled>(&log);

  Click(bar, TPoint{192, 8});
  EXPECT_EQ(bar->Position(), 1);
  Click(bar, TPoint{150, 8});  // the track right of the thumb
  EXPECT_EQ(bar->Position(), 11);
  EXPECT_EQ(log.Entries, (std::vector<std::string>{"1@1", "8@1", "3@11", "8@11"}));

  log.Entries.clear();
  const int thumb = 16 + 152 * 11 / 100;  // where the thumb starts
  Press(bar, TPoint{thumb + 4, 8});
  Mouse(TMessageKind::MouseMove, bar, TPoint{thumb + 4 + 76, 30});  // half the room further on
  EXPECT_EQ(bar->Position(), 61);
  Mouse(TMessageKind::MouseUp, bar, TPoint{thumb + 80, 30});
  EXPECT_EQ(log.Entries, (std::vector<std::string>{"5@61", "4@61", "8@61"}));

  bar->SetFocus();
  Key(VK_END);
  EXPECT_EQ(bar->Position(), 100);
  Key(VK_PRIOR);
  EXPECT_EQ(bar->Position(), 90);
  Mouse(TMessageKind::MouseWheel, bar, TPoint{50, 8}, 120);
  EXPECT_EQ(bar->Position(), 87);
}

TEST_F(ScrollBarsInFormTest, AScrollBoxScrollsItsChildrenByItsBarsWithoutAClick) {
  auto* box = Construct<TScrollBox>(form.get());
  box->SetParent(form.get());
  box->SetBounds(0, 0, 104, 84);  // a client area of 100 by 80 inside the border
  box->OnClick = MakeEvent<TNotifyEvent, &ScrollLog::Clicked>(&log);
  auto* child = Construct<TPanel>(form.get());
  child->SetParent(box);
  child->SetBounds(0, 0, 50, 200);
  ASSERT_TRUE(box->VertScrollBar()->IsScrollBarVisible());
  ASSERT_EQ(box->ClientWidth(), 84);

  Click(box, TPoint{92, 76});  // the down arrow, right of the client area
  EXPECT_EQ(box->VertScrollBar()->Position(), 8);
  EXPECT_EQ(child->Top(), -8);
  Click(box, TPoint{92, 50});  // the track below the thumb
  EXPECT_EQ(box->VertScrollBar()->Position(), 88);

  Press(box, TPoint{92, 16 + 48 * 88 / 120 + 2});
  Mouse(TMessageKind::MouseMove, box, TPoint{92, 0});
  EXPECT_EQ(box->VertScrollBar()->Position(), 0);
  Mouse(TMessageKind::MouseUp, box, TPoint{92, 0});
  EXPECT_EQ(child->Top(), 0);

  Mouse(TMessageKind::MouseWheel, child, TPoint{10, 10}, -120);  // over the child, handled by the box
  EXPECT_EQ(box->VertScrollBar()->Position(), 24);
  EXPECT_TRUE(log.Entries.empty()) << "a press on a bar is no click";
}

TEST_F(ScrollBarsInFormTest, AChildScrolledUnderABarLeavesTheBarItsPresses) {
  auto* box = Construct<TScrollBox>(form.get());
  box->SetParent(form.get());
  box->SetBorderStyle(bsNone);
  box->SetBounds(0, 0, 100, 80);
  auto* wide = Construct<TButton>(form.get());
  wide->SetParent(box);
  wide->SetBounds(0, 0, 300, 200);  // reaches under both bars
  wide->OnClick = MakeEvent<TNotifyEvent, &ScrollLog::Clicked>(&log);
  Click(box, TPoint{92, 56});
  EXPECT_GT(box->VertScrollBar()->Position(), 0);
  EXPECT_TRUE(log.Entries.empty());
}

// ---------------------------------------------------------------------------
// Painting

TEST(ScrollBarPaintTest, AScrollBarShowsArrowsAThumbWhereThePositionIsAndADottedTrack) {
  Owned<TScrollBar> bar(Construct<TScrollBar>(nullptr));
  bar->SetBounds(0, 0, 200, 16);
  bar->SetPosition(50);
  TBitmap bitmap;
  PaintControlTree(bar.get(), &bitmap);
  EXPECT_EQ(bitmap.PixelColor(8, 8), Rgb(clBtnText)) << "the left arrow's glyph";
  EXPECT_EQ(bitmap.PixelColor(191, 8), Rgb(clBtnText)) << "the right arrow's glyph";
  const int thumb = 16 + 152 / 2;
  EXPECT_EQ(bitmap.PixelColor(thumb + 8, 8), Rgb(clBtnFace));
  EXPECT_EQ(bitmap.PixelColor(thumb + 15, 8), Rgb(cl3DDkShadow)) << "the thumb's raised edge";
  EXPECT_NE(bitmap.PixelColor(30, 8), bitmap.PixelColor(31, 8)) << "the track is dotted";

  bar->SetEnabled(false);
  PaintControlTree(bar.get(), &bitmap);
  EXPECT_EQ(bitmap.PixelColor(8, 8), Rgb(clGrayText));
  EXPECT_NE(bitmap.PixelColor(thumb + 15, 8), Rgb(cl3DDkShadow)) << "no thumb while disabled";
}

// ---------------------------------------------------------------------------
// Stored properties

TEST(ScrollBarStoredTest, AVerticalBarReadsAndWritesItsRangeAndRefusesAMaxBelowMin) {
  constexpr const char* layout = R"(object Host: TPanel
  Left = 0
  Top = 0
  Width = 200
  Height = 200
  TabOrder = 0
  object Bar: TScrollBar
    Left = 10
    Top = 10
    Width = 16
    Height = 121
    Kind = sbVertical
    LargeChange = 20
    Max = 500
    Min = 100
    PageSize = 50
    Position = 300
    TabOrder = 0
  end
end
)";
  TStringStream input(ObjectTextToBinary(layout));
  Owned<TComponent> root(input.ReadComponent(nullptr));
  auto* bar = DynCast<TScrollBar>(root->FindComponent("Bar"));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Kind(), sbVertical);
  EXPECT_EQ(bar->BoundsRect(), (TRect{10, 10, 26, 131}));
  EXPECT_EQ(bar->Position(), 300);
  TStringStream output;
  output.WriteComponent(root.get());
  EXPECT_EQ(ObjectBinaryToText(output.DataString()), layout);

  EXPECT_THROW(bar->SetMin(600), EInvalidOperation);
  bar->SetPosition(900);
  EXPECT_EQ(bar->Position(), 451) << "the last page";
}

}  // namespace

// ---------------------------------------------------------------------------
// List boxes, memos and trees

namespace {

class ScrollingListsTest : public FormInputTest {};

TEST_F(ScrollingListsTest, AListBoxOfMoreItemsThanFitScrollsByItsBarAndTheWheel) {
  auto* list = Add<TListBox>("List", form.get(), TRect{10, 10, 131, 107});  // seven rows inside the border
  for (int i = 0; i < 20; ++i) list->Items()->Add(Format("Item %d", {i}));
  EventCounter clicks;
  list->OnClick = clicks.Event();
  const TPoint firstRow{20, 8};
  EXPECT_EQ(list->ItemAtPos(firstRow), 0);
  Mouse(TMessageKind::MouseWheel, list, firstRow, -120);
  EXPECT_EQ(list->TopIndex(), 3);
  EXPECT_EQ(list->ItemAtPos(firstRow), 3);
  Click(list, TPoint{111, 87});  // the down arrow
  EXPECT_EQ(list->TopIndex(), 4);
  Click(list, TPoint{111, 60});  // the track below the thumb: a page
  EXPECT_EQ(list->TopIndex(), 11);
  EXPECT_EQ(list->ItemAtPos(TPoint{111, 20}), -1) << "the bar holds no item";
  EXPECT_EQ(clicks.Count, 0);
  Click(list, firstRow);
  EXPECT_EQ(list->ItemIndex(), 11);
}

// The text areas of two memos' pictures, inside their borders and beside
// their bars, hold the same pixels.
bool SameTextAreas(TMemo* a, TMemo* b) {
  TBitmap pictures[2];
  PaintControlTree(a, &pictures[0]);
  PaintControlTree(b, &pictures[1]);
  for (int y = 2; y < a->Height() - 2; ++y)
    for (int x = 2; x < a->Width() - 2 - ScrollBarSize; ++x)
      if (pictures[0].PixelColor(x, y) != pictures[1].PixelColor(x, y)) return false;
  return true;
}

TEST_F(ScrollingListsTest, AMemoScrolledARowShowsWhatAMemoWithoutItsFirstLineShows) {
  auto* memo = Add<TMemo>("Memo", form.get(), TRect{10, 10, 195, 99});
  auto* shorter = Add<TMemo>("Shorter", form.get(), TRect{200, 10, 385, 99});
  for (TMemo* m : {memo, shorter}) m->SetScrollBars(ssVertical);
  for (int i = 0; i < 30; ++i) memo->Lines()->Add(Format("Line %d", {i}));
  for (int i = 1; i < 30; ++i) shorter->Lines()->Add(Format("Line %d", {i}));
  ASSERT_FALSE(SameTextAreas(memo, shorter));
  Click(memo, TPoint{memo->Width() - 2 - 8, memo->Height() - 2 - 8});  // the down arrow
  EXPECT_TRUE(SameTextAreas(memo, shorter));
}

TEST_F(ScrollingListsTest, ATreeScrollsByTheWheelAndItsThumb) {
  auto* tree = Add<TTreeView>("Tree", form.get(), TRect{10, 10, 131, 107});
  for (int i = 0; i < 40; ++i) tree->Items()->Add(nullptr, Format("Node %d", {i}));
  const int x = tree->ClientWidth() + 8;
  Drag(tree, TPoint{x, 16 + 3}, TPoint{x, 200});  // the thumb, from the top to the end
  const int last = 40 - tree->RowsPerPage();
  EXPECT_EQ(tree->TopItem(), tree->Items()->Item(last));
  Mouse(TMessageKind::MouseWheel, tree, TPoint{20, 20}, 120);
  EXPECT_EQ(tree->TopItem(), tree->Items()->Item(last - 3));
}

}  // namespace
