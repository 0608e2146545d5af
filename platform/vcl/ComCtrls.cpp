/*
 * Implements a tree view with its node model, and a status bar divided into panels. The node
 * collection owns the top-level nodes and each node owns its children, while the tree keeps plain
 * pointers to the selected, hot and edited nodes that must be dropped before those nodes are
 * freed. Changes to nodes are reported to the tree, which adjusts selection and scrolling, raises
 * events and repaints. Rows are not stored: painting, hit testing and scrolling count them by
 * walking the expanded nodes from the first one, offset by topRow_. The status bar draws either
 * one simple text or its panels, whose changes come back to it through their collection.
 */
#include "ComCtrls.h"
#include "ComCtrlsInternal.h"

#include <algorithm>

#include "Forms.h"
#include "Messages.h"
#include "RTLConsts.h"

DEFINE_PLAIN_CLASS(ETreeViewError, "ComCtrls")

[[noreturn]] static void RaiseNodeIndexError(int index) {
  throw ETreeViewError(Format(LoadResString(&SListIndexError), {index}));
}

// ---------------------------------------------------------------------------
// TTreeNode

DEFINE_PLAIN_CLASS(TTreeNode, "ComCtrls")

TCustomTreeView* TTreeNode::TreeView() const { return owner_ ? owner_->Owner() : nullptr; }

void TTreeNode::SetText(std::string_view text) {
  text_ = text;
  if (TCustomTreeView* tree = TreeView()) tree->Invalidate();
}

int TTreeNode::Level() const {
  int level = 0;
  for (const TTreeNode* p = parent_; p; p = p->parent_) ++level;
  return level;
}

// Counts the steps back to the first node in the order of GetPrev, hidden nodes included, so it is
// the inverse of TTreeNodes::Item. With root A holding B and C, followed by root D, D has index 3.
// The cost grows with the position.
int TTreeNode::AbsoluteIndex() const {
  int index = 0;
  for (const TTreeNode* n = GetPrev(); n; n = n->GetPrev()) ++index;
  return index;
}

TTreeNode* TTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) RaiseNodeIndexError(index);
  return children_[std::size_t(index)].get();
}

// Top-level nodes have no parent, so their siblings are the collection's root list.
std::vector<Owned<TTreeNode>>& TTreeNode::Siblings() const { return owner_->ChildrenOf(parent_); }

TTreeNode* TTreeNode::GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
TTreeNode* TTreeNode::GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }

// Relies on index_ being the node's place in its sibling list; Append sets it and Delete renumbers
// the nodes that follow.
TTreeNode* TTreeNode::GetNextSibling() const {
  auto& siblings = Siblings();
  std::size_t next = std::size_t(index_) + 1;
  return next < siblings.size() ? siblings[next].get() : nullptr;
}

TTreeNode* TTreeNode::GetPrevSibling() const { return index_ > 0 ? Siblings()[std::size_t(index_) - 1].get() : nullptr; }

// The first node past `node`'s branch: its next sibling, or the next
// sibling of its nearest ancestor that has one.
static TTreeNode* NextPastBranch(const TTreeNode* node) {
  // With root A holding B and C, followed by root D, C has no next sibling, so the climb to A
  // finds D. From D the climb runs out and gives null.
  for (const TTreeNode* n = node; n; n = n->Parent())
    if (TTreeNode* sibling = n->GetNextSibling()) return sibling;
  return nullptr;
}

// Visits a parent before its children and ignores whether branches are expanded; GetNextVisible is
// the variant that skips collapsed ones.
TTreeNode* TTreeNode::GetNext() const {
  if (TTreeNode* child = GetFirstChild()) return child;
  return NextPastBranch(this);
}

// The node just before this one is the deepest last descendant of the previous sibling, or the
// parent when this is the first child. It undoes GetNext step by step.
TTreeNode* TTreeNode::GetPrev() const {
  TTreeNode* n = GetPrevSibling();
  if (!n) return parent_;
  while (TTreeNode* last = n->GetLastChild()) n = last;
  return n;
}

// Tells whether all ancestors are expanded, not whether the row is scrolled into view.
bool TTreeNode::IsVisible() const {
  for (const TTreeNode* p = parent_; p; p = p->parent_)
    if (!p->expanded_) return false;
  return true;
}

// Started from a visible node, this gives the node on the next row. The test for children matters
// because a leaf can be marked expanded too, and the walk would then end early.
TTreeNode* TTreeNode::GetNextVisible() const {
  if (expanded_ && HasChildren()) return GetFirstChild();
  return NextPastBranch(this);
}

TTreeNode* TTreeNode::GetPrevVisible() const {
  TTreeNode* n = GetPrevSibling();
  if (!n) return parent_;
  while (n->expanded_ && n->HasChildren()) n = n->GetLastChild();
  return n;
}

void TTreeNode::MakeVisible() {
  if (TCustomTreeView* tree = TreeView()) tree->MakeVisible(this);
}

bool TTreeNode::Selected() const {
  TCustomTreeView* tree = TreeView();
  return tree && tree->Selected() == this;
}

// Switching off clears the tree's selection only if this node holds it, so another node's
// selection is left alone.
void TTreeNode::SetSelected(bool on) {
  TCustomTreeView* tree = TreeView();
  if (!tree) return;
  if (on) tree->SetSelected(this);
  else if (Selected()) tree->SetSelected(nullptr);
}

void TTreeNode::SetExpanded(bool on) {
  // Stopping on an unchanged state keeps OnExpanded and OnCollapsed from firing again on repeated
  // calls.
  if (expanded_ == on) return;
  expanded_ = on;
  // The flag is already set here because the tree reads Expanded() to tell which way the node
  // went.
  if (TCustomTreeView* tree = TreeView()) tree->NodeExpandedChanged(this);
}

