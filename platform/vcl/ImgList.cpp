/*
 * Keeps a list of equally sized pictures, each a row-by-row array of colours with a transparency
 * flag for each pixel. Bitmaps added to the list are cut into pictures straight away, while
 * pictures read from a stream only remember their place in two shared bitmaps until Decoded copies
 * their pixels out on first use. Drawing and saving both go through Decoded, so they need not know
 * where a picture came from. The pictures depend on the list's width and height, which is why a
 * change of size empties the list. Changes to the pictures end in Change, which raises OnChange.
 */
#include "ImgList.h"

#include <algorithm>
#include <array>

DEFINE_ENUM_TYPEINFO(TDrawingStyle, "dsFocus", "dsSelected", "dsNormal", "dsTransparent")
DEFINE_ENUM_TYPEINFO(TImageType, "itImage", "itMask")
DEFINE_ORD_TYPEINFO(TImageIndex, otSLong, -2147483647 - 1, 2147483647)

DEFINE_PLAIN_CLASS(TCustomImageList, "ImgList")

struct TImageList::Published {
  using L = TCustomImageList;
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&L::AllocBy, &L::SetAllocBy>("AllocBy", TypeInfo(Integer), 4),
      OrdProperty<&L::BlendColor, &L::SetBlendColor>("BlendColor", TypeInfo(TColor), clNone),
      OrdProperty<&L::BkColor, &L::SetBkColor>("BkColor", TypeInfo(TColor), clNone),
      OrdProperty<&L::DrawingStyle, &L::SetDrawingStyle>("DrawingStyle", TypeInfo(TDrawingStyle), dsNormal),
      OrdProperty<&L::Height, &L::SetHeight>("Height", TypeInfo(Integer), 16),
      OrdProperty<&L::ImageType, &L::SetImageType>("ImageType", TypeInfo(TImageType), itImage),
      OrdProperty<&L::Masked, &L::SetMasked>("Masked", TypeInfo(Boolean), true),
      OrdProperty<&L::ShareImages, &L::SetShareImages>("ShareImages", TypeInfo(Boolean), false),
      OrdProperty<&L::Width, &L::SetWidth>("Width", TypeInfo(Integer), 16),
      EventProperty<&L::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TImageList, "ImgList")

[[noreturn]] static void RaiseIndexError() { throw EInvalidOperation("Invalid ImageList Index"); }

// Pictures not yet decoded are copied with their reference to the shared strips, so each list
// later decodes its own copy. OnChange is not copied; the handler of the receiving list is the one
// that runs.
void TCustomImageList::Assign(TPersistent* source) {
  auto* list = DynCast<TCustomImageList>(source);
  if (!list) return inherited::Assign(source);
  width_ = list->width_;
  height_ = list->height_;
  masked_ = list->masked_;
  allocBy_ = list->allocBy_;
  bkColor_ = list->bkColor_;
  blendColor_ = list->blendColor_;
  drawingStyle_ = list->drawingStyle_;
  imageType_ = list->imageType_;
  pictures_ = list->pictures_;
  Change();
}

// Callers set their fields first, so a handler sees the finished state.
void TCustomImageList::Change() {
  if (OnChange.Assigned()) OnChange(this);
}

void TCustomImageList::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  // Sizes are kept at 1 or more, because AddPictures steps through an image by width_ and the
  // stream reader rejects a size of 0.
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  // The stored arrays are indexed by the old width, and undecoded pictures would be cut at the
  // wrong size, so none may outlive the change. An empty list changes size without raising
  // OnChange.
  Clear();
}

void TCustomImageList::SetWidth(int v) { Resize(v, height_); }
void TCustomImageList::SetHeight(int v) { Resize(width_, v); }

// Affects only pictures added later and the flag written on saving; the transparency already held
// by a picture stays as it is.
void TCustomImageList::SetMasked(bool v) {
  if (v == masked_) return;
  masked_ = v;
  Change();
}

// The colour is applied when a picture is drawn, so the stored pixels need no update.
void TCustomImageList::SetBkColor(TColor v) {
  bkColor_ = v;
  Change();
}

// ---------------------------------------------------------------------------
// Pictures

