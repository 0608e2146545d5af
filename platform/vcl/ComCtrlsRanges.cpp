// Controls over a range of whole numbers: progress bars, track bars and
// up-down buttons.
#include <algorithm>

#include "ComCtrls.h"
#include "ComCtrlsInternal.h"
#include "Messages.h"

// Holds a position between two bounds for three controls and paints each by hand on a canvas: a
// filled bar, a thumb on a channel, or a pair of arrow buttons. The setters store a value, then
// pull the position back into range or ask for a repaint; while csReading is set, a position is
// taken unchecked. Both bars keep no geometry: ScaledOffset turns the stored numbers into pixels
// again at each paint or mouse event. On the track bar, keys and mouse both end in SetPosition,
// which raises OnChange. The up-down control paints no number of its own; it writes the position
// as text into its associate and reads that text back before each step.
DEFINE_ENUM_TYPEINFO(TProgressBarOrientation, "pbHorizontal", "pbVertical")
#if KALBRIN_FLAVOUR == 100
DEFINE_ENUM_TYPEINFO(TProgressBarStyle, "pbstNormal", "pbstMarquee")
#endif
DEFINE_ENUM_TYPEINFO(TTrackBarOrientation, "trHorizontal", "trVertical")
DEFINE_ENUM_TYPEINFO(TTickMark, "tmBottomRight", "tmTopLeft", "tmBoth")
DEFINE_ENUM_TYPEINFO(TTickStyle, "tsNone", "tsAuto", "tsManual")
DEFINE_ENUM_TYPEINFO(TUDAlignButton, "udLeft", "udRight")
DEFINE_ENUM_TYPEINFO(TUDOrientation, "udHorizontal", "udVertical")
DEFINE_ENUM_TYPEINFO(TUDBtnType, "btNext", "btPrev")
DEFINE_SIMPLE_TYPEINFO(TUDClickEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TUDChangingEvent, tkMethod)

// The share of the way from `min` to `max` that `position` has come, in `length` pixels.
static int ScaledOffset(int position, int min, int max, int length) {
  // An empty or reversed range counts as no way come at all, which also keeps the division below
  // from dividing by zero.
  if (max <= min) return 0;
  // Multiplied in 64 bits before dividing, so a wide range times a long bar doesn't overflow. The
  // result is cut down to a whole pixel: 30 of 0 to 100 over 146 pixels gives 43.
  return int(std::int64_t(position - min) * length / (max - min));
}

// ---------------------------------------------------------------------------
// TProgressBar

