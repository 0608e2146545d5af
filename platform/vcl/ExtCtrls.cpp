/*
 * Implements panels, timers, bevels, images, radio groups, shapes and splitters on top of the
 * control classes in Forms.h. Setters store a value and then ask for what depends on it: a
 * repaint, a new layout of child controls, or a timer restart; the Paint methods read the stored
 * fields later. Objects a control owns, such as a picture, pen, brush or item list, report edits
 * through OnChange, so changing them in place has the same effect as using a setter. Timers share
 * one list, which FireDueTimers walks when given the current time. The Published tables bind
 * property names to getters and setters, and the classes are registered so that stored layouts can
 * name them.
 */
#include "ExtCtrls.h"

#include <algorithm>
#include <cmath>

#include "Forms.h"
#include "RTLConsts.h"

// Needed by the Items entry in TRadioGroup's property table.
extern const TTypeInfo TStrings_ClassTypeInfo;

DEFINE_ENUM_TYPEINFO(TBevelShape, "bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine",
                     "bsSpacer")
DEFINE_ENUM_TYPEINFO(TBevelStyle, "bsLowered", "bsRaised")

// ---------------------------------------------------------------------------
// Panels

void BevelColors(TBevelCut cut, TColor& topColor, TColor& bottomColor) {
  // Every cut except bvLowered gets the raised colours, bvNone included, so callers test for
  // bvNone before drawing.
  if (cut == bvLowered) {
    topColor = clBtnShadow;
    bottomColor = clBtnHighlight;
  } else {
    topColor = clBtnHighlight;
    bottomColor = clBtnShadow;
  }
}

DEFINE_PLAIN_CLASS(TCustomPanel, "ExtCtrls")

void TCustomPanel::Create(TComponent* owner) {
  inherited::Create(owner);
  SetOpaque(true);  // Paint fills what its bevels and border leave
  // Left and Top are passed back unchanged; this sets just the starting size.
  SetBounds(Left(), Top(), 185, 41);
  SetColor(clBtnFace);
  SetUseDockManager(true);
}

// For properties that change the room left for children. Bevel and border widths feed
// AdjustClientRect, so aligned children have to be placed again as well as the panel repainted.
void TCustomPanel::Changed() {
  Realign();
  Invalidate();
}

// Moves the caption alone, so a repaint is enough and the children are not realigned.
void TCustomPanel::SetAlignment(TAlignment v) {
  if (alignment_ == v) return;
  alignment_ = v;
  Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut v) {
  if (bevelInner_ == v) return;
  bevelInner_ = v;
  Changed();
}

void TCustomPanel::SetBevelOuter(TBevelCut v) {
  if (bevelOuter_ == v) return;
  bevelOuter_ = v;
  Changed();
}

void TCustomPanel::SetBevelWidth(TBevelWidth v) {
  // Limited before the comparison, so asking for 0 on a panel whose width is already 1 counts as
  // no change.
  v = std::max(v, 1);
  if (bevelWidth_ == v) return;
  bevelWidth_ = v;
  Changed();
}

void TCustomPanel::SetBorderWidth(TBorderWidth v) {
  v = std::max(v, 0);
  if (borderWidth_ == v) return;
  borderWidth_ = v;
  Changed();
}

void TCustomPanel::SetBorderStyle(TBorderStyle v) {
  if (borderStyle_ == v) return;
  borderStyle_ = v;
  if (HandleAllocated()) DestroyHandle();  // the window's style changes; made again when next needed
  Changed();
}

// The thickness of the window border on one side. GetClientRect takes it off twice per direction
// and ClientOffset shifts by it once, so both must use this same value.
int TCustomPanel::WindowBorderExtent() const { return WindowBorderWidth(borderStyle_, Ctl3D()); }

TRect TCustomPanel::GetClientRect() const {
  int e = WindowBorderExtent();
  // Starts at 0,0 whatever the border; ClientOffset tells where that origin lies in the window.
  // With a border of 2, a width of 185 gives 181, and a width of 3 gives 0 instead of -1.
  return TRect{0, 0, std::max(Width() - 2 * e, 0), std::max(Height() - 2 * e, 0)};
}

TPoint TCustomPanel::ClientOffset() const {
  int e = WindowBorderExtent();
  return TPoint{e, e};
}

// The area for aligned children: the client area less BorderWidth and one BevelWidth for each
// bevel that is on. With BorderWidth 3, BevelWidth 2 and both bevels, each side loses 3 + 2 + 2 =
// 7 pixels. Paint draws frames of the same total width, so a change in one needs the same change
// in the other.
void TCustomPanel::AdjustClientRect(TRect& rect) const {
  inherited::AdjustClientRect(rect);
  InflateRect(rect, -borderWidth_, -borderWidth_);
  int bevels = (bevelOuter_ != bvNone ? bevelWidth_ : 0) + (bevelInner_ != bvNone ? bevelWidth_ : 0);
  InflateRect(rect, -bevels, -bevels);
}

void TCustomPanel::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  AddWindowBorderStyle(params, borderStyle_, Ctl3D());
}