// A recursive call goes on to the children even when this node was expanded before, so inner nodes
// still collapsed are reached.
void TTreeNode::Expand(bool recurse) {
  SetExpanded(true);
  if (recurse)
    for (auto& child : children_) child->Expand(true);
}

void TTreeNode::Collapse(bool recurse) {
  SetExpanded(false);
  if (recurse)
    for (auto& child : children_) child->Collapse(true);
}

// The node is destroyed by this call, so neither the caller nor code added after it may use the
// node again.
void TTreeNode::Delete() { owner_->Delete(this); }

// Returns true if the node is being edited afterwards, including when it already was. A missing
// tree, ReadOnly or a refusal from OnEditing gives false and changes nothing.
bool TTreeNode::EditText() {
  TCustomTreeView* tree = TreeView();
  if (!tree || tree->ReadOnly()) return false;
  if (tree->editing_ == this) return true;
  if (tree->OnEditing.Assigned()) {
    bool allow = true;
    tree->OnEditing(tree, this, allow);
    if (!allow) return false;
  }
  // The selection has to move before editing_ is set: SetSelected commits the edit in progress,
  // which would otherwise be the one just starting.
  tree->SetSelected(this);
  tree->editing_ = this;
  tree->editText_ = text_;
  // Until a key arrives the old text counts as wholly selected, so the first character typed
  // replaces it.
  tree->editUntouched_ = true;
  tree->Invalidate();
  return true;
}

void TTreeNode::EndEdit(bool cancel) {
  TCustomTreeView* tree = TreeView();
  if (!tree || tree->editing_ != this) return;
  // Cleared before any event is raised, so a handler that changes the selection does not end the
  // same edit a second time.
  tree->editing_ = nullptr;
  std::string typed = std::move(tree->editText_);
  tree->Invalidate();
  if (cancel) return;
  // The handler runs before the new text is stored, so the node's own text is still the old one at
  // that point.
  if (tree->OnEdited.Assigned()) tree->OnEdited(tree, this, typed);
  SetText(typed);
}

// Takes over the text and the data pointer only; children and the expanded state stay as they are.
// Both nodes then point to the same data.
void TTreeNode::Assign(TPersistent* source) {
  auto* node = DynCast<TTreeNode>(source);
  if (!node) return inherited::Assign(source);
  SetText(node->text_);
  data_ = node->data_;
}

// ---------------------------------------------------------------------------
// TTreeNodes

DEFINE_PLAIN_CLASS(TTreeNodes, "ComCtrls")

std::vector<Owned<TTreeNode>>& TTreeNodes::ChildrenOf(TTreeNode* parent) {
  // A null parent stands for the top level, which lets the callers treat roots and children alike.
  return parent ? parent->children_ : roots_;
}

TTreeNode* TTreeNodes::GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }

// Walks from the first node in GetNext order, so hidden nodes count as well. A loop over all
// indexes takes quadratic time; following GetNext is cheaper. The check against count_ keeps the
// walk from running off the end.
TTreeNode* TTreeNodes::Item(int index) const {
  if (index < 0 || index >= count_) RaiseNodeIndexError(index);
  TTreeNode* n = GetFirstNode();
  while (index-- > 0) n = n->GetNext();
  return n;
}

// The Add methods and CopySubtree all come through here, which keeps index_ and count_ right in
// one place. The list holds owning pointers, so node addresses stay valid when the vector grows.
TTreeNode* TTreeNodes::Append(TTreeNode* parent, std::string_view text, void* data) {
  auto& list = ChildrenOf(parent);
  Owned<TTreeNode> node(new TTreeNode(this));
  node->parent_ = parent;
  node->index_ = int(list.size());
  node->text_ = text;
  node->data_ = data;
  list.push_back(std::move(node));
  ++count_;
  if (owner_) owner_->Invalidate();
  return list.back().get();
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, std::string_view text) { return AddObject(sibling, text, nullptr); }

TTreeNode* TTreeNodes::AddObject(TTreeNode* sibling, std::string_view text, void* data) {
  // The sibling only chooses the level: the new node goes to the end of that list, not next to the
  // sibling. A null sibling adds a top-level node.
  return Append(sibling ? sibling->parent_ : nullptr, text, data);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, std::string_view text) {
  return AddChildObject(parent, text, nullptr);
}

TTreeNode* TTreeNodes::AddChildObject(TTreeNode* parent, std::string_view text, void* data) {
  return Append(parent, text, data);
}

static int SubtreeSize(const TTreeNode* node) {
  // Starts at 1 for the node itself; a node with two leaves gives 3.
  int size = 1;
  for (int i = 0; i < node->Count(); ++i) size += SubtreeSize(node->Item(i));
  return size;
}

void TTreeNodes::Delete(TTreeNode* node) {
  // Null and nodes of another collection are ignored.
  if (!node || node->owner_ != this) return;
  // The tree must hear of it while the node is still linked, since it looks for a sibling or
  // parent to take the selection.
  if (owner_) owner_->NodeDeleting(node);
  auto& list = ChildrenOf(node->parent_);
  std::size_t at = std::size_t(node->index_);
  count_ -= SubtreeSize(node);
  // Holding the node here puts off its destruction until the function returns, when the list and
  // the indexes are consistent again.
  Owned<TTreeNode> removed = std::move(list[at]);
  list.erase(list.begin() + std::ptrdiff_t(at));
  // Closes the gap in the numbering: after removing place 1 of 4, the nodes at 2 and 3 become 1
  // and 2.
  for (std::size_t i = at; i < list.size(); ++i) list[i]->index_ = int(i);
  if (!owner_) return;
  // Asking for the current top row again clamps it to the rows that are left.
  owner_->ScrollTo(owner_->topRow_);
  owner_->Invalidate();
}

void TTreeNodes::Clear() {
  // The tree lets go of its node pointers first; after roots_.clear() they would point to freed
  // nodes.
  if (owner_) owner_->NodesClearing();
  roots_.clear();
  count_ = 0;
  if (owner_) owner_->Invalidate();
}

