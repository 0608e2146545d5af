#include "Controls.h"

#include <algorithm>
#include <map>

#include "Menus.h"
#include "RTLConsts.h"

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
constexpr CursorName CursorNames[] = {
    {crDefault, "crDefault"},   {crNone, "crNone"},         {crArrow, "crArrow"},         {crCross, "crCross"},
    {crIBeam, "crIBeam"},       {crSizeNESW, "crSizeNESW"}, {crSizeNS, "crSizeNS"},       {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},     {crUpArrow, "crUpArrow"},   {crHourGlass, "crHourGlass"}, {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},     {crHSplit, "crHSplit"},     {crVSplit, "crVSplit"},       {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},   {crNo, "crNo"},             {crAppStart, "crAppStart"},   {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"}, {crSizeAll, "crSizeAll"},
};
}  // namespace

bool CursorToIdent(std::int64_t cursor, std::string& ident) {
  for (const CursorName& c : CursorNames)
    if (c.Value == cursor) {
      ident = c.Name;
      return true;
    }
  return false;
}

bool IdentToCursor(std::string_view ident, std::int64_t& cursor) {
  for (const CursorName& c : CursorNames)
    if (SameText(c.Name, ident)) {
      cursor = c.Value;
      return true;
    }
  return false;
}

namespace {
const bool CursorIdentsRegistered = (RegisterIntegerConsts(TypeInfo(TCursor), IdentToCursor, CursorToIdent), true);
}

// ---------------------------------------------------------------------------
// The window manager. Everything runs on the one thread that owns the
// windows, so the table takes no lock.

namespace {
struct WindowTable {
  std::map<HWND, TWindowRecord> Records;  // handles grow, so this is creation order
  HWND NextHandle = 0x10000;
};
WindowTable& Windows() {
  static WindowTable table;
  return table;
}
TWindowRecord* FindRecord(HWND handle) {
  auto it = Windows().Records.find(handle);
  return it == Windows().Records.end() ? nullptr : &it->second;
}
}  // namespace

std::optional<TWindowRecord> FindWindowRecord(HWND handle) {
  if (const TWindowRecord* r = FindRecord(handle)) return *r;
  return std::nullopt;
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> list;
  for (const auto& [handle, record] : Windows().Records)
    if (record.Parent == parent) list.push_back(handle);
  return list;
}

int WindowCount() { return int(Windows().Records.size()); }

TWinControl* FindControl(HWND handle) {
  const TWindowRecord* r = FindRecord(handle);
  return r ? r->Control : nullptr;
}

HWND CreateWindowRecord(const TCreateParams& params, TWinControl* control) {
  if (params.WndParent && !FindRecord(params.WndParent)) throw EInvalidOperation("Invalid window handle");
  WindowTable& table = Windows();
  TWindowRecord r;
  r.Handle = table.NextHandle++;
  r.Parent = params.WndParent;
  r.Control = control;
  r.Rect = Bounds(params.X, params.Y, params.Width, params.Height);
  r.Caption = params.Caption;
  r.Style = params.Style;
  r.ExStyle = params.ExStyle;
  r.ClassName = params.WinClassName;
  r.Invalid = true;
  table.Records.emplace(r.Handle, r);
  return r.Handle;
}

void DestroyWindowRecord(HWND handle) {
  if (!FindRecord(handle)) return;
  // A control's window goes through the control, so that it forgets its handle.
  for (HWND child : ChildWindows(handle)) {
    if (TWinControl* c = FindControl(child)) c->DestroyHandle();
    else DestroyWindowRecord(child);
  }
  Windows().Records.erase(handle);
}

void SetWindowRecordRect(HWND handle, const TRect& rect) {
  if (TWindowRecord* r = FindRecord(handle)) r->Rect = rect;
}

void SetWindowRecordParent(HWND handle, HWND parent) {
  if (TWindowRecord* r = FindRecord(handle)) r->Parent = parent;
}

void SetWindowRecordCaption(HWND handle, const std::string& caption) {
  if (TWindowRecord* r = FindRecord(handle)) r->Caption = caption;
}

