#include <algorithm>

#include "Boxes.h"
#include "Graphics.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

// One frame of a picture: the one-pixel outline `Inset` pixels in from the
// edge, top and left in `Top`, bottom and right in `Bottom` (the top-right
// and bottom-left corners go with the bottom and right edges).
struct Ring {
  int Inset;
  TColor Top, Bottom;
};

struct PaintCase {
  const char* What;
  int Width, Height;
  TBevelCut Outer, Inner;
  int BevelWidth, BorderWidth;
  const char* Caption;
  std::vector<Ring> Rings;
  int FillInset;  // everything this far in or further is the fill
  TBorderStyle Border = bsNone;  // bsSingle: the pictures are of the client area inside the border
};

constexpr TColor Face = clYellow;  // the box's Color in these pictures
constexpr TColor Hi = clBtnHighlight, Sh = clBtnShadow;

TColor ExpectedColour(const PaintCase& c, int x, int y) {
  const int d = std::min({x, y, c.Width - 1 - x, c.Height - 1 - y});
  if (d >= c.FillInset) return ColorToRGB(Face);
  for (const Ring& r : c.Rings) {
    if (r.Inset != d) continue;
    const bool top = (y == d && x < c.Width - 1 - d) || (x == d && y < c.Height - 1 - d);
    return ColorToRGB(top ? r.Top : r.Bottom);
  }
  return clNone;  // the case leaves this ring out
}

Owned<TBox> PaintedBox(const PaintCase& c, TBitmap& bitmap) {
  Owned<TBox> box{Construct<TBox>(nullptr)};
  box->SetBorderStyle(c.Border);  // first: the client size is set inside the border
  box->SetClientWidth(c.Width);
  box->SetClientHeight(c.Height);
  box->SetBevelOuter(c.Outer);
  box->SetBevelInner(c.Inner);
  box->SetBevelWidth(c.BevelWidth);
  box->SetBorderWidth(c.BorderWidth);
  box->SetColor(Face);
  box->SetCaption(c.Caption);
  PaintControlTree(box.get(), &bitmap);
  return box;
}

TEST(BoxPainting, BevelsBorderBandAndFillAndNothingElse) {
  const PaintCase cases[] = {
      {"the published defaults", 30, 20, bvRaised, bvNone, 1, 0, "", {{0, Hi, Sh}}, 1},
      {"no bevels, no border", 30, 20, bvNone, bvNone, 1, 0, "", {}, 0},
      {"lowered, border 2, raised", 100, 50, bvLowered, bvRaised, 1, 2, "",
       {{0, Sh, Hi}, {1, Face, Face}, {2, Face, Face}, {3, Hi, Sh}}, 4},
      {"space draws as raised", 30, 20, bvSpace, bvNone, 1, 0, "", {{0, Hi, Sh}}, 1},
      {"wide bevels", 40, 30, bvRaised, bvLowered, 2, 0, "", {{0, Hi, Sh}, {1, Hi, Sh}, {2, Sh, Hi}, {3, Sh, Hi}}, 4},
      {"a caption is not drawn", 120, 40, bvNone, bvNone, 1, 0, "Caption", {}, 0},
      {"a border band wider than 2", 40, 30, bvRaised, bvRaised, 1, 3, "",
       {{0, Hi, Sh}, {1, Face, Face}, {2, Face, Face}, {3, Face, Face}, {4, Hi, Sh}}, 5},
      {"a single border: the client area is painted", 30, 20, bvRaised, bvLowered, 1, 0, "",
       {{0, Hi, Sh}, {1, Sh, Hi}}, 2, bsSingle},
  };
  for (const PaintCase& c : cases) {
    TBitmap bitmap;
    Owned<TBox> box = PaintedBox(c, bitmap);
    const TPoint at = box->ClientOffset();
    ASSERT_EQ(bitmap.Width(), c.Width + (c.Border == bsSingle ? 2 * at.X : 0)) << c.What;
    ASSERT_EQ(bitmap.Height(), c.Height + (c.Border == bsSingle ? 2 * at.Y : 0)) << c.What;
    if (c.Border == bsSingle) {
      EXPECT_GT(at.X, 0) << c.What;
    }
    int wrong = 0;
    for (int y = 0; y < c.Height; ++y)
      for (int x = 0; x < c.Width; ++x)
        if (bitmap.PixelColor(at.X + x, at.Y + y) != ExpectedColour(c, x, y) && ++wrong <= 5)
          ADD_FAILURE() << c.What << ": pixel (" << x << "," << y << ") is " << std::hex
                        << bitmap.PixelColor(at.X + x, at.Y + y) << ", expected " << ExpectedColour(c, x, y);
    EXPECT_EQ(wrong, 0) << c.What;
  }
}

TEST(BoxPainting, LeavesTheCanvasWithAClearBrushAndTheBoxFont) {
  Owned<TBox> box{Construct<TBox>(nullptr)};
  box->SetBounds(0, 0, 40, 30);
  box->Font()->SetName("DejaVu Serif");
  box->Font()->SetSize(15);
  box->Font()->SetColor(clMaroon);
  ASSERT_NE(box->Canvas()->Brush()->Style(), bsClear);
  ASSERT_FALSE(box->Canvas()->Font()->IsEqual(box->Font()));

  TBitmap bitmap;
  PaintControlTree(box.get(), &bitmap);
  EXPECT_EQ(box->Canvas()->Brush()->Style(), bsClear);
  EXPECT_TRUE(box->Canvas()->Font()->IsEqual(box->Font()));
}

// The other two containers paint exactly as the platform controls they wrap.
template <class Container, class Platform>
void ExpectSamePixels(const char* caption) {
  Owned<Container> container{Construct<Container>(nullptr)};
  Owned<Platform> platform{Construct<Platform>(nullptr)};
  for (TControl* c : {static_cast<TControl*>(container.get()), static_cast<TControl*>(platform.get())}) {
    c->SetBounds(0, 0, 90, 60);
    c->SetCaption(caption);
  }
  TBitmap expected, actual;
  PaintControlTree(platform.get(), &expected);
  PaintControlTree(container.get(), &actual);
  int differing = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 90; ++x) differing += actual.PixelColor(x, y) != expected.PixelColor(x, y);
  EXPECT_EQ(differing, 0) << Container::StaticClass()->Name;
}

TEST(ContainerPainting, GroupAndScrollContainersPaintAsTheirPlatformControls) {
  ExpectSamePixels<TControlGroupBox, TGroupBox>("Group");
  ExpectSamePixels<TControlScrollBox, TScrollBox>("");
}

}  // namespace
