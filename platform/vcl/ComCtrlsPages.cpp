// Page controls and their tab sheets.
#include <algorithm>

#include "ComCtrls.h"
#include "ComCtrlsInternal.h"
#include "Messages.h"
#include "RTLConsts.h"

// Implements a tabbed container and its sheets: the container keeps an ordered list of sheets,
// shows one of them and draws a tab for each sheet whose tab is visible. A sheet joins or leaves
// through its own SetParent, which calls InsertPage or RemovePage, so the list and the sheet's
// back pointer change together. Clicks and keys go through ChooseTab, which asks OnChanging and
// reports OnChange, while code that sets the active page directly raises neither. Geometry starts
// in TabPlaces, from which the tab rectangles, the frame and the sheets' area follow, and painting
// and hit testing share it. Page indexes count all sheets, tab indexes just those with a visible
// tab, and the two must not be mixed.
DEFINE_ENUM_TYPEINFO(TTabPosition, "tpTop", "tpBottom", "tpLeft", "tpRight")
DEFINE_ENUM_TYPEINFO(TTabStyle, "tsTabs", "tsButtons", "tsFlatButtons")
DEFINE_SIMPLE_TYPEINFO(TTabChangingEvent, tkMethod)

// ---------------------------------------------------------------------------
// TTabSheet

struct TTabSheet::Published {
  using S = TTabSheet;
  // PageIndex is marked as not stored because the order of the sheets already carries it:
  // GetChildren hands them out in page order. Visible is likewise left out, since it follows from
  // which page is active.
  static constexpr TPropInfo Properties[] = {
      // The page control places its sheets and shows one of them.
      OrdProperty<&TControl::Left, &TControl::SetLeft, &S::NotStored>("Left", TypeInfo(Integer), NoDefault, "False"),
      OrdProperty<&TControl::Top, &TControl::SetTop, &S::NotStored>("Top", TypeInfo(Integer), NoDefault, "False"),
      OrdProperty<&TControl::Width, &TControl::SetWidth, &S::NotStored>("Width", TypeInfo(Integer), NoDefault,
                                                                         "False"),
      OrdProperty<&TControl::Height, &TControl::SetHeight, &S::NotStored>("Height", TypeInfo(Integer), NoDefault,
                                                                           "False"),
      OrdProperty<&S::BorderWidth, &S::SetBorderWidth>("BorderWidth", TypeInfo(TBorderWidth), 0),
      Publish::Caption(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
#if KALBRIN_FLAVOUR == 100
      OrdProperty<&S::Highlighted, &S::SetHighlighted>("Highlighted", TypeInfo(Boolean), false),
#endif
      OrdProperty<&S::ImageIndex, &S::SetImageIndex>("ImageIndex", TypeInfo(TImageIndex), 0),
      Publish::Constraints(),
      OrdProperty<&S::PageIndex, &S::SetPageIndex, &S::NotStored>("PageIndex", TypeInfo(Integer), NoDefault, "False"),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      OrdProperty<&S::TabVisible, &S::SetTabVisible>("TabVisible", TypeInfo(Boolean), true),
      OrdProperty<&TControl::Visible, &TControl::SetVisible, &S::NotStored>("Visible", TypeInfo(Boolean), true,
                                                                             "False"),
      Publish::OnContextPopup(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      EventProperty<&S::OnHide>("OnHide", TypeInfo(TNotifyEvent)),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnResize(),
      EventProperty<&S::OnShow>("OnShow", TypeInfo(TNotifyEvent)),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TTabSheet, "ComCtrls")

void TTabSheet::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(Left(), Top(), 185, 41);
  // Hidden until its page control shows it.
  SetVisible(false);
}

void TTabSheet::Destroy() {
  // Leaves the page control while this object is still whole, because RemovePage searches for the
  // sheet, writes its back pointer and may activate a neighbour.
  if (pageControl_) pageControl_->RemovePage(this);
  inherited::Destroy();
}

// The old control lets go before the parent changes and the new one takes the sheet after it, so
// InsertPage works on a sheet that already has its new parent. Setting the same page control again
// does neither, which keeps a sheet from being listed twice. A null parent just removes it.
void TTabSheet::SetParent(TWinControl* parent) {
  if (pageControl_ && parent != pageControl_) pageControl_->RemovePage(this);
  inherited::SetParent(parent);
  if (auto* pages = DynCast<TPageControl>(parent); pages && pageControl_ != pages) pages->InsertPage(this);
}

void TTabSheet::SetPageControl(TPageControl* v) { SetParent(v); }

// Position among all sheets, hidden tabs included, or -1 without a page control. The search relies
// on the rule that a set pageControl_ means the sheet is in that control's pages_.
int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  return int(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int v) {
  if (pageControl_) pageControl_->MovePage(this, v);
}

// Position among the visible tabs, or -1 when this sheet has none. With sheets A, B and C where
// B's tab is hidden, C has page index 2 but tab index 1.
int TTabSheet::TabIndex() const {
  if (!pageControl_ || !tabVisible_) return -1;
  const std::vector<TTabSheet*> tabs = pageControl_->ShownTabs();
  return int(std::find(tabs.begin(), tabs.end(), this) - tabs.begin());
}

void TTabSheet::SetTabVisible(bool v) {
  tabVisible_ = v;
  if (pageControl_) pageControl_->Invalidate();
}

void TTabSheet::SetImageIndex(TImageIndex v) {
  imageIndex_ = v;
  if (pageControl_) pageControl_->Invalidate();
}

// Negative widths become 0, since AdjustClientRect would otherwise grow the client area beyond the
// sheet. The realign moves the children to the changed area.
void TTabSheet::SetBorderWidth(TBorderWidth v) {
  borderWidth_ = std::max(0, v);
  Realign();
  Invalidate();
}

#if KALBRIN_FLAVOUR == 100
void TTabSheet::SetHighlighted(bool v) {
  highlighted_ = v;
  if (pageControl_) pageControl_->Invalidate();
}
#endif

void TTabSheet::AdjustClientRect(TRect& rect) const {
  inherited::AdjustClientRect(rect);
  InflateRect(rect, -borderWidth_, -borderWidth_);
}

// Raises OnShow or OnHide after the state has changed. Nothing is raised while loading or
// destroying, when handlers could meet half-built or half-gone components.
void TTabSheet::VisibleChanged() {
  inherited::VisibleChanged();
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying)) return;
  TNotifyEvent& event = Visible() ? OnShow : OnHide;
  if (event.Assigned()) event(this);
}