void TCustomPanel::PaintSelf(TCanvas* canvas) {
  // Drawn first, in coordinates of the whole window, because the clip set below would cut the
  // border off.
  DrawWindowBorder(canvas, TRect{0, 0, Width(), Height()}, borderStyle_, Ctl3D());
  int e = WindowBorderExtent();
  TCanvasStateSaver saved(canvas);
  // The origin moves before the clip is set, as GetClientRect is measured from the client area's
  // own corner. What the inherited method paints then uses client coordinates.
  canvas->MoveOrigin(e, e);
  canvas->IntersectClipRect(GetClientRect());
  inherited::PaintSelf(canvas);
}

// Works from the outside in: outer bevel, border, inner bevel, then the middle and the caption.
// Frame3D shrinks r by the width it draws, so each step starts where the last one ended.
void TCustomPanel::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = GetClientRect();
  TColor top, bottom;
  if (bevelOuter_ != bvNone) {
    BevelColors(bevelOuter_, top, bottom);
    Frame3D(canvas, r, top, bottom, bevelWidth_);
  }
  // The border is a frame in the panel's own colour, which leaves a plain band between the two
  // bevels.
  Frame3D(canvas, r, Color(), Color(), borderWidth_);
  if (bevelInner_ != bvNone) {
    BevelColors(bevelInner_, top, bottom);
    Frame3D(canvas, r, top, bottom, bevelWidth_);
  }
  FillWithColor(canvas, r, Color());
  // A clear brush keeps the text from painting a background over the fill.
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
  if (Caption().empty()) return;
  // The height of a capital stands for the line height, so the caption's position does not depend
  // on its letters. For r from 1 to 40 and a height of 13, the line runs from (41 - 13) / 2 = 14
  // to 27.
  int h = canvas->TextHeight("W");
  TRect line{r.Left, (r.Top + r.Bottom - h) / 2, r.Right, 0};
  line.Bottom = line.Top + h;
  canvas->TextRect(line, Caption(), AlignmentFormat(alignment_) + TTextFormat{tfSingleLine, tfVerticalCenter});
}

