/*
 * Edits a live component tree while keeping the layout text it was read from. ReadLayout builds
 * the tree, sets aside event bindings and what the reader does not know, and stores in base_ how
 * the fresh tree is written; LayoutText merges what has changed since base_ into source_. Edits
 * run through Change, which restores a snapshot on an exception and records an undo step when
 * something differs. Restoring, pasting and replacing the text recreate the root, so component
 * pointers do not outlive them, and creationOrder_, events_ and snapshots refer to components by
 * name. Mouse input gathers drag state in MouseDown and MouseMove and edits in MouseUp.
 */
#include "FormDesigner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "EventSignatures.h"
#include "Messages.h"
#include "ReservedNames.h"
#include "ObjectText.h"
#include "StdCtrls.h"

DEFINE_PLAIN_CLASS(EDesignError, "FormDesigner")

namespace {

// Rounds to the nearest grid line, halves upwards, and floor keeps this even for negative values.
// With a grid of 8, 11 gives 8, 12 gives 16, -4 gives 0 and -5 gives -8.
long long Snap(long long v) { return (long long)std::floor(double(v) / DesignGrid + 0.5) * DesignGrid; }

// Where an edit puts a coordinate; refused beyond `lo`..`hi`, never wrapped.
int Coordinate(const TComponent* c, long long v, long long lo = INT_MIN, long long hi = INT_MAX) {
  // The value arrives as a long long, so a sum beyond int is still exact when tested here. The
  // message names the component, or its class while it has no name.
  if (v < lo || v > hi)
    throw EDesignError(Format("%s cannot go beyond %s", {c->Name().empty() ? c->ClassName() : c->Name(),
                                                         std::to_string(v < lo ? lo : hi)}));
  return int(v);
}

// Input points beyond this are refused: the surface and a non-visual
// component's design position (16 bits a coordinate) stay within it.
constexpr long long SurfaceLimit = 32767;

// The corners may come in any order, as a drag can run up or to the left.
TRect Normalized(TPoint a, TPoint b) {
  return TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

// A non-visual component's design position, as DesignInfo packs it.
TPoint DesignPosition(const TComponent* c) {
  // X is in the low 16 bits and Y in the high 16, each signed. 0x0018FFF8 gives X = -8 and Y = 24;
  // without the 16-bit casts X would read as 65528.
  const auto info = std::uint32_t(c->DesignInfo());
  return TPoint{std::int16_t(info & 0xFFFF), std::int16_t(info >> 16)};
}
void SetDesignPosition(TComponent* c, long long x, long long y) {
  const auto at = [c](long long v) { return std::uint16_t(Coordinate(c, v, -SurfaceLimit - 1, SurfaceLimit)); };
  // Each half is already an unsigned 16-bit value, so the sign of a negative X cannot spill into
  // Y's bits.
  c->SetDesignInfo(std::int32_t((std::uint32_t(at(y)) << 16) | at(x)));
}

// The mouse methods call this before they touch the drag state, so a refused point leaves a drag
// as it was.
void CheckOnSurface(TPoint p) {
  const auto within = [](int v) { return v >= -SurfaceLimit - 1 && v <= SurfaceLimit; };
  if (!within(p.X) || !within(p.Y))
    throw EDesignError(Format("%d,%d lies beyond the design surface (%d to %d)",
                              {p.X, p.Y, int(-SurfaceLimit - 1), int(SurfaceLimit)}));
}

// Strictly inside: the walk starts at the parent, so a control is not inside itself. A container
// that is no windowed control matches nothing.
bool IsInside(const TControl* c, const TComponent* container) {
  for (const TWinControl* p = c->Parent(); p; p = p->Parent())
    if (p == container) return true;
  return false;
}

// Order and exact spelling count here, unlike the name lookups, so that a mere respelling still
// makes an undo step. EventType is not compared.
bool SameHandlers(const std::vector<TUnitHandler>& a, const std::vector<TUnitHandler>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const TUnitHandler& x, const TUnitHandler& y) { return x.Name == y.Name && x.Params == y.Params; });
}

// The first free name for `cls` beside `taken` and the root's components.
std::string FreeName(const TComponent* root, const std::string& className, const std::set<std::string>& taken) {
  // TButton gives Button1, Button2 and so on; a class name of one letter is kept whole. `taken`
  // must hold upper-case names, as the test below converts before looking.
  std::string base = className;
  if (base.size() > 1 && (base[0] == 'T' || base[0] == 't')) base.erase(0, 1);
  for (int n = 1;; ++n) {
    std::string name = base + IntToStr(n);
    if (!root->FindComponent(name) && !taken.contains(UpperCase(name))) return name;
  }
}

// A control whose caption (or text, or a memo's one line) is its name shows
// its new name, as a dropped control starts out showing its own.
void ShowNameAsCaption(TComponent* c, const std::string& oldName) {
  // A labelled edit's label shows its name; its text stays empty.
  if (!Is<TControl>(c) || Is<TCustomLabeledEdit>(c)) return;
  if (auto* memo = DynCast<TCustomMemo>(c)) {
    TStrings* lines = memo->Lines();
    // A memo has no caption, so its lines stand in for one. An empty old name means the control
    // was just dropped, and then an empty memo counts as showing it.
    const bool showsOldName =
        oldName.empty() ? lines->Count() == 0 : lines->Count() == 1 && lines->Strings(0) == oldName;
    if (showsOldName) {
      lines->Clear();
      lines->Add(c->Name());
    }
    return;
  }
  // Caption is tried before Text, and the first of them that can be both read and written decides.
  // The loop ends there even if its text differs from the old name, so a caption the user has
  // changed is left alone.
  for (const char* name : {"Caption", "Text"}) {
    const TPropInfo* p = GetPropInfo(c, name);
    if (!p || !p->SetStr || !p->GetStr) continue;
    if (GetStrProp(c, p) == oldName) SetStrProp(c, p, c->Name());
    return;
  }
}

// The writer leaves out an inherited component that differs from the
// ancestor in nothing it knows; its handlers are the designer's own text,
// so an entry is put back for them (and for its parent's, likewise).
std::string WithEntryOf(const std::string& text, const TComponent* root, const TComponent* c) {
  // A component that already has an entry needs nothing, which also makes repeated calls for
  // several events of one component harmless.
  if (!ObjectBlock(text, c->Name()).empty()) return text;
  const auto* control = DynCast<TControl>(c);
  const TComponent* parent = control && control->Parent() ? control->Parent() : root;
  // The parent's entry has to exist before a child can be put into it. For Button1 on Panel1, both
  // left out by the writer, Panel1's entry is added to the root first and Button1's then goes into
  // it. The recursion stops at the root.
  const std::string withParent = parent == root ? text : WithEntryOf(text, root, parent);
  return InsertChildren(withParent, parent->Name(), "inherited " + c->Name() + ": " + LayoutClassName(c) + "\nend\n");
}

}  // namespace