void TTreeNodes::CopySubtree(const TTreeNode* from, TTreeNode* parent) {
  TTreeNode* copy = Append(parent, from->Text(), from->Data());
  // Written to the field directly, so copying a tree raises no OnExpanded events.
  copy->expanded_ = from->Expanded();
  for (int i = 0; i < from->Count(); ++i) CopySubtree(from->Item(i), copy);
}

void TTreeNodes::Assign(TPersistent* source) {
  auto* nodes = DynCast<TTreeNodes>(source);
  if (!nodes) return inherited::Assign(source);
  // Without this check Clear would empty the source before it is copied.
  if (nodes == this) return;
  Clear();
  for (const auto& root : nodes->roots_) CopySubtree(root.get(), nullptr);
}

// ---------------------------------------------------------------------------
// TCustomTreeView

DEFINE_SIMPLE_TYPEINFO(TTVChangedEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TTVChangingEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TTVExpandedEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TTVEditingEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TTVEditedEvent, tkMethod)

DEFINE_PLAIN_CLASS(TCustomTreeView, "ComCtrls")

struct TTreeView::Published {
  using V = TCustomTreeView;
  // The accessors belong to TCustomTreeView; this table is what TTreeView adds. The defaults are
  // for storing, so a new tree has to start with the same values, as Create does for the window
  // colour and the tab stop.
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      OrdProperty<&V::AutoExpand, &V::SetAutoExpand>("AutoExpand", TypeInfo(Boolean), false),
      Publish::BiDiMode(),
      OrdProperty<&V::BorderStyle, &V::SetBorderStyle>("BorderStyle", TypeInfo(TBorderStyle), bsSingle),
      Publish::Color(clWindow),
      Publish::Ctl3D(),
      Publish::Constraints(),
      Publish::DragKind(),
      Publish::DragCursor(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
      OrdProperty<&V::HideSelection, &V::SetHideSelection>("HideSelection", TypeInfo(Boolean), true),
      OrdProperty<&V::HotTrack, &V::SetHotTrack>("HotTrack", TypeInfo(Boolean), false),
      // Always stored, as the platform writes it.
      OrdProperty<&V::Indent, &V::SetIndent>("Indent", TypeInfo(Integer), NoDefault),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(false),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&V::ReadOnly, &V::SetReadOnly>("ReadOnly", TypeInfo(Boolean), false),
      OrdProperty<&V::RightClickSelect, &V::SetRightClickSelect>("RightClickSelect", TypeInfo(Boolean), false),
      OrdProperty<&V::RowSelect, &V::SetRowSelect>("RowSelect", TypeInfo(Boolean), false),
      OrdProperty<&V::ShowButtons, &V::SetShowButtons>("ShowButtons", TypeInfo(Boolean), true),
      Publish::ShowHint(),
      OrdProperty<&V::ShowLines, &V::SetShowLines>("ShowLines", TypeInfo(Boolean), true),
      OrdProperty<&V::ShowRoot, &V::SetShowRoot>("ShowRoot", TypeInfo(Boolean), true),
      Publish::TabOrder(),
      Publish::TabStop(true),
      OrdProperty<&V::ToolTips, &V::SetToolTips>("ToolTips", TypeInfo(Boolean), true),
      Publish::Visible(),
      EventProperty<&V::OnChange>("OnChange", TypeInfo(TTVChangedEvent)),
      EventProperty<&V::OnChanging>("OnChanging", TypeInfo(TTVChangingEvent)),
      Publish::OnClick(),
      EventProperty<&V::OnCollapsed>("OnCollapsed", TypeInfo(TTVExpandedEvent)),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      EventProperty<&V::OnEdited>("OnEdited", TypeInfo(TTVEditedEvent)),
      EventProperty<&V::OnEditing>("OnEditing", TypeInfo(TTVEditingEvent)),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      EventProperty<&V::OnExpanded>("OnExpanded", TypeInfo(TTVExpandedEvent)),
      Publish::OnKeyDown(),
      Publish::OnKeyPress(),
      Publish::OnKeyUp(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
      ClassProperty<&V::Items, &V::SetItems>("Items", &TTreeNodes_ClassTypeInfo),
  };
};
DEFINE_CLASS(TTreeView, "ComCtrls")

void TCustomTreeView::Create(TComponent* owner) {
  inherited::Create(owner);
  items_.reset(new TTreeNodes(this));
  // The bar only reports a position; ScrollTo decides on the top row. It returns early when that
  // row stays the same, so the bar has to be repainted separately.
  bars_.OnScroll = [this](TScrollBarKind kind, TScrollCode, int position) {
    ScrollTo(position);
    InvalidateBoundsRect(bars_.BarRect(kind, InnerRect()));  // the arrow let go shows raised again
  };
  SetColor(clWindow);
  SetBounds(Left(), Top(), 121, 97);
  SetTabStop(true);
}

void TCustomTreeView::Destroy() {
  // The plain pointers are dropped before the nodes they refer to, and the nodes go while the tree
  // they report to still exists.
  selected_ = hot_ = editing_ = nullptr;
  items_.reset();
  inherited::Destroy();
}

void TCustomTreeView::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  params.WinClassName = "SysTreeView32";
  AddWindowBorderStyle(params, borderStyle_, Ctl3D());
}

int TCustomTreeView::BorderExtent() const { return WindowBorderWidth(borderStyle_, Ctl3D()); }

// Client coordinates start inside the border, and the scroll bar lies outside them on the right.
// With a 2-pixel border and no bar, a width of 121 leaves 117.
TRect TCustomTreeView::GetClientRect() const {
  int b = BorderExtent();
  int bar = ScrollBarShows() ? ScrollBarSize : 0;
  return TRect{0, 0, std::max(0, Width() - 2 * b - bar), std::max(0, Height() - 2 * b)};
}