// The properties TPanel offers by name, with their defaults. The defaults for Color and
// UseDockManager repeat what TCustomPanel::Create sets, so the two places have to agree.
struct TPanel::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      OrdProperty<&TCustomPanel::Alignment, &TCustomPanel::SetAlignment>("Alignment", TypeInfo(TAlignment), taCenter),
      Publish::Anchors(),
      OrdProperty<&TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner>("BevelInner", TypeInfo(TBevelCut), bvNone),
      OrdProperty<&TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter>("BevelOuter", TypeInfo(TBevelCut),
                                                                            bvRaised),
      OrdProperty<&TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth>("BevelWidth", TypeInfo(TBevelWidth), 1),
      Publish::BiDiMode(),
      OrdProperty<&TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth>("BorderWidth", TypeInfo(TBorderWidth),
                                                                              0),
      OrdProperty<&TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle>("BorderStyle", TypeInfo(TBorderStyle),
                                                                              bsNone),
      Publish::Caption(),
      Publish::Color(clBtnFace),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::UseDockManager(true),
      Publish::DockSite(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      OrdProperty<&TCustomPanel::FullRepaint, &TCustomPanel::SetFullRepaint>("FullRepaint", TypeInfo(Boolean), true),
      Publish::Font(),
      OrdProperty<&TCustomPanel::Locked, &TCustomPanel::SetLocked>("Locked", TypeInfo(Boolean), false),
      KALBRIN_PUBLISHED_IN_100(Publish::Padding())
      Publish::ParentBiDiMode(),
      Publish::ParentColor(false),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(),
      Publish::Visible(),
      Publish::OnCanResize(),
      Publish::OnClick(),
      Publish::OnConstrainedResize(),
      Publish::OnContextPopup(),
      Publish::OnDockDrop(),
      Publish::OnDockOver(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnGetSiteInfo(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnMouseWheel(),
      Publish::OnMouseWheelDown(),
      Publish::OnMouseWheelUp(),
      Publish::OnResize(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
      Publish::OnUnDock(),
  };
};
DEFINE_CLASS(TPanel, "ExtCtrls")

// ---------------------------------------------------------------------------
// Timers

struct TTimer::Published {
  // Interval is in milliseconds, so the default is one second.
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TTimer::Enabled, &TTimer::SetEnabled>("Enabled", TypeInfo(Boolean), true),
      OrdProperty<&TTimer::Interval, &TTimer::SetInterval>("Interval", TypeInfo(Cardinal), 1000),
      EventProperty<&TTimer::OnTimer>("OnTimer", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TTimer, "ExtCtrls")

namespace {
// The timers that exist, each with when it fires next (none: not started).
struct TimerSlot {
  // Not owned. TTimer::Create adds the slot and TTimer::Destroy removes it.
  TTimer* Timer;
  // Empty until FireDueTimers first meets the timer running, and emptied again by Restart.
  std::optional<TTimerClock::time_point> Due;
};
// A static inside the function is built on first use, so a timer made during static initialisation
// still finds the list.
std::vector<TimerSlot>& TimerSlots() {
  static std::vector<TimerSlot> slots;
  return slots;
}
// Compares addresses without reading the timer, so FireDueTimers can ask about one that a handler
// has freed. The pointer returned goes into the vector and is valid until a slot is added or
// removed.
TimerSlot* SlotOf(const TTimer* timer) {
  for (TimerSlot& slot : TimerSlots())
    if (slot.Timer == timer) return &slot;
  return nullptr;
}
// Forgets the due time; the next FireDueTimers pass then counts a full interval from its own
// `now`. Without a slot nothing happens.
void Restart(const TTimer* timer) {
  if (TimerSlot* slot = SlotOf(timer)) slot->Due.reset();
}
}  // namespace

void TTimer::Create(TComponent* owner) {
  inherited::Create(owner);
  TimerSlots().push_back(TimerSlot{this, std::nullopt});
}

void TTimer::Destroy() {
  // Removed before the inherited Destroy, so a pass in progress no longer finds this timer and
  // skips it.
  std::erase_if(TimerSlots(), [this](const TimerSlot& slot) { return slot.Timer == this; });
  inherited::Destroy();
}

void TTimer::SetEnabled(bool v) {
  // There is no test for an equal value: setting Enabled to true on a running timer starts its
  // wait over.
  enabled_ = v;
  Restart(this);
}

void TTimer::SetInterval(Cardinal v) {
  interval_ = v;
  Restart(this);
}

bool TTimer::Running() const {
  // An interval of 0 stops the timer just as Enabled false does, and timers stand still in the
  // designer.
  return enabled_ && interval_ > 0 && !ComponentState().Contains(csDesigning);
}

void TTimer::Tick() {
  // Tests Enabled and Interval itself, since it can be called without going through FireDueTimers.
  // Unlike Running, it does not look at csDesigning.
  if (enabled_ && interval_ > 0 && OnTimer.Assigned()) OnTimer(this);
}

// Fires each running timer whose time has come and returns the earliest due time left, or nullopt
// when no running timer has one. A timer of 1000 ms first seen at 0 becomes due at 1000; if the
// next call comes at 3500, it fires once and is due again at 4500.
std::optional<TTimerClock::time_point> FireDueTimers(TTimerClock::time_point now) {
  // A handler may free timers or make new ones: each is looked up again.
  std::vector<TTimer*> timers;
  for (const TimerSlot& slot : TimerSlots()) timers.push_back(slot.Timer);
  for (TTimer* timer : timers) {
    TimerSlot* slot = SlotOf(timer);
    // The slot test has to come first: without a slot the timer may be gone, and Running would
    // read freed memory.
    if (!slot || !timer->Running()) continue;
    const auto interval = std::chrono::milliseconds(timer->Interval());
    // A timer met for the first time gets its due time here and, as the interval is above 0, does
    // not fire in this pass.
    if (!slot->Due) slot->Due = now + interval;
    if (*slot->Due > now) continue;
    // Set before Tick, because the handler may free the timer or grow the list and leave `slot`
    // pointing nowhere. It also lets a handler that sets Enabled or Interval clear the due time
    // without having it written back.
    slot->Due = now + interval;  // a late loop fires once, not once per interval missed
    try {
      timer->Tick();
    } catch (...) {
      // Without an Application the exception goes to the caller and ends the pass, so the timers
      // after this one wait for the next call. Otherwise it is handled there and the loop goes on.
      if (!Application) throw;
      Application->HandleException(timer);
    }
  }
  std::optional<TTimerClock::time_point> next;
  for (const TimerSlot& slot : TimerSlots())
    if (slot.Due && slot.Timer->Running() && (!next || *slot.Due < *next)) next = slot.Due;
  return next;
}

// ---------------------------------------------------------------------------
// Bevels

struct TBevel::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      Publish::Constraints(),
      Publish::ParentShowHint(),
      OrdProperty<&TBevel::Shape, &TBevel::SetShape>("Shape", TypeInfo(TBevelShape), bsBox),
      Publish::ShowHint(),
      OrdProperty<&TBevel::Style, &TBevel::SetStyle>("Style", TypeInfo(TBevelStyle), bsLowered),
      Publish::Visible(),
  };
};
DEFINE_CLASS(TBevel, "ExtCtrls")

void TBevel::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(Left(), Top(), 50, 50);
}