void SetWindowRecordInvalid(HWND handle, bool invalid) {
  if (TWindowRecord* r = FindRecord(handle)) r->Invalid = invalid;
}

// ---------------------------------------------------------------------------
// TSizeConstraints

struct TSizeConstraints::Published {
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
  const TConstraintSize oldMin = min, oldMax = max;
  limit = std::max(v, 0);
  if (max > 0 && min > max) (&limit == &min ? max : min) = limit;
  return min != oldMin || max != oldMax;
}
}  // namespace

void TSizeConstraints::SetMinWidth(TConstraintSize v) {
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
  if (OnChange.Assigned()) OnChange(this);
}

// ---------------------------------------------------------------------------
// TMargins

#if KALBRIN_FLAVOUR == 100
struct TMargins::Published {
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TMargins::Left, &TMargins::SetLeft>("Left", TypeInfo(Integer), 3),
      OrdProperty<&TMargins::Top, &TMargins::SetTop>("Top", TypeInfo(Integer), 3),
      OrdProperty<&TMargins::Right, &TMargins::SetRight>("Right", TypeInfo(Integer), 3),
      OrdProperty<&TMargins::Bottom, &TMargins::SetBottom>("Bottom", TypeInfo(Integer), 3),
  };
};
DEFINE_CLASS(TMargins, "Controls")

void TMargins::Set(int& field, int v) {
  if (field == v) return;
  field = v;
  if (control_ && control_->AlignWithMargins() && control_->Parent()) control_->Parent()->Realign();
}

void TMargins::Assign(TPersistent* source) {
  auto* s = DynCast<TMargins>(source);
  if (!s) return TPersistent::Assign(source);
  SetLeft(s->left_);
  SetTop(s->top_);
  SetRight(s->right_);
  SetBottom(s->bottom_);
}

TPersistent* TMargins::GetOwner() const { return control_; }
#endif

// ---------------------------------------------------------------------------
// TControl

struct TControl::Published {
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TControl::Left, &TControl::SetLeft>("Left", TypeInfo(Integer)),
      OrdProperty<&TControl::Top, &TControl::SetTop>("Top", TypeInfo(Integer)),
      OrdProperty<&TControl::Width, &TControl::SetWidth>("Width", TypeInfo(Integer)),
      OrdProperty<&TControl::Height, &TControl::SetHeight>("Height", TypeInfo(Integer)),
      OrdProperty<&TControl::Cursor, &TControl::SetCursor>("Cursor", TypeInfo(TCursor), crDefault),
      StrProperty<&TControl::Hint, &TControl::SetHint>("Hint", TypeInfo(AnsiString)),
      OrdProperty<&TControl::HelpType, &TControl::SetHelpType>("HelpType", TypeInfo(THelpType), htContext),
      StrProperty<&TControl::HelpKeyword, &TControl::SetHelpKeyword>("HelpKeyword", TypeInfo(AnsiString)),
      OrdProperty<&TControl::HelpContext, &TControl::SetHelpContext>("HelpContext", TypeInfo(THelpContext), 0),
#if KALBRIN_FLAVOUR == 100
      OrdProperty<&TControl::AlignWithMargins, &TControl::SetAlignWithMargins>("AlignWithMargins",
                                                                               TypeInfo(Boolean), false),
      ClassProperty<&TControl::Margins, &TControl::SetMargins>("Margins", &TMargins_ClassTypeInfo),
#endif
  };
};
DEFINE_CLASS(TControl, "Controls")

namespace {
// The anchors an alignment implies; anchors are stored when they differ.
TAnchors AnchorAlign(TAlign a) {
  switch (a) {
    case alTop: return {akLeft, akTop, akRight};
    case alBottom: return {akLeft, akRight, akBottom};
    case alLeft: return {akLeft, akTop, akBottom};
    case alRight: return {akRight, akTop, akBottom};
    case alClient: return {akLeft, akTop, akRight, akBottom};
    default: return AnchorsLeftTop;
  }
}

TWinControl* focusedControl = nullptr;
}  // namespace

