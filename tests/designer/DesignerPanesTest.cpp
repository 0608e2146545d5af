// The designer's window around the surface, headless through window
// messages: the palette's speed buttons and their icons, the hints, the
// splitters between the panes, the root's own grab handles, and where a
// drop would go.
#include <gtest/gtest.h>

#include "Buttons.h"
#include "DesignEditors.h"
#include "DesignSurface.h"
#include "DesignerWindow.h"
#include "ExtCtrls.h"
#include "Messages.h"
#include "ObjectTree.h"
#include "PackageLoad.h"
#include "PaletteIcons.h"
#include "PaletteView.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

bool SamePixels(const TBitmap& a, const TBitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.PixelColor(x, y) != b.PixelColor(x, y)) return false;
  return true;
}

// The icon of a class that no module gives one: forms are not on the palette.
const TBitmap& DefaultIcon() {
  static TBitmap icon;
  static const bool loaded = (LoadPaletteIcon(TForm::StaticClass(), &icon), true);
  (void)loaded;
  return icon;
}

class DesignerPanes : public DesignerWindowTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    OpenWindow();
  }
  void OpenWindow() {
    window_.reset();
    window_ = std::make_unique<TDesignerWindow>(*designer_, Palette(), [](const TFormDesigner&) {});
  }

  TPoint InWindow(const TControl* control, TPoint p) const { return ClientToWindow(control, p, window_->Form()); }
  TPoint RootHandle(THandle h) const {
    return InWindow(window_->Surface(), Centre(window_->Surface()->RootHandleRect(h)));
  }
  // As the timers see a pause of the pointer.
  static void RestThePointer() {
    const auto now = TTimerClock::now();
    FireDueTimers(now);
    FireDueTimers(now + std::chrono::milliseconds(HintPause + 10));
  }
  // The form's panes, and the side panel's.
  TControl* Pane(const char* name) const {
    TComponent* side = window_->Form()->FindComponent("SidePanel");
    TComponent* found = window_->Form()->FindComponent(name);
    return DynCast<TControl>(found ? found : side ? side->FindComponent(name) : nullptr);
  }
};

// Each class has a button of its page with its name as hint and a 24×24
// icon of its own; the chosen one stays down, the arrow while none is.
TEST_F(DesignerPanes, EachClassHasAButtonWithItsOwnIconAndTheChoiceStaysDown) {
  TPaletteView* palette = window_->PaletteView();
  const TBitmap& fallback = DefaultIcon();
  std::vector<const TBitmap*> seen;
  for (const TPaletteEntry& entry : Palette().Entries()) {
    ClickAt(InWindow(palette, Centre(palette->TabRect(entry.Page))));
    ASSERT_EQ(palette->Page(), entry.Page);
    TSpeedButton* button = palette->ItemButton(entry.ComponentClass->Name);
    ASSERT_NE(button, nullptr) << entry.ComponentClass->Name;
    EXPECT_EQ(button->Hint(), entry.ComponentClass->Name);
    EXPECT_TRUE(button->ShowHint());
    EXPECT_EQ(button->Glyph()->Width(), 24);
    EXPECT_EQ(button->Glyph()->Height(), 24);
    EXPECT_FALSE(SamePixels(*button->Glyph(), fallback)) << entry.ComponentClass->Name << " shows the default icon";
    for (const TBitmap* other : seen)
      EXPECT_FALSE(SamePixels(*button->Glyph(), *other)) << entry.ComponentClass->Name << " shares an icon";
    seen.push_back(button->Glyph());
  }

  ClickAt(InWindow(palette, Centre(palette->TabRect("Standard"))));
  TSpeedButton* edit = palette->ItemButton("TEdit");
  ClickAt(InWindow(palette, Centre(palette->ItemRect("TEdit"))));
  EXPECT_EQ(designer_->PaletteChoice(), TEdit::StaticClass());
  EXPECT_TRUE(edit->Down());
  EXPECT_FALSE(palette->ArrowButton()->Down());
  EXPECT_EQ(FocusedControl(), window_->Surface()) << "the keys stay with the surface";

  // The arrow: nothing to drop.
  ClickAt(InWindow(palette->ArrowButton(), Centre(palette->ArrowButton()->ClientRect())));
  EXPECT_EQ(designer_->PaletteChoice(), nullptr);
  EXPECT_FALSE(edit->Down());
  EXPECT_TRUE(palette->ArrowButton()->Down());

  // A drop takes the choice: the arrow goes down again.
  ClickAt(InWindow(palette, Centre(palette->ItemRect("TEdit"))));
  ClickAt(OnSurface(16, 16));
  EXPECT_NE(Find("Edit1"), nullptr);
  EXPECT_FALSE(edit->Down());
  EXPECT_TRUE(palette->ArrowButton()->Down());
}