void TBevel::SetShape(TBevelShape v) {
  if (shape_ == v) return;
  shape_ = v;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle v) {
  if (style_ == v) return;
  style_ = v;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas* canvas = Canvas();
  // A lowered bevel is dark where light falls from the top left.
  TColor dark = style_ == bsLowered ? clBtnShadow : clBtnHighlight;
  // The names fit bsLowered. For bsRaised the two swap, and `dark` holds the highlight.
  TColor light = style_ == bsLowered ? clBtnHighlight : clBtnShadow;
  int w = Width(), h = Height();
  switch (shape_) {
    case bsBox: {
      TRect r{0, 0, w, h};
      Frame3D(canvas, r, dark, light, 1);
      break;
    }
    case bsFrame:
      // Etched: the light frame one pixel below and right of the dark one.
      canvas->Brush()->SetStyle(bsSolid);
      // Right and bottom edges are exclusive: at a width of 50 the light frame covers columns 1 to
      // 49 and the dark one 0 to 48. The dark frame is drawn second and so wins where the two
      // cross.
      canvas->Brush()->SetColor(light);
      canvas->FrameRect(TRect{1, 1, w, h});
      canvas->Brush()->SetColor(dark);
      canvas->FrameRect(TRect{0, 0, w - 1, h - 1});
      break;
    // The line shapes paint two one-pixel strips, dark then light, along one edge and leave the
    // rest of the area untouched.
    case bsTopLine:
      FillWithColor(canvas, TRect{0, 0, w, 1}, dark);
      FillWithColor(canvas, TRect{0, 1, w, 2}, light);
      break;
    case bsBottomLine:
      // Measured from the exclusive bottom edge: at a height of 50 the dark strip is row 49 - 1 =
      // 48 and the light one row 49.
      FillWithColor(canvas, TRect{0, h - 2, w, h - 1}, dark);
      FillWithColor(canvas, TRect{0, h - 1, w, h}, light);
      break;
    case bsLeftLine:
      FillWithColor(canvas, TRect{0, 0, 1, h}, dark);
      FillWithColor(canvas, TRect{1, 0, 2, h}, light);
      break;
    case bsRightLine:
      FillWithColor(canvas, TRect{w - 2, 0, w - 1, h}, dark);
      FillWithColor(canvas, TRect{w - 1, 0, w, h}, light);
      break;
    // Takes up room in the layout but paints nothing.
    case bsSpacer: break;
  }
}

// ---------------------------------------------------------------------------
// Images

struct TImage::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      OrdProperty<&TImage::AutoSize, &TImage::SetAutoSize>("AutoSize", TypeInfo(Boolean), false),
      OrdProperty<&TImage::Center, &TImage::SetCenter>("Center", TypeInfo(Boolean), false),
      Publish::Constraints(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::ParentShowHint(),
      ClassProperty<&TImage::Picture, &TImage::SetPicture>("Picture", &TPicture_ClassTypeInfo),
      Publish::PopupMenu(),
      OrdProperty<&TImage::Proportional, &TImage::SetProportional>("Proportional", TypeInfo(Boolean), false),
      Publish::ShowHint(),
      OrdProperty<&TImage::Stretch, &TImage::SetStretch>("Stretch", TypeInfo(Boolean), false),
      OrdProperty<&TImage::Transparent, &TImage::SetTransparent>("Transparent", TypeInfo(Boolean), false),
      Publish::Visible(),
      Publish::OnClick(),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TImage, "ExtCtrls")

void TImage::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(Left(), Top(), 105, 105);
  // Owned by the image for its whole life and freed in Destroy. The handler lets edits made
  // directly on the picture resize and repaint the image.
  picture_ = new TPicture;
  picture_->OnChange = MakeEvent<TNotifyEvent, &TImage::PictureChanged>(this);
}

void TImage::Destroy() {
  if (picture_) picture_->OnChange = {};  // nothing to repaint any more
  FreeAndNil(picture_);
  inherited::Destroy();
}

// Runs after a change to the picture and also from SetTransparent; the sender is ignored. The
// image's Transparent setting is passed on to the graphic each time, because a new graphic brings
// its own.
void TImage::PictureChanged(TObject*) {
  // Setting the same value again changes nothing, so this does not recurse.
  if (TGraphic* g = picture_->Graphic(); g && g->Transparent() != transparent_) g->SetTransparent(transparent_);
  // Sized before the repaint is asked for, so that painting uses the new bounds.
  AdjustSize();
  Invalidate();
}

void TImage::AdjustSize() {
  // An empty picture leaves the size as it is, so the image does not collapse to nothing.
  if (autoSize_ && picture_->Width() > 0 && picture_->Height() > 0)
    SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
}

void TImage::SetAutoSize(bool v) {
  if (autoSize_ == v) return;
  // Turning AutoSize off keeps the present size; the size before it was turned on is not restored.
  autoSize_ = v;
  AdjustSize();
}

void TImage::SetCenter(bool v) {
  if (center_ == v) return;
  center_ = v;
  Invalidate();
}

void TImage::SetStretch(bool v) {
  if (stretch_ == v) return;
  stretch_ = v;
  Invalidate();
}

void TImage::SetProportional(bool v) {
  if (proportional_ == v) return;
  proportional_ = v;
  Invalidate();
}

void TImage::SetTransparent(bool v) {
  if (transparent_ == v) return;
  transparent_ = v;
  // The full change handler is used because the setting has to reach the graphic before the
  // repaint.
  PictureChanged(this);
}