struct TProgressBar::Published {
  using B = TProgressBar;
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      OrdProperty<&B::BorderWidth, &B::SetBorderWidth>("BorderWidth", TypeInfo(TBorderWidth), 0),
      Publish::Constraints(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      OrdProperty<&B::Min, &B::SetMin>("Min", TypeInfo(Integer), 0),
      OrdProperty<&B::Max, &B::SetMax>("Max", TypeInfo(Integer), 100),
      OrdProperty<&B::Orientation, &B::SetOrientation>("Orientation", TypeInfo(TProgressBarOrientation),
                                                       pbHorizontal),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&B::Position, &B::SetPosition>("Position", TypeInfo(Integer), 0),
      OrdProperty<&B::Smooth, &B::SetSmooth>("Smooth", TypeInfo(Boolean), false),
#if KALBRIN_FLAVOUR == 100
      OrdProperty<&B::Style, &B::SetStyle>("Style", TypeInfo(TProgressBarStyle), pbstNormal),
      OrdProperty<&B::MarqueeInterval, &B::SetMarqueeInterval>("MarqueeInterval", TypeInfo(Integer), 10),
#endif
      OrdProperty<&B::Step, &B::SetStep>("Step", TypeInfo(Integer), 10),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(),
      Publish::Visible(),
      Publish::OnContextPopup(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TProgressBar, "ComCtrls")

void TProgressBar::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(Left(), Top(), 150, 16);
}

// Moves the position only when it lies below the new bound. That holds while reading too, and the
// order of arrival does no harm: a Position of 150 taken before a Max of 200 is still 150
// afterwards.
void TProgressBar::SetMin(int v) {
  min_ = v;
  position_ = std::max(position_, min_);
  Invalidate();
}

void TProgressBar::SetMax(int v) {
  max_ = v;
  position_ = std::min(position_, max_);
  Invalidate();
}

void TProgressBar::SetPosition(int v) {
  // Being read, Min and Max may still come: the value is taken as it is.
  const int next = ComponentState().Contains(csReading) ? v : std::clamp(v, min_, std::max(min_, max_));
  // The comparison is made after clamping, so pushing against a bound already reached asks for no
  // repaint.
  if (next == position_) return;
  position_ = next;
  Invalidate();
}

void TProgressBar::SetSmooth(bool v) { SetAndRepaint(this, smooth_, v); }

void TProgressBar::SetOrientation(TProgressBarOrientation v) { SetAndRepaint(this, orientation_, v); }

void TProgressBar::SetBorderWidth(TBorderWidth v) {
  borderWidth_ = std::max(0, v);
  Invalidate();
}

// Inside the one-pixel sunken edge, the border width and a pixel of room.
TRect TProgressBar::InnerRect() const {
  TRect r{0, 0, Width(), Height()};
  // A control smaller than the two insets together yields a rectangle of negative size; PaintSelf
  // checks for that before it fills anything.
  InflateRect(r, -(borderWidth_ + 2), -(borderWidth_ + 2));
  return r;
}

TRect TProgressBar::FilledRect() const {
  TRect r = InnerRect();
  // Clamped again here because a position taken during reading may lie outside the range. The
  // upper limit is never below min_, as std::clamp requires.
  const int pos = std::clamp(position_, min_, std::max(min_, max_));
  // A vertical bar fills from the bottom upwards, so its top edge moves and its bottom stays.
  if (orientation_ == pbVertical) r.Top = r.Bottom - ScaledOffset(pos, min_, max_, r.Height());
  else r.Right = r.Left + ScaledOffset(pos, min_, max_, r.Width());
  return r;
}

void TProgressBar::PaintSelf(TCanvas* canvas) {
  FillWithColor(canvas, TRect{0, 0, Width(), Height()}, clBtnFace);
  TRect edge{borderWidth_, borderWidth_, Width() - borderWidth_, Height() - borderWidth_};
  Frame3D(canvas, edge, clBtnShadow, clBtnHighlight, 1);
  const TRect inner = InnerRect(), filled = FilledRect();
  // Also ends the painting when the position is at min_ or the range is empty, leaving just the
  // sunken edge.
  if (filled.Width() <= 0 || filled.Height() <= 0) return;
  canvas->Brush()->SetColor(clHighlight);
  if (smooth_) return canvas->FillRect(filled);
  // Blocks two thirds as long as the bar is thick, two pixels apart; the
  // last one begun is drawn whole, within the bar.
  TCanvasStateSaver saved(canvas);
  // Clips to the whole inner area and not to the filled part, so that the last block can run past
  // the position but not over the edge.
  canvas->IntersectClipRect(inner);
  const bool vertical = orientation_ == pbVertical;
  const int thickness = vertical ? inner.Width() : inner.Height();
  // At the default 150 by 16 the inner area is 146 by 12, so blocks are 8 long and begin every 10
  // pixels. Half way, the filled length is 73 and eight blocks are drawn, the last from 70 to 78.
  // The minimum of 2 keeps blocks visible on a very thin bar.
  const int block = std::max(2, thickness * 2 / 3), step = block + 2;
  const int length = vertical ? filled.Height() : filled.Width();
  for (int at = 0; at < length; at += step) {
    if (vertical) canvas->FillRect(TRect{inner.Left, inner.Bottom - at - block, inner.Right, inner.Bottom - at});
    else canvas->FillRect(TRect{inner.Left + at, inner.Top, inner.Left + at + block, inner.Bottom});
  }
}

// ---------------------------------------------------------------------------
// TTrackBar

struct TTrackBar::Published {
  using T = TTrackBar;
  // The TabStop default of true given here matches Create, which turns it on; the two have to be
  // changed together.
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      OrdProperty<&T::BorderWidth, &T::SetBorderWidth>("BorderWidth", TypeInfo(TBorderWidth), 0),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      OrdProperty<&T::Frequency, &T::SetFrequency>("Frequency", TypeInfo(Integer), 1),
      OrdProperty<&T::LineSize, &T::SetLineSize>("LineSize", TypeInfo(Integer), 1),
      OrdProperty<&T::Max, &T::SetMax>("Max", TypeInfo(Integer), 10),
      OrdProperty<&T::Min, &T::SetMin>("Min", TypeInfo(Integer), 0),
      OrdProperty<&T::Orientation, &T::SetOrientation>("Orientation", TypeInfo(TTrackBarOrientation), trHorizontal),
      Publish::ParentCtl3D(),
      Publish::ParentShowHint(),
      OrdProperty<&T::PageSize, &T::SetPageSize>("PageSize", TypeInfo(Integer), 2),
      Publish::PopupMenu(),
      OrdProperty<&T::Position, &T::SetPosition>("Position", TypeInfo(Integer), 0),
      OrdProperty<&T::SelEnd, &T::SetSelEnd>("SelEnd", TypeInfo(Integer), 0),
      OrdProperty<&T::SelStart, &T::SetSelStart>("SelStart", TypeInfo(Integer), 0),
      Publish::ShowHint(),
#if KALBRIN_FLAVOUR == 100
      OrdProperty<&T::ShowSelRange, &T::SetShowSelRange>("ShowSelRange", TypeInfo(Boolean), true),
#endif
      OrdProperty<&T::SliderVisible, &T::SetSliderVisible>("SliderVisible", TypeInfo(Boolean), true),
      Publish::TabOrder(),
      Publish::TabStop(true),
      OrdProperty<&T::ThumbLength, &T::SetThumbLength>("ThumbLength", TypeInfo(Integer), 20),
      OrdProperty<&T::TickMarks, &T::SetTickMarks>("TickMarks", TypeInfo(TTickMark), tmBottomRight),
      OrdProperty<&T::TickStyle, &T::SetTickStyle>("TickStyle", TypeInfo(TTickStyle), tsAuto),
      Publish::Visible(),
      Publish::OnContextPopup(),
      EventProperty<&T::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnKeyDown(),
      Publish::OnKeyPress(),
      Publish::OnKeyUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TTrackBar, "ComCtrls")

void TTrackBar::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(Left(), Top(), 150, 45);
  SetTabStop(true);
}