TPoint TCustomTreeView::ClientOffset() const {
  int b = BorderExtent();
  return TPoint{b, b};
}

// Selection

void TCustomTreeView::SetSelected(TTreeNode* node) {
  if (node == selected_) return;
  // The edit is committed before OnChanging is asked, so the typed text is kept even when the
  // change is refused.
  if (editing_) editing_->EndEdit(false);
  if (OnChanging.Assigned()) {
    bool allow = true;
    OnChanging(this, node, allow);
    if (!allow) return;
  }
  selected_ = node;
  // Expands the ancestors and scrolls before OnChange is raised, so a handler finds the node
  // already on show.
  if (node) MakeVisible(node);
  Invalidate();
  if (OnChange.Assigned()) OnChange(this, node);
}

// The root counts as part of its own subtree, and a null node is in none, so callers may pass an
// unset pointer.
static bool IsInSubtree(const TTreeNode* node, const TTreeNode* root) {
  for (const TTreeNode* n = node; n; n = n->Parent())
    if (n == root) return true;
  return false;
}

void TCustomTreeView::NodeDeleting(TTreeNode* node) {
  if (IsInSubtree(hot_, node)) hot_ = nullptr;
  // Cancelled rather than committed, as the text would go to a node about to be freed.
  if (IsInSubtree(editing_, node)) editing_->EndEdit(true);
  if (!IsInSubtree(selected_, node)) return;
  // As the platform's tree does: the next sibling, else the previous one,
  // else the parent takes the selection; refusing is not offered.
  TTreeNode* heir = node->GetNextSibling();
  if (!heir) heir = node->GetPrevSibling();
  if (!heir) heir = node->Parent();
  // Set directly because SetSelected would ask OnChanging. Null is possible here, when the last
  // top-level node is deleted.
  selected_ = heir;
  if (OnChange.Assigned()) OnChange(this, heir);
}

// Clearing all nodes drops the selection without a change event.
void TCustomTreeView::NodesClearing() {
  // An edit in progress is dropped as well, without OnEdited.
  selected_ = hot_ = editing_ = nullptr;
  topRow_ = 0;
}

void TCustomTreeView::NodeExpandedChanged(TTreeNode* node) {
  if (!node->Expanded()) {
    if (IsInSubtree(hot_, node) && hot_ != node) hot_ = nullptr;
    // A selection that has just been hidden moves up to the collapsed node. This goes through
    // SetSelected, so OnChanging and OnChange come before OnCollapsed and may refuse the move.
    if (selected_ != node && IsInSubtree(selected_, node)) SetSelected(node);
    if (OnCollapsed.Assigned()) OnCollapsed(this, node);
    ScrollTo(topRow_);  // fewer rows may leave room at the bottom
  } else if (OnExpanded.Assigned()) {
    OnExpanded(this, node);
  }
  Invalidate();
}

void TCustomTreeView::FullExpand() {
  for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNextSibling()) n->Expand(true);
}

void TCustomTreeView::FullCollapse() {
  for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNextSibling()) n->Collapse(true);
}

// Rows

int TCustomTreeView::ItemHeight() const {
  // Zero means not measured yet. The height is kept until FontChanged resets it, because measuring
  // needs a canvas and nearly all row arithmetic asks for it.
  if (itemHeight_ == 0) {
    TCanvas measure;
    measure.Font()->Assign(Font());
    itemHeight_ = measure.TextHeight("Tg") + 3;
  }
  return itemHeight_;
}

void TCustomTreeView::FontChanged() {
  itemHeight_ = 0;
  inherited::FontChanged();
}

static int VisibleRow(const TTreeNodes* items, const TTreeNode* node) {
  // Null and nodes inside a collapsed branch have no row and give -1. Rows count from the first
  // node of the tree, not from the top of the window.
  if (!node || !node->IsVisible()) return -1;
  int row = 0;
  for (const TTreeNode* n = items->GetFirstNode(); n && n != node; n = n->GetNextVisible()) ++row;
  return row;
}

int TCustomTreeView::RowOf(const TTreeNode* node) const {
  int row = VisibleRow(items_.get(), node);
  // The result counts from the first row shown, so a node scrolled off above is negative too: row
  // 2 with topRow_ 5 gives -3.
  return row < 0 ? -1 : row - topRow_;
}

int TCustomTreeView::VisibleRowCount() const {
  int rows = 0;
  // The collection may be null, because a size query through GetClientRect can come before Create
  // has made it or after Destroy has released it.
  for (const TTreeNode* n = items_ ? items_->GetFirstNode() : nullptr; n; n = n->GetNextVisible()) ++rows;
  return rows;
}

// Counts whole rows only and at least one, so paging and scrolling still work in a window lower
// than a row.
int TCustomTreeView::RowsPerPage() const { return std::max(1, ClientHeight() / ItemHeight()); }

// A vertical bar shows once the rows do not fit; there is no horizontal one.
bool TCustomTreeView::ScrollBarShows() const {
  int rows = VisibleRowCount();
  // Works from Height() rather than ClientHeight(), since GetClientRect itself asks whether the
  // bar shows and the two would call each other without end.
  return rows > 0 && rows * ItemHeight() > Height() - 2 * BorderExtent();
}

void TCustomTreeView::ScrollTo(int row) {
  if (row <= 0 && topRow_ == 0) return;  // at the top already, however many rows there are
  // The last page stays full: with 20 rows and 5 to a page, a request for row 18 ends at 15. When
  // all rows fit, the upper limit is 0.
  int top = std::clamp(row, 0, std::max(0, VisibleRowCount() - RowsPerPage()));
  if (top == topRow_) return;
  topRow_ = top;
  Invalidate();
}

TRect TCustomTreeView::InnerRect() const {
  // In the control's own coordinates and including the scroll bar, unlike GetClientRect.
  TRect r{0, 0, Width(), Height()};
  InflateRect(r, -BorderExtent(), -BorderExtent());
  return r;
}