// ---------------------------------------------------------------------------
// TPageControl

struct TPageControl::Published {
  using P = TPageControl;
  // The default given for TabStop is true because Create sets it to true. A default here has to
  // agree with the value after construction, or a property left out when saving comes back
  // different.
  static constexpr TPropInfo Properties[] = {
      ClassProperty<&P::ActivePage, &P::SetActivePage>("ActivePage", &TTabSheet_ClassTypeInfo),
      Publish::Align(),
      Publish::Anchors(),
      Publish::BiDiMode(),
      Publish::Constraints(),
      Publish::DockSite(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
      OrdProperty<&P::HotTrack, &P::SetHotTrack>("HotTrack", TypeInfo(Boolean), false),
      ClassProperty<&P::Images, &P::SetImages>("Images", &TCustomImageList_ClassTypeInfo),
      OrdProperty<&P::MultiLine, &P::SetMultiLine>("MultiLine", TypeInfo(Boolean), false),
      OrdProperty<&P::OwnerDraw, &P::SetOwnerDraw>("OwnerDraw", TypeInfo(Boolean), false),
      Publish::ParentBiDiMode(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&P::RaggedRight, &P::SetRaggedRight>("RaggedRight", TypeInfo(Boolean), false),
      OrdProperty<&P::ScrollOpposite, &P::SetScrollOpposite>("ScrollOpposite", TypeInfo(Boolean), false),
      Publish::ShowHint(),
      OrdProperty<&P::Style, &P::SetStyle>("Style", TypeInfo(TTabStyle), tsTabs),
      OrdProperty<&P::TabHeight, &P::SetTabHeight>("TabHeight", TypeInfo(Integer), 0),
      Publish::TabOrder(),
      OrdProperty<&P::TabPosition, &P::SetTabPosition>("TabPosition", TypeInfo(TTabPosition), tpTop),
      Publish::TabStop(true),
      OrdProperty<&P::TabWidth, &P::SetTabWidth>("TabWidth", TypeInfo(Integer), 0),
      Publish::Visible(),
      EventProperty<&P::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
      EventProperty<&P::OnChanging>("OnChanging", TypeInfo(TTabChangingEvent)),
      Publish::OnContextPopup(),
      Publish::OnDockDrop(),
      Publish::OnDockOver(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnGetSiteInfo(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnResize(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
      Publish::OnUnDock(),
  };
};
DEFINE_CLASS(TPageControl, "ComCtrls")

void TPageControl::Create(TComponent* owner) {
  inherited::Create(owner);
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), 289, 193);
  SetTabStop(true);
}

// Clearing the back pointers first keeps the sheets' own Destroy and SetParent from calling
// RemovePage on a control that is being torn down, which would activate one neighbour after
// another.
void TPageControl::Destroy() {
  // The sheets go with their parent; they are no longer pages by then.
  for (TTabSheet* page : pages_) page->pageControl_ = nullptr;
  pages_.clear();
  activePage_ = nullptr;
  SetImages(nullptr);
  inherited::Destroy();
}

// Throws EListError for an index outside 0 to PageCount() - 1, unlike SetActivePageIndex, which
// takes such an index to mean no page.
TTabSheet* TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount()) throw EListError(Format(LoadResString(&SListIndexError), {index}));
  return pages_[std::size_t(index)];
}

// The back pointer has to be set before SetActivePage, which ignores a page whose PageControl() is
// not this control. The first sheet added becomes active; later ones stay as they are, which after
// Create means hidden.
void TPageControl::InsertPage(TTabSheet* page) {
  pages_.push_back(page);
  page->pageControl_ = this;
  page->SetBoundsRect(DisplayRect());
  if (!activePage_) SetActivePage(page);
  Invalidate();
}

void TPageControl::RemovePage(TTabSheet* page) {
  // The successor is looked up before the erase, while the page's position is still known. Outside
  // the designer it needs a visible tab. The search wraps, so it can come back to the page itself,
  // which means there is no other candidate.
  TTabSheet* next = FindNextPage(page, true, !ComponentState().Contains(csDesigning));
  if (next == page) next = nullptr;
  std::erase(pages_, page);
  page->pageControl_ = nullptr;
  if (activePage_ == page) {
    // Cleared first so that SetActivePage sees no old page and does not hide or take the focus
    // from the sheet that is leaving. With no successor the call then returns at once, as null is
    // already active.
    activePage_ = nullptr;
    SetActivePage(next);
  }
  Invalidate();
}

// The index counts positions after the page has been taken out. With three pages, moving the first
// to index 5 leaves two, clamps 5 to 2 and puts the page last; a negative index puts it first. The
// active page is held by pointer, so it stays active.
void TPageControl::MovePage(TTabSheet* page, int index) {
  std::erase(pages_, page);
  pages_.insert(pages_.begin() + std::clamp(index, 0, PageCount()), page);
  Invalidate();
}

// Switches pages without raising OnChanging or OnChange. A page of another control and the page
// already active are ignored; null leaves no page showing.
void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->PageControl() != this) return;
  if (page == activePage_) return;
  TTabSheet* old = activePage_;
  // Set before any visibility changes, so OnShow and OnHide handlers already read the new active
  // page. The new sheet is placed and shown before the old one is hidden, hence OnShow comes
  // before OnHide.
  activePage_ = page;
  if (page) {
    page->SetBoundsRect(DisplayRect());
    page->SetVisible(true);
  }
  if (old) {
    // The focus does not stay on a page that goes out of sight.
    if (IsControlWithin(FocusedControl(), old) && CanFocus()) SetFocus();
    old->SetVisible(false);
  }
  Invalidate();
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

