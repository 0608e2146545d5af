/*
 * Builds icon files byte by byte and checks how TIcon reads, draws, writes and refuses them.
 * IconImage describes one image by a palette and two functions of x and y; its Bytes gives the
 * image data, and IconFile puts a directory in front of one or more such images. Because this
 * input is made without TIcon, a mistake shared by its reader and writer can still show.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Graphics.h"
#include "PixelGrid.h"

namespace {

// Low byte first, as icon files store numbers: 0x1234 becomes 34 12.
void Put16(TBytes& b, unsigned v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
void Put32(TBytes& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// One icon image, written the way icon editors write it: the header with
// twice the height, the colour table, colour rows then mask rows, bottom-up.
struct IconImage {
  int Size;
  int Bits;  // 4 or 8
  std::vector<TColor> Palette;
  std::function<int(int, int)> Index;
  std::function<bool(int, int)> Masked;

  TBytes Bytes() const {
    TBytes b;
    Put32(b, 40);
    Put32(b, unsigned(Size));
    Put32(b, unsigned(2 * Size));
    Put16(b, 1);
    Put16(b, unsigned(Bits));
    // Six zero fields add 24 bytes to the 16 written so far, giving the 40 announced at the start.
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    // The table has 16 or 256 entries whatever the palette's length, the rest being black. An
    // entry is blue, green, red and a zero.
    for (int i = 0; i < (1 << Bits); ++i) {
      TColor c = i < int(Palette.size()) ? Palette[std::size_t(i)] : clBlack;
      b.insert(b.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    }
    // Rows are padded to whole units of 4 bytes. At size 16 with 4 bits, (64 + 31) / 32 = 2 units,
    // so 8 bytes; the mask row needs only 2 bytes but takes 4.
    const int colourStride = ((Size * Bits + 31) / 32) * 4, maskStride = ((Size + 31) / 32) * 4;
    for (int y = Size - 1; y >= 0; --y) {
      TBytes row(std::size_t(colourStride), 0);
      for (int x = 0; x < Size; ++x) {
        // With 4 bits two pixels share a byte, the left one in the high half: indexes 1 and 2 give
        // 0x12.
        if (Bits == 8) row[std::size_t(x)] = std::uint8_t(Index(x, y));
        else row[std::size_t(x / 2)] |= std::uint8_t(x % 2 ? Index(x, y) : Index(x, y) << 4);
      }
      b.insert(b.end(), row.begin(), row.end());
    }
    for (int y = Size - 1; y >= 0; --y) {
      TBytes row(std::size_t(maskStride), 0);
      // One bit per pixel, the leftmost in the highest bit: x = 9 sets 0x40 in byte 1. A set bit
      // means transparent.
      for (int x = 0; x < Size; ++x)
        if (Masked(x, y)) row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
      b.insert(b.end(), row.begin(), row.end());
    }
    return b;
  }
};

TBytes IconFile(const std::vector<IconImage>& images) {
  TBytes file;
  Put16(file, 0);
  Put16(file, 1);
  Put16(file, unsigned(images.size()));
  std::vector<TBytes> data;
  // Made first because a directory entry states its image's length.
  for (const IconImage& i : images) data.push_back(i.Bytes());
  // The images start after the 6-byte header and 16 bytes per entry: with three images, at 54.
  std::size_t offset = 6 + 16 * images.size();
  for (std::size_t i = 0; i < images.size(); ++i) {
    file.push_back(std::uint8_t(images[i].Size));
    file.push_back(std::uint8_t(images[i].Size));
    // A count of 256 does not fit in a byte, so 0 stands for it.
    file.push_back(std::uint8_t(images[i].Bits == 4 ? 16 : 0));
    file.push_back(0);
    Put16(file, 1);
    Put16(file, unsigned(images[i].Bits));
    Put32(file, unsigned(data[i].size()));
    Put32(file, unsigned(offset));
    offset += data[i].size();
  }
  for (const TBytes& d : data) file.insert(file.end(), d.begin(), d.end());
  return file;
}

IconImage Solid(int size, int bits, TColor colour) {
  return {size, bits, {clBlack, colour}, [](int, int) { return 1; }, [](int, int) { return false; }};
}

// 32x32, 256 colours: green, a yellow pixel at the top right, and the
// top-left 8x8 square masked out.
IconImage Marked() {
  return {32, 8, {clBlack, clGreen, clYellow},
          [](int x, int y) { return x == 31 && y == 0 ? 2 : x < 8 && y < 8 ? 0 : 1; },
          [](int x, int y) { return x < 8 && y < 8; }};
}

TEST(IconTest, ReadsTheStandardSizedImageOfMostColours) {
  // The last image is the one wanted: it has the size of the second but 8 bits to its 4. A reader
  // that stopped at the first 32-pixel image would come out blue.
  const TBytes file = IconFile({Solid(16, 4, clRed), Solid(32, 4, clBlue), Marked()});
  TIcon icon;
  EXPECT_EQ(icon.LoadFromBytes(file), file.size());
  ASSERT_EQ(icon.Width(), 32);
  ASSERT_EQ(icon.Height(), 32);
  EXPECT_TRUE(icon.IsMasked(0, 0));
  EXPECT_TRUE(icon.IsMasked(7, 7));
  EXPECT_FALSE(icon.IsMasked(8, 7));

  TBitmap target;
  MakeCanvasBitmap(target, 34, 34, clWhite);
  // Everything shifts by one: icon pixel (7, 7), the last masked one, lands on (8, 8).
  target.Canvas()->Draw(1, 1, &icon);
  EXPECT_EQ(target.PixelColor(1, 1), clWhite);  // masked: what lies beneath shows
  EXPECT_EQ(target.PixelColor(8, 8), clWhite);
  EXPECT_EQ(target.PixelColor(9, 9), clGreen);
  EXPECT_EQ(target.PixelColor(32, 1), clYellow);  // the top-right pixel: rows are bottom-up
  EXPECT_EQ(target.PixelColor(32, 32), clGreen);
  EXPECT_EQ(target.PixelColor(33, 33), clWhite);

  EXPECT_EQ(icon.SaveToBytes(), file);  // an icon read is written back as it was
}

TEST(IconTest, WithoutAStandardSizedImageTheFirstIsRead) {
  TIcon icon;
  // Neither image is 32 wide, so the order in the file decides, although the second has more
  // colours.
  icon.LoadFromBytes(IconFile({Solid(16, 4, clRed), Solid(48, 8, clBlue)}));
  EXPECT_EQ(icon.Width(), 16);
  EXPECT_EQ(icon.Image()->PixelColor(3, 3), clRed);
  EXPECT_THROW(icon.SetWidth(32), EInvalidGraphicOperation);
}

TEST(IconTest, WritesASixteenColourIconFromAnImageAndMask) {
  TBitmap image, mask;
  image.SetPixelFormat(pf4bit);
  image.SetSize(32, 32);
  image.Canvas()->Brush()->SetColor(clTeal);
  image.Canvas()->FillRect(Rect(0, 0, 32, 32));
  image.SetPixelColor(5, 30, clRed);
  MakeCanvasBitmap(mask, 32, 32, clBlack);
  mask.Canvas()->Brush()->SetColor(clWhite);
  mask.Canvas()->FillRect(Rect(0, 0, 32, 4));  // the top four rows are transparent

  TIcon icon;
  icon.SetImage(&image, &mask);
  const TBytes file = icon.SaveToBytes();
  // 22 is the 6-byte header plus one 16-byte entry; the image's own 40-byte header follows. The
  // check guards the indexing below.
  ASSERT_GT(file.size(), 22u + 40u);
  EXPECT_EQ(file[2], 1);  // an icon
  EXPECT_EQ(file[4], 1);  // one image
  EXPECT_EQ(file[6], 32);
  EXPECT_EQ(file[7], 32);
  EXPECT_EQ(file[8], 16);   // colours
  EXPECT_EQ(file[12], 4);   // bits per pixel
  EXPECT_EQ(file[22 + 8], 64);  // the image's header counts colour and mask rows
  // Headers, 16 palette entries of 4 bytes, 32 colour rows of 16 and 32 mask rows of 4 make 766.
  EXPECT_EQ(file.size(), 22u + 40u + 16u * 4u + 32u * 16u + 32u * 4u);

  TIcon back;
  back.LoadFromBytes(file);
  EXPECT_EQ(back.Image()->PixelFormat(), pf4bit);
  EXPECT_EQ(back.Image()->PixelColor(5, 30), clRed);
  EXPECT_EQ(back.Image()->PixelColor(6, 30), clTeal);
  EXPECT_EQ(back.Image()->PixelColor(0, 0), clBlack);  // masked pixels are written black
  EXPECT_TRUE(back.IsMasked(31, 3));
  EXPECT_FALSE(back.IsMasked(31, 4));
}

TEST(IconTest, DamagedFilesAreRefused) {
  const TBytes good = IconFile({Marked()});
  struct Damage {
    const char* What;
    std::size_t At;
    std::uint8_t Value;
  };
  // Each case changes one byte of a good file. The image is 2216 bytes long, 0x08A8, so 0xF0 as
  // the low byte claims 2288 and runs past the end; at 20 it moves the offset far outside the
  // file.
  for (const Damage& d : {Damage{"type", 2, 2}, Damage{"count", 4, 0}, Damage{"size", 14, 0xF0},
                          Damage{"offset", 20, 0xF0}, Damage{"bits", 22 + 14, 3}}) {
    TBytes bad = good;
    bad[d.At] = d.Value;
    TIcon icon;
    EXPECT_THROW(icon.LoadFromBytes(bad), EInvalidGraphic) << d.What;
  }
  TIcon icon;
  EXPECT_THROW(icon.LoadFromBytes(TBytes(good.begin(), good.end() - 1)), EInvalidGraphic);
  EXPECT_THROW(icon.LoadFromBytes(TBytes{0, 0, 1}), EInvalidGraphic);
}

}  // namespace
