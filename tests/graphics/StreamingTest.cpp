/*
 * Streams graphics on their own and as published properties of a component. TPictureHolder owns
 * one glyph and one picture for its whole life, and its Published table ties each property name to
 * a getter and a setter. The tests write to a memory stream, then either compare its size or
 * rewind it and read the graphics back.
 */
#include <gtest/gtest.h>

#include "Graphics.h"
#include "PixelGrid.h"

// A component publishing a bitmap and a picture, as a button's glyph and an
// image's picture are published.
class TPictureHolder : public TComponent {
  DECLARE_CLASS(TPictureHolder, TComponent)
 public:
  TBitmap* Glyph() const { return glyph_.get(); }
  // Copies the contents, so the caller keeps v and pointers handed out by Glyph stay valid.
  void SetGlyph(TBitmap* v) { glyph_->Assign(v); }
  TPicture* Picture() const { return picture_.get(); }
  void SetPicture(TPicture* v) { picture_->Assign(v); }

 private:
  Owned<TBitmap> glyph_{new TBitmap};
  Owned<TPicture> picture_{new TPicture};
};

struct TPictureHolder::Published {
  static constexpr TPropInfo Properties[] = {
      ClassProperty<&TPictureHolder::Glyph, &TPictureHolder::SetGlyph>("Glyph", &TBitmap_ClassTypeInfo),
      ClassProperty<&TPictureHolder::Picture, &TPictureHolder::SetPicture>("Picture", &TPicture_ClassTypeInfo),
  };
};
DEFINE_CLASS(TPictureHolder, "StreamingTest")

namespace {

TEST(GraphicStreamTest, GraphicsFollowEachOtherInAStream) {
  TBitmap first, second;
  MakeCanvasBitmap(first, 3, 2, clRed);
  second.SetPixelFormat(pf15bit);
  second.SetSize(5, 1);
  TMemoryStream stream;
  first.SaveToStream(stream);
  second.SaveToStream(stream);

  stream.SetPosition(0);
  TBitmap a, b;
  a.LoadFromStream(stream);
  // Loading has to stop right after its own bytes, or the next bitmap would be read from the wrong
  // place.
  EXPECT_EQ(stream.Position(), std::int64_t(first.SaveToBytes().size()));
  b.LoadFromStream(stream);
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(a.PixelColor(2, 1), clRed);
  EXPECT_EQ(b.PixelFormat(), pf15bit);
  EXPECT_EQ(b.Width(), 5);
}

TEST(GraphicStreamTest, StoredLayoutsCarryBitmapAndPictureData) {
  Owned<TPictureHolder> holder(Construct<TPictureHolder>(nullptr));
  holder->SetName("Holder");
  MakeCanvasBitmap(*holder->Glyph(), 4, 3, RGB(189, 189, 189));
  holder->Glyph()->SetPixelColor(1, 1, clRed);
  TBitmap image;
  MakeCanvasBitmap(image, 2, 2, clNavy);
  TIcon icon;
  icon.SetImage(&image, nullptr);
  // The icon is a local variable, so the picture has to copy it and not take it over.
  holder->Picture()->SetGraphic(&icon);

  TMemoryStream stream;
  stream.WriteComponent(holder.get());
  stream.SetPosition(0);
  Owned<TPictureHolder> back(Construct<TPictureHolder>(nullptr));
  stream.ReadComponent(back.get());

  EXPECT_EQ(back->Glyph()->Width(), 4);
  EXPECT_EQ(back->Glyph()->PixelColor(1, 1), clRed);
  // No transparent colour was set; the background colour is expected all the same.
  EXPECT_EQ(back->Glyph()->TransparentColor(), RGB(189, 189, 189));
  ASSERT_TRUE(Is<TIcon>(back->Picture()->Graphic()));
  EXPECT_EQ(back->Picture()->Icon()->Image()->PixelColor(1, 1), clNavy);
}

TEST(GraphicStreamTest, EmptyGraphicsAreNotWritten) {
  Owned<TPictureHolder> holder(Construct<TPictureHolder>(nullptr));
  TMemoryStream withNothing;
  withNothing.WriteComponent(holder.get());
  MakeCanvasBitmap(*holder->Glyph(), 1, 1);
  TMemoryStream withGlyph;
  withGlyph.WriteComponent(holder.get());
  // A 1x1 bitmap file with 24 bits takes 14 + 40 bytes of headers and one row padded to 4, 58 in
  // all.
  EXPECT_GT(withGlyph.Size(), withNothing.Size() + 58);
}

}  // namespace