// The tree's rows and topRow_ are the true state; the bars are brought up to date each time before
// they paint or handle the mouse.
TWindowScrollBars& TCustomTreeView::SyncedBars() const {
  bars_.Show(false, ScrollBarShows());
  bars_.Vert.SetRange(0, VisibleRowCount() - 1, RowsPerPage());
  bars_.Vert.SetPosition(topRow_);
  return bars_;
}

TTreeNode* TCustomTreeView::TopItem() const {
  TTreeNode* n = items_->GetFirstNode();
  for (int i = 0; n && i < topRow_; ++i) n = n->GetNextVisible();
  return n;
}

void TCustomTreeView::MakeVisible(TTreeNode* node) {
  // Expanding comes first, because a node in a collapsed branch has no row to scroll to.
  for (TTreeNode* p = node->Parent(); p; p = p->Parent())
    if (!p->Expanded()) p->Expand(false);
  int row = VisibleRow(items_.get(), node);
  // Scrolls no further than needed. With 5 rows to a page and topRow_ 0, row 7 becomes the bottom
  // row with a top of 3; a node above the page becomes the top row.
  if (row < topRow_) ScrollTo(row);
  else if (row >= topRow_ + RowsPerPage()) ScrollTo(row - RowsPerPage() + 1);
}

int TCustomTreeView::NodeIndent(const TTreeNode* node) const {
  // The left edge of the column for the node's button and lines. With an indent of 19, levels 0
  // and 1 give 0 and 19 with ShowRoot, and -19 and 0 without it; a negative result means the node
  // has no such column.
  return (node->Level() + (showRoot_ ? 1 : 0) - 1) * indent_;
}

TRect TCustomTreeView::NodeRect(const TTreeNode* node, bool textOnly) const {
  int row = RowOf(node);
  // An empty rectangle stands for a hidden node or one scrolled off above. A node below the window
  // still gets its rectangle.
  if (row < 0) return TRect{};
  int h = ItemHeight();
  int top = row * h;
  if (!textOnly) return TRect{0, top, ClientWidth(), top + h};
  TCanvas measure;
  measure.Font()->Assign(Font());
  int left = NodeIndent(node) + indent_;
  // The text begins one column right of the button column. The 4 extra pixels are the margin
  // around it, since PaintNode starts drawing 2 pixels in.
  return TRect{left, top, left + measure.TextWidth(node->Text()) + 4, top + h};
}

TTreeNode* TCustomTreeView::GetNodeAt(int x, int y) const {
  // A negative y must be refused here, as the division below rounds towards zero and would find
  // the first row.
  if (y < 0 || x < 0 || x >= ClientWidth()) return nullptr;
  TTreeNode* n = TopItem();
  // With rows 16 high, y = 35 gives 2 steps down from the top item.
  for (int row = y / ItemHeight(); n && row > 0; --row) n = n->GetNextVisible();
  if (!n || rowSelect_) return n;
  TRect text = NodeRect(n, true);
  return x >= text.Left && x < text.Right ? n : nullptr;
}

// Input

void TCustomTreeView::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  if (editing_) {
    // During an edit, Enter commits and Escape cancels. Other keys leave the selection alone, and
    // the characters themselves arrive through KeyPress.
    if (key == VK_RETURN || key == VK_ESCAPE) {
      editing_->EndEdit(key == VK_ESCAPE);
      key = 0;
    }
    return;
  }
  TTreeNode* sel = selected_;
  TTreeNode* target = nullptr;
  switch (key) {
    case VK_DOWN: target = sel ? sel->GetNextVisible() : items_->GetFirstNode(); break;
    case VK_UP: target = sel ? sel->GetPrevVisible() : items_->GetFirstNode(); break;
    case VK_HOME: target = items_->GetFirstNode(); break;
    case VK_PRIOR:
    case VK_NEXT:
      target = sel ? sel : items_->GetFirstNode();
      // Moves one row less than a page, so with 5 rows it takes 4 steps, and it stops at the first
      // or last row.
      for (int i = 1; target && i < RowsPerPage(); ++i) {
        TTreeNode* step = key == VK_NEXT ? target->GetNextVisible() : target->GetPrevVisible();
        if (!step) break;
        target = step;
      }
      break;
    case VK_END:
      for (TTreeNode* n = items_->GetFirstNode(); n; n = n->GetNextVisible()) target = n;
      break;
    case VK_LEFT:
      // An open branch closes first; a further press moves to the parent. VK_RIGHT mirrors this by
      // opening, then moving to the first child.
      if (sel && sel->Expanded() && sel->HasChildren()) sel->Collapse(false);
      else if (sel) target = sel->Parent();
      break;
    case VK_RIGHT:
      if (sel && sel->HasChildren() && !sel->Expanded()) sel->Expand(false);
      else if (sel) target = sel->GetFirstChild();
      break;
    case VK_ADD:
      if (sel) sel->Expand(false);
      break;
    case VK_SUBTRACT:
      if (sel) sel->Collapse(false);
      break;
    case VK_MULTIPLY:
      if (sel) sel->Expand(true);
      break;
    case VK_F2:
      if (sel) sel->EditText();
      break;
    default: return;
  }
  // No target means there is nowhere to go, so the selection stays instead of being cleared.
  if (target) SetSelected(target);
}

void TCustomTreeView::KeyPress(char& key) {
  inherited::KeyPress(key);
  if (!editing_ && (key == '+' || key == '-') && selected_) {
    // The typed sign does what the keypad's does.
    if (key == '+') selected_->Expand(false);
    else selected_->Collapse(false);
    key = 0;
  }
  if (!editing_ || key == 0) return;
  // Backspace as the first key also clears the whole text, which is why the removal below checks
  // for an empty string.
  if (editUntouched_) editText_.clear();
  editUntouched_ = false;
  if (key == '\b') {
    if (!editText_.empty()) editText_.pop_back();
  } else if (static_cast<unsigned char>(key) >= 32) {
    editText_ += key;
  }
  // Control characters are used up as well, though they add nothing to the text.
  key = 0;
  Invalidate();
}