void TControl::Create(TComponent* owner) {
  inherited::Create(owner);
  font_ = new TFont;
  font_->OnChange = MakeEvent<TNotifyEvent, &TControl::FontChange>(this);
  constraints_ = new TSizeConstraints(this);
  constraints_->OnChange = MakeEvent<TNotifyEvent, &TControl::ConstraintsChange>(this);
#if KALBRIN_FLAVOUR == 100
  margins_ = new TMargins(this);
#endif
}

void TControl::Destroy() {
  if (parent_) parent_->RemoveControl(this);
  SetPopupMenu(nullptr);
  FreeAndNil(font_);
  FreeAndNil(constraints_);
#if KALBRIN_FLAVOUR == 100
  FreeAndNil(margins_);
#endif
  inherited::Destroy();
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (IsControlWithin(parent, this)) throw EInvalidOperation("A control cannot have itself as its parent");
  if (parent_) parent_->RemoveControl(this);
  if (parent) parent->InsertControl(this);
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* value) {
  if (auto* p = DynCast<TWinControl>(value)) SetParent(p);
}

void TControl::ReadState(TReader* reader) {
  if (auto* p = DynCast<TWinControl>(reader->Parent())) SetParent(p);
  inherited::ReadState(reader);
}

void TControl::SetBounds(int left, int top, int width, int height) {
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
  BoundsChanged(old);
}

void TControl::BoundsChanged(const TRect& old) {
  // The parent re-aligns also for a control that is not aligned: what the
  // others fill and what a scrolling parent's range covers depend on it.
  if (parent_) parent_->RealignFor(this);
  if (old.Width() != width_ || old.Height() != height_) Resize();
  Invalidate();
}

bool TControl::CanResize(int& width, int& height) {
  bool resize = true;
  if (OnCanResize.Assigned()) OnCanResize(this, width, height, resize);
  return resize;
}

void TControl::ConstrainSize(int& width, int& height) {
  int minW = constraints_ ? constraints_->MinWidth() : 0, minH = constraints_ ? constraints_->MinHeight() : 0;
  int maxW = constraints_ ? constraints_->MaxWidth() : 0, maxH = constraints_ ? constraints_->MaxHeight() : 0;
  if (OnConstrainedResize.Assigned()) OnConstrainedResize(this, minW, minH, maxW, maxH);
  if (maxW > 0 && width > maxW) width = maxW;
  if (minW > 0 && width < minW) width = minW;
  if (maxH > 0 && height > maxH) height = maxH;
  if (minH > 0 && height < minH) height = minH;
}

void TControl::ConstraintsChange(TObject*) { SetBounds(left_, top_, width_, height_); }

TRect TControl::GetClientRect() const { return TRect{0, 0, width_, height_}; }

int TControl::ClientWidth() const { return GetClientRect().Width(); }
int TControl::ClientHeight() const { return GetClientRect().Height(); }
void TControl::SetClientWidth(int v) { SetWidth(width_ - ClientWidth() + v); }
void TControl::SetClientHeight(int v) { SetHeight(height_ - ClientHeight() + v); }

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

void TControl::SetAlign(TAlign v) {
  if (align_ == v) return;
  align_ = v;
  anchors_ = AnchorAlign(v);
  if (parent_) parent_->RealignFor(this);
}

bool TControl::IsAnchorsStored() const { return anchors_ != AnchorAlign(align_); }

#if KALBRIN_FLAVOUR == 100
void TControl::SetAlignWithMargins(bool v) {
  if (alignWithMargins_ == v) return;
  alignWithMargins_ = v;
  if (parent_) parent_->Realign();
}
#endif

void TControl::SetText(const std::string& v) {
  if (text_ == v) return;
  text_ = v;
  TextChanged();
}

void TControl::SetColor(TColor v) {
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
  color_ = parent_->color_;
  ColorChanged();
  NotifyChildren();
}