// A package's class shows the bitmap the package names after it; one it
// gives none shows the default.
TEST_F(DesignerPanes, APackagesClassShowsTheBitmapNamedAfterItElseTheDefault) {
#ifndef KALBRIN_ADDRESS_PACKAGE
  GTEST_SKIP() << "the example package is not part of this build";
#else
  PackageLoad package(KALBRIN_ADDRESS_PACKAGE);
  TClass noteGroup = GetClass("TNoteGroup"), addressBox = GetClass("TAddressBox");
  ASSERT_NE(noteGroup, nullptr);
  ASSERT_NE(addressBox, nullptr);
  TBitmap own, expected, other;
  LoadPaletteIcon(noteGroup, &own);
  expected.LoadFromFile(KALBRIN_EXAMPLES "/TNoteGroup.bmp");
  EXPECT_TRUE(SamePixels(own, expected));
  LoadPaletteIcon(addressBox, &other);
  EXPECT_TRUE(SamePixels(other, DefaultIcon()));
  EXPECT_FALSE(SamePixels(own, DefaultIcon()));
#endif
}

// Resting over a button shows its hint beside the pointer; a press takes it away.
TEST_F(DesignerPanes, RestingOverAButtonShowsItsHintUntilAPress) {
  TPaletteView* palette = window_->PaletteView();
  const TPoint over = InWindow(palette, Centre(palette->ItemRect("TButton")));
  Send(TMessageKind::MouseMove, over);
  const auto now = TTimerClock::now();
  FireDueTimers(now);
  FireDueTimers(now + std::chrono::milliseconds(HintPause - 10));
  EXPECT_EQ(ShownHint(), nullptr) << "not before the pause";
  FireDueTimers(now + std::chrono::milliseconds(HintPause + 10));
  ASSERT_NE(ShownHint(), nullptr);
  EXPECT_EQ(ShownHint()->Text(), "TButton");
  const TPoint screen = window_->Form()->ClientToScreen(over);
  EXPECT_GT(ShownHint()->Top(), screen.Y) << "below the pointer";

  ClickAt(over);
  EXPECT_EQ(ShownHint(), nullptr);
  EXPECT_EQ(designer_->PaletteChoice(), TButton::StaticClass()) << "the press still chose the button";

  // Another control restarts the wait; one without a hint shows none.
  Send(TMessageKind::MouseMove, InWindow(palette, Centre(palette->ItemRect("TLabel"))));
  RestThePointer();
  ASSERT_NE(ShownHint(), nullptr);
  EXPECT_EQ(ShownHint()->Text(), "TLabel");
  Send(TMessageKind::MouseMove, OnSurface(100, 100));
  EXPECT_EQ(ShownHint(), nullptr);
  RestThePointer();
  EXPECT_EQ(ShownHint(), nullptr);
}