// The owner chain is followed through inline frames only, so a frame's controls count as on the
// module, while the parts another component owns for itself do not.
bool IsOnModule(const TComponent* c, const TComponent* root) {
  const TComponent* owner = c->Owner();
  while (owner && owner != root && owner->ComponentState().Contains(csInline)) owner = owner->Owner();
  return owner == root;
}

// The refusals come first because the list of accepted classes would let them through: a radio
// group is also a group box, and an inline frame is a scrolling control. A page control is missing
// here as its active page does the holding; see DropParent.
bool AcceptsControls(const TComponent* component) {
  if (!Is<TWinControl>(component)) return false;
  if (Is<TCustomRadioGroup>(component)) return false;  // its buttons are its own
  if (component->ComponentState().Contains(csInline)) return false;  // its controls are its layout's
  return Is<TCustomPanel>(component) || Is<TCustomGroupBox>(component) || Is<TScrollingWinControl>(component) ||
         Is<TTabSheet>(component) || Is<TToolBar>(component);
}

// What holds a control dropped on `component`: itself when it accepts
// controls, a page control's active page; null for the rest.
static TWinControl* DropParent(TComponent* component) {
  // A page control without an active page gives null, and DropParentAt then goes on to its parent.
  if (auto* pages = DynCast<TPageControl>(component)) return pages->ActivePage();
  return AcceptsControls(component) ? static_cast<TWinControl*>(component) : nullptr;
}

// ---------------------------------------------------------------------------
// Opening

TFormDesigner::TFormDesigner(TComponentClass ancestor, TClass moduleKind, const TUnitDeclaration& unit,
                             std::string_view layoutText, TAncestry ancestry, TFrameLookup frames)
    : className_(unit.ClassName), unitName_(unit.UnitName), frames_(std::move(frames)) {
  // The normalized text serves the checks on the root; ReadLayout is given the text as it came,
  // which becomes source_.
  const std::string layout = NormalizedLayout(layoutText);
  const std::vector<TLayoutObject> objects = ObjectsIn(layout);
  if (objects.empty() || objects.front().Name.empty()) throw EDesignError("The layout has no named root object");
  if (!SameText(objects.front().ClassName, className_))
    throw EDesignError(Format("The layout's root is a %s, but the unit declares %s",
                              {objects.front().ClassName, className_}));
  // This makes the root that ReadLayout reads into, so it must come first, and the root's name has
  // to be known by then.
  designer_ = TDesigner::Open(ancestor, className_, objects.front().Name, moduleKind, "");
  if (IsInheritedLayout(layout)) {
    ancestry_ = std::move(ancestry);
    if (ancestry_.Note.empty()) {
      // A second root that holds just what the ancestors' layouts make. Written compares the
      // edited root with it, so that only differences are written. When the ancestry carries a
      // note, this root stays null and ReadLayout passes the note on to kept_.
      ancestorRoot_ = designer_->NewRoot();
      TKeptRead ancestors;
      ReadAncestorLayouts(ancestorRoot_.get(), ancestry_.Layouts, ancestors, frames_);
    }
  }
  handlers_ = unit.Handlers;
  ReadLayout(layoutText);
  // The unit's fields keep their order; components it does not declare yet follow.
  std::unordered_set<const TComponent*> placed;
  // `placed` keeps a component from being listed twice. With fields Button2, Button1 and a layout
  // holding Button1, Button2, Edit1, the order becomes Button2, Button1, Edit1.
  for (const TUnitField& field : unit.Fields)
    if (const TComponent* c = Root()->FindComponent(field.Name); c && placed.insert(c).second)
      creationOrder_.push_back(c->Name());
  for (int i = 0; i < Root()->ComponentCount(); ++i)
    if (const TComponent* c = Root()->Components(i); placed.insert(c).second) creationOrder_.push_back(c->Name());
  selection_ = {Root()};
}

// Expects a root without components from an earlier read: later callers run RecreateRoot first. It
// replaces events_, kept_, source_ and base_ together, as they describe the same text; selection_
// and creationOrder_ are left to the caller.
void TFormDesigner::ReadLayout(std::string_view layoutText) {
  ++changes_;
  events_.clear();
  kept_ = {};
  source_ = layoutText;
  TComponent* root = Root();
  if (!ancestry_.Note.empty()) kept_.Notes.push_back(ancestry_.Note);
  // The ancestors are read first because an inherited layout states only how it differs from them.
  ReadAncestorLayouts(root, ancestry_.Layouts, kept_, frames_);
  auto isEvent = [&](const std::string& className, const std::string& property) {
    // The unit's own class is not looked up by name; the root's class type stands for it. A class
    // that GetClass does not know has no properties here, so its lines are not taken for events
    // and stay in the text.
    TClass cls = SameText(className, className_) ? root->ClassType() : GetClass(className);
    const TPropInfo* prop = cls ? GetPropInfo(cls, property) : nullptr;
    return prop && prop->PropType && prop->PropType->Kind == tkMethod;
  };
  const std::string plain = PlainLayout(layoutText);
  // Handlers exist here as names in the unit's text, with no method behind them for the reader to
  // bind. The bindings are therefore taken out before the text is converted, and kept in events_.
  const std::string withoutEvents = TakeEvents(plain, isEvent, events_);
  TStringStream binary(ObjectTextToBinary(withoutEvents));
  TReader reader(&binary);
  // Must be set up before reading, so that what the reader does not know is kept instead of
  // stopping the read.
  KeepUnknown(reader, withoutEvents, kept_, frames_);
  reader.ReadRootComponent(root);
  for (int i = 0; i < root->ComponentCount(); ++i) designer_->GetCustomModule()->ValidateComponent(root->Components(i));
  // A binding for an absent component would have nowhere to go when the layout is written, so the
  // whole read is refused.
  for (const TEventBinding& e : events_)
    if (!SameText(e.Component, root->Name()) && !root->FindComponent(e.Component))
      throw EDesignError(Format("The layout names a handler for %s, which it does not hold", {e.Component}));
  // Taken last, when the tree and events_ are complete, since Written uses both. Until something
  // is edited Written gives this same text, so LayoutText finds nothing to merge.
  base_ = Written();
}

