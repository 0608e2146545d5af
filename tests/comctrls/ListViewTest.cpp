// List views in report style: the header and rows painted, a click and the
// keys selecting, and the events that tell of it.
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
