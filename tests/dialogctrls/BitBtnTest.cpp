/*
 * Checks what a stock kind does to a bitmap button: the properties it brings, when they count as
 * stored, how a click closes a form, and how the glyph is drawn. The property tests work on the
 * object alone, while the drawing tests paint it into a bitmap and read single pixels. A button
 * keeps its kind as long as its modal result, Default and Cancel agree with it; its caption may
 * differ.
 */
#include <gtest/gtest.h>

#include "Buttons.h"
#include "Forms.h"

namespace {

// One row of the table below: a kind and the values that setting it must bring.
struct StockKind {
  TBitBtnKind kind;
  const char* caption;
  TModalResult result;
  bool isDefault, isCancel;
};

class StockKindTest : public ::testing::TestWithParam<StockKind> {};

TEST_P(StockKindTest, KindBringsCaptionModalResultAndDefaultOrCancel) {
  const StockKind& k = GetParam();
  Owned<TBitBtn> button(Construct<TBitBtn>(nullptr));
  button->SetKind(k.kind);
  EXPECT_EQ(button->Kind(), k.kind);
  EXPECT_EQ(button->Caption(), k.caption);
  EXPECT_EQ(button->ModalResult(), k.result);
  EXPECT_EQ(button->Default(), k.isDefault);
  EXPECT_EQ(button->Cancel(), k.isCancel);
  // What the kind brings is not stored beside it.
  EXPECT_FALSE(IsStoredProp(button.get(), GetPropInfo(button.get(), "ModalResult")));
  EXPECT_FALSE(IsStoredProp(button.get(), GetPropInfo(button.get(), "Caption")));
  TBitmap glyph;
  GetBitBtnGlyph(k.kind, &glyph);
  EXPECT_EQ(glyph.Width(), 18);
}

// The enum's own names become the test names, so a failure tells which kind broke.
INSTANTIATE_TEST_SUITE_P(Kinds, StockKindTest,
                         ::testing::Values(StockKind{bkOK, "OK", mrOk, true, false},
                                           StockKind{bkCancel, "Cancel", mrCancel, false, true},
                                           StockKind{bkHelp, "&Help", mrNone, false, false},
                                           StockKind{bkYes, "&Yes", mrYes, true, false},
                                           StockKind{bkNo, "&No", mrNo, false, true},
                                           StockKind{bkClose, "&Close", mrNone, false, false},
                                           StockKind{bkAbort, "Abort", mrAbort, false, false},
                                           StockKind{bkRetry, "&Retry", mrRetry, false, false},
                                           StockKind{bkIgnore, "&Ignore", mrIgnore, false, false},
                                           StockKind{bkAll, "&All", mrAll, false, false}),
                         [](const auto& info) { return GetEnumName(TypeInfo(TBitBtnKind), info.param.kind); });

TEST(BitBtnTest, ChangingWhatAStockKindSetReadsAsCustom) {
  Owned<TBitBtn> button(Construct<TBitBtn>(nullptr));
  button->SetKind(bkCancel);
  // bkCancel brings Cancel = True; taking that away breaks the match, so the kind reads bkCustom
  // and the remaining values have to be stored.
  button->SetCancel(false);
  EXPECT_EQ(button->Kind(), bkCustom);
  EXPECT_TRUE(IsStoredProp(button.get(), GetPropInfo(button.get(), "ModalResult")));
  EXPECT_TRUE(IsStoredProp(button.get(), GetPropInfo(button.get(), "Caption")));  // no kind brings it now
  button->SetKind(bkCancel);  // the kind again, whole
  EXPECT_TRUE(button->Cancel());
  button->SetKind(bkOK);
  button->SetCaption("&Go");  // a caption of its own is stored, the kind stays
  EXPECT_EQ(button->Kind(), bkOK);
  EXPECT_TRUE(IsStoredProp(button.get(), GetPropInfo(button.get(), "Caption")));
}

TEST(BitBtnTest, ClickingSetsTheFormsModalResult) {
  Owned<TForm> form(Construct<TForm>(nullptr));
  // The form owns the button, so a raw pointer is enough here.
  TBitBtn* button = Construct<TBitBtn>(form.get());
  button->SetParent(form.get());
  button->SetKind(bkRetry);
  button->Click();
  EXPECT_EQ(form->ModalResult(), mrRetry);
}

// The button's face colour, read where nothing else is drawn.
TColor FaceOf(TBitmap& bmp) { return bmp.PixelColor(bmp.Width() - 4, 3); }

TEST(BitBtnTest, GlyphSitsAtTheMarginWithItsBottomLeftColourLeftOut) {
  Owned<TBitBtn> button(Construct<TBitBtn>(nullptr));
  button->SetBounds(0, 0, 60, 25);
  TBitmap glyph;
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(6, 5);
  // Grey fills the whole glyph, its bottom-left pixel (0, 4) included, which makes grey the colour
  // left out; the red pixel set below is the one that remains visible.
  glyph.Canvas()->Brush()->SetColor(RGB(189, 189, 189));
  glyph.Canvas()->FillRect(TRect{0, 0, 6, 5});
  glyph.SetPixelColor(2, 2, clRed);
  button->SetGlyph(&glyph);
  button->SetMargin(7);

  TBitmap bmp;
  PaintControlTree(button.get(), &bmp);
  // The 5-pixel glyph is centred in 25 rows: top = 10. With a margin of 7 its red pixel (2, 2)
  // lands at (9, 12).
  int top = (25 - 5) / 2;
  EXPECT_EQ(bmp.PixelColor(7 + 2, top + 2), clRed);
  EXPECT_EQ(bmp.PixelColor(7, top), FaceOf(bmp));  // grey ground left out
  // The glyph's bottom-right corner, at (12, 14), shows the face as well.
  EXPECT_EQ(bmp.PixelColor(7 + 5, top + 4), FaceOf(bmp));

  // Centred when there is no margin.
  button->SetMargin(-1);
  PaintControlTree(button.get(), &bmp);
  // (60 - 6) / 2 = 27 is the left edge now, so the red pixel moves to (29, 12).
  EXPECT_EQ(bmp.PixelColor((60 - 6) / 2 + 2, top + 2), clRed);
}

int CountColour(TBitmap& bmp, TColor c) {
  int n = 0;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x) n += bmp.PixelColor(x, y) == c;
  return n;
}

TEST(BitBtnTest, StockKindShowsItsStockGlyphWithoutItsGround) {
  Owned<TBitBtn> button(Construct<TBitBtn>(nullptr));
  button->SetBounds(0, 0, 75, 25);
  TBitmap plain, ok;
  PaintControlTree(button.get(), &plain);
  button->SetKind(bkOK);
  PaintControlTree(button.get(), &ok);
  // Without a kind there is no green at all, so the green counted next comes from the stock glyph;
  // olive is the ground that must not show.
  EXPECT_EQ(CountColour(plain, clGreen), 0);
  EXPECT_GT(CountColour(ok, clGreen), 10);
  EXPECT_EQ(CountColour(ok, clOlive), 0);
}

}  // namespace
