/*
 * Checks panels, bevels, timers, images, radio groups, shapes and splitters, mostly without a
 * window on screen. The painting tests draw a control tree into a bitmap and compare single
 * pixels, or the bounds of everything that differs from the background. A yellow host marks places
 * a control leaves unpainted. The other tests set properties or send clicks and drags, then read
 * back state and event counts. Expected coordinates follow from default sizes, so a changed
 * default shifts many of them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ExtCtrls.h"
#include "FormInput.h"
#include "Support.h"

namespace {

// Lets a table name colours symbolically; Rgb resolves them only when they are compared with a
// pixel.
struct PixelExpectation {
  int X, Y;
  TColor Color;  // a colour as the controls name it (system colours allowed)
};

// A mismatch does not stop the loop, so one run reports each wrong pixel with its position.
void ExpectPixels(const TBitmap& bitmap, std::initializer_list<PixelExpectation> pixels) {
  for (const PixelExpectation& p : pixels)
    EXPECT_EQ(bitmap.PixelColor(p.X, p.Y), Rgb(p.Color)) << "at (" << p.X << "," << p.Y << ")";
}

// ---------------------------------------------------------------------------
// Panels

TEST(PanelTest, DefaultsPaintARaisedBevelAroundTheFill) {
  // The default size is asserted first because the coordinates below depend on it: 185 x 41 puts
  // the last column at 184 and the last row at 40.
  Owned<TPanel> panel(Construct<TPanel>(nullptr));
  ASSERT_EQ(panel->Width(), 185);
  ASSERT_EQ(panel->Height(), 41);
  TBitmap bitmap;
  PaintControlTree(panel.get(), &bitmap);
  ExpectPixels(bitmap, {
                           {0, 0, clBtnHighlight},
                           {90, 0, clBtnHighlight},
                           {0, 20, clBtnHighlight},
                           {184, 20, clBtnShadow},
                           {90, 40, clBtnShadow},
                           {184, 0, clBtnShadow},  // the corners belong to the bottom-right colour
                           {0, 40, clBtnShadow},
                           {1, 1, clBtnFace},
                           {183, 39, clBtnFace},
                           {90, 20, clBtnFace},
                       });
}

// From the outside in, on 100 x 50: the outer bevel takes pixel 0, the border band 1 and 2, the
// inner bevel 3, and the fill starts at 4. At the far corner the same layers end at (99, 49), (97,
// 47) and (96, 46).
TEST(PanelTest, OuterBevelBorderBandAndInnerBevelNestInsideEachOther) {
  Owned<TPanel> panel(Construct<TPanel>(nullptr));
  panel->SetBounds(0, 0, 100, 50);
  panel->SetColor(clYellow);
  panel->SetBevelOuter(bvLowered);
  panel->SetBorderWidth(2);
  panel->SetBevelInner(bvRaised);
  TBitmap bitmap;
  PaintControlTree(panel.get(), &bitmap);
  ExpectPixels(bitmap, {
                           {0, 0, clBtnShadow},       // outer, lowered
                           {99, 49, clBtnHighlight},
                           {1, 1, clYellow},          // the border band
                           {2, 25, clYellow},
                           {97, 47, clYellow},
                           {3, 3, clBtnHighlight},    // inner, raised
                           {96, 46, clBtnShadow},
                           {4, 4, clYellow},          // the fill
                           {50, 25, clYellow},
                       });
}

TEST(PanelTest, SpaceBevelDrawsLikeRaised) {
  Owned<TPanel> panel(Construct<TPanel>(nullptr));
  panel->SetBevelOuter(bvSpace);
  TBitmap bitmap;
  PaintControlTree(panel.get(), &bitmap);
  ExpectPixels(bitmap, {{0, 0, clBtnHighlight}, {184, 40, clBtnShadow}});
}

TEST(PanelTest, CaptionIsCentred) {
  Owned<TPanel> panel(Construct<TPanel>(nullptr));
  panel->SetCaption("Caption");
  TBitmap bitmap;
  PaintControlTree(panel.get(), &bitmap);
  // The search area leaves out the one pixel bevel, which would otherwise count as ink.
  const TRect ink = InkBounds(bitmap, TRect{1, 1, 184, 40}, Rgb(clBtnFace));
  ASSERT_FALSE(IsRectEmpty(ink));
  const TSize text = TextExtentIn(panel->Font(), "Caption");
  EXPECT_LE(ink.Right - ink.Left, text.cx);
  // The middle of a 185 x 41 panel is (92.5, 20.5). The tolerances allow for glyphs that do not
  // fill their text cell evenly.
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 92.5, 2.0);
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 20.5, 3.0);

  panel->SetAlignment(taLeftJustify);
  PaintControlTree(panel.get(), &bitmap);
  EXPECT_LE(InkBounds(bitmap, TRect{1, 1, 184, 40}, Rgb(clBtnFace)).Left, 3);
}

// The inset is the border width plus one pixel for each bevel: 3 + 1 + 1 = 5 leaves 5 to 180
// across and 5 to 36 down. Dropping the inner bevel makes it 4, and the child must follow without
// being aligned again.
TEST(PanelTest, ChildrenAlignInsideTheBevelsAndTheBorderBand) {
  Owned<TPanel> panel(Construct<TPanel>(nullptr));
  panel->SetBorderWidth(3);
  panel->SetBevelInner(bvLowered);
  TPanel* child = Construct<TPanel>(panel.get());
  child->SetParent(panel.get());
  child->SetAlign(alClient);
  EXPECT_EQ(child->BoundsRect(), (TRect{5, 5, 180, 36}));
  panel->SetBevelInner(bvNone);
  EXPECT_EQ(child->BoundsRect(), (TRect{4, 4, 181, 37}));
}

// The edge takes two pixels on each side, so the client area is 185 - 4 = 181 by 41 - 4 = 37. The
// bitmap includes the edge, which puts the client area's corners at (2, 2) and (182, 38).
TEST(PanelTest, SingleBorderIsAWindowEdgeOutsideTheClientArea) {
  Owned<TPanel> panel(Construct<TPanel>(nullptr));
  panel->SetBorderStyle(bsSingle);
  EXPECT_EQ(panel->ClientRect(), (TRect{0, 0, 181, 37}));
  TBitmap bitmap;
  PaintControlTree(panel.get(), &bitmap);
  ExpectPixels(bitmap, {
                           {0, 0, clBtnShadow},
                           {1, 1, cl3DDkShadow},
                           {184, 40, clBtnHighlight},
                           {2, 2, clBtnHighlight},  // the bevel, at the client area's corner
                           {182, 38, clBtnShadow},
                       });
}

// ---------------------------------------------------------------------------
// Bevels

TEST(BevelTest, EachShapeDrawsInShadowAndHighlight) {
  // Pixels are in host coordinates, which match the bevel's own because it sits at (0, 0). Yellow
  // entries check that a shape draws nothing there.
  struct Case {
    TBevelShape shape;
    TBevelStyle style;
    std::vector<PixelExpectation> pixels;
  };
  const Case cases[] = {
      {bsBox, bsLowered, {{0, 0, clBtnShadow}, {0, 49, clBtnHighlight}, {49, 49, clBtnHighlight}, {25, 25, clYellow}}},
      {bsBox, bsRaised, {{0, 0, clBtnHighlight}, {49, 49, clBtnShadow}, {25, 25, clYellow}}},
      {bsFrame, bsLowered, {{0, 0, clBtnShadow}, {1, 1, clBtnHighlight}, {48, 48, clBtnShadow}, {49, 49, clBtnHighlight},
                            {25, 25, clYellow}}},
      {bsTopLine, bsLowered, {{10, 0, clBtnShadow}, {10, 1, clBtnHighlight}, {10, 2, clYellow}, {10, 49, clYellow}}},
      {bsBottomLine, bsLowered, {{10, 48, clBtnShadow}, {10, 49, clBtnHighlight}, {10, 47, clYellow}, {10, 0, clYellow}}},
      {bsLeftLine, bsRaised, {{0, 10, clBtnHighlight}, {1, 10, clBtnShadow}, {2, 10, clYellow}}},
      {bsRightLine, bsLowered, {{48, 10, clBtnShadow}, {49, 10, clBtnHighlight}, {47, 10, clYellow}}},
      {bsSpacer, bsLowered, {{0, 0, clYellow}, {49, 49, clYellow}}},
  };
  // Each case gets a new host and bevel, so no shape or style carries over. The size assertion
  // guards the table, whose far edge is at 49. The lowered frame, for instance, is two rectangles
  // one pixel apart: shadow from 0 to 48 and highlight from 1 to 49.
  for (const Case& c : cases) {
    SCOPED_TRACE(GetEnumName(TypeInfo(TBevelShape), c.shape) + " " + GetEnumName(TypeInfo(TBevelStyle), c.style));
    Owned<TPanel> host = YellowHost(60, 60);
    TBevel* bevel = Construct<TBevel>(host.get());
    bevel->SetParent(host.get());
    bevel->SetShape(c.shape);
    bevel->SetStyle(c.style);
    ASSERT_EQ(bevel->BoundsRect(), (TRect{0, 0, 50, 50}));
    TBitmap bitmap;
    PaintControlTree(host.get(), &bitmap);
    for (const PixelExpectation& p : c.pixels)
      EXPECT_EQ(bitmap.PixelColor(p.X, p.Y), Rgb(p.Color)) << "at (" << p.X << "," << p.Y << ")";
  }
}

// ---------------------------------------------------------------------------
// Timers

TEST(TimerTest, TickRaisesOnTimerOnlyWhileTheTimerRuns) {
  // Tick is called directly, so nothing waits for the clock. An interval of 0 silences the timer
  // just as Enabled = False does.
  struct Case {
    bool enabled;
    Cardinal interval;
    int expected;
  };
  for (Case c : {Case{true, 1000, 1}, Case{false, 1000, 0}, Case{true, 0, 0}}) {
    Owned<TTimer> timer(Construct<TTimer>(nullptr));
    timer->SetEnabled(c.enabled);
    timer->SetInterval(c.interval);
    EventCounter ticks;
    timer->OnTimer = ticks.Event();
    timer->Tick();
    EXPECT_EQ(ticks.Count, c.expected) << "enabled " << c.enabled << ", interval " << c.interval;
  }
  Owned<TTimer> timer(Construct<TTimer>(nullptr));
  EXPECT_FALSE(timer->HasParent());
}

// ---------------------------------------------------------------------------
// Images

Owned<TBitmap> SolidBitmap(int width, int height, TColor color) {
  // The size must be set before the fill, which needs pixels to paint on. The caller owns the
  // result; in these tests it is a temporary that is gone after the Assign statement, so later
  // checks see what the image kept.
  Owned<TBitmap> bitmap(new TBitmap);
  bitmap->SetSize(width, height);
  bitmap->Canvas()->Brush()->SetColor(color);
  bitmap->Canvas()->FillRect(TRect{0, 0, width, height});
  return bitmap;
}

TEST(ImageTest, AutoSizeTakesTheSizeOfEachNewPicture) {
  Owned<TImage> image(Construct<TImage>(nullptr));
  image->SetAutoSize(true);
  ASSERT_EQ(image->Width(), 105);  // no picture yet: the size stays
  image->Picture()->Bitmap()->Assign(SolidBitmap(30, 20, clRed).get());
  EXPECT_EQ(image->Width(), 30);
  EXPECT_EQ(image->Height(), 20);
  image->Picture()->Bitmap()->Assign(SolidBitmap(166, 229, clRed).get());
  EXPECT_EQ(image->Width(), 166);
  EXPECT_EQ(image->Height(), 229);

  // With AutoSize off the picture leaves the size at 105 x 105; switching it on afterwards applies
  // the size of the picture already there.
  Owned<TImage> fixed(Construct<TImage>(nullptr));
  fixed->Picture()->Bitmap()->Assign(SolidBitmap(30, 20, clRed).get());
  EXPECT_EQ(fixed->Width(), 105);
  EXPECT_EQ(fixed->Height(), 105);
  fixed->SetAutoSize(true);
  EXPECT_EQ(fixed->Width(), 30);
}

// The image is smaller than its host and the picture smaller than the image, so a wrong placement
// shows up in the bounds. Centred, the red square starts at (40 - 10) / 2 = 15 and ends at 25.
TEST(ImageTest, PaintsItsPictureAsPlacedByCenterAndStretch) {
  struct Case {
    const char* name;
    bool center, stretch;
    TRect drawn;  // where the red picture should land in the 40 x 40 image
  };
  const Case cases[] = {
      {"top left", false, false, TRect{0, 0, 10, 10}},
      {"centred", true, false, TRect{15, 15, 25, 25}},
      {"stretched", false, true, TRect{0, 0, 40, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owned<TPanel> host = YellowHost(50, 50);
    TImage* image = Construct<TImage>(host.get());
    image->SetParent(host.get());
    image->SetBounds(0, 0, 40, 40);
    image->SetCenter(c.center);
    image->SetStretch(c.stretch);
    image->Picture()->Bitmap()->Assign(SolidBitmap(10, 10, clRed).get());
    TBitmap bitmap;
    PaintControlTree(host.get(), &bitmap);
    // Whatever is not yellow counts as ink, so this also fails if the image paints the area around
    // its picture.
    EXPECT_EQ(InkBounds(bitmap, TRect{0, 0, 50, 50}, Rgb(clYellow)), c.drawn);
  }
}

// ---------------------------------------------------------------------------
// Radio groups

Owned<TRadioGroup> GroupOf(std::initializer_list<const char*> items) {
  // The group has neither owner nor parent; its buttons come into being from the items alone.
  Owned<TRadioGroup> group(Construct<TRadioGroup>(nullptr));
  for (const char* item : items) group->Items()->Add(item);
  return group;
}

// Looks at each button, not just the expected one, so a second checked button fails too. Passing
// -1 demands that none is checked.
void ExpectChecked(const TRadioGroup& group, int checked) {
  for (int i = 0; i < group.ButtonCount(); ++i)
    EXPECT_EQ(group.Buttons(i)->Checked(), i == checked) << "button " << i;
}

TEST(RadioGroupTest, OneButtonPerItemWithTheItemsText) {
  Owned<TRadioGroup> group = GroupOf({"Create container instance", "Create custom container class"});
  ASSERT_EQ(group->ButtonCount(), 2);
  EXPECT_EQ(group->Buttons(1)->Caption(), "Create custom container class");
  EXPECT_EQ(group->Buttons(0)->Parent(), group.get());
  EXPECT_EQ(group->ItemIndex(), -1);
  ExpectChecked(*group, -1);
  // Index 2 is one past the last button.
  EXPECT_THROW(group->Buttons(2), EListError);

  // Deleting the first item removes its button and moves the other down to index 0.
  group->Items()->Delete(0);
  ASSERT_EQ(group->ButtonCount(), 1);
  EXPECT_EQ(group->Buttons(0)->Caption(), "Create custom container class");
}

// Items run down a column before the next one starts: a and b share the left column, c and d the
// right, so button 2 is level with button 0.
TEST(RadioGroupTest, ButtonsFillTheRoomBelowTheCaptionInColumns) {
  Owned<TRadioGroup> group = GroupOf({"a", "b", "c", "d"});
  group->SetBounds(0, 0, 210, 80);
  group->SetColumns(2);
  const int line = TextExtentIn(group->Font(), "0").cy;
  EXPECT_EQ(group->Buttons(0)->Left(), group->Buttons(1)->Left());
  // Left + Width - 1 is the last pixel column of button 0, so the right column may touch the left
  // one but not overlap it.
  EXPECT_GT(group->Buttons(2)->Left(), group->Buttons(0)->Left() + group->Buttons(0)->Width() - 1);
  EXPECT_EQ(group->Buttons(2)->Top(), group->Buttons(0)->Top());
  EXPECT_GT(group->Buttons(0)->Top(), line);
  for (int i = 0; i < 4; ++i) EXPECT_LE(group->Buttons(i)->BoundsRect().Bottom, 80);
}

// The handler is attached before the index changes, so the final zero covers both selecting and
// clearing in code. Only a click on a button raises the event.
TEST(RadioGroupTest, SettingItemIndexChecksItsButtonWithoutOnClick) {
  Owned<TRadioGroup> group = GroupOf({"a", "b", "c"});
  EventCounter clicks;
  group->OnClick = clicks.Event();
  group->SetItemIndex(1);
  EXPECT_EQ(group->ItemIndex(), 1);
  ExpectChecked(*group, 1);
  group->SetItemIndex(-1);
  ExpectChecked(*group, -1);
  EXPECT_EQ(clicks.Count, 0);
}

// An index past the end becomes the last item (10 becomes 2 of three) and anything below -1
// becomes -1. When the selected last item is deleted the selection moves to the new last one, and
// an empty list leaves -1.
TEST(RadioGroupTest, ItemIndexStaysWithinTheItems) {
  Owned<TRadioGroup> group = GroupOf({"a", "b", "c"});
  group->SetItemIndex(10);
  EXPECT_EQ(group->ItemIndex(), 2);
  group->SetItemIndex(-5);
  EXPECT_EQ(group->ItemIndex(), -1);
  group->SetItemIndex(2);
  group->Items()->Delete(2);
  EXPECT_EQ(group->ItemIndex(), 1);
  ExpectChecked(*group, 1);
  group->Items()->Clear();
  EXPECT_EQ(group->ItemIndex(), -1);
  EXPECT_EQ(group->ButtonCount(), 0);
}

TEST(RadioGroupTest, AClickOnAButtonSelectsItsItemAndRaisesOnClick) {
  Owned<TRadioGroup> group = GroupOf({"a", "b"});
  // Selecting the first item before the handler is attached gives the clicks a known start.
  group->SetItemIndex(0);
  EventCounter clicks;
  group->OnClick = clicks.Event();

  group->Buttons(1)->Click();
  EXPECT_EQ(group->ItemIndex(), 1);
  ExpectChecked(*group, 1);
  EXPECT_EQ(clicks.Count, 1);
  // The group itself is the sender, not the button that was clicked.
  EXPECT_EQ(clicks.LastSender, group.get());

  group->Buttons(1)->Click();
  EXPECT_EQ(clicks.Count, 1) << "the item index did not change";
  group->Buttons(0)->Click();
  EXPECT_EQ(group->ItemIndex(), 0);
  EXPECT_EQ(clicks.Count, 2);
}

// The buttons have the group as their parent, yet GetChildren must not hand them to its callback.
TEST(RadioGroupTest, ButtonsAreNotStreamedAsChildren) {
  Owned<TRadioGroup> group = GroupOf({"a", "b"});
  int delivered = 0;
  group->GetChildren([&](TComponent*) { ++delivered; }, group.get());
  EXPECT_EQ(delivered, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Shapes and splitters

namespace {

TEST(ShapeTest, EachKindFillsWithTheBrushInsideThePenAndTheRoundKindsLeaveTheCorners) {
  struct Case {
    TShapeType shape;
    int width, height;
    // An initializer_list does not own its elements. Braced in place like this, they live as long
    // as the cases array; a Case assigned later or returned from a function would be left pointing
    // at dead elements.
    std::initializer_list<PixelExpectation> pixels;
  };
  // The square in 100 x 50 has sides of 50 and is centred, so its left edge is at (100 - 50) / 2 =
  // 25, with yellow at x = 10. In the 65 x 65 cases 32 is the middle and 64 the last pixel.
  const Case cases[] = {
      {stRectangle, 65, 65, {{0, 0, clBlack}, {32, 32, clRed}, {64, 64, clBlack}}},
      {stCircle, 65, 65, {{1, 1, clYellow}, {32, 32, clRed}, {32, 0, clBlack}}},
      {stSquare, 100, 50, {{10, 25, clYellow}, {25, 25, clBlack}, {50, 25, clRed}}},
      {stRoundRect, 100, 50, {{0, 0, clYellow}, {50, 0, clBlack}, {50, 25, clRed}}},
  };
  for (const Case& c : cases) {
    Owned<TPanel> host = YellowHost(c.width, c.height);
    auto* shape = Construct<TShape>(host.get());
    shape->SetParent(host.get());
    shape->SetBounds(0, 0, c.width, c.height);
    shape->SetShape(c.shape);
    shape->Brush()->SetColor(clRed);
    TBitmap bitmap;
    PaintControlTree(host.get(), &bitmap);
    SCOPED_TRACE(int(c.shape));
    ExpectPixels(bitmap, c.pixels);
  }
}

class SplitterTest : public FormInputTest {
 protected:
  // Lays out side, splitter and rest along one axis. Moving the splitter to `size` after aligning
  // it puts it past the side panel, so that panel is the neighbour it resizes. The bounds use
  // `size` in both directions, so the same code serves alLeft and alTop.
  void Place(TAlign align, int size) {
    side = Add<TPanel>("Side", form.get(), TRect{0, 0, size, size});
    side->SetAlign(align);
    splitter = Add<TSplitter>("Splitter", form.get(), TRect{});
    splitter->SetAlign(align);
    splitter->SetBoundsRect(TRect{size, size, size + 3, size + 3});
    splitter->OnMoved = moved.Event();
    auto* rest = Add<TPanel>("Rest", form.get(), TRect{0, 0, 10, 10});
    rest->SetAlign(alClient);
  }
  // A drag of the splitter from its middle by (dx, dy), in the form's coordinates.
  void DragSplitter(int dx, int dy) {
    // The start is taken from the splitter's present bounds, so successive drags each begin where
    // the last one left it.
    const TPoint from = CenterPoint(splitter->BoundsRect());
    Drag(form.get(), from, TPoint{from.X + dx, from.Y + dy});
  }
  TPanel* side = nullptr;
  TSplitter* splitter = nullptr;
  EventCounter moved;
};

TEST_F(SplitterTest, DraggingResizesTheNeighbourItTouchesWithinMinSize) {
  Place(alLeft, 100);
  // With snapping on, the drag to 20 below could close the panel instead of stopping at the
  // minimum.
  splitter->SetAutoSnap(false);
  ASSERT_EQ(splitter->FindResizeControl(), side);
  DragSplitter(40, 0);
  EXPECT_EQ(side->Width(), 140);
  EXPECT_EQ(splitter->Left(), 140);
  // 140 - 120 would be 20, which is below the minimum of 30.
  DragSplitter(-120, 0);
  EXPECT_EQ(side->Width(), 30) << "MinSize holds";
  DragSplitter(1000, 0);
  // The form is 400 wide; the splitter's 3 and the minimum of 30 for the rest leave 367.
  EXPECT_EQ(side->Width(), 400 - 3 - 30) << "MinSize is left beyond it";
  // Drags cut short by a limit count as moves too.
  EXPECT_EQ(moved.Count, 3);
}

TEST_F(SplitterTest, ATopSplitterResizesDownwardsAndAutoSnapHidesBelowMinSize) {
  Place(alTop, 50);
  splitter->SetAutoSnap(true);
  DragSplitter(0, 30);
  EXPECT_EQ(side->Height(), 80);
  // 80 - 70 leaves 10, below the minimum, so the panel closes completely instead of stopping at
  // 30.
  DragSplitter(0, -70);
  EXPECT_EQ(side->Height(), 0);
}

}  // namespace
