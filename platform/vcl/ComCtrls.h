// ComCtrls: the common controls — tree view, status bar, page control with
// its tab sheets, up-down buttons, date-time picker, tool bar, track bar,
// progress bar and list view.
//
// One interface, its implementation split by subject:
//   ComCtrls.cpp          tree view, status bar
//   ComCtrlsPages.cpp     page control and tab sheets
//   ComCtrlsRanges.cpp    progress bar, track bar, up-down buttons
//   ComCtrlsToolBar.cpp   tool bar and tool buttons
//   ComCtrlsDateTime.cpp  date-time picker
//   ComCtrlsListView.cpp  list view with its columns and items
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Classes.h"
#include "Controls.h"
#include "ImgList.h"

class TCustomTreeView;
class TTreeNodes;
class TTreeNode;

DECLARE_EXCEPTION(ETreeViewError, Exception)

// Property types of other units' classes.
extern const TTypeInfo TCustomImageList_ClassTypeInfo;
extern const TTypeInfo TStrings_ClassTypeInfo;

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
  // goes to the first child; the keypad's + and - (or the characters)
  // expand and collapse, its * expands the whole branch; F2 edits the
  // selected node's text. While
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

// An item of a control's collection: a change of one of its settings
// tells the collection, which repaints the control.
class TControlItem : public TCollectionItem {
  DECLARE_CLASS(TControlItem, TCollectionItem)

 protected:
  template <class T>
  void SetAndChange(T& field, std::type_identity_t<T> value) {
    field = std::move(value);
    Changed(false);
  }
};

// One panel of a status bar that shows several.
class TStatusPanel : public TControlItem {
  DECLARE_CLASS(TStatusPanel, TControlItem)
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

// A collection of a control's items (panels, columns, list items): it
// names the control as its owner and repaints it on every change.
class TControlItems : public TCollection {
  DECLARE_CLASS(TControlItems, TCollection)
 public:
  TControlItems() = default;
  TControlItems(TControl* control, TClass itemClass) : TCollection(itemClass), control_(control) {}

 protected:
  TPersistent* GetOwner() const override { return control_; }
  void Update(TCollectionItem* item) override;

  TControl* control_ = nullptr;
};

class TStatusPanels : public TControlItems {
  DECLARE_CLASS(TStatusPanels, TControlItems)
 public:
  TStatusPanels() = default;
  explicit TStatusPanels(TStatusBar* bar);
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }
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

// ---------------------------------------------------------------------------
// Page controls and tab sheets

class TPageControl;

enum TTabPosition : std::uint8_t { tpTop, tpBottom, tpLeft, tpRight };
DECLARE_TYPEINFO(TTabPosition)
enum TTabStyle : std::uint8_t { tsTabs, tsButtons, tsFlatButtons };
DECLARE_TYPEINFO(TTabStyle)

using TTabChangingEvent = TEvent<TObject* /*Sender*/, bool& /*AllowChange*/>;
DECLARE_TYPEINFO(TTabChangingEvent)

// One page of a page control: a container whose tab the page control shows.
// Only the active sheet shows, in the designer too; the page control places
// it, so its bounds and visibility are not stored.
class TTabSheet : public TWinControl {
  DECLARE_CLASS(TTabSheet, TWinControl)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  TPageControl* PageControl() const { return pageControl_; }
  // Moves the sheet to the end of `v`'s pages (and under it as its parent).
  void SetPageControl(TPageControl* v);
  // A sheet parented to a page control is one of its pages.
  void SetParent(TWinControl* parent) override;
  int PageIndex() const;  // -1 outside a page control
  void SetPageIndex(int v);
  // Among the tabs shown, or -1 for a sheet whose tab is hidden.
  int TabIndex() const;
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool v);
  TImageIndex ImageIndex() const { return imageIndex_; }
  void SetImageIndex(TImageIndex v);
  TBorderWidth BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(TBorderWidth v);
#if KALBRIN_FLAVOUR == 100
  bool Highlighted() const { return highlighted_; }
  void SetHighlighted(bool v);
#endif
  bool ShownInParent() const override { return Visible(); }
  void AdjustClientRect(TRect& rect) const override;

  bool NotStored() const { return false; }

  TNotifyEvent OnShow, OnHide;

 protected:
  void VisibleChanged() override;

 private:
  friend class TPageControl;
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
  TImageIndex imageIndex_ = 0;
  TBorderWidth borderWidth_ = 0;
#if KALBRIN_FLAVOUR == 100
  bool highlighted_ = false;
#endif
};

