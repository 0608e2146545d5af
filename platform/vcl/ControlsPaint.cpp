// Controls: how controls are painted: invalidation, a control tree onto a
// canvas or into a bitmap, the drawing helpers the controls share, and the
// controls that paint themselves.
#include "Controls.h"

// ---------------------------------------------------------------------------
// Painting the control tree

HWND TControl::ShowingWindow() const {
  if (auto* w = DynCast<TWinControl>(this); w && w->HandleAllocated()) return w->handle_;
  for (const TWinControl* p = parent_; p; p = p->Parent())
    if (p->HandleAllocated()) return p->handle_;
  return 0;
}

void TControl::Invalidate() { InvalidateBoundsRect(TRect{0, 0, width_, height_}); }

void TControl::InvalidateBoundsRect(const TRect& rect) {
  // Up to the control that has the window, in each parent's bounds. Controls
  // being read or built have no window above them yet: look for it first.
  // Only the control itself may be windowless: parents are windowed controls.
  const TWinControl* window = DynCast<TWinControl>(this);
  if (!window || !window->HandleAllocated())
    for (window = parent_; window && !window->HandleAllocated();) window = window->parent_;
  if (!window) return;
  TRect r = rect;
  for (const TControl* c = this; c != window; c = c->parent_) {
    TPoint offset = c->parent_->ClientOffset();
    OffsetRect(r, c->left_ + offset.X, c->top_ + offset.Y);
  }
  InvalidateWindowRecord(window->handle_, r);
}

void TControl::InvalidateInParent(const TRect& rect) {
  if (!parent_) return;
  TRect r = rect;
  TPoint offset = parent_->ClientOffset();
  OffsetRect(r, offset.X, offset.Y);
  parent_->InvalidateBoundsRect(r);
}

void TControl::Update() {
  if (HWND w = ShowingWindow()) ValidateWindowRecord(w);
}

void TControl::Repaint() {
  Invalidate();
  Update();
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

namespace {
bool ContainsRect(const TRect& outer, const TRect& inner) {
  return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
         inner.Bottom <= outer.Bottom;
}

// Where painting `children` starts: at the topmost that paints all of
// `clip` (in the parent's bounds, children `offset` into them), since it
// hides the parent and the children beneath it; past the end when none does.
std::size_t HidingChild(const std::vector<TControl*>& children, const TRect& clip, TPoint offset) {
  for (std::size_t i = children.size(); i-- > 0;) {
    const TControl* c = children[i];
    if (c->ShownInParent() && c->PaintsWholeBounds() &&
        ContainsRect(Bounds(offset.X + c->Left(), offset.Y + c->Top(), c->Width(), c->Height()), clip))
      return i;
  }
  return children.size();
}
}  // namespace

void TControl::PaintTo(TCanvas* canvas, int x, int y) {
  TCanvasStateSaver saved(canvas);
  canvas->MoveOrigin(x, y);
  canvas->IntersectClipRect(TRect{0, 0, width_, height_});
  // Outside the clip nothing of this control or its children would show:
  // repainting a small part of a window paints only what overlaps it.
  const TRect clip = canvas->ClipRect();
  if (IsRectEmpty(clip)) return;
  auto* w = DynCast<TWinControl>(this);
  if (!w) {
    PaintSelf(canvas);
    return;
  }
  const TRect client = ClientAreaInBounds(this);
  const TPoint offset = ClientOffset();
  std::size_t first = ContainsRect(client, clip) ? HidingChild(w->controls_, clip, offset) : w->controls_.size();
  if (first == w->controls_.size()) {
    PaintSelf(canvas);
    first = 0;
  }
  canvas->IntersectClipRect(client);
  for (std::size_t i = first; i < w->controls_.size(); ++i) {
    TControl* c = w->controls_[i];
    if (c->ShownInParent()) c->PaintTo(canvas, offset.X + c->left_, offset.Y + c->top_);
  }
}

void PaintControlTree(TControl* control, TBitmap* bitmap) {
  bitmap->SetSize(control->Width(), control->Height());
  TCanvas* canvas = bitmap->Canvas();
  canvas->SetOrigin(TPoint{0, 0});
  canvas->ResetClip();
  control->PaintTo(canvas, 0, 0);
}

void TWinControl::PaintSelf(TCanvas* canvas) {
  FillWithColor(canvas, ClientAreaInBounds(this), color_);
}

// ---------------------------------------------------------------------------
// Drawing helpers the controls share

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

void FillDotted(TCanvas* canvas, const TRect& r) {
  const TColor face = ColorToRGB(clBtnFace), light = ColorToRGB(clBtnHighlight);
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) canvas->SetPixels(x, y, (x + y) % 2 ? light : face);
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

void TGraphicControl::PaintSelf(TCanvas* canvas) {
  TPaintBinding binding(Canvas(), canvas);
  Paint();
}

DEFINE_PLAIN_CLASS(TCustomControl, "Controls")

// The window's background is erased with Color before the control paints,
// so a Paint that draws only lines and text shows on its own colour; an
// opaque control's Paint covers it anyway.
void TCustomControl::PaintSelf(TCanvas* canvas) {
  if (!opaque_) inherited::PaintSelf(canvas);
  TPaintBinding binding(Canvas(), canvas);
  Paint();
}
