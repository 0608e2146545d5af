/*
 * Shows the designer's components as nodes that hold text, not pointers, and finds a component
 * again by its name and place in the tree. Refresh brings the tree up to date: it rebuilds the
 * nodes only when a string describing the structure differs from the one shown, then marks the
 * selected component's node. While it does so marking_ is set, so the tree's own change event does
 * not select in the designer again. A click goes the other way, through NodeChosen and ComponentOf
 * to Select.
 */
#include "ObjectTree.h"
#include "Placeholder.h"

#include <functional>
#include <vector>

DEFINE_PLAIN_CLASS(TObjectTree, "ObjectTree")

namespace {

std::string NodeText(const TComponent* c) { return c->Name() + ": " + LayoutClassName(c); }

// Nodes name their components (an undo makes the components anew).
std::string NameOf(const TTreeNode* node) { return node->Text().substr(0, node->Text().find(':')); }

}  // namespace

void TObjectTree::Create(TComponent* owner) {
  inherited::Create(owner);
  SetReadOnly(true);
  SetHideSelection(false);
  OnChange = MakeEvent<TTVChangedEvent, &TObjectTree::NodeChosen>(this);
}

void TObjectTree::Attach(TFormDesigner* designer, TDesignerInput* input) {
  designer_ = designer;
  shownChanges_ = 0;
  input_ = input;
  Refresh();
}

void TObjectTree::AddChildren(TTreeNode* node, TComponent* component) {
  TComponent* root = designer_->Root();
  if (auto* parent = DynCast<TWinControl>(component))
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* child = parent->Controls(i);
      // Leaves out child controls that IsOnModule does not count to this root, and with them all
      // they hold.
      if (!IsOnModule(child, root)) continue;
      AddChildren(Items()->AddChild(node, NodeText(child)), child);
    }
  // Components without a parent are listed once, after the root's controls; the recursive calls
  // for other controls stop here.
  if (component != root) return;
  for (int i = 0; i < root->ComponentCount(); ++i)
    if (!root->Components(i)->HasParent())
      Items()->AddChild(node, NodeText(root->Components(i)));
}

std::string TObjectTree::Shape() const {
  TComponent* root = designer_->Root();
  std::string shape = NodeText(root);
  // Writes each component with its parent, as in "|Button1: TButton<Panel1", so a move to another
  // parent changes the string. An inline frame owns its own components, hence the step into it.
  const std::function<void(const TComponent*)> add = [&](const TComponent* owner) {
    for (int i = 0; i < owner->ComponentCount(); ++i) {
      const TComponent* c = owner->Components(i);
      const auto* control = DynCast<TControl>(c);
      shape += "|" + NodeText(c) + "<" + (control && control->Parent() ? control->Parent()->Name() : "");
      if (c->ComponentState().Contains(csInline)) add(c);
    }
  };
  add(root);
  return shape;
}

void TObjectTree::ShowShape() {
  std::string shape = Shape();
  // A change such as a new position leaves the string the same, and the nodes stay as they are.
  if (shape == shown_) return;
  shown_ = std::move(shape);
  Items()->Clear();
  TComponent* root = designer_->Root();
  AddChildren(Items()->Add(nullptr, NodeText(root)), root);
  FullExpand();
  Invalidate();
}

void TObjectTree::Refresh() {
  if (!designer_) return;
  TFlagScope marking(marking_);
  if (designer_->ChangedSince(shownChanges_)) ShowShape();
  // Relies on the selection holding at least one component; of several, the first is marked.
  TTreeNode* node = NodeOf(designer_->Selection().front());
  if (node == Selected()) return;
  SetSelected(node);
  Invalidate();
}

TTreeNode* TObjectTree::NodeOf(const std::string& name) const {
  for (int i = 0; i < Items()->Count(); ++i)
    if (SameText(NameOf(Items()->Item(i)), name)) return Items()->Item(i);
  return nullptr;
}

// Down the tree by the names of the component and the controls that hold it.
TTreeNode* TObjectTree::NodeOf(const TComponent* component) const {
  // A name alone may occur both in a frame and outside it, so the whole path is followed. For
  // Button1 in Panel1 the path is Button1, Panel1, walked backwards from the root's node. A name
  // missing at some level gives null, an empty path the root's node.
  std::vector<const TComponent*> path;  // from the component up, the root left out
  for (const TComponent* c = component; c && c != designer_->Root();) {
    path.push_back(c);
    const auto* control = DynCast<TControl>(c);
    c = control ? control->Parent() : nullptr;
  }
  TTreeNode* node = Items()->GetFirstNode();
  for (auto c = path.rbegin(); node && c != path.rend(); ++c) {
    TTreeNode* child = node->GetFirstChild();
    while (child && !SameText(NameOf(child), (*c)->Name())) child = child->GetNextSibling();
    node = child;
  }
  return node;
}

// A node's name is its owner's: the frame it is listed under (the frame
// owns what its layout made), else the owner of what holds it.
TComponent* TObjectTree::ComponentOf(const TTreeNode* node) const {
  TComponent* root = designer_->Root();
  if (!node->Parent()) return root;
  TComponent* holder = ComponentOf(node->Parent());
  if (!holder) return nullptr;
  // For Button1 in Panel1 in an inline Frame1, the holder is Panel1, which is no frame, so its
  // owner Frame1 is asked for "Button1". Asking the root could find another component of that
  // name.
  TComponent* owner = holder == root || holder->ComponentState().Contains(csInline) ? holder : holder->Owner();
  return owner ? owner->FindComponent(NameOf(node)) : nullptr;
}

void TObjectTree::NodeChosen(TObject*, TTreeNode* node) {
  if (marking_ || !node) return;
  input_->Take([&] { designer_->Select(ComponentOf(node)); });
}