// Pages with tabs beside them; a click on a tab, Ctrl+Tab anywhere
// inside, or the arrow keys on the focused control choose the page.
class TPageControl : public TWinControl {
  DECLARE_CLASS(TPageControl, TWinControl)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  int PageCount() const { return int(pages_.size()); }
  TTabSheet* Pages(int index) const;  // raises EListError outside 0..PageCount-1
  TTabSheet* ActivePage() const { return activePage_; }
  // Shows `page` (one of this control's, or none) and hides the one shown;
  // OnChanging and OnChange are for the user's choices only.
  void SetActivePage(TTabSheet* page);
  int ActivePageIndex() const;
  void SetActivePageIndex(int v);
  // The tab index of the active page among the tabs shown, -1 for none.
  int TabIndex() const;
  void SetTabIndex(int v);
  // The next (or previous) page after the active one, wrapping round;
  // with checkTabVisible only pages whose tab shows.
  TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const;
  // As the user's choice: asks OnChanging, then raises OnChange.
  void SelectNextPage(bool goForward, bool checkTabVisible = true);
  // The tab under the point (client coordinates) among the tabs shown, -1 off the tabs.
  int IndexOfTabAt(int x, int y) const;
  TRect TabRect(int tabIndex) const;
  // Where the pages go, inside the frame below the tabs.
  TRect DisplayRect() const;

  bool HotTrack() const { return hotTrack_; }
  void SetHotTrack(bool v) { hotTrack_ = v; }
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* v);
  // Tabs that do not fit the side wrap into rows, the active tab's row
  // next to the pages.
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool v);
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool v) { ownerDraw_ = v; }
  bool RaggedRight() const { return raggedRight_; }
  void SetRaggedRight(bool v) { raggedRight_ = v; }
  bool ScrollOpposite() const { return scrollOpposite_; }
  void SetScrollOpposite(bool v) { scrollOpposite_ = v; }
  TTabStyle Style() const { return style_; }
  void SetStyle(TTabStyle v);
  // 0: as tall (wide) as the caption needs.
  int TabHeight() const { return tabHeight_; }
  void SetTabHeight(int v);
  int TabWidth() const { return tabWidth_; }
  void SetTabWidth(int v);
  // The side the tabs stand on; on the left and right their captions read
  // upwards and downwards.
  TTabPosition TabPosition() const { return tabPosition_; }
  void SetTabPosition(TTabPosition v);

  void AdjustClientRect(TRect& rect) const override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;
  // Left and Right choose the page beside the active one.
  void KeyDown(Word& key, TShiftState shift) override;
  // A left click on a tab chooses its page (and takes the focus).
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DialogKey(Word key, TShiftState shift) override;

  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  void PaintSelf(TCanvas* canvas) override;
  void AlignControls(TControl* control, TRect& rect) override;
  void Notification(TComponent* component, TOperation operation) override;
  void FontChanged() override;

 private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* page);
  void RemovePage(TTabSheet* page);
  void MovePage(TTabSheet* page, int index);
  // The user's choice of a page, refused by OnChanging.
  void ChooseTab(TTabSheet* page);
  int TabRowHeight() const;
  // A shown tab's place along its side, and its row from the pages outwards.
  struct TTabPlace {
    int Along, Length, Row;
  };
  std::vector<TTabPlace> TabPlaces() const;
  int TabRowCount() const;
  static int TabRowCount(const std::vector<TTabPlace>& places);
  bool TabsAcross() const;  // along the top or the bottom
  TRect SideRect(int along, int length, int across, int thickness) const;
  TRect FrameRect() const;
  std::vector<TTabSheet*> ShownTabs() const;
  void PaintTab(TCanvas* canvas, int tabIndex, TTabSheet* page);

  std::vector<TTabSheet*> pages_;
  TTabSheet* activePage_ = nullptr;
  TCustomImageList* images_ = nullptr;
  bool hotTrack_ = false;
  bool multiLine_ = false;
  bool ownerDraw_ = false;
  bool raggedRight_ = false;
  bool scrollOpposite_ = false;
  TTabStyle style_ = tsTabs;
  int tabHeight_ = 0;
  int tabWidth_ = 0;
  TTabPosition tabPosition_ = tpTop;
};

// ---------------------------------------------------------------------------
// Progress bars

enum TProgressBarOrientation : std::uint8_t { pbHorizontal, pbVertical };
DECLARE_TYPEINFO(TProgressBarOrientation)
#if KALBRIN_FLAVOUR == 100
enum TProgressBarStyle : std::uint8_t { pbstNormal, pbstMarquee };
DECLARE_TYPEINFO(TProgressBarStyle)
#endif

// How far a task has come, as blocks (or one smooth bar) in a sunken box.
class TProgressBar : public TWinControl {
  DECLARE_CLASS(TProgressBar, TWinControl)
 public:
  void Create(TComponent* owner) override;

  int Min() const { return min_; }
  void SetMin(int v);
  int Max() const { return max_; }
  void SetMax(int v);
  // Kept within Min..Max.
  int Position() const { return position_; }
  void SetPosition(int v);
  int Step() const { return step_; }
  void SetStep(int v) { step_ = v; }
  void StepIt() { SetPosition(position_ + step_); }
  void StepBy(int delta) { SetPosition(position_ + delta); }
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool v);
  TProgressBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TProgressBarOrientation v);
  TBorderWidth BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(TBorderWidth v);
