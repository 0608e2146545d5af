// Page controls: the pages they hold, choosing one by a click on its tab,
// by Ctrl+Tab from inside and by the arrows, and the picture of the tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ComCtrls.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

struct PageProbe : TObject {
  std::vector<std::string> log;
  bool allow = true;
  void Changing(TObject*, bool& allowChange) {
    log.push_back("changing");
    allowChange = allow;
  }
  void Changed(TObject* sender) { log.push_back("change " + static_cast<TPageControl*>(sender)->ActivePage()->Name()); }
};

class PageControlTest : public FormFixture {
 protected:
  void SetUp() override {
    FormFixture::SetUp();
    pages = Add<TPageControl>("Pages", form.get(), TRect{10, 10, 300, 200});
    for (const char* name : {"One", "Two", "Three"}) {
      TTabSheet* sheet = Construct<TTabSheet>(form.get());
      sheet->SetName(name);
      sheet->SetCaption(name);
      sheet->SetPageControl(pages);
    }
    edit = Add<TEdit>("Edit", pages->Pages(0), TRect{8, 8, 100, 29});
    pages->OnChanging = MakeEvent<TTabChangingEvent, &PageProbe::Changing>(&probe);
    pages->OnChange = MakeEvent<TNotifyEvent, &PageProbe::Changed>(&probe);
  }
  TPoint TabCentre(int tab) const { return CenterPoint(pages->TabRect(tab)); }

  TPageControl* pages = nullptr;
  TEdit* edit = nullptr;
  PageProbe probe;
};

TEST_F(PageControlTest, TheFirstPageShowsAndOnlyTheActivePageIsVisible) {
  EXPECT_EQ(pages->ActivePageIndex(), 0);
  EXPECT_TRUE(pages->Pages(0)->Visible());
  EXPECT_FALSE(pages->Pages(1)->Visible());
  EXPECT_FALSE(pages->Pages(2)->Visible());
  pages->SetActivePage(pages->Pages(2));
  EXPECT_FALSE(pages->Pages(0)->Visible());
  EXPECT_TRUE(pages->Pages(2)->Visible());
  EXPECT_TRUE(probe.log.empty()) << "a program's choice raises no events";
  EXPECT_THROW(pages->Pages(3), EListError);
}

TEST_F(PageControlTest, AClickOnATabChoosesItsPageAndOnChangingMayRefuse) {
  Click(pages, TabCentre(1));
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(probe.log, (std::vector<std::string>{"changing", "change Two"}));
  EXPECT_TRUE(pages->Focused());

  probe.allow = false;
  Click(pages, TabCentre(2));
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  // Off the tabs nothing changes.
  probe.allow = true;
  Click(pages, TPoint{250, 10});
  EXPECT_EQ(pages->ActivePageIndex(), 1);
}

TEST_F(PageControlTest, CtrlTabFromAControlOnAPageTurnsThePagesRoundAndTheArrowsOnTheTabs) {
  edit->SetFocus();
  Key(VK_TAB, TShiftState{ssCtrl});
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  Key(VK_TAB, TShiftState{ssCtrl, ssShift});
  Key(VK_TAB, TShiftState{ssCtrl, ssShift});
  EXPECT_EQ(pages->ActivePageIndex(), 2) << "backwards past the first comes the last";
  // Pages whose tabs are hidden are passed over.
  pages->Pages(0)->SetTabVisible(false);
  pages->SetFocus();
  Key(VK_RIGHT);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  Key(VK_LEFT);
  EXPECT_EQ(pages->ActivePageIndex(), 2);
  // Ctrl+Tab outside the page control is Tab's business.
  TEdit* outside = Add<TEdit>("Outside", form.get(), TRect{310, 10, 390, 31});
  outside->SetTabStop(true);
  outside->SetFocus();
  Key(VK_TAB, TShiftState{ssCtrl});
  EXPECT_EQ(pages->ActivePageIndex(), 2);
}

TEST_F(PageControlTest, RemovingTheActivePageShowsTheNextAndPagesMove) {
  pages->SetActivePage(pages->Pages(1));
  TTabSheet* two = pages->Pages(1);
  two->Free();
  ASSERT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->ActivePage()->Name(), "Three");
  EXPECT_TRUE(pages->ActivePage()->Visible());
  pages->Pages(1)->SetPageIndex(0);
  EXPECT_EQ(pages->Pages(0)->Name(), "Three");
  EXPECT_EQ(pages->ActivePage()->TabIndex(), 0);
  // A sheet moved elsewhere is a page no more.
  TTabSheet* one = pages->Pages(1);
  one->SetParent(form.get());
  EXPECT_EQ(pages->PageCount(), 1);
  EXPECT_EQ(one->PageControl(), nullptr);
}

TEST_F(PageControlTest, TheActiveTabStandsTallerAndOnlyTheActivePageIsPainted) {
  // A red panel on the second page must not show while the first is active.
  TPanel* red = Add<TPanel>("Red", pages->Pages(1), TRect{0, 0, 50, 50});
  red->SetColor(clRed);
  TBitmap picture;
  Paint(pages, picture);
  const TRect display = pages->DisplayRect();
  EXPECT_NE(picture.PixelColor(display.Left + 10, display.Top + 10), Rgb(clRed));
  const TRect active = pages->TabRect(0), other = pages->TabRect(1);
  // The active tab's top edge is two pixels above the others'.
  EXPECT_EQ(picture.PixelColor(CenterPoint(active).X, active.Top - 2), Rgb(clBtnHighlight));
  EXPECT_EQ(picture.PixelColor(CenterPoint(other).X, other.Top), Rgb(clBtnHighlight));
  EXPECT_NE(picture.PixelColor(CenterPoint(other).X, other.Top - 2), Rgb(clBtnHighlight));
  // The active tab opens onto its page: no frame line under it, one under the others.
  const int frameTop = active.Bottom;
  EXPECT_EQ(picture.PixelColor(CenterPoint(active).X, frameTop), Rgb(clBtnFace));
  EXPECT_EQ(picture.PixelColor(CenterPoint(other).X, frameTop), Rgb(clBtnHighlight));

  pages->SetActivePage(pages->Pages(1));
  Paint(pages, picture);
  EXPECT_EQ(picture.PixelColor(display.Left + 10, display.Top + 10), Rgb(clRed));
}

