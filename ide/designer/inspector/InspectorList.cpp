/*
 * Shows a list of items in a pop-up, lets keys and mouse move a highlight over it, and passes the
 * chosen item to a callback. Fill sets the contents, the size and the first highlight; from then
 * on input ends in Highlight, ScrollTo or Choose. The scroll position lives in top_, and the
 * scroll bar is a copy brought up to date from it by SyncedBars before it is used. Choosing closes
 * the list first and calls back afterwards.
 */
#include "InspectorList.h"

#include <algorithm>

DEFINE_PLAIN_CLASS(TInspectorList, "InspectorList")

int DrawColourSwatch(TCanvas* canvas, int left, const TRect& r, const std::string& name) {
  constexpr int SwatchWidth = 16;
  std::int64_t colour = 0;
  // A name that is no colour draws nothing and leaves the text where it was. Otherwise a swatch at
  // 5 ends at 21 and the name starts at 25.
  if (!IdentToColor(name, colour)) return left;
  const TRect swatch{left, r.Top + 3, left + SwatchWidth, r.Bottom - 3};
  FillWithColor(canvas, swatch, TColor(colour));
  canvas->Brush()->SetColor(clWindowText);
  canvas->FrameRect(swatch);
  canvas->Brush()->SetStyle(bsClear);
  return swatch.Right + 4;
}

void TInspectorList::Create(TComponent* owner) {
  inherited::Create(owner);
  SetName("InspectorList");
  SetColor(clWindow);
  bars_.OnScroll = [this](TScrollBarKind, TScrollCode, int position) {
    ScrollTo(position);
    Invalidate();  // the arrow let go shows raised again
  };
}

void TInspectorList::Fill(std::vector<std::string> items, std::vector<std::string> titles, int highlighted, int width,
                          TChoose choose) {
  items_ = std::move(items);
  titles_ = std::move(titles);
  choose_ = std::move(choose);
  // The extra 2 is the one-pixel frame above and below: 3 items give 50, 25 items give 10 rows and
  // 162, and an empty list still gets one row, 18.
  SetBounds(Left(), Top(), width, std::clamp(ItemCount(), 1, MostRows) * RowHeight + 2);
  top_ = 0;
  // Cleared first because Highlight ignores an index out of range: -1 would otherwise keep the
  // highlight of the previous items.
  highlighted_ = -1;
  Highlight(highlighted);
}

TRect TInspectorList::InnerRect() const { return TRect{1, 1, Width() - 1, Height() - 1}; }

int TInspectorList::RowsShown() const { return std::max(1, InnerRect().Height() / RowHeight); }

// The bars are mutable so that const geometry queries can bring them up to date too. Whether the
// bar shows follows from the item count and the height, so nothing else has to remember to update
// it.
TWindowScrollBars& TInspectorList::SyncedBars() const {
  bars_.Show(false, ItemCount() > RowsShown());
  bars_.Vert.SetRange(0, ItemCount() - 1, RowsShown());
  bars_.Vert.SetPosition(top_);
  return bars_;
}

bool TInspectorList::BarShown() const { return SyncedBars().VertShown(); }

TRect TInspectorList::BarRect() const { return SyncedBars().BarRect(sbVertical, InnerRect()); }

TRect TInspectorList::ItemRect(int i) const {
  // An index of -1, as IndexOf gives for an unknown item, is below top_ and so ends here with the
  // empty rectangle.
  if (i < top_ || i >= top_ + RowsShown() || i >= ItemCount()) return TRect{};
  const TRect rows = SyncedBars().ClientIn(InnerRect());
  const int y = rows.Top + (i - top_) * RowHeight;
  return TRect{rows.Left, y, rows.Right, y + RowHeight};
}

int TInspectorList::IndexOf(const std::string& item) const {
  for (int i = 0; i < ItemCount(); ++i)
    if (SameText(items_[std::size_t(i)], item)) return i;
  return -1;
}

int TInspectorList::RowAt(TPoint p) const {
  for (int i = top_; i < std::min(ItemCount(), top_ + RowsShown()); ++i)
    if (PtInRect(ItemRect(i), p)) return i;
  return -1;
}