int TCustomImageList::AddPictures(TBitmap* image, const TransparentTest& isTransparent) {
  // Cuts the image from left to right into pictures of width_ and returns the index of the first.
  // Only the top height_ rows are used.
  if (!image || image->Width() < width_ || image->Height() < height_) throw EInvalidOperation("Invalid image size");
  int first = Count();
  // Only whole pictures count: an image 50 wide with width_ 16 gives three, and the last 2 columns
  // are dropped.
  for (int column = 0; (column + 1) * width_ <= image->Width(); ++column) {
    Picture p;
    p.Pixels.resize(std::size_t(width_) * std::size_t(height_));
    p.Transparent.resize(p.Pixels.size());
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        std::size_t at = std::size_t(y) * std::size_t(width_) + std::size_t(x);
        int sx = column * width_ + x;
        p.Pixels[at] = image->PixelColor(sx, y);
        // The test is not called at all when the list is unmasked, and the picture is then opaque.
        p.Transparent[at] = masked_ && isTransparent(sx, y);
      }
    pictures_.push_back(std::move(p));
  }
  Change();
  return first;
}

// Any mask pixel other than black makes the image pixel transparent. Without a mask the pictures
// are opaque.
int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
  return AddPictures(image, [mask](int x, int y) { return mask && ColorToRGB(mask->PixelColor(x, y)) != clBlack; });
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
  // Converted once so that a system colour can match the plain RGB values of the pixels.
  TColor key = ColorToRGB(maskColor);
  return AddPictures(image, [image, key](int x, int y) { return image->PixelColor(x, y) == key; });
}

void TCustomImageList::Delete(int index) {
  if (index < 0 || index >= Count()) RaiseIndexError();
  pictures_.erase(pictures_.begin() + index);
  Change();
}

void TCustomImageList::Clear() {
  if (pictures_.empty()) return;
  pictures_.clear();
  Change();
}

// The two bitmaps of a loaded stream, shared by the pictures cut from them. Masked is the flag as
// loaded, so a later SetMasked does not alter pictures still waiting to be decoded.
struct TCustomImageList::Strips {
  TBitmap Pictures, Mask;
  bool Masked = false;
};

// Fills in the picture's pixels on first use, even from const methods. The index must be in range,
// as nothing is checked here, and the reference holds only until the list of pictures changes.
const TCustomImageList::Picture& TCustomImageList::Decoded(int index) const {
  Picture& p = pictures_[std::size_t(index)];
  if (!p.Source) return p;
  const Strips& from = *p.Source;
  p.Pixels.resize(std::size_t(width_) * std::size_t(height_));
  p.Transparent.resize(p.Pixels.size());
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      std::size_t at = std::size_t(y) * std::size_t(width_) + std::size_t(x);
      p.Pixels[at] = from.Pictures.PixelColor(p.Left + x, p.Top + y);
      p.Transparent[at] = from.Masked && from.Mask.PixelColor(p.Left + x, p.Top + y) != clBlack;
    }
  // Marks the picture as decoded, and must come after the copying, which reads through this
  // reference. The strips are freed once no picture refers to them.
  p.Source.reset();
  return p;
}

// Hands each visible pixel to the sink. An index out of range, such as -1, draws nothing, where
// Delete raises an error.
void TCustomImageList::DrawPicture(int index, const PixelSink& put) const {
  if (index < 0 || index >= Count()) return;
  const Picture& p = Decoded(index);
  TColor under = bkColor_ == clNone ? clNone : ColorToRGB(bkColor_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      std::size_t at = std::size_t(y) * std::size_t(width_) + std::size_t(x);
      if (!p.Transparent[at]) put(x, y, p.Pixels[at]);
      else if (under != clNone) put(x, y, under);
    }
}

// An index out of range still sizes the bitmap and marks it modified.
void TCustomImageList::GetBitmap(int index, TBitmap* image) {
  if (!image) return;
  image->SetSize(width_, height_);
  DrawPicture(index, [image](int x, int y, TColor rgb) { image->SetPixelColor(x, y, rgb); });
  image->SetModified(true);
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index) {
  DrawPicture(index, [&](int px, int py, TColor rgb) { canvas->SetPixels(x + px, y + py, rgb); });
}

