// Controls: scroll bars as controls draw them in rectangles of their own,
// and the pair of window scroll bars a scrolling control shows.
#include <algorithm>

#include "Controls.h"

DEFINE_ENUM_TYPEINFO(TScrollBarKind, "sbHorizontal", "sbVertical")
DEFINE_ENUM_TYPEINFO(TScrollCode, "scLineUp", "scLineDown", "scPageUp", "scPageDown", "scPosition", "scTrack",
                     "scTop", "scBottom", "scEndScroll")

namespace {
// A proportional thumb is at least this long, so that it can still be grabbed when the page is a
// tiny part of the range. PartsIn also draws no thumb in a track shorter than this.
constexpr int MinThumbLength = 8;

// Along the bar: its start and length, and a point's place, for either kind.
int StartAlong(const TRect& r, TScrollBarKind kind) { return kind == sbVertical ? r.Top : r.Left; }
int LengthAlong(const TRect& r, TScrollBarKind kind) { return kind == sbVertical ? r.Height() : r.Width(); }
int Along(TPoint p, TScrollBarKind kind) { return kind == sbVertical ? p.Y : p.X; }
// The part of `r` from `start` for `length` along the bar.
TRect SliceAlong(const TRect& r, TScrollBarKind kind, int start, int length) {
  // `start` is a coordinate, not an offset into `r`; across the bar the slice keeps the full
  // breadth of `r`.
  return kind == sbVertical ? TRect{r.Left, start, r.Right, start + length}
                            : TRect{start, r.Top, start + length, r.Bottom};
}

// The small solid triangle of an arrow button, pointing up or left
// (`towardsEnd` false) or down or right, four rows deep.
void DrawArrowGlyph(TCanvas* canvas, TPoint c, TScrollBarKind kind, bool towardsEnd, TColor color) {
  for (int row = 0; row < 4; ++row) {
    // Row n is 2n + 1 pixels wide, so the rows measure 1, 3, 5 and 7. Towards the end the tip lies
    // at +1 and the base at -2; the other way the tip is at -2 and the base at +1.
    int depth = towardsEnd ? 1 - row : row - 2;  // from the centre, the tip farthest out
    for (int across = -row; across <= row; ++across) {
      if (kind == sbVertical) canvas->SetPixels(c.X + across, c.Y + depth, color);
      else canvas->SetPixels(c.X + depth, c.Y + across, color);
    }
  }
}

void DrawArrowButton(TCanvas* canvas, const TRect& r, TScrollBarKind kind, bool towardsEnd, bool pressed,
                     bool enabled) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  TPoint c = CenterPoint(r);
  if (pressed) {
    // Frame3D shrinks the rectangle it is given, so it gets a copy, and the fill then covers just
    // what lies inside the frame.
    TRect face = r;
    Frame3D(canvas, face, clBtnShadow, clBtnShadow, 1);
    FillWithColor(canvas, face, clBtnFace);
    // The glyph moves one pixel with the face, which makes the button look pushed in.
    c = TPoint{c.X + 1, c.Y + 1};
  } else {
    DrawRaisedFace(canvas, r);
  }
  // The highlight copy goes first, one pixel down and right, so that the grey glyph drawn over it
  // looks engraved.
  if (!enabled) DrawArrowGlyph(canvas, TPoint{c.X + 1, c.Y + 1}, kind, towardsEnd, clBtnHighlight);
  DrawArrowGlyph(canvas, c, kind, towardsEnd, enabled ? clBtnText : clGrayText);
}

}  // namespace

// ---------------------------------------------------------------------------
// TScrollBarTrack

void TScrollBarTrack::SetRange(int min, int max, int pageSize) {
  min_ = min;
  // A maximum below the minimum is raised to it: SetRange(5, 3, 0) leaves the range 5 to 5. Extent
  // and MaxPosition are asked only after the new limits are in place, and the old position is then
  // clamped into them.
  max_ = std::max(min, max);
  pageSize_ = std::clamp(pageSize, 0, Extent());
  SetPosition(position_);
}

void TScrollBarTrack::SetPosition(int v) { position_ = std::clamp(v, min_, MaxPosition()); }