void TControl::FontChange(TObject*) {
  if (!takingParentFont_) parentFont_ = false;
  FontChanged();
  NotifyChildren();
}

void TControl::SetParentFont(bool v) {
  parentFont_ = v;
  if (v) TakeParentFont();
}

void TControl::TakeParentFont() {
  if (!parent_ || !parentFont_ || font_->IsEqual(parent_->font_)) return;
  TFlagScope taking(takingParentFont_);
  font_->Assign(parent_->font_);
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
  if (parentShowHint_) showHint_ = parent_->showHint_;
  if (parentBiDiMode_ && biDiMode_ != parent_->biDiMode_) {
    biDiMode_ = parent_->biDiMode_;
    changed = true;
  }
  if (parentCtl3D_ && ctl3D_ != parent_->ctl3D_) {
    ctl3D_ = parent_->ctl3D_;
    changed = true;
  }
  if (changed) Invalidate();
  NotifyChildren();
}

void TControl::ParentChanged() {
  TakeParentColor();
  TakeParentFont();
  TakeParentFlags();
}

void TControl::NotifyChildren() {
  if (auto* w = DynCast<TWinControl>(this))
    for (TControl* c : w->controls_) c->ParentChanged();
}

void TControl::SetVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  VisibleChanged();
  if (!parent_) return;
  parent_->RealignFor(this);
  parent_->Invalidate();
}

bool TControl::ShownInParent() const { return visible_ || ComponentState().Contains(csDesigning); }

bool TControl::Showing() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

void TControl::SetEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  EnabledChanged();
  Invalidate();
}

void TControl::SetHelpKeyword(const std::string& v) {
  helpKeyword_ = v;
  helpType_ = htKeyword;
}

void TControl::SetHelpContext(THelpContext v) {
  helpContext_ = v;
  helpType_ = htContext;
}

void TControl::SetPopupMenu(TPopupMenu* v) { SetFollowedComponent(this, popupMenu_, v); }

void TControl::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

void TControl::Loaded() {
  inherited::Loaded();
  ParentChanged();
}

void TControl::TextChanged() { Invalidate(); }
void TControl::FontChanged() { Invalidate(); }
void TControl::ColorChanged() { Invalidate(); }
void TControl::EnabledChanged() {}
void TControl::VisibleChanged() {}

void TControl::Resize() {
  if (OnResize.Assigned()) OnResize(this);
}

void TControl::Click() {
  if (OnClick.Assigned()) OnClick(this);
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

HWND TControl::ShowingWindow() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (auto* w = DynCast<TWinControl>(c); w && w->HandleAllocated()) return w->handle_;
  return 0;
}

void TControl::Invalidate() {
  if (HWND w = ShowingWindow()) SetWindowRecordInvalid(w, true);
}

void TControl::Update() {
  if (HWND w = ShowingWindow()) SetWindowRecordInvalid(w, false);
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

void TControl::BringToFront() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  std::erase(list, this);
  list.push_back(this);
  parent_->Invalidate();
}

void TControl::SendToBack() {
  if (!parent_) return;
  auto& list = parent_->controls_;
  std::erase(list, this);
  list.insert(list.begin(), this);
  parent_->Invalidate();
}

void TControl::PaintSelf(TCanvas*) {}

namespace {
// The client area in the control's own coordinates (past its borders).
TRect ClientAreaInBounds(const TControl* control) {
  TRect client = control->GetClientRect();
  TPoint offset = control->ClientOffset();
  OffsetRect(client, offset.X, offset.Y);
  return client;
}
}  // namespace

void TControl::PaintTo(TCanvas* canvas, int x, int y) {
  TCanvasStateSaver saved(canvas);
  canvas->MoveOrigin(x, y);
  canvas->IntersectClipRect(TRect{0, 0, width_, height_});
  PaintSelf(canvas);
  auto* w = DynCast<TWinControl>(this);
  if (!w) return;
  canvas->IntersectClipRect(ClientAreaInBounds(this));
  TPoint offset = ClientOffset();
  for (TControl* c : w->controls_)
    if (c->ShownInParent()) c->PaintTo(canvas, offset.X + c->left_, offset.Y + c->top_);
}

