/*
 * Checks the image list: adding, drawing and deleting pictures, and the byte layout of its stream.
 * Test pictures carry their own number and coordinates in their colours, so a picture that was
 * swapped, shifted or cut wrongly differs in its pixels. The stream tests save a list, read it
 * back and compare, then damage the bytes in one place or cut them short and expect a refusal that
 * leaves the target list unchanged. The last test sends a list through a component stream.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "ImgList.h"

namespace {

// Colours that 5 bits per channel keep exactly.
TColor PictureColor(int picture, int x, int y) {
  // Multiples of 8 up to 248 have their low three bits clear, so a 16-bit bitmap loses nothing.
  // Picture 4 at (3, 2) gives RGB(32, 24, 16); values repeat after 32.
  return RGB(std::uint8_t(8 * (picture % 32)), std::uint8_t(8 * (x % 32)), std::uint8_t(8 * (y % 32)));
}

// A strip of `count` pictures of w x h, each pixel coloured by PictureColor,
// with the top-left pixel of every picture in `key`.
void MakeStrip(TBitmap& strip, int count, int w, int h, TColor key) {
  strip.SetPixelFormat(pf24bit);
  strip.SetSize(count * w, h);
  for (int p = 0; p < count; ++p)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) strip.SetPixelColor(p * w + x, y, x == 0 && y == 0 ? key : PictureColor(p, x, y));
}

std::string Save(const TCustomImageList& list) {
  TStringStream s;
  list.SaveToStream(s);
  return s.DataString();
}

std::uint32_t U32At(const std::string& s, std::size_t at) {
  std::uint32_t v;
  // Copying the bytes avoids a misaligned read, as a field may start at any offset. The value
  // comes out in the machine's byte order.
  std::memcpy(&v, s.data() + at, 4);
  return v;
}
std::uint16_t U16At(const std::string& s, std::size_t at) {
  std::uint16_t v;
  std::memcpy(&v, s.data() + at, 2);
  return v;
}

class ImageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list.reset(Construct<TImageList>(nullptr));
    // The size has to be set before the pictures are added, because changing it empties the list.
    list->SetWidth(5);
    list->SetHeight(3);
    TBitmap strip;
    MakeStrip(strip, 6, 5, 3, clFuchsia);
    list->AddMasked(&strip, clFuchsia);
  }
  Owned<TImageList> list;
};

// Compares size and pixels, not the masks. A failed ASSERT leaves just this helper; the calling
// test goes on.
void ExpectSamePictures(TCustomImageList& a, TCustomImageList& b) {
  ASSERT_EQ(a.Count(), b.Count());
  TBitmap pa, pb;
  for (int i = 0; i < a.Count(); ++i) {
    a.GetBitmap(i, &pa);
    b.GetBitmap(i, &pb);
    ASSERT_EQ(pb.Width(), a.Width());
    ASSERT_EQ(pb.Height(), a.Height());
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x) ASSERT_EQ(pa.PixelColor(x, y), pb.PixelColor(x, y)) << i << " " << x << "," << y;
  }
}

TEST_F(ImageListTest, GetBitmapGivesThePictureOfThatNumber) {
  ASSERT_EQ(list->Count(), 6);
  TBitmap bmp;
  list->GetBitmap(4, &bmp);
  ASSERT_EQ(bmp.Width(), 5);
  ASSERT_EQ(bmp.Height(), 3);
  EXPECT_EQ(bmp.PixelColor(3, 2), PictureColor(4, 3, 2));
  EXPECT_EQ(bmp.PixelColor(1, 0), PictureColor(4, 1, 0));

  // Drawing leaves the masked pixel alone; the background colour fills it.
  TBitmap target;
  target.SetSize(8, 8);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(TRect{0, 0, 8, 8});
  // Picture 4 is drawn at (2, 2), so its masked corner falls on (2, 2) and its pixel (1, 0) on (3,
  // 2).
  list->Draw(target.Canvas(), 2, 2, 4);
  EXPECT_EQ(target.PixelColor(2, 2), clWhite);
  EXPECT_EQ(target.PixelColor(3, 2), PictureColor(4, 1, 0));
  list->SetBkColor(clBlue);
  list->Draw(target.Canvas(), 2, 2, 4);
  EXPECT_EQ(target.PixelColor(2, 2), clBlue);
}

TEST_F(ImageListTest, AddCutsAWideImageAndRefusesOneSmallerThanAPicture) {
  TBitmap small;
  small.SetSize(4, 3);
  EXPECT_THROW(list->Add(&small, nullptr), EInvalidOperation);
  TBitmap two;
  MakeStrip(two, 2, 5, 3, clBlack);
  // The 10-pixel strip is cut into two pictures of 5, and the number of the first new one is
  // returned. With eight pictures the valid numbers end at 7, so deleting 8 fails.
  EXPECT_EQ(list->Add(&two, nullptr), 6);
  EXPECT_EQ(list->Count(), 8);
  EXPECT_THROW(list->Delete(8), EInvalidOperation);
  list->SetWidth(6);  // a new picture size empties the list
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(ImageListTest, StreamHoldsHeaderPicturesInRowsOfFourAndAMask) {
  std::string data = Save(*list);
  EXPECT_EQ(data.substr(0, 2), "IL");
  EXPECT_EQ(U16At(data, 2), 0x0101);
  EXPECT_EQ(U16At(data, 4), 6);       // images
  EXPECT_EQ(U16At(data, 6), 6 + 4);   // capacity: the images and one more allocation
  EXPECT_EQ(U16At(data, 8), 4);       // grow-by
  EXPECT_EQ(U16At(data, 10), 5);
  EXPECT_EQ(U16At(data, 12), 3);
  EXPECT_EQ(U32At(data, 14), CLR_NONE);
  EXPECT_EQ(U16At(data, 18), ILC_COLOR16 | ILC_MASK);

  // The header takes 28 bytes and a complete bitmap file follows. In it the file size is at 2, and
  // after the 14-byte file header come the width at 4, the height at 8 and the bit depth at 14.
  const std::size_t bmp = 28;
  EXPECT_EQ(data.substr(bmp, 2), "BM");
  EXPECT_EQ(U32At(data, bmp + 14 + 4), 4u * 5);  // four pictures a row
  // Ten pictures at four a row need three rows, each 3 pixels high: 9, although six pictures would
  // fit in two.
  EXPECT_EQ(U32At(data, bmp + 14 + 8), 3u * 3);  // rows for the capacity of 10
  EXPECT_EQ(U16At(data, bmp + 14 + 14), 16);
  // The first bitmap's own size field leads to the mask, which must end exactly where the stream
  // ends.
  std::size_t mask = bmp + U32At(data, bmp + 2);
  ASSERT_LT(mask + 30, data.size());
  EXPECT_EQ(data.substr(mask, 2), "BM");
  EXPECT_EQ(U32At(data, mask + 14 + 4), 20u);
  EXPECT_EQ(U16At(data, mask + 14 + 14), 1);
  EXPECT_EQ(mask + U32At(data, mask + 2), data.size());
}

TEST_F(ImageListTest, WriteThenReadGivesTheSameList) {
  std::string data = Save(*list);
  Owned<TImageList> back(Construct<TImageList>(nullptr));
  TStringStream in(data);
  back->LoadFromStream(in);
  EXPECT_EQ(back->Width(), 5);
  EXPECT_EQ(back->Height(), 3);
  EXPECT_TRUE(back->Masked());
  EXPECT_EQ(back->BkColor(), clNone);
  ExpectSamePictures(*list, *back);
  // Equal bytes also prove that the capacity and the unused cells come back the same.
  EXPECT_EQ(Save(*back), data);
}

// Pictures read from a stream are decoded when first used; a copy taken,
// a picture deleted or the list written before then must see them whole.
TEST_F(ImageListTest, ReadPicturesNotYetDrawnAreCopiedDeletedAndWrittenWhole) {
  const std::string data = Save(*list);
  Owned<TImageList> back(Construct<TImageList>(nullptr));
  TStringStream in(data);
  back->LoadFromStream(in);
  // Writes the list straight after reading it, before any picture has been asked for.
  EXPECT_EQ(Save(*back), data);

  TStringStream again(data);
  // Reads afresh, so that the copy and the delete below also meet pictures that have not been used
  // yet.
  back->LoadFromStream(again);
  Owned<TImageList> copy(Construct<TImageList>(nullptr));
  copy->Assign(back.get());
  back->Delete(0);
  // The same delete on the fixture's list makes it the model for the five pictures left in back.
  list->Delete(0);
  ExpectSamePictures(*list, *back);
  TStringStream original(data);
  // Brings the fixture's list back to six pictures, since the copy was taken before the delete.
  list->LoadFromStream(original);
  ExpectSamePictures(*list, *copy);
}

TEST(ImageListLayoutTest, TwelveDialogPicturesMakeOneBitmapOf664By916) {
  Owned<TImageList> list(Construct<TImageList>(nullptr));
  list->SetWidth(166);
  list->SetHeight(229);
  list->SetMasked(false);
  TBitmap strip;
  MakeStrip(strip, 12, 166, 229, clBlack);
  list->Add(&strip, nullptr);
  std::string data = Save(*list);
  EXPECT_EQ(U16At(data, 18), ILC_COLOR16);
  // The capacity is 12 + 4 = 16, which makes four rows of four: 4 * 166 = 664 wide and 4 * 229 =
  // 916 high.
  EXPECT_EQ(U32At(data, 28 + 18), 664u);
  EXPECT_EQ(U32At(data, 28 + 22), 916u);

  Owned<TImageList> back(Construct<TImageList>(nullptr));
  TStringStream in(data);
  back->LoadFromStream(in);
  TBitmap last;
  back->GetBitmap(11, &last);
  // The far corner of the last picture: 11, 165 % 32 = 5 and 228 % 32 = 4, times 8, give RGB(88,
  // 40, 32).
  EXPECT_EQ(last.PixelColor(165, 228), PictureColor(11, 165, 228));
  EXPECT_EQ(last.PixelColor(0, 0), clBlack);
}

// A named change made in place to a valid stream; the name becomes the test's name.
struct Corruption {
  const char* name;
  std::function<void(std::string&)> apply;
};

void Put16(std::string& s, std::size_t at, std::uint16_t v) { std::memcpy(&s[at], &v, 2); }
void Put32(std::string& s, std::size_t at, std::uint32_t v) { std::memcpy(&s[at], &v, 4); }

class HostileImageListTest : public ImageListTest, public ::testing::WithParamInterface<Corruption> {};

TEST_P(HostileImageListTest, IsRefusedAndLeavesTheListAsItWas) {
  std::string data = Save(*list);
  GetParam().apply(data);
  Owned<TImageList> target(Construct<TImageList>(nullptr));
  // One picture of 16 x 16 goes in first, so that a refused load which had already changed the
  // size or the count would be noticed.
  TBitmap one;
  MakeStrip(one, 1, 16, 16, clBlack);
  target->Add(&one, nullptr);
  TStringStream in(data);
  // Either error type will do if its message names the image list; an exception of another type
  // escapes and fails the test.
  try {
    target->LoadFromStream(in);
    FAIL() << "accepted";
  } catch (const EReadError& e) {
    EXPECT_NE(std::string(e.Message()).find("Image list"), std::string::npos) << e.Message();
  } catch (const EInvalidGraphic& e) {
    EXPECT_NE(std::string(e.Message()).find("Image list"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(target->Count(), 1);
  EXPECT_EQ(target->Width(), 16);
}

constexpr std::size_t Info = 28 + 14;  // the pictures' BITMAPINFOHEADER
// The valid stream has 6 pictures, room for 10, and a bitmap 20 wide and 9 high. A count of 11
// exceeds the room; 13 with room for 13 would need four rows, or 12 pixels, which the bitmap
// lacks. 0xFFFF and 0x8000 are negative as signed 16-bit numbers. NoMask cuts the stream right
// after the first bitmap.
INSTANTIATE_TEST_SUITE_P(
    Headers, HostileImageListTest,
    ::testing::Values(
        Corruption{"Empty", [](std::string& s) { s.clear(); }},
        Corruption{"ShortHeader", [](std::string& s) { s.resize(20); }},
        Corruption{"BadMagic", [](std::string& s) { s[0] = 'X'; }},
        Corruption{"BadVersion", [](std::string& s) { Put16(s, 2, 0x0200); }},
        Corruption{"ZeroWidth", [](std::string& s) { Put16(s, 10, 0); }},
        Corruption{"NegativeHeight", [](std::string& s) { Put16(s, 12, 0xFFFF); }},
        Corruption{"NegativeCount", [](std::string& s) { Put16(s, 4, 0x8000); }},
        Corruption{"CountBeyondCapacity", [](std::string& s) { Put16(s, 4, 11); }},
        Corruption{"CountBeyondTheRows", [](std::string& s) { Put16(s, 4, 13), Put16(s, 6, 13); }},
        Corruption{"UnknownDepth", [](std::string& s) { Put16(s, 18, 0x00FE); }},
        Corruption{"NotABitmap", [](std::string& s) { s[28] = 'X'; }},
        Corruption{"HugeBitmapSize", [](std::string& s) { Put32(s, 28 + 2, 0x7FFFFFF0); }},
        Corruption{"TinyBitmapSize", [](std::string& s) { Put32(s, 28 + 2, 20); }},
        Corruption{"WrongBitmapWidth", [](std::string& s) { Put32(s, Info + 4, 21); }},
        Corruption{"HugeBitmapHeight", [](std::string& s) { Put32(s, Info + 8, 3 * 100000); }},
        Corruption{"WrongDepthInBitmap", [](std::string& s) { Put16(s, Info + 14, 24); }},
        Corruption{"Compressed", [](std::string& s) { Put32(s, Info + 16, 1); }},
        Corruption{"PixelsOutside", [](std::string& s) { Put32(s, 28 + 10, 0x10000); }},
        Corruption{"NoMask", [](std::string& s) { s.resize(28 + U32At(s, 28 + 2)); }},
        Corruption{"MaskOfOtherWidth",
                   [](std::string& s) { Put32(s, 28 + U32At(s, 28 + 2) + 14 + 4, 40); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageListTest, StreamCutShortAnywhereIsRefused) {
  std::string data = Save(*list);
  Owned<TImageList> target(Construct<TImageList>(nullptr));
  // Tries each length from nothing to one byte short, on the same target, which must still be
  // empty after every refusal.
  for (std::size_t n = 0; n < data.size(); ++n) {
    TStringStream in(data.substr(0, n));
    EXPECT_ANY_THROW(target->LoadFromStream(in)) << "cut at " << n;
    EXPECT_EQ(target->Count(), 0);
  }
}

TEST_F(ImageListTest, TravelsInAStoredLayoutAsItsBitmapProperty) {
  list->SetName("Pictures");
  TMemoryStream stream;
  stream.WriteComponent(list.get());
  stream.SetPosition(0);
  Owned<TImageList> back(Construct<TImageList>(nullptr));
  stream.ReadComponent(back.get());
  EXPECT_EQ(back->Name(), "Pictures");
  ExpectSamePictures(*list, *back);
}

}  // namespace
