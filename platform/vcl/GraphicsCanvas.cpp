// Graphics: the canvas that draws into a bitmap (clipping, fills, pens,
// shapes, copies) and 3D frames. Its text is in GraphicsText.cpp.
#include "Graphics.h"

#include "GraphicsInternal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

using namespace GraphicsInternal;

// ---------------------------------------------------------------------------
// TCanvas

DEFINE_PLAIN_CLASS(TCanvas, "Graphics")

TCanvas::TCanvas() : brush_(new TBrush), pen_(new TPen), font_(new TFont) {}
TCanvas::TCanvas(TBitmap* surface) : TCanvas() { surface_ = surface; }
TCanvas::~TCanvas() = default;

void TCanvas::Bind(TBitmap* surface) {
  surface_ = surface;
  state_ = {};
}

void TCanvas::MoveOrigin(std::int32_t dx, std::int32_t dy) {
  state_.Origin.X += dx;
  state_.Origin.Y += dy;
}

TRect TCanvas::DeviceClip() const {
  if (!surface_) return {};
  TRect bounds = Rect(0, 0, surface_->Width(), surface_->Height());
  if (!state_.Clipped) return bounds;
  TRect r;
  IntersectRect(r, bounds, state_.Clip);
  return r;
}

// Asked for every pixel drawn: tests the point against the surface and
// the clip without building their intersection.
bool TCanvas::Visible(std::int32_t deviceX, std::int32_t deviceY) const {
  if (!surface_ || deviceX < 0 || deviceY < 0 || deviceX >= surface_->Width() || deviceY >= surface_->Height())
    return false;
  const TRect& clip = state_.Clip;
  return !state_.Clipped ||
         (deviceX >= clip.Left && deviceX < clip.Right && deviceY >= clip.Top && deviceY < clip.Bottom);
}

TRect TCanvas::ClipRect() const {
  TRect r = DeviceClip();
  OffsetRect(r, -state_.Origin.X, -state_.Origin.Y);
  return r;
}

void TCanvas::SetClipRect(const TRect& r) {
  state_.Clip = r;
  OffsetRect(state_.Clip, state_.Origin.X, state_.Origin.Y);
  state_.Clipped = true;
}

void TCanvas::IntersectClipRect(const TRect& r) {
  TRect device = r;
  OffsetRect(device, state_.Origin.X, state_.Origin.Y);
  if (state_.Clipped) IntersectRect(state_.Clip, state_.Clip, device);
  else state_.Clip = device;
  state_.Clipped = true;
}

TColor TCanvas::Pixels(std::int32_t x, std::int32_t y) const {
  x += state_.Origin.X;
  y += state_.Origin.Y;
  return Visible(x, y) ? surface_->PixelColor(x, y) : -1;
}

void TCanvas::SetPixels(std::int32_t x, std::int32_t y, TColor color) {
  x += state_.Origin.X;
  y += state_.Origin.Y;
  if (Visible(x, y)) surface_->SetPixelColor(x, y, PlainRgb(color));
}

void TCanvas::BlendPixel(std::int32_t x, std::int32_t y, TColor color, std::uint8_t coverage) {
  x += state_.Origin.X;
  y += state_.Origin.Y;
  if (Visible(x, y)) BlendBlock(x, y, &coverage, 1, 1, 1, PlainRgb(color));
}

namespace {
std::uint8_t Mix(std::uint8_t over, std::uint8_t under, std::uint8_t coverage) {
  return std::uint8_t((over * coverage + under * (255 - coverage) + 127) / 255);
}

// Blends into pixels stored as blue, green, red (and, in 32 bits, an alpha
// byte that is written as 0). A glyph's rows are a few pixels long, so the
// format is fixed per block and each row is found by the stride alone;
// covered pixels take the colour as it is, uncovered ones stay.
template <int BytesPerPixel>
void BlendDirect(std::uint8_t* pixels, std::size_t stride, const std::uint8_t* coverage, std::int32_t pitch,
                 std::int32_t width, std::int32_t rows, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  for (std::int32_t row = 0; row < rows; ++row, coverage += pitch, pixels += stride) {
    std::uint8_t* pixel = pixels;
    for (std::int32_t i = 0; i < width; ++i, pixel += BytesPerPixel) {
      const std::uint8_t c = coverage[i];
      if (c == 0) continue;
      if (c == 255) {
        pixel[0] = b;
        pixel[1] = g;
        pixel[2] = r;
      } else {
        pixel[0] = Mix(b, pixel[0], c);
        pixel[1] = Mix(g, pixel[1], c);
        pixel[2] = Mix(r, pixel[2], c);
      }
      if constexpr (BytesPerPixel == 4) pixel[3] = 0;
    }
  }
}
}  // namespace

