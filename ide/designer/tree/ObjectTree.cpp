#include "ObjectTree.h"
#include "Placeholder.h"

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
  input_ = input;
  Refresh();
}

void TObjectTree::AddChildren(TTreeNode* node, TComponent* component) {
  TComponent* root = designer_->Root();
  if (auto* parent = DynCast<TWinControl>(component))
    for (int i = 0; i < parent->ControlCount(); ++i) {
      TControl* child = parent->Controls(i);
      if (child->Owner() != root) continue;
      AddChildren(Items()->AddChild(node, NodeText(child)), child);
    }
  if (component != root) return;
  for (int i = 0; i < root->ComponentCount(); ++i)
    if (!root->Components(i)->HasParent())
      Items()->AddChild(node, NodeText(root->Components(i)));
}

std::string TObjectTree::Shape() const {
  TComponent* root = designer_->Root();
  std::string shape = NodeText(root);
  for (int i = 0; i < root->ComponentCount(); ++i) {
    const TComponent* c = root->Components(i);
    const auto* control = DynCast<TControl>(c);
    shape += "|" + NodeText(c) + "<" + (control && control->Parent() ? control->Parent()->Name() : "");
  }
  return shape;
}

void TObjectTree::Refresh() {
  if (!designer_) return;
  TFlagScope marking(marking_);
  if (const std::string shape = Shape(); shape != shown_) {
    shown_ = shape;
    Items()->Clear();
    TComponent* root = designer_->Root();
    AddChildren(Items()->Add(nullptr, NodeText(root)), root);
    FullExpand();
    Invalidate();
  }
  TTreeNode* node = NodeOf(designer_->Selection().front()->Name());
  if (node == Selected()) return;
  SetSelected(node);
  Invalidate();
}

TTreeNode* TObjectTree::NodeOf(const std::string& name) const {
  for (int i = 0; i < Items()->Count(); ++i)
    if (SameText(NameOf(Items()->Item(i)), name)) return Items()->Item(i);
  return nullptr;
}

void TObjectTree::NodeChosen(TObject*, TTreeNode* node) {
  if (marking_ || !node) return;
  const std::string name = NameOf(node);
  TComponent* root = designer_->Root();
  input_->Take([&] { designer_->Select(SameText(name, root->Name()) ? root : root->FindComponent(name)); });
}
