// ImgList: lists of same-sized pictures, and the image-list stream in which
// stored layouts carry them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Classes.h"
#include "Graphics.h"

// The stream's "no background colour".
inline constexpr std::uint32_t CLR_NONE = 0xFFFFFFFFu;
// Header flags of the image-list stream.
inline constexpr std::uint16_t ILC_MASK = 0x0001, ILC_COLOR4 = 0x0004, ILC_COLOR8 = 0x0008,
                               ILC_COLOR16 = 0x0010, ILC_COLOR24 = 0x0018, ILC_COLOR32 = 0x0020;

// A picture's place in an image list; -1 for none.
using TImageIndex = std::int32_t;
DECLARE_TYPEINFO(TImageIndex)

enum TDrawingStyle : std::uint8_t { dsFocus, dsSelected, dsNormal, dsTransparent };
DECLARE_TYPEINFO(TDrawingStyle)
enum TImageType : std::uint8_t { itImage, itMask };
DECLARE_TYPEINFO(TImageType)

class TCustomImageList : public TComponent {
  DECLARE_CLASS(TCustomImageList, TComponent)
 public:
  void Assign(TPersistent* source) override;

  // The picture size; changing it empties the list, as the platform's does.
  int Width() const { return width_; }
  void SetWidth(int v);
  int Height() const { return height_; }
  void SetHeight(int v);
  // Masked lists keep a mask per picture; drawing leaves its masked pixels alone.
  bool Masked() const { return masked_; }
  void SetMasked(bool v);
  int AllocBy() const { return allocBy_; }
  void SetAllocBy(int v) { allocBy_ = v; }
  // Drawn under masked pixels; clNone draws nothing there.
  TColor BkColor() const { return bkColor_; }
  void SetBkColor(TColor v);
  TColor BlendColor() const { return blendColor_; }
  void SetBlendColor(TColor v) { blendColor_ = v; }
  TDrawingStyle DrawingStyle() const { return drawingStyle_; }
  void SetDrawingStyle(TDrawingStyle v) { drawingStyle_ = v; }
  TImageType ImageType() const { return imageType_; }
  void SetImageType(TImageType v) { imageType_ = v; }
  bool ShareImages() const { return shareImages_; }
  void SetShareImages(bool v) { shareImages_ = v; }

  int Count() const { return int(pictures_.size()); }
  // Cuts `image` into pictures of Width from the left and appends them;
  // `mask` (optional) marks transparent pixels in white. Returns the index of
  // the first. Raises EInvalidOperation "Invalid image size" for an image
  // smaller than one picture.
  int Add(TBitmap* image, TBitmap* mask);
  // The same with every pixel of `maskColor` transparent.
  int AddMasked(TBitmap* image, TColor maskColor);
  // Raises EInvalidOperation "Invalid ImageList Index" outside 0..Count-1.
  void Delete(int index);
  void Clear();

  // Sizes `image` to the picture size and draws picture `index` into it.
  void GetBitmap(int index, TBitmap* image);
  // Draws picture `index` with its top-left corner at (x, y). As on the
  // platform, an index outside the list draws nothing.
  void Draw(TCanvas* canvas, int x, int y, int index);

  // The image-list stream: header, picture bitmap, mask bitmap. Reading
  // replaces the list; bad data raises EReadError (header) or
  // EInvalidGraphic (bitmaps) and leaves the list as it was.
  void SaveToStream(TStream& stream) const;
  void LoadFromStream(TStream& stream);

  TNotifyEvent OnChange;

 protected:
  void DefineProperties(TFiler* filer) override;
  virtual void Change();

 private:
  // The bitmaps of a stream that was read.
  struct Strips;
  // One picture: RGB colours row by row, and which pixels are transparent.
  // A picture read from a stream stays in the stream's bitmaps until it is
  // first drawn or written, so a list of large pictures opens without
  // decoding those it never shows.
  struct Picture {
    std::vector<TColor> Pixels;
    std::vector<std::uint8_t> Transparent;  // a byte per pixel, read without a bit mask
    std::shared_ptr<const Strips> Source;   // until decoded
    int Left = 0, Top = 0;                  // its place in Source
  };
  const Picture& Decoded(int index) const;
  using TransparentTest = std::function<bool(int x, int y)>;  // pixel of the source image
  using PixelSink = std::function<void(int x, int y, TColor rgb)>;
  int AddPictures(TBitmap* image, const TransparentTest& isTransparent);
  void DrawPicture(int index, const PixelSink& put) const;
  void Resize(int width, int height);

  int width_ = 16;
  int height_ = 16;
  bool masked_ = true;
  int allocBy_ = 4;
  TColor bkColor_ = clNone;
  TColor blendColor_ = clNone;
  TDrawingStyle drawingStyle_ = dsNormal;
  TImageType imageType_ = itImage;
  bool shareImages_ = false;
  mutable std::vector<Picture> pictures_;  // decoded on first use
};

class TImageList : public TCustomImageList {
  DECLARE_CLASS(TImageList, TCustomImageList)
};
extern const TTypeInfo TCustomImageList_ClassTypeInfo;