// ---------------------------------------------------------------------------
// The image-list stream
//
//   header (28 bytes, little-endian): "IL", version 0x0101, image count,
//     capacity, grow-by, picture width, picture height (16-bit each),
//     background colour (32-bit, CLR_NONE for none), flags (16-bit: colour
//     depth, ILC_MASK), four overlay indices (16-bit, -1 for none);
//   the pictures: one BMP, four pictures a row from the top left, as many
//     rows as the capacity needs;
//   the mask: a one-bit BMP of the same size, white where transparent.

namespace {

constexpr std::uint16_t ImageListMagic = 0x4C49;  // "IL"
constexpr std::uint16_t ImageListVersion = 0x0101;
// Magic and version take 4 bytes, the five 16-bit numbers 10, the colour 4, the flags 2 and the
// overlays 8: 28 in all.
constexpr int HeaderSize = 28;
constexpr int PicturesPerRow = 4;
constexpr int BitmapFileHeaderSize = 14;
constexpr int BitmapInfoHeaderSize = 40;
constexpr std::uint32_t BI_RGB = 0, BI_BITFIELDS = 3;

// The numbers are signed, so a stored 0xFFFF reads as -1 and fails the checks in ReadHeader.
struct Header {
  std::int16_t Count, Capacity, Grow, Cx, Cy;
  std::uint32_t BkColor;
  std::uint16_t Flags;
};

// Built byte by byte, so neither the host's byte order nor alignment matters: 0x49, 0x4C gives
// 0x4C49.
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

std::int64_t Remaining(TStream& stream) { return stream.Size() - stream.Position(); }

TBytes ReadBytes(TStream& stream, std::int64_t count, const char* what) {
  // Checked before allocating, so a false size in the data cannot ask for a huge buffer.
  if (count > Remaining(stream))
    throw EReadError(Format("Image list data is truncated: %s needs %d bytes, %d remain",
                            {what, count, Remaining(stream)}));
  TBytes bytes(static_cast<std::size_t>(count));
  stream.ReadBuffer(bytes.data(), count);
  return bytes;
}

int DepthOfFlags(std::uint16_t flags) {
  // Drops the lowest bit, ILC_MASK, and keeps the depth: ILC_COLOR16 with ILC_MASK is 0x11, which
  // leaves 0x10 and returns 16.
  switch (flags & 0x00FE) {
    case ILC_COLOR4: return 4;
    case ILC_COLOR8: return 8;
    case ILC_COLOR16: return 16;
    case ILC_COLOR24: return 24;
    case ILC_COLOR32: return 32;
    default: throw EReadError(Format("Image list data has an unsupported colour depth (flags $%x)", {unsigned(flags)}));
  }
}

Header ReadHeader(TStream& stream) {
  TBytes b = ReadBytes(stream, HeaderSize, "the header");
  if (U16(&b[0]) != ImageListMagic) throw EReadError("Image list data does not start with an image list header");
  if (U16(&b[2]) != ImageListVersion)
    throw EReadError(Format("Image list data has unsupported version $%x", {unsigned(U16(&b[2]))}));
  Header h{std::int16_t(U16(&b[4])), std::int16_t(U16(&b[6])), std::int16_t(U16(&b[8])), std::int16_t(U16(&b[10])),
           std::int16_t(U16(&b[12])), U32(&b[14]), U16(&b[18])};
  if (h.Cx <= 0 || h.Cy <= 0) throw EReadError(Format("Image list data has a bad picture size %dx%d", {h.Cx, h.Cy}));
  if (h.Count < 0 || h.Capacity < h.Count)
    throw EReadError(Format("Image list data has a bad image count %d (capacity %d)", {h.Count, h.Capacity}));
  if (h.Grow < 0) throw EReadError(Format("Image list data has a bad grow-by %d", {h.Grow}));
  // Called only for its exception, so that a bad depth is reported before any bitmap is read.
  DepthOfFlags(h.Flags);
  return h;
}

// Reads one BMP after checking that its headers describe a bitmap of
// `width` pixels, whole rows of `rowHeight`, at least `minHeight` high, at
// `bits` per pixel, whose pixels lie inside the data.
TBytes ReadBitmap(TStream& stream, const char* which, int width, int rowHeight, int minHeight, int bits) {
  auto bad = [which](const std::string& why) { return EInvalidGraphic(Format("Image list %s: %s", {which, why})); };
  TBytes file = ReadBytes(stream, BitmapFileHeaderSize, which);
  if (file[0] != 'B' || file[1] != 'M') throw bad("not a bitmap");
  std::uint32_t fileSize = U32(&file[2]);
  std::uint32_t pixelsAt = U32(&file[10]);
  // Also keeps the subtraction below positive: at least 40 bytes are left to read.
  if (fileSize < BitmapFileHeaderSize + BitmapInfoHeaderSize) throw bad(Format("bad file size %u", {fileSize}));
  TBytes rest = ReadBytes(stream, std::int64_t(fileSize) - BitmapFileHeaderSize, which);
  file.insert(file.end(), rest.begin(), rest.end());
  const std::uint8_t* info = &file[BitmapFileHeaderSize];
  std::uint32_t infoSize = U32(info);
  std::int32_t w = std::int32_t(U32(info + 4));
  std::int32_t h = std::int32_t(U32(info + 8));
  std::uint16_t planes = U16(info + 12), bitCount = U16(info + 14);
  std::uint32_t compression = U32(info + 16);
  // A negative height marks a top-down bitmap. It is widened before negation because the lowest
  // 32-bit value has no positive counterpart.
  std::int64_t height = h < 0 ? -std::int64_t(h) : h;
  if (infoSize < BitmapInfoHeaderSize || BitmapFileHeaderSize + std::int64_t(infoSize) > fileSize)
    throw bad(Format("bad header size %u", {infoSize}));
  if (w != width) throw bad(Format("width %d, expected %d", {w, width}));
  // Spare rows are accepted, since the bitmap may cover the capacity while minHeight covers only
  // the images counted.
  if (height < minHeight || height % rowHeight != 0)
    throw bad(Format("height %d is not whole rows of %d covering %d", {height, rowHeight, minHeight}));
  if (planes != 1 || bitCount != bits) throw bad(Format("%u bits per pixel, expected %d", {unsigned(bitCount), bits}));
  if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bits == 16 || bits == 32)))
    throw bad(Format("unsupported compression %u", {compression}));
  // BMP rows are padded to 4 bytes: 64 pixels at 16 bits take 128 bytes, and 64 at 1 bit take 8.
  std::int64_t stride = (std::int64_t(w) * bits + 31) / 32 * 4;
  // infoSize was held to the file size above, so this sum cannot wrap around.
  if (pixelsAt < BitmapFileHeaderSize + infoSize || std::int64_t(pixelsAt) + stride * height > fileSize)
    throw bad("pixel data lies outside the bitmap");
  return file;
}