#if KALBRIN_FLAVOUR == 100
  TProgressBarStyle Style() const { return style_; }
  void SetStyle(TProgressBarStyle v) { style_ = v; }
  int MarqueeInterval() const { return marqueeInterval_; }
  void SetMarqueeInterval(int v) { marqueeInterval_ = v; }
#endif

  // The part of the bar's inside that the position fills.
  TRect FilledRect() const;

 protected:
  void PaintSelf(TCanvas* canvas) override;
  bool PaintsWholeBounds() const override { return true; }

 private:
  TRect InnerRect() const;

  int min_ = 0, max_ = 100, position_ = 0, step_ = 10;
  bool smooth_ = false;
  TProgressBarOrientation orientation_ = pbHorizontal;
  TBorderWidth borderWidth_ = 0;
#if KALBRIN_FLAVOUR == 100
  TProgressBarStyle style_ = pbstNormal;
  int marqueeInterval_ = 10;
#endif
};

// ---------------------------------------------------------------------------
// Track bars

enum TTrackBarOrientation : std::uint8_t { trHorizontal, trVertical };
DECLARE_TYPEINFO(TTrackBarOrientation)
enum TTickMark : std::uint8_t { tmBottomRight, tmTopLeft, tmBoth };
DECLARE_TYPEINFO(TTickMark)
enum TTickStyle : std::uint8_t { tsNone, tsAuto, tsManual };
DECLARE_TYPEINFO(TTickStyle)

// A thumb that slides along a channel between Min and Max.
class TTrackBar : public TWinControl {
  DECLARE_CLASS(TTrackBar, TWinControl)
 public:
  void Create(TComponent* owner) override;

  int Min() const { return min_; }
  void SetMin(int v);
  int Max() const { return max_; }
  void SetMax(int v);
  // Kept within Min..Max; a change raises OnChange.
  int Position() const { return position_; }
  void SetPosition(int v);
  int Frequency() const { return frequency_; }
  void SetFrequency(int v);
  int LineSize() const { return lineSize_; }
  void SetLineSize(int v) { lineSize_ = v; }
  int PageSize() const { return pageSize_; }
  void SetPageSize(int v) { pageSize_ = v; }
  int SelStart() const { return selStart_; }
  void SetSelStart(int v);
  int SelEnd() const { return selEnd_; }
  void SetSelEnd(int v);
  bool SliderVisible() const { return sliderVisible_; }
  void SetSliderVisible(bool v);
  int ThumbLength() const { return thumbLength_; }
  void SetThumbLength(int v);
  TTrackBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TTrackBarOrientation v);
  TTickMark TickMarks() const { return tickMarks_; }
  void SetTickMarks(TTickMark v);
  TTickStyle TickStyle() const { return tickStyle_; }
  void SetTickStyle(TTickStyle v);
  TBorderWidth BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(TBorderWidth v);
#if KALBRIN_FLAVOUR == 100
  bool ShowSelRange() const { return showSelRange_; }
  void SetShowSelRange(bool v);
#endif

  TRect ChannelRect() const;
  TRect ThumbRect() const;

  // Arrows step by LineSize (Left and Up toward Min), Page Up and Page Down
  // by PageSize, Home and End go to Min and Max.
  void KeyDown(Word& key, TShiftState shift) override;
  // A press on the thumb drags it; elsewhere on the channel it pages toward the press.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

  TNotifyEvent OnChange;

 protected:
  void PaintSelf(TCanvas* canvas) override;
  bool PaintsWholeBounds() const override { return true; }

 private:
  bool Vertical() const { return orientation_ == trVertical; }
  // Along the channel: where the thumb's centre is for a position, and back.
  int PixelOf(int position) const;
  int PositionAt(int pixel) const;
  void PaintTicks(TCanvas* canvas);

  int min_ = 0, max_ = 10, position_ = 0;
  int frequency_ = 1, lineSize_ = 1, pageSize_ = 2;
  int selStart_ = 0, selEnd_ = 0;
  bool sliderVisible_ = true;
  int thumbLength_ = 20;
  TTrackBarOrientation orientation_ = trHorizontal;
  TTickMark tickMarks_ = tmBottomRight;
  TTickStyle tickStyle_ = tsAuto;
  TBorderWidth borderWidth_ = 0;
#if KALBRIN_FLAVOUR == 100
  bool showSelRange_ = true;
#endif
  bool dragging_ = false;
  int dragOffset_ = 0;  // from the thumb's centre to where it was grabbed
};

// ---------------------------------------------------------------------------
// Up-down buttons

enum TUDAlignButton : std::uint8_t { udLeft, udRight };
DECLARE_TYPEINFO(TUDAlignButton)
enum TUDOrientation : std::uint8_t { udHorizontal, udVertical };
DECLARE_TYPEINFO(TUDOrientation)
enum TUDBtnType : std::uint8_t { btNext, btPrev };
DECLARE_TYPEINFO(TUDBtnType)