// An index out of range deactivates the current page, whereas SetTabIndex ignores one.
void TPageControl::SetActivePageIndex(int v) {
  SetActivePage(v >= 0 && v < PageCount() ? pages_[std::size_t(v)] : nullptr);
}

// Builds the list that tab indexes refer to, in page order. It is a fresh copy, so an index or
// list kept across a change of pages or of TabVisible may no longer match.
std::vector<TTabSheet*> TPageControl::ShownTabs() const {
  std::vector<TTabSheet*> tabs;
  for (TTabSheet* page : pages_)
    if (page->TabVisible()) tabs.push_back(page);
  return tabs;
}

int TPageControl::TabIndex() const { return activePage_ ? activePage_->TabIndex() : -1; }

void TPageControl::SetTabIndex(int v) {
  const std::vector<TTabSheet*> tabs = ShownTabs();
  if (v >= 0 && v < int(tabs.size())) SetActivePage(tabs[std::size_t(v)]);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const {
  const int count = PageCount();
  if (count == 0) return nullptr;
  auto at = std::find(pages_.begin(), pages_.end(), current);
  // A page that is not listed, null included, gets a start that makes the first step land on an
  // end of the list: with four pages, forwards starts at 3 and tries 0, backwards starts at 0 and
  // tries 3.
  int start = at != pages_.end() ? int(at - pages_.begin()) : goForward ? count - 1 : 0;
  int i = start;
  // The start is tried last, after a full round, so the result can be the current page itself.
  // Null means that no page passed the test. Adding count before the modulo keeps the backward
  // step from going negative.
  do {
    i = goForward ? (i + 1) % count : (i + count - 1) % count;
    TTabSheet* page = pages_[std::size_t(i)];
    if (!checkTabVisible || page->TabVisible()) return page;
  } while (i != start);
  return nullptr;
}

// The path for changes made by the user. OnChanging can refuse by clearing its flag, in which case
// nothing has changed yet; OnChange comes once the new page is showing. Choosing the active page
// again raises no event.
void TPageControl::ChooseTab(TTabSheet* page) {
  if (!page || page == activePage_) return;
  if (OnChanging.Assigned()) {
    bool allow = true;
    OnChanging(this, allow);
    if (!allow) return;
  }
  SetActivePage(page);
  if (OnChange.Assigned()) OnChange(this);
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible) {
  ChooseTab(FindNextPage(activePage_, goForward, checkTabVisible));
}

// Geometry: rows of tabs along the side TabPosition names, from its start
// (the left, or the top), the frame of the pages beside them. Each tab's
// place is worked out as if the tabs stood on top, along and across the
// side, and then turned to that side.

int TPageControl::TabRowHeight() const {
  // Zero means the height is measured from the control's font. With a text height of 13 a row is
  // 20 pixels.
  if (tabHeight_ > 0) return tabHeight_;
  TCanvas measure;
  measure.Font()->Assign(Font());
  return measure.TextHeight("Tg") + 7;
}

bool TPageControl::TabsAcross() const { return tabPosition_ == tpTop || tabPosition_ == tpBottom; }

// Gives one place per visible tab, in the order of ShownTabs, so a tab index is also an index into
// the result. Rows are first numbered in filling order and then renumbered as distances from the
// pages.
std::vector<TPageControl::TTabPlace> TPageControl::TabPlaces() const {
  const std::vector<TTabSheet*> tabs = ShownTabs();
  TCanvas measure;
  measure.Font()->Assign(Font());
  const int imageWidth = images_ ? images_->Width() + 3 : 0;
  const int room = (TabsAcross() ? Width() : Height()) - 4;
  std::vector<TTabPlace> places;
  int along = 2, row = 0;
  for (TTabSheet* tab : tabs) {
    const int length = tabWidth_ > 0 ? tabWidth_ : measure.TextWidth(tab->Caption()) + 12 + imageWidth;
    // With MultiLine a tab that would pass the end starts the next row.
    if (multiLine_ && along > 2 && along + length > room) {
      along = 2;
      ++row;
    }
    places.push_back(TTabPlace{along, length, row});
    along += length;
  }
  // The active tab's row stands next to the pages, the others beyond it in turn.
  const int rows = places.empty() ? 1 : places.back().Row + 1;
  const int activeRow = TabIndex() >= 0 ? places[std::size_t(TabIndex())].Row : 0;
  // Rotates the rows so the active one becomes 0. With three rows and row 1 active, rows 0, 1 and
  // 2 become 2, 0 and 1. With no active tab, row 0 stays next to the pages.
  for (TTabPlace& place : places) place.Row = (place.Row - activeRow + rows) % rows;
  return places;
}

// At least 1 even without tabs, so the frame keeps its place when the last tab goes. Renumbering
// merely permutes the rows, so the largest plus one is still their count.
int TPageControl::TabRowCount(const std::vector<TTabPlace>& places) {
  int rows = 1;
  for (const TTabPlace& place : places) rows = std::max(rows, place.Row + 1);
  return rows;
}

int TPageControl::TabRowCount() const { return TabRowCount(TabPlaces()); }

namespace {
// Moves the edge of `r` on `side` by `n` pixels towards its middle.
void MoveEdgeIn(TRect& r, TTabPosition side, int n) {
  switch (side) {
    case tpBottom: r.Bottom -= n; break;
    case tpLeft: r.Left += n; break;
    case tpRight: r.Right -= n; break;
    default: r.Top += n; break;
  }
}

TTabPosition Opposite(TTabPosition side) {
  switch (side) {
    case tpBottom: return tpTop;
    case tpLeft: return tpRight;
    case tpRight: return tpLeft;
    default: return tpBottom;
  }
}
}  // namespace

// Along and across the tabs' side (across counted inwards from the
// control's edge), turned to that side.
TRect TPageControl::SideRect(int along, int length, int across, int thickness) const {
  switch (tabPosition_) {
    case tpBottom: return TRect{along, Height() - across - thickness, along + length, Height() - across};
    case tpLeft: return TRect{across, along, across + thickness, along + length};
    case tpRight: return TRect{Width() - across - thickness, along, Width() - across, along + length};
    default: return TRect{along, across, along + length, across + thickness};
  }
}

// Gives an empty rectangle for an index without a tab. Row 0 lies innermost: with two rows of 20
// pixels it begins at 2 + 20 = 22 and row 1 at 2, so row 0 ends at 42, where FrameRect begins.
TRect TPageControl::TabRect(int tabIndex) const {
  const std::vector<TTabPlace> places = TabPlaces();
  if (tabIndex < 0 || tabIndex >= int(places.size())) return TRect{};
  const TTabPlace& place = places[std::size_t(tabIndex)];
  const int rows = TabRowCount(places), height = TabRowHeight();
  return SideRect(place.Along, place.Length, 2 + (rows - 1 - place.Row) * height, height);
}

// The frame of the pages: all the control but the tabs' rows.
TRect TPageControl::FrameRect() const {
  TRect frame{0, 0, Width(), Height()};
  MoveEdgeIn(frame, tabPosition_, TabRowCount() * TabRowHeight() + 2);
  return frame;
}

// The sheets' area. With a 289 by 193 control, one 20 pixel row on top and style tsTabs, the frame
// begins at 22 and the result is 4, 24, 285, 189.
TRect TPageControl::DisplayRect() const {
  TRect r = FrameRect();
  const int inset = style_ == tsTabs ? 4 : 0;
  InflateRect(r, -inset, -inset);
  // On the tabs' side the pages begin two pixels inside the frame.
  MoveEdgeIn(r, tabPosition_, 2 - inset);
  // A control too small for its tabs yields an empty area rather than one with its edges crossed.
  return TRect{r.Left, r.Top, std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
}

// Tests x and y, in the control's coordinates, against the same rectangles that painting uses, and
// returns a tab index or -1.
int TPageControl::IndexOfTabAt(int x, int y) const {
  const int count = int(ShownTabs().size());
  for (int i = 0; i < count; ++i) {
    TRect r = TabRect(i);
    if (i == TabIndex()) InflateRect(r, 2, 2);  // the active tab stands out
    if (PtInRect(r, TPoint{x, y})) return i;
  }
  return -1;
}

void TPageControl::AdjustClientRect(TRect& rect) const {
  inherited::AdjustClientRect(rect);
  TRect display = DisplayRect();
  IntersectRect(rect, rect, display);
}

// The sheets all get the same area, hidden ones too, so a sheet is already the right size when it
// is shown. The inherited step then aligns as usual.
void TPageControl::AlignControls(TControl* control, TRect& rect) {
  for (TTabSheet* page : pages_) page->SetBoundsRect(DisplayRect());
  inherited::AlignControls(control, rect);
}

// Walks a copy of the list, so the callback may change the pages. Sheets belonging to another
// owner than root are passed over, and the inherited walk skips sheets so that none is handed out
// twice.
void TPageControl::GetChildren(const TGetChildProc& proc, TComponent* root) {
  // Pages in page order, then whatever else sits on the control.
  for (TTabSheet* page : std::vector<TTabSheet*>(pages_))
    if (page->Owner() == root) proc(page);
  inherited::GetChildren(
      [&](TComponent* child) {
        if (!Is<TTabSheet>(child)) proc(child);
      },
      root);
}

// For a sheet of this control the order is its page index, which matches the order GetChildren
// hands out.
void TPageControl::SetChildOrder(TComponent* child, int order) {
  if (auto* page = DynCast<TTabSheet>(child); page && page->PageControl() == this) page->SetPageIndex(order);
  else inherited::SetChildOrder(child, order);
}

void TPageControl::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // The image list belongs elsewhere and may be freed first; dropping the pointer here keeps
  // TabPlaces and PaintTab from using a dead object.
  if (operation == opRemove && component == images_) {
    images_ = nullptr;
    Invalidate();
  }
}

void TPageControl::SetImages(TCustomImageList* v) {
  SetFollowedComponent(this, images_, v);
  // The width of the images adds to the length of a tab, so with MultiLine a new list can change
  // the number of rows and with it the sheets' area.
  Realign();
  Invalidate();
}

void TPageControl::SetMultiLine(bool v) {
  multiLine_ = v;
  Realign();
  Invalidate();
}

void TPageControl::SetTabPosition(TTabPosition v) {
  tabPosition_ = v;
  Realign();
  Invalidate();
}

void TPageControl::SetStyle(TTabStyle v) {
  style_ = v;
  Realign();
  Invalidate();
}

// Zero or less returns to the height measured from the font. Row height decides where the frame
// begins, so the sheets are realigned.
void TPageControl::SetTabHeight(int v) {
  tabHeight_ = std::max(0, v);
  Realign();
  Invalidate();
}

// Zero or less sizes each tab by its caption and the room for an image.
void TPageControl::SetTabWidth(int v) {
  tabWidth_ = std::max(0, v);
  Invalidate();
}

void TPageControl::FontChanged() {
  inherited::FontChanged();
  // Without a fixed TabHeight the rows follow the font, so the sheets' area moves with it.
  Realign();
}

// Input

void TPageControl::KeyDown(Word& key, TShiftState shift) {
  // The inherited handler comes first and may change the key, which is passed by reference; the
  // switch acts on what it leaves.
  inherited::KeyDown(key, shift);
  switch (key) {
    case VK_LEFT:
    case VK_UP: SelectNextPage(false); break;
    case VK_RIGHT:
    case VK_DOWN: SelectNextPage(true); break;
    default: return;
  }
  // Marks the arrow key as used, even when the page did not change.
  key = 0;
}

// Ctrl+Tab goes forwards and Ctrl+Shift+Tab backwards, from any control inside this one, as long
// as the focus is within it. The key counts as handled even when there is no other page to go to.
bool TPageControl::DialogKey(Word key, TShiftState shift) {
  if (key == VK_TAB && shift.Contains(ssCtrl) && IsControlWithin(FocusedControl(), this)) {
    SelectNextPage(!shift.Contains(ssShift));
    return true;
  }
  return inherited::DialogKey(key, shift);
}

void TPageControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft)
    if (int tab = IndexOfTabAt(x, y); tab >= 0) {
      // The focus moves to the tabs before the page changes, so a refusal in OnChanging still
      // leaves it here.
      if (CanFocus()) SetFocus();
      ChooseTab(ShownTabs()[std::size_t(tab)]);
    }
  inherited::MouseDown(button, shift, x, y);
}