// Stores the bound first and then sends the old position through SetPosition, which clamps it
// against the new range. With a position of 0, a new Min of 5 moves it to 5 and raises OnChange.
// While reading, the position is left alone.
void TTrackBar::SetMin(int v) {
  min_ = v;
  if (!ComponentState().Contains(csReading)) SetPosition(position_);
  Invalidate();
}

void TTrackBar::SetMax(int v) {
  max_ = v;
  if (!ComponentState().Contains(csReading)) SetPosition(position_);
  Invalidate();
}

// The one place where the position changes, whether from code, keys or mouse. OnChange comes last,
// so a handler already reads the new value, and it stays silent when the clamped value is the old
// one; a handler that sets the same position again therefore doesn't loop.
void TTrackBar::SetPosition(int v) {
  const int next = ComponentState().Contains(csReading) ? v : std::clamp(v, min_, std::max(min_, max_));
  if (next == position_) return;
  position_ = next;
  Invalidate();
  if (OnChange.Assigned()) OnChange(this);
}

void TTrackBar::SetFrequency(int v) { SetAndRepaint(this, frequency_, v); }

void TTrackBar::SetSelStart(int v) { SetAndRepaint(this, selStart_, v); }

void TTrackBar::SetSelEnd(int v) { SetAndRepaint(this, selEnd_, v); }

void TTrackBar::SetSliderVisible(bool v) { SetAndRepaint(this, sliderVisible_, v); }

void TTrackBar::SetThumbLength(int v) {
  // At the minimum of 4 the thumb is still 3 pixels broad, enough to see and to hit.
  thumbLength_ = std::max(4, v);
  Invalidate();
}

void TTrackBar::SetOrientation(TTrackBarOrientation v) {
  if (v == orientation_) return;
  orientation_ = v;
  // The bar turns with its orientation, as the platform's does.
  if (!ComponentState().Contains(csReading)) SetBounds(Left(), Top(), Height(), Width());
  Invalidate();
}

void TTrackBar::SetTickMarks(TTickMark v) { SetAndRepaint(this, tickMarks_, v); }

void TTrackBar::SetTickStyle(TTickStyle v) { SetAndRepaint(this, tickStyle_, v); }

