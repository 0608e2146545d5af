/*
 * Keeps a view's last picture in a bitmap and paints the window from that bitmap alone.
 * ShowChanges, which Resize also calls, draws a fresh picture, has ChangedParts compare it with
 * the kept one, and invalidates the rectangles that differ. The fresh picture then replaces the
 * kept one, ready for Paint.
 */
#include "CachedView.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

DEFINE_PLAIN_CLASS(TCachedView, "CachedView")

namespace {

constexpr int Tile = 32;  // the squares in which two pictures are compared

bool TileDiffers(const TBitmap& a, const TBitmap& b, const TRect& tile) {
  const int bytes = a.PixelFormat() == pf32bit ? 4 : 3;
  for (int y = tile.Top; y < tile.Bottom; ++y) {
    const auto* rowA = static_cast<const std::uint8_t*>(a.ScanLine(y)) + tile.Left * bytes;
    const auto* rowB = static_cast<const std::uint8_t*>(b.ScanLine(y)) + tile.Left * bytes;
    if (std::memcmp(rowA, rowB, std::size_t(tile.Width() * bytes)) != 0) return true;
  }
  return false;
}

// Where two pictures of one size and format differ: runs of differing tiles
// along each row of tiles.
std::vector<TRect> ChangedParts(const TBitmap& before, const TBitmap& after) {
  std::vector<TRect> parts;
  for (int top = 0; top < after.Height(); top += Tile) {
    const int bottom = std::min(top + Tile, after.Height());
    std::optional<TRect> run;
    for (int left = 0; left < after.Width(); left += Tile) {
      const TRect tile{left, top, std::min(left + Tile, after.Width()), bottom};
      if (TileDiffers(before, after, tile)) {
        // Neighbouring tiles join: in a picture 100 wide, changes in the tiles at 0 and 32 give
        // one rectangle from 0 to 64. The last tile is cut to 96 to 100.
        if (run) run->Right = tile.Right;
        else run = tile;
      } else if (run) {
        parts.push_back(*std::exchange(run, std::nullopt));
      }
    }
    if (run) parts.push_back(*run);
  }
  return parts;
}

}  // namespace

void TCachedView::Create(TComponent* owner) {
  inherited::Create(owner);
  SetOpaque(true);
}

void TCachedView::ShowChanges() {
  TBitmap next;
  next.SetPixelFormat(pf24bit);
  next.SetSize(std::max(1, Width()), std::max(1, Height()));
  Draw(next.Canvas());
  // ChangedParts reads both bitmaps at the same places, so pictures of unequal size cannot be
  // compared and the whole view is invalidated.
  if (next.Width() != shown_.Width() || next.Height() != shown_.Height()) Invalidate();
  else
    for (const TRect& part : ChangedParts(shown_, next)) InvalidateBoundsRect(part);
  shown_.Assign(&next);
}

void TCachedView::Resize() {
  inherited::Resize();
  ShowChanges();
}

void TCachedView::Paint() { Canvas()->Draw(0, 0, &shown_); }
