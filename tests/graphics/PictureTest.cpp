/*
 * Tests TPicture, which holds a bitmap, an icon or nothing. Asking for Bitmap or Icon replaces a
 * graphic of the other kind, so these getters have side effects. The tests also cover change
 * reports, copying, the stored byte form and the choice of class by file extension.
 */
#include <gtest/gtest.h>

#include "ChangeCounter.h"
#include "Graphics.h"
#include "PixelGrid.h"

namespace {

// Leaves the picture holding a 2x2 red icon without a mask. The source bitmap dies on return, so
// the icon has to keep its own pixels.
TIcon* SmallIcon(TPicture& p) {
  TBitmap image;
  MakeCanvasBitmap(image, 2, 2, clRed);
  p.Icon()->SetImage(&image, nullptr);
  return p.Icon();
}

TEST(PictureTest, AskingForTheBitmapMakesThePictureABitmap) {
  TPicture p;
  TChangeCounter counter;
  p.OnChange = counter.Event();
  EXPECT_EQ(p.Graphic(), nullptr);
  TBitmap* b = p.Bitmap();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(p.Graphic(), b);
  EXPECT_TRUE(b->Empty());
  EXPECT_EQ(p.Bitmap(), b);  // already a bitmap: kept

  // The picture now holds an icon, so b must not be used from here on.
  SmallIcon(p);
  EXPECT_TRUE(Is<TIcon>(p.Graphic()));
  EXPECT_EQ(p.Width(), 2);
  TBitmap* fresh = p.Bitmap();
  EXPECT_TRUE(Is<TBitmap>(p.Graphic()));
  EXPECT_TRUE(fresh->Empty());
  EXPECT_GE(counter.Count, 3);
}

TEST(PictureTest, ChangesOfTheGraphicReachThePicture) {
  TPicture p;
  TChangeCounter counter;
  TBitmap* b = p.Bitmap();
  // Hooked up after the call to Bitmap, so that making the bitmap is not counted.
  p.OnChange = counter.Event();
  b->SetSize(4, 4);
  EXPECT_EQ(counter.Count, 1);
}

TEST(PictureTest, AssigningABitmapCopiesIt) {
  TBitmap source;
  MakeCanvasBitmap(source, 3, 2, clNavy);
  TPicture p;
  p.Bitmap()->Assign(&source);
  source.SetPixelColor(0, 0, clRed);
  EXPECT_EQ(p.Bitmap()->PixelColor(0, 0), clNavy);

  TPicture q;
  q.Assign(&p);
  EXPECT_NE(q.Graphic(), p.Graphic());
  EXPECT_EQ(q.Bitmap()->PixelColor(2, 1), clNavy);
  q.Assign(&source);  // a graphic
  EXPECT_EQ(q.Bitmap()->PixelColor(0, 0), clRed);
  q.Assign(nullptr);
  EXPECT_EQ(q.Graphic(), nullptr);
}

TEST(PictureTest, StoredDataNamesTheGraphicClassThenCarriesItsData) {
  TPicture p;
  MakeCanvasBitmap(*p.Bitmap(), 2, 2, clPurple);
  const TBytes data = p.WriteData();
  ASSERT_GT(data.size(), 8u + 4u + 2u);
  // One length byte, 7, then seven letters; four bytes of size follow, which puts the file at 12.
  EXPECT_EQ(std::string(data.begin(), data.begin() + 8), "\x07TBitmap");
  EXPECT_EQ(data[12], 'B');  // after the class name, the bitmap's size, then its file
  EXPECT_EQ(data[13], 'M');

  TPicture back;
  back.ReadData(data);
  ASSERT_TRUE(Is<TBitmap>(back.Graphic()));
  EXPECT_EQ(back.Bitmap()->PixelColor(1, 1), clPurple);

  TPicture icons;
  SmallIcon(icons);
  back.ReadData(icons.WriteData());
  ASSERT_TRUE(Is<TIcon>(back.Graphic()));
  EXPECT_EQ(back.Icon()->Image()->PixelColor(1, 1), clRed);

  TPicture empty;
  // A single zero byte, a name of length 0, stands for an empty picture.
  EXPECT_EQ(empty.WriteData(), TBytes{0});
  back.ReadData(TBytes{0});
  EXPECT_EQ(back.Graphic(), nullptr);

  // First a class name that is not known, then a length of 9 with one letter behind it.
  EXPECT_THROW(back.ReadData(TBytes{4, 'T', 'F', 'o', 'o'}), EInvalidGraphic);
  EXPECT_THROW(back.ReadData(TBytes{9, 'T'}), EInvalidGraphic);
}

TEST(PictureTest, FilesAreReadByTheirExtension) {
  TPicture p;
  EXPECT_THROW(
      {
        try {
          p.LoadFromFile("picture.gif");
        } catch (const EInvalidGraphic& e) {
          EXPECT_STREQ(e.what(), "Unknown picture file extension (.gif)");
          // Rethrown so that the outer EXPECT_THROW still sees the exception.
          throw;
        }
      },
      EInvalidGraphic);
}

}  // namespace