using TUDClickEvent = TEvent<TObject* /*Sender*/, TUDBtnType /*Button*/>;
using TUDChangingEvent = TEvent<TObject* /*Sender*/, bool& /*AllowChange*/>;
DECLARE_TYPEINFO(TUDClickEvent)
DECLARE_TYPEINFO(TUDChangingEvent)

// Two arrow buttons that count Position up and down; an associated control
// shows the position as its text, and the buttons sit against its side.
class TUpDown : public TWinControl {
  DECLARE_CLASS(TUpDown, TWinControl)
 public:
  void Create(TComponent* owner) override;

  TWinControl* Associate() const { return associate_; }
  void SetAssociate(TWinControl* v);
  TUDAlignButton AlignButton() const { return alignButton_; }
  void SetAlignButton(TUDAlignButton v);
  bool ArrowKeys() const { return arrowKeys_; }
  void SetArrowKeys(bool v) { arrowKeys_ = v; }
  int Min() const { return min_; }
  void SetMin(int v);
  int Max() const { return max_; }
  void SetMax(int v);
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v; }
  // Kept within Min..Max; the associate shows it.
  int Position() const { return position_; }
  void SetPosition(int v);
  TUDOrientation Orientation() const { return orientation_; }
  void SetOrientation(TUDOrientation v);
  bool Thousands() const { return thousands_; }
  void SetThousands(bool v);
  // Past Max counts on from Min, and back.
  bool Wrap() const { return wrap_; }
  void SetWrap(bool v) { wrap_ = v; }

  // A step as a press on a button: OnChanging may refuse it, then OnClick.
  void Step(TUDBtnType button);

  // A press on the upper (right) half counts up, on the other down.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  // Up and Down (Left and Right across) on the focused associate step.
  bool DialogKey(Word key, TShiftState shift) override;

  TUDClickEvent OnClick;
  TUDChangingEvent OnChanging;

 protected:
  void PaintSelf(TCanvas* canvas) override;
  bool PaintsWholeBounds() const override { return true; }
  void Notification(TComponent* component, TOperation operation) override;
  void BoundsChanged(const TRect& old) override;

 private:
  std::string PositionText() const;
  void UpdateAssociate();
  // Where the buttons go beside the associate.
  void PlaceBesideAssociate();

  TWinControl* associate_ = nullptr;
  TUDAlignButton alignButton_ = udRight;
  bool arrowKeys_ = true;
  int min_ = 0, max_ = 100, increment_ = 1, position_ = 0;
  TUDOrientation orientation_ = udVertical;
  bool thousands_ = true;
  bool wrap_ = false;
  int pressed_ = -1;  // the button held down: btNext, btPrev, or -1
};

// ---------------------------------------------------------------------------
// Date-time pickers

using TDate = TDateTime;
using TTime = TDateTime;
DECLARE_TYPEINFO(TDate)
DECLARE_TYPEINFO(TTime)

enum TDateTimeKind : std::uint8_t { dtkDate, dtkTime };
DECLARE_TYPEINFO(TDateTimeKind)
enum TDTDateMode : std::uint8_t { dmComboBox, dmUpDown };
DECLARE_TYPEINFO(TDTDateMode)
enum TDTDateFormat : std::uint8_t { dfShort, dfLong };
DECLARE_TYPEINFO(TDTDateFormat)
enum TDTCalAlignment : std::uint8_t { dtaLeft, dtaRight };
DECLARE_TYPEINFO(TDTCalAlignment)

// Days since 30 December 1899, as the platform counts them, to and from a
// calendar date; the fraction is the time of day.
TDateTime EncodeDate(int year, int month, int day);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
TDateTime EncodeTime(int hour, int minute, int second);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second);

// A date or a time shown as fields in an edit box: Left and Right choose
// the field, Up and Down count it, digits type it.
class TDateTimePicker : public TWinControl {
  DECLARE_CLASS(TDateTimePicker, TWinControl)
 public:
  void Create(TComponent* owner) override;

  // The whole value; Date and Time are its day and its time of day.
  TDateTime DateTime() const { return value_; }
  void SetDateTime(TDateTime v);
  TDate Date() const;
  void SetDate(TDate v);
  TTime Time() const;
  void SetTime(TTime v);
  TDateTimeKind Kind() const { return kind_; }
  void SetKind(TDateTimeKind v);
  TDTDateMode DateMode() const { return dateMode_; }
  void SetDateMode(TDTDateMode v);
  TDTDateFormat DateFormat() const { return dateFormat_; }
  void SetDateFormat(TDTDateFormat v);
  TDTCalAlignment CalAlignment() const { return calAlignment_; }
  void SetCalAlignment(TDTCalAlignment v) { calAlignment_ = v; }
  // 0: no limit.
  TDate MinDate() const { return minDate_; }
  void SetMinDate(TDate v);
  TDate MaxDate() const { return maxDate_; }
  void SetMaxDate(TDate v);
  bool ShowCheckbox() const { return showCheckbox_; }
  void SetShowCheckbox(bool v);
  bool Checked() const { return checked_; }
  void SetChecked(bool v);
  bool ParseInput() const { return parseInput_; }
  void SetParseInput(bool v) { parseInput_ = v; }
  const std::string& Format() const { return format_; }
  void SetFormat(const std::string& v);