void PaintControlTree(TControl* control, TBitmap* bitmap) {
  bitmap->SetSize(control->Width(), control->Height());
  TCanvas* canvas = bitmap->Canvas();
  canvas->SetOrigin(TPoint{0, 0});
  canvas->ResetClip();
  control->PaintTo(canvas, 0, 0);
}

// Drawing helpers

void FillWithColor(TCanvas* canvas, const TRect& r, TColor color) {
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->FillRect(r);
}

TTextFormat AlignmentFormat(TAlignment alignment) {
  switch (alignment) {
    case taRightJustify: return {tfRight};
    case taCenter: return {tfCenter};
    default: return {tfLeft};
  }
}

TRect DrawClientEdge(TCanvas* canvas, TRect r) {
  Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
  Frame3D(canvas, r, cl3DDkShadow, cl3DLight, 1);
  return r;
}

TRect DrawButtonFace(TCanvas* canvas, TRect r) {
  Frame3D(canvas, r, clBtnHighlight, cl3DDkShadow, 1);
  Frame3D(canvas, r, cl3DLight, clBtnShadow, 1);
  FillWithColor(canvas, r, clBtnFace);
  return r;
}

TRect DrawRaisedFace(TCanvas* canvas, TRect r) {
  Frame3D(canvas, r, cl3DLight, cl3DDkShadow, 1);
  Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
  FillWithColor(canvas, r, clBtnFace);
  return r;
}

int WindowBorderWidth(TBorderStyle style, bool ctl3D) {
  if (style != bsSingle) return 0;
  return ctl3D ? 2 : 1;
}

void AddWindowBorderStyle(TCreateParams& params, TBorderStyle style, bool ctl3D) {
  if (style != bsSingle) return;
  if (ctl3D) params.ExStyle |= WS_EX_CLIENTEDGE;
  else params.Style |= WS_BORDER;
}

TRect DrawWindowBorder(TCanvas* canvas, TRect r, TBorderStyle style, bool ctl3D) {
  if (style != bsSingle) return r;
  if (ctl3D) return DrawClientEdge(canvas, r);
  Frame3D(canvas, r, clWindowFrame, clWindowFrame, 1);
  return r;
}

// ---------------------------------------------------------------------------
// TWinControl

DEFINE_PLAIN_CLASS(TWinControl, "Controls")

void TWinControl::Destroy() {
  if (focusedControl == this) focusedControl = nullptr;
  DestroyHandle();
  // Child controls go with their parent, whoever owns them.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    RemoveControl(c);
    c->Free();
  }
  inherited::Destroy();
}

TControl* TWinControl::Controls(int index) const {
  if (index < 0 || index >= ControlCount()) throw EListError(Format(LoadResString(&SListIndexError), {index}));
  return controls_[std::size_t(index)];
}

int TWinControl::IndexOfControl(const TControl* control) const {
  auto it = std::find(controls_.begin(), controls_.end(), control);
  return it == controls_.end() ? -1 : int(it - controls_.begin());
}

bool IsControlWithin(const TControl* control, const TControl* outer) {
  for (const TControl* c = control; c; c = c->Parent())
    if (c == outer) return true;
  return false;
}

bool TWinControl::ContainsControl(const TControl* control) const { return IsControlWithin(control, this); }

TControl* TWinControl::ControlAtPos(TPoint pos, bool allowDisabled, bool allowWinControls) const {
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* c = *it;
    if (!c->ShownInParent() || (!allowDisabled && !c->enabled_) || (!allowWinControls && Is<TWinControl>(c)))
      continue;
    if (PtInRect(c->BoundsRect(), pos)) return c;
  }
  return nullptr;
}