void TCanvas::BlendBlock(std::int32_t deviceX, std::int32_t deviceY, const std::uint8_t* coverage, std::int32_t pitch,
                         std::int32_t width, std::int32_t rows, TColor rgb) {
  const std::uint8_t r = GetRValue(rgb), g = GetGValue(rgb), b = GetBValue(rgb);
  const int bytesPerPixel = DirectBytesPerPixel(surface_->PixelFormat());
  if (bytesPerPixel != 0) {
    auto* first = static_cast<std::uint8_t*>(surface_->ScanLine(deviceY)) + std::size_t(deviceX) * bytesPerPixel;
    const auto stride = std::size_t(surface_->BytesPerScanLine());
    if (bytesPerPixel == 4) BlendDirect<4>(first, stride, coverage, pitch, width, rows, r, g, b);
    else BlendDirect<3>(first, stride, coverage, pitch, width, rows, r, g, b);
    return;
  }
  for (std::int32_t row = 0; row < rows; ++row, coverage += pitch) {
    const std::int32_t y = deviceY + row;
    for (std::int32_t i = 0; i < width; ++i) {
      const std::int32_t x = deviceX + i;
      if (coverage[i] == 0) continue;
      const TColor under = surface_->PixelColor(x, y);
      surface_->SetPixelColor(x, y,
                              RGB(Mix(r, GetRValue(under), coverage[i]), Mix(g, GetGValue(under), coverage[i]),
                                  Mix(b, GetBValue(under), coverage[i])));
    }
  }
}

void TCanvas::FillSolid(const TRect& r, TColor color) {
  TRect area = r;
  OffsetRect(area, state_.Origin.X, state_.Origin.Y);
  if (!IntersectRect(area, area, DeviceClip())) return;
  const TColor rgb = PlainRgb(color);
  const int bytesPerPixel = BitsOf(surface_->PixelFormat()) / 8;
  if (bytesPerPixel == 0) {
    for (std::int32_t y = area.Top; y < area.Bottom; ++y)
      for (std::int32_t x = area.Left; x < area.Right; ++x) surface_->SetPixelColor(x, y, rgb);
    return;
  }
  // A pixel's stored bytes do not depend on where it lies: lay out the
  // first row once, then copy it down the rest.
  const std::size_t offset = std::size_t(area.Left) * bytesPerPixel;
  const std::size_t span = std::size_t(area.Right - area.Left) * bytesPerPixel;
  auto* first = static_cast<std::uint8_t*>(surface_->ScanLine(area.Top)) + offset;
  FillRow(first, span, bytesPerPixel, area.Left, area.Top, rgb);
  const std::size_t stride = std::size_t(surface_->BytesPerScanLine());
  std::uint8_t* row = first;
  for (std::int32_t y = area.Top + 1; y < area.Bottom; ++y) {
    row += stride;
    // A column one pixel wide (a frame's side, a line) is copied byte by
    // byte: a call per row would cost more than its pixel.
    if (span <= sizeof(std::uint32_t))
      for (std::size_t i = 0; i < span; ++i) row[i] = first[i];
    else
      std::memcpy(row, first, span);
  }
}