  // What the box shows, field by field.
  std::string DisplayText() const;
  int FocusedField() const { return field_; }

  // Inside the sunken edge.
  TRect GetClientRect() const override;
  TPoint ClientOffset() const override;

  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  // A click on a field focuses it; on the spin buttons it counts the field.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

  // A date's calendar of a month, dropped down under the box in a pop-up
  // window: its drop-down button, Alt+Down or F4 drop it (after
  // OnDropDown); the arrows beside the month's name (or Page Up and Down)
  // change the month, the arrow keys move among the days, a click or Enter
  // chooses the day and closes it (then OnCloseUp), Escape closes it.
  bool DroppedDown() const { return dropDown_ != nullptr; }
  void SetDroppedDown(bool v);

  TNotifyEvent OnChange, OnCloseUp, OnDropDown;

 protected:
  void PaintSelf(TCanvas* canvas) override;
  bool PaintsWholeBounds() const override { return true; }
  void DoExit() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  struct TField {
    int Value, Width;  // Width: the digits shown
  };
  std::vector<TField> Fields() const;
  std::vector<std::string> FieldTexts() const;
  // Field i's text, laid out from the box's left, in client pixels.
  TRect FieldRect(int field) const;
  void SetFields(const std::vector<int>& values);
  void StepField(int delta);
  TRect ButtonRect() const;
  TDateTime Clamped(TDateTime v) const;

  TDateTime value_ = 0;
  TDateTimeKind kind_ = dtkDate;
  TDTDateMode dateMode_ = dmComboBox;
  TDTDateFormat dateFormat_ = dfShort;
  TDTCalAlignment calAlignment_ = dtaLeft;
  TDate minDate_ = 0, maxDate_ = 0;
  bool showCheckbox_ = false;
  bool checked_ = true;
  bool parseInput_ = false;
  std::string format_;
  int field_ = 0;
  std::string typed_;  // digits typed into the focused field so far
  TComponent* dropDown_ = nullptr;  // the open calendar's window, followed
};

// ---------------------------------------------------------------------------
// Tool bars

class TToolBar;

enum TToolButtonStyle : std::uint8_t { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
DECLARE_TYPEINFO(TToolButtonStyle)
enum TEdgeBorder : std::uint8_t { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = TSet<TEdgeBorder>;
DECLARE_TYPEINFO(TEdgeBorder)
DECLARE_TYPEINFO(TEdgeBorders)
enum TEdgeStyle : std::uint8_t { esNone, esRaised, esLowered };
DECLARE_TYPEINFO(TEdgeStyle)

// A button of a tool bar, which places it. A check button stays down when
// clicked; among grouped check buttons side by side one is down at a time.
class TToolButton : public TGraphicControl {
  DECLARE_CLASS(TToolButton, TGraphicControl)
 public:
  void Create(TComponent* owner) override;
  void SetParent(TWinControl* parent) override;

  TToolBar* ToolBar() const;
  TToolButtonStyle Style() const { return style_; }
  void SetStyle(TToolButtonStyle v);
  bool Down() const { return down_; }
  void SetDown(bool v);
  bool IsDownStored() const { return IsOwnValue(down_, &TActionValues::Checked); }
  bool Grouped() const { return grouped_; }
  void SetGrouped(bool v) { grouped_ = v; }
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool v) { allowAllUp_ = v; }
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TImageIndex ImageIndex() const { return imageIndex_; }
  void SetImageIndex(TImageIndex v);
  bool IsImageIndexStored() const { return IsOwnValue(imageIndex_, &TActionValues::ImageIndex); }
  bool Indeterminate() const { return indeterminate_; }
  void SetIndeterminate(bool v);
  bool Marked() const { return marked_; }
  void SetMarked(bool v);
  bool Wrap() const { return wrap_; }
  void SetWrap(bool v);
  TPopupMenu* DropdownMenu() const { return dropdownMenu_; }
  void SetDropdownMenu(TPopupMenu* v) { SetFollowedComponent(this, dropdownMenu_, v); }
  bool IsSeparator() const { return style_ == tbsSeparator || style_ == tbsDivider; }
  // A separator's width is its own; a button's is the bar's.
  bool IsWidthStored() const { return IsSeparator(); }
  bool IsHeightStored() const { return false; }

