/*
 * Draws on the canvas of a small bitmap and compares the result with a picture made of letters,
 * one string per row and one letter per pixel. Most tests size the bitmap with MakeCanvasBitmap,
 * set pen, brush, origin or clip, draw, and then read the whole picture, so stray pixels show up
 * as well as absent ones. Pen and brush settings carry over from one drawing call to the next
 * within a test.
 */
#include <gtest/gtest.h>

#include "Graphics.h"
#include "PixelGrid.h"

namespace {

using Rows = std::vector<std::string>;

// Every test gets its own `bmp`, which starts without a size, so MakeCanvasBitmap comes before any
// drawing.
class CanvasTest : public ::testing::Test {
 protected:
  // W white, T the top colour (red), B the bottom colour (blue), K black.
  Rows Picture() const { return PixelRows(bmp, {{clWhite, '.'}, {clRed, 'T'}, {clBlue, 'B'}, {clBlack, 'K'}}); }
  TCanvas* Canvas() { return bmp.Canvas(); }
  TBitmap bmp;
};

TEST_F(CanvasTest, FillRectCoversLeftTopUpToButNotIncludingRightBottom) {
  MakeCanvasBitmap(bmp, 5, 4);
  Canvas()->Brush()->SetColor(clRed);
  // Columns 1 to 3 and rows 1 to 2: right 4 and bottom 3 are the first ones left out.
  Canvas()->FillRect(Rect(1, 1, 4, 3));
  EXPECT_EQ(Picture(), (Rows{".....", ".TTT.", ".TTT.", "....."}));
}

TEST_F(CanvasTest, ClearBrushFillsNothing) {
  MakeCanvasBitmap(bmp, 3, 3);
  Canvas()->Brush()->SetColor(clRed);
  Canvas()->Brush()->SetStyle(bsClear);
  // Had this filled anything, the centre pixel below would be red.
  Canvas()->FillRect(Rect(0, 0, 3, 3));
  Canvas()->Rectangle(0, 0, 3, 3);  // the outline only
  EXPECT_EQ(Picture(), (Rows{"KKK", "K.K", "KKK"}));
}

TEST_F(CanvasTest, OriginMovesAndClipLimitsDrawing) {
  MakeCanvasBitmap(bmp, 6, 4);
  TCanvas* c = Canvas();
  {
    // Origin and clip return to their old values at the end of this block, which the checks after
    // it rely on.
    TCanvasStateSaver saved(c);
    c->SetOrigin({2, 1});
    // Clip coordinates count from the current origin, so the origin has to be set first.
    c->SetClipRect(Rect(0, 0, 3, 2));  // device (2,1)-(5,3)
    EXPECT_EQ(c->ClipRect(), Rect(0, 0, 3, 2));
    c->Brush()->SetColor(clRed);
    c->FillRect(Rect(-5, -5, 10, 10));
    c->SetPixels(-1, 0, clBlue);  // outside the clip: ignored
    EXPECT_EQ(c->Pixels(0, 0), clRed);
    // Device pixel (1, 1) lies on the bitmap but outside the clip, and reading it gives -1 too.
    EXPECT_EQ(c->Pixels(-1, 0), -1);
  }
  EXPECT_EQ(Picture(), (Rows{"......", "..TTT.", "..TTT.", "......"}));
  EXPECT_EQ(c->Origin(), Point(0, 0));
  EXPECT_EQ(c->ClipRect(), Rect(0, 0, 6, 4));
}

TEST_F(CanvasTest, IntersectClipRectNarrowsTheClip) {
  MakeCanvasBitmap(bmp, 6, 1);
  TCanvas* c = Canvas();
  c->SetClipRect(Rect(1, 0, 5, 1));
  // Columns 1 to 4 and 3 to 8 have only 3 and 4 in common; the clip can shrink here but not grow.
  c->IntersectClipRect(Rect(3, 0, 9, 1));
  c->Brush()->SetColor(clRed);
  c->FillRect(Rect(0, 0, 6, 1));
  EXPECT_EQ(Picture(), (Rows{"...TT."}));
}

TEST_F(CanvasTest, Frame3DOfWidthOneGivesTheCornersToTheBottomColour) {
  MakeCanvasBitmap(bmp, 6, 5);
  TRect r = Rect(0, 0, 6, 5);
  // `r` is passed by reference and comes back as the area inside the frame, one pixel smaller on
  // each side.
  Frame3D(Canvas(), r, clRed, clBlue, 1);
  EXPECT_EQ(Picture(), (Rows{"TTTTTB", "T....B", "T....B", "T....B", "BBBBBB"}));
  EXPECT_EQ(r, Rect(1, 1, 5, 4));
}

TEST_F(CanvasTest, Frame3DOfWidthTwoDrawsNestedFrames) {
  MakeCanvasBitmap(bmp, 8, 7);
  TRect r = Rect(0, 0, 8, 7);
  // The second frame runs from (1, 1) to (7, 6) and gives its own corners, (6, 1) and (1, 5), to
  // the bottom colour as well.
  Frame3D(Canvas(), r, clRed, clBlue, 2);
  EXPECT_EQ(Picture(), (Rows{"TTTTTTTB", "TTTTTTBB", "TT....BB", "TT....BB", "TT....BB", "TBBBBBBB",
                             "BBBBBBBB"}));
  EXPECT_EQ(r, Rect(2, 2, 6, 5));
}

TEST_F(CanvasTest, Frame3DOfWidthZeroDrawsNothing) {
  MakeCanvasBitmap(bmp, 4, 4);
  TRect r = Rect(0, 0, 4, 4);
  Frame3D(Canvas(), r, clRed, clBlue, 0);
  EXPECT_EQ(Picture(), (Rows{"....", "....", "....", "...."}));
  EXPECT_EQ(r, Rect(0, 0, 4, 4));
}

// A width from a layout may pass the rectangle's size by far: the frame
// fills the rectangle, the rectangle still shrinks by the whole width, and
// the largest width returns at once.
TEST_F(CanvasTest, Frame3DWiderThanItsRectangle) {
  // Starts from a fresh bitmap and rectangle each time, so the widths can be compared with each
  // other.
  auto framed = [this](int width, TRect& r) {
    MakeCanvasBitmap(bmp, 6, 5);
    r = Rect(0, 0, 6, 5);
    Frame3D(Canvas(), r, clRed, clBlue, width);
    return Picture();
  };
  TRect r;
  const Rows filled = framed(3, r);
  // The third frame is the rectangle (2, 2)-(4, 3), a single row, and the bottom colour takes all
  // of it. Nothing is left inside, so greater widths give the same picture.
  EXPECT_EQ(filled, (Rows{"TTTTTB", "TTTTBB", "TTBBBB", "TBBBBB", "BBBBBB"}));
  EXPECT_EQ(framed(10, r), filled);
  // Left and top are 0 + 10, right is 6 - 10 = -4 and bottom is 5 - 10 = -5.
  EXPECT_EQ(r, Rect(10, 10, -4, -5));
  EXPECT_EQ(framed(INT32_MAX, r), filled);
  // The edges are compared, not subtracted: Right - Left would overflow 32 bits at this width.
  EXPECT_TRUE(r.Left > r.Right && r.Top > r.Bottom);
  Canvas()->Brush()->SetColor(clBlack);
  Canvas()->FillRect(r);  // an empty rectangle, far out, fills nothing
  EXPECT_EQ(Picture(), filled);
}

TEST_F(CanvasTest, Frame3DResolvesSystemColoursAndHonoursTheOrigin) {
  MakeCanvasBitmap(bmp, 5, 4);
  Canvas()->SetOrigin({1, 1});
  TRect r = Rect(0, 0, 3, 2);
  // The frame lands on device (1, 1)-(4, 3). Its highlight is white on white, so only the shadow
  // sides can be seen.
  Frame3D(Canvas(), r, clBtnHighlight, clBtnShadow, 1);
  Canvas()->SetOrigin({0, 0});
  EXPECT_EQ(PixelRows(bmp, {{clWhite, '.'}, {RGB(128, 128, 128), 'S'}}),
            (Rows{".....", "...S.", ".SSS.", "....."}));
}

TEST_F(CanvasTest, LinesLeaveOutTheirEndPoint) {
  MakeCanvasBitmap(bmp, 5, 4);
  TCanvas* c = Canvas();
  c->MoveTo(0, 0);
  c->LineTo(4, 0);
  EXPECT_EQ(c->PenPos(), Point(4, 0));
  c->MoveTo(0, 1);
  // Covers (0, 1), (1, 2) and (2, 3); the end point left out is already below the bitmap.
  c->LineTo(3, 4);
  c->Pen()->SetColor(clRed);
  c->MoveTo(4, 3);
  // Upwards the end point is left out too, so the top right pixel stays white.
  c->LineTo(4, 0);
  EXPECT_EQ(Picture(), (Rows{"KKKK.", "K...T", ".K..T", "..K.T"}));
}

TEST_F(CanvasTest, LinesAlongARowOrAColumnInEveryDirectionAndClipped) {
  MakeCanvasBitmap(bmp, 5, 4);
  TCanvas* c = Canvas();
  c->MoveTo(4, 0);
  c->LineTo(1, 0);  // leftwards: from 4 down to 2
  c->MoveTo(0, 3);
  c->LineTo(0, 0);  // upwards: from 3 up to 1
  c->Pen()->SetColor(clRed);
  c->MoveTo(-3, 2);
  c->LineTo(9, 2);  // past both edges, over the column
  c->MoveTo(3, 1);
  c->LineTo(3, 1);  // no length, no pixel
  c->SetOrigin({1, 0});
  c->SetClipRect(Rect(1, 0, 3, 4));  // device columns 2 and 3
  c->Pen()->SetColor(clBlue);
  // With the origin at 1 this line covers device columns 1 to 4, of which the clip lets 2 and 3
  // through.
  c->MoveTo(0, 3);
  c->LineTo(4, 3);
  EXPECT_EQ(Picture(), (Rows{"..KKK", "K....", "TTTTT", "K.BB."}));
}

TEST_F(CanvasTest, RectangleOutlinesWithAnyPenModeAndWidth) {
  MakeCanvasBitmap(bmp, 6, 5, clBlack);
  TCanvas* c = Canvas();
  c->Brush()->SetStyle(bsClear);
  c->Pen()->SetMode(pmNot);  // black turns white once, and only once
  // A corner drawn by both of its sides would be inverted twice and come out black again.
  c->Rectangle(0, 0, 6, 5);
  EXPECT_EQ(PixelRows(bmp, {{clWhite, 'W'}, {clBlack, '.'}}), (Rows{"WWWWWW", "W....W", "W....W", "W....W", "WWWWWW"}));

  MakeCanvasBitmap(bmp, 6, 5);
  c->Pen()->SetMode(pmCopy);
  c->Pen()->SetWidth(3);  // leaves no inside: all of it is pen
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(clRed);
  // Three pixels from every side more than cover 5 by 4, yet the wide pen stays within the
  // rectangle: column 5 and row 4 remain white.
  c->Rectangle(0, 0, 5, 4);
  EXPECT_EQ(Picture(), (Rows{"KKKKK.", "KKKKK.", "KKKKK.", "KKKKK.", "......"}));
}

TEST_F(CanvasTest, PenStylesWidthAndMode) {
  MakeCanvasBitmap(bmp, 12, 5);
  TCanvas* c = Canvas();
  c->Pen()->SetStyle(psDot);
  c->MoveTo(0, 0);
  // The dots are three pixels on and three off, starting with on.
  c->LineTo(12, 0);
  c->Pen()->SetStyle(psClear);
  c->MoveTo(0, 1);
  c->LineTo(12, 1);
  c->Pen()->SetStyle(psSolid);
  c->Pen()->SetWidth(3);
  c->MoveTo(1, 3);
  // The centre pixels are columns 1 to 3 of row 3; a width of 3 adds one pixel all around, giving
  // columns 0 to 4 and rows 2 to 4.
  c->LineTo(4, 3);
  EXPECT_EQ(Picture(), (Rows{"KKK...KKK...", "............", "KKKKK.......", "KKKKK.......",
                             "KKKKK......."}));

  c->Pen()->SetWidth(1);
  c->Pen()->SetMode(pmXor);
  c->Pen()->SetColor(clWhite);
  c->MoveTo(0, 4);
  // Columns 0 to 4 are black from the wide line and turn white; 5 to 7 are white and turn black.
  c->LineTo(8, 4);  // white xor black is white, white xor white is black
  EXPECT_EQ(Picture()[4], ".....KKK....");
}

TEST_F(CanvasTest, RectangleFillsWithTheBrushInsideThePen) {
  MakeCanvasBitmap(bmp, 6, 5);
  TCanvas* c = Canvas();
  c->Brush()->SetColor(clRed);
  c->Rectangle(0, 0, 5, 4);
  // FrameRect draws a one-pixel outline in the brush colour and leaves its inside alone, so the
  // pen's corner at (4, 3) remains black.
  c->FrameRect(Rect(3, 2, 6, 5));
  EXPECT_EQ(Picture(), (Rows{"KKKKK.", "KTTTK.", "KTTTTT", "KKKTKT", "...TTT"}));
}

TEST_F(CanvasTest, PolygonAndEllipseFillTheirInsideAndOutlineIt) {
  MakeCanvasBitmap(bmp, 9, 9);
  TCanvas* c = Canvas();
  c->Brush()->SetColor(clRed);
  const TPoint triangle[] = {{0, 0}, {8, 0}, {0, 8}};
  // The slanted side is x + y = 8: (2, 2) lies inside it and (6, 6) beyond it.
  c->Polygon(triangle);
  EXPECT_EQ(c->Pixels(0, 0), clBlack);
  EXPECT_EQ(c->Pixels(4, 0), clBlack);
  EXPECT_EQ(c->Pixels(2, 2), clRed);
  EXPECT_EQ(c->Pixels(6, 6), clWhite);

  MakeCanvasBitmap(bmp, 9, 9);
  c->Brush()->SetColor(clRed);
  c->Pen()->SetColor(clBlue);
  // Right and bottom are left out here too, so the outline touches columns and rows 0 and 8, while
  // the corners of the box stay outside the curve.
  c->Ellipse(0, 0, 9, 9);
  EXPECT_EQ(c->Pixels(4, 4), clRed);
  EXPECT_EQ(c->Pixels(4, 0), clBlue);
  EXPECT_EQ(c->Pixels(0, 4), clBlue);
  EXPECT_EQ(c->Pixels(8, 8), clWhite);
  EXPECT_EQ(c->Pixels(0, 0), clWhite);
}

TEST_F(CanvasTest, DrawLeavesTheTransparentColourOfABitmapOut) {
  TBitmap glyph;
  MakeCanvasBitmap(glyph, 3, 2, clLime);
  glyph.Canvas()->SetPixels(1, 0, clRed);
  glyph.Canvas()->SetPixels(2, 1, clBlue);
  MakeCanvasBitmap(bmp, 5, 3, clBlack);
  // Without the transparent flag the lime background is copied like any other colour.
  Canvas()->Draw(1, 1, &glyph);
  EXPECT_EQ(PixelRows(bmp, {{clBlack, '.'}, {clLime, 'L'}, {clRed, 'T'}, {clBlue, 'B'}}),
            (Rows{".....", ".LTL.", ".LLB."}));

  glyph.SetTransparent(true);  // the bottom-left pixel (lime) is the transparent colour
  MakeCanvasBitmap(bmp, 5, 3, clBlack);
  Canvas()->Draw(1, 1, &glyph);
  EXPECT_EQ(PixelRows(bmp, {{clBlack, '.'}, {clRed, 'T'}, {clBlue, 'B'}}), (Rows{".....", "..T..", "...B."}));
}

TEST_F(CanvasTest, StretchDrawAndCopyRectScale) {
  TBitmap source;
  MakeCanvasBitmap(source, 2, 1, clRed);
  source.Canvas()->SetPixels(1, 0, clBlue);
  MakeCanvasBitmap(bmp, 4, 3);
  // Two pixels by one become four by two, so each source pixel turns into a 2 by 2 block.
  Canvas()->StretchDraw(Rect(0, 0, 4, 2), &source);
  // Takes only the blue source pixel and doubles its width; columns 2 and 3 of the last row are
  // not touched.
  Canvas()->CopyRect(Rect(0, 2, 2, 3), source.Canvas(), Rect(1, 0, 2, 1));
  EXPECT_EQ(Picture(), (Rows{"TTBB", "TTBB", "BB.."}));
}

}  // namespace