void TFormDesigner::ReplaceLayout(std::string_view text) {
  const std::vector<TLayoutObject> objects = ObjectsIn(NormalizedLayout(text));
  // The root's name and class are tied to the unit, so other text is refused before Change takes
  // its snapshot.
  if (objects.empty() || !SameText(objects.front().Name, Root()->Name()) ||
      !SameText(objects.front().ClassName, className_))
    throw EDesignError(Format("The text's root must stay %s: %s", {Root()->Name(), className_}));
  Change([&] {
    // The selection holds pointers into the tree that RecreateRoot destroys, so it is emptied
    // first, and a drag in progress is dropped.
    selection_.clear();
    drag_ = TDrag::None;
    designer_->RecreateRoot();
    ReadLayout(text);
    // Replacing the text does not add handlers to the unit. Throwing here makes Change bring back
    // the tree from before.
    for (const TEventBinding& e : events_)
      if (!IsHandlerName(e.Handler))
        throw EDesignError(Format("The unit declares no handler %s: add it on the Events page", {e.Handler}));
    // Components gone leave the unit's fields; new ones follow the rest.
    std::erase_if(creationOrder_, [&](const std::string& name) { return !Root()->FindComponent(name); });
    for (int i = 0; i < Root()->ComponentCount(); ++i)
      if (const std::string& name = Root()->Components(i)->Name();
          std::none_of(creationOrder_.begin(), creationOrder_.end(), [&](const std::string& n) { return SameText(n, name); }))
        creationOrder_.push_back(name);
    selection_ = {Root()};
  });
}

// ---------------------------------------------------------------------------
// Changes and undo

TFormDesigner::TSnapshot TFormDesigner::Snapshot() const {
  // Text and names, no pointers: the components themselves do not survive Restore. The layout is
  // the merged text, so it includes what the tree cannot hold.
  TSnapshot s{LayoutText(), {}, creationOrder_, handlers_};
  for (const TComponent* c : selection_) s.Selection.push_back(c->Name());
  return s;
}

void TFormDesigner::Restore(const TSnapshot& snapshot) {
  selection_.clear();
  drag_ = TDrag::None;
  designer_->RecreateRoot();
  // The snapshot's text becomes the new source_, with a base_ written afresh from it, so earlier
  // edits are now part of the source.
  ReadLayout(snapshot.Layout);
  creationOrder_ = snapshot.CreationOrder;
  handlers_ = snapshot.Handlers;
  for (const std::string& name : snapshot.Selection) {
    // FindComponent looks among the components the root owns, so the root has to be matched by its
    // own name.
    TComponent* c = SameText(name, Root()->Name()) ? Root() : Root()->FindComponent(name);
    if (c) selection_.push_back(c);
  }
  if (selection_.empty()) selection_ = {Root()};
}

// Edits are all or nothing: if `edit` throws after changing some components, all of them return to
// the snapshot. Callers must not use component pointers taken before a failed Change, as Restore
// recreates them.
void TFormDesigner::Change(const std::function<void()>& edit) {
  TSnapshot before = Snapshot();
  // Counted before the edit as well, so that a value cached earlier is already stale for code that
  // asks during the edit.
  ++changes_;
  try {
    edit();
    ++changes_;  // what was read from the form while editing is old too
  } catch (...) {
    Restore(before);
    throw;
  }
  // An edit with no effect makes no undo step and leaves redo intact. The selection is not
  // compared, so selecting something is not a step.
  if (LayoutText() == before.Layout && creationOrder_ == before.CreationOrder && SameHandlers(handlers_, before.Handlers))
    return;
  Remember(undo_, std::move(before));
  // The undone states led on from a state that this edit has now replaced, so they can no longer
  // be redone.
  redo_.clear();
  modified_ = true;
}

// Each step keeps a whole layout: only the latest UndoLimit are kept.
void TFormDesigner::Remember(std::vector<TSnapshot>& steps, TSnapshot snapshot) {
  steps.push_back(std::move(snapshot));
  if (steps.size() > UndoLimit) steps.erase(steps.begin());
}

// Undo and redo alike: the latest state of `from` restored, the present
// one kept on `to`.
void TFormDesigner::StepBack(std::vector<TSnapshot>& from, std::vector<TSnapshot>& to) {
  if (from.empty()) return;
  // The present state is recorded before Restore overwrites it. The step is popped only after
  // Restore, which reads it by reference.
  Remember(to, Snapshot());
  Restore(from.back());
  from.pop_back();
  modified_ = true;
}

void TFormDesigner::Undo() { StepBack(undo_, redo_); }
void TFormDesigner::Redo() { StepBack(redo_, undo_); }

// ---------------------------------------------------------------------------
// Where things are on the surface

TPoint TFormDesigner::ClientOrigin(const TControl* control) const {
  // The root's client area is the surface's 0,0, and each level adds its position and client
  // offset. A panel at 16,24 without an offset, holding a group box at 8,8 with offset 2,15, gives
  // 26,47 for the box's contents.
  if (!control || control == Root()) return TPoint{0, 0};
  const TPoint parent = ClientOrigin(control->Parent());
  const TPoint offset = control->ClientOffset();
  return TPoint{parent.X + control->Left() + offset.X, parent.Y + control->Top() + offset.Y};
}

TRect TFormDesigner::SurfaceRect(const TComponent* component) const {
  if (component == Root()) {
    // The root is placed by its client size alone; its own Left and Top have no meaning on the
    // surface.
    if (auto* control = DynCast<TControl>(component)) return TRect{0, 0, control->ClientWidth(), control->ClientHeight()};
    // A root that is no control has no size of its own, so it gets a fixed area.
    return TRect{0, 0, 320, 240};
  }
  if (auto* control = DynCast<TControl>(component)) {
    // A control's Left and Top count from its parent's client area, so that origin is added. A
    // non-visual component, below, keeps a surface position and takes up an icon's square.
    const TPoint origin = ClientOrigin(control->Parent());
    return TRect{origin.X + control->Left(), origin.Y + control->Top(), origin.X + control->Left() + control->Width(),
                 origin.Y + control->Top() + control->Height()};
  }
  const TPoint p = DesignPosition(component);
  return TRect{p.X, p.Y, p.X + ComponentIconSize, p.Y + ComponentIconSize};
}