  // A check button toggles (within its group) before OnClick.
  void Click() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  void Paint() override;
  void TextChanged() override;
  void Notification(TComponent* component, TOperation operation) override;
  void ActionChange(const TActionChange& change) override;  // and Checked as Down, ImageIndex

 private:
  // The grouped check buttons side by side with this one, itself among them.
  std::vector<TToolButton*> Group() const;
  // Its bar places the buttons again (without one, it repaints).
  void Rearrange();

  TToolButtonStyle style_ = tbsButton;
  bool down_ = false;
  bool grouped_ = false;
  bool allowAllUp_ = false;
  bool autoSize_ = false;
  TImageIndex imageIndex_ = -1;
  bool indeterminate_ = false;
  bool marked_ = false;
  bool wrap_ = false;
  bool pressed_ = false;
  TPopupMenu* dropdownMenu_ = nullptr;
};

// A row of tool buttons (and other controls) along the top of a form.
class TToolBar : public TWinControl {
  DECLARE_CLASS(TToolBar, TWinControl)
 public:
  void Create(TComponent* owner) override;

  int ButtonCount() const;
  TToolButton* Buttons(int index) const;  // raises EListError outside 0..ButtonCount-1
  int ButtonWidth() const { return buttonWidth_; }
  void SetButtonWidth(int v);
  int ButtonHeight() const { return buttonHeight_; }
  void SetButtonHeight(int v);
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool v);
  bool List() const { return list_; }
  void SetList(bool v);
  bool Wrapable() const { return wrapable_; }
  void SetWrapable(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  int Indent() const { return indent_; }
  void SetIndent(int v);
  TEdgeBorders EdgeBorders() const { return edgeBorders_; }
  void SetEdgeBorders(TEdgeBorders v);
  TEdgeStyle EdgeInner() const { return edgeInner_; }
  void SetEdgeInner(TEdgeStyle v);
  TEdgeStyle EdgeOuter() const { return edgeOuter_; }
  void SetEdgeOuter(TEdgeStyle v);
  TBorderWidth BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(TBorderWidth v);
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* v);
  TCustomImageList* DisabledImages() const { return disabledImages_; }
  void SetDisabledImages(TCustomImageList* v);
  TCustomImageList* HotImages() const { return hotImages_; }
  void SetHotImages(TCustomImageList* v);

  TRect GetClientRect() const override;
  TPoint ClientOffset() const override;
  // Places the buttons (and other controls) in rows, in child order.
  void ArrangeButtons();
  bool IsAlignStored() const { return Align() != alTop; }

 protected:
  void PaintSelf(TCanvas* canvas) override;
  void AlignControls(TControl* control, TRect& rect) override;
  void Notification(TComponent* component, TOperation operation) override;
  void FontChanged() override;

 private:
  friend class TToolButton;
  int EdgeExtent(TEdgeBorder side) const;
  TSize ButtonSize(const TToolButton* button) const;
  void Changed();

  int buttonWidth_ = 23, buttonHeight_ = 22;
  bool flat_ = false;
  bool showCaptions_ = false;
  bool list_ = false;
  bool wrapable_ = true;
  bool transparent_ = false;
  bool autoSize_ = false;
  int indent_ = 0;
  TEdgeBorders edgeBorders_{ebTop};
  TEdgeStyle edgeInner_ = esRaised, edgeOuter_ = esLowered;
  TBorderWidth borderWidth_ = 0;
  TCustomImageList* images_ = nullptr;
  TCustomImageList* disabledImages_ = nullptr;
  TCustomImageList* hotImages_ = nullptr;
  bool arranging_ = false;
};

// ---------------------------------------------------------------------------
// List views

class TCustomListView;

enum TViewStyle : std::uint8_t { vsIcon, vsSmallIcon, vsList, vsReport };
DECLARE_TYPEINFO(TViewStyle)
enum TSortType : std::uint8_t { stNone, stData, stText, stBoth };
DECLARE_TYPEINFO(TSortType)

// A column of a list view's report.
class TListColumn : public TControlItem {
  DECLARE_CLASS(TListColumn, TControlItem)
 public:
  void Assign(TPersistent* source) override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  int Width() const { return width_; }
  void SetWidth(int v);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TImageIndex ImageIndex() const { return imageIndex_; }
  void SetImageIndex(TImageIndex v);
  int MinWidth() const { return minWidth_; }
  void SetMinWidth(int v);
  int MaxWidth() const { return maxWidth_; }
  void SetMaxWidth(int v);
  int Tag() const { return tag_; }
  void SetTag(int v) { tag_ = v; }

 private:
  std::string caption_;
  int width_ = 50;
  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = false;
  TImageIndex imageIndex_ = -1;
  int minWidth_ = 0, maxWidth_ = 0;
  int tag_ = 0;
};

class TListColumns : public TControlItems {
  DECLARE_CLASS(TListColumns, TControlItems)
 public:
  TListColumns() = default;
  explicit TListColumns(TCustomListView* owner);
  TListColumn* Add() { return static_cast<TListColumn*>(TCollection::Add()); }
  TListColumn* Items(int index) const { return static_cast<TListColumn*>(TCollection::Items(index)); }