namespace {
// Lays `span` bytes of pixels stored as blue, green, red (and, in 32 bits,
// an alpha byte of 0): 12 bytes hold whole pixels of either size, so the
// row takes copies of that constant size and then whole pixels, a few
// stores each where a call per run would cost more than a short row.
template <int BytesPerPixel>
void FillDirectRow(std::uint8_t* row, std::size_t span, TColor rgb) {
  std::uint8_t pattern[12];
  for (std::size_t i = 0; i < sizeof pattern; i += BytesPerPixel) {
    pattern[i] = GetBValue(rgb);
    pattern[i + 1] = GetGValue(rgb);
    pattern[i + 2] = GetRValue(rgb);
    if constexpr (BytesPerPixel == 4) pattern[i + 3] = 0;
  }
  std::size_t at = 0;
  for (; at + sizeof pattern <= span; at += sizeof pattern) std::memcpy(row + at, pattern, sizeof pattern);
  for (; at < span; at += BytesPerPixel) std::memcpy(row + at, pattern, BytesPerPixel);
}
}  // namespace

// Other formats encode the first pixel through the bitmap and repeat its
// bytes along the row.
void TCanvas::FillRow(std::uint8_t* row, std::size_t span, int bytesPerPixel, std::int32_t x, std::int32_t y,
                      TColor rgb) {
  const int direct = DirectBytesPerPixel(surface_->PixelFormat());
  if (direct == 4) return FillDirectRow<4>(row, span, rgb);
  if (direct == 3) return FillDirectRow<3>(row, span, rgb);
  surface_->SetPixelColor(x, y, rgb);
  for (std::size_t at = std::size_t(bytesPerPixel); at < span; ++at) row[at] = row[at - std::size_t(bytesPerPixel)];
}

namespace {
// Hatch lines every 8 device pixels; the pixels between them are left as
// they are (the brush's background is transparent).
bool HatchHit(TBrushStyle style, std::int32_t x, std::int32_t y) {
  const bool horizontal = (y & 7) == 0, vertical = (x & 7) == 0;
  const bool forward = ((x - y) & 7) == 0, backward = ((x + y) & 7) == 0;
  switch (style) {
    case bsHorizontal: return horizontal;
    case bsVertical: return vertical;
    case bsFDiagonal: return forward;
    case bsBDiagonal: return backward;
    case bsCross: return horizontal || vertical;
    case bsDiagCross: return forward || backward;
    default: return true;
  }
}

TColor ApplyPenMode(TPenMode mode, std::uint32_t pen, std::uint32_t dest) {
  std::uint32_t v = 0;
  switch (mode) {
    case pmBlack: v = 0; break;
    case pmWhite: v = RgbMask; break;
    case pmNop: v = dest; break;
    case pmNot: v = ~dest; break;
    case pmCopy: v = pen; break;
    case pmNotCopy: v = ~pen; break;
    case pmMergePenNot: v = pen | ~dest; break;
    case pmMaskPenNot: v = pen & ~dest; break;
    case pmMergeNotPen: v = ~pen | dest; break;
    case pmMaskNotPen: v = ~pen & dest; break;
    case pmMerge: v = pen | dest; break;
    case pmNotMerge: v = ~(pen | dest); break;
    case pmMask: v = pen & dest; break;
    case pmNotMask: v = ~(pen & dest); break;
    case pmXor: v = pen ^ dest; break;
    case pmNotXor: v = ~(pen ^ dest); break;
  }
  return TColor(v & RgbMask);
}

// Dash patterns of one-pixel pens: lengths of alternating on and off runs.
std::span<const int> DashPattern(TPenStyle style) {
  static constexpr int Dash[] = {18, 6}, Dot[] = {3, 3}, DashDot[] = {9, 6, 3, 6},
                       DashDotDot[] = {9, 3, 3, 3, 3, 3};
  switch (style) {
    case psDash: return Dash;
    case psDot: return Dot;
    case psDashDot: return DashDot;
    case psDashDotDot: return DashDotDot;
    default: return {};
  }
}

// The pixels a line from `from` to `to` passes along one axis, end point
// excluded, as a half-open range; a pixel past the largest coordinate lies
// on no surface.
std::pair<std::int32_t, std::int32_t> PassedPixels(std::int32_t from, std::int32_t to) {
  if (from < to) return {from, to};
  return {from == to ? from : to + 1, std::int32_t(std::min<std::int64_t>(std::int64_t(from) + 1, INT32_MAX))};
}

bool PatternOn(std::span<const int> pattern, int position) {
  int period = 0;
  for (int run : pattern) period += run;
  position %= period;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (position < pattern[i]) return i % 2 == 0;
    position -= pattern[i];
  }
  return false;
}
}  // namespace