// The offsets mirror those in ReadHeader; the two must change together.
void WriteHeader(TStream& stream, const Header& h) {
  std::array<std::uint8_t, HeaderSize> b{};
  Put16(&b[0], ImageListMagic);
  Put16(&b[2], ImageListVersion);
  Put16(&b[4], std::uint16_t(h.Count));
  Put16(&b[6], std::uint16_t(h.Capacity));
  Put16(&b[8], std::uint16_t(h.Grow));
  Put16(&b[10], std::uint16_t(h.Cx));
  Put16(&b[12], std::uint16_t(h.Cy));
  Put32(&b[14], h.BkColor);
  Put16(&b[18], h.Flags);
  for (int i = 0; i < 4; ++i) Put16(&b[20 + 2 * i], 0xFFFF);
  stream.WriteBuffer(b.data(), HeaderSize);
}

void WriteBitmap(TStream& stream, const TBitmap& bitmap) {
  TBytes bytes = bitmap.SaveToBytes();
  stream.WriteBuffer(bytes.data(), std::int64_t(bytes.size()));
}

// Rounds up, so 5 slots need 2 rows. The minimum of one row gives an empty list a bitmap with some
// height.
int RowsFor(int slots) { return std::max(1, (slots + PicturesPerRow - 1) / PicturesPerRow); }

}  // namespace