void TTrackBar::SetBorderWidth(TBorderWidth v) {
  borderWidth_ = std::max(0, v);
  Invalidate();
}

#if KALBRIN_FLAVOUR == 100
void TTrackBar::SetShowSelRange(bool v) { SetAndRepaint(this, showSelRange_, v); }
#endif

// Geometry, across for a horizontal bar (a vertical one swaps the axes):
// the thumb stands 8 pixels in from the edge, its centre on the channel;
// ticks go beyond it on the side TickMarks names.

static int ThumbBreadth(int thumbLength) { return thumbLength / 2 + 1; }

// The thumb's inset from the top (left): room for ticks above it when there are.
static int ThumbInset(TTickMark marks) { return marks == tmBottomRight ? 8 : 14; }

// Takes two corners as (along, across) pairs, so that callers can work out one layout for both
// orientations.
static TRect Oriented(bool vertical, int along1, int across1, int along2, int across2) {
  return vertical ? TRect{across1, along1, across2, along2} : TRect{along1, across1, along2, across2};
}

// Gives the pixel of the thumb's centre along the bar. The ends are drawn in by half the thumb so
// that it stays over the channel: with a length of 150 and a thumb length of 20 the breadth is 11,
// and the centre runs from 13 to 136. Position 5 of 0 to 10 lands on 13 + 61 = 74. The last 1 is
// taken off because this is a pixel's index, not an outer edge.
int TTrackBar::PixelOf(int position) const {
  const int length = Vertical() ? Height() : Width();
  const int first = borderWidth_ + 8 + ThumbBreadth(thumbLength_) / 2;
  const int last = length - borderWidth_ - 8 - ThumbBreadth(thumbLength_) / 2 - 1;
  return first + ScaledOffset(std::clamp(position, min_, std::max(min_, max_)), min_, max_, std::max(0, last - first));
}

// The way back from PixelOf, using the same two end pixels; pixels beyond the ends count as the
// ends.
int TTrackBar::PositionAt(int pixel) const {
  const int first = PixelOf(min_), last = PixelOf(max_);
  // Both ends fall on one pixel when the range is empty or the bar too short. There is nothing to
  // choose between then, and the division below would be by zero.
  if (last <= first) return min_;
  const int offset = std::clamp(pixel, first, last) - first;
  // The nearest position, halfway rounding up.
  return min_ + int((std::int64_t(offset) * (max_ - min_) * 2 + (last - first)) / (2 * std::int64_t(last - first)));
}

TRect TTrackBar::ThumbRect() const {
  const int breadth = ThumbBreadth(thumbLength_);
  const int at = PixelOf(position_) - breadth / 2;
  const int inset = borderWidth_ + ThumbInset(tickMarks_);
  return Oriented(Vertical(), at, inset, at + breadth, inset + thumbLength_);
}

TRect TTrackBar::ChannelRect() const {
  const int length = Vertical() ? Height() : Width();
  // The thumb's centre line across the bar, 18 by default, so the channel's six pixels run from 15
  // to 21. It has to use the same inset as ThumbRect, or thumb and channel drift apart.
  const int middle = borderWidth_ + ThumbInset(tickMarks_) + thumbLength_ / 2;
  // A sunken edge two pixels deep round two pixels of the window colour.
  return Oriented(Vertical(), borderWidth_ + 8, middle - 3, length - borderWidth_ - 8, middle + 3);
}

void TTrackBar::PaintTicks(TCanvas* canvas) {
  const int inset = borderWidth_ + ThumbInset(tickMarks_);
  auto tick = [&](int position, int from, int to) {
    const int at = PixelOf(position);
    for (int a = from; a < to; ++a)
      if (Vertical()) canvas->SetPixels(a, at, clBtnText);
      else canvas->SetPixels(at, a, clBtnText);
  };
  auto row = [&](int near, int far) {
    // The ends a pixel longer than the ticks between.
    const int step = std::max(1, frequency_);
    // Counts from min_, and the end ticks are drawn separately, so max_ gets its tick even when
    // the frequency doesn't divide the range: 3 over 0 to 10 gives 3, 6 and 9 besides 0 and 10.
    for (int p = min_ + step; p < max_; p += step) tick(p, near, far);
    tick(min_, near, far + 1);
    tick(max_, near, far + 1);
  };
  // Each test leaves out the opposite side only, so tmBoth passes both and gets two rows. The
  // offsets keep a gap to the thumb: by default it ends at 28 and the ticks begin at 30.
  if (tickMarks_ != tmTopLeft) row(inset + thumbLength_ + 2, inset + thumbLength_ + 5);
  if (tickMarks_ != tmBottomRight) row(inset - 5, inset - 2);
}