void TCanvas::FillRect(const TRect& r) {
  const TBrushStyle style = brush_->Style();
  if (style == bsClear) return;
  if (style == bsSolid) {
    FillSolid(r, brush_->Color());
    return;
  }
  TRect area = r;
  OffsetRect(area, state_.Origin.X, state_.Origin.Y);
  if (!IntersectRect(area, area, DeviceClip())) return;
  const TColor rgb = PlainRgb(brush_->Color());
  for (std::int32_t y = area.Top; y < area.Bottom; ++y)
    for (std::int32_t x = area.Left; x < area.Right; ++x)
      if (HatchHit(style, x, y)) surface_->SetPixelColor(x, y, rgb);
}

void TCanvas::FrameRect(const TRect& r) {
  if (IsRectEmpty(r)) return;
  FillRect(Rect(r.Left, r.Top, r.Right, r.Top + 1));
  FillRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom));
  FillRect(Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1));
  FillRect(Rect(r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1));
}

void TCanvas::PenPixel(std::int32_t x, std::int32_t y) {
  x += state_.Origin.X;
  y += state_.Origin.Y;
  if (!Visible(x, y)) return;
  const std::uint32_t dest = std::uint32_t(surface_->PixelColor(x, y));
  surface_->SetPixelColor(x, y, ApplyPenMode(pen_->Mode(), PlainRgb(pen_->Color()), dest));
}

