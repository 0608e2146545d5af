// List views: the report's header and rows painted, the other view styles'
// lines of items, a click and the keys selecting, the scroll bars, and the
// events that tell of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComCtrls.h"
#include "Support.h"

namespace {

struct SelectProbe : TObject {
  std::vector<std::string> log;
  void Selected(TObject*, TListItem* item, bool selected) {
    log.push_back((selected ? "+" : "-") + item->Caption());
  }
};

class ListViewTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    view = Add<TListView>("View", form.get(), TRect{10, 10, 260, 160});
    view->SetViewStyle(vsReport);
    for (const char* caption : {"Name", "Size"}) view->Columns()->Add()->SetCaption(caption);
    view->Columns()->Items(0)->SetWidth(100);
    for (int i = 0; i < 20; ++i) {
      TListItem* item = view->Items()->Add();
      item->SetCaption("item" + std::to_string(i));
      item->SubItems()->Add(std::to_string(i * 10));
    }
    view->OnSelectItem = MakeEvent<TLVSelectItemEvent, &SelectProbe::Selected>(&probe);
  }
  TPoint RowPoint(int row, int x) const { return TPoint{x, view->HeaderHeight() + row * view->RowHeight() + 2}; }

  TListView* view = nullptr;
  SelectProbe probe;
};

TEST_F(ListViewTest, AClickSelectsTheItemUnderTheMouseOnlyOnItsCaptionUnlessRowSelect) {
  Click(view, RowPoint(2, 5));
  EXPECT_EQ(view->ItemIndex(), 2);
  EXPECT_TRUE(view->Focused());
  Click(view, RowPoint(3, 140));
  EXPECT_EQ(view->ItemIndex(), 2) << "the second column is not the item";
  view->SetRowSelect(true);
  Click(view, RowPoint(3, 140));
  EXPECT_EQ(view->ItemIndex(), 3);
  EXPECT_EQ(probe.log, (std::vector<std::string>{"+item2", "-item2", "+item3"}));
  // Beyond the columns nothing is hit.
  EXPECT_EQ(view->GetItemAt(view->ClientWidth() - 2, RowPoint(3, 0).Y), nullptr);
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndScrollItIntoView) {
  view->SetFocus();
  Key(VK_DOWN);
  EXPECT_EQ(view->ItemIndex(), 0);
  Key(VK_DOWN);
  Key(VK_DOWN);
  Key(VK_UP);
  EXPECT_EQ(view->ItemIndex(), 1);
  Key(VK_END);
  EXPECT_EQ(view->ItemIndex(), 19);
  EXPECT_EQ(view->TopIndex(), 20 - view->VisibleRowCount());
  Key(VK_HOME);
  EXPECT_EQ(view->TopIndex(), 0);
  Key(VK_NEXT);
  EXPECT_EQ(view->ItemIndex(), view->VisibleRowCount() - 1);
  // Once the items end before the selected one, none is selected.
  const int chosen = view->ItemIndex();
  while (view->Items()->Count() > chosen) view->Items()->Delete(view->Items()->Count() - 1);
  EXPECT_EQ(view->ItemIndex(), -1);
  EXPECT_EQ(view->Selected(), nullptr);
}

TEST_F(ListViewTest, RowsThatDoNotFitShowAScrollBarThatTheMouseAndTheWheelWork) {
  ASSERT_LT(view->VisibleRowCount(), 20);
  EXPECT_EQ(view->ClientWidth(), 250 - 4 - ScrollBarSize) << "the bar takes its room";
  const int bar = view->ClientWidth() + ScrollBarSize / 2;
  // The down arrow at the bottom steps a row; the track below the thumb a page.
  Click(view, TPoint{bar, view->ClientHeight() - 3});
  EXPECT_EQ(view->TopIndex(), 1);
  Click(view, TPoint{bar, view->ClientHeight() - ScrollBarSize - 3});
  EXPECT_EQ(view->TopIndex(), 1 + view->VisibleRowCount());
  TWindowMessage wheel;
  wheel.Kind = TMessageKind::MouseWheel;
  wheel.Point = ClientToWindow(view, TPoint{40, 40}, form.get());
  wheel.WheelDelta = 120;
  DispatchMessage(form.get(), wheel);
  EXPECT_EQ(view->TopIndex(), 1 + view->VisibleRowCount() - 3);
  EXPECT_EQ(view->ItemIndex(), -1) << "scrolling selects nothing";
  // The rows start at the top shown.
  EXPECT_EQ(view->GetItemAt(5, RowPoint(0, 5).Y), view->Items()->Items(view->TopIndex()));

  TBitmap picture;
  Paint(view, picture);
  const TPoint offset = view->ClientOffset();
  // The up arrow's raised edge where the rows end, the rows' colour left of it.
  EXPECT_EQ(picture.PixelColor(offset.X + view->ClientWidth(), offset.Y), Rgb(cl3DLight));
  EXPECT_EQ(picture.PixelColor(offset.X + view->ClientWidth() - 1, offset.Y + view->ClientHeight() - 2), Rgb(clWindow));

  // Fewer rows than a page: no bar, back at the top.
  while (view->Items()->Count() > 2) view->Items()->Delete(2);
  EXPECT_EQ(view->ClientWidth(), 250 - 4);
  EXPECT_EQ(view->TopIndex(), 0);
}