void TTrackBar::PaintSelf(TCanvas* canvas) {
  FillWithColor(canvas, TRect{0, 0, Width(), Height()}, clBtnFace);
  TRect channel = ChannelRect();
  // Each Frame3D call draws one ring and shrinks the rectangle by it, so the second ring lies
  // inside the first and the fill below covers just the two pixels left.
  Frame3D(canvas, channel, clBtnShadow, clBtnHighlight, 1);
  Frame3D(canvas, channel, cl3DDkShadow, cl3DLight, 1);
  FillWithColor(canvas, channel, clWindow);
  if (tickStyle_ == tsAuto) PaintTicks(canvas);
  // Drawn after the channel, since the thumb lies over it.
  if (sliderVisible_) DrawButtonFace(canvas, ThumbRect());
  if (Focused()) canvas->DrawFocusRect(TRect{0, 0, Width(), Height()});
}

// Input

void TTrackBar::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  switch (key) {
    case VK_LEFT:
    case VK_UP: SetPosition(position_ - lineSize_); break;
    case VK_RIGHT:
    case VK_DOWN: SetPosition(position_ + lineSize_); break;
    case VK_PRIOR: SetPosition(position_ - pageSize_); break;
    case VK_NEXT: SetPosition(position_ + pageSize_); break;
    case VK_HOME: SetPosition(min_); break;
    case VK_END: SetPosition(max_); break;
    default: return;
  }
  // Zero marks the key as used; keys not listed above return earlier and keep their value.
  key = 0;
}

void TTrackBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  if (CanFocus()) SetFocus();
  const int along = Vertical() ? y : x;
  if (sliderVisible_ && PtInRect(ThumbRect(), TPoint{x, y})) {
    dragging_ = true;
    // Remembers how far from the thumb's centre it was gripped, so that the thumb doesn't jump
    // under the mouse. Gripped at 16 with the centre at 13, the offset is 3, and moving to 84 asks
    // for the position at 81.
    dragOffset_ = along - PixelOf(position_);
  } else {
    // A press beside the thumb moves one page towards the mouse. With the slider hidden no press
    // can start a drag, so each one pages.
    SetPosition(along < PixelOf(position_) ? position_ - pageSize_ : position_ + pageSize_);
  }
}

void TTrackBar::MouseMove(TShiftState shift, int x, int y) {
  inherited::MouseMove(shift, x, y);
  if (dragging_) SetPosition(PositionAt((Vertical() ? y : x) - dragOffset_));
}

void TTrackBar::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (dragging_ && button == mbLeft) {
    // Takes the release point as the final position before the drag ends; the inherited call comes
    // after, so whatever it runs finds both settled.
    SetPosition(PositionAt((Vertical() ? y : x) - dragOffset_));
    dragging_ = false;
  }
  inherited::MouseUp(button, shift, x, y);
}

// ---------------------------------------------------------------------------
// TUpDown

struct TUpDown::Published {
  using U = TUpDown;
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&U::AlignButton, &U::SetAlignButton>("AlignButton", TypeInfo(TUDAlignButton), udRight),
      Publish::Anchors(),
      ClassProperty<&U::Associate, &U::SetAssociate>("Associate", &TWinControl_ClassTypeInfo),
      OrdProperty<&U::ArrowKeys, &U::SetArrowKeys>("ArrowKeys", TypeInfo(Boolean), true),
      Publish::Enabled(),
      OrdProperty<&U::Min, &U::SetMin>("Min", TypeInfo(Integer), 0),
      OrdProperty<&U::Max, &U::SetMax>("Max", TypeInfo(Integer), 100),
      OrdProperty<&U::Increment, &U::SetIncrement>("Increment", TypeInfo(Integer), 1),
      Publish::Constraints(),
      OrdProperty<&U::Orientation, &U::SetOrientation>("Orientation", TypeInfo(TUDOrientation), udVertical),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&U::Position, &U::SetPosition>("Position", TypeInfo(Integer), 0),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(),
      OrdProperty<&U::Thousands, &U::SetThousands>("Thousands", TypeInfo(Boolean), true),
      Publish::Visible(),
      OrdProperty<&U::Wrap, &U::SetWrap>("Wrap", TypeInfo(Boolean), false),
      EventProperty<&U::OnChanging>("OnChanging", TypeInfo(TUDChangingEvent)),
      Publish::OnContextPopup(),
      EventProperty<&U::OnClick>("OnClick", TypeInfo(TUDClickEvent)),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
  };
};
DEFINE_CLASS(TUpDown, "ComCtrls")