// With Stretch the picture fills the image; Proportional keeps its shape
// (and without Stretch shrinks a picture larger than the image). Center
// puts what is drawn in the middle.
TRect TImage::DestRect() const {
  TRect client = GetClientRect();
  int cw = client.Width(), ch = client.Height();
  int w = picture_->Width(), h = picture_->Height();
  // When neither case applies, w and h stay the picture's own size.
  if (stretch_ || (proportional_ && (w > cw || h > ch))) {
    if (proportional_ && w > 0 && h > 0) {
      // The tighter direction decides. A 210 x 100 picture in a 105 x 105 image gives min(0.5,
      // 1.05) = 0.5 and is drawn at 105 x 50.
      double scale = std::min(double(cw) / w, double(ch) / h);
      w = int(w * scale);
      h = int(h * scale);
    } else {
      // Reached by Stretch without Proportional, and by a picture with a zero side, which would
      // otherwise divide by zero.
      w = cw;
      h = ch;
    }
  }
  TRect r = Bounds(client.Left, client.Top, w, h);
  // The shift is negative when an unscaled picture is larger than the image: a width of 205 in 105
  // gives -50, which shows the picture's middle. For the 105 x 50 case above it is 0 across and 27
  // down.
  if (center_) OffsetRect(r, (cw - w) / 2, (ch - h) / 2);
  return r;
}

void TImage::Paint() {
  TCanvas* canvas = Canvas();
  if (ComponentState().Contains(csDesigning)) {
    // Shows the image's extent in the designer.
    canvas->Pen()->SetStyle(psDash);
    canvas->Pen()->SetColor(clBlack);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Rectangle(GetClientRect());
  }
  TGraphic* g = picture_->Graphic();
  // Nothing to draw; in the designer the dashed outline has been drawn by now, so an empty image
  // can still be seen.
  if (!g || g->Empty()) return;
  // Serves the unscaled case too, as DestRect then has the picture's own size.
  canvas->StretchDraw(DestRect(), g);
}

// ---------------------------------------------------------------------------
// Radio groups

DEFINE_PLAIN_CLASS(TCustomRadioGroup, "ExtCtrls")

struct TRadioGroup::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      Publish::BiDiMode(),
      Publish::Caption(),
      Publish::Color(clWindow),
      OrdProperty<&TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns>("Columns", TypeInfo(Integer), 1),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
      OrdProperty<&TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex>("ItemIndex", TypeInfo(Integer),
                                                                                    -1),
      ClassProperty<&TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems>("Items", &TStrings_ClassTypeInfo),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(true),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(),
      Publish::Visible(),
      Publish::OnClick(),
      Publish::OnContextPopup(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TRadioGroup, "ExtCtrls")

namespace {
// True while a stored layout is being read, when properties arrive one by one and may not fit
// together yet.
bool IsLoading(const TComponent* c) { return c->ComponentState().Contains(csLoading); }
}  // namespace

void TCustomRadioGroup::Create(TComponent* owner) {
  inherited::Create(owner);
  // Owned by the group. Adding to or editing Items directly reaches ItemsChanged, which brings the
  // buttons into line.
  items_ = new TStringList;
  items_->OnChange = MakeEvent<TNotifyEvent, &TCustomRadioGroup::ItemsChanged>(this);
}

void TCustomRadioGroup::Destroy() {
  // The buttons are child controls and go with the group box.
  buttons_.clear();
  // Unhooked first, so that freeing the list cannot call ItemsChanged on a group that is being
  // taken down.
  if (items_) items_->OnChange = {};
  FreeAndNil(items_);
  inherited::Destroy();
}

TStrings* TCustomRadioGroup::Items() const { return items_; }

// Copies the strings into the group's own list, which keeps its OnChange handler; `v` stays with
// the caller.
void TCustomRadioGroup::SetItems(TStrings* v) { items_->Assign(v); }

TRadioButton* TCustomRadioGroup::Buttons(int index) const {
  // Valid indexes run from 0 to ButtonCount() - 1; -1, which ItemIndex uses for no choice, raises
  // EListError here.
  if (index < 0 || index >= ButtonCount()) throw EListError(Format(LoadResString(&SListIndexError), {index}));
  return buttons_[std::size_t(index)];
}

void TCustomRadioGroup::SetItemIndex(int v) {
  // A stored layout names the item index before the items, so it is kept
  // as read and checked against the items once all is loaded.
  if (IsLoading(this)) {
    itemIndex_ = v;
    return;
  }
  // -1 means that nothing is chosen. With three items 7 becomes 2, and with none every value
  // becomes -1.
  v = std::clamp(v, -1, items_->Count() - 1);
  if (v == itemIndex_) return;
  // Stored before the call, since UpdateButtons reads it to decide which button is checked.
  itemIndex_ = v;
  UpdateButtons();
}

void TCustomRadioGroup::SetColumns(int v) {
  // At least one column, because ArrangeButtons divides by this number.
  v = std::clamp(v, 1, 16);
  if (columns_ == v) return;
  columns_ = v;
  ArrangeButtons();
  Invalidate();
}

void TCustomRadioGroup::ItemsChanged(TObject*) {
  // While loading, the work is left to Loaded, which does it once for the finished list.
  if (!IsLoading(this)) UpdateButtons();
}

void TCustomRadioGroup::ButtonClicked(TObject* sender) {
  // A button's position in buttons_ is its item index, so the vector has to stay in item order.
  auto it = std::find(buttons_.begin(), buttons_.end(), sender);
  if (it == buttons_.end()) return;
  // Set before Click, so that an OnClick handler reading ItemIndex sees the new choice.
  itemIndex_ = int(it - buttons_.begin());
  Click();
}

