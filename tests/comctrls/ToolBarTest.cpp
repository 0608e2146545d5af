// Tool bars: buttons placed in rows, check buttons and their groups, and
// the buttons' pictures.
#include <gtest/gtest.h>

#include <vector>

#include "ComCtrls.h"
#include "Support.h"

namespace {

struct ClickCount : TObject {
  int clicks = 0;
  void Clicked(TObject*) { ++clicks; }
};

class ToolBarTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    // The base SetUp has to run first, because the bar is created with the form it makes.
    bar = Add<TToolBar>("Bar", form.get(), TRect{0, 0, 400, 29});
  }
  TToolButton* Button(const char* name, TToolButtonStyle style = tbsButton) {
    TToolButton* b = Construct<TToolButton>(form.get());
    b->SetName(name);
    b->SetStyle(style);
    // The parent comes last, so a button joins the bar with its name and style already set. The
    // form owns it, and the order of these calls is the order in the row.
    b->SetParent(bar);
    return b;
  }
  std::vector<TRect> Bounds() const {
    std::vector<TRect> out;
    for (int i = 0; i < bar->ButtonCount(); ++i) out.push_back(bar->Buttons(i)->BoundsRect());
    return out;
  }

  TToolBar* bar = nullptr;
};

TEST_F(ToolBarTest, ButtonsStandInARowAndWrapWhenTheBarIsFull) {
  EXPECT_EQ(bar->Align(), alTop);
  Button("A");
  Button("Gap", tbsSeparator);
  Button("B");
  // Buttons are 23 wide and 22 high and the separator is 8 wide, which gives 0 to 23, 23 to 31 and
  // 31 to 54.
  EXPECT_EQ(Bounds(), (std::vector<TRect>{{0, 2, 23, 24}, {23, 2, 31, 24}, {31, 2, 54, 24}}));
  // The top edge lies outside the client area.
  EXPECT_EQ(bar->ClientOffset(), (TPoint{0, 2}));
  bar->SetAlign(alNone);
  // The third button would end at 54, past the width of 50, so it opens a second row at 2 + 22 =
  // 24.
  bar->SetWidth(50);
  EXPECT_EQ(Bounds()[2], (TRect{0, 24, 23, 46}));
  bar->SetWidth(400);
  // Wrap ends the row after the button that carries it, so the separator starts the next row.
  bar->Buttons(0)->SetWrap(true);
  EXPECT_EQ(Bounds()[1], (TRect{0, 24, 8, 46}));
  // The separator keeps its width of 8 while B takes the new one and runs from 8 to 38.
  bar->SetButtonWidth(30);
  EXPECT_EQ(Bounds()[2], (TRect{8, 24, 38, 46}));
  // A button moved by hand goes back into its row.
  bar->Buttons(0)->SetLeft(200);
  EXPECT_EQ(bar->Buttons(0)->Left(), 0);
}

TEST_F(ToolBarTest, CheckButtonsStayDownAndGroupedOnesReleaseEachOther) {
  TToolButton* bold = Button("Bold", tbsCheck);
  TToolButton* left = Button("Left", tbsCheck);
  TToolButton* right = Button("Right", tbsCheck);
  Button("Gap", tbsSeparator);
  TToolButton* apart = Button("Apart", tbsCheck);
  for (TToolButton* b : {left, right, apart}) b->SetGrouped(true);
  ClickCount count;
  bold->OnClick = MakeEvent<TNotifyEvent, &ClickCount::Clicked>(&count);

  Click(bold, TPoint{5, 5});
  EXPECT_TRUE(bold->Down());
  Click(bold, TPoint{5, 5});
  EXPECT_FALSE(bold->Down());
  EXPECT_EQ(count.clicks, 2);

  Click(left, TPoint{5, 5});
  Click(apart, TPoint{5, 5});
  EXPECT_TRUE(left->Down());
  EXPECT_TRUE(apart->Down()) << "a separator ends a group";
  Click(right, TPoint{5, 5});
  EXPECT_FALSE(left->Down());
  EXPECT_TRUE(right->Down());
  Click(right, TPoint{5, 5});
  EXPECT_TRUE(right->Down()) << "one of the group stays down";
  // Set on the clicked button alone; the others in its group keep their setting.
  right->SetAllowAllUp(true);
  Click(right, TPoint{5, 5});
  EXPECT_FALSE(right->Down());
}

TEST_F(ToolBarTest, ButtonsArePaintedRaisedUpAndSunkenDown) {
  TToolButton* b = Button("B", tbsCheck);
  TBitmap picture;
  Paint(bar, picture);
  // The picture covers the whole bar, while Left and Top count from its client area. With Top 2
  // and an offset of 2 the button starts at row 4, and its last pixel lies 22 right and 21 down
  // from there.
  const TPoint origin{b->Left() + bar->ClientOffset().X, b->Top() + bar->ClientOffset().Y};
  EXPECT_EQ(picture.PixelColor(origin.X, origin.Y), Rgb(clBtnHighlight));
  EXPECT_EQ(picture.PixelColor(origin.X + 22, origin.Y + 21), Rgb(cl3DDkShadow));
  // The etched edge along the top: shadow over highlight.
  EXPECT_EQ(picture.PixelColor(100, 0), Rgb(clBtnShadow));
  EXPECT_EQ(picture.PixelColor(100, 1), Rgb(clBtnHighlight));
  b->SetDown(true);
  Paint(bar, picture);
  EXPECT_EQ(picture.PixelColor(origin.X, origin.Y), Rgb(clBtnShadow));
  // Down and not held: the checked face.
  EXPECT_NE(picture.PixelColor(origin.X + 10, origin.Y + 10), picture.PixelColor(origin.X + 11, origin.Y + 10));
  bar->SetFlat(true);
  b->SetDown(false);
  Paint(bar, picture);
  EXPECT_EQ(picture.PixelColor(origin.X, origin.Y), Rgb(clBtnFace)) << "a flat button shows no edge at rest";
}

}  // namespace
