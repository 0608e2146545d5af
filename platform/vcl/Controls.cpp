// Controls: type information, size constraints, and the control itself
// (parenting, bounds, text, colours and fonts, flags taken from the parent,
// visibility, the user's actions, the order among its siblings).
#include "Controls.h"

#include <algorithm>

#include "ActnList.h"
#include "Menus.h"

// ---------------------------------------------------------------------------
// Type information

DEFINE_ENUM_TYPEINFO(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient", "alCustom")
DEFINE_ENUM_TYPEINFO(TAnchorKind, "akLeft", "akTop", "akRight", "akBottom")
DEFINE_SET_TYPEINFO(TAnchors, TAnchorKind)
DEFINE_ENUM_TYPEINFO(TAlignment, "taLeftJustify", "taRightJustify", "taCenter")
DEFINE_ORD_TYPEINFO(TCursor, otSWord, -32768, 32767)
DEFINE_SIMPLE_TYPEINFO(TCaption, tkLString)
DEFINE_ENUM_TYPEINFO(TBiDiMode, "bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign",
                     "bdRightToLeftReadingOnly")
DEFINE_ENUM_TYPEINFO(TDragKind, "dkDrag", "dkDock")
DEFINE_ENUM_TYPEINFO(TDragMode, "dmManual", "dmAutomatic")
DEFINE_ENUM_TYPEINFO(TDragState, "dsDragEnter", "dsDragLeave", "dsDragMove")
DEFINE_ENUM_TYPEINFO(THelpType, "htKeyword", "htContext")
DEFINE_ORD_TYPEINFO(THelpContext, otSLong, INT32_MIN, INT32_MAX)
DEFINE_ORD_TYPEINFO(TTabOrder, otSWord, -1, 32767)
DEFINE_ENUM_TYPEINFO(TMouseButton, "mbLeft", "mbRight", "mbMiddle")
DEFINE_ENUM_TYPEINFO(TShiftStateFlag, "ssShift", "ssAlt", "ssCtrl", "ssLeft", "ssRight", "ssMiddle", "ssDouble")
DEFINE_SET_TYPEINFO(TShiftState, TShiftStateFlag)
DEFINE_ORD_TYPEINFO(TBorderWidth, otSLong, 0, INT32_MAX)
DEFINE_ENUM_TYPEINFO(TFormBorderStyle, "bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow",
                     "bsSizeToolWin")
DEFINE_ENUM_TYPEINFO(TBorderStyle, "bsNone", "bsSingle")
DEFINE_ENUM_TYPEINFO(TBevelCut, "bvNone", "bvLowered", "bvRaised", "bvSpace")
DEFINE_ORD_TYPEINFO(TBevelWidth, otSLong, 1, INT32_MAX)
DEFINE_ORD_TYPEINFO(TConstraintSize, otSLong, 0, INT32_MAX)
DEFINE_ORD_TYPEINFO(TModalResult, otSLong, INT32_MIN, INT32_MAX)

DEFINE_SIMPLE_TYPEINFO(TMouseEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TMouseMoveEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TKeyEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TKeyPressEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TDragDropEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TDragOverEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TEndDragEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TStartDragEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TStartDockEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TUnDockEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TDockDropEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TDockOverEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TGetSiteInfoEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TConstrainedResizeEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TContextPopupEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TMouseWheelEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TMouseWheelUpDownEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TCanResizeEvent, tkMethod)

namespace {
struct CursorName {
  TCursor Value;
  const char* Name;
};
// Serves both directions of the conversion; a cursor missing here has no name to be stored or read
// by.
constexpr CursorName CursorNames[] = {
    {crDefault, "crDefault"},   {crNone, "crNone"},         {crArrow, "crArrow"},         {crCross, "crCross"},
    {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},     {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},       {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},   {crNo, "crNo"},             {crAppStart, "crAppStart"},   {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},
};
}  // namespace

// False for a cursor that is not in the table, with ident left untouched, so the caller can fall
// back on the number.
bool CursorToIdent(std::int64_t cursor, std::string& ident) {
  for (const CursorName& c : CursorNames)
    if (c.Value == cursor) {
      ident = c.Name;
      return true;
    }
  return false;
}

bool IdentToCursor(std::string_view ident, std::int64_t& cursor) {
  // Names are compared without regard to case, as identifiers are in the platform's forms.
  for (const CursorName& c : CursorNames)
    if (SameText(c.Name, ident)) {
      cursor = c.Value;
      return true;
    }
  return false;
}

// Hands out the names in table order, not sorted.
void GetCursorValues(const std::function<void(const std::string&)>& proc) {
  for (const CursorName& c : CursorNames) proc(c.Name);
}

namespace {
// Runs the registration while the program's static objects are being set up. The comma expression
// gives the constant a value; nothing depends on the value itself.
const bool CursorIdentsRegistered = (RegisterIntegerConsts(TypeInfo(TCursor), IdentToCursor, CursorToIdent), true);
}

// ---------------------------------------------------------------------------
// TSizeConstraints

struct TSizeConstraints::Published {
  // The default of 0 stands for no limit, so a control without limits stores none of these.
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight>("MaxHeight",
                                                                                  TypeInfo(TConstraintSize), 0),
      OrdProperty<&TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth>("MaxWidth", TypeInfo(TConstraintSize),
                                                                                0),
      OrdProperty<&TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight>("MinHeight",
                                                                                  TypeInfo(TConstraintSize), 0),
      OrdProperty<&TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth>("MinWidth", TypeInfo(TConstraintSize),
                                                                                0),
  };
};
DEFINE_CLASS(TSizeConstraints, "Controls")

