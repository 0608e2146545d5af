// Graphics: bitmaps, their pixels in each pixel format and their drawing.
#include "Graphics.h"

#include "GraphicsInternal.h"

#include <algorithm>
#include <iterator>
#include <vector>

using namespace GraphicsInternal;

namespace {

constexpr const char* SInvalidPixelFormat = "Invalid pixel format";
constexpr const char* SScanLine = "Scan line index out of range";

}  // namespace

// ---------------------------------------------------------------------------
// Pixels

namespace {

// TColor keeps red in its low byte, while 24 and 32 bit pixels keep blue there, so 0x112233
// becomes 0x332211. The masks also drop the top byte.
TColor SwapRedBlue(std::uint32_t v) {
  return TColor(((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16));
}

// 5-bit and 6-bit levels widen by shifting, as the platform's 16-bit
// surfaces do (white reads back as 248,248,248).
TColor DecodeRaw(std::uint32_t raw, TPixelFormat f, const std::vector<TColor>& palette) {
  switch (f) {
    case pf1bit:
    case pf4bit:
    // In palette formats the raw value is an index. One beyond the end of the palette reads as
    // black instead of running off the vector.
    case pf8bit: return raw < palette.size() ? palette[raw] : clBlack;
    case pf15bit: return RGB(std::uint8_t(((raw >> 10) & 31) << 3), std::uint8_t(((raw >> 5) & 31) << 3), std::uint8_t((raw & 31) << 3));
    case pf16bit: return RGB(std::uint8_t(((raw >> 11) & 31) << 3), std::uint8_t(((raw >> 5) & 63) << 2), std::uint8_t((raw & 31) << 3));
    default: return SwapRedBlue(raw & RgbMask);
  }
}

// Counterpart of DecodeRaw for formats without a palette. The low bits of each channel are lost:
// in pf16bit, RGB(255, 128, 0) packs to 31 << 11 | 32 << 5 = 0xFC00, which decodes as 248,128,0.
std::uint32_t EncodeDirect(TColor rgb, TPixelFormat f) {
  std::uint32_t r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  switch (f) {
    case pf15bit: return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case pf16bit: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    default: return b | (g << 8) | (r << 16);  // 24 and 32 bit; the alpha byte is 0
  }
}

std::vector<TColor> DefaultPalette(TPixelFormat f) {
  static constexpr TColor Standard16[] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple,
                                          clTeal,  clSilver, clGray,  clRed,   clLime, clYellow,
                                          clBlue,  clFuchsia, clAqua, clWhite};
  switch (f) {
    case pf1bit: return {clBlack, clWhite};
    case pf4bit: return {std::begin(Standard16), std::end(Standard16)};
    case pf8bit: {
      // The 16 standard colours, a 6x6x6 colour cube, then 24 greys.
      std::vector<TColor> p(std::begin(Standard16), std::end(Standard16));
      // Steps of 51 run from 0 to 255, and a cube colour sits at index 16 + 36r + 6g + b. 16 + 216
      // + 24 entries fill all 256 values of a byte index.
      for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
          for (int b = 0; b < 6; ++b) p.push_back(RGB(std::uint8_t(r * 51), std::uint8_t(g * 51), std::uint8_t(b * 51)));
      for (int i = 0; i < 24; ++i) p.push_back(RGB(std::uint8_t(8 + 10 * i), std::uint8_t(8 + 10 * i), std::uint8_t(8 + 10 * i)));
      return p;
    }
    default: return {};
  }
}

}  // namespace

int BitsPerPixel(TPixelFormat format) { return BitsOf(format); }

// ---------------------------------------------------------------------------
// TBitmap

DEFINE_PLAIN_CLASS(TBitmap, "Graphics")

TBitmap::TBitmap() = default;
TBitmap::~TBitmap() = default;

