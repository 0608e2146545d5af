/*
 * Checks the colour constants, how red, green and blue are packed, and the translation between
 * colours and their names. System colours pass through ColorToRGB to become plain RGB values.
 * Names are tested both by direct calls and through the function pointers that a type's TypeInfo
 * leads to.
 */
#include <gtest/gtest.h>

#include "Graphics.h"

namespace {

struct SystemColourCase {
  TColor Color;
  std::int32_t Number;
  TColor Rgb;
};

// A system colour is a negative number, -16777216 plus an index: clBtnFace has index 15 and so is
// -16777201.
TEST(ColourTest, SystemColoursHaveThePlatformNumbersAndResolveToTheClassicScheme) {
  const SystemColourCase cases[] = {
      {clScrollBar, -16777216, RGB(212, 208, 200)},   {clWindow, -16777211, RGB(255, 255, 255)},
      {clWindowText, -16777208, RGB(0, 0, 0)},        {clHighlight, -16777203, RGB(10, 36, 106)},
      {clBtnFace, -16777201, RGB(212, 208, 200)},     {clBtnShadow, -16777200, RGB(128, 128, 128)},
      {clBtnHighlight, -16777196, RGB(255, 255, 255)}, {cl3DDkShadow, -16777195, RGB(64, 64, 64)},
      {clInfoBk, -16777192, RGB(255, 255, 225)},      {clGrayText, -16777199, RGB(128, 128, 128)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.Color, c.Number);
    EXPECT_EQ(ColorToRGB(c.Color), c.Rgb) << c.Number;
  }
}

TEST(ColourTest, FixedColoursAreLeftAsTheyAre) {
  for (TColor c : {clBlack, clRed, clNavy, clTeal, RGB(1, 2, 3), clWhite}) EXPECT_EQ(ColorToRGB(c), c);
  EXPECT_EQ(clRed, 0x0000FF);  // 0x00BBGGRR
  EXPECT_EQ(GetRValue(RGB(10, 20, 30)), 10);
  EXPECT_EQ(GetGValue(RGB(10, 20, 30)), 20);
  EXPECT_EQ(GetBValue(RGB(10, 20, 30)), 30);
}

TEST(ColourTest, ColoursAreWrittenAndReadByName) {
  std::string ident;
  ASSERT_TRUE(ColorToIdent(clBtnFace, ident));
  EXPECT_EQ(ident, "clBtnFace");
  ASSERT_TRUE(ColorToIdent(clSilver, ident));
  EXPECT_EQ(ident, "clSilver");
  // A colour without a name gives false; ColorToString below writes such a colour in hexadecimal.
  EXPECT_FALSE(ColorToIdent(RGB(1, 2, 3), ident));

  std::int64_t value = 0;
  ASSERT_TRUE(IdentToColor("CLWINDOW", value));  // letter case does not matter
  EXPECT_EQ(value, clWindow);
  // A second name for clSilver. Both names are read, but writing gives clSilver, as above.
  ASSERT_TRUE(IdentToColor("clLtGray", value));
  EXPECT_EQ(value, clSilver);
  EXPECT_FALSE(IdentToColor("clPlaid", value));

  // Red sits in the lowest byte, so 1, 2, 3 appears in reverse order in the text.
  EXPECT_EQ(ColorToString(RGB(1, 2, 3)), "$00030201");
  EXPECT_EQ(StringToColor("clRed"), clRed);
  EXPECT_EQ(StringToColor("$00030201"), RGB(1, 2, 3));
  EXPECT_THROW(StringToColor("plaid"), EConvertError);
}

TEST(ColourTest, StoredLayoutsFindTheNameMappingsOfColoursAndCharsets) {
  TIntToIdent toIdent = FindIntToIdent(TypeInfo(TColor));
  TIdentToInt toInt = FindIdentToInt(TypeInfo(TColor));
  // Checked before the calls below, since calling through a null function pointer would crash the
  // run instead of failing the test.
  ASSERT_NE(toIdent, nullptr);
  ASSERT_NE(toInt, nullptr);
  std::string ident;
  EXPECT_TRUE(toIdent(clBtnShadow, ident));
  EXPECT_EQ(ident, "clBtnShadow");

  TIntToIdent charsetToIdent = FindIntToIdent(TypeInfo(TFontCharset));
  ASSERT_NE(charsetToIdent, nullptr);
  EXPECT_TRUE(charsetToIdent(DEFAULT_CHARSET, ident));
  EXPECT_EQ(ident, "DEFAULT_CHARSET");
  std::int64_t value = 0;
  EXPECT_TRUE(FindIdentToInt(TypeInfo(TFontCharset))("OEM_CHARSET", value));
  EXPECT_EQ(value, 255);
}

}  // namespace