// Dragged, a splitter gives one pane what it takes from the other.
TEST_F(DesignerPanes, TheSplittersResizeThePanesBesideThem) {
  struct Case {
    const char* Splitter;
    const char* Grown;
    const char* Shrunk;
    TPoint By;
  };
  for (const Case& c : {Case{"SideSplitter", "SidePanel", "SurfaceBox", {60, 0}},
                        Case{"SideSplitter", "SidePanel", "SurfaceBox", {-40, 0}},
                        Case{"TreeSplitter", "ObjectTree", "Inspector", {0, 50}}}) {
    TControl *splitter = Pane(c.Splitter), *grown = Pane(c.Grown), *shrunk = Pane(c.Shrunk);
    ASSERT_TRUE(splitter && grown && shrunk) << c.Splitter;
    const bool across = c.By.X != 0;
    auto size = [&](const TControl* pane) { return across ? pane->Width() : pane->Height(); };
    const int grownBefore = size(grown), shrunkBefore = size(shrunk), move = across ? c.By.X : c.By.Y;
    const TPoint from = InWindow(splitter, Centre(splitter->ClientRect()));
    DragFromTo(from, TPoint{from.X + c.By.X, from.Y + c.By.Y});
    EXPECT_EQ(size(grown), grownBefore + move) << c.Splitter;
    EXPECT_EQ(size(shrunk), shrunkBefore - move) << c.Splitter;
  }
}

// The root alone selected has handles on its right and bottom; dragged by
// one it takes the new size as one change, saved as the layout keeps it.
TEST_F(DesignerPanes, TheRootIsResizedByItsOwnHandles) {
  struct Case {
    const char* Unit;
    const char* Layout;
    const char* Saved;    // the size as saved after the drag
    const char* Unsaved;  // what the save does not add
  };
  const Case cases[] = {
      {nullptr, nullptr, "  Width = 360\n  Height = 264\n", "ClientWidth"},
      {"unit Unit1;\n\ninterface\n\ntype\n  TForm1 = class(TForm)\n  end;\n\nimplementation\n\nend.\n",
       "object Form1: TForm1\n  AutoScroll = False\n  ClientWidth = 300\n  ClientHeight = 200\nend\n", "  ClientWidth = 340\n  ClientHeight = 224\n",
       "  Width ="},
  };
  for (const Case& c : cases) {
    if (c.Unit) {
      window_.reset();
      designer_ = std::make_unique<TFormDesigner>(TForm::StaticClass(), TCustomModule::StaticClass(),
                                                  TUnitSource(c.Unit).Declaration(), c.Layout);
      OpenWindow();
    }
    const std::string before = designer_->LayoutText();
    auto* root = DynCast<TControl>(designer_->Root());
    const int width = root->Width(), height = root->Height();
    const TPoint corner = RootHandle(THandle::BottomRight);
    EXPECT_EQ(PixelAt(corner), clBlack) << "the root's handle shows";
    EXPECT_EQ(window_->Surface()->RootHandleRect(THandle::TopLeft), TRect{}) << "the root does not move";
    DragFromTo(corner, TPoint{corner.X + 40, corner.Y + 24});
    root = DynCast<TControl>(designer_->Root());
    EXPECT_EQ(root->Width(), width + 40);
    EXPECT_EQ(root->Height(), height + 24);
    const std::string saved = designer_->LayoutText();
    EXPECT_NE(saved.find(c.Saved), std::string::npos) << saved;
    EXPECT_EQ(saved.find(c.Unsaved), std::string::npos) << saved;
    EXPECT_EQ(window_->Surface()->Width(), root->Width() + 2 * TDesignSurface::Margin) << "the surface follows";

    // The right handle only widens; one change, undone whole.
    const TPoint right = RootHandle(THandle::Right);
    DragFromTo(right, TPoint{right.X - 16, right.Y + 30});
    EXPECT_EQ(DynCast<TControl>(designer_->Root())->Width(), width + 24);
    EXPECT_EQ(DynCast<TControl>(designer_->Root())->Height(), height + 24);
    designer_->Undo();
    designer_->Undo();
    EXPECT_EQ(designer_->LayoutText(), before);
  }

  // Never smaller than its frame and a grid step; a control selected, the
  // root shows no handles of its own.
  auto* root = DynCast<TControl>(designer_->Root());
  const int frameWidth = root->Width() - root->ClientWidth(), frameHeight = root->Height() - root->ClientHeight();
  const TPoint corner = RootHandle(THandle::BottomRight);
  DragFromTo(corner, TPoint{corner.X - 2000, corner.Y - 2000});
  root = DynCast<TControl>(designer_->Root());
  EXPECT_EQ(root->Width(), frameWidth + DesignGrid);
  EXPECT_EQ(root->Height(), frameHeight + DesignGrid);
  DropAt("TButton", 0, 0);
  EXPECT_EQ(window_->Surface()->RootHandleRect(THandle::BottomRight), TRect{});
}

