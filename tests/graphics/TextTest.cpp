/*
 * Tests text on a bitmap's canvas: measuring, drawing, blending, clipping, formatting and the
 * choice of font faces. The fixture supplies a white bitmap with a clear brush, and many checks
 * find the text again by looking for pixels that are not white. Glyph shapes are not compared with
 * stored pictures; the checks rest on bounds, colours and widths that must agree with each other.
 * The last test runs in a child process, since it needs a font configuration of its own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "Graphics.h"
#include "PixelGrid.h"

namespace {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeCanvasBitmap(bmp, 120, 40);
    canvas = bmp.Canvas();
    // Has to follow MakeCanvasBitmap, which gives the brush a colour and so makes it solid; a
    // solid brush would fill the text cell.
    canvas->Brush()->SetStyle(bsClear);
  }
  // The smallest rectangle holding every pixel that is not white.
  TRect InkBounds() const {
    // UnionRect ignores an empty rectangle, so the first pixel found is not joined to (0, 0).
    // Right and bottom are exclusive: a lone pixel at (10, 5) gives 10, 5, 11, 6. Without ink the
    // result stays empty.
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
  canvas->Font()->SetHeight(-22);  // stems wider than a pixel, so some pixels are fully covered
  canvas->TextOut(10, 5, "Tg");
  TRect ink = InkBounds();
  EXPECT_FALSE(IsRectEmpty(ink));
  TRect cell = Bounds(10, 5, canvas->TextWidth("Tg"), canvas->TextHeight("Tg"));
  TRect inside;
  IntersectRect(inside, ink, cell);
  // Cutting the ink down to the cell changes nothing only if all of it was inside.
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
  // Giving the clear brush a colour makes it solid, so the whole cell turns yellow and counts as
  // ink.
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
  // The underscores leave gaps at the space, so a row that is blue across the full width can only
  // be the underline.
  for (int y = 0; y < 13 && !fullLine; ++y) {
    int n = 0;
    for (int x = 0; x < width; ++x) n += bmp.PixelColor(x, y) == clBlue;
    fullLine = n == width;
  }
  EXPECT_TRUE(fullLine);
}

// Text over colour mixes with it at the glyphs' edges; a 32-bit bitmap
// gets the 24-bit colours, its alpha byte cleared where ink lands.
TEST_F(TextTest, BlendedTextIsTheSameIn24And32BitsAndUnderAClip) {
  auto draw = [](TBitmap& b, TPixelFormat format, const TRect* clip) {
    b.SetPixelFormat(format);
    b.SetSize(60, 20);
    TCanvas* c = b.Canvas();
    c->Brush()->SetColor(RGB(40, 160, 220));
    c->FillRect(Rect(0, 0, 60, 20));
    // Alpha starts at 0xFF, so that a 0 afterwards marks a pixel the text has written.
    if (format == pf32bit)
      for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) static_cast<std::uint8_t*>(b.ScanLine(y))[4 * x + 3] = 0xFF;
    TCanvasStateSaver saved(c);
    c->SetOrigin({3, 2});
    if (clip) c->SetClipRect(*clip);
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetColor(RGB(200, 30, 10));
    c->TextOut(0, 0, "Wag&y");
  };
  TBitmap whole, wide, clipped;
  // With the origin at (3, 2) this covers columns 7 to 19 and rows 5 to 10 of the bitmap.
  const TRect clip = Rect(4, 3, 17, 9);  // through the glyphs, in the origin's terms
  draw(whole, pf24bit, nullptr);
  draw(wide, pf32bit, nullptr);
  draw(clipped, pf32bit, &clip);
  // Counts pixels that are neither pure ink nor background; without enough of them the comparison
  // would say nothing about blending.
  int mixed = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) {
      const TColor ink = whole.PixelColor(x, y), background = RGB(40, 160, 220);
      mixed += ink != background && ink != RGB(200, 30, 10);
      EXPECT_EQ(wide.PixelColor(x, y), ink) << x << "," << y;
      const std::uint8_t alpha = static_cast<const std::uint8_t*>(wide.ScanLine(y))[4 * x + 3];
      EXPECT_EQ(alpha, ink == background ? 0xFF : 0) << x << "," << y;
      const bool inside = x >= clip.Left + 3 && x < clip.Right + 3 && y >= clip.Top + 2 && y < clip.Bottom + 2;
      EXPECT_EQ(clipped.PixelColor(x, y), inside ? ink : background) << x << "," << y;
    }
  EXPECT_GT(mixed, 10);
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
  // With tfCalcRect the call measures and writes the result into r; the & adds no width.
  canvas->TextRect(r, "&File", {tfCalcRect, tfSingleLine});
  EXPECT_EQ(r, Rect(0, 0, canvas->TextWidth("File"), 13));
  r = Rect(0, 0, 30, 0);
  canvas->TextRect(r, "one two three", {tfCalcRect, tfWordBreak});
  // At a width of 30 each word takes a line of its own.
  EXPECT_EQ(r.Bottom, 3 * 13);

  canvas->Font()->SetColor(clBlack);
  r = Rect(0, 0, 120, 40);
  // A doubled & shows as one, hence the width of "&x" below. Centring uses whole-number division:
  // the top is (40 - 13) / 2 = 13 and the bottom 26.
  canvas->TextRect(r, "&&x", {tfCenter, tfVerticalCenter, tfSingleLine});
  const TRect ink = InkBounds();
  const int width = canvas->TextWidth("&x");
  EXPECT_GE(ink.Left, (120 - width) / 2);
  EXPECT_LE(ink.Right, (120 - width) / 2 + width);
  EXPECT_GE(ink.Top, (40 - 13) / 2);
  EXPECT_LE(ink.Bottom, (40 - 13) / 2 + 13);

  // Wipes the earlier ink but also makes the brush solid, so the clear style is set again after
  // each call. The canvas pointer stays in use, so the bitmap has to keep the same canvas.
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

// The dialogs are laid out for the bitmap-era UI faces; a face with their
// widths draws them, not fontconfig's default.
TEST_F(TextTest, ClassicUiFacesMeasureAsTheirMetricCompatibleFace) {
  const std::string sample = "Create custom container class";
  // Leaves the canvas with the font it has measured, which the TextHeight check below relies on.
  auto widthIn = [&](const char* name, TFontStyles style) {
    canvas->Font()->SetName(name);
    canvas->Font()->SetStyle(style);
    return canvas->TextWidth(sample);
  };
  const int dejaVu = widthIn("DejaVu Sans", {});
  for (TFontStyles style : {TFontStyles{}, TFontStyles{fsBold}}) {
    const int liberation = widthIn("Liberation Sans", style);
    for (const char* classic : {"MS Sans Serif", "ms shell dlg", "MS Shell Dlg 2", "Arial", "Tahoma"}) {
      EXPECT_EQ(widthIn(classic, style), liberation) << classic;
      EXPECT_EQ(canvas->TextHeight(sample), 13) << classic;
    }
  }
  // Shows that the substitute differs from DejaVu Sans. If all the names fell back to one face,
  // the equalities above would hold without proving anything.
  EXPECT_LT(widthIn("MS Sans Serif", {}), dejaVu);
}

// Layouts may name any number of fonts and sizes: faces come and go from the
// cache without changing a measure, and a huge size is drawn at a bounded one.
TEST_F(TextTest, ManyFontsMeasureTheSameAfterTheirFacesAreLetGo) {
  auto extentAt = [&](int height) {
    canvas->Font()->SetHeight(height);
    return canvas->TextExtent("Wg");
  };
  const TSize first = extentAt(-11);
  // Two hundred further heights, -12 to -211, so that the first face can be let go before it is
  // measured again.
  for (int height = -12; height > -212; --height) extentAt(height);
  EXPECT_EQ(extentAt(-11), first);
  const TSize largest = extentAt(-1024);
  EXPECT_GT(largest.cy, 1024);
  // Past the limit the measure stops growing, so -30000 gives the same as -1024.
  EXPECT_EQ(extentAt(-30000), largest);
  EXPECT_EQ(extentAt(-11), first);
}

// Run in a child whose fontconfig has no Liberation Sans and prefers
// DejaVu Serif for MS Sans Serif: the classic face must follow that choice.
int MeasureWithoutTheSubstitute(const std::filesystem::path& dir) {
  const std::filesystem::path fonts = dir / "fonts";
  std::filesystem::create_directories(fonts);
  // These two faces are the only ones the new configuration offers. An existing link makes
  // create_symlink throw, so dir has to be fresh.
  for (const char* file : {"DejaVuSans.ttf", "DejaVuSerif.ttf"})
    std::filesystem::create_symlink(std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file, fonts / file);
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before fontconfig reads it.
  std::ofstream(dir / "fonts.conf")
      << "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" << fonts.string() << "</dir>\n<cachedir>"
      << (dir / "cache").string() << "</cachedir>\n"
      << "<alias><family>MS Sans Serif</family><prefer><family>DejaVu Serif</family></prefer></alias>\n"
      << "<alias><family>Liberation Sans</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
      << "</fontconfig>\n";
  // Has to come before the first use of a font in this process, since fontconfig keeps the
  // configuration it has loaded.
  setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
  TBitmap bmp;
  MakeCanvasBitmap(bmp, 10, 10);
  TCanvas* canvas = bmp.Canvas();
  auto widthIn = [canvas](const char* name) {
    canvas->Font()->SetName(name);
    return canvas->TextWidth("Create custom container class");
  };
  const int classic = widthIn("MS Sans Serif");
  // Liberation Sans leads to DejaVu Sans here, so a classic face still sent to the substitute
  // would measure like that one. The second comparison makes sure that the two faces can be told
  // apart.
  const bool followed = classic == widthIn("DejaVu Serif") && classic != widthIn("DejaVu Sans");
  std::filesystem::remove_all(dir);
  return followed ? 0 : 1;
}

// The child's exit code carries the result: 0 when fontconfig's choice was followed, 1 when it was
// not.
TEST(TextFallbackTest, WithoutTheSubstituteAClassicFaceTakesFontconfigsChoice) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, so fontconfig reads the new configuration
  // The child's own directory: both flavours' tests may run at once.
  EXPECT_EXIT(std::exit(MeasureWithoutTheSubstitute(std::filesystem::path(::testing::TempDir()) /
                                                    ("no-substitute-" + std::to_string(getpid())))),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