void TCustomImageList::SaveToStream(TStream& stream) const {
  // Room for growth is written as empty slots: 5 images with allocBy_ 4 make 9 slots, so 3 rows,
  // and at 16x16 a strip of 64x48.
  int capacity = Count() + std::max(0, allocBy_);
  // The header's fields are signed 16-bit. The limit also keeps the strip sizes below within an
  // int.
  if (capacity > INT16_MAX || width_ > INT16_MAX || height_ > INT16_MAX)
    throw EWriteError("Image list is too large for the image list stream");
  Header h{std::int16_t(Count()), std::int16_t(capacity), std::int16_t(std::max(0, allocBy_)), std::int16_t(width_),
           std::int16_t(height_), bkColor_ == clNone ? CLR_NONE : std::uint32_t(ColorToRGB(bkColor_)),
           std::uint16_t(ILC_COLOR16 | (masked_ ? ILC_MASK : 0))};
  WriteHeader(stream, h);

  int stripWidth = PicturesPerRow * width_, stripHeight = RowsFor(capacity) * height_;
  TBitmap pictures, mask;
  // A 15-bit bitmap stores 16 bits a pixel, matching ILC_COLOR16 in the header. Colours keep 5
  // bits a channel, so fine shades may change on saving.
  pictures.SetPixelFormat(pf15bit);
  pictures.SetSize(stripWidth, stripHeight);
  mask.SetPixelFormat(pf1bit);
  const TColor blackAndWhite[] = {clBlack, clWhite};
  mask.SetPalette(blackAndWhite);
  mask.SetSize(stripWidth, stripHeight);
  for (int i = 0; i < Count(); ++i) {
    const Picture& p = Decoded(i);
    int left = (i % PicturesPerRow) * width_, top = (i / PicturesPerRow) * height_;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        std::size_t at = std::size_t(y) * std::size_t(width_) + std::size_t(x);
        pictures.SetPixelColor(left + x, top + y, p.Pixels[at]);
        mask.SetPixelColor(left + x, top + y, p.Transparent[at] ? clWhite : clBlack);
      }
  }
  WriteBitmap(stream, pictures);
  // Written even for an unmasked list, because LoadFromStream expects both bitmaps; the ILC_MASK
  // flag says whether the mask counts.
  WriteBitmap(stream, mask);
}

// Replaces the list with the stream's. Everything is read and checked into locals first, so an
// exception leaves the list unchanged, though the stream has moved on.
void TCustomImageList::LoadFromStream(TStream& stream) {
  Header h = ReadHeader(stream);
  int stripWidth = PicturesPerRow * h.Cx;
  int minHeight = RowsFor(h.Count) * h.Cy;
  auto strips = std::make_shared<Strips>();
  TBytes bytes = ReadBitmap(stream, "pictures", stripWidth, h.Cy, minHeight, DepthOfFlags(h.Flags));
  strips->Pictures.LoadFromBytes(bytes);
  bytes = ReadBitmap(stream, "mask", stripWidth, h.Cy, minHeight, 1);
  strips->Mask.LoadFromBytes(bytes);
  // Decoded reads both bitmaps at the same position, so they must be equally high.
  if (strips->Pictures.Height() != strips->Mask.Height())
    throw EInvalidGraphic(
        Format("Image list mask: height %d, expected %d", {strips->Mask.Height(), strips->Pictures.Height()}));
  strips->Masked = (h.Flags & ILC_MASK) != 0;

  std::vector<Picture> loaded(std::size_t(h.Count));
  for (int i = 0; i < h.Count; ++i) {
    Picture& p = loaded[std::size_t(i)];
    // Only the place is recorded here: with four a row, picture 5 at 16x16 lies at Left 16, Top
    // 16.
    p.Source = strips;
    p.Left = (i % PicturesPerRow) * h.Cx;
    p.Top = (i / PicturesPerRow) * h.Cy;
  }
  // Set directly, since SetWidth and SetHeight would clear the list and raise OnChange midway. The
  // size must match the new pictures, as Decoded cuts by it.
  width_ = h.Cx;
  height_ = h.Cy;
  allocBy_ = h.Grow;
  masked_ = strips->Masked;
  bkColor_ = h.BkColor == CLR_NONE ? clNone : TColor(h.BkColor & 0x00FFFFFF);
  pictures_ = std::move(loaded);
  Change();
}

void TCustomImageList::DefineProperties(TFiler* filer) {
  inherited::DefineProperties(filer);
  // The images travel as one binary property, which an empty list leaves out.
  filer->DefineBinaryProperty(
      "Bitmap", [this](TStream& s) { LoadFromStream(s); }, [this](TStream& s) { SaveToStream(s); }, Count() > 0);
}

namespace {
// The constant exists only to run the registration during static initialisation, so that the class
// can be found by name when a form is loaded.
const bool ImageListClassesRegistered = (RegisterClasses({TImageList::StaticClass()}), true);
}