void TUpDown::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(Left(), Top(), ScrollBarSize, ScrollBarSize + ScrollBarSize / 2);
}

// Refuses itself as associate, and a null one simply ends the tie. While reading, neither the
// bounds nor the associate's text are touched.
void TUpDown::SetAssociate(TWinControl* v) {
  if (v == this) return;
  SetFollowedComponent(this, associate_, v);
  if (!associate_ || ComponentState().Contains(csReading)) return;
  PlaceBesideAssociate();
  UpdateAssociate();
}

void TUpDown::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // Drops the pointer when the associate goes away, since Step, DialogKey and UpdateAssociate
  // would otherwise use a control that no longer exists.
  if (operation == opRemove && component == associate_) associate_ = nullptr;
}

void TUpDown::PlaceBesideAssociate() {
  // Left and Top are measured within the parent, so the associate's numbers mean nothing here
  // unless both controls share one.
  if (!associate_ || associate_->Parent() != Parent()) return;
  const int left = alignButton_ == udRight ? associate_->Left() + associate_->Width() : associate_->Left() - Width();
  SetBounds(left, associate_->Top(), Width(), associate_->Height());
}

void TUpDown::BoundsChanged(const TRect& old) {
  inherited::BoundsChanged(old);
  Invalidate();
}

void TUpDown::SetAlignButton(TUDAlignButton v) {
  alignButton_ = v;
  if (!ComponentState().Contains(csReading)) PlaceBesideAssociate();
}

void TUpDown::SetMin(int v) {
  min_ = v;
  if (!ComponentState().Contains(csReading)) SetPosition(position_);
}

void TUpDown::SetMax(int v) {
  max_ = v;
  if (!ComponentState().Contains(csReading)) SetPosition(position_);
}

// Min may be greater than Max here, so the clamp sorts the two bounds first. There is no early
// return for an unchanged value: the associate may hold typed text, which is to be written over
// with the proper form. No repaint is needed, as PaintSelf doesn't show the position.
void TUpDown::SetPosition(int v) {
  position_ = ComponentState().Contains(csReading) ? v : std::clamp(v, std::min(min_, max_), std::max(min_, max_));
  UpdateAssociate();
}

void TUpDown::SetOrientation(TUDOrientation v) { SetAndRepaint(this, orientation_, v); }

void TUpDown::SetThousands(bool v) {
  thousands_ = v;
  UpdateAssociate();
}

std::string TUpDown::PositionText() const {
  // Widened before taking the absolute value, because the lowest int has no positive counterpart
  // in 32 bits.
  std::string digits = std::to_string(std::abs(std::int64_t(position_)));
  if (thousands_)
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
  return position_ < 0 ? "-" + digits : digits;
}

void TUpDown::UpdateAssociate() {
  if (associate_ && !ComponentState().Contains(csReading)) associate_->SetText(PositionText());
}