// Leaving the tree keeps what was typed, as the platform's tree does.
void TCustomTreeView::DoExit() {
  if (editing_) editing_->EndEdit(false);
  inherited::DoExit();
}

void TCustomTreeView::SetReadOnly(bool v) {
  readOnly_ = v;
  // Turning ReadOnly on throws away the text being typed instead of storing it.
  if (v && editing_) editing_->EndEdit(true);
}

void TCustomTreeView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Points right of the client area belong to the scroll bar. They are converted because InnerRect
  // is in the control's coordinates, not the client's.
  if (x >= ClientWidth()) {
    if (button == mbLeft) SyncedBars().MouseDown(InnerRect(), OwnPoint(x, y));
    return;
  }
  TTreeNode* row = nullptr;
  // Searches by whole rows, since GetNodeAt finds a node only over its text unless RowSelect is
  // on, and the button lies left of the text.
  for (TTreeNode* n = TopItem(); n; n = n->GetNextVisible())
    if (TRect r = NodeRect(n, false); y >= r.Top && y < r.Bottom) {
      row = n;
      break;
    }
  int buttonLeft = row ? NodeIndent(row) : 0;
  // The whole indent column reacts, not just the drawn box: with an indent of 19 and a column at
  // 19, x from 19 to 37 counts.
  bool onButton = row && showButtons_ && row->HasChildren() && buttonLeft >= 0 && x >= buttonLeft &&
                  x < buttonLeft + indent_;
  if (onButton && button == mbLeft) {
    // A press on the button does not select the node; only collapsing can move the selection, when
    // it lies inside the branch.
    row->SetExpanded(!row->Expanded());
  } else if (TTreeNode* node = GetNodeAt(x, y)) {
    hot_ = hotTrack_ ? node : nullptr;
    if (button == mbLeft || rightClickSelect_) SetSelected(node);
  }
  inherited::MouseDown(button, shift, x, y);
}

void TCustomTreeView::MouseMove(TShiftState shift, int x, int y) {
  // The bar is asked first, and a move it has handled goes no further.
  if (SyncedBars().MouseMove(InnerRect(), OwnPoint(x, y))) return;
  if (hotTrack_) {
    TTreeNode* node = GetNodeAt(x, y);
    // Repaints only when the pointer has reached another node, not on each move.
    if (node != hot_) {
      hot_ = node;
      Invalidate();
    }
  }
  inherited::MouseMove(shift, x, y);
}

void TCustomTreeView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && SyncedBars().MouseUp()) return;
  inherited::MouseUp(button, shift, x, y);
}

bool TCustomTreeView::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // The scroll bar gets the wheel only if the inherited handling did not use it.
  return inherited::DoMouseWheel(shift, wheelDelta, mousePos) || SyncedBars().MouseWheel(wheelDelta);
}

// Settings that change the picture

void TCustomTreeView::SetRowSelect(bool v) { SetAndRepaint(this, rowSelect_, v); }

void TCustomTreeView::SetHotTrack(bool v) {
  hotTrack_ = v;
  // The hot node is forgotten, as MouseMove no longer updates it once tracking is off.
  if (!v) hot_ = nullptr;
  Invalidate();
}

void TCustomTreeView::SetHideSelection(bool v) { SetAndRepaint(this, hideSelection_, v); }

void TCustomTreeView::SetIndent(int v) {
  // A negative indent is taken as 0.
  indent_ = std::max(0, v);
  Invalidate();
}

void TCustomTreeView::SetShowRoot(bool v) { SetAndRepaint(this, showRoot_, v); }

void TCustomTreeView::SetShowLines(bool v) { SetAndRepaint(this, showLines_, v); }

void TCustomTreeView::SetShowButtons(bool v) { SetAndRepaint(this, showButtons_, v); }

void TCustomTreeView::SetBorderStyle(TBorderStyle v) { SetAndRepaint(this, borderStyle_, v); }

// Painting

static void DottedHorizontal(TCanvas* canvas, int x1, int x2, int y, TColor color) {
  for (int x = x1; x < x2; ++x)
    if ((x + y) % 2 == 0) canvas->SetPixels(x, y, color);
}

static void DottedVertical(TCanvas* canvas, int x, int y1, int y2, TColor color) {
  for (int y = y1; y < y2; ++y)
    if ((x + y) % 2 == 0) canvas->SetPixels(x, y, color);
}

void TCustomTreeView::PaintLines(TCanvas* canvas, const TTreeNode* node, int y) {
  int h = ItemHeight();
  int mid = y + h / 2;
  int column = NodeIndent(node);
  if (column >= 0) {
    int cx = column + indent_ / 2;
    DottedHorizontal(canvas, cx, column + indent_, mid, clGray);
    // The first top-level node has nothing above it, so its line starts at the middle of the row.
    // A last sibling's line ends there, with + 1 because the end is exclusive: with y = 32 and
    // rows of 16, it covers 32 to 40.
    bool above = node->GetPrevSibling() || node->Parent();
    DottedVertical(canvas, cx, above ? y : mid, node->GetNextSibling() ? y + h : mid + 1, clGray);
  }
  // The lines of the ancestors that have siblings further down.
  for (const TTreeNode* a = node->Parent(); a; a = a->Parent()) {
    int ac = NodeIndent(a);
    // An ancestor without a later sibling has no line to carry on, so its column stays empty in
    // this row.
    if (ac >= 0 && a->GetNextSibling()) DottedVertical(canvas, ac + indent_ / 2, y, y + h, clGray);
  }
}