void TCanvas::PenLine(TPoint from, TPoint to, int& patternPos) {
  if (pen_->Style() == psClear) return;
  const std::int32_t width = std::max(pen_->Width(), 1);
  const std::span<const int> pattern = width == 1 ? DashPattern(pen_->Style()) : std::span<const int>{};
  // A plain one-pixel line along a row or a column is a fill of the pixels
  // it passes, written a row at a time.
  if (width == 1 && pattern.empty() && pen_->Mode() == pmCopy && (from.X == to.X || from.Y == to.Y)) {
    if (from.X == to.X && from.Y == to.Y) return;
    const auto [left, right] = PassedPixels(from.X, to.X);
    const auto [top, bottom] = PassedPixels(from.Y, to.Y);
    FillSolid(Rect(left, top, right, bottom), pen_->Color());
    return;
  }
  auto plot = [&](std::int32_t x, std::int32_t y) {
    if (width == 1) {
      if (pattern.empty() || PatternOn(pattern, patternPos++)) PenPixel(x, y);
      return;
    }
    // Wide pens are round: a disc of the pen's width around each point.
    for (std::int32_t dy = -(width - 1) / 2; dy <= width / 2; ++dy)
      for (std::int32_t dx = -(width - 1) / 2; dx <= width / 2; ++dx)
        if (4 * (dx * dx + dy * dy) <= width * width) PenPixel(x + dx, y + dy);
  };
  // Bresenham; the end point is not drawn, as on the platform.
  const std::int32_t dx = std::abs(to.X - from.X), dy = -std::abs(to.Y - from.Y);
  const std::int32_t sx = from.X < to.X ? 1 : -1, sy = from.Y < to.Y ? 1 : -1;
  std::int32_t err = dx + dy, x = from.X, y = from.Y;
  while (x != to.X || y != to.Y) {
    plot(x, y);
    const std::int32_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void TCanvas::LineTo(std::int32_t x, std::int32_t y) {
  int patternPos = 0;
  PenLine(penPos_, {x, y}, patternPos);
  penPos_ = {x, y};
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  int patternPos = 0;
  for (std::size_t i = 1; i < points.size(); ++i) PenLine(points[i - 1], points[i], patternPos);
}

void TCanvas::FillPolygon(std::span<const TPoint> points) {
  if (brush_->Style() == bsClear) return;
  auto [low, high] = std::minmax_element(points.begin(), points.end(),
                                         [](const TPoint& a, const TPoint& b) { return a.Y < b.Y; });
  std::vector<double> crossings;
  for (std::int32_t y = low->Y; y < high->Y; ++y) {
    const double centre = y + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const TPoint& a = points[i];
      const TPoint& b = points[(i + 1) % points.size()];
      if ((a.Y <= centre) != (b.Y <= centre))
        crossings.push_back(a.X + (centre - a.Y) * (b.X - a.X) / double(b.Y - a.Y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
      FillRect(Rect(std::int32_t(std::ceil(crossings[i] - 0.5)), y,
                    std::int32_t(std::ceil(crossings[i + 1] - 0.5)), y + 1));
  }
}

void TCanvas::Polygon(std::span<const TPoint> points) {
  if (points.size() < 2) return;
  FillPolygon(points);
  int patternPos = 0;
  for (std::size_t i = 0; i < points.size(); ++i)
    PenLine(points[i], points[(i + 1) % points.size()], patternPos);
}

void TCanvas::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (pen_->Style() == psClear) {
    FillRect(Rect(x1, y1, x2 - 1, y2 - 1));  // without a pen the platform fills one pixel less
    return;
  }
  const std::int32_t w = std::max(pen_->Width(), 1);
  const TRect inner = Rect(x1 + w, y1 + w, x2 - w, y2 - w);
  FillRect(inner);
  if (w == 1 && !DashPattern(pen_->Style()).empty() && x2 - x1 > 1 && y2 - y1 > 1) {
    const TPoint corners[] = {{x1, y1}, {x2 - 1, y1}, {x2 - 1, y2 - 1}, {x1, y2 - 1}, {x1, y1}};
    Polyline(corners);
    return;
  }
  // The pen's pixels are the bands between the outer and the inner
  // rectangle, or all of the outer one when the pen leaves no inside.
  const TRect outer = Rect(x1, y1, x2, y2);
  const bool hollow = inner.Left < inner.Right && inner.Top < inner.Bottom;
  const TRect bands[] = {hollow ? Rect(x1, y1, x2, inner.Top) : outer, Rect(x1, inner.Bottom, x2, y2),
                         Rect(x1, inner.Top, inner.Left, inner.Bottom), Rect(inner.Right, inner.Top, x2, inner.Bottom)};
  for (std::size_t i = 0; i < (hollow ? std::size(bands) : 1); ++i) {
    if (pen_->Mode() == pmCopy) {
      FillSolid(bands[i], pen_->Color());
      continue;
    }
    for (std::int32_t y = bands[i].Top; y < bands[i].Bottom; ++y)
      for (std::int32_t x = bands[i].Left; x < bands[i].Right; ++x) PenPixel(x, y);
  }
}

void TCanvas::Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0, a = (x2 - x1) / 2.0, b = (y2 - y1) / 2.0;
  auto inside = [&](std::int32_t x, std::int32_t y, double ra, double rb) {
    if (ra <= 0 || rb <= 0) return false;
    const double u = (x + 0.5 - cx) / ra, v = (y + 0.5 - cy) / rb;
    return u * u + v * v <= 1.0;
  };
  const bool pen = pen_->Style() != psClear;
  const std::int32_t w = std::max(pen_->Width(), 1);
  for (std::int32_t y = y1; y < y2; ++y)
    for (std::int32_t x = x1; x < x2; ++x) {
      if (!inside(x, y, a, b)) continue;
      const bool edge = pen && (w == 1 ? !inside(x - 1, y, a, b) || !inside(x + 1, y, a, b) ||
                                             !inside(x, y - 1, a, b) || !inside(x, y + 1, a, b)
                                       : !inside(x, y, a - w, b - w));
      if (edge) PenPixel(x, y);
      else FillRect(Rect(x, y, x + 1, y + 1));
    }
}

void TCanvas::DrawFocusRect(const TRect& r) {
  auto invert = [&](std::int32_t x, std::int32_t y) {
    if (((x + y) & 1) != 0) return;
    const std::int32_t dx = x + state_.Origin.X, dy = y + state_.Origin.Y;
    if (Visible(dx, dy)) surface_->SetPixelColor(dx, dy, TColor(std::uint32_t(surface_->PixelColor(dx, dy)) ^ RgbMask));
  };
  if (IsRectEmpty(r)) return;
  for (std::int32_t x = r.Left; x < r.Right; ++x) {
    invert(x, r.Top);
    if (r.Bottom - 1 > r.Top) invert(x, r.Bottom - 1);
  }
  for (std::int32_t y = r.Top + 1; y < r.Bottom - 1; ++y) {
    invert(r.Left, y);
    if (r.Right - 1 > r.Left) invert(r.Right - 1, y);
  }
}

void TCanvas::Draw(std::int32_t x, std::int32_t y, TGraphic* graphic) {
  if (graphic && !graphic->Empty()) graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& dest, TGraphic* graphic) {
  if (graphic && !graphic->Empty()) graphic->Draw(this, dest);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect) {
  if (!source || !source->surface_ || IsRectEmpty(dest) || IsRectEmpty(sourceRect)) return;
  // Read everything first: the source may be this very canvas.
  const std::int32_t sw = sourceRect.Width(), sh = sourceRect.Height();
  std::vector<TColor> pixels(std::size_t(sw) * std::size_t(sh));
  for (std::int32_t y = 0; y < sh; ++y)
    for (std::int32_t x = 0; x < sw; ++x)
      pixels[std::size_t(y) * sw + x] = source->surface_->PixelColor(
          sourceRect.Left + x + source->state_.Origin.X, sourceRect.Top + y + source->state_.Origin.Y);
  for (std::int32_t y = dest.Top; y < dest.Bottom; ++y) {
    const std::int32_t sy = std::int32_t(std::int64_t(y - dest.Top) * sh / dest.Height());
    for (std::int32_t x = dest.Left; x < dest.Right; ++x) {
      const std::int32_t sx = std::int32_t(std::int64_t(x - dest.Left) * sw / dest.Width());
      const TColor c = pixels[std::size_t(sy) * sw + sx];
      if (c != -1) SetPixels(x, y, c);
    }
  }
}

// ---------------------------------------------------------------------------
// Frames

namespace {
// Exact for any width a window can have; past that the rectangle only has
// to stay empty, with room left for the canvas origin.
std::int32_t MovedIn(std::int32_t coordinate, std::int64_t by) {
  constexpr std::int64_t Limit = std::int64_t(1) << 30;
  return std::int32_t(std::clamp<std::int64_t>(coordinate + by, -Limit, Limit));
}
}  // namespace

// Drawn with solid fills, so the canvas's pen and brush stay as they were.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  for (int i = 0; i < width; ++i) {
    const TRect r = rect;
    // Once the rectangle is this small no edge has pixels left: the rest of a
    // wide frame (a width from a layout may be huge) only moves it in.
    if (r.Right - std::int64_t(r.Left) < 2 && r.Bottom - std::int64_t(r.Top) < 1) {
      const std::int64_t rest = std::int64_t(width) - i;
      rect = {MovedIn(r.Left, rest), MovedIn(r.Top, rest), MovedIn(r.Right, -rest), MovedIn(r.Bottom, -rest)};
      return;
    }
    canvas->FillSolid(Rect(r.Left, r.Top, r.Right - 1, r.Top + 1), topColor);
    canvas->FillSolid(Rect(r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1), topColor);
    canvas->FillSolid(Rect(r.Right - 1, r.Top, r.Right, r.Bottom), bottomColor);
    canvas->FillSolid(Rect(r.Left, r.Bottom - 1, r.Right - 1, r.Bottom), bottomColor);
    InflateRect(rect, -1, -1);
  }
}