// Makes the buttons match the items: adds or frees buttons at the end, then refreshes all of them.
// Going from five items to two frees three buttons, and an index of 4 becomes 1. The choice
// follows the position and not the text, so an item inserted above the chosen one leaves the index
// alone.
void TCustomRadioGroup::UpdateButtons() {
  int count = items_->Count();
  while (ButtonCount() < count) {
    // The group is both owner and parent: it frees the button with itself and shows it inside its
    // frame.
    auto* button = Construct<TRadioButton>(this);
    button->OnClick = MakeEvent<TNotifyEvent, &TCustomRadioGroup::ButtonClicked>(this);
    button->SetParent(this);
    buttons_.push_back(button);
  }
  while (ButtonCount() > count) {
    TRadioButton* button = buttons_.back();
    // Taken off the vector before it is freed, so that buttons_ holds no dead pointer during Free.
    buttons_.pop_back();
    button->Free();
  }
  itemIndex_ = std::clamp(itemIndex_, -1, count - 1);
  for (int i = 0; i < count; ++i) {
    TRadioButton* button = buttons_[std::size_t(i)];
    button->SetCaption(items_->Strings(i));
    button->SetEnabled(Enabled());
    // An index of -1 matches no button and leaves all of them unchecked.
    button->SetChecked(i == itemIndex_);
  }
  ArrangeButtons();
}

// The buttons fill the room below the caption in columns, top to bottom.
void TCustomRadioGroup::ArrangeButtons() {
  int count = ButtonCount();
  // With no buttons perColumn would be 0, and the divisions below would fail.
  if (count == 0) return;
  int textHeight = CaptionHeight();
  // Rounded up: seven items in three columns give (7 + 2) / 3 = 3 rows, filled as 3, 3 and 1.
  int perColumn = (count + columns_ - 1) / columns_;
  int buttonWidth = (Width() - 10) / columns_;
  int room = std::max(Height() - textHeight - 5, 0);
  // Whole pixels per button, with half of what is left over put above the first row. A height of
  // 107 and a caption of 13 leave 89; three rows get 29 each, the remainder is 2, and the first
  // row starts at 13 + 1 + 1 = 15.
  int buttonHeight = room / perColumn;
  int topMargin = textHeight + 1 + (room % perColumn) / 2;
  // The quotient gives the column and the remainder the row: with three rows, item 4 lands in
  // column 1, row 1.
  for (int i = 0; i < count; ++i)
    buttons_[std::size_t(i)]->SetBounds((i / perColumn) * buttonWidth + 8, (i % perColumn) * buttonHeight + topMargin,
                                        buttonWidth, buttonHeight);
}

void TCustomRadioGroup::GetChildren(const TGetChildProc&, TComponent*) {
  // The buttons are made from the items; stored layouts do not carry them.
}

void TCustomRadioGroup::Loaded() {
  inherited::Loaded();
  // Makes the buttons that ItemsChanged held back and brings the index kept as read into range: a
  // stored 5 with three items becomes 2.
  UpdateButtons();
}

void TCustomRadioGroup::Resize() {
  inherited::Resize();
  ArrangeButtons();
}

void TCustomRadioGroup::FontChanged() {
  inherited::FontChanged();
  // The caption's height follows the font, and the buttons start below it.
  ArrangeButtons();
}

void TCustomRadioGroup::EnabledChanged() {
  inherited::EnabledChanged();
  // Buttons made later take the state in UpdateButtons.
  for (TRadioButton* button : buttons_) button->SetEnabled(Enabled());
}

// ---------------------------------------------------------------------------

namespace {
// Stored layouts name these classes.
const bool ExtCtrlsClassesRegistered =
    (RegisterClasses({TPanel::StaticClass(), TTimer::StaticClass(), TBevel::StaticClass(), TImage::StaticClass(),
                      TRadioGroup::StaticClass(), TShape::StaticClass(), TSplitter::StaticClass()}),
     true);
}  // namespace

// ---------------------------------------------------------------------------
// TShape

DEFINE_ENUM_TYPEINFO(TShapeType, "stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle")

struct TShape::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      ClassProperty<&TShape::Brush, &TShape::SetBrush>("Brush", &TBrush_ClassTypeInfo),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Constraints(),
      Publish::ParentShowHint(),
      ClassProperty<&TShape::Pen, &TShape::SetPen>("Pen", &TPen_ClassTypeInfo),
      OrdProperty<&TShape::Shape, &TShape::SetShape>("Shape", TypeInfo(TShapeType), stRectangle),
      Publish::ShowHint(),
      Publish::Visible(),
      Publish::OnContextPopup(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TShape, "ExtCtrls")

void TShape::Create(TComponent* owner) {
  inherited::Create(owner);
  brush_ = new TBrush;
  pen_ = new TPen;
  // Both share one handler, so changing a pen or brush property in place repaints the shape.
  brush_->OnChange = pen_->OnChange = MakeEvent<TNotifyEvent, &TShape::StyleChanged>(this);
  SetBounds(Left(), Top(), 65, 65);
}