// With a class chosen, the pointer frames the container a drop would go
// into and marks the grid point it would start at.
TEST_F(DesignerPanes, HoverShowsWhereADropWouldGo) {
  DropAt("TPanel", 80, 80);
  designer_->Select(designer_->Root());
  window_->Surface()->ShowChanges();
  auto* panel = ControlNamed("Panel1");
  ASSERT_NE(panel, nullptr);
  const TRect onPanel = designer_->SurfaceRect(panel);
  const TPoint panelCorner = OnSurface(onPanel.Left, onPanel.Top), rootCorner = OnSurface(0, 0);
  const TColor panelBefore = PixelAt(panelCorner), rootBefore = PixelAt(rootCorner);

  Send(TMessageKind::MouseMove, OnSurface(onPanel.Left + 11, onPanel.Top + 13));
  EXPECT_EQ(PixelAt(panelCorner), panelBefore) << "no class chosen, no mark";

  window_->PaletteView()->ChooseItem("TButton");
  Send(TMessageKind::MouseMove, OnSurface(onPanel.Left + 11, onPanel.Top + 13));
  EXPECT_EQ(PixelAt(panelCorner), ColorToRGB(clHighlight)) << "the panel takes the drop";
  EXPECT_EQ(PixelAt(rootCorner), rootBefore);
  const TPoint grid = SnappedToGrid(TPoint{onPanel.Left + 11, onPanel.Top + 13});
  EXPECT_EQ(PixelAt(OnSurface(grid.X + 3, grid.Y)), ColorToRGB(clHighlight)) << "the grid point";
  EXPECT_EQ(grid, (TPoint{onPanel.Left + 8, onPanel.Top + 16}));

  Send(TMessageKind::MouseMove, OnSurface(16, 200));
  EXPECT_EQ(PixelAt(rootCorner), ColorToRGB(clHighlight)) << "off the panel the root takes it";
  EXPECT_EQ(PixelAt(panelCorner), panelBefore);

  ClickAt(OnSurface(16, 200));
  EXPECT_NE(Find("Button1"), nullptr);
  EXPECT_EQ(PixelAt(rootCorner), rootBefore) << "dropped: the mark goes";
}

// The mark follows the pointer only while it is over the surface: onto
// another pane, or out of the window, it goes.
TEST_F(DesignerPanes, TheHoverMarkGoesWhenThePointerLeavesTheSurface) {
  designer_->Select(designer_->Root());
  window_->Surface()->ShowChanges();
  const TPoint rootCorner = OnSurface(0, 0);
  const TColor rootBefore = PixelAt(rootCorner);
  window_->PaletteView()->ChooseItem("TButton");
  const TPoint paletteCentre = InWindow(window_->PaletteView(), Centre(window_->PaletteView()->ClientRect()));
  for (TMessageKind away : {TMessageKind::MouseMove, TMessageKind::MouseLeave}) {
    Send(TMessageKind::MouseMove, OnSurface(16, 200));
    ASSERT_EQ(PixelAt(rootCorner), ColorToRGB(clHighlight));
    Send(away, paletteCentre);
    EXPECT_EQ(PixelAt(rootCorner), rootBefore) << (away == TMessageKind::MouseLeave ? "out of the window" : "onto the palette");
  }
}

}  // namespace
