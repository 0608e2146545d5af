// Controls: TWinControl, the control with children: its child controls, tab
// order, focus, keys and the streaming of its children.
#include "Controls.h"

#include <algorithm>

#include "RTLConsts.h"

// ---------------------------------------------------------------------------
// TWinControl

DEFINE_PLAIN_CLASS(TWinControl, "Controls")

namespace {
TWinControl* focusedControl = nullptr;

// From the end: children mostly go latest first, so this costs little. The
// list's size when the item is not in it.
template <class T>
std::size_t LastIndexOf(const std::vector<T*>& list, const TControl* item) {
  for (std::size_t i = list.size(); i-- > 0;)
    if (list[i] == item) return i;
  return list.size();
}

// A child is freed after long work of its own; at many thousand children
// the next ones' memory is far from the caches by then. Each is asked for
// two children ahead, while these go: one child's time did not cover the
// wait for its memory.
constexpr std::size_t PrefetchedBytes = 1024;
constexpr std::size_t PrefetchAhead = 2;

void Prefetch(const TControl* control) {
  const auto* at = reinterpret_cast<const char*>(control);
  for (std::size_t offset = 0; offset < PrefetchedBytes; offset += 64) __builtin_prefetch(at + offset, 1);
}
}  // namespace

#if KALBRIN_FLAVOUR == 100
void TWinControl::Create(TComponent* owner) {
  inherited::Create(owner);
  padding_ = new TPadding(this);
}
#endif

void TWinControl::Destroy() {
  if (focusedControl == this) focusedControl = nullptr;
  DestroyHandle();
  // Child controls go with their parent, whoever owns them.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    if (controls_.size() > PrefetchAhead) Prefetch(controls_[controls_.size() - 1 - PrefetchAhead]);
    RemoveControl(c);
    c->Free();
  }
#if KALBRIN_FLAVOUR == 100
  FreeAndNil(padding_);
#endif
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
    if (!ComponentState().Contains(csLoading)) {
      if (w->tabOrder_ >= 0) w->SetTabOrder(w->tabOrder_);
      else w->tabOrder_ = TTabOrder(tabList_.size() - 1);
    }
  }
  control->ParentChanged();
  RealignFor(control);
  control->InvalidateInParent(control->BoundsRect());
}

void TWinControl::RemoveControl(TControl* control) {
  if (control->parent_ != this) return;
  if (TWinControl* top = TopParent()) top->RemoveFocus(control);
  if (auto* w = DynCast<TWinControl>(control)) {
    const std::size_t place = w->TabIndex();
    w->tabOrder_ = TTabOrder(place);
    tabList_.erase(tabList_.begin() + std::ptrdiff_t(place));
    NumberTabs(place, tabList_.size());
  }
  control->InvalidateInParent(control->BoundsRect());
  controls_.erase(controls_.begin() + std::ptrdiff_t(LastIndexOf(controls_, control)));
  control->parent_ = nullptr;
  Realign();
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
  for (std::size_t i = 0; i < tabList_.size(); ++i) tabList_[i]->tabOrder_ = TTabOrder(i);
}

// A control in its parent's tab list keeps its place there in tabOrder_, so
// that asking for it costs no search; one being read keeps the value the
// layout gave until its parent puts the list in order.
void TWinControl::NumberTabs(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (!tabList_[i]->ComponentState().Contains(csLoading)) tabList_[i]->tabOrder_ = TTabOrder(i);
}

// Tab order

std::size_t TWinControl::TabIndex() const {
  const auto& list = parent_->tabList_;
  if (tabOrder_ >= 0 && std::size_t(tabOrder_) < list.size() && list[std::size_t(tabOrder_)] == this)
    return std::size_t(tabOrder_);
  return LastIndexOf(list, this);
}

TTabOrder TWinControl::TabOrder() const {
  if (!parent_) return tabOrder_;
  const std::size_t place = TabIndex();
  return place == parent_->tabList_.size() ? tabOrder_ : TTabOrder(place);
}

void TWinControl::SetTabOrder(TTabOrder v) {
  tabOrder_ = v;
  if (!parent_ || ComponentState().Contains(csLoading)) return;
  auto& list = parent_->tabList_;
  const std::size_t from = TabIndex();
  list.erase(list.begin() + std::ptrdiff_t(from));
  std::size_t at = (v < 0 || std::size_t(v) >= list.size()) ? list.size() : std::size_t(v);
  list.insert(list.begin() + std::ptrdiff_t(at), this);
  parent_->NumberTabs(std::min(from, at), std::max(from, at) + 1);
  tabOrder_ = TTabOrder(at);
}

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
  // Both show it (a focus rectangle, a caret, a marked node).
  if (old) old->Invalidate();
  Invalidate();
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
  c->InvalidateInParent(c->BoundsRect());
}

bool TWinControl::DialogKey(Word key, TShiftState shift) {
  for (TControl* c : controls_)
    if (auto* w = DynCast<TWinControl>(c); w && w->Showing() && w->DialogKey(key, shift)) return true;
  return false;
}