TRect TFormDesigner::HandleRect(const TControl* control, THandle handle) const {
  return GrabHandleRect(SurfaceRect(control), handle);
}

TRect GrabHandleRect(const TRect& r, THandle handle) {
  const int midX = (r.Left + r.Right) / 2, midY = (r.Top + r.Bottom) / 2;
  TPoint at;
  switch (handle) {
    case THandle::TopLeft: at = {r.Left, r.Top}; break;
    case THandle::Top: at = {midX, r.Top}; break;
    case THandle::TopRight: at = {r.Right, r.Top}; break;
    case THandle::Right: at = {r.Right, midY}; break;
    case THandle::BottomRight: at = {r.Right, r.Bottom}; break;
    case THandle::Bottom: at = {midX, r.Bottom}; break;
    case THandle::BottomLeft: at = {r.Left, r.Bottom}; break;
    case THandle::Left: at = {r.Left, midY}; break;
  }
  // The handle is centred on its point. With a size of 5, half is 2, and a point at 40 gives 38 to
  // 43, the right edge excluded.
  const int half = GrabHandleSize / 2;
  return TRect{at.X - half, at.Y - half, at.X - half + GrabHandleSize, at.Y - half + GrabHandleSize};
}

TPoint SnappedToGrid(TPoint p) { return TPoint{int(Snap(p.X)), int(Snap(p.Y))}; }

TComponent* TFormDesigner::ComponentAt(TPoint p) const {
  TComponent* root = Root();
  // Components without a parent show as icons and are tried before any control, so an icon over a
  // button wins. Going backwards prefers the one created last.
  for (int i = root->ComponentCount() - 1; i >= 0; --i) {
    TComponent* c = root->Components(i);
    if (!c->HasParent() && PtInRect(SurfaceRect(c), p)) return c;
  }
  auto* parent = DynCast<TWinControl>(root);
  TComponent* found = root;
  // Each round takes the topmost child under the point and then looks inside it. It ends when no
  // child is hit or the hit cannot hold children, leaving the innermost hit in `found`, or the
  // root if there was none.
  while (parent) {
    TWinControl* next = nullptr;
    for (int i = parent->ControlCount() - 1; i >= 0; --i) {
      TControl* c = parent->Controls(i);
      // Parts that a control makes for itself are passed over, so the control as a whole is hit;
      // so are controls not showing, such as those of a page behind.
      if (!IsOnModule(c, root) || !c->ShownInParent() || !PtInRect(SurfaceRect(c), p)) continue;
      found = c;
      next = DynCast<TWinControl>(c);
      break;
    }
    parent = next;
  }
  return found;
}

TRect TFormDesigner::DragRect() const {
  // Moves and resizes have no rectangle of this kind; for them and for no drag the result is
  // empty.
  if (drag_ != TDrag::Band && drag_ != TDrag::Drop) return TRect{};
  return Normalized(dragStart_, dragNow_);
}

// ---------------------------------------------------------------------------
// Selection

void TFormDesigner::Select(TComponent* component) { selection_ = {component ? component : Root()}; }

void TFormDesigner::ToggleSelected(TComponent* component) {
  // The root is selected only by itself: it cannot be toggled, and adding another component
  // removes it. When the last one is toggled off, the root comes back, so the selection is not
  // left empty.
  if (component == Root()) return;
  auto at = std::find(selection_.begin(), selection_.end(), component);
  if (at != selection_.end()) selection_.erase(at);
  else {
    std::erase(selection_, Root());
    selection_.push_back(component);
  }
  if (selection_.empty()) selection_ = {Root()};
}

// The selected components that no other selected one holds, root left out.
std::vector<TComponent*> TFormDesigner::TopSelection() const {
  // Moving or freeing a container takes its contents along. With Panel1 and its Button1 both
  // selected only Panel1 is returned; otherwise the button would be moved twice, or deleted after
  // its panel had already freed it.
  std::vector<TComponent*> top;
  for (TComponent* c : selection_) {
    if (c == Root()) continue;
    auto* control = DynCast<TControl>(c);
    bool held = control && std::any_of(selection_.begin(), selection_.end(),
                                       [&](const TComponent* other) { return other != Root() && IsInside(control, other); });
    if (!held) top.push_back(c);
  }
  return top;
}

// ---------------------------------------------------------------------------
// Mouse and keys

void TFormDesigner::MouseDown(TPoint p, TShiftState shift) {
  CheckOnSurface(p);
  dragStart_ = dragNow_ = p;
  dragStartBounds_.clear();
  // A chosen palette item goes before handles and components, so that a drop can start anywhere.
  if (paletteChoice_) {
    drag_ = TDrag::Drop;
    return;
  }
  // Handles belong to a single selected control other than the root. They are tested before
  // ComponentAt because they reach past the control's edges, where the point would hit its
  // neighbour or parent.
  if (selection_.size() == 1 && selection_.front() != Root())
    if (auto* control = DynCast<TControl>(selection_.front()))
      for (int h = 0; h < 8; ++h)
        if (PtInRect(HandleRect(control, THandle(h)), p)) {
          drag_ = TDrag::Resize;
          handle_ = THandle(h);
          // The resize is worked out from these bounds and the whole distance dragged, so no
          // rounding adds up.
          dragStartBounds_ = {control->BoundsRect()};
          return;
        }
  TComponent* hit = ComponentAt(p);
  // A click on a page control's tab shows its page.
  if (auto* pages = DynCast<TPageControl>(hit)) {
    const TRect r = SurfaceRect(pages);
    const int tab = pages->IndexOfTabAt(p.X - r.Left, p.Y - r.Top);
    // The active page is part of the layout, so this is an edit that can be undone. The press then
    // goes on to select the page control as usual.
    if (tab >= 0 && tab != pages->TabIndex()) Change([&] { pages->SetTabIndex(tab); });
  }
  if (hit == Root()) {
    // With Shift the selection is kept until the band is finished.
    if (!shift.Contains(ssShift)) Select(Root());
    drag_ = TDrag::Band;
    return;
  }
  if (shift.Contains(ssShift)) {
    ToggleSelected(hit);
    drag_ = TDrag::None;
    return;
  }
  // Pressing on one of several selected components keeps them all, so the group can be dragged.
  // `dragged_` is the one whose position FinishMove puts on the grid.
  if (std::find(selection_.begin(), selection_.end(), hit) == selection_.end()) Select(hit);
  drag_ = TDrag::Move;
  dragged_ = hit;
}