TScrollBarTrack::TParts TScrollBarTrack::PartsIn(const TRect& r) const {
  const int start = StartAlong(r, kind_), length = LengthAlong(r, kind_);
  // A bar too short for two full buttons is halved between them. A length of 10 gives at most 5 to
  // each, and the track may shrink to nothing.
  const int button = std::min(ScrollBarSize, length / 2);
  TParts parts;
  parts.LineUp = SliceAlong(r, kind_, start, button);
  parts.LineDown = SliceAlong(r, kind_, start + length - button, button);
  parts.Track = SliceAlong(r, kind_, start + button, length - 2 * button);
  const int track = length - 2 * button, travel = MaxPosition() - min_;
  // With nowhere to travel Thumb stays empty, which Paint, Press and Drag test for. It also keeps
  // the division by `travel` below from meeting zero.
  if (travel <= 0) return parts;
  // The thumb is to the track as the page is to the extent: a track of 168, a page of 20 and an
  // extent of 100 give 33. The product is taken in 64 bits, as large ranges would overflow an int.
  // Without a page size the thumb has a fixed length.
  const int thumb = pageSize_ > 0 ? std::max(MinThumbLength, int(std::int64_t(track) * pageSize_ / Extent()))
                                  : std::min(ScrollBarSize, track);
  // A thumb without a page size is cut to the track and so passes the first test; the second drops
  // it when the track is too short.
  if (thumb > track || track < MinThumbLength) return parts;
  // Only the track left over by the thumb counts, so at the last position the thumb ends exactly
  // where the track does. With 135 left over, 40 steps of 80 give an offset of 67.
  const int offset = int(std::int64_t(track - thumb) * (position_ - min_) / travel);
  parts.Thumb = SliceAlong(r, kind_, start + button + offset, thumb);
  return parts;
}

void TScrollBarTrack::Paint(TCanvas* canvas, const TRect& r, bool enabled) const {
  const TParts parts = PartsIn(r);
  FillDotted(canvas, parts.Track);
  DrawArrowButton(canvas, parts.LineUp, kind_, false, held_ == Part::LineUp, enabled);
  DrawArrowButton(canvas, parts.LineDown, kind_, true, held_ == Part::LineDown, enabled);
  if (enabled && !IsRectEmpty(parts.Thumb)) DrawRaisedFace(canvas, parts.Thumb);
}

// True means that `code` and `position` hold a scroll to report; position_ itself is left alone.
// Pressing the thumb returns false but still sets held_, and Drag takes over from there.
bool TScrollBarTrack::Press(const TRect& r, TPoint p, TScrollCode& code, int& position) {
  const TParts parts = PartsIn(r);
  // A large change of zero means a page at a time, and at least one step if there is no page size
  // either.
  const int page = largeChange_ ? largeChange_ : std::max(1, pageSize_);
  const int along = Along(p, kind_);
  if (PtInRect(parts.LineUp, p)) {
    held_ = Part::LineUp;
    code = scLineUp;
    position = position_ - smallChange_;
  } else if (PtInRect(parts.LineDown, p)) {
    held_ = Part::LineDown;
    code = scLineDown;
    position = position_ + smallChange_;
  } else if (PtInRect(parts.Thumb, p)) {
    held_ = Part::Thumb;
    // Where in the thumb it was grabbed. Drag subtracts this, so the thumb does not jump to put
    // its start under the pointer.
    grab_ = along - StartAlong(parts.Thumb, kind_);
    return false;
  } else if (PtInRect(parts.Track, p) && !IsRectEmpty(parts.Thumb)) {
    const bool before = along < StartAlong(parts.Thumb, kind_);
    held_ = before ? Part::PageUp : Part::PageDown;
    code = before ? scPageUp : scPageDown;
    position = before ? position_ - page : position_ + page;
  } else {
    return false;
  }
  position = std::clamp(position, min_, MaxPosition());
  return true;
}

bool TScrollBarTrack::Drag(const TRect& r, TPoint p, int& position) const {
  if (held_ != Part::Thumb) return false;
  const TParts parts = PartsIn(r);
  const int room = LengthAlong(parts.Track, kind_) - LengthAlong(parts.Thumb, kind_);
  if (IsRectEmpty(parts.Thumb) || room <= 0) return false;
  const int offset = Along(p, kind_) - grab_ - StartAlong(parts.Track, kind_);
  const std::int64_t travel = MaxPosition() - min_;
  // The reverse of the offset in PartsIn, rounded to the nearest step by adding half of `room`.
  // With a room of 100 and a travel of 10, an offset of 47 gives 520 / 100 = 5, and 44 gives 490 /
  // 100 = 4. Dragging past either end is clamped.
  position = std::clamp(min_ + int((offset * travel + room / 2) / room), min_, MaxPosition());
  return true;
}

