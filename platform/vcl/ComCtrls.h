// ComCtrls: the common controls the dialogs use — the tree view with its
// nodes, and the status bar.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"
#include "Controls.h"

class TCustomTreeView;
class TTreeNodes;
class TTreeNode;

DECLARE_EXCEPTION(ETreeViewError, Exception)

// ---------------------------------------------------------------------------
// Tree nodes

class TTreeNode : public TPersistent {
  DECLARE_CLASS(TTreeNode, TPersistent)
 public:
  // Nodes are made by their collection only.
  explicit TTreeNode(TTreeNodes* owner) : owner_(owner) {}

  TTreeNodes* Owner() const { return owner_; }
  TCustomTreeView* TreeView() const;

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
  void* Data() const { return data_; }
  void SetData(void* data) { data_ = data; }

  TTreeNode* Parent() const { return parent_; }
  int Level() const;
  int Index() const { return index_; }  // among its siblings
  int AbsoluteIndex() const;            // in tree order
  int Count() const { return int(children_.size()); }
  bool HasChildren() const { return !children_.empty(); }
  TTreeNode* Item(int index) const;  // raises ETreeViewError outside 0..Count-1

  TTreeNode* GetFirstChild() const;
  TTreeNode* GetLastChild() const;
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetPrevSibling() const;
  // Tree order: first child, else next sibling, else the next sibling of the
  // nearest ancestor that has one; null after the last node.
  TTreeNode* GetNext() const;
  TTreeNode* GetPrev() const;
  // The next / previous node whose ancestors are all expanded.
  TTreeNode* GetNextVisible() const;
  TTreeNode* GetPrevVisible() const;
  bool IsVisible() const;
  // Expands the ancestors and scrolls the tree so that the node's row shows.
  void MakeVisible();

  bool Selected() const;
  // Selecting is a selection like the user's: the tree raises OnChange.
  void SetSelected(bool on);
  bool Expanded() const { return expanded_; }
  void SetExpanded(bool on);
  void Expand(bool recurse);
  void Collapse(bool recurse);

  void Delete();

  // Starts editing the node's text in place (not in a read-only tree, nor
  // when OnEditing refuses); true when editing began.
  bool EditText();
  // Ends editing: the text typed becomes the node's, after OnEdited, unless cancelled.
  void EndEdit(bool cancel);

  void Assign(TPersistent* source) override;  // text and data

 private:
  std::vector<Owned<TTreeNode>>& Siblings() const;

  TTreeNodes* owner_ = nullptr;
  TTreeNode* parent_ = nullptr;
  int index_ = 0;
  std::string text_;
  void* data_ = nullptr;
  bool expanded_ = false;
  std::vector<Owned<TTreeNode>> children_;

  friend class TTreeNodes;
};

// The nodes of one tree view. The tree view owns it; it owns the nodes.
class TTreeNodes : public TPersistent {
  DECLARE_CLASS(TTreeNodes, TPersistent)
 public:
  explicit TTreeNodes(TCustomTreeView* owner) : owner_(owner) {}

  TCustomTreeView* Owner() const { return owner_; }
  int Count() const { return count_; }
  TTreeNode* Item(int index) const;  // tree order; raises ETreeViewError outside 0..Count-1
  TTreeNode* GetFirstNode() const;

  // A new node as the last sibling of `sibling`; with no sibling, a new root
  // after all roots.
  TTreeNode* Add(TTreeNode* sibling, std::string_view text);
  TTreeNode* AddObject(TTreeNode* sibling, std::string_view text, void* data);
  // A new node as the last child of `parent`; with no parent, a new root
  // after all roots.
  TTreeNode* AddChild(TTreeNode* parent, std::string_view text);
  TTreeNode* AddChildObject(TTreeNode* parent, std::string_view text, void* data);

  void Delete(TTreeNode* node);  // the node and its subtree
  void Clear();

  void Assign(TPersistent* source) override;  // copies the whole tree (texts, data, shape)

 private:
  TTreeNode* Append(TTreeNode* parent, std::string_view text, void* data);
  std::vector<Owned<TTreeNode>>& ChildrenOf(TTreeNode* parent);
  void CopySubtree(const TTreeNode* from, TTreeNode* parent);

  TCustomTreeView* owner_ = nullptr;
  std::vector<Owned<TTreeNode>> roots_;
  int count_ = 0;

  friend class TTreeNode;
};

// ---------------------------------------------------------------------------
// Tree views

