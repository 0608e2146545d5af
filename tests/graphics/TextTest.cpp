#include <gtest/gtest.h>

#include "Graphics.h"
#include "PixelGrid.h"

namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeCanvasBitmap(bmp, 120, 40);
    canvas = bmp.Canvas();
    canvas->Brush()->SetStyle(bsClear);
  }
  // The smallest rectangle holding every pixel that is not white.
  TRect InkBounds() const {
    TRect ink;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x)
        if (bmp.PixelColor(x, y) != clWhite) UnionRect(ink, ink, Rect(x, y, x + 1, y + 1));
    return ink;
  }
  int CountPixels(TColor c) const {
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y)
      for (int x = 0; x < bmp.Width(); ++x) n += bmp.PixelColor(x, y) == c;
    return n;
  }
  TBitmap bmp;
  TCanvas* canvas = nullptr;
};

TEST_F(TextTest, DefaultFontMeasuresThirteenPixelsHigh) {
  EXPECT_EQ(canvas->Font()->Name(), "MS Sans Serif");
  EXPECT_EQ(canvas->Font()->Height(), -11);
  EXPECT_EQ(canvas->TextHeight("Tg"), 13);
  EXPECT_GT(canvas->TextWidth("Tg"), 8);
  EXPECT_EQ(canvas->TextWidth(""), 0);
  EXPECT_EQ(canvas->TextExtent("Hello"), (TSize{canvas->TextWidth("Hello"), 13}));
  EXPECT_GT(canvas->TextWidth("Hello world"), canvas->TextWidth("Hello"));
}

TEST_F(TextTest, TextIsDrawnInTheFontColourInsideItsExtent) {
  canvas->Font()->SetColor(clRed);
  canvas->TextOut(10, 5, "Tg");
  TRect ink = InkBounds();
  EXPECT_FALSE(IsRectEmpty(ink));
  TRect cell = Bounds(10, 5, canvas->TextWidth("Tg"), canvas->TextHeight("Tg"));
  TRect inside;
  IntersectRect(inside, ink, cell);
  EXPECT_EQ(inside, ink) << "ink outside the text cell";
  EXPECT_GT(CountPixels(clRed), 3) << "no fully covered pixels";
  // Anti-aliased edges blend red into white: full red, equal green and blue.
  for (int y = ink.Top; y < ink.Bottom; ++y)
    for (int x = ink.Left; x < ink.Right; ++x) {
      TColor c = bmp.PixelColor(x, y);
      EXPECT_EQ(GetRValue(c), 255);
      EXPECT_EQ(GetGValue(c), GetBValue(c));
    }
  EXPECT_EQ(canvas->PenPos(), Point(10 + canvas->TextWidth("Tg"), 5));
}

TEST_F(TextTest, AnOpaqueBrushFillsTheTextCell) {
  canvas->Brush()->SetColor(clYellow);
  canvas->TextOut(3, 4, "ab");
  EXPECT_EQ(InkBounds(), Bounds(3, 4, canvas->TextWidth("ab"), 13));
  EXPECT_EQ(bmp.PixelColor(3, 4), clYellow);
}

TEST_F(TextTest, BoldIsWiderAndUnderlineDrawsALine) {
  const int regular = canvas->TextWidth("Hello");
  canvas->Font()->SetStyle({fsBold});
  EXPECT_GT(canvas->TextWidth("Hello"), regular);
  EXPECT_EQ(canvas->TextHeight("Hello"), 13);

  canvas->Font()->SetStyle({fsUnderline});
  canvas->Font()->SetColor(clBlue);
  canvas->TextOut(0, 0, "__ __");  // spaces carry no ink of their own
  const int width = canvas->TextWidth("__ __");
  bool fullLine = false;
  for (int y = 0; y < 13 && !fullLine; ++y) {
    int n = 0;
    for (int x = 0; x < width; ++x) n += bmp.PixelColor(x, y) == clBlue;
    fullLine = n == width;
  }
  EXPECT_TRUE(fullLine);
}

TEST_F(TextTest, TextRectClipsToItsRectangle) {
  canvas->Font()->SetColor(clBlack);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(clAqua);
  canvas->TextRect(Rect(5, 5, 20, 30), 8, 8, "WWWWWW");
  EXPECT_EQ(InkBounds(), Rect(5, 5, 20, 30));
  EXPECT_EQ(canvas->ClipRect(), Rect(0, 0, 120, 40));  // the clip is given back
}

TEST_F(TextTest, FormattedTextRectMeasuresAlignsAndUnderlinesTheAccelerator) {
  TRect r = Rect(0, 0, 100, 0);
  canvas->TextRect(r, "&File", {tfCalcRect, tfSingleLine});
  EXPECT_EQ(r, Rect(0, 0, canvas->TextWidth("File"), 13));
  r = Rect(0, 0, 30, 0);
  canvas->TextRect(r, "one two three", {tfCalcRect, tfWordBreak});
  EXPECT_EQ(r.Bottom, 3 * 13);

  canvas->Font()->SetColor(clBlack);
  r = Rect(0, 0, 120, 40);
  canvas->TextRect(r, "&&x", {tfCenter, tfVerticalCenter, tfSingleLine});
  const TRect ink = InkBounds();
  const int width = canvas->TextWidth("&x");
  EXPECT_GE(ink.Left, (120 - width) / 2);
  EXPECT_LE(ink.Right, (120 - width) / 2 + width);
  EXPECT_GE(ink.Top, (40 - 13) / 2);
  EXPECT_LE(ink.Bottom, (40 - 13) / 2 + 13);

  MakeCanvasBitmap(bmp, 120, 40);
  canvas->Brush()->SetStyle(bsClear);
  r = Rect(0, 0, 120, 40);
  canvas->TextRect(r, "&F", {tfSingleLine});
  TRect plain = InkBounds();
  MakeCanvasBitmap(bmp, 120, 40);
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(0, 0, "F");
  EXPECT_GT(plain.Bottom, InkBounds().Bottom) << "the accelerator is underlined below the letter";
}

}  // namespace