 protected:
  // The view keeps what it has scrolled across within the columns.
  void Update(TCollectionItem* item) override;
};

// One row of a list view: its caption and the texts of the further columns.
class TListItem : public TControlItem {
  DECLARE_CLASS(TListItem, TControlItem)
 public:
  void Create(TCollection* collection) override;
  void Destroy() override;
  void Assign(TPersistent* source) override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& v);
  TStrings* SubItems() const { return subItems_.get(); }
  void SetSubItems(TStrings* v);
  TImageIndex ImageIndex() const { return imageIndex_; }
  void SetImageIndex(TImageIndex v);
  int StateIndex() const { return stateIndex_; }
  void SetStateIndex(int v);
  void* Data() const { return data_; }
  void SetData(void* v) { data_ = v; }

  TCustomListView* ListView() const;
  bool Selected() const;
  void SetSelected(bool v);

 private:
  void SubItemsChange(TObject* sender);

  std::string caption_;
  Owned<TStringList> subItems_;
  TImageIndex imageIndex_ = -1;
  int stateIndex_ = -1;
  void* data_ = nullptr;
};

class TListItems : public TControlItems {
  DECLARE_CLASS(TListItems, TControlItems)
 public:
  TListItems() = default;
  explicit TListItems(TCustomListView* owner);
  TListItem* Add() { return static_cast<TListItem*>(TCollection::Add()); }
  TListItem* Items(int index) const { return static_cast<TListItem*>(TCollection::Items(index)); }
  TCustomListView* Owner() const;

 protected:
  friend class TCustomListView;
  // The view keeps its selection within the items.
  void Update(TCollectionItem* item) override;
};

enum TItemChange : std::uint8_t { ctText, ctImage, ctState };
DECLARE_TYPEINFO(TItemChange)
using TLVChangeEvent = TEvent<TObject* /*Sender*/, TListItem* /*Item*/, TItemChange /*Change*/>;
DECLARE_TYPEINFO(TLVChangeEvent)
using TLVSelectItemEvent = TEvent<TObject* /*Sender*/, TListItem* /*Item*/, bool /*Selected*/>;
using TLVColumnClickEvent = TEvent<TObject* /*Sender*/, TListColumn* /*Column*/>;
DECLARE_TYPEINFO(TLVSelectItemEvent)
DECLARE_TYPEINFO(TLVColumnClickEvent)

// Items as icons over their captions (vsIcon), small images beside them
// in lines across (vsSmallIcon) or in columns downwards (vsList), or in
// rows, with a header of columns, each item's caption in the first and
// its sub-items in the rest (vsReport).
class TCustomListView : public TWinControl {
  DECLARE_CLASS(TCustomListView, TWinControl)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  TListColumns* Columns() const { return columns_.get(); }
  void SetColumns(TListColumns* v) { columns_->Assign(v); }
  TListItems* Items() const { return items_.get(); }
  void SetItems(TListItems* v) { items_->Assign(v); }

  // One selected item at a time: choosing another raises OnSelectItem for
  // the one left (false), then for the one chosen (true).
  TListItem* Selected() const;
  void SetSelected(TListItem* item);
  int ItemIndex() const { return selected_; }
  void SetItemIndex(int v);
  // The first item shown, at the start of the first line shown (a row; a
  // column of the list); kept within what there is to show. A scroll bar
  // shows once the lines do not fit (across for the list), and in the
  // report a horizontal one once the columns do not.
  int TopIndex() const;
  void ScrollTo(int index);  // the line that holds `index` first
  int VisibleRowCount() const;  // whole lines the client area holds (below the header)
  int LeftOffset() const { return leftOffset_; }  // the report's pixels scrolled across
  TListItem* GetItemAt(int x, int y) const;  // client coordinates; null off the items
  TRect ItemRect(int index, bool captionOnly) const;
  int RowHeight() const;
  int HeaderHeight() const;  // 0 outside report style or without column headers