using TTVChangedEvent = TEvent<TObject* /*Sender*/, TTreeNode* /*Node*/>;
using TTVChangingEvent = TEvent<TObject* /*Sender*/, TTreeNode* /*Node*/, bool& /*AllowChange*/>;
using TTVExpandedEvent = TEvent<TObject* /*Sender*/, TTreeNode* /*Node*/>;
using TTVEditingEvent = TEvent<TObject* /*Sender*/, TTreeNode* /*Node*/, bool& /*AllowEdit*/>;
using TTVEditedEvent = TEvent<TObject* /*Sender*/, TTreeNode* /*Node*/, std::string& /*S*/>;
DECLARE_TYPEINFO(TTVEditingEvent)
DECLARE_TYPEINFO(TTVEditedEvent)
DECLARE_TYPEINFO(TTVChangedEvent)
DECLARE_TYPEINFO(TTVChangingEvent)
DECLARE_TYPEINFO(TTVExpandedEvent)

class TCustomTreeView : public TWinControl {
  DECLARE_CLASS(TCustomTreeView, TWinControl)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  TTreeNodes* Items() const { return items_.get(); }
  void SetItems(TTreeNodes* v) { items_->Assign(v); }

  TTreeNode* Selected() const { return selected_; }
  // A change of the selection asks OnChanging, then raises OnChange once;
  // the new node's ancestors are expanded so that it shows.
  void SetSelected(TTreeNode* node);

  // The node whose row holds the point (client coordinates); null below
  // the last row or beside every row when RowSelect is off.
  TTreeNode* GetNodeAt(int x, int y) const;
  // The node's row in client coordinates; empty for a node that does not show.
  TRect NodeRect(const TTreeNode* node, bool textOnly) const;
  int ItemHeight() const;
  TTreeNode* TopItem() const;  // the node in the first row shown
  // Scrolls so that row `row` (counting the rows of every node that shows,
  // from the first) is the first shown; kept within what there is to show.
  void ScrollTo(int row);
  int VisibleRowCount() const;  // rows of nodes whose ancestors are expanded
  int RowsPerPage() const;      // whole rows the client area holds
  void FullExpand();
  void FullCollapse();

  // A read-only tree's node texts cannot be edited in place.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v);
  bool IsEditing() const { return editing_ != nullptr; }
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool v);
  bool HotTrack() const { return hotTrack_; }
  void SetHotTrack(bool v);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool v);
  bool AutoExpand() const { return autoExpand_; }
  void SetAutoExpand(bool v) { autoExpand_ = v; }
  bool RightClickSelect() const { return rightClickSelect_; }
  void SetRightClickSelect(bool v) { rightClickSelect_ = v; }
  bool ToolTips() const { return toolTips_; }
  void SetToolTips(bool v) { toolTips_ = v; }
  int Indent() const { return indent_; }
  void SetIndent(int v);
  bool ShowRoot() const { return showRoot_; }
  void SetShowRoot(bool v);
  bool ShowLines() const { return showLines_; }
  void SetShowLines(bool v);
  bool ShowButtons() const { return showButtons_; }
  void SetShowButtons(bool v);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);

  TRect GetClientRect() const override;
  TPoint ClientOffset() const override;

  // Up and Down move the selection through the rows, Home and End to the
  // first and last; Left collapses or goes to the parent, Right expands or
  // goes to the first child; F2 edits the selected node's text. While
  // editing, Enter keeps the text typed and Escape drops it.
  void KeyDown(Word& key, TShiftState shift) override;
  // While editing: the character replaces the text at first, then adds to it.
  void KeyPress(char& key) override;
  bool TakesTypedText() const override { return IsEditing(); }
  // A left click selects the node under the mouse, or toggles it on its
  // expand button; the scroll bar takes the presses on it, and the wheel.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;

  TTVChangedEvent OnChange;
  TTVChangingEvent OnChanging;
  TTVExpandedEvent OnExpanded, OnCollapsed;
  TTVEditingEvent OnEditing;
  TTVEditedEvent OnEdited;

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintSelf(TCanvas* canvas) override;
  void FontChanged() override;
  void DoExit() override;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;
  // What the nodes tell their tree.
  void NodeDeleting(TTreeNode* node);
  void NodesClearing();
  void NodeExpandedChanged(TTreeNode* node);

  int BorderExtent() const;
  bool ScrollBarShows() const;
  TRect InnerRect() const;  // inside the border, in the control's coordinates
  TWindowScrollBars& SyncedBars() const;
  TPoint OwnPoint(int x, int y) const { return TPoint{x + BorderExtent(), y + BorderExtent()}; }
  int RowOf(const TTreeNode* node) const;  // among the rows shown from the top; -1 when hidden
  int NodeIndent(const TTreeNode* node) const;  // left edge of the node's button column
  void MakeVisible(TTreeNode* node);  // expands its ancestors and scrolls its row into view
  void PaintNode(TCanvas* canvas, TTreeNode* node, int y);
  void PaintLines(TCanvas* canvas, const TTreeNode* node, int y);
  void PaintButton(TCanvas* canvas, const TTreeNode* node, int y);

  Owned<TTreeNodes> items_;
  TTreeNode* selected_ = nullptr;
  TTreeNode* editing_ = nullptr;
  std::string editText_;
  bool editUntouched_ = false;  // the text shown whole and selected, as editing starts
  TTreeNode* hot_ = nullptr;
  int topRow_ = 0;
  mutable TWindowScrollBars bars_;  // a vertical one only
  mutable int itemHeight_ = 0;  // measured from the font when first needed
  bool readOnly_ = false;
  bool rowSelect_ = false;
  bool hotTrack_ = false;
  bool hideSelection_ = true;
  bool autoExpand_ = false;
  bool rightClickSelect_ = false;
  bool toolTips_ = true;
  int indent_ = 19;
  bool showRoot_ = true;
  bool showLines_ = true;
  bool showButtons_ = true;
  TBorderStyle borderStyle_ = bsSingle;
};