namespace {
// Sets `limit`, one end of the pair min..max, to v (0 at the least: no
// limit); when the ends would cross, the other end follows. Says whether
// either end changed.
bool SetLimit(TConstraintSize& limit, TConstraintSize v, TConstraintSize& min, TConstraintSize& max) {
  // Copies, since limit refers to the same variable as min or max and the next line writes through
  // it.
  const TConstraintSize oldMin = min, oldMax = max;
  limit = std::max(v, 0);
  // The address tells which end was set, and the opposite end gives way. From 100..200, a minimum
  // of 300 gives 300..300 and a maximum of 50 gives 50..50. A maximum of 0 is no limit, so it
  // never counts as crossed.
  if (max > 0 && min > max) (&limit == &min ? max : min) = limit;
  return min != oldMin || max != oldMax;
}
}  // namespace

void TSizeConstraints::SetMinWidth(TConstraintSize v) {
  // The field is passed twice on purpose, as the limit to set and as its place in the pair. Change
  // runs once even when both ends moved.
  if (SetLimit(minWidth_, v, minWidth_, maxWidth_)) Change();
}

void TSizeConstraints::SetMinHeight(TConstraintSize v) {
  if (SetLimit(minHeight_, v, minHeight_, maxHeight_)) Change();
}

void TSizeConstraints::SetMaxWidth(TConstraintSize v) {
  if (SetLimit(maxWidth_, v, minWidth_, maxWidth_)) Change();
}

void TSizeConstraints::SetMaxHeight(TConstraintSize v) {
  if (SetLimit(maxHeight_, v, minHeight_, maxHeight_)) Change();
}

// The four values are copied straight across: the source already keeps its ends in order, and
// going through the setters could push one end along on the way and would report up to four
// changes in place of one. A source of another class is left to TPersistent.
void TSizeConstraints::Assign(TPersistent* source) {
  auto* s = DynCast<TSizeConstraints>(source);
  if (!s) return TPersistent::Assign(source);
  minWidth_ = s->minWidth_;
  minHeight_ = s->minHeight_;
  maxWidth_ = s->maxWidth_;
  maxHeight_ = s->maxHeight_;
  Change();
}

TPersistent* TSizeConstraints::GetOwner() const { return control_; }

void TSizeConstraints::Change() {
  // TControl::Constraints hooks this to ConstraintsChange, which applies the new limits to the
  // control at once.
  if (OnChange.Assigned()) OnChange(this);
}

// ---------------------------------------------------------------------------
// TControl