  TViewStyle ViewStyle() const { return viewStyle_; }
  void SetViewStyle(TViewStyle v);
  bool RowSelect() const { return rowSelect_; }
  void SetRowSelect(bool v);
  bool GridLines() const { return gridLines_; }
  void SetGridLines(bool v);
  bool ShowColumnHeaders() const { return showColumnHeaders_; }
  void SetShowColumnHeaders(bool v);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool v);
  bool ColumnClick() const { return columnClick_; }
  void SetColumnClick(bool v) { columnClick_ = v; }
  bool Checkboxes() const { return checkboxes_; }
  void SetCheckboxes(bool v);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool v) { multiSelect_ = v; }
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; }
  bool HotTrack() const { return hotTrack_; }
  void SetHotTrack(bool v) { hotTrack_ = v; }
  bool FlatScrollBars() const { return flatScrollBars_; }
  void SetFlatScrollBars(bool v) { flatScrollBars_ = v; }
  bool FullDrag() const { return fullDrag_; }
  void SetFullDrag(bool v) { fullDrag_ = v; }
  bool OwnerData() const { return ownerData_; }
  void SetOwnerData(bool v) { ownerData_ = v; }
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool v) { ownerDraw_ = v; }
  bool ShowWorkAreas() const { return showWorkAreas_; }
  void SetShowWorkAreas(bool v) { showWorkAreas_ = v; }
  int AllocBy() const { return allocBy_; }
  void SetAllocBy(int v) { allocBy_ = v; }
  int HoverTime() const { return hoverTime_; }
  void SetHoverTime(int v) { hoverTime_ = v; }
  TSortType SortType() const { return sortType_; }
  void SetSortType(TSortType v) { sortType_ = v; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  TBorderWidth BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(TBorderWidth v);
  TCustomImageList* LargeImages() const { return largeImages_; }
  void SetLargeImages(TCustomImageList* v);
  TCustomImageList* SmallImages() const { return smallImages_; }
  void SetSmallImages(TCustomImageList* v);
  TCustomImageList* StateImages() const { return stateImages_; }
  void SetStateImages(TCustomImageList* v);

  TRect GetClientRect() const override;
  TPoint ClientOffset() const override;

  // Up and Down move the selection a row, Left and Right a column (not in
  // the report), Page Up and Page Down a page, Home and End to the first
  // and last item.
  void KeyDown(Word& key, TShiftState shift) override;
  // A left click selects the item under the mouse (a click on a column's
  // header raises OnColumnClick); on the scroll bar it scrolls, as the
  // wheel does.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;

  TLVChangeEvent OnChange;  // an item's selection changed (ctState)
  TLVSelectItemEvent OnSelectItem;
  TLVColumnClickEvent OnColumnClick;

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintSelf(TCanvas* canvas) override;
  void FontChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TListItems;
  friend class TListColumns;
  // Cells of one size in lines of PerLine; Down: the lines are columns.
  struct TLayout {
    int CellWidth, CellHeight, PerLine;
    bool Down;
  };
  void ItemsChanged();
  int BorderExtent() const;
  TRect InnerRect() const;  // inside the border, in the control's coordinates
  void ShownBars(bool& horz, bool& vert) const;
  TWindowScrollBars& SyncedBars() const;
  TPoint OwnPoint(int x, int y) const { return TPoint{x + BorderExtent(), y + BorderExtent()}; }
  TLayout LayoutIn(int width, int height) const;
  TLayout Layout() const;  // in the client area
  int LineCount() const;
  int ImageRoom() const;  // an icon's height; a small image's width with its gap
  int CaptionWidth(int index) const;  // with its padding
  int WidestCaption() const;
  TPoint CellOrigin(int index, const TLayout& layout) const;  // client coordinates
  std::pair<int, int> ShownItems() const;  // first, past the last
  void ScrollToLine(int line);
  void ScrollAcross(int offset);
  std::string CellText(const TListItem* item, int column) const;
  void PaintHeader(TCanvas* canvas);
  void PaintItem(TCanvas* canvas, int index);
  void PaintImageAndCaption(TCanvas* canvas, int index, bool inked);
  // Across the report: where column `column` starts, and where it shows.
  int ColumnLeft(int column) const;
  int ColumnX(int column) const;

  Owned<TListColumns> columns_;
  Owned<TListItems> items_;
  int selected_ = -1;
  int topLine_ = 0;
  int leftOffset_ = 0;
  mutable TWindowScrollBars bars_;
  mutable int rowHeight_ = 0;  // measured from the font when first needed
  // The widest caption with its padding, measured when first needed since
  // the items or the font changed; -1 until then.
  mutable int widestCaption_ = -1;
  TViewStyle viewStyle_ = vsIcon;
  bool rowSelect_ = false;
  bool gridLines_ = false;
  bool showColumnHeaders_ = true;
  bool hideSelection_ = true;
  bool columnClick_ = true;
  bool checkboxes_ = false;
  bool multiSelect_ = false;
  bool readOnly_ = false;
  bool hotTrack_ = false;
  bool flatScrollBars_ = false;
  bool fullDrag_ = false;
  bool ownerData_ = false;
  bool ownerDraw_ = false;
  bool showWorkAreas_ = false;
  int allocBy_ = 0;
  int hoverTime_ = -1;
  TSortType sortType_ = stNone;
  TBorderStyle borderStyle_ = bsSingle;
  TBorderWidth borderWidth_ = 0;
  TCustomImageList* largeImages_ = nullptr;
  TCustomImageList* smallImages_ = nullptr;
  TCustomImageList* stateImages_ = nullptr;
};

class TListView : public TCustomListView {
  DECLARE_CLASS(TListView, TCustomListView)
};