class TTreeView : public TCustomTreeView {
  DECLARE_CLASS(TTreeView, TCustomTreeView)
};

// ---------------------------------------------------------------------------
// Status bars

class TStatusBar;

enum TStatusPanelStyle : std::uint8_t { psText, psOwnerDraw };
DECLARE_TYPEINFO(TStatusPanelStyle)
enum TStatusPanelBevel : std::uint8_t { pbNone, pbLowered, pbRaised };
DECLARE_TYPEINFO(TStatusPanelBevel)

// One panel of a status bar that shows several.
class TStatusPanel : public TCollectionItem {
  DECLARE_CLASS(TStatusPanel, TCollectionItem)
 public:
  void Assign(TPersistent* source) override;

  const std::string& Text() const { return text_; }
  void SetText(const std::string& v);
  int Width() const { return width_; }
  void SetWidth(int v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TStatusPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel v);
  TStatusPanelStyle Style() const { return style_; }
  void SetStyle(TStatusPanelStyle v);

 private:
  std::string text_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
  TStatusPanelBevel bevel_ = pbLowered;
  TStatusPanelStyle style_ = psText;
};

class TStatusPanels : public TCollection {
  DECLARE_CLASS(TStatusPanels, TCollection)
 public:
  TStatusPanels() = default;
  explicit TStatusPanels(TStatusBar* bar) : TCollection(TStatusPanel::StaticClass()), bar_(bar) {}
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }

 protected:
  TPersistent* GetOwner() const override;
  void Update(TCollectionItem* item) override;

 private:
  TStatusBar* bar_ = nullptr;
};

// A bar along the bottom of a form: either one simple panel with a text, or
// a row of panels.
class TStatusBar : public TWinControl {
  DECLARE_CLASS(TStatusBar, TWinControl)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  TStatusPanels* Panels() const { return panels_.get(); }
  void SetPanels(TStatusPanels* v) { panels_->Assign(v); }

  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool v);
  const std::string& SimpleText() const { return simpleText_; }
  void SetSimpleText(const std::string& v);
  // The grip shows only on a form that can be resized.
  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool v);
  bool AutoHint() const { return autoHint_; }
  void SetAutoHint(bool v) { autoHint_ = v; }
  bool UseSystemFont() const { return useSystemFont_; }
  void SetUseSystemFont(bool v) { useSystemFont_ = v; }

 protected:
  void PaintSelf(TCanvas* canvas) override;

 private:
  bool GripShows() const;
  void PaintPanelText(TCanvas* canvas, TRect r, const std::string& text, TAlignment alignment,
                      TStatusPanelBevel bevel);
  void PaintGrip(TCanvas* canvas);

  Owned<TStatusPanels> panels_;
  bool simplePanel_ = false;
  std::string simpleText_;
  bool sizeGrip_ = true;
  bool autoHint_ = false;
  bool useSystemFont_ = true;
};