struct TControl::Published {
  static constexpr TPropInfo Properties[] = {
#if KALBRIN_FLAVOUR == 100
      // Before the bounds, where the platform lists it.
      OrdProperty<&TControl::AlignWithMargins, &TControl::SetAlignWithMargins>("AlignWithMargins",
                                                                               TypeInfo(Boolean), false),
#endif
      OrdProperty<&TControl::Left, &TControl::SetLeft>("Left", TypeInfo(Integer)),
      OrdProperty<&TControl::Top, &TControl::SetTop>("Top", TypeInfo(Integer)),
      OrdProperty<&TControl::Width, &TControl::SetWidth>("Width", TypeInfo(Integer)),
      OrdProperty<&TControl::Height, &TControl::SetHeight>("Height", TypeInfo(Integer)),
      OrdProperty<&TControl::Cursor, &TControl::SetCursor>("Cursor", TypeInfo(TCursor), crDefault),
      StrProperty<&TControl::Hint, &TControl::SetHint, &TControl::IsHintStored>("Hint", TypeInfo(AnsiString),
                                                                            "IsHintStored"),
      OrdProperty<&TControl::HelpType, &TControl::SetHelpType>("HelpType", TypeInfo(THelpType), htContext),
      StrProperty<&TControl::HelpKeyword, &TControl::SetHelpKeyword>("HelpKeyword", TypeInfo(AnsiString)),
      OrdProperty<&TControl::HelpContext, &TControl::SetHelpContext>("HelpContext", TypeInfo(THelpContext), 0),
#if KALBRIN_FLAVOUR == 100
      ClassProperty<&TControl::Margins, &TControl::SetMargins>("Margins", &TMargins_ClassTypeInfo),
#endif
  };
};
DEFINE_CLASS(TControl, "Controls")

// What a control takes from its action; a value taken is the action's, not
// the control's, so it is not stored.
class TControl::TActionLink : public TValuesActionLink {
 public:
  explicit TActionLink(TControl* control) : TValuesActionLink(control), control_(control) {}

 protected:
  // Goes through ActionChange so that a descendant can take more from the action, as TToolButton
  // does with Checked and ImageIndex.
  void Take(const TActionChange& change) override { control_->ActionChange(change); }

 private:
  TControl* control_;
};

// Follows decides, for each value by itself, whether the control still goes along with its action.
// Those that do pass through the ordinary setters, so repainting and realigning happen as for any
// other change.
void TControl::ActionChange(const TActionChange& change) {
  if (change.Follows(Caption(), &TActionValues::Caption)) SetCaption(change.Now.Caption);
  if (change.Follows(enabled_, &TActionValues::Enabled)) SetEnabled(change.Now.Enabled);
  if (change.Follows(hint_, &TActionValues::Hint)) SetHint(change.Now.Hint);
  if (change.Follows(visible_, &TActionValues::Visible)) SetVisible(change.Now.Visible);
  if (change.Follows(helpContext_, &TActionValues::HelpContext)) SetHelpContext(change.Now.HelpContext);
}

const TActionValues* TControl::LinkedValues() const { return actionLink_ ? actionLink_->Given() : nullptr; }

void TControl::Create(TComponent* owner) {
  inherited::Create(owner);
  // Every change to the font arrives in FontChange, including one made directly on the font
  // object, and that is how ParentFont gets cleared.
  font_.OnChange = MakeEvent<TNotifyEvent, &TControl::FontChange>(this);
#if KALBRIN_FLAVOUR == 100
  margins_ = new TMargins(this);
#endif
}

void TControl::Destroy() {
  // Leaving the parent comes first, while the control is still whole, because the parent may
  // realign and repaint in answer.
  if (parent_) parent_->RemoveControl(this);
  SetPopupMenu(nullptr);
  delete actionLink_;
  // Cleared so that Action and LinkedValues answer null for the rest of the teardown.
  actionLink_ = nullptr;
  FreeAndNil(constraints_);
#if KALBRIN_FLAVOUR == 100
  FreeAndNil(margins_);
#endif
  inherited::Destroy();
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  // Refuses the control itself and anything inside it. A loop of parents would leave ClientOrigin
  // and Showing climbing for ever.
  if (IsControlWithin(parent, this)) throw EInvalidOperation("A control cannot have itself as its parent");
  // The old parent lets go before the new one takes over, so the control is never in two lists of
  // children. The two calls do the linking; parent_ is not written here.
  if (parent_) parent_->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* value) {
  // A component that cannot hold controls is ignored, and the present parent stays.
  if (auto* p = DynCast<TWinControl>(value)) SetParent(p);
}

void TControl::ReadState(TReader* reader) {
  // Joining the parent before the properties are read means that it is there to be told of the
  // bounds afterwards.
  if (auto* p = DynCast<TWinControl>(reader->Parent())) SetParent(p);
  // A layout sets Left, Top, Width and Height one by one: the parent hears
  // of the new bounds once, as it does for one SetBounds. A read that fails
  // may have freed the control, so nothing follows a failure.
  const TRect before = BoundsRect();
  inherited::ReadState(reader);
  if (BoundsRect() != before) BoundsChanged(before);
}