// Each view style lays the items out in lines: icons and small icons
// across, the list downwards; a click on an item selects it, its caption
// shows highlighted, and the arrows step along and across the lines.
TEST_F(ListViewTest, IconSmallIconAndListLayTheItemsOutAndSelectThem) {
  struct Case {
    TViewStyle style;
    bool down;   // the second item below the first
    Word along;  // the key that steps to the next item
  };
  for (const Case c : {Case{vsIcon, false, VK_RIGHT}, Case{vsSmallIcon, false, VK_RIGHT}, Case{vsList, true, VK_DOWN}}) {
    SCOPED_TRACE(int(c.style));
    view->SetViewStyle(c.style);
    view->SetItemIndex(-1);
    EXPECT_EQ(view->HeaderHeight(), 0);
    const TRect first = view->ItemRect(0, false), second = view->ItemRect(1, false);
    if (c.down) {
      EXPECT_EQ(second.Left, first.Left);
      EXPECT_GT(second.Top, first.Top);
    } else {
      EXPECT_EQ(second.Top, first.Top);
      EXPECT_GT(second.Left, first.Left);
    }
    Click(view, CenterPoint(view->ItemRect(4, true)));
    EXPECT_EQ(view->ItemIndex(), 4);
    TBitmap picture;
    Paint(view, picture);
    const TPoint offset = view->ClientOffset();
    const TRect caption = view->ItemRect(4, true), other = view->ItemRect(3, true);
    EXPECT_EQ(picture.PixelColor(offset.X + caption.Left + 1, offset.Y + caption.Top + 2), Rgb(clHighlight));
    EXPECT_EQ(picture.PixelColor(offset.X + other.Left + 1, offset.Y + other.Top + 2), Rgb(clWindow));
    Key(c.along);
    EXPECT_EQ(view->ItemIndex(), 5);
    Key(c.down ? VK_RIGHT : VK_DOWN);  // a line further
    EXPECT_GT(view->ItemIndex(), 6) << "across the lines";
    const TRect chosen = view->ItemRect(view->ItemIndex(), false);
    EXPECT_EQ(c.down ? chosen.Top : chosen.Left, c.down ? view->ItemRect(5, false).Top : view->ItemRect(5, false).Left)
        << "the same place in the next line";
  }
}

// The list scrolls across by columns, the icons down by lines.
TEST_F(ListViewTest, TheListScrollsAcrossByColumnsAndTheIconsDownByLines) {
  for (int i = 20; i < 60; ++i) view->Items()->Add()->SetCaption("item" + std::to_string(i));
  view->SetViewStyle(vsList);
  EXPECT_EQ(view->ClientHeight(), 150 - 4 - ScrollBarSize) << "a horizontal bar";
  EXPECT_EQ(view->ClientWidth(), 250 - 4);
  const int perColumn = view->ClientHeight() / view->RowHeight();
  Click(view, TPoint{view->ClientWidth() - 4, view->ClientHeight() + ScrollBarSize / 2});  // the right arrow
  EXPECT_EQ(view->TopIndex(), perColumn);
  EXPECT_EQ(view->GetItemAt(3, 3), view->Items()->Items(perColumn)) << "the next column shows first";
  Key(VK_HOME);
  EXPECT_EQ(view->TopIndex(), 0);

  view->SetViewStyle(vsIcon);
  EXPECT_EQ(view->ClientWidth(), 250 - 4 - ScrollBarSize) << "a vertical bar";
  const int perLine = view->ClientWidth() / view->ItemRect(0, false).Width();
  TWindowMessage wheel;
  wheel.Kind = TMessageKind::MouseWheel;
  wheel.Point = ClientToWindow(view, TPoint{40, 40}, form.get());
  wheel.WheelDelta = -120;
  DispatchMessage(form.get(), wheel);
  EXPECT_GT(view->TopIndex(), 0);
  EXPECT_EQ(view->TopIndex() % perLine, 0) << "whole lines";
}

