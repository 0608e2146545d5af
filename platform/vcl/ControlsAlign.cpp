// Controls: alignment and anchors, how a windowed control lays out its
// children, the margins kept around an aligned control and the padding a
// windowed control keeps around the children it aligns.
#include "Controls.h"

#include <algorithm>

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
  Changed();
}

// Margins only shift a control inside its parent, so it is the parent that lays out again, and
// only when the margins are in use; MarginsOf ignores them otherwise.
void TMargins::Changed() {
  if (control_ && control_->AlignWithMargins() && control_->Parent()) control_->Parent()->Realign();
}

// Copies the four sides only; control_ stays, so the margins keep serving the same control. A
// source of another type goes to the inherited Assign.
void TMargins::Assign(TPersistent* source) {
  auto* s = DynCast<TMargins>(source);
  if (!s) return TPersistent::Assign(source);
  SetLeft(s->left_);
  SetTop(s->top_);
  SetRight(s->right_);
  SetBottom(s->bottom_);
}

TPersistent* TMargins::GetOwner() const { return control_; }

struct TPadding::Published {
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TMargins::Left, &TMargins::SetLeft>("Left", TypeInfo(Integer), 0),
      OrdProperty<&TMargins::Top, &TMargins::SetTop>("Top", TypeInfo(Integer), 0),
      OrdProperty<&TMargins::Right, &TMargins::SetRight>("Right", TypeInfo(Integer), 0),
      OrdProperty<&TMargins::Bottom, &TMargins::SetBottom>("Bottom", TypeInfo(Integer), 0),
  };
};
DEFINE_CLASS(TPadding, "Controls")

TPadding::TPadding(TWinControl* control) : TMargins(control, 0) {}

// Padding shrinks the area this control hands to its own children, so the control realigns itself
// rather than its parent.
void TPadding::Changed() {
  if (auto* control = DynCast<TWinControl>(Control())) control->Realign();
}
#endif

// ---------------------------------------------------------------------------
// TControl: its alignment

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
}  // namespace

void TControl::SetAlign(TAlign v) {
  if (align_ == v) return;
  align_ = v;
  // Replaces whatever anchors were set before, so custom anchors have to be assigned after the
  // alignment. Going back to alNone gives AnchorsLeftTop.
  anchors_ = AnchorAlign(v);
  // Passing this control lets it win ties against siblings with the same edge position in
  // AlignControls.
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

// ---------------------------------------------------------------------------
// TWinControl: laying out its children

void TWinControl::BoundsChanged(const TRect& old) {
  if (handle_) SetWindowRecordRect(handle_, BoundsRect());
  int dw = width_ - old.Width(), dh = height_ - old.Height();
  if (dw || dh) {
    // Anchored children move first, by the change in size; Realign then places the aligned ones. A
    // move without a resize needs neither, as children are positioned relative to this control.
    if (!ComponentState().Contains(csLoading)) AnchorChildren(dw, dh);
    Realign();
  }
  inherited::BoundsChanged(old);
}

void TWinControl::EnableAlign() {
  // Calls nest: only the one that brings the count back to zero realigns, and a surplus call at
  // zero does nothing.
  if (alignDisabled_ > 0 && --alignDisabled_ == 0) Realign();
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::Realign() { RealignFor(nullptr); }

void TWinControl::RealignFor(TControl* control) {
  TComponentState state = ComponentState();
  // A request made while a pass is running is dropped, not queued, so a child's SetBounds cannot
  // start a nested layout of the same parent.
  if (alignDisabled_ > 0 || aligning_ || state.Contains(csLoading) || state.Contains(csDestroying)) return;
  TFlagScope aligning(aligning_);
  TRect rect = GetClientRect();
  AdjustClientRect(rect);
#if KALBRIN_FLAVOUR == 100
  // Padding comes off after AdjustClientRect: a rect from 0 to 200 with 5 on each side leaves 5 to
  // 195.
  rect = TRect{rect.Left + padding_->Left(), rect.Top + padding_->Top(), rect.Right - padding_->Right(),
               rect.Bottom - padding_->Bottom()};
#endif
  AlignControls(control, rect);
}

namespace {
// The order in which controls of one alignment are stacked: the one nearest
// to its edge first, ties in child order.
int AlignKey(const TControl* c, TAlign a) {
  switch (a) {
    case alTop: return c->Top();
    // Negated so that the lowest edge sorts first: a bottom at 300 gives -300, ahead of -250.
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
      // Height is read back after SetBounds, so the strip removed matches the height the control
      // really took. With r.Top 0, margins of 3 and height 20, the control sits at 3 and the next
      // starts at 26.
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
    // The rect is not reduced here, so several alClient controls all get the same area, each less
    // its own margins.
    case alClient: c->SetBounds(r.Left + m.Left, r.Top + m.Top, innerW, innerH); break;
    default: break;
  }
}
}  // namespace

void TWinControl::AlignControls(TControl* control, TRect& rect) {
  // The order decides who gets the corners: top and bottom strips span the full width, left and
  // right share the height between them, and alClient takes the rest.
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<TControl*> list;
    for (TControl* c : controls_)
      if (c->align_ == a && c->ShownInParent()) list.push_back(c);
    std::stable_sort(list.begin(), list.end(), [a, control](const TControl* x, const TControl* y) {
      int kx = AlignKey(x, a), ky = AlignKey(y, a);
      // On equal keys the control that asked for the layout goes first; a control just set to
      // alTop at Top 0 lands above a sibling already at 0. The stable sort keeps child order for
      // other ties.
      return kx < ky || (kx == ky && x == control && y != control);
    });
    for (TControl* c : list) PlaceAligned(c, a, rect);
  }
}

// A control anchored on both sides stretches; on the far side only, it
// moves; on neither, it keeps its place relative to the centre.
void TWinControl::AnchorChildren(int dw, int dh) {
  // Walks a copy, so a change to controls_ during SetBounds cannot invalidate the loop.
  for (TControl* c : std::vector<TControl*>(controls_)) {
    if (c->align_ != alNone) continue;
    TAnchors a = c->anchors_;
    int l = c->left_, t = c->top_, w = c->width_, h = c->height_;
    // For dw of 40, left and right anchors widen the control by 40, right alone moves it by 40,
    // and neither moves it by 20.
    if (a.Contains(akRight)) (a.Contains(akLeft) ? w : l) += dw;
    else if (!a.Contains(akLeft)) l += dw / 2;
    if (a.Contains(akBottom)) (a.Contains(akTop) ? h : t) += dh;
    else if (!a.Contains(akTop)) t += dh / 2;
    c->SetBounds(l, t, w, h);
  }
}
