/*
 * Tests fonts, brushes and pens as holders of attributes: their defaults, how one attribute
 * affects another, and copying with Assign. A font keeps Height and Size in step, and a counter
 * hooked to OnChange shows when a change is reported. The published properties are also reached by
 * name, not just through the setters.
 */
#include <gtest/gtest.h>

#include "ChangeCounter.h"
#include "Graphics.h"

namespace {

TEST(FontTest, DefaultsAreThoseOfThePlatform) {
  TFont f;
  EXPECT_EQ(f.Name(), "MS Sans Serif");
  EXPECT_EQ(f.Height(), -11);
  EXPECT_EQ(f.Size(), 8);
  EXPECT_EQ(f.Color(), clWindowText);
  EXPECT_EQ(f.Charset(), DEFAULT_CHARSET);
  EXPECT_EQ(f.Pitch(), fpDefault);
  EXPECT_TRUE(f.Style().Empty());
}

TEST(FontTest, SizeFollowsHeightAt96PixelsPerInch) {
  struct Case {
    int Height, Size;
  };
  // Size is the height times 72 / 96, rounded to the nearest: 13 gives 9.75 and so 10, 15 gives
  // 11.25 and so 11. These heights are negative, the sizes positive.
  for (Case c : {Case{-11, 8}, Case{-13, 10}, Case{-16, 12}, Case{-15, 11}, Case{-27, 20}}) {
    TFont f;
    f.SetHeight(c.Height);
    EXPECT_EQ(f.Size(), c.Size) << c.Height;
    TFont g;
    g.SetSize(c.Size);
    EXPECT_EQ(g.Size(), c.Size);
  }
  TFont f;
  f.SetSize(8);
  // The way back rounds too: 8 * 96 / 72 = 10.67 becomes 11, kept with a minus sign.
  EXPECT_EQ(f.Height(), -11);
  f.SetSize(10);
  EXPECT_EQ(f.Height(), -13);
}

TEST(FontTest, AssignCopiesEveryAttributeAndReportsTheChange) {
  TFont source;
  source.SetName("Arial");
  source.SetHeight(-16);
  source.SetColor(clRed);
  source.SetCharset(ANSI_CHARSET);
  source.SetPitch(fpFixed);
  source.SetStyle({fsBold, fsItalic});

  TFont target;
  TChangeCounter counter;
  target.OnChange = counter.Event();
  EXPECT_FALSE(target.IsEqual(&source));
  target.Assign(&source);
  EXPECT_TRUE(target.IsEqual(&source));
  EXPECT_EQ(target.Name(), "Arial");
  EXPECT_EQ(target.Size(), 12);
  EXPECT_EQ(target.Style(), TFontStyles({fsBold, fsItalic}));
  // Six attributes changed, yet Assign reports once and not once for each.
  EXPECT_EQ(counter.Count, 1);

  target.SetColor(clRed);  // unchanged: no report
  EXPECT_EQ(counter.Count, 1);
  target.SetColor(clBlue);
  EXPECT_EQ(counter.Count, 2);

  TBrush brush;
  EXPECT_THROW(target.Assign(&brush), EConvertError);
}

TEST(FontTest, PublishesItsAttributesWithSizeNeverStored) {
  TFont f;
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(TFont::StaticClass())) names.push_back(p->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Charset", "Color", "Height", "Name", "Pitch", "Size", "Style"}));

  const TPropInfo* size = GetPropInfo(&f, "Size");
  // Size can be worked out from Height, so Height alone needs storing.
  EXPECT_FALSE(IsStoredProp(&f, size));
  // A set property travels as an ordinal, its members packed into the bits of an integer.
  SetOrdProp(&f, GetPropInfo(&f, "Style"), std::int64_t(TFontStyles({fsUnderline})));
  EXPECT_TRUE(f.Style().Contains(fsUnderline));
  SetOrdProp(&f, size, 12);
  EXPECT_EQ(f.Height(), -16);
  EXPECT_EQ(GetPropInfo(&f, "Color")->PropType, TypeInfo(TColor));
}

TEST(BrushPenTest, DefaultsAndAssign) {
  TBrush brush;
  EXPECT_EQ(brush.Color(), clWhite);
  EXPECT_EQ(brush.Style(), bsSolid);
  // Clear has to be set before the colour, or the solid style checked below would prove nothing.
  brush.SetStyle(bsClear);
  brush.SetColor(clRed);  // giving a clear brush a colour makes it solid again
  EXPECT_EQ(brush.Style(), bsSolid);

  TPen pen;
  EXPECT_EQ(pen.Color(), clBlack);
  EXPECT_EQ(pen.Width(), 1);
  EXPECT_EQ(pen.Style(), psSolid);
  EXPECT_EQ(pen.Mode(), pmCopy);
  // The three values set here differ from the defaults checked above, so a match after Assign
  // proves a copy.
  TPen other;
  other.SetColor(clNavy);
  other.SetWidth(3);
  other.SetStyle(psDot);
  pen.Assign(&other);
  EXPECT_EQ(pen.Color(), clNavy);
  EXPECT_EQ(pen.Width(), 3);
  EXPECT_EQ(pen.Style(), psDot);
}

}  // namespace
