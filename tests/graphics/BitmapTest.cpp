/*
 * Exercises TBitmap from three sides: the pixels it reports, the bytes it saves and the errors it
 * raises. The format tests paint a small picture, save it, check the header fields at their
 * Windows bitmap offsets and load the bytes into a second bitmap. Other tests start from bytes
 * written by hand or damaged on purpose, and the PNG test lets libpng judge the result.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "Graphics.h"
#include "PixelGrid.h"

namespace {

// Reads four bytes, low byte first. The top byte is widened before its shift because it would
// otherwise promote to int, where 128 << 24 does not fit. The caller must know that the bytes up
// to at + 3 exist.
std::uint32_t U32At(const TBytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t U16At(const TBytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }

// One row of the format table: the format to set, what the saved header must then say, and the
// colours to paint with.
struct FormatCase {
  TPixelFormat Format;
  int Bits;
  // As in the Windows header: 0 is uncompressed, 3 means that channel masks describe the pixels.
  std::uint32_t Compression;
  std::vector<TColor> Colours;  // representable exactly in the format
};

class BitmapFormatTest : public ::testing::TestWithParam<FormatCase> {};

// A 5x3 picture (odd width, so rows need padding) of the case's colours.
void Paint(TBitmap& b, const std::vector<TColor>& colours) {
  // Colours repeat in reading order: with three of them, pixel (4, 0) takes index 4 % 3 = 1 and
  // (0, 1) takes 5 % 3 = 2.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) b.SetPixelColor(x, y, colours[std::size_t(x + 5 * y) % colours.size()]);
}

TEST_P(BitmapFormatTest, SavesAWindowsBitmapAndReadsItBack) {
  const FormatCase& c = GetParam();
  TBitmap b;
  b.SetPixelFormat(c.Format);
  b.SetSize(5, 3);
  Paint(b, c.Colours);

  const TBytes file = b.SaveToBytes();
  // 14 bytes of file header and 40 of info header must be there before the fields below are read.
  ASSERT_GE(file.size(), 54u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(U32At(file, 2), file.size());
  EXPECT_EQ(U32At(file, 14), 40u);
  EXPECT_EQ(std::int32_t(U32At(file, 18)), 5);
  EXPECT_EQ(std::int32_t(U32At(file, 22)), 3);  // positive: bottom-up rows
  EXPECT_EQ(U16At(file, 28), c.Bits);
  EXPECT_EQ(U32At(file, 30), c.Compression);
  // Rows round up to whole 32-bit units. At 24 bits, 5 pixels are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes; at 1 bit, 36 / 32 = 1 unit, so 4 bytes.
  const std::uint32_t stride = ((5 * c.Bits + 31) / 32) * 4;
  // The field at 10 is where the pixels start, so palette or masks before them do not disturb this
  // sum.
  EXPECT_EQ(file.size() - U32At(file, 10), stride * 3);

  TBitmap back;
  EXPECT_EQ(back.LoadFromBytes(file), file.size());
  EXPECT_EQ(back.PixelFormat(), c.Format);
  ASSERT_EQ(back.Width(), 5);
  ASSERT_EQ(back.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.PixelColor(x, y), b.PixelColor(x, y)) << x << "," << y;
  // The loop above only shows that both bitmaps agree; comparing the top row with the list itself
  // shows that the colours are right.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(back.PixelColor(i % 5, i / 5), c.Colours[std::size_t(i) % c.Colours.size()]);
}

// The colours must survive their format unchanged. With 15 bits each channel is a multiple of 8;
// with 16 bits green may be a multiple of 4, as in RGB(8, 4, 248). Both formats save 16 bits per
// pixel, and the compression value tells them apart on loading.
INSTANTIATE_TEST_SUITE_P(
    EachPixelFormat, BitmapFormatTest,
    ::testing::Values(FormatCase{pf1bit, 1, 0, {clBlack, clWhite, clWhite}},
                      FormatCase{pf4bit, 4, 0, {clRed, clNavy, clTeal, clSilver, clGray, clYellow, clWhite}},
                      FormatCase{pf8bit, 8, 0, {clRed, RGB(51, 102, 153), RGB(38, 38, 38), clBlack}},
                      FormatCase{pf15bit, 16, 0, {RGB(8, 16, 248), RGB(200, 0, 128), clBlack}},
                      FormatCase{pf16bit, 16, 3, {RGB(8, 4, 248), RGB(200, 252, 128), clBlack}},
                      FormatCase{pf24bit, 24, 0, {RGB(1, 2, 3), RGB(212, 208, 200), clWhite}},
                      FormatCase{pf32bit, 32, 0, {RGB(1, 2, 3), RGB(250, 5, 77), clBlack}}),
    [](const auto& info) { return std::string(GetEnumName(TypeInfo(TPixelFormat), info.param.Format)); });

TEST(BitmapTest, RowsAreStoredBottomUpAndPaddedToFourBytes) {
  TBitmap b;
  MakeCanvasBitmap(b, 5, 2, clWhite);
  b.SetPixelColor(0, 1, RGB(1, 2, 3));  // bottom-left
  const TBytes file = b.SaveToBytes();
  // 54 header bytes without a palette, then two rows of 5 * 3 = 15 bytes, each padded to 16.
  ASSERT_EQ(file.size(), 54u + 2 * 16);
  EXPECT_EQ(file[54], 3);  // blue, green, red
  EXPECT_EQ(file[55], 2);
  EXPECT_EQ(file[56], 1);
  EXPECT_EQ(file[54 + 15], 0);  // padding
  // The second stored row is the upper one, which is still white.
  EXPECT_EQ(file[54 + 16], 255);
}

// A 2x2 top-down 16-bit file with 5-6-5 bit fields, written by hand.
TBytes TopDown565() {
  // The height FE FF FF FF is -2, which marks rows stored top first. Three 4-byte masks follow the
  // 54 header bytes, so the pixels start at 66. They are F800 and 07E0 in the first row, 001F and
  // FFFF in the second; two 16-bit pixels fill four bytes and need no padding.
  TBytes f = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 66, 0, 0, 0,
              40, 0, 0, 0, 2, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 16, 0, 3, 0, 0, 0,
              8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
              0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0,
              0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF};
  // The file is 74 bytes long, so the lowest byte of the size field is enough.
  f[2] = std::uint8_t(f.size());
  return f;
}

TEST(BitmapTest, ReadsTopDownBitFieldBitmaps) {
  TBitmap b;
  b.LoadFromBytes(TopDown565());
  EXPECT_EQ(b.PixelFormat(), pf16bit);
  // Channels are shifted up with their low bits left zero: 31 * 8 = 248 and 63 * 4 = 252, so full
  // white reads as (248, 252, 248).
  EXPECT_EQ(PixelRows(b, {{RGB(248, 0, 0), 'R'}, {RGB(0, 252, 0), 'G'}, {RGB(0, 0, 248), 'B'}, {RGB(248, 252, 248), 'W'}}),
            (std::vector<std::string>{"RG", "BW"}));
}

TEST(BitmapTest, DamagedFilesAreRefused) {
  TBitmap good;
  good.SetPixelFormat(pf8bit);
  good.SetSize(4, 4);
  const TBytes file = good.SaveToBytes();
  // Each entry overwrites one byte of an otherwise valid file, so a refusal can only come from
  // that field. Byte 25 is the top of the height, for example, and 0x40 there asks for more than a
  // thousand million rows; byte 47 set to 2 claims at least 512 colours where 8 bits can index
  // 256.
  struct Damage {
    const char* What;
    std::size_t At;
    std::uint8_t Value;
  };
  const Damage damages[] = {
      {"signature", 0, 'X'},      {"header size", 14, 20}, {"bit count", 28, 7},
      {"compression", 30, 1},     {"width", 18, 0},        {"colour count", 47, 2},
      {"pixel offset", 12, 0x7F}, {"height", 25, 0x40},
  };
  for (const Damage& d : damages) {
    TBytes bad = file;
    bad[d.At] = d.Value;
    TBitmap b;
    EXPECT_THROW(b.LoadFromBytes(bad), EInvalidGraphic) << d.What;
  }
  // Headers intact, but the last row is one byte short.
  TBytes truncated(file.begin(), file.end() - 1);
  TBitmap b;
  EXPECT_THROW(b.LoadFromBytes(truncated), EInvalidGraphic);
  EXPECT_THROW(
      {
        try {
          b.LoadFromBytes(TBytes(file.begin(), file.begin() + 20));
        } catch (const EInvalidGraphic& e) {
          EXPECT_STREQ(e.what(), "Bitmap image is not valid");
          // Rethrown so that the surrounding EXPECT_THROW still sees the exception after its text
          // was compared.
          throw;
        }
      },
      EInvalidGraphic);
}

TEST(BitmapTest, FailedLoadKeepsThePicture) {
  TBitmap b;
  MakeCanvasBitmap(b, 3, 3, clRed);
  // The old picture may be given up only once the new data has been accepted; here the load fails
  // after three bytes.
  EXPECT_THROW(b.LoadFromBytes(TBytes{'B', 'M', 1}), EInvalidGraphic);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.PixelColor(1, 1), clRed);
}

TEST(BitmapTest, ChangingThePixelFormatConvertsThePixels) {
  TBitmap b;
  MakeCanvasBitmap(b, 2, 1, clBtnFace);
  b.SetPixelColor(1, 0, clRed);
  b.SetPixelFormat(pf15bit);
  // The button face is (212, 208, 200), and 212 drops to 208, the next lower multiple of 8.
  EXPECT_EQ(b.PixelColor(0, 0), RGB(208, 208, 200));  // five bits per channel
  EXPECT_EQ(b.PixelColor(1, 0), RGB(248, 0, 0));
  // Conversions build on each other: this one starts from the 15-bit colours, not from the ones
  // first painted.
  b.SetPixelFormat(pf4bit);
  EXPECT_EQ(b.Palette().size(), 16u);
  EXPECT_EQ(b.PixelColor(0, 0), clSilver);  // the nearest of the standard colours
  EXPECT_EQ(b.PixelColor(1, 0), clRed);
  b.SetPixelFormat(pf1bit);
  EXPECT_EQ(b.PixelColor(0, 0), clWhite);
  // Red shares two of its three channels with black and only one with white.
  EXPECT_EQ(b.PixelColor(1, 0), clBlack);
  EXPECT_THROW(b.SetPixelFormat(pfCustom), EInvalidGraphic);
}

TEST(BitmapTest, ResizingKeepsTheCommonPixels) {
  TBitmap b;
  MakeCanvasBitmap(b, 2, 2, clRed);
  b.SetSize(3, 1);
  EXPECT_EQ(b.PixelColor(1, 0), clRed);
  EXPECT_EQ(b.PixelColor(2, 0), clBlack);
  // Row 1 was cut off, and reading outside the picture gives -1 instead of throwing.
  EXPECT_EQ(b.PixelColor(0, 1), -1);
}

TEST(BitmapTest, ScanLinesExposeThePixelsInTheirFormat) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetSize(2, 2);
  // Row numbers count from the top, whatever order a file stores them in. The pointer leads to the
  // live pixels, so the writes below show up in PixelColor.
  auto* row = static_cast<std::uint8_t*>(b.ScanLine(1));
  row[3] = 30;  // pixel (1,1): blue, green, red
  row[4] = 20;
  row[5] = 10;
  EXPECT_EQ(b.PixelColor(1, 1), RGB(10, 20, 30));
  // Two pixels take 6 bytes, padded to 8.
  EXPECT_EQ(b.BytesPerScanLine(), 8);
  EXPECT_THROW(b.ScanLine(2), EInvalidGraphicOperation);
  EXPECT_THROW(b.ScanLine(-1), EInvalidGraphicOperation);
}

TEST(BitmapTest, TransparentColourIsTheBottomLeftPixelUnlessFixed) {
  TBitmap b;
  MakeCanvasBitmap(b, 2, 2, clRed);
  b.SetPixelColor(0, 1, RGB(189, 189, 189));
  EXPECT_EQ(b.TransparentMode(), tmAuto);
  EXPECT_EQ(b.TransparentColor(), RGB(189, 189, 189));
  // Setting a colour also switches the mode to fixed; going back to tmAuto below makes the corner
  // pixel count again.
  b.SetTransparentColor(clRed);
  EXPECT_EQ(b.TransparentMode(), tmFixed);
  EXPECT_EQ(b.TransparentColor(), clRed);
  b.SetTransparentMode(tmAuto);
  EXPECT_EQ(b.TransparentColor(), RGB(189, 189, 189));
}

TEST(BitmapTest, AssignCopiesThePixels) {
  TBitmap source;
  source.SetPixelFormat(pf8bit);
  source.SetSize(3, 2);
  source.SetPixelColor(2, 1, clYellow);
  source.SetTransparent(true);
  TBitmap copy;
  copy.Assign(&source);
  EXPECT_EQ(copy.PixelFormat(), pf8bit);
  EXPECT_EQ(copy.Width(), 3);
  EXPECT_EQ(copy.PixelColor(2, 1), clYellow);
  EXPECT_TRUE(copy.Transparent());
  // Painting on the copy must not reach the source, even if the two share storage until then.
  copy.SetPixelColor(2, 1, clBlue);
  EXPECT_EQ(source.PixelColor(2, 1), clYellow);
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  TFont font;
  EXPECT_THROW(copy.Assign(&font), EConvertError);
}

TEST(BitmapTest, StoredDataIsTheSizeThenTheFile) {
  TBitmap b;
  MakeCanvasBitmap(b, 3, 3, clTeal);
  const TBytes data = b.WriteData();
  const TBytes file = b.SaveToBytes();
  ASSERT_EQ(data.size(), file.size() + 4);
  // The four bytes before the file hold its length, low byte first.
  EXPECT_EQ(U32At(data, 0), file.size());
  EXPECT_TRUE(std::equal(file.begin(), file.end(), data.begin() + 4));
  TBitmap back;
  back.ReadData(data);
  EXPECT_EQ(back.PixelColor(2, 2), clTeal);
  // With one byte missing, the stored length promises more than is there.
  EXPECT_THROW(back.ReadData(TBytes(data.begin(), data.end() - 1)), EInvalidGraphic);
}

TEST(BitmapTest, SavesPngThatLibpngReadsBack) {
  TBitmap b;
  MakeCanvasBitmap(b, 4, 3, clBtnFace);
  b.SetPixelColor(1, 0, clRed);
  b.SetPixelColor(3, 2, RGB(10, 20, 30));
  b.SetPixelColor(0, 2, clLime);
  b.SetTransparent(true);  // lime, at the bottom left, becomes clear
  // The process id keeps test runs at the same time from using one file.
  const std::string path =
      (std::filesystem::temp_directory_path() / ("kalbrin-graphics-" + std::to_string(::getpid()) + ".png")).string();
  b.SaveToPNGFile(path);

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  // Set after the header is read, because that step fills in the format itself, and before
  // PNG_IMAGE_SIZE, which depends on it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  std::filesystem::remove(path);
  ASSERT_EQ(image.width, 4u);
  ASSERT_EQ(image.height, 3u);
  // Four bytes per pixel and four pixels per row: (3, 2) starts at 4 * (2 * 4 + 3) = 44.
  auto at = [&](int x, int y) { return &pixels[std::size_t(4 * (y * 4 + x))]; };
  EXPECT_EQ(std::vector<int>(at(0, 0), at(0, 0) + 4), (std::vector<int>{212, 208, 200, 255}));
  EXPECT_EQ(std::vector<int>(at(1, 0), at(1, 0) + 4), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_EQ(std::vector<int>(at(3, 2), at(3, 2) + 4), (std::vector<int>{10, 20, 30, 255}));
  // Only alpha is compared, so the colour stored under a clear pixel is left open.
  EXPECT_EQ(at(0, 2)[3], 0);

  TBitmap empty;
  EXPECT_THROW(empty.SaveToPNGFile(path), EInvalidGraphicOperation);
}

}  // namespace