void TWinControl::InsertControl(TControl* control) {
  if (control->parent_ == this) return;
  if (control->parent_) control->parent_->RemoveControl(control);
  controls_.push_back(control);
  control->parent_ = this;
  if (auto* w = DynCast<TWinControl>(control)) {
    tabList_.push_back(w);
    if (w->tabOrder_ >= 0 && !ComponentState().Contains(csLoading)) w->SetTabOrder(w->tabOrder_);
  }
  control->ParentChanged();
  RealignFor(control);
  Invalidate();
}

void TWinControl::RemoveControl(TControl* control) {
  if (control->parent_ != this) return;
  if (TWinControl* top = TopParent()) top->RemoveFocus(control);
  if (auto* w = DynCast<TWinControl>(control)) {
    w->tabOrder_ = w->TabOrder();
    std::erase(tabList_, w);
  }
  std::erase(controls_, control);
  control->parent_ = nullptr;
  Realign();
  Invalidate();
}

TWinControl* TWinControl::TopParent() {
  TWinControl* top = this;
  while (top->parent_) top = top->parent_;
  return top;
}

void TWinControl::RemoveFocus(TControl* control) {
  if (IsControlWithin(focusedControl, control)) focusedControl = nullptr;
}

void TWinControl::FocusChanged(TWinControl*) {}

// Handles

HWND TWinControl::Handle() {
  HandleNeeded();
  return handle_;
}

void TWinControl::HandleNeeded() {
  if (handle_) return;
  if (parent_) parent_->HandleNeeded();
  if (!handle_) CreateHandle();
}

void TWinControl::CreateHandle() {
  if (handle_) return;
  CreateWnd();
  for (TWinControl* c : tabList_)
    if (c->visible_) c->HandleNeeded();
}

void TWinControl::CreateParams(TCreateParams& params) {
  params = TCreateParams{};
  params.Caption = text_;
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (visible_) params.Style |= WS_VISIBLE;
  if (!enabled_) params.Style |= WS_DISABLED;
  if (tabStop_) params.Style |= WS_TABSTOP;
  params.X = left_;
  params.Y = top_;
  params.Width = width_;
  params.Height = height_;
  params.WndParent = parent_ ? parent_->Handle() : parentWindow_;
  params.WindowClass.Style = 0x0001 | 0x0002 | 0x0008;  // CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS
  params.WinClassName = ClassName();
  params.WindowClass.ClassName = params.WinClassName;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if ((params.Style & WS_CHILD) && params.WndParent == 0)
    throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
  handle_ = CreateWindowRecord(params, this);
}

void TWinControl::DestroyHandle() {
  if (handle_) DestroyWnd();
}

void TWinControl::DestroyWnd() {
  // Forgotten first, so that nothing reaches the window while it goes.
  DestroyWindowRecord(std::exchange(handle_, 0));
}

void TWinControl::SetParent(TWinControl* parent) {
  bool hadWindow = HandleAllocated();
  inherited::SetParent(parent);
  if (!hadWindow || !HandleAllocated()) return;
  // A window follows its control to the new parent; with no parent window
  // to hang under it is destroyed.
  if (parent_) SetWindowRecordParent(handle_, parent_->Handle());
  else if (parentWindow_) SetWindowRecordParent(handle_, parentWindow_);
  else DestroyHandle();
}

void TWinControl::SetText(const std::string& v) {
  inherited::SetText(v);
  if (handle_) SetWindowRecordCaption(handle_, text_);
}

void TWinControl::BoundsChanged(const TRect& old) {
  if (handle_) SetWindowRecordRect(handle_, BoundsRect());
  int dw = width_ - old.Width(), dh = height_ - old.Height();
  if (dw || dh) {
    if (!ComponentState().Contains(csLoading)) AnchorChildren(dw, dh);
    Realign();
  }
  inherited::BoundsChanged(old);
}

// Alignment