void TShape::Destroy() {
  FreeAndNil(brush_);
  FreeAndNil(pen_);
  inherited::Destroy();
}

void TShape::StyleChanged(TObject*) { Invalidate(); }

void TShape::SetShape(TShapeType v) {
  shape_ = v;
  Invalidate();
}

namespace {
// A rectangle with corners rounded to quarter ellipses `corner` across.
std::vector<TPoint> RoundedCorners(const TRect& r, int corner) {
  // Half of `corner`, limited by each side on its own, so that opposite corners do not overlap in
  // a narrow rectangle.
  const int rx = std::min(corner, r.Width()) / 2, ry = std::min(corner, r.Height()) / 2;
  // Clockwise from the top right, in the order the quarters are drawn below. The -1 is there
  // because Right and Bottom lie just outside the rectangle.
  const TPoint centres[] = {{r.Right - 1 - rx, r.Top + ry}, {r.Right - 1 - rx, r.Bottom - 1 - ry},
                            {r.Left + rx, r.Bottom - 1 - ry}, {r.Left + rx, r.Top + ry}};
  constexpr int Steps = 6;
  std::vector<TPoint> points;
  for (int quarter = 0; quarter < 4; ++quarter)
    for (int i = 0; i <= Steps; ++i) {
      // Quarter 0 runs from -90 degrees (the top) to 0 (the right). As y grows downwards, a
      // growing angle turns clockwise. Each quarter adds seven points, 28 in all, and the
      // polygon's lines between one quarter's last point and the next one's first make the
      // straight sides.
      const double a = (quarter - 1 + double(i) / Steps) * 1.5707963267948966;  // from straight up, clockwise
      points.push_back({centres[quarter].X + int(std::lround(rx * std::cos(a))),
                        centres[quarter].Y + int(std::lround(ry * std::sin(a)))});
    }
  return points;
}
}  // namespace

void TShape::Paint() {
  TCanvas* canvas = Canvas();
  canvas->SetPen(pen_);
  canvas->SetBrush(brush_);
  // The outline's middle runs half a pen inside the bounds.
  int x = pen_->Width() / 2, y = x;
  // With a pen of 3 in a width of 65, x is 1 and w is 63: the outline's middle runs through
  // columns 1 to 63, and the pen reaches 0 to 64.
  int w = Width() - pen_->Width() + 1, h = Height() - pen_->Width() + 1;
  // A pen of width 0 gets the same rectangle as one of width 1; without this it would be a pixel
  // too large.
  if (pen_->Width() == 0) --w, --h;
  const int side = std::min(w, h);
  // The square kinds use the shorter side and sit in the middle: 100 x 60 with a pen of 1 gives a
  // side of 60, starting at x = 20.
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    x += (w - side) / 2;
    y += (h - side) / 2;
    w = h = side;
  }
  const TRect r{x, y, x + w, y + h};
  switch (shape_) {
    case stRectangle:
    case stSquare: canvas->Rectangle(r); break;
    case stRoundRect:
    // The corners scale with the shorter side: a side of 64 gives corners 16 across, a radius of
    // 8.
    case stRoundSquare: canvas->Polygon(RoundedCorners(r, side / 4)); break;
    case stEllipse:
    case stCircle: canvas->Ellipse(r); break;
  }
}

// ---------------------------------------------------------------------------
// TSplitter

DEFINE_ENUM_TYPEINFO(TResizeStyle, "rsNone", "rsLine", "rsUpdate", "rsPattern")
DEFINE_SIMPLE_TYPEINFO(TCanResizeSplitterEvent, tkMethod)

struct TSplitter::Published {
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TControl::Align, &TControl::SetAlign>("Align", TypeInfo(TAlign), alLeft),
      OrdProperty<&TSplitter::AutoSnap, &TSplitter::SetAutoSnap>("AutoSnap", TypeInfo(Boolean), true),
      OrdProperty<&TSplitter::Beveled, &TSplitter::SetBeveled>("Beveled", TypeInfo(Boolean), false),
      Publish::Color(clBtnFace),
      Publish::Constraints(),
      OrdProperty<&TControl::Cursor, &TControl::SetCursor>("Cursor", TypeInfo(TCursor), crHSplit),
      OrdProperty<&TSplitter::MinSize, &TSplitter::SetMinSize>("MinSize", TypeInfo(TConstraintSize), 30),
      Publish::ParentColor(),
      OrdProperty<&TSplitter::ResizeStyle, &TSplitter::SetResizeStyle>("ResizeStyle", TypeInfo(TResizeStyle),
                                                                        rsPattern),
      Publish::Visible(),
      EventProperty<&TSplitter::OnCanResize>("OnCanResize", TypeInfo(TCanResizeSplitterEvent)),
      EventProperty<&TSplitter::OnMoved>("OnMoved", TypeInfo(TNotifyEvent)),
      EventProperty<&TSplitter::OnPaint>("OnPaint", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TSplitter, "ExtCtrls")

void TSplitter::Create(TComponent* owner) {
  inherited::Create(owner);
  // Alignment, cursor and the published defaults agree on a vertical bar that is dragged sideways.
  SetAlign(alLeft);
  SetBounds(Left(), Top(), 3, 100);
  SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool v) {
  beveled_ = v;
  Invalidate();
}

// Finds the control a drag resizes: the first visible sibling with the splitter's own alignment
// whose edge meets it exactly. For alLeft, a panel from 0 to 120 matches a splitter at Left 120,
// while one ending at 119 does not. Returns null without a parent, without a match, or for an
// alignment other than the four sides.
TControl* TSplitter::FindResizeControl() const {
  if (!Parent()) return nullptr;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* c = Parent()->Controls(i);
    if (c == this || !c->ShownInParent() || c->Align() != Align()) continue;
    const bool touches = (Align() == alLeft && c->Left() + c->Width() == Left()) ||
                         (Align() == alRight && c->Left() == Left() + Width()) ||
                         (Align() == alTop && c->Top() + c->Height() == Top()) ||
                         (Align() == alBottom && c->Top() == Top() + Height());
    if (touches) return c;
  }
  return nullptr;
}