void TCustomTreeView::PaintButton(TCanvas* canvas, const TTreeNode* node, int y) {
  int column = NodeIndent(node);
  if (column < 0) return;
  int cx = column + indent_ / 2;
  int cy = y + ItemHeight() / 2;
  // A 9-pixel box centred on the point where the lines cross. It is filled first, so the lines
  // painted before do not show inside it.
  TRect box{cx - 4, cy - 4, cx + 5, cy + 5};
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(ColorToRGB(Color()));
  canvas->FillRect(box);
  canvas->Brush()->SetColor(clGray);
  canvas->FrameRect(box);
  for (int x = cx - 2; x <= cx + 2; ++x) canvas->SetPixels(x, cy, clBlack);
  // The vertical stroke turns the minus into a plus for a collapsed node.
  if (!node->Expanded())
    for (int yy = cy - 2; yy <= cy + 2; ++yy) canvas->SetPixels(cx, yy, clBlack);
}

void TCustomTreeView::PaintNode(TCanvas* canvas, TTreeNode* node, int y) {
  if (showLines_) PaintLines(canvas, node, y);
  if (showButtons_ && node->HasChildren()) PaintButton(canvas, node, y);

  bool focused = Focused();
  // Without the focus the selection is marked only if HideSelection is off, and then in the button
  // face colour instead of the highlight.
  bool marked = node == selected_ && (focused || !hideSelection_);
  TColor textColor = Font()->Color();
  if (marked) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(focused ? clHighlight : clBtnFace);
    TRect row = NodeRect(node, true);
    // NodeRect gave the text's extent; RowSelect widens the mark to the whole row.
    if (rowSelect_) row.Left = 0, row.Right = ClientWidth();
    canvas->FillRect(row);
    if (focused) textColor = clHighlightText;
  }
  if (node == editing_) {
    // The text being typed, in a box of its own.
    TRect box = NodeRect(node, true);
    // The box grows with the typed text but does not shrink below the stored text's rectangle.
    box.Right = std::max(box.Right, box.Left + canvas->TextWidth(editText_) + 6);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWindow);
    canvas->FillRect(box);
    canvas->Brush()->SetColor(clWindowFrame);
    canvas->FrameRect(box);
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(box.Left + 2, y + (ItemHeight() - canvas->TextHeight(editText_)) / 2, editText_);
    return;
  }
  // The selection mark wins over the hot colour and underline.
  bool hot = hotTrack_ && node == hot_ && !marked;
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(hot ? clHotLight : textColor);
  if (hot) canvas->Font()->SetStyle(Font()->Style() + TFontStyles{fsUnderline});
  canvas->Brush()->SetStyle(bsClear);
  int left = NodeIndent(node) + indent_ + 2;
  canvas->TextOut(left, y + (ItemHeight() - canvas->TextHeight(node->Text())) / 2, node->Text());
}

void TCustomTreeView::PaintSelf(TCanvas* canvas) {
  FillWithColor(canvas, DrawWindowBorder(canvas, TRect{0, 0, Width(), Height()}, borderStyle_, Ctl3D()), Color());

  SyncedBars().Paint(canvas, InnerRect(), Enabled());

  // The border and the bar are painted in the control's coordinates before this; the rows need the
  // origin moved inside the border, and the saver undoes the shift and the clipping on return.
  TCanvasStateSaver saved(canvas);
  TPoint offset = ClientOffset();
  canvas->MoveOrigin(offset.X, offset.Y);
  canvas->IntersectClipRect(GetClientRect());
  int h = ItemHeight();
  int y = 0;
  // Starts at topRow_ and steps by the row height, which matches the places NodeRect works out. A
  // last row that fits only in part is drawn and clipped.
  for (TTreeNode* n = TopItem(); n && y < ClientHeight(); n = n->GetNextVisible(), y += h) PaintNode(canvas, n, y);
}

// ---------------------------------------------------------------------------
// Status bars

DEFINE_ENUM_TYPEINFO(TStatusPanelStyle, "psText", "psOwnerDraw")
DEFINE_ENUM_TYPEINFO(TStatusPanelBevel, "pbNone", "pbLowered", "pbRaised")

struct TStatusPanel::Published {
  using P = TStatusPanel;
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&P::Alignment, &P::SetAlignment>("Alignment", TypeInfo(TAlignment), taLeftJustify),
      OrdProperty<&P::Bevel, &P::SetBevel>("Bevel", TypeInfo(TStatusPanelBevel), pbLowered),
      OrdProperty<&P::Style, &P::SetStyle>("Style", TypeInfo(TStatusPanelStyle), psText),
      StrProperty<&P::Text, &P::SetText>("Text", TypeInfo(AnsiString)),
      OrdProperty<&P::Width, &P::SetWidth>("Width", TypeInfo(Integer), NoDefault),
  };
};
DEFINE_CLASS(TStatusPanel, "ComCtrls")

void TStatusPanel::Assign(TPersistent* source) {
  auto* panel = DynCast<TStatusPanel>(source);
  if (!panel) return inherited::Assign(source);
  text_ = panel->text_;
  width_ = panel->width_;
  alignment_ = panel->alignment_;
  bevel_ = panel->bevel_;
  style_ = panel->style_;
  // The fields are copied directly so that one notification covers them all, instead of one for
  // each property.
  Changed(false);
}

void TStatusPanel::SetText(const std::string& v) { SetAndChange(text_, v); }

void TStatusPanel::SetWidth(int v) { SetAndChange(width_, v); }

void TStatusPanel::SetAlignment(TAlignment v) { SetAndChange(alignment_, v); }

void TStatusPanel::SetBevel(TStatusPanelBevel v) { SetAndChange(bevel_, v); }

void TStatusPanel::SetStyle(TStatusPanelStyle v) { SetAndChange(style_, v); }

DEFINE_PLAIN_CLASS(TControlItem, "ComCtrls")
DEFINE_PLAIN_CLASS(TControlItems, "ComCtrls")

void TControlItems::Update(TCollectionItem*) {
  // Whichever item changed, the whole control is repainted, since a panel's width also shifts
  // those after it.
  if (control_) control_->Invalidate();
}