void TWinControl::EnableAlign() {
  if (alignDisabled_ > 0 && --alignDisabled_ == 0) Realign();
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::Realign() { RealignFor(nullptr); }

void TWinControl::RealignFor(TControl* control) {
  TComponentState state = ComponentState();
  if (alignDisabled_ > 0 || aligning_ || state.Contains(csLoading) || state.Contains(csDestroying)) return;
  TFlagScope aligning(aligning_);
  TRect rect = GetClientRect();
  AdjustClientRect(rect);
  AlignControls(control, rect);
}

namespace {
// The order in which controls of one alignment are stacked: the one nearest
// to its edge first, ties in child order.
int AlignKey(const TControl* c, TAlign a) {
  switch (a) {
    case alTop: return c->Top();
    case alBottom: return -(c->Top() + c->Height());
    case alLeft: return c->Left();
    case alRight: return -(c->Left() + c->Width());
    default: return 0;
  }
}

struct Spacing {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

Spacing MarginsOf([[maybe_unused]] const TControl* c) {
#if KALBRIN_FLAVOUR == 100
  if (c->AlignWithMargins())
    return {c->Margins()->Left(), c->Margins()->Top(), c->Margins()->Right(), c->Margins()->Bottom()};
#endif
  return {};
}

void PlaceAligned(TControl* c, TAlign a, TRect& r) {
  Spacing m = MarginsOf(c);
  int w = c->Width(), h = c->Height();
  int innerW = r.Width() - m.Left - m.Right, innerH = r.Height() - m.Top - m.Bottom;
  switch (a) {
    case alTop:
      c->SetBounds(r.Left + m.Left, r.Top + m.Top, innerW, h);
      r.Top += c->Height() + m.Top + m.Bottom;
      break;
    case alBottom:
      c->SetBounds(r.Left + m.Left, r.Bottom - m.Bottom - h, innerW, h);
      r.Bottom -= c->Height() + m.Top + m.Bottom;
      break;
    case alLeft:
      c->SetBounds(r.Left + m.Left, r.Top + m.Top, w, innerH);
      r.Left += c->Width() + m.Left + m.Right;
      break;
    case alRight:
      c->SetBounds(r.Right - m.Right - w, r.Top + m.Top, w, innerH);
      r.Right -= c->Width() + m.Left + m.Right;
      break;
    case alClient: c->SetBounds(r.Left + m.Left, r.Top + m.Top, innerW, innerH); break;
    default: break;
  }
}
}  // namespace

void TWinControl::AlignControls(TControl* control, TRect& rect) {
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    for (TControl* c : controls_)
      if (c->align_ == a && c->ShownInParent()) list.push_back(c);
    std::stable_sort(list.begin(), list.end(), [a, control](const TControl* x, const TControl* y) {
      int kx = AlignKey(x, a), ky = AlignKey(y, a);
      return kx < ky || (kx == ky && x == control && y != control);
    });
    for (TControl* c : list) PlaceAligned(c, a, rect);
  }
}

// A control anchored on both sides stretches; on the far side only, it
// moves; on neither, it keeps its place relative to the centre.
void TWinControl::AnchorChildren(int dw, int dh) {
  for (TControl* c : std::vector<TControl*>(controls_)) {
    if (c->align_ != alNone) continue;
    TAnchors a = c->anchors_;
    int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
    if (a.Contains(akRight)) (a.Contains(akLeft) ? w : l) += dw;
    else if (!a.Contains(akLeft)) l += dw / 2;
    if (a.Contains(akBottom)) (a.Contains(akTop) ? h : t) += dh;
    else if (!a.Contains(akTop)) t += dh / 2;
    c->SetBounds(l, t, w, h);
  }
}

void TWinControl::Loaded() {
  inherited::Loaded();
  FixupTabList();
  Realign();
}

// Tab orders read from a layout name places among siblings that may not
// exist yet when each is read; they are put in order once all are there.
void TWinControl::FixupTabList() {
  std::stable_sort(tabList_.begin(), tabList_.end(), [](const TWinControl* a, const TWinControl* b) {
    auto key = [](const TWinControl* c) { return c->tabOrder_ < 0 ? INT32_MAX : int(c->tabOrder_); };
    return key(a) < key(b);
  });
}

// Tab order

TTabOrder TWinControl::TabOrder() const {
  if (!parent_) return tabOrder_;
  const auto& list = parent_->tabList_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? tabOrder_ : TTabOrder(it - list.begin());
}

void TWinControl::SetTabOrder(TTabOrder v) {
  tabOrder_ = v;
  if (!parent_ || ComponentState().Contains(csLoading)) return;
  auto& list = parent_->tabList_;
  std::erase(list, this);
  std::size_t at = (v < 0 || std::size_t(v) >= list.size()) ? list.size() : std::size_t(v);
  list.insert(list.begin() + std::ptrdiff_t(at), this);
  tabOrder_ = TTabOrder(at);
}

std::vector<TWinControl*> TWinControl::TabList() const { return tabList_; }

// Focus

TWinControl* FocusedControl() { return focusedControl; }

bool TWinControl::Focused() const { return focusedControl == this; }

bool TWinControl::CanFocus() const {
  for (const TControl* c = this; c; c = c->parent_)
    if (!c->visible_ || !c->enabled_) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (focusedControl == this) return;
  TWinControl* old = focusedControl;
  focusedControl = this;
  TopParent()->FocusChanged(this);
  if (old) old->DoExit();
  DoEnter();
}

void TWinControl::DoEnter() {
  if (OnEnter.Assigned()) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit.Assigned()) OnExit(this);
}

