// Graphics: icons, an image with a mask, and their drawing.
#include "Graphics.h"

#include "GraphicsInternal.h"

#include <cstdint>
#include <vector>

using namespace GraphicsInternal;

namespace {

// Keeps an icon as a bitmap plus one flag per pixel, row by row, that marks what stays undrawn.
// Assign and SetImage replace image, flags, file_ and handle_ together before they call Changed,
// so a listener sees a consistent icon. Draw stretches the image over a rectangle and asks
// IsMasked about each source pixel. The size follows the image, so the size setters throw.
constexpr const char* SChangeIconSize = "Cannot change the size of an icon";

}  // namespace

// ---------------------------------------------------------------------------
// TIcon

DEFINE_PLAIN_CLASS(TIcon, "Graphics")

TIcon::TIcon() : image_(new TBitmap) {}
TIcon::~TIcon() = default;

void TIcon::Assign(TPersistent* source) {
  if (source == this) return;
  if (!source) {
    image_->Assign(nullptr);
    mask_.clear();
    file_.clear();
    handle_ = 0;
    Changed();
    return;
  }
  if (const TIcon* icon = DynCast<TIcon>(source)) {
    image_->Assign(icon->image_.get());
    mask_ = icon->mask_;
    file_ = icon->file_;
    handle_ = icon->handle_;
    Changed();
    return;
  }
  inherited::Assign(source);
}

bool TIcon::Empty() const { return image_->Empty(); }
std::int32_t TIcon::Width() const { return image_->Width(); }
std::int32_t TIcon::Height() const { return image_->Height(); }
void TIcon::SetWidth(std::int32_t) { throw EInvalidGraphicOperation(SChangeIconSize); }
void TIcon::SetHeight(std::int32_t) { throw EInvalidGraphicOperation(SChangeIconSize); }

void TIcon::SetImage(const TBitmap* image, const TBitmap* mask) {
  image_->Assign(const_cast<TBitmap*>(image));
  const std::int32_t w = image_->Width(), h = image_->Height();
  // Sized from the image just assigned, so IsMasked can index by the icon's own width; without a
  // mask every pixel is drawn.
  mask_.assign(std::size_t(w) * std::size_t(h), false);
  if (mask)
    for (std::int32_t y = 0; y < h; ++y)
      for (std::int32_t x = 0; x < w; ++x) mask_[std::size_t(y) * w + x] = mask->PixelColor(x, y) > 0;
  file_.clear();
  handle_ = 0;
  Changed();
}

bool TIcon::IsMasked(std::int32_t x, std::int32_t y) const {
  // Outside counts as masked, which also keeps the index below in range: in a 16-wide icon, (5, 2)
  // is flag 37.
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return true;
  return mask_[std::size_t(y) * std::size_t(Width()) + std::size_t(x)];
}

void TIcon::SetHandle(HICON icon) {
  if (!icon) {
    Assign(nullptr);
    return;
  }
  HRSRC res = IconResource(icon);
  if (!res) throw EInvalidGraphic(SInvalidIcon);
  LoadFromBytes(ResourceData(res));
  // Set only once the load has returned, so data that throws never leaves this handle on the icon.
  handle_ = icon;
}

void TIcon::Draw(TCanvas* canvas, const TRect& dest) {
  if (Empty() || IsRectEmpty(dest)) return;
  const std::int32_t w = Width(), h = Height();
  // A 32-bit image whose alpha bytes are not all zero blends by them.
  bool alpha = false;
  if (image_->PixelFormat() == pf32bit)
    for (std::int32_t y = 0; y < h && !alpha; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(image_->ScanLine(y));
      for (std::int32_t x = 0; x < w && !alpha; ++x) alpha = row[4 * x + 3] != 0;
    }
  TRect area;
  IntersectRect(area, dest, canvas->ClipRect());
  for (std::int32_t y = area.Top; y < area.Bottom; ++y) {
    // Measured from dest, not from the clipped area, so clipping doesn't shift the picture. With
    // 16 rows drawn 32 high, row 5 takes source row 2. The product is 64-bit so that large
    // rectangles don't overflow.
    std::int32_t sy = std::int32_t(std::int64_t(y - dest.Top) * h / dest.Height());
    const auto* row = static_cast<const std::uint8_t*>(image_->ScanLine(sy));
    for (std::int32_t x = area.Left; x < area.Right; ++x) {
      std::int32_t sx = std::int32_t(std::int64_t(x - dest.Left) * w / dest.Width());
      if (IsMasked(sx, sy)) continue;
      // The alpha byte is read only when the scan above found one, which implies four bytes per
      // pixel.
      if (alpha) canvas->BlendPixel(x, y, image_->PixelColor(sx, sy), row[4 * sx + 3]);
      else canvas->SetPixels(x, y, image_->PixelColor(sx, sy));
    }
  }
}
