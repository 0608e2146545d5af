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