// Turns the distance dragged since the button went down into a size for the neighbour. It reads
// Parent(), startSize_ and resizing_, so it needs a drag that MouseDown has begun.
int TSplitter::SizeFor(int delta) const {
  // For alRight and alBottom the sign flips: moving 10 pixels right makes a right-hand neighbour
  // 10 smaller.
  const bool grows = Align() == alLeft || Align() == alTop;  // moving right or down makes it larger
  int size = startSize_ + (grows ? delta : -delta);
  // What lies beyond the splitter keeps MinSize: the free room up to the far side.
  int farSide = Horizontal() ? Parent()->ClientHeight() : Parent()->ClientWidth();
  // Room taken by other visible siblings on the splitter's side. The neighbour itself is left out,
  // since its size is what is being worked out.
  int nearSide = 0;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    const TControl* c = Parent()->Controls(i);
    if (c == this || c == resizing_ || !c->ShownInParent()) continue;
    const TAlign opposite = Align() == alLeft ? alRight : Align() == alRight ? alLeft : Align() == alTop ? alBottom : alTop;
    if (c->Align() == opposite) farSide -= Horizontal() ? c->Height() : c->Width();
    if (c->Align() == Align()) nearSide += Horizontal() ? c->Height() : c->Width();
  }
  // The largest size that leaves MinSize beyond the splitter. In a parent 400 wide with a 100 wide
  // panel on the far side, a splitter of 3 and MinSize 30, it is 300 - 0 - 3 - 30 = 267.
  const int most = farSide - nearSide - (Horizontal() ? Height() : Width()) - minSize_;
  size = std::min(size, most);
  // Below MinSize the neighbour snaps shut with AutoSnap and otherwise stops at MinSize: with 30,
  // a size of 20 becomes 0 or 30. This comes after the upper limit, so it also decides when there
  // is little room.
  if (size < minSize_) size = autoSnap_ ? 0 : minSize_;
  return std::max(0, size);
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  // rsNone turns dragging off.
  if (button != mbLeft || resizeStyle_ == rsNone) return;
  // A non-null resizing_ marks a drag in progress; MouseMove and MouseUp go by it. The neighbour
  // is looked up once per press and kept until the left button is released.
  resizing_ = FindResizeControl();
  if (!resizing_) return;
  startSize_ = Horizontal() ? resizing_->Height() : resizing_->Width();
  // Kept in the parent's coordinates, because x and y are relative to a splitter that moves during
  // the drag.
  downAt_ = TPoint{Left() + x, Top() + y};
}

void TSplitter::MouseMove(TShiftState shift, int x, int y) {
  inherited::MouseMove(shift, x, y);
  if (!resizing_) return;
  const TPoint at{Left() + x, Top() + y};  // the splitter moves with the neighbour, the parent does not
  // Measured from the press and not from the last move, so rounding and limits do not add up.
  // Pressed at 121 and now at 150, the delta is 29 wherever the splitter stands.
  int size = SizeFor(Horizontal() ? at.Y - downAt_.Y : at.X - downAt_.X);
  bool accept = true;
  // The handler sees the size after limits and snapping. A refusal leaves the neighbour at the
  // last size that was accepted.
  if (OnCanResize.Assigned()) OnCanResize(this, size, accept);
  if (!accept) return;
  if (Horizontal()) resizing_->SetHeight(size);
  else resizing_->SetWidth(size);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Remembered before resizing_ is cleared. It tells that a drag had begun, so OnMoved fires even
  // when the mouse stayed still.
  const bool moved = resizing_ != nullptr;
  // Cleared before the inherited call, so a mouse-up handler finds the drag over. Releasing
  // another button leaves it going.
  if (button == mbLeft) resizing_ = nullptr;
  inherited::MouseUp(button, shift, x, y);
  if (moved && button == mbLeft && OnMoved.Assigned()) OnMoved(this);
}

void TSplitter::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  FillWithColor(canvas, r, Color());
  if (beveled_) Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
  // Last, so that what the handler draws lies on top of the fill and the bevel.
  if (OnPaint.Assigned()) OnPaint(this);
}