DEFINE_PLAIN_CLASS(TStatusPanels, "ComCtrls")

TStatusPanels::TStatusPanels(TStatusBar* bar) : TControlItems(bar, TStatusPanel::StaticClass()) {}

// The default here has to agree with the alBottom that Create sets, because a value equal to the
// default is left out of a stored layout.
static constexpr TPropInfo StatusBarAlign =
    OrdProperty<&TControl::Align, &TControl::SetAlign>("Align", TypeInfo(TAlign), alBottom);

struct TStatusBar::Published {
  using B = TStatusBar;
  static constexpr TPropInfo Properties[] = {
      Publish::Action(),
      StatusBarAlign,
      Publish::Anchors(),
      OrdProperty<&B::AutoHint, &B::SetAutoHint>("AutoHint", TypeInfo(Boolean), false),
      Publish::BiDiMode(),
      Publish::Color(clBtnFace),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
      Publish::Constraints(),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(false),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      ClassProperty<&B::Panels, &B::SetPanels>("Panels", &TStatusPanels_ClassTypeInfo),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      OrdProperty<&B::SimplePanel, &B::SetSimplePanel>("SimplePanel", TypeInfo(Boolean), false),
      StrProperty<&B::SimpleText, &B::SetSimpleText>("SimpleText", TypeInfo(AnsiString)),
      OrdProperty<&B::SizeGrip, &B::SetSizeGrip>("SizeGrip", TypeInfo(Boolean), true),
      OrdProperty<&B::UseSystemFont, &B::SetUseSystemFont>("UseSystemFont", TypeInfo(Boolean), true),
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
      Publish::OnResize(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TStatusBar, "ComCtrls")

void TStatusBar::Create(TComponent* owner) {
  inherited::Create(owner);
  panels_.reset(new TStatusPanels(this));
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), 150, 19);
  SetAlign(alBottom);
}

void TStatusBar::Destroy() {
  // The panels are released while the bar they point back to still exists.
  panels_.reset();
  inherited::Destroy();
}

void TStatusBar::SetSimplePanel(bool v) { SetAndRepaint(this, simplePanel_, v); }

void TStatusBar::SetSimpleText(const std::string& v) {
  simpleText_ = v;
  Invalidate();
}

void TStatusBar::SetSizeGrip(bool v) { SetAndRepaint(this, sizeGrip_, v); }

bool TStatusBar::GripShows() const {
  // The grip needs a form whose border can be resized; on other forms, or without a form, it is
  // not drawn and takes no room.
  if (!sizeGrip_) return false;
  TCustomForm* form = GetParentForm(const_cast<TStatusBar*>(this));
  return form && (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin);
}

void TStatusBar::PaintPanelText(TCanvas* canvas, TRect r, const std::string& text, TAlignment alignment,
                                TStatusPanelBevel bevel) {
  if (bevel == pbLowered) Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
  else if (bevel == pbRaised) Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
  // The frame has already narrowed r, which is this function's own copy, so the text keeps one
  // pixel of room on each side within it.
  InflateRect(r, -1, 0);
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextRect(r, text, AlignmentFormat(alignment) + TTextFormat{tfSingleLine, tfVerticalCenter, tfNoPrefix});
}

void TStatusBar::PaintGrip(TCanvas* canvas) {
  // Three diagonal ridges in the bottom-right corner.
  int right = Width(), bottom = Height();
  for (int d = 4; d <= 12; d += 4)
    for (int k = 0; k < d; ++k) {
      // Each ridge climbs from the bottom edge to the right edge. In a bar 150 by 19, the shortest
      // runs from (146, 18) to (149, 15).
      int x = right - d + k, y = bottom - 1 - k;
      canvas->SetPixels(x, y, clBtnHighlight);
      if (x + 1 < right) canvas->SetPixels(x + 1, y, clBtnShadow);
      if (x + 2 < right) canvas->SetPixels(x + 2, y, clBtnShadow);
    }
}

void TStatusBar::PaintSelf(TCanvas* canvas) {
  FillWithColor(canvas, TRect{0, 0, Width(), Height()}, Color());
  canvas->Font()->Assign(Font());
  // Keeps 16 pixels free for the grip, so that it does not cover the text.
  int right = Width() - (GripShows() ? 16 : 0);
  if (simplePanel_) {
    PaintPanelText(canvas, TRect{0, 2, right, Height()}, simpleText_, taLeftJustify, pbLowered);
  } else {
    int left = 0;
    // In a 200-pixel bar with a grip, right is 184; panels 50, 60 and 30 wide cover 0 to 50, 50 to
    // 110 and 110 to 184. Panels that do not fit are cut off at right.
    for (int i = 0; i < panels_->Count(); ++i) {
      const TStatusPanel* p = panels_->Items(i);
      // The last panel reaches the right edge, as the platform's bar does.
      int r = i + 1 == panels_->Count() ? right : std::min(right, left + p->Width());
      // Ending 2 pixels early leaves the gap between neighbouring panels.
      PaintPanelText(canvas, TRect{left, 2, r - 2, Height()}, p->Text(), p->Alignment(), p->Bevel());
      left = r;
    }
  }
  if (GripShows()) PaintGrip(canvas);
}

namespace {
// Runs during static initialisation; the comma expression only gives the constant a value. Loading
// a stored layout finds classes by name, so a component class used there has to be in this list.
const bool ComCtrlsClassesRegistered =
    (RegisterClasses({TTreeView::StaticClass(), TStatusBar::StaticClass(), TPageControl::StaticClass(),
                      TTabSheet::StaticClass(), TUpDown::StaticClass(), TDateTimePicker::StaticClass(),
                      TToolBar::StaticClass(), TToolButton::StaticClass(), TTrackBar::StaticClass(),
                      TProgressBar::StaticClass(), TListView::StaticClass()}),
     true);
}