void TWinControl::KeyDown(Word& key, TShiftState shift) {
  if (OnKeyDown.Assigned()) OnKeyDown(this, key, shift);
}

void TWinControl::KeyPress(char& key) {
  if (OnKeyPress.Assigned()) OnKeyPress(this, key);
}

void TWinControl::KeyUp(Word& key, TShiftState shift) {
  if (OnKeyUp.Assigned()) OnKeyUp(this, key, shift);
}

// Streaming

void TWinControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TControl* c : std::vector<TControl*>(controls_))
    if (c->Owner() == root) proc(c);
}

void TWinControl::SetChildOrder(TComponent* child, int order) {
  auto* c = DynCast<TControl>(child);
  if (!c || c->parent_ != this) return;
  std::erase(controls_, c);
  std::size_t at = std::size_t(std::clamp(order, 0, int(controls_.size())));
  controls_.insert(controls_.begin() + std::ptrdiff_t(at), c);
  Invalidate();
}

void TWinControl::PaintSelf(TCanvas* canvas) {
  FillWithColor(canvas, ClientAreaInBounds(this), color_);
}

// ---------------------------------------------------------------------------
// Self-painting controls

namespace {
// Binds a control's own canvas to where it is being painted, for the time
// of its Paint.
class TPaintBinding {
 public:
  TPaintBinding(TCanvas* own, TCanvas* target) : own_(own) {
    own_->Bind(target->Surface());
    own_->RestoreState(target->SaveState());
  }
  ~TPaintBinding() { own_->Bind(nullptr); }
  TPaintBinding(const TPaintBinding&) = delete;
  TPaintBinding& operator=(const TPaintBinding&) = delete;

 private:
  TCanvas* own_;
};
}  // namespace

DEFINE_PLAIN_CLASS(TGraphicControl, "Controls")

void TGraphicControl::Create(TComponent* owner) {
  inherited::Create(owner);
  canvas_ = new TCanvas;
}

void TGraphicControl::Destroy() {
  FreeAndNil(canvas_);
  inherited::Destroy();
}

void TGraphicControl::PaintSelf(TCanvas* canvas) {
  TPaintBinding binding(canvas_, canvas);
  Paint();
}

DEFINE_PLAIN_CLASS(TCustomControl, "Controls")

void TCustomControl::Create(TComponent* owner) {
  inherited::Create(owner);
  canvas_ = new TCanvas;
}

void TCustomControl::Destroy() {
  FreeAndNil(canvas_);
  inherited::Destroy();
}

// The window's background is erased with Color before the control paints,
// so a Paint that draws only lines and text shows on its own colour.
void TCustomControl::PaintSelf(TCanvas* canvas) {
  inherited::PaintSelf(canvas);
  TPaintBinding binding(canvas_, canvas);
  Paint();
}