// Columns wider than the view: the report's horizontal bar scrolls the
// header and the rows across together.
TEST_F(ListViewTest, ColumnsWiderThanTheReportScrollAcrossWithAHorizontalBar) {
  EXPECT_EQ(view->ClientHeight(), 150 - 4) << "no horizontal bar while the columns fit";
  view->Columns()->Items(1)->SetWidth(250);
  ASSERT_EQ(view->ClientHeight(), 150 - 4 - ScrollBarSize);
  Click(view, TPoint{view->ClientWidth() - 4, view->ClientHeight() + ScrollBarSize / 2});
  EXPECT_EQ(view->LeftOffset(), 8);
  TBitmap picture;
  Paint(view, picture);
  const TPoint offset = view->ClientOffset();
  // The second column's header begins where the first ends, moved across.
  EXPECT_EQ(picture.PixelColor(offset.X + 100 - 8, offset.Y + 5), Rgb(clBtnHighlight));
  EXPECT_EQ(picture.PixelColor(offset.X + 100 - 9, offset.Y + 5), Rgb(cl3DDkShadow));
  // The thumb dragged to the end shows the last column's end.
  TWindowMessage m;
  auto mouse = [&](TMessageKind kind, int x) {
    m.Kind = kind;
    m.Point = ClientToWindow(view, TPoint{x, view->ClientHeight() + ScrollBarSize / 2}, form.get());
    DispatchMessage(form.get(), m);
  };
  mouse(TMessageKind::MouseMove, ScrollBarSize + 4);
  mouse(TMessageKind::MouseDown, ScrollBarSize + 4);
  mouse(TMessageKind::MouseMove, view->ClientWidth());
  mouse(TMessageKind::MouseUp, view->ClientWidth());
  EXPECT_EQ(view->LeftOffset(), 350 - view->ClientWidth());
  // With RowSelect a click on the shown part of a row selects it.
  view->SetRowSelect(true);
  Click(view, RowPoint(1, 5));
  EXPECT_EQ(view->ItemIndex(), 1);
  // The columns narrowed to fit: no bar, back at the left.
  view->Columns()->Items(1)->SetWidth(50);
  EXPECT_EQ(view->ClientHeight(), 150 - 4);
  EXPECT_EQ(view->LeftOffset(), 0);
}

TEST_F(ListViewTest, TheReportShowsAHeaderOfButtonsAndTheSelectedRow) {
  view->SetRowSelect(true);
  view->SetItemIndex(1);
  view->SetFocus();
  TBitmap picture;
  Paint(view, picture);
  const TPoint offset = view->ClientOffset();
  // The header: a raised face per column, the first 100 wide.
  EXPECT_EQ(picture.PixelColor(offset.X, offset.Y), Rgb(clBtnHighlight));
  EXPECT_EQ(picture.PixelColor(offset.X + 99, offset.Y + 5), Rgb(cl3DDkShadow));
  EXPECT_EQ(picture.PixelColor(offset.X + 100, offset.Y + 5), Rgb(clBtnHighlight));
  // The second row highlighted across both columns, the first not.
  const int y = offset.Y + view->HeaderHeight() + view->RowHeight() + view->RowHeight() / 2;
  EXPECT_EQ(picture.PixelColor(offset.X + 95, y), Rgb(clHighlight));
  EXPECT_EQ(picture.PixelColor(offset.X + 140, y), Rgb(clHighlight));
  EXPECT_EQ(picture.PixelColor(offset.X + 140, y - view->RowHeight()), Rgb(clWindow));
  // The captions are drawn: ink in the first row's first cell.
  bool ink = false;
  for (int x = offset.X + 2; x < offset.X + 60; ++x)
    ink |= picture.PixelColor(x, y - view->RowHeight()) != Rgb(clWindow);
  EXPECT_TRUE(ink);

  view->SetViewStyle(vsList);
  EXPECT_EQ(view->HeaderHeight(), 0);
}

}  // namespace