// What the associate shows, when it reads as a number, is where counting goes on from.
static bool ParsePosition(std::string text, int& value) {
  std::erase(text, ',');
  if (text.empty()) return false;
  try {
    std::size_t used = 0;
    const long long v = std::stoll(text, &used);
    if (used != text.size() || v < INT32_MIN || v > INT32_MAX) return false;
    value = int(v);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TUpDown::Step(TUDBtnType button) {
  int from = position_;
  // The result can be ignored: if the text is no number, counting goes on from position_.
  if (associate_) ParsePosition(associate_->Text(), from);
  const int lo = std::min(min_, max_), hi = std::max(min_, max_);
  // Counted in 64 bits so that a step from near the ends of int can't overflow before it is
  // wrapped or clamped.
  std::int64_t next = std::int64_t(from) + (button == btNext ? increment_ : -std::int64_t(increment_));
  // Wrapping goes to the opposite end and drops the overshoot: from 90 by 30 in 0 to 100 gives 0,
  // not 20. Without Wrap the clamp below gives 100.
  if (wrap_ && next > hi) next = lo;
  else if (wrap_ && next < lo) next = hi;
  if (OnChanging.Assigned()) {
    bool allow = true;
    // Asked before anything is stored, so a refusal leaves position and text as they were and
    // OnClick isn't raised.
    OnChanging(this, allow);
    if (!allow) return;
  }
  SetPosition(int(std::clamp<std::int64_t>(next, lo, hi)));
  // Raised after the position is stored, and also when the step ran against a bound and changed
  // nothing.
  if (OnClick.Assigned()) OnClick(this, button);
}

// The buttons: up above down, or left of right across.
static TRect HalfRect(const TUpDown* control, TUDBtnType button) {
  const int w = control->Width(), h = control->Height();
  const bool first = button == (control->Orientation() == udVertical ? btNext : btPrev);
  if (control->Orientation() == udVertical) return first ? TRect{0, 0, w, h / 2} : TRect{0, h / 2, w, h};
  return first ? TRect{0, 0, w / 2, h} : TRect{w / 2, 0, w, h};
}

void TUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  const TUDBtnType half = PtInRect(HalfRect(this, btNext), TPoint{x, y}) ? btNext : btPrev;
  // Holds the button being pressed, or -1 for none. It is set before Step, which does the counting
  // on the press; the release only lifts the button again.
  pressed_ = half;
  Invalidate();
  Step(half);
}

void TUpDown::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && pressed_ >= 0) {
    pressed_ = -1;
    Invalidate();
  }
  inherited::MouseUp(button, shift, x, y);
}

// Lets the arrow keys count while the associate has the focus. Only the two keys along the
// control's own orientation are used, and only without modifiers; the rest go to the inherited
// handling. True reports the key as used.
bool TUpDown::DialogKey(Word key, TShiftState shift) {
  if (arrowKeys_ && associate_ && associate_->Focused() && shift.Empty()) {
    const bool vertical = orientation_ == udVertical;
    if (key == (vertical ? VK_UP : VK_RIGHT)) return Step(btNext), true;
    if (key == (vertical ? VK_DOWN : VK_LEFT)) return Step(btPrev), true;
  }
  return inherited::DialogKey(key, shift);
}

// A small solid triangle pointing the way the button counts.
static void PaintArrow(TCanvas* canvas, const TRect& r, Word direction, TColor color) {
  const TPoint c = CenterPoint(r);
  // Three rows of 1, 3 and 5 pixels, starting at the tip; for VK_UP the tip lies one pixel above
  // the centre and the base one below.
  for (int i = 0; i < 3; ++i)
    for (int j = -i; j <= i; ++j) switch (direction) {
        case VK_UP: canvas->SetPixels(c.X + j, c.Y - 1 + i, color); break;
        case VK_DOWN: canvas->SetPixels(c.X + j, c.Y + 1 - i, color); break;
        case VK_LEFT: canvas->SetPixels(c.X - 1 + i, c.Y + j, color); break;
        default: canvas->SetPixels(c.X + 1 - i, c.Y + j, color); break;
      }
}

void TUpDown::PaintSelf(TCanvas* canvas) {
  const bool vertical = orientation_ == udVertical;
  for (TUDBtnType half : {btNext, btPrev}) {
    TRect r = HalfRect(this, half);
    if (pressed_ == half) {
      FillWithColor(canvas, r, clBtnFace);
      // Frame3D shrinks the rectangle it is given, so it gets a copy; r keeps its size and is then
      // moved by a pixel, which makes the arrow look pushed in.
      TRect edge = r;
      Frame3D(canvas, edge, clBtnShadow, clBtnShadow, 1);
      OffsetRect(r, 1, 1);
    } else {
      r = DrawButtonFace(canvas, r);
    }
    const Word direction = half == btNext ? (vertical ? VK_UP : VK_RIGHT) : (vertical ? VK_DOWN : VK_LEFT);
    PaintArrow(canvas, r, direction, Enabled() ? clBtnText : clGrayText);
  }
}