// Painting: the classic raised frame with tabs standing on it, the active
// one larger and open to its page.

namespace {
// A tab's edges but the one open to the pages: the left and top in the
// highlight, the right and bottom in the two shadows, the corners away
// from the pages cut.
void PaintTabEdges(TCanvas* canvas, const TRect& r, TTabPosition side) {
  // Open to the pages: a tab on top is open below, and so on.
  const bool openLeft = side == tpRight, openTop = side == tpBottom, openRight = side == tpLeft,
             openBottom = side == tpTop;
  // Closed ends stop two pixels short, which leaves room for the single corner pixels drawn at the
  // end; the open end runs to the edge. A tab on top therefore has its sides drawn from Top + 2
  // down to Bottom, and no bottom line.
  const int yFrom = r.Top + (openTop ? 0 : 2), yTo = r.Bottom - (openBottom ? 0 : 2);
  const int xFrom = r.Left + (openLeft ? 0 : 2), xTo = r.Right - (openRight ? 0 : 2);
  for (int y = yFrom; y < yTo; ++y) {
    if (!openLeft) canvas->SetPixels(r.Left, y, clBtnHighlight);
    if (!openRight) {
      canvas->SetPixels(r.Right - 2, y, clBtnShadow);
      canvas->SetPixels(r.Right - 1, y, cl3DDkShadow);
    }
  }
  for (int x = xFrom; x < xTo; ++x) {
    if (!openTop) canvas->SetPixels(x, r.Top, clBtnHighlight);
    if (!openBottom) {
      canvas->SetPixels(x, r.Bottom - 2, clBtnShadow);
      canvas->SetPixels(x, r.Bottom - 1, cl3DDkShadow);
    }
  }
  if (!openLeft && !openTop) canvas->SetPixels(r.Left + 1, r.Top + 1, clBtnHighlight);
  if (!openRight && !openTop) canvas->SetPixels(r.Right - 2, r.Top + 1, cl3DDkShadow);
  if (!openLeft && !openBottom) canvas->SetPixels(r.Left + 1, r.Bottom - 2, cl3DDkShadow);
  if (!openRight && !openBottom) canvas->SetPixels(r.Right - 2, r.Bottom - 2, cl3DDkShadow);
}

// A caption along a tab that stands on the left (read upwards) or the
// right (read downwards): laid out across in a bitmap of its own, then
// turned, its ink only.
void PaintTurnedCaption(TCanvas* canvas, const TRect& r, const std::string& caption, TFont* font, bool upwards) {
  TBitmap across;
  // Width and height are swapped: a tab 20 wide and 80 high is laid out in a bitmap 80 by 20.
  across.SetSize(r.Height(), r.Width());
  FillWithColor(across.Canvas(), TRect{0, 0, r.Height(), r.Width()}, clBtnFace);
  across.Canvas()->Font()->Assign(font);
  across.Canvas()->Brush()->SetStyle(bsClear);
  TRect text{0, 0, r.Height(), r.Width()};
  across.Canvas()->TextRect(text, caption, TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
  // PixelColor is compared with the resolved colour, not the system colour constant. Pixels equal
  // to the face are skipped, so what is already painted on the tab stays.
  const TColor face = ColorToRGB(clBtnFace);
  for (int y = 0; y < r.Width(); ++y)
    for (int x = 0; x < r.Height(); ++x)
      if (const TColor ink = across.PixelColor(x, y); ink != face) {
        // Upwards, the start of the text lands at the bottom and its top edge at the left.
        // Downwards, the start lands at the top and the top edge at the right.
        if (upwards) canvas->SetPixels(r.Left + y, r.Bottom - 1 - x, ink);
        else canvas->SetPixels(r.Right - 1 - y, r.Top + x, ink);
      }
}

// The active tab stands two pixels out on its three closed sides and one
// into the frame, over the frame's edge.
TRect ActiveTabRect(TRect r, TTabPosition side) {
  InflateRect(r, 2, 2);
  MoveEdgeIn(r, Opposite(side), 1);
  return r;
}
}  // namespace

// The index must be the page's place in ShownTabs, as it selects the rectangle while the page
// supplies the caption and image.
void TPageControl::PaintTab(TCanvas* canvas, int tabIndex, TTabSheet* page) {
  const bool active = page == activePage_;
  const TRect tab = TabRect(tabIndex);
  TRect r = active ? ActiveTabRect(tab, tabPosition_) : tab;
  if (style_ != tsTabs) {
    // An active button is drawn sunken, with the shadow first and the highlight second. An
    // inactive flat button gets no edges, just its caption and image.
    if (active) Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
    else if (style_ == tsButtons) r = DrawButtonFace(canvas, r);
  } else {
    // The active one's face covers the frame's edge below it too.
    TRect face = tab;
    if (active) InflateRect(face, 2, 2);
    FillWithColor(canvas, face, clBtnFace);
    PaintTabEdges(canvas, r, tabPosition_);
  }
  TRect text = r;
  if (images_ && page->ImageIndex() >= 0) {
    images_->Draw(canvas, text.Left + 6, (text.Top + text.Bottom - images_->Height()) / 2, page->ImageIndex());
    // Takes the same width plus 3 that TabPlaces added to the tab's length, so the caption is
    // centred in what is left.
    text.Left += images_->Width() + 3;
  }
  canvas->Font()->Assign(Font());
  canvas->Brush()->SetStyle(bsClear);
  if (TabsAcross()) canvas->TextRect(text, page->Caption(), TTextFormat{tfCenter, tfVerticalCenter, tfSingleLine});
  else PaintTurnedCaption(canvas, text, page->Caption(), Font(), tabPosition_ == tpLeft);
  if (active && Focused()) {
    TRect focus = r;
    InflateRect(focus, -3, -3);
    canvas->DrawFocusRect(focus);
  }
}

// Background, then frame, then tabs: the active tab has to come after the frame to cover its edge.
// If the active page's tab is hidden, TabIndex gives -1 and no tab is drawn as active.
void TPageControl::PaintSelf(TCanvas* canvas) {
  FillWithColor(canvas, TRect{0, 0, Width(), Height()}, Color());
  if (style_ == tsTabs) DrawButtonFace(canvas, FrameRect());
  const std::vector<TTabSheet*> tabs = ShownTabs();
  // The active tab last, over its neighbours' edges.
  for (int i = 0; i < int(tabs.size()); ++i)
    if (tabs[std::size_t(i)] != activePage_) PaintTab(canvas, i, tabs[std::size_t(i)]);
  if (int active = TabIndex(); active >= 0) PaintTab(canvas, active, activePage_);
}