// Where the tabs stand: along the side TabPosition names, the pages beside
// them, each tab open to the pages and its caption turned on the left and
// the right.
TEST_F(PageControlTest, TabsStandOnTheSideTabPositionNamesAndAreClickedThere) {
  struct Case {
    TTabPosition position;
    bool across;  // the tabs run left to right
  };
  for (const Case c : {Case{tpTop, true}, Case{tpBottom, true}, Case{tpLeft, false}, Case{tpRight, false}}) {
    SCOPED_TRACE(int(c.position));
    pages->SetTabPosition(c.position);
    pages->SetActivePage(pages->Pages(0));
    const TRect first = pages->TabRect(0), second = pages->TabRect(1), display = pages->DisplayRect();
    const int w = pages->Width(), h = pages->Height();
    switch (c.position) {
      case tpTop: EXPECT_EQ(first.Top, 2); EXPECT_GE(display.Top, first.Bottom); break;
      case tpBottom: EXPECT_EQ(first.Bottom, h - 2); EXPECT_LE(display.Bottom, first.Top); break;
      case tpLeft: EXPECT_EQ(first.Left, 2); EXPECT_GE(display.Left, first.Right); break;
      case tpRight: EXPECT_EQ(first.Right, w - 2); EXPECT_LE(display.Right, first.Left); break;
    }
    EXPECT_EQ(c.across ? second.Left : second.Top, c.across ? first.Right : first.Bottom) << "side by side";
    EXPECT_EQ(pages->Pages(0)->BoundsRect(), display);

    TBitmap picture;
    Paint(pages, picture);
    // The second tab's caption: wider than tall across, taller than wide along the sides.
    TRect ink{w, h, 0, 0};
    TRect inside = second;
    InflateRect(inside, -3, -3);
    for (int y = inside.Top; y < inside.Bottom; ++y)
      for (int x = inside.Left; x < inside.Right; ++x)
        if (picture.PixelColor(x, y) != Rgb(clBtnFace))
          ink = TRect{std::min(ink.Left, x), std::min(ink.Top, y), std::max(ink.Right, x + 1), std::max(ink.Bottom, y + 1)};
    ASSERT_LT(ink.Left, ink.Right) << "no caption";
    EXPECT_EQ(ink.Width() > ink.Height(), c.across);
    // The frame's edge shows beside the second tab and not beside the active first.
    auto edgeBeside = [&](const TRect& tab) {
      const TPoint m = CenterPoint(tab);
      switch (c.position) {
        case tpTop: return picture.PixelColor(m.X, tab.Bottom);
        case tpBottom: return picture.PixelColor(m.X, tab.Top - 1);
        case tpLeft: return picture.PixelColor(tab.Right, m.Y);
        default: return picture.PixelColor(tab.Left - 1, m.Y);
      }
    };
    EXPECT_EQ(edgeBeside(first), Rgb(clBtnFace));
    EXPECT_NE(edgeBeside(second), Rgb(clBtnFace));

    Click(pages, TabCentre(2));
    EXPECT_EQ(pages->ActivePage(), pages->Pages(2));
  }
}

// With MultiLine the tabs that do not fit wrap into rows; the active tab's
// row stands next to the pages.
TEST_F(PageControlTest, MultiLineTabsWrapAndTheActiveRowComesNextToThePages) {
  pages->SetWidth(100);
  const int oneRow = pages->DisplayRect().Top;
  pages->SetMultiLine(true);
  const TRect first = pages->TabRect(0), third = pages->TabRect(2);
  ASSERT_NE(first.Top, third.Top) << "the third tab wraps";
  EXPECT_EQ(pages->DisplayRect().Top, oneRow + first.Height());
  EXPECT_GT(first.Top, third.Top) << "the active first tab's row is next to the pages";
  Click(pages, TabCentre(2));
  EXPECT_EQ(pages->ActivePage(), pages->Pages(2));
  EXPECT_GT(pages->TabRect(2).Top, pages->TabRect(0).Top) << "its row came forward";
  EXPECT_EQ(pages->Pages(2)->BoundsRect(), pages->DisplayRect());
}

TEST_F(PageControlTest, ThePagesAreWrittenInPageOrderWithTheActivePage) {
  pages->Pages(2)->SetPageIndex(0);
  pages->SetActivePage(pages->Pages(1));
  const std::string layout = ObjectBinaryToText(WriteLayout(form.get()));
  const auto three = layout.find("object Three"), one = layout.find("object One"), two = layout.find("object Two");
  ASSERT_NE(three, std::string::npos);
  EXPECT_LT(three, one);
  EXPECT_LT(one, two);
  EXPECT_NE(layout.find("ActivePage = One"), std::string::npos) << layout;
  // A sheet's bounds and visibility belong to its page control.
  const std::string sheet = layout.substr(three, layout.find("end", three) - three);
  EXPECT_EQ(sheet.find("Width"), std::string::npos) << sheet;
  EXPECT_EQ(sheet.find("Visible"), std::string::npos) << sheet;
}

}  // namespace