void TBitmap::Assign(TPersistent* source) {
  if (source == this) return;
  // A null source empties the bitmap but keeps its pixel format and palette.
  if (!source) {
    Reallocate(0, 0, pixelFormat_);
    Changed();
    return;
  }
  if (const TBitmap* b = DynCast<TBitmap>(source)) {
    width_ = b->width_;
    height_ = b->height_;
    pixelFormat_ = b->pixelFormat_;
    // The stride has to travel with the bits, because every row offset into bits_ is computed from
    // it.
    stride_ = b->stride_;
    bits_ = b->bits_;
    palette_ = b->palette_;
    transparentColor_ = b->transparentColor_;
    transparentMode_ = b->transparentMode_;
    SetTransparent(b->Transparent());
    Changed();
    return;
  }
  inherited::Assign(source);
}

// Resizes the pixel store, keeping the overlapping top left part when the format stays the same.
// Negative sizes count as 0. The members change only after the size check, the allocation and the
// copy, so an exception from those leaves the old image in place.
void TBitmap::Reallocate(std::int32_t width, std::int32_t height, TPixelFormat format) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The product is taken in 64 bits, since 70000 x 70000 would already overflow 32.
  if (std::int64_t(width) * height > MaxPixels) throw EOutOfResources("Out of system resources");
  int bits = BitsOf(format);
  std::int32_t stride = StrideOf(width, bits);
  // The vector starts zeroed, so newly exposed pixels hold raw value 0: black in direct colour
  // formats, palette entry 0 in the others.
  std::vector<std::uint8_t> fresh(std::size_t(stride) * std::size_t(height));
  if (format == pixelFormat_) {
    for (std::int32_t y = 0; y < std::min(height, height_); ++y)
      for (std::int32_t x = 0; x < std::min(width, width_); ++x)
        WriteRaw(&fresh[std::size_t(y) * stride], x, bits, ReadRaw(&bits_[std::size_t(y) * stride_], x, bits));
  }
  width_ = width;
  height_ = height;
  pixelFormat_ = format;
  stride_ = stride;
  bits_ = std::move(fresh);
}

void TBitmap::SetWidth(std::int32_t v) { SetSize(v, height_); }
void TBitmap::SetHeight(std::int32_t v) { SetSize(width_, v); }

void TBitmap::SetSize(std::int32_t width, std::int32_t height) {
  if (width == width_ && height == height_) return;
  Reallocate(width, height, pixelFormat_);
  Changed();
}

void TBitmap::SetPixelFormat(TPixelFormat v) {
  if (v == pfCustom) throw EInvalidGraphic(SInvalidPixelFormat);
  if (v == pixelFormat_) return;
  // The old pixels and palette are moved out first, because decoding them needs the old format,
  // stride and palette together after the members have changed.
  const std::vector<std::uint8_t> oldBits = std::move(bits_);
  const std::vector<TColor> oldPalette = std::move(palette_);
  const TPixelFormat oldFormat = pixelFormat_;
  const std::int32_t oldStride = stride_, oldBitsPerPixel = BitsOf(oldFormat);
  const std::int32_t width = width_, height = height_;
  // With a zero size, Reallocate finds no overlap to copy. Otherwise it would read from bits_,
  // which has just been moved away, as the formats already match.
  width_ = height_ = 0;
  pixelFormat_ = v;
  // The new palette must be in place before the loop below, where SetPixelColor searches it for
  // the nearest entry.
  palette_ = DefaultPalette(v);
  Reallocate(width, height, v);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      SetPixelColor(x, y, DecodeRaw(ReadRaw(&oldBits[std::size_t(y) * oldStride], x, oldBitsPerPixel), oldFormat, oldPalette));
  Changed();
}

void TBitmap::SetPalette(std::span<const TColor> colours) {
  if (!HasPalette(pixelFormat_)) return;
  // The palette always gets its full size, 256 entries at 8 bits. Missing colours stay black and
  // surplus ones are ignored. Pixels keep their indices, so the image takes on the new colours.
  std::size_t size = std::size_t(1) << BitsOf(pixelFormat_);
  palette_.assign(size, clBlack);
  for (std::size_t i = 0; i < std::min(size, colours.size()); ++i) palette_[i] = PlainRgb(colours[i]);
  Changed();
}