// Just records the point, which DragRect shows; the components stay put until the button is
// released.
void TFormDesigner::MouseMove(TPoint p, TShiftState) {
  CheckOnSurface(p);
  dragNow_ = p;
}

void TFormDesigner::MouseUp(TPoint p, TShiftState) {
  CheckOnSurface(p);
  dragNow_ = p;
  // The drag is ended before the edit runs, so an edit that is refused does not leave it going.
  const TDrag drag = std::exchange(drag_, TDrag::None);
  switch (drag) {
    case TDrag::Drop: {
      // A palette choice serves one drop and is used up even if that drop is refused.
      TComponentClass cls = std::exchange(paletteChoice_, nullptr);
      Change([&] { Select(Drop(cls, dragStart_, p)); });
      break;
    }
    case TDrag::Move: FinishMove(p); break;
    case TDrag::Resize: FinishResize(p); break;
    case TDrag::Band: FinishBand(); break;
    case TDrag::None: break;
  }
}

void TFormDesigner::KeyDown(Word key, TShiftState shift) {
  const bool ctrl = shift.Contains(ssCtrl), withShift = shift.Contains(ssShift);
  // With Ctrl down, keys outside this list do nothing, so Ctrl with an arrow or Delete does not
  // edit.
  if (ctrl) {
    switch (key) {
      case 'X': return CutSelection();
      case 'C': return CopySelection();
      case 'V': return Paste();
      case 'Z': return withShift ? Redo() : Undo();
      case 'Y': return Redo();
      default: return;
    }
  }
  int dx = 0, dy = 0;
  switch (key) {
    case VK_DELETE: return DeleteSelection();
    case VK_LEFT: dx = -1; break;
    case VK_RIGHT: dx = 1; break;
    case VK_UP: dy = -1; break;
    case VK_DOWN: dy = 1; break;
    default: return;
  }
  // Arrow keys go by single pixels and do not snap, unlike the mouse. With Shift the right or
  // bottom edge moves instead of the control.
  if (withShift) ResizeSelection(dx, dy);
  else MoveSelection(dx, dy);
}

// ---------------------------------------------------------------------------
// Dropping, moving, resizing

void TFormDesigner::CheckUnitOf(TClass cls) const {
  // A null class passes, which lets Paste check names that GetClass does not know; so does a
  // module without a unit name.
  if (cls && !unitName_.empty() && SameText(cls->UnitName, unitName_))
    throw EDesignError(Format("%s comes from unit %s, whose name this module's own unit has: the unit cannot use itself",
                              {cls->ClassName(), unitName_}));
}

TWinControl* TFormDesigner::DropParentAt(TPoint p) const {
  TComponent* root = Root();
  // Climbs from the component hit to the first one that can hold a control: a drop on a button in
  // a panel goes into the panel. A non-visual hit has no parent, so the root takes the drop.
  for (TComponent* c = ComponentAt(p); c && c != root; c = DynCast<TControl>(c) ? DynCast<TControl>(c)->Parent() : nullptr)
    if (TWinControl* holder = DropParent(c)) return holder;
  // Null when the root is no windowed control; Drop then refuses controls.
  return DynCast<TWinControl>(root);
}

TComponent* TFormDesigner::Drop(TComponentClass cls, TPoint from, TPoint to) {
  if (!cls) throw EDesignError("No palette item is chosen");
  CheckUnitOf(cls);
  TComponent* root = Root();
  // Held here until release() at the end, so that a refusal on the way frees the component instead
  // of leaving it on the root. After release the root owns it.
  Owned<TComponent> component(CreateComponent(cls, root));
  designer_->GetCustomModule()->ValidateComponent(component.get());
  component->SetName(designer_->UniqueComponentName(cls));
  ShowNameAsCaption(component.get(), "");
  // A movement under 2 pixels both ways is a click and keeps the control's default size; a longer
  // drag gives the size.
  const bool click = std::abs(to.X - from.X) < 2 && std::abs(to.Y - from.Y) < 2;
  if (auto* control = DynCast<TControl>(component.get())) {
    // The innermost container under the point where the drop started.
    TWinControl* parent = DropParentAt(from);
    if (!parent) throw EDesignError(Format("%s cannot hold a control", {className_}));
    const TPoint start = SnappedToGrid(from);
    TRect r = click ? TRect{start.X, start.Y, start.X + control->Width(), start.Y + control->Height()}
                    : Normalized(start, SnappedToGrid(to));
    // Snapping can bring both edges onto one line, so a side gets at least one grid step. With a
    // grid of 8, a drag from 10,10 to 11,30 snaps to 8,8 and 8,32 and becomes 8,8 to 16,32.
    if (r.Right <= r.Left) r.Right = r.Left + DesignGrid;
    if (r.Bottom <= r.Top) r.Bottom = r.Top + DesignGrid;
    // The rectangle is snapped on the surface and then shifted into the parent's coordinates, so
    // the control lines up with the surface's grid. The parent is set first because the bounds
    // count from it.
    const TPoint origin = ClientOrigin(parent);
    control->SetParent(parent);
    control->SetBounds(r.Left - origin.X, r.Top - origin.Y, r.Right - r.Left, r.Bottom - r.Top);
  } else {
    SetDesignPosition(component.get(), Snap(from.X), Snap(from.Y));
  }
  creationOrder_.push_back(component->Name());
  return component.release();
}

// The limits hold for the right and bottom edges too: Left may go up to INT_MAX less the width. If
// one component is refused, Change puts back those already moved.
void TFormDesigner::MoveSelection(long long dx, long long dy) {
  Change([&] {
    for (TComponent* c : TopSelection()) {
      if (auto* control = DynCast<TControl>(c))
        control->SetBounds(Coordinate(c, control->Left() + dx, INT_MIN, INT_MAX - control->Width()),
                           Coordinate(c, control->Top() + dy, INT_MIN, INT_MAX - control->Height()),
                           control->Width(), control->Height());
      else
        SetDesignPosition(c, DesignPosition(c).X + dx, DesignPosition(c).Y + dy);
    }
  });
}

// Width and height stop at 1 when shrinking. Non-visual components have no size and are passed
// over.
void TFormDesigner::ResizeSelection(int dw, int dh) {
  Change([&] {
    for (TComponent* c : TopSelection())
      if (auto* control = DynCast<TControl>(c))
        control->SetBounds(control->Left(), control->Top(),
                           Coordinate(c, std::max(1LL, (long long)control->Width() + dw), 1, INT_MAX - control->Left()),
                           Coordinate(c, std::max(1LL, (long long)control->Height() + dh), 1, INT_MAX - control->Top()));
  });
}