// Takes the size through OnCanResize, then the constraints, and only then compares it with the
// present one. A control held to a maximum width of 100 and asked for 150 ends at 100 again, and
// nothing is reported.
void TControl::SetBounds(int left, int top, int width, int height) {
  // A refusal covers the size only; the new position still takes effect.
  if (!CanResize(width, height)) {
    width = width_;
    height = height_;
  }
  ConstrainSize(width, height);
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  TRect old = BoundsRect();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // While a layout is being read ReadState reports the bounds once at the end.
  if (!ComponentState().Contains(csReading)) BoundsChanged(old);
}

void TControl::BoundsChanged(const TRect& old) {
  // The parent re-aligns also for a control that is not aligned: what the
  // others fill and what a scrolling parent's range covers depend on it.
  if (parent_) parent_->RealignFor(this);
  // Tested after the parent has realigned, against the size the control has by then. A mere move
  // does not count as a resize.
  if (old.Width() != width_ || old.Height() != height_) Resize();
  // What showed where it was, and the control where it is now.
  if (parent_) {
    // A hidden control covers nothing, so neither the old place nor the new one needs repainting.
    if (!ShownInParent()) return;
    InvalidateInParent(old);
    InvalidateInParent(BoundsRect());
  } else {
    Invalidate();
  }
}

// Made on first use and freed in Destroy. Code that only wants to know the limits tests
// constraints_ instead, so that asking does not create the object.
TSizeConstraints* TControl::Constraints() const {
  if (!constraints_) {
    auto* self = const_cast<TControl*>(this);
    constraints_ = new TSizeConstraints(self);
    constraints_->OnChange = MakeEvent<TNotifyEvent, &TControl::ConstraintsChange>(self);
  }
  return constraints_;
}

bool TControl::CanResize(int& width, int& height) {
  bool resize = true;
  // Without a handler every size is accepted. Width and height come in by reference, so SetBounds
  // goes on with whatever they hold afterwards.
  if (OnCanResize.Assigned()) OnCanResize(this, width, height, resize);
  return resize;
}

void TControl::ConstrainSize(int& width, int& height) {
  // Works on copies of the limits, with 0 for none, so what the event does to them holds for this
  // call and leaves Constraints as it was.
  int minW = constraints_ ? constraints_->MinWidth() : 0, minH = constraints_ ? constraints_->MinHeight() : 0;
  int maxW = constraints_ ? constraints_->MaxWidth() : 0, maxH = constraints_ ? constraints_->MaxHeight() : 0;
  if (OnConstrainedResize.Assigned()) OnConstrainedResize(this, minW, minH, maxW, maxH);
  if (maxW > 0 && width > maxW) width = maxW;
  // The minimum is applied after the maximum and so wins if a handler lets them cross: with a
  // maximum of 50 and a minimum of 80, a width of 60 becomes 50 and then 80.
  if (minW > 0 && width < minW) width = minW;
  if (maxH > 0 && height > maxH) height = maxH;
  if (minH > 0 && height < minH) height = minH;
}

// Asks for the present bounds again; SetBounds changes something only if the new limits no longer
// admit the size.
void TControl::ConstraintsChange(TObject*) { SetBounds(left_, top_, width_, height_); }

// The whole control, unless a descendant with a border narrows it, as TToolBar does. ClientOffset
// must then give the matching shift.
TRect TControl::GetClientRect() const { return TRect{0, 0, width_, height_}; }

int TControl::ClientWidth() const { return GetClientRect().Width(); }
int TControl::ClientHeight() const { return GetClientRect().Height(); }
// Keeps what the border takes: 150 wide with a client width of 146, asked for 200, becomes 204.
void TControl::SetClientWidth(int v) { SetWidth(width_ - ClientWidth() + v); }
void TControl::SetClientHeight(int v) { SetHeight(height_ - ClientHeight() + v); }

// Left and Top count from the parent's client area, so each level adds its position and its own
// offset, up to the control without a parent, whose position is taken as the screen's. A button at
// (10, 2) on a bar at (0, 0) with offset (0, 2), in a window at (100, 50) without an offset,
// starts at (110, 54).
TPoint TControl::ClientOrigin() const {
  TPoint offset = ClientOffset();
  TPoint origin{left_ + offset.X, top_ + offset.Y};
  if (parent_) {
    TPoint p = parent_->ClientOrigin();
    origin.X += p.X;
    origin.Y += p.Y;
  }
  return origin;
}