void TScrollBarTrack::Release() { held_ = Part::None; }

int TScrollBarTrack::WheelPosition(int wheelDelta) const {
  // A delta of 120 moves three small changes, and a positive one moves towards the minimum.
  return std::clamp(position_ - wheelDelta * 3 * smallChange_ / 120, min_, MaxPosition());
}

// ---------------------------------------------------------------------------
// TWindowScrollBars

void TWindowScrollBars::Show(bool horz, bool vert) {
  horzShown_ = horz;
  vertShown_ = vert;
}

TRect TWindowScrollBars::ClientIn(const TRect& inner) const {
  TRect r = inner;
  // The max keeps the edges from crossing when `inner` is narrower than a bar.
  if (vertShown_) r.Right = std::max(r.Left, r.Right - ScrollBarSize);
  if (horzShown_) r.Bottom = std::max(r.Top, r.Bottom - ScrollBarSize);
  return r;
}

TRect TWindowScrollBars::BarRect(TScrollBarKind kind, const TRect& inner) const {
  // Both bars end where the client area does, so with both shown neither covers the corner; Paint
  // fills it. A hidden bar gets an empty rectangle, which no point hits in MouseDown.
  const TRect client = ClientIn(inner);
  if (kind == sbVertical) return vertShown_ ? TRect{client.Right, inner.Top, inner.Right, client.Bottom} : TRect{};
  return horzShown_ ? TRect{inner.Left, client.Bottom, client.Right, inner.Bottom} : TRect{};
}

// A bar shown with nothing to scroll has grey arrows.
void TWindowScrollBars::Paint(TCanvas* canvas, const TRect& inner, bool enabled) const {
  for (const TScrollBarTrack* bar : {&Horz, &Vert})
    if (bar->Kind() == sbHorizontal ? horzShown_ : vertShown_)
      bar->Paint(canvas, BarRect(bar->Kind(), inner), enabled && bar->MaxPosition() > bar->Min());
  if (vertShown_ && horzShown_) {
    const TRect client = ClientIn(inner);
    FillWithColor(canvas, TRect{client.Right, client.Bottom, inner.Right, inner.Bottom}, clBtnFace);
  }
}

bool TWindowScrollBars::MouseDown(const TRect& inner, TPoint p) {
  for (TScrollBarKind kind : {sbVertical, sbHorizontal}) {
    const TRect bar = BarRect(kind, inner);
    if (!PtInRect(bar, p)) continue;
    // Remembered even when Press reports no scroll, since a grabbed thumb needs the moves that
    // follow. A press on a bar counts as handled either way.
    pressed_ = kind;
    TScrollCode code = scEndScroll;
    int position = 0;
    if (Bar(kind).Press(bar, p, code, position)) Scroll(kind, code, position);
    return true;
  }
  return false;
}

bool TWindowScrollBars::MouseMove(const TRect& inner, TPoint p) {
  if (!pressed_) return false;
  int position = 0;
  if (Bar(*pressed_).Drag(BarRect(*pressed_, inner), p, position)) Scroll(*pressed_, scTrack, position);
  return true;
}

bool TWindowScrollBars::MouseUp() {
  if (!pressed_) return false;
  const TScrollBarKind kind = *pressed_;
  pressed_.reset();
  TScrollBarTrack& bar = Bar(kind);
  // Asked before Release, which clears the held part.
  const bool thumb = bar.ThumbHeld();
  bar.Release();
  if (thumb) Scroll(kind, scPosition, bar.Position());
  // The position is read again here, as the OnScroll handler may have changed it during
  // scPosition.
  Scroll(kind, scEndScroll, bar.Position());
  return true;
}

bool TWindowScrollBars::MouseWheel(int wheelDelta) {
  if (!vertShown_ && !horzShown_) return false;
  // The wheel turns the vertical bar when both are shown.
  const TScrollBarKind kind = vertShown_ ? sbVertical : sbHorizontal;
  Scroll(kind, wheelDelta > 0 ? scLineUp : scLineDown, Bar(kind).WheelPosition(wheelDelta));
  return true;
}

// Only reports: the bar keeps its position unless the OnScroll handler sets it.
void TWindowScrollBars::Scroll(TScrollBarKind kind, TScrollCode code, int position) {
  const TScrollBarTrack& bar = Bar(kind);
  position = std::clamp(position, bar.Min(), bar.MaxPosition());
  if (OnScroll) OnScroll(kind, code, position);
}