// The selection follows the pointer by what puts the component it was
// grabbed by on the grid.
void TFormDesigner::FinishMove(TPoint p) {
  const long long dx = (long long)p.X - dragStart_.X, dy = (long long)p.Y - dragStart_.Y;
  // A press and release on one spot just selects, and must not pull a control that is off the grid
  // onto it.
  if (dx == 0 && dy == 0) return;
  // Snapped where the position is kept: a control's parent, the surface for the rest.
  const auto* control = DynCast<TControl>(dragged_);
  const TPoint at = control ? TPoint{control->Left(), control->Top()} : DesignPosition(dragged_);
  // The others move by the same distance, so the group keeps its spacing. With a grid of 8, a
  // control at Left 13 dragged by 6 would be at 19, which snaps to 16, so the selection moves by
  // 3.
  MoveSelection(Snap(at.X + dx) - at.X, Snap(at.Y + dy) - at.Y);
}

void TFormDesigner::FinishResize(TPoint p) {
  auto* control = DynCast<TControl>(selection_.front());
  // MouseDown stored the bounds when it found the handle; without them there is nothing to resize
  // from.
  if (!control || dragStartBounds_.empty()) return;
  const long long dx = (long long)p.X - dragStart_.X, dy = (long long)p.Y - dragStart_.Y;
  TRect r = dragStartBounds_.front();
  // A corner handle moves two edges and a side handle one; the edges not named by the handle stay
  // fixed.
  const bool left = handle_ == THandle::TopLeft || handle_ == THandle::Left || handle_ == THandle::BottomLeft;
  const bool right = handle_ == THandle::TopRight || handle_ == THandle::Right || handle_ == THandle::BottomRight;
  const bool top = handle_ == THandle::TopLeft || handle_ == THandle::Top || handle_ == THandle::TopRight;
  const bool bottom = handle_ == THandle::BottomLeft || handle_ == THandle::Bottom || handle_ == THandle::BottomRight;
  // A dragged edge stops one pixel short of the opposite one, so the control cannot turn inside
  // out. With a grid of 8 and edges at 16 and 40, dragging the right one by -30 snaps to 8, and
  // the limit makes it 17.
  if (left) r.Left = Coordinate(control, std::min(Snap(r.Left + dx), r.Right - 1LL));
  if (right) r.Right = Coordinate(control, std::max(Snap(r.Right + dx), r.Left + 1LL));
  if (top) r.Top = Coordinate(control, std::min(Snap(r.Top + dy), r.Bottom - 1LL));
  if (bottom) r.Bottom = Coordinate(control, std::max(Snap(r.Bottom + dy), r.Top + 1LL));
  Change([&] { control->SetBoundsRect(r); });
}

void TFormDesigner::FinishBand() {
  const TRect band = Normalized(dragStart_, dragNow_);
  // MouseDown has already settled the selection in that case.
  if (band.Right == band.Left && band.Bottom == band.Top) return;  // a click on the surface
  TComponent* root = Root();
  std::vector<TComponent*> chosen;
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* c = root->Components(i);
    auto* control = DynCast<TControl>(c);
    // Among controls, only those lying directly on the root and showing can be caught, not the
    // contents of a panel. Non-visual components can be caught as well.
    if (control && (control->Parent() != root || !control->ShownInParent())) continue;
    TRect common;
    // Touching the band is enough; a component need not lie wholly within it.
    if (IntersectRect(common, band, SurfaceRect(c))) chosen.push_back(c);
  }
  // A band that catches nothing leaves the selection as MouseDown left it.
  if (!chosen.empty()) selection_ = chosen;
}

// ---------------------------------------------------------------------------
// Deleting and the clipboard

void TFormDesigner::Forget(const std::string& name) {
  // Both lists go by name, so an entry left behind would attach itself to a later component of the
  // same name. The handlers stay in handlers_; UnitDesign leaves out those that no event names.
  std::erase_if(creationOrder_, [&](const std::string& n) { return SameText(n, name); });
  std::erase_if(events_, [&](const TEventBinding& e) { return SameText(e.Component, name); });
}

void TFormDesigner::DeleteSelection() {
  const std::vector<TComponent*> doomed = TopSelection();
  if (doomed.empty()) return;
  // All are checked before the first is deleted, so a mixed selection is refused whole.
  for (const TComponent* c : doomed) RefuseInherited(c, "deleted");
  Change([&] {
    TComponent* root = Root();
    for (TComponent* c : doomed) {
      // Controls inside a freed container go with it, so their names are forgotten while the
      // parent chain can still be followed.
      for (int i = 0; i < root->ComponentCount(); ++i)
        if (auto* control = DynCast<TControl>(root->Components(i)); control && IsInside(control, c))
          Forget(control->Name());
      Forget(c->Name());
      // Emptied before Free, so that the selection holds no pointer to a freed component.
      selection_.clear();
      c->Free();
    }
    Select(Root());
  });
}

void TFormDesigner::CopySelection() {
  const std::string layout = PlainLayout(LayoutText());
  std::string blocks;
  for (const TComponent* c : TopSelection()) blocks += ObjectBlock(layout, c->Name());
  // With only the root selected nothing is copied, and the earlier clipboard stays. The clipboard
  // is text, so it outlives the components.
  if (!blocks.empty()) clipboard_ = blocks;
}

void TFormDesigner::CutSelection() {
  // The copy comes first, as the text is written from the live components. If the deletion is then
  // refused, the clipboard already holds the copy.
  CopySelection();
  DeleteSelection();
}

TWinControl* TFormDesigner::PasteTarget() const {
  // Several selected components name no single place, so the root is the target. One selected
  // container takes the paste inside, another control takes it beside itself in its parent, and a
  // non-visual component leaves it to the root.
  TComponent* chosen = selection_.size() == 1 ? selection_.front() : Root();
  if (chosen == Root() || AcceptsControls(chosen)) return DynCast<TWinControl>(chosen);
  if (auto* control = DynCast<TControl>(chosen)) return control->Parent();
  return DynCast<TWinControl>(Root());
}