TPoint TControl::ClientToScreen(TPoint p) const {
  TPoint o = ClientOrigin();
  return TPoint{p.X + o.X, p.Y + o.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
  TPoint o = ClientOrigin();
  return TPoint{p.X - o.X, p.Y - o.Y};
}

void TControl::SetText(const std::string& v) {
  // Setting the same text again has no effect, so TextChanged may do costly work such as arranging
  // a tool bar.
  if (text_ == v) return;
  text_ = v;
  TextChanged();
}

void TControl::SetColor(TColor v) {
  // Cleared before the comparison: setting a colour, even the one already shown, makes it the
  // control's own.
  parentColor_ = false;
  if (color_ == v) return;
  color_ = v;
  ColorChanged();
  NotifyChildren();
}

void TControl::SetParentColor(bool v) {
  parentColor_ = v;
  if (v) TakeParentColor();
}

void TControl::TakeParentColor() {
  if (!parent_ || !parentColor_ || color_ == parent_->color_) return;
  // Written directly, as SetColor would end the following of the parent. The comparison above also
  // ends the passing on: a control whose colour already agrees does not notify its children.
  color_ = parent_->color_;
  ColorChanged();
  NotifyChildren();
}

void TControl::FontChange(TObject*) {
  // A change made by anyone but TakeParentFont makes the font the control's own.
  if (!takingParentFont_) parentFont_ = false;
  FontChanged();
  NotifyChildren();
}

void TControl::SetParentFont(bool v) {
  parentFont_ = v;
  if (v) TakeParentFont();
}

void TControl::TakeParentFont() {
  if (!parent_ || !parentFont_ || font_.IsEqual(&parent_->font_)) return;
  // Assign fires FontChange, which would take the copied font for one set by the user. The flag
  // covers just this assignment.
  TFlagScope taking(takingParentFont_);
  font_.Assign(&parent_->font_);
}

void TControl::SetShowHint(bool v) {
  parentShowHint_ = false;
  showHint_ = v;
}

void TControl::SetParentShowHint(bool v) {
  parentShowHint_ = v;
  if (v) TakeParentFlags();
}

void TControl::SetBiDiMode(TBiDiMode v) {
  // As with the colour, setting a value ends the following even when it is the same value.
  parentBiDiMode_ = false;
  if (biDiMode_ == v) return;
  biDiMode_ = v;
  NotifyChildren();
}

void TControl::SetParentBiDiMode(bool v) {
  parentBiDiMode_ = v;
  if (v) TakeParentFlags();
}

void TControl::SetCtl3D(bool v) {
  parentCtl3D_ = false;
  if (ctl3D_ == v) return;
  ctl3D_ = v;
  Invalidate();
  NotifyChildren();
}

void TControl::SetParentCtl3D(bool v) {
  parentCtl3D_ = v;
  if (v) TakeParentFlags();
}

void TControl::TakeParentFlags() {
  if (!parent_) return;
  bool changed = false;
  // Has to be worked out before the next line makes the two equal.
  const bool hintChanged = parentShowHint_ && showHint_ != parent_->showHint_;
  if (parentShowHint_) showHint_ = parent_->showHint_;
  if (parentBiDiMode_ && biDiMode_ != parent_->biDiMode_) {
    biDiMode_ = parent_->biDiMode_;
    changed = true;
  }
  if (parentCtl3D_ && ctl3D_ != parent_->ctl3D_) {
    ctl3D_ = parent_->ctl3D_;
    changed = true;
  }
  // A new ShowHint does not alter the look, so it causes no repaint, but the children that follow
  // this control still have to hear of it.
  if (changed) Invalidate();
  if (changed || hintChanged) NotifyChildren();
}

// Each of the three takes only what still follows the parent, so it does no harm to call this when
// nothing has changed.
void TControl::ParentChanged() {
  TakeParentColor();
  TakeParentFont();
  TakeParentFlags();
}

// A change travels down the tree this way: each child takes what it follows and notifies its own
// children if that altered it. The loop walks the live list, so whatever ParentChanged sets off
// must not add or remove children of this control.
void TControl::NotifyChildren() {
  if (auto* w = DynCast<TWinControl>(this))
    for (TControl* c : w->controls_) c->ParentChanged();
}

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  VisibleChanged();
  if (!parent_) {
    Invalidate();
    return;
  }
  // Showing or hiding alters the room left for the siblings. The area is repainted in the parent
  // in both cases, as hiding uncovers what lay beneath.
  parent_->RealignFor(this);
  InvalidateInParent(BoundsRect());
}

