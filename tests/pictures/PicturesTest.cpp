/*
 * Checks generated pictures, a glyph, an icon and the layout text that embeds such data, partly by
 * decoding raw bytes at fixed offsets and partly by loading them back through the library. The
 * suite draws the scenes once and serializes them into one image list stream. Its tests share both
 * results read-only, comparing them with each other, with expected header fields and with a fresh
 * drawing. The glyph, icon and layout tests build their own data and need no fixture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "DialogForm.h"
#include "ImgList.h"
#include "ObjectText.h"
#include "Scenes.h"
#include "Solids.h"

namespace {

// Low byte first: 0x49 then 0x4C gives 0x49 | 0x4C00 = 0x4C49.
std::uint16_t U16(const TBytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
// The upper half is widened to unsigned before the shift; as a promoted signed int, its top bit
// would land in the sign bit.
std::uint32_t U32(const TBytes& b, std::size_t at) { return U16(b, at) | (std::uint32_t(U16(b, at + 2)) << 16); }

struct BmpInfo {
  std::size_t Start, FileSize;
  std::int32_t Width, Height;
  std::uint16_t BitCount;
  std::uint32_t Compression;
};
// Offsets count from `at`, so a BMP embedded in a longer stream can be read. FileSize then tells
// where the next item starts. Height stays signed because a negative value marks rows stored top
// to bottom, which is why callers compare its absolute value.
BmpInfo ReadBmp(const TBytes& b, std::size_t at) {
  EXPECT_EQ(b[at], 'B');
  EXPECT_EQ(b[at + 1], 'M');
  return {at, U32(b, at + 2), std::int32_t(U32(b, at + 18)), std::int32_t(U32(b, at + 22)), U16(b, at + 28),
          U32(b, at + 30)};
}

// Clears the low three bits of each channel, so 189 becomes 184. Applying it to both sides of a
// comparison hides how the reader fills the bits that the 16-bit format dropped.
TColor To555(TColor c) { return RGB(GetRValue(c) & 0xF8, GetGValue(c) & 0xF8, GetBValue(c) & 0xF8); }

class PicturesTest : public ::testing::Test {
 protected:
  // Drawn once for the suite and released when it ends.
  static void SetUpTestSuite() {
    // The scenes must exist first, since the stream is made from them.
    scenes_ = std::make_unique<std::vector<Owned<TBitmap>>>(DrawScenes());
    imageList_ = std::make_unique<TBytes>(ImageListData(*scenes_));
  }
  static void TearDownTestSuite() {
    imageList_.reset();
    scenes_.reset();
  }
  static inline std::unique_ptr<std::vector<Owned<TBitmap>>> scenes_;
  static inline std::unique_ptr<TBytes> imageList_;
};

TEST_F(PicturesTest, ImageListStreamHoldsTwelvePicturesInOneFourColumnStrip) {
  const TBytes& b = *imageList_;
  // The list header takes 28 bytes; the first bitmap starts right after it.
  ASSERT_GE(b.size(), 28u);
  EXPECT_EQ(U16(b, 0), 0x4C49);  // "IL"
  EXPECT_EQ(U16(b, 4), 12);      // count
  EXPECT_GE(U16(b, 6), 12);      // capacity
  EXPECT_EQ(U16(b, 10), 166);
  EXPECT_EQ(U16(b, 12), 229);
  EXPECT_EQ(U32(b, 14), CLR_NONE);
  EXPECT_EQ(U16(b, 18), ILC_COLOR16);  // 16 bits, not masked

  BmpInfo pictures = ReadBmp(b, 28);
  EXPECT_EQ(pictures.Width, 664);
  // Twelve cells in four columns need only three rows, 687 pixels, but the strip is 4 x 229 = 916
  // high, with room for 16 cells.
  EXPECT_EQ(std::abs(pictures.Height), 916);
  EXPECT_EQ(pictures.BitCount, 16);
  EXPECT_EQ(pictures.Compression, 0u);  // plain 16-bit BMP: 5 bits each of red, green and blue
  // The mask bitmap follows directly after the pictures, and is present although the flags say the
  // list is not masked.
  BmpInfo mask = ReadBmp(b, 28 + pictures.FileSize);
  EXPECT_EQ(mask.Width, 664);
  EXPECT_EQ(std::abs(mask.Height), 916);
  EXPECT_EQ(mask.BitCount, 1);
  // Both bitmaps together must end exactly at the end of the stream.
  EXPECT_EQ(28 + pictures.FileSize + mask.FileSize, b.size());
}

// Reading the stream back gives every picture at its index, as drawn (to
// the stream's 5 bits a channel).
TEST_F(PicturesTest, ImageListStreamReadsBackToTheDrawnPictures) {
  Owned<TImageList> list(Construct<TImageList>(nullptr));
  TStringStream stream(std::string(imageList_->begin(), imageList_->end()));
  list->LoadFromStream(stream);
  ASSERT_EQ(list->Count(), PictureCount);
  for (int i = 0; i < PictureCount; ++i) {
    TBitmap read;
    list->GetBitmap(i, &read);
    // A wrong size ends the test here, before the loops below read pixels by the expected
    // dimensions.
    ASSERT_EQ(read.Width(), PictureWidth);
    ASSERT_EQ(read.Height(), PictureHeight);
    const TBitmap& drawn = *(*scenes_)[std::size_t(i)];
    // Counting first gives one failure per picture instead of one per pixel.
    int differing = 0;
    for (int y = 0; y < PictureHeight; ++y)
      for (int x = 0; x < PictureWidth; ++x) differing += To555(read.PixelColor(x, y)) != To555(drawn.PixelColor(x, y));
    EXPECT_EQ(differing, 0) << "picture " << i;
  }
}

// Every picture sits on the dark blue-green background, which fills its
// edges, and no two pictures are the same.
TEST_F(PicturesTest, PicturesAreDistinctScenesOnTheBackground) {
  for (int i = 0; i < PictureCount; ++i) {
    const TBitmap& p = *(*scenes_)[std::size_t(i)];
    int edge = 0, background = 0, total = 0;
    for (int y = 0; y < PictureHeight; ++y)
      for (int x = 0; x < PictureWidth; ++x) {
        bool isBackground = p.PixelColor(x, y) == SceneBackground;
        background += isBackground;
        // Selects a frame three pixels wide; the corners are counted once because the conditions
        // are joined by "or".
        if (x < 3 || y < 3 || x >= PictureWidth - 3 || y >= PictureHeight - 3) {
          ++total;
          edge += isBackground;
        }
      }
    // Ninety percent in whole numbers. At 166 x 229 the frame has 2334 pixels, so at least 2101
    // must be background.
    EXPECT_GE(edge * 10, total * 9) << "picture " << i << " edges";
    EXPECT_GE(background * 8, PictureWidth * PictureHeight) << "picture " << i;
    // Comparing only with earlier pictures visits each pair once.
    for (int j = 0; j < i; ++j) {
      const TBitmap& q = *(*scenes_)[std::size_t(j)];
      int differing = 0;
      for (int y = 0; y < PictureHeight; ++y)
        for (int x = 0; x < PictureWidth; ++x) differing += p.PixelColor(x, y) != q.PixelColor(x, y);
      EXPECT_GT(differing, 100) << "pictures " << j << " and " << i;
    }
  }
}

TEST_F(PicturesTest, DrawingIsDeterministic) { EXPECT_EQ(ImageListData(DrawScenes()), *imageList_); }

TEST(FinishGlyph, IsAnEightBitBitmapOnGreyWithTheThreeSolids) {
  Owned<TBitmap> glyph = DrawFinishGlyph();
  EXPECT_EQ(glyph->Width(), 18);
  EXPECT_EQ(glyph->Height(), 17);
  EXPECT_EQ(glyph->PixelFormat(), pf8bit);
  EXPECT_EQ(glyph->PixelColor(0, 16), RGB(189, 189, 189));
  int red = 0, blue = 0, yellow = 0;
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 18; ++x) {
      TColor c = glyph->PixelColor(x, y);
      int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
      // The three colour ranges exclude one another, so a pixel adds to at most one count. The
      // wide limits leave room for shading.
      red += r > 150 && g < 90 && b < 90;
      blue += b > 150 && r < 110 && g < 140;
      yellow += r > 180 && g > 160 && b < 80;
    }
  EXPECT_GT(red, 10);
  EXPECT_GT(blue, 10);
  EXPECT_GT(yellow, 10);

  // The stored data: a 4-byte little-endian size, then the BMP file.
  TBytes data = glyph->WriteData();
  // The size prefix plus the 14-byte file header and 40-byte info header, which covers each field
  // read below.
  ASSERT_GT(data.size(), 4u + 54u);
  EXPECT_EQ(U32(data, 0), data.size() - 4);
  BmpInfo bmp = ReadBmp(data, 4);
  EXPECT_EQ(bmp.FileSize, data.size() - 4);
  EXPECT_EQ(bmp.BitCount, 8);
  EXPECT_EQ(bmp.Width, 18);
  EXPECT_EQ(std::abs(bmp.Height), 17);
}

TEST(WizardIcon, IsOneThirtyTwoPixelSixteenColourImageMaskedAroundTheSolids) {
  Owned<TIcon> icon = DrawWizardIcon();
  TBytes file = icon->SaveToBytes();
  ASSERT_GE(file.size(), 6u + 16u + 40u);
  EXPECT_EQ(U16(file, 0), 0);
  EXPECT_EQ(U16(file, 2), 1);  // icon
  EXPECT_EQ(U16(file, 4), 1);  // one image
  EXPECT_EQ(file[6], 32);
  EXPECT_EQ(file[7], 32);
  EXPECT_EQ(file[8], 16);  // colours
  // The directory entry starts at byte 6 and holds the image's size at 14 and its offset at 18.
  // With a single image, that size must reach the end of the file.
  std::size_t image = U32(file, 18);
  EXPECT_EQ(U32(file, 14), file.size() - image);
  EXPECT_EQ(U32(file, image + 4), 32u);
  EXPECT_EQ(U32(file, image + 8), 64u);  // image and AND mask
  EXPECT_EQ(U16(file, image + 14), 4);   // bits per pixel
  // 40-byte header, 16 palette entries, 32 rows of 16 bytes, 32 mask rows of 4.
  EXPECT_EQ(file.size() - image, 40u + 64u + 512u + 128u);

  TIcon read;
  // Loading the bytes again checks that the mask survives: the top corners are transparent, the
  // middle is not.
  read.LoadFromBytes(file);
  EXPECT_TRUE(read.IsMasked(0, 0));
  EXPECT_TRUE(read.IsMasked(31, 0));
  EXPECT_FALSE(read.IsMasked(16, 20));  // the cube
}

// A file that cannot be opened yields an empty string rather than an error, so the caller checks
// for that.
std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(PICTURES_FIXTURES) + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The filled layout is exactly what the converter writes for it: hex lines
// two spaces deeper than their property and of the converter's width.
TEST(DialogLayout, FillsBothPlaceholdersAsTheConverterWritesBinaryData) {
  std::string layoutTemplate = ReadFixture("Layout.dfm.in");
  ASSERT_FALSE(layoutTemplate.empty());
  TBytes pictures(100), glyph(40);
  // The two patterns differ so that swapped placeholders would show. Values wrap at 256: index 37
  // gives 259, stored as 3.
  for (std::size_t i = 0; i < pictures.size(); ++i) pictures[i] = std::uint8_t(i * 7);
  for (std::size_t i = 0; i < glyph.size(); ++i) glyph[i] = std::uint8_t(255 - i);
  std::string layout = DialogLayout(layoutTemplate, pictures, glyph);
  EXPECT_EQ(layout.find('@'), std::string::npos);
  EXPECT_EQ(ObjectBinaryToText(ObjectTextToBinary(layout)), layout);
  // The first four bytes of the glyph, then of the pictures, each behind the indentation of a hex
  // line.
  EXPECT_NE(layout.find("      FFFEFDFC"), std::string::npos);
  EXPECT_NE(layout.find("      00070E15"), std::string::npos);
}

TEST(DialogLayout, TemplateWithoutAPlaceholderIsRefused) {
  // This template has the image list placeholder but not the glyph's, so a single missing one is
  // enough to raise.
  EXPECT_THROW(DialogLayout("object A: TForm\n  Bitmap = {\n    @QZIMAGELIST_BITMAP@\n  }\nend\n", {1}, {2}),
               EParserError);
}

}  // namespace
