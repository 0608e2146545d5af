// ObjectTree: the module's components as a tree — the root on top,
// controls under their parents (an inline frame's own under the frame),
// non-visual components under the root —
// kept in step with the designer's selection both ways: a click on a node
// selects its component, and a selection made elsewhere marks its node.
#pragma once

#include <cstdint>
#include <string>

#include "ComCtrls.h"
#include "DesignerInput.h"
#include "FormDesigner.h"

class TObjectTree : public TTreeView {
  DECLARE_CLASS(TObjectTree, TTreeView)
 public:
  void Create(TComponent* owner) override;
  void Attach(TFormDesigner* designer, TDesignerInput* input);
  // The nodes again when the components changed, and the selection's marked.
  void Refresh();
  // The first node of a component of that name; null for none.
  TTreeNode* NodeOf(const std::string& name) const;

 private:
  void AddChildren(TTreeNode* node, TComponent* component);
  TTreeNode* NodeOf(const TComponent* component) const;
  // The component a node names; null when there is none by its name now.
  TComponent* ComponentOf(const TTreeNode* node) const;
  void NodeChosen(TObject* sender, TTreeNode* node);
  std::string Shape() const;  // what the nodes show, to tell when they must change
  void ShowShape();  // the nodes made again when the shape changed

  TFormDesigner* designer_ = nullptr;
  TDesignerInput* input_ = nullptr;
  std::string shown_;
  std::uint64_t shownChanges_ = 0;  // the designer's count of changes when shown_ was taken
  bool marking_ = false;  // the selection marked in code, not chosen
};