// In the designer a hidden control still takes its place and is drawn, so that it can be selected
// and edited.
bool TControl::ShownInParent() const { return visible_ || ComponentState().Contains(csDesigning); }

// True only if the control and all its parents are visible; unlike ShownInParent it makes no
// exception for the designer.
bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void TControl::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  // The descendant's hook runs before the repaint is asked for, so the repaint shows what the hook
  // has changed.
  EnabledChanged();
  Invalidate();
}

void TControl::SetHelpKeyword(const std::string& v) {
  helpKeyword_ = v;
  // Keyword and context exclude each other: whichever was set last decides the help type.
  helpType_ = htKeyword;
}

void TControl::SetHelpContext(THelpContext v) {
  helpContext_ = v;
  helpType_ = htContext;
}

void TControl::SetPopupMenu(TPopupMenu* v) { SetFollowedComponent(this, popupMenu_, v); }

void TControl::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // The counterpart of SetPopupMenu: the menu belongs to someone else and may go first.
  if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

void TControl::Loaded() {
  inherited::Loaded();
  // The flags that say what follows the parent may have been read after the control joined it, so
  // everything is taken once more when reading is over.
  ParentChanged();
}

// The three defaults repaint only; a descendant whose layout depends on the value adds to them, as
// TToolBar does for its font.
void TControl::TextChanged() { Invalidate(); }
void TControl::FontChanged() { Invalidate(); }
void TControl::ColorChanged() { Invalidate(); }
// Empty because SetEnabled and SetVisible see to the repaint themselves.
void TControl::EnabledChanged() {}
void TControl::VisibleChanged() {}

void TControl::Resize() {
  if (OnResize.Assigned()) OnResize(this);
}

TBasicAction* TControl::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

void TControl::SetAction(TBasicAction* v) {
  // The link is made for the first action and kept until Destroy. Setting null only unlinks it,
  // and a control that never had an action gets no link for that.
  if (!actionLink_) {
    if (!v) return;
    actionLink_ = new TActionLink(this);
  }
  if (!v) return actionLink_->Unlink();
  actionLink_->SetAction(v);
}

// A caption that comes from the action is left out of the stored form, so that it keeps following
// the action when the form is loaded again. The next three do the same for their values.
bool TControl::IsCaptionStored() const { return IsOwnValue(Caption(), &TActionValues::Caption); }
bool TControl::IsEnabledStored() const { return IsOwnValue(enabled_, &TActionValues::Enabled); }
bool TControl::IsVisibleStored() const { return IsOwnValue(visible_, &TActionValues::Visible); }
bool TControl::IsHintStored() const { return IsOwnValue(hint_, &TActionValues::Hint); }
bool TControl::IsOnClickStored() const {
  // Compared as code and object together: the same method on another object counts as a handler of
  // the control's own.
  return !Action() || static_cast<const TMethod&>(OnClick) != static_cast<const TMethod&>(Action()->OnExecute);
}

// A handler of its own runs; else the action, or OnClick when there is none.
void TControl::Click() {
  // An OnClick that is the action's own OnExecute fails this test, so it runs through Execute and
  // not twice. It is called from here only if Execute reports that it did nothing.
  if (OnClick.Assigned() && IsOnClickStored()) OnClick(this);
  else if (!(actionLink_ && actionLink_->Execute(this)) && OnClick.Assigned()) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick.Assigned()) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown.Assigned()) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove.Assigned()) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp.Assigned()) OnMouseUp(this, button, shift, x, y);
}

bool TControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  bool handled = false;
  if (OnMouseWheel.Assigned()) OnMouseWheel(this, shift, wheelDelta, mousePos, handled);
  // The event for the direction gets its turn only if the general one left the wheel unhandled. A
  // delta of 0 counts as up.
  TMouseWheelUpDownEvent& upDown = wheelDelta < 0 ? OnMouseWheelDown : OnMouseWheelUp;
  if (!handled && upDown.Assigned()) upDown(this, shift, mousePos, handled);
  return handled;
}

void TControl::BringToFront() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  // The list runs from back to front. The control is taken out before it is added again, so it
  // stays in the list just once.
  std::erase(list, this);
  list.push_back(this);
  InvalidateInParent(BoundsRect());
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  std::erase(list, this);
  // The first place in the list is the back, so every sibling now lies over this control.
  list.insert(list.begin(), this);
  InvalidateInParent(BoundsRect());
}