void TFormDesigner::Paste() {
  if (clipboard_.empty()) return;
  // What is pasted must read as layout text; its names are made free first.
  const std::string blocks = NormalizedLayout("object Clipboard: TComponent\n" + clipboard_ + "end\n");
  std::vector<TLayoutObject> objects = ObjectsIn(blocks);
  // The first object is the wrapper added above so that several blocks read as one layout; it is
  // not pasted.
  objects.erase(objects.begin());
  if (objects.empty()) throw EDesignError("The clipboard holds no components");
  // Nested objects are checked too, and before any edit, so one unsuitable class refuses the whole
  // paste.
  for (const TLayoutObject& o : objects) CheckUnitOf(GetClass(o.ClassName));
  std::map<std::string, std::string> renames;
  std::set<std::string> taken;
  for (const TLayoutObject& o : objects) {
    std::string name = o.Name;
    // A name is kept while it is free, so a cut and paste brings Button1 back as Button1. It is
    // replaced when it is missing, belongs to the root or one of its components, or came earlier
    // in this paste.
    if (name.empty() || Root()->FindComponent(name) || SameText(name, Root()->Name()) || taken.contains(UpperCase(name))) {
      name = FreeName(Root(), o.ClassName, taken);
      renames[o.Name] = name;
    }
    taken.insert(UpperCase(name));
  }
  const std::string renamed = RenameObjects(blocks, renames);
  std::string pasted;
  std::vector<std::string> newNames, topNames;
  // Objects at depth 1 are copied with all they contain, so deeper ones must not be added to the
  // text again. Their names are still needed for the creation order.
  for (const TLayoutObject& o : ObjectsIn(renamed)) {
    if (o.Depth == 0) continue;
    newNames.push_back(o.Name);
    if (o.Depth == 1) {
      topNames.push_back(o.Name);
      pasted += ObjectBlock(renamed, o.Name);
    }
  }
  TWinControl* target = PasteTarget();
  // Just the name goes into the edit, since RecreateRoot destroys the target itself.
  const std::string parentName = target && target != Root() ? target->Name() : Root()->Name();
  Change([&] {
    // Two merges: the first brings the edits made so far into source_, the second adds the pasted
    // blocks, being the difference between `written` with and without them. What source_ holds
    // beyond the writer's text is thus carried over.
    const std::string written = Written();
    const std::string layout =
        MergeEdits(MergeEdits(source_, base_, written), written, InsertChildren(written, parentName, pasted));
    designer_->RecreateRoot();
    selection_.clear();
    ReadLayout(layout);
    creationOrder_.insert(creationOrder_.end(), newNames.begin(), newNames.end());
    // Only the outermost components are shifted and selected; what they contain moves with them.
    for (const std::string& name : topNames) {
      TComponent* c = Root()->FindComponent(name);
      selection_.push_back(c);
      // A paste lands a grid step right of and below what was copied.
      if (auto* control = DynCast<TControl>(c))
        control->SetBounds(control->Left() + DesignGrid, control->Top() + DesignGrid, control->Width(), control->Height());
      else SetDesignPosition(c, DesignPosition(c).X + DesignGrid, DesignPosition(c).Y + DesignGrid);
    }
  });
}

// ---------------------------------------------------------------------------
// Names and handlers

void TFormDesigner::Rename(TComponent* component, const std::string& name) {
  // Copied, because SetName changes the name while the old one is still needed below.
  const std::string old = component->Name();
  if (old == name) return;
  if (!IsValidIdent(name) || IsReservedName(name))
    throw EDesignError(Format("'%s' is not a valid component name", {name}));
  const TComponent* clash = SameText(name, Root()->Name()) ? Root() : Root()->FindComponent(name);
  // Finding the component itself is allowed, so a name may change in letter case alone.
  if (clash && clash != component) throw EDesignError(Format("A component named %s already exists", {name}));
  // Fields and methods of the unit's class share one set of names, so a component cannot take a
  // handler's; SetHandler checks the reverse.
  if (IsHandlerName(name)) throw EDesignError(Format("%s is the name of a handler", {name}));
  RefuseInherited(component, "renamed");
  Change([&] {
    component->SetName(name);
    // Both texts are renamed along with the component. Otherwise the merge would see one object
    // gone and another added, and lose what source_ keeps for it.
    source_ = WithObjectRenamed(source_, old, name);
    base_ = WithObjectRenamed(base_, old, name);
    ShowNameAsCaption(component, old);
    for (std::string& n : creationOrder_)
      if (SameText(n, old)) n = name;
    for (TEventBinding& e : events_)
      if (SameText(e.Component, old)) e.Component = name;
  });
}

bool TFormDesigner::IsHandlerName(const std::string& name) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [&](const TUnitHandler& h) { return SameText(h.Name, name); });
}

// Gives an empty name when the event has no handler.
std::string TFormDesigner::HandlerOf(const TComponent* component, const std::string& event) const {
  for (const TEventBinding& e : events_)
    if (SameText(e.Component, component->Name()) && SameText(e.Event, event)) return e.Handler;
  return {};
}

void TFormDesigner::SetHandler(TComponent* component, const std::string& event, const std::string& handler) {
  const TPropInfo* prop = GetPropInfo(component, event);
  if (!prop || prop->PropType->Kind != tkMethod)
    throw EDesignError(Format("%s has no event %s", {component->Name(), event}));
  if (!handler.empty() && (!IsValidIdent(handler) || IsReservedName(handler)))
    throw EDesignError(Format("'%s' is not a valid handler name", {handler}));
  if (!handler.empty() && (SameText(handler, Root()->Name()) || Root()->FindComponent(handler)))
    throw EDesignError(Format("%s is the name of a component", {handler}));
  // The signature supplies the new handler's parameters. An event without a known one can still
  // have its binding removed, which needs none.
  const TEventSignature* signature = FindEventSignature(prop->PropType->Name);
  if (!handler.empty() && !signature)
    throw EDesignError(Format("Cannot write a handler for an event of type %s", {prop->PropType->Name}));
  Change([&] {
    // An event has one handler at most, so the old binding goes first. If the new handler turns
    // out not to fit, the exception makes Change put it back.
    std::erase_if(events_, [&](const TEventBinding& e) {
      return SameText(e.Component, component->Name()) && SameText(e.Event, prop->Name);
    });
    // An empty handler ends here with the binding removed; the handler itself stays in handlers_
    // and can be chosen again.
    if (handler.empty()) return;
    auto known = std::find_if(handlers_.begin(), handlers_.end(),
                              [&](const TUnitHandler& h) { return SameText(h.Name, handler); });
    if (known != handlers_.end()) {
      // A handler the unit wrote is known by its text; one this designer made, by its type.
      const bool fits = known->EventType.empty() ? SameText(known->Params, signature->Pascal) ||
                                                       SameText(known->Params, signature->Cpp)
                                                 : known->EventType == signature->EventType;
      if (!fits) throw EDesignError(Format("%s handles other events than %s", {known->Name, prop->Name}));
    }
    // A known handler is named as the unit spells it.
    const std::string name = known != handlers_.end() ? known->Name : handler;
    // push_back may move the list and make `known` invalid, so the name was copied out before
    // this.
    if (known == handlers_.end()) handlers_.push_back({handler, signature->Pascal, signature->EventType});
    events_.push_back({component->Name(), prop->Name, name});
  });
}