void TInspectorList::ScrollTo(int top) {
  // With 25 items and 10 rows the last top is 15; a list that fits stays at 0.
  const int clamped = std::clamp(top, 0, std::max(0, ItemCount() - RowsShown()));
  if (clamped == top_) return;
  top_ = clamped;
  Invalidate();
}

void TInspectorList::Highlight(int index) {
  if (index < 0 || index >= ItemCount()) return;
  highlighted_ = index;
  // Scrolls no further than needed. With 10 rows from top 0, index 12 moves the top to 3; from top
  // 5, index 2 moves it to 2.
  ScrollTo(std::clamp(top_, index - RowsShown() + 1, index));
  Invalidate();
}

void TInspectorList::Choose(int index) {
  if (index < 0) return;
  // The item and the callback are copied out because the list frees itself once closed; no member
  // may be used after ClosePopup.
  const std::string item = items_[std::size_t(index)];
  const TChoose choose = choose_;
  ClosePopup();
  if (choose) choose(item);
}

void TInspectorList::PopupKeyDown(Word key, TShiftState shift) {
  // For an empty list this is -1, which Highlight ignores. With nothing highlighted, Up and Down
  // both start at the first item.
  const int last = ItemCount() - 1;
  switch (key) {
    case VK_UP: return Highlight(std::max(0, highlighted_ - 1));
    case VK_DOWN: return Highlight(std::min(last, highlighted_ + 1));
    case VK_PRIOR: return Highlight(std::max(0, highlighted_ - RowsShown()));
    case VK_NEXT: return Highlight(std::min(last, highlighted_ + RowsShown()));
    case VK_HOME: return Highlight(0);
    case VK_END: return Highlight(last);
    case VK_RETURN: return Choose(highlighted_);
    default: break;
  }
  inherited::PopupKeyDown(key, shift);
}

void TInspectorList::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && SyncedBars().MouseDown(InnerRect(), TPoint{x, y})) return;
  inherited::MouseDown(button, shift, x, y);
}

void TInspectorList::MouseMove(TShiftState shift, int x, int y) {
  if (SyncedBars().MouseMove(InnerRect(), TPoint{x, y})) return;
  inherited::MouseMove(shift, x, y);
  if (const int row = RowAt(TPoint{x, y}); row >= 0 && row != highlighted_) Highlight(row);
}

void TInspectorList::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // A release that ends a press on the bar must not choose the row under the mouse.
  if (button == mbLeft && SyncedBars().MouseUp()) return;
  inherited::MouseUp(button, shift, x, y);
  // A release outside the rows gives -1, and Choose then leaves the list open.
  if (button == mbLeft) Choose(RowAt(TPoint{x, y}));
}

bool TInspectorList::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  return inherited::DoMouseWheel(shift, wheelDelta, mousePos) || SyncedBars().MouseWheel(wheelDelta);
}

void TInspectorList::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(clWindowFrame);
  canvas->FrameRect(TRect{0, 0, Width(), Height()});
  const TRect inner = InnerRect();
  SyncedBars().Paint(canvas, inner, true);
  // bars_ can be used directly here because SyncedBars ran on the line before.
  FillWithColor(canvas, bars_.ClientIn(inner), clWindow);
  canvas->SetFont(Font());
  for (int i = top_; i < std::min(ItemCount(), top_ + RowsShown()); ++i) {
    const TRect r = ItemRect(i);
    if (i == highlighted_) FillWithColor(canvas, r, clHighlight);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(i == highlighted_ ? clHighlightText : clWindowText);
    // Titles are either absent or one for each item, in the same order. The swatch goes by the
    // item, not by its title.
    const std::string& title = titles_.empty() ? items_[std::size_t(i)] : titles_[std::size_t(i)];
    const int textLeft = Swatches ? DrawColourSwatch(canvas, r.Left + 4, r, items_[std::size_t(i)]) : r.Left + 4;
    canvas->TextRect(r, textLeft, r.Top + 1, title);
  }
}