void TBitmap::ScanLineOutOfRange() { throw EInvalidGraphicOperation(SScanLine); }

TColor TBitmap::PixelColor(std::int32_t x, std::int32_t y) const {
  // Coordinates outside the bitmap give -1 here, while SetPixelColor ignores them.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
  return DecodeRaw(ReadRaw(&bits_[std::size_t(y) * stride_], x, BitsOf(pixelFormat_)), pixelFormat_, palette_);
}

void TBitmap::SetPixelColor(std::int32_t x, std::int32_t y, TColor rgb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  rgb = PlainRgb(rgb);
  std::uint32_t raw = HasPalette(pixelFormat_) ? NearestPaletteIndex(rgb) : EncodeDirect(rgb, pixelFormat_);
  WriteRaw(&bits_[std::size_t(y) * stride_], x, BitsOf(pixelFormat_), raw);
}

// Picks the entry with the smallest squared RGB distance. The strict comparison lets the lowest
// index win a tie, and an exact match ends the search: in the default 8 bit palette pure red gives
// 9, not its twin in the cube at 196.
std::uint8_t TBitmap::NearestPaletteIndex(TColor rgb) const {
  std::size_t best = 0;
  int bestDistance = INT32_MAX;
  for (std::size_t i = 0; i < palette_.size() && bestDistance > 0; ++i) {
    int dr = GetRValue(palette_[i]) - GetRValue(rgb), dg = GetGValue(palette_[i]) - GetGValue(rgb),
        db = GetBValue(palette_[i]) - GetBValue(rgb);
    int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return std::uint8_t(best);
}

TCanvas* TBitmap::Canvas() {
  // The canvas is created on first use and stays owned by the bitmap, so callers must not delete
  // it.
  if (!canvas_) canvas_.reset(new TCanvas(this));
  return canvas_.get();
}

TColor TBitmap::TransparentColor() const {
  if (transparentMode_ == tmFixed) return PlainRgb(transparentColor_);
  // In automatic mode the bottom left pixel supplies the colour, so it follows changes to the
  // image.
  return Empty() ? clDefault : PixelColor(0, height_ - 1);
}

void TBitmap::SetTransparentColor(TColor v) {
  transparentColor_ = v;
  transparentMode_ = v == clDefault ? tmAuto : tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode v) {
  if (v == transparentMode_) return;
  transparentMode_ = v;
  if (v == tmAuto) transparentColor_ = clDefault;
  else transparentColor_ = TransparentColor();
  Changed();
}

void TBitmap::Draw(TCanvas* canvas, const TRect& dest) {
  if (Empty() || IsRectEmpty(dest)) return;
  // Drawing a bitmap onto its own canvas reads from a copy.
  TBitmap copy;
  const TBitmap* src = this;
  if (canvas->Surface() == this) {
    copy.Assign(this);
    src = &copy;
  }
  const bool transparent = Transparent();
  // The key is read once before drawing, as drawing onto the bitmap itself may overwrite the
  // bottom left pixel.
  const TColor key = transparent ? TransparentColor() : 0;
  // Clipping only limits which pixels are visited. Scaling below still measures from dest, so a
  // clipped drawing is neither shifted nor resized.
  const TRect area = [&] {
    TRect r;
    IntersectRect(r, dest, canvas->ClipRect());
    return r;
  }();
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    // Nearest pixel scaling, rounded down: with 10 source rows on 20 target rows, offset 7 reads
    // row 3. The empty check above keeps the divisor from being zero, and the 64-bit product
    // avoids overflow.
    std::int32_t sy = std::int32_t(std::int64_t(y - dest.Top) * height_ / dest.Height());
    for (std::int32_t x = area.Left; x < area.Right; ++x) {
      std::int32_t sx = std::int32_t(std::int64_t(x - dest.Left) * width_ / dest.Width());
      TColor c = src->PixelColor(sx, sy);
      if (transparent && c == key) continue;
      canvas->SetPixels(x, y, c);
    }
  }
}