// ---------------------------------------------------------------------------
// Saving

std::string TFormDesigner::LayoutText() const { return MergeEdits(source_, base_, Written()); }

// Writes the live tree as it differs from its ancestors, then adds the events, which the tree
// itself does not hold. ReadLayout stores the result as base_, so both come from the same steps
// and can be compared.
std::string TFormDesigner::Written() const {
  // One property list per class, however many lines name it.
  std::unordered_map<std::string, std::vector<const TPropInfo*>> lists;
  // Gives a property's index in its class's list, or -1 when the class or property is not known.
  // An unknown class keeps an empty list, so it is not looked up again.
  auto rank = [&](const std::string& className, const std::string& property) {
    auto [list, added] = lists.try_emplace(className);
    if (added) {
      TClass cls = SameText(className, className_) ? Root()->ClassType() : GetClass(className);
      if (cls) list->second = GetPropList(cls);
    }
    const std::vector<const TPropInfo*>& props = list->second;
    auto at = std::find_if(props.begin(), props.end(), [&](const TPropInfo* p) { return SameText(p->Name, property); });
    return at == props.end() ? -1 : int(at - props.begin());
  };
  std::string written =
      designer_->LayoutText(ancestorRoot_.get(), [this](TWriter&, TComponent* c) { return FrameAncestor(c); });
  // An event needs its component's entry to stand in, so missing entries are put back before
  // PutEvents runs.
  for (const TEventBinding& e : events_)
    if (const TComponent* c = Root()->FindComponent(e.Component)) written = WithEntryOf(written, Root(), c);
  return PutEvents(written, events_, rank);
}

TComponent* TFormDesigner::FrameAncestor(const TComponent* component) const {
  // Null means that a component has no frame layout to be compared with.
  if (!Is<TDesignFrame>(component)) return nullptr;
  const std::string className = LayoutClassName(component);
  // One frame per class is built at the first request and reused for later ones, under the
  // upper-case name as class names ignore letter case.
  auto [at, added] = frameLayouts_.try_emplace(UpperCase(className));
  if (added) at->second = FrameAsItsLayoutsMakeIt(className, frames_);
  return at->second.get();
}

TUnitDesign TFormDesigner::UnitDesign() const {
  TUnitDesign design;
  // The root class's unit comes first; the others follow in the order their components need them.
  design.Units.push_back(Root()->ClassType()->UnitName);
  for (const std::string& name : creationOrder_)
    if (const TComponent* c = Root()->FindComponent(name); c && !IsInherited(c)) {
      design.Fields.push_back({c->Name(), LayoutClassName(c)});
      // A placeholder's class comes from a unit that no loaded package has.
      if (IsPlaceholder(c)) continue;
      // A design names few units, each for many components.
      const std::string unit = c->ClassType()->UnitName;
      if (std::find(design.Units.begin(), design.Units.end(), unit) == design.Units.end()) design.Units.push_back(unit);
    }
  // A handler that no event names any more is left out of the design but stays in handlers_, so it
  // comes back once an event names it.
  std::unordered_set<std::string> named;  // the handlers events name, in upper case
  for (const TEventBinding& e : events_) named.insert(UpperCase(e.Handler));
  for (const TUnitHandler& h : handlers_)
    if (named.contains(UpperCase(h.Name))) design.Handlers.push_back(h);
  return design;
}

// ---------------------------------------------------------------------------
// What the read kept as it stood

bool TFormDesigner::IsInherited(const TComponent* component) const {
  // Either the reader marked the component as coming from an ancestor, or the read noted its name
  // as inherited.
  return component->ComponentState().Contains(csAncestor) || kept_.Inherited.contains(UpperCase(component->Name()));
}

void TFormDesigner::RefuseInherited(const TComponent* component, const char* what) const {
  if (IsInherited(component))
    throw EDesignError(Format("%s is inherited and cannot be %s", {component->Name(), std::string(what)}));
}

std::vector<std::pair<std::string, std::string>> TFormDesigner::KeptProperties(const TComponent* component) const {
  std::vector<std::pair<std::string, std::string>> kept;
  // Keys have the form "BUTTON1.PROPERTY" in a sorted set, so lower_bound lands on the component's
  // first key if it has one. The dot keeps BUTTON1 from matching BUTTON10.
  const std::string owner = UpperCase(component->Name()) + ".";
  // Most components keep nothing: their rows need no look into the layout's text.
  const auto first = kept_.Properties.lower_bound(owner);
  if (first == kept_.Properties.end() || !first->starts_with(owner)) return kept;
  // The values come from the layout's text because the live component could not take them; the set
  // just tells which of its properties these are.
  for (auto& [name, value] : PropertiesOf(source_, component->Name()))
    if (kept_.Properties.contains(owner + UpperCase(name))) kept.emplace_back(name, value);
  return kept;
}

void TFormDesigner::SetKeptProperty(TComponent* component, const std::string& name, const std::string& value) {
  // One value, and nothing after it: no object may come with it.
  bool oneValue = false;
  // The value is tried out in a small object of its own. "1" leaves one object, whereas text that
  // closes the object and opens another gives two, or does not parse, and is refused either way.
  try {
    oneValue = ObjectsIn(NormalizedLayout("object A: TA\n  " + name + " = " + value + "\nend\n")).size() == 1;
  } catch (Exception& e) {
    throw EDesignError(Format("'%s' is not a value: %s", {value, e.Message()}));
  }
  if (!oneValue) throw EDesignError(Format("'%s' is not a value", {value}));
  // Only source_ changes: the tree does not know the property, so Written and base_ stay alike and
  // the merge carries the new value through. LayoutText then differs, which makes this an undo
  // step like any other.
  Change([&] { source_ = WithProperty(source_, component->Name(), name, value); });
}
