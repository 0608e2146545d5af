// List views: columns and items as collections, the report drawn with a
// header, one item selected at a time.
#include <algorithm>

#include "ComCtrls.h"
#include "ComCtrlsInternal.h"
#include "Messages.h"

// Lays out, draws and scrolls a list of items in four view styles from one description, the
// TLayout cell size and count per line that LayoutIn works out. A change in a column or item runs
// through its collection's Update to ItemsChanged, which drops the cached caption width, checks
// the selection and scroll position and repaints. The view holds the selection as an index, and
// items ask it whether they are selected. The scroll bars get their ranges from SyncedBars before
// they are drawn or take input, and report back through OnScroll. Painting and hit tests share
// ItemRect.
DEFINE_ENUM_TYPEINFO(TViewStyle, "vsIcon", "vsSmallIcon", "vsList", "vsReport")
DEFINE_ENUM_TYPEINFO(TSortType, "stNone", "stData", "stText", "stBoth")
DEFINE_ENUM_TYPEINFO(TItemChange, "ctText", "ctImage", "ctState")
DEFINE_SIMPLE_TYPEINFO(TLVChangeEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TLVSelectItemEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TLVColumnClickEvent, tkMethod)

// ---------------------------------------------------------------------------
// TListColumn, TListColumns

struct TListColumn::Published {
  using C = TListColumn;
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&C::Alignment, &C::SetAlignment>("Alignment", TypeInfo(TAlignment), taLeftJustify),
      OrdProperty<&C::AutoSize, &C::SetAutoSize>("AutoSize", TypeInfo(Boolean), false),
      StrProperty<&C::Caption, &C::SetCaption>("Caption", TypeInfo(AnsiString)),
      OrdProperty<&C::ImageIndex, &C::SetImageIndex>("ImageIndex", TypeInfo(TImageIndex), -1),
      OrdProperty<&C::MaxWidth, &C::SetMaxWidth>("MaxWidth", TypeInfo(Integer), 0),
      OrdProperty<&C::MinWidth, &C::SetMinWidth>("MinWidth", TypeInfo(Integer), 0),
      OrdProperty<&C::Tag, &C::SetTag>("Tag", TypeInfo(Integer), 0),
      OrdProperty<&C::Width, &C::SetWidth>("Width", TypeInfo(Integer), 50),
  };
};
DEFINE_CLASS(TListColumn, "ComCtrls")

void TListColumn::Assign(TPersistent* source) {
  auto* column = DynCast<TListColumn>(source);
  // A source of another class is left to the base class to deal with.
  if (!column) return inherited::Assign(source);
  // The fields are copied directly, not through the setters, so a width is never cut by the old
  // limits halfway through and the view hears of one change at the end.
  caption_ = column->caption_;
  width_ = column->width_;
  alignment_ = column->alignment_;
  autoSize_ = column->autoSize_;
  imageIndex_ = column->imageIndex_;
  minWidth_ = column->minWidth_;
  maxWidth_ = column->maxWidth_;
  tag_ = column->tag_;
  Changed(false);
}

void TListColumn::SetCaption(const std::string& v) { SetAndChange(caption_, v); }

// Kept within MinWidth and MaxWidth where they are set.
void TListColumn::SetWidth(int v) {
  // A maximum of 0 means no limit.
  if (maxWidth_ > 0) v = std::min(v, maxWidth_);
  // The minimum is applied last and so wins over a smaller maximum: with limits 60 and 40, a width
  // of 100 becomes 40 and then 60. The 0 keeps the width from going negative.
  width_ = std::max({0, minWidth_, v});
  Changed(false);
}

void TListColumn::SetAlignment(TAlignment v) { SetAndChange(alignment_, v); }

void TListColumn::SetAutoSize(bool v) { SetAndChange(autoSize_, v); }

void TListColumn::SetImageIndex(TImageIndex v) { SetAndChange(imageIndex_, v); }

void TListColumn::SetMinWidth(int v) {
  minWidth_ = std::max(0, v);
  // Applies the new limit to the present width at once; SetWidth also reports the change, even if
  // the width stays.
  SetWidth(width_);
}

void TListColumn::SetMaxWidth(int v) {
  maxWidth_ = std::max(0, v);
  SetWidth(width_);
}

DEFINE_PLAIN_CLASS(TListColumns, "ComCtrls")

TListColumns::TListColumns(TCustomListView* owner) : TControlItems(owner, TListColumn::StaticClass()) {}

void TListColumns::Update(TCollectionItem*) {
  // Columns decide the report's width and so its scroll range, which is why a column change takes
  // the same path as an item change.
  if (auto* view = static_cast<TCustomListView*>(control_)) view->ItemsChanged();
}

// ---------------------------------------------------------------------------
// TListItem, TListItems

struct TListItem::Published {
  using I = TListItem;
  static constexpr TPropInfo Properties[] = {
      StrProperty<&I::Caption, &I::SetCaption>("Caption", TypeInfo(AnsiString)),
      OrdProperty<&I::ImageIndex, &I::SetImageIndex>("ImageIndex", TypeInfo(TImageIndex), -1),
      OrdProperty<&I::StateIndex, &I::SetStateIndex>("StateIndex", TypeInfo(Integer), -1),
      ClassProperty<&I::SubItems, &I::SetSubItems>("SubItems", &TStrings_ClassTypeInfo),
  };
};
DEFINE_CLASS(TListItem, "ComCtrls")

void TListItem::Create(TCollection* collection) {
  // The list of sub-items exists before the base class joins the item to its collection, since
  // from then on the view can ask for its cells. Its change event leads back here, so editing one
  // string updates the view.
  subItems_.reset(new TStringList);
  subItems_->OnChange = MakeEvent<TNotifyEvent, &TListItem::SubItemsChange>(this);
  inherited::Create(collection);
}

void TListItem::Destroy() {
  // The reverse of Create: the item leaves its collection while its sub-items still exist.
  inherited::Destroy();
  subItems_.reset();
}

void TListItem::SubItemsChange(TObject*) { Changed(false); }

void TListItem::Assign(TPersistent* source) {
  auto* item = DynCast<TListItem>(source);
  if (!item) return inherited::Assign(source);
  caption_ = item->caption_;
  imageIndex_ = item->imageIndex_;
  stateIndex_ = item->stateIndex_;
  data_ = item->data_;
  // Copies the strings into this item's own list; the two items do not share one.
  subItems_->Assign(item->subItems_.get());
  Changed(false);
}

void TListItem::SetCaption(const std::string& v) { SetAndChange(caption_, v); }

void TListItem::SetSubItems(TStrings* v) { subItems_->Assign(v); }

void TListItem::SetImageIndex(TImageIndex v) { SetAndChange(imageIndex_, v); }

void TListItem::SetStateIndex(int v) { SetAndChange(stateIndex_, v); }

TCustomListView* TListItem::ListView() const {
  // Gives null for an item that is in no collection or in one of another class, so callers test
  // the result.
  auto* items = DynCast<TListItems>(Collection());
  return items ? items->Owner() : nullptr;
}

bool TListItem::Selected() const {
  TCustomListView* view = ListView();
  // The item stores no flag of its own. The view's index is the one record, so two items can't
  // both count as selected.
  return view && view->Selected() == this;
}

void TListItem::SetSelected(bool v) {
  TCustomListView* view = ListView();
  if (!view) return;
  // Setting false clears the selection only if this item holds it; otherwise it would deselect
  // some other item.
  if (v) view->SetSelected(this);
  else if (Selected()) view->SetSelected(nullptr);
}

DEFINE_PLAIN_CLASS(TListItems, "ComCtrls")

TListItems::TListItems(TCustomListView* owner) : TControlItems(owner, TListItem::StaticClass()) {}

// The cast relies on the constructor, which takes nothing but a list view as the owning control.
TCustomListView* TListItems::Owner() const { return static_cast<TCustomListView*>(control_); }

void TListItems::Update(TCollectionItem*) {
  if (TCustomListView* view = Owner()) view->ItemsChanged();
}

// ---------------------------------------------------------------------------
// TCustomListView

DEFINE_PLAIN_CLASS(TCustomListView, "ComCtrls")

struct TListView::Published {
  using V = TCustomListView;
  // The accessors belong to TCustomListView, which does the work; TListView adds the published
  // list. Color and TabStop repeat the values set in TCustomListView::Create, so change them
  // together.
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      OrdProperty<&V::AllocBy, &V::SetAllocBy>("AllocBy", TypeInfo(Integer), 0),
      Publish::Anchors(),
      Publish::BiDiMode(),
      OrdProperty<&V::BorderStyle, &V::SetBorderStyle>("BorderStyle", TypeInfo(TBorderStyle), bsSingle),
      OrdProperty<&V::BorderWidth, &V::SetBorderWidth>("BorderWidth", TypeInfo(TBorderWidth), 0),
      OrdProperty<&V::Checkboxes, &V::SetCheckboxes>("Checkboxes", TypeInfo(Boolean), false),
      Publish::Color(clWindow),
      ClassProperty<&V::Columns, &V::SetColumns>("Columns", &TListColumns_ClassTypeInfo),
      OrdProperty<&V::ColumnClick, &V::SetColumnClick>("ColumnClick", TypeInfo(Boolean), true),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
      OrdProperty<&V::FlatScrollBars, &V::SetFlatScrollBars>("FlatScrollBars", TypeInfo(Boolean), false),
      OrdProperty<&V::FullDrag, &V::SetFullDrag>("FullDrag", TypeInfo(Boolean), false),
      OrdProperty<&V::GridLines, &V::SetGridLines>("GridLines", TypeInfo(Boolean), false),
      OrdProperty<&V::HideSelection, &V::SetHideSelection>("HideSelection", TypeInfo(Boolean), true),
      OrdProperty<&V::HotTrack, &V::SetHotTrack>("HotTrack", TypeInfo(Boolean), false),
      OrdProperty<&V::HoverTime, &V::SetHoverTime>("HoverTime", TypeInfo(Integer), -1),
      ClassProperty<&V::Items, &V::SetItems>("Items", &TListItems_ClassTypeInfo),
      ClassProperty<&V::LargeImages, &V::SetLargeImages>("LargeImages", &TCustomImageList_ClassTypeInfo),
      OrdProperty<&V::MultiSelect, &V::SetMultiSelect>("MultiSelect", TypeInfo(Boolean), false),
      OrdProperty<&V::OwnerData, &V::SetOwnerData>("OwnerData", TypeInfo(Boolean), false),
      OrdProperty<&V::OwnerDraw, &V::SetOwnerDraw>("OwnerDraw", TypeInfo(Boolean), false),
      OrdProperty<&V::ReadOnly, &V::SetReadOnly>("ReadOnly", TypeInfo(Boolean), false),
      OrdProperty<&V::RowSelect, &V::SetRowSelect>("RowSelect", TypeInfo(Boolean), false),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(false),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&V::ShowColumnHeaders, &V::SetShowColumnHeaders>("ShowColumnHeaders", TypeInfo(Boolean), true),
      OrdProperty<&V::ShowWorkAreas, &V::SetShowWorkAreas>("ShowWorkAreas", TypeInfo(Boolean), false),
      Publish::ShowHint(),
      ClassProperty<&V::SmallImages, &V::SetSmallImages>("SmallImages", &TCustomImageList_ClassTypeInfo),
      OrdProperty<&V::SortType, &V::SetSortType>("SortType", TypeInfo(TSortType), stNone),
      ClassProperty<&V::StateImages, &V::SetStateImages>("StateImages", &TCustomImageList_ClassTypeInfo),
      Publish::TabOrder(),
      Publish::TabStop(true),
      OrdProperty<&V::ViewStyle, &V::SetViewStyle>("ViewStyle", TypeInfo(TViewStyle), vsIcon),
      Publish::Visible(),
      EventProperty<&V::OnChange>("OnChange", TypeInfo(TLVChangeEvent)),
      Publish::OnClick(),
      EventProperty<&V::OnColumnClick>("OnColumnClick", TypeInfo(TLVColumnClickEvent)),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnKeyDown(),
      Publish::OnKeyPress(),
      Publish::OnKeyUp(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnResize(),
      EventProperty<&V::OnSelectItem>("OnSelectItem", TypeInfo(TLVSelectItemEvent)),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TListView, "ComCtrls")

void TCustomListView::Create(TComponent* owner) {
  inherited::Create(owner);
  // Both collections exist before SetBounds, as layout reads them. The base class's Create runs
  // earlier still, which is why ShownBars and ItemsChanged test items_ first.
  columns_.reset(new TListColumns(this));
  items_.reset(new TListItems(this));
  // A report's horizontal bar counts pixels. Any other bar, the list style's horizontal one
  // included, counts lines, so its position goes to ScrollToLine.
  bars_.OnScroll = [this](TScrollBarKind kind, TScrollCode, int position) {
    if (kind == sbHorizontal && viewStyle_ == vsReport) ScrollAcross(position);
    else ScrollToLine(position);
    InvalidateBoundsRect(bars_.BarRect(kind, InnerRect()));  // the arrow let go shows raised again
  };
  SetColor(clWindow);
  SetBounds(Left(), Top(), 250, 150);
  SetTabStop(true);
}

void TCustomListView::Destroy() {
  // The index goes before the items it points into. The items then go before the columns, so a
  // column update during the teardown stops in ItemsChanged at the null items_.
  selected_ = -1;
  items_.reset();
  columns_.reset();
  inherited::Destroy();
}

void TCustomListView::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  params.WinClassName = "SysListView32";
  AddWindowBorderStyle(params, borderStyle_, Ctl3D());
}

// From the control's outer edge to the inner area: the drawn border plus the extra BorderWidth.
// InnerRect, ClientOffset and PaintSelf must all use this same distance.
int TCustomListView::BorderExtent() const { return WindowBorderWidth(borderStyle_, Ctl3D()) + borderWidth_; }

// In the control's own coordinates and still including the scroll bars; the client area is what
// the bars leave of it.
TRect TCustomListView::InnerRect() const {
  TRect r{0, 0, Width(), Height()};
  InflateRect(r, -BorderExtent(), -BorderExtent());
  return r;
}

// Layout: cells of one size in lines. The report's rows are lines of one
// item, icons and small icons fill lines across, the list fills columns
// downwards. Icons stand over their captions; small icons and the list put
// the caption beside the small image.

namespace {
// Icon cells have a fixed width whatever their captions; a longer caption ends in an ellipsis.
constexpr int IconCellWidth = 75;
constexpr int CaptionPadding = 4;  // around a caption's text, as its highlight shows
}  // namespace

int TCustomListView::ImageRoom() const {
  // A height in the icon view, where the image stands above the caption, and a width in the
  // others, where it stands beside it. Without an image list, icons still keep 32 pixels and small
  // images take none.
  if (viewStyle_ == vsIcon) return largeImages_ ? largeImages_->Height() : 32;
  return smallImages_ ? smallImages_->Width() + 2 : 0;
}

// Needs a valid index. The padding is part of the width, so highlight and hit area reach a little
// beyond the letters.
int TCustomListView::CaptionWidth(int index) const {
  TCanvas measure;
  measure.Font()->Assign(Font());
  return measure.TextWidth(items_->Items(index)->Caption()) + CaptionPadding;
}

int TCustomListView::WidestCaption() const {
  // While the items update, a changed caption does not reach the view.
  if (widestCaption_ >= 0 && items_->UpdateCount() == 0) return widestCaption_;
  TCanvas measure;
  measure.Font()->Assign(Font());
  int widest = 0;
  for (int i = 0; i < items_->Count(); ++i)
    widest = std::max(widest, measure.TextWidth(items_->Items(i)->Caption()) + CaptionPadding);
  // Stored even from a const method, as measuring each caption on each layout would be costly in a
  // long list. ItemsChanged and FontChanged set it back to -1.
  return widestCaption_ = widest;
}

TCustomListView::TLayout TCustomListView::LayoutIn(int width, int height) const {
  // A row is one item per line and as wide as all columns together, or as the given width when
  // there are none.
  if (viewStyle_ == vsReport) {
    const int across = columns_->Count() > 0 ? ColumnLeft(columns_->Count()) : width;
    return TLayout{across, RowHeight(), 1, false};
  }
  if (viewStyle_ == vsIcon) {
    TCanvas measure;
    measure.Font()->Assign(Font());
    // Gap, image, gap, caption and margin: with 32 pixel images and text 13 high, 4 + 32 + 4 + 13
    // + 6 = 59.
    const int cellHeight = 4 + ImageRoom() + 4 + measure.TextHeight("Tg") + 6;
    // At least one item per line, however narrow the view, since callers divide by this number. A
    // width of 250 gives 250 / 75 = 3.
    return TLayout{IconCellWidth, cellHeight, std::max(1, width / IconCellWidth), false};
  }
  const int cellWidth = ImageRoom() + WidestCaption() + 12;
  // The list style fills downwards: a line is a column on screen, it holds as many items as rows
  // fit in the height, and lines follow each other to the right.
  if (viewStyle_ == vsList) return TLayout{cellWidth, RowHeight(), std::max(1, height / RowHeight()), true};
  return TLayout{cellWidth, RowHeight(), std::max(1, width / cellWidth), false};
}

TCustomListView::TLayout TCustomListView::Layout() const { return LayoutIn(ClientWidth(), ClientHeight()); }

namespace {
// Rounds up, so a last line that is not full counts: 7 items at 3 per line give (7 + 2) / 3 = 3
// lines. perLine must be at least 1.
int LinesFor(int count, int perLine) { return (count + perLine - 1) / perLine; }
}  // namespace

// The report shows a vertical bar once its rows do not fit below the
// header and a horizontal one once its columns do not fit across; the
// list a horizontal bar once its columns do not fit, the icons a vertical
// one once their lines do not.
void TCustomListView::ShownBars(bool& horz, bool& vert) const {
  horz = vert = false;
  // The client area can be asked for while the collections do not exist; then there are no bars.
  if (!items_) return;
  const TRect inner = InnerRect();
  const int w = inner.Width(), h = inner.Height(), count = items_->Count();
  if (viewStyle_ == vsReport) {
    const int rows = HeaderHeight() + count * RowHeight();
    const int across = columns_->Count() > 0 ? ColumnLeft(columns_->Count()) : 0;
    // Each bar takes room from the other direction, so the order matters. Say the area is 200 by
    // 100, a bar takes 16, the rows need 95 and the columns 210: the rows fit at first, the
    // columns do not, and with the horizontal bar only 84 of the height is left, so the vertical
    // bar appears too.
    vert = rows > h;
    horz = across > w - (vert ? ScrollBarSize : 0);
    if (horz && !vert) vert = rows > h - ScrollBarSize;
    return;
  }
  // Uses the size without bars, not Layout, which measures the client area; that in turn depends
  // on the answer given here and would lead round in a circle.
  const TLayout l = LayoutIn(w, h);
  const int lines = LinesFor(count, l.PerLine);
  // These styles wrap their items to one dimension, so just the direction in which lines pile up
  // can need a bar.
  if (l.Down) horz = lines * l.CellWidth > w;
  else vert = lines * l.CellHeight > h;
}

// Works out anew which bars are needed on each call, so the client size follows the items without
// a separate step. It starts at 0, 0; ClientOffset gives its place in the control.
TRect TCustomListView::GetClientRect() const {
  bool horz = false, vert = false;
  ShownBars(horz, vert);
  bars_.Show(horz, vert);
  const TRect client = bars_.ClientIn(InnerRect());
  return TRect{0, 0, client.Width(), client.Height()};
}

// Brings visibility, ranges and positions up to date with the items and hands the bars out. Mouse
// input and painting take the bars from here and not from bars_, which may still hold the state
// before the last change.
TWindowScrollBars& TCustomListView::SyncedBars() const {
  bool horz = false, vert = false;
  ShownBars(horz, vert);
  bars_.Show(horz, vert);
  const int lastLine = std::max(0, LineCount() - 1);
  if (viewStyle_ == vsReport) {
    // In pixels: the range covers the width of all columns and the page is the client width. The
    // max calls keep range and page valid for an empty or very narrow view.
    bars_.Horz.SetRange(0, std::max(0, Layout().CellWidth - 1), std::max(1, ClientWidth()));
    bars_.Horz.SetSmallChange(8);
    bars_.Horz.SetPosition(leftOffset_);
  } else {
    // In the list style this bar moves by whole screen columns, which are lines here, and so
    // shares topLine_ with the vertical bar.
    bars_.Horz.SetRange(0, lastLine, VisibleRowCount());
    bars_.Horz.SetSmallChange(1);
    bars_.Horz.SetPosition(topLine_);
  }
  bars_.Vert.SetRange(0, lastLine, VisibleRowCount());
  bars_.Vert.SetPosition(topLine_);
  return bars_;
}

TPoint TCustomListView::ClientOffset() const { return TPoint{BorderExtent(), BorderExtent()}; }

void TCustomListView::ItemsChanged() {
  // Dropped before the null test and before any layout below, which reads the widest caption for
  // its cell width.
  widestCaption_ = -1;
  if (!items_) return;
  // Items may have been removed, and an index past the end counts as no selection. No event is
  // raised for this.
  if (selected_ >= items_->Count()) selected_ = -1;
  // Passing the present positions through the scroll methods limits them to the new extent; after
  // a removal the old top line might lie past the last one.
  ScrollToLine(topLine_);
  ScrollAcross(leftOffset_);
  Invalidate();
}

// Selection

TListItem* TCustomListView::Selected() const {
  // The range test lets callers ask at any moment, also between a removal and the update that
  // follows it.
  return selected_ >= 0 && selected_ < items_->Count() ? items_->Items(selected_) : nullptr;
}

// Null, or an item belonging to another view, clears the selection, so a foreign item's index is
// never taken for one of this view.
void TCustomListView::SetSelected(TListItem* item) { SetItemIndex(item && item->Collection() == items_.get() ? item->Index() : -1); }

void TCustomListView::SetItemIndex(int v) {
  // An index outside the items means none, not the nearest item; KeyDown limits its target
  // beforehand for that reason.
  if (v < -1 || v >= items_->Count()) v = -1;
  if (v == selected_) return;
  // The new index is stored before any event, so a handler asking for the selection already gets
  // the new one.
  const int old = std::exchange(selected_, v);
  // First the item that lost the selection, then the one that gained it. Either may be -1 and is
  // then passed over. OnSelectItem's last argument is false for the first and true for the second.
  for (int index : {old, v}) {
    if (index < 0) continue;
    TListItem* item = items_->Items(index);
    if (OnChange.Assigned()) OnChange(this, item, ctState);
    if (OnSelectItem.Assigned()) OnSelectItem(this, item, index == v);
  }
  // The chosen item's line scrolls into view.
  if (v >= 0) {
    const int line = v / Layout().PerLine;
    if (line < topLine_) ScrollToLine(line);
    else if (line >= topLine_ + VisibleRowCount()) ScrollToLine(line - VisibleRowCount() + 1);
  }
  Invalidate();
}

// Rows

int TCustomListView::RowHeight() const {
  // Only the font's part is kept, with 0 meaning not measured. The image height is compared on
  // each call, so a new image list takes effect without clearing anything.
  if (rowHeight_ == 0) {
    TCanvas measure;
    measure.Font()->Assign(Font());
    rowHeight_ = measure.TextHeight("Tg") + 3;
  }
  return std::max(rowHeight_, smallImages_ ? smallImages_->Height() + 1 : 0);
}

int TCustomListView::HeaderHeight() const {
  // Gives 0 where no header shows, so the layout and hit tests can add or subtract it in any
  // style.
  if (viewStyle_ != vsReport || !showColumnHeaders_) return 0;
  TCanvas measure;
  measure.Font()->Assign(Font());
  return measure.TextHeight("Tg") + 4;
}

void TCustomListView::FontChanged() {
  // Both cached measures depend on the font and are cleared before the base class reacts, so a
  // layout it sets off measures with the new font.
  rowHeight_ = 0;
  widestCaption_ = -1;
  inherited::FontChanged();
}

int TCustomListView::LineCount() const { return LinesFor(items_->Count(), Layout().PerLine); }

// Counts lines that fit entirely, screen columns in the list style. It gives at least 1 even in a
// tiny view, so paging still moves and scrolling ends on the last line.
int TCustomListView::VisibleRowCount() const {
  const TLayout l = Layout();
  if (l.Down) return std::max(1, ClientWidth() / l.CellWidth);
  return std::max(1, (ClientHeight() - HeaderHeight()) / l.CellHeight);
}

// The first item of the top line; scrolling goes by lines, so this is always a multiple of the
// count per line.
int TCustomListView::TopIndex() const { return topLine_ * Layout().PerLine; }

void TCustomListView::ScrollTo(int index) { ScrollToLine(std::max(0, index) / Layout().PerLine); }

void TCustomListView::ScrollToLine(int line) {
  // The last line stops at the lower edge: 20 lines with 8 visible allow a top line of 12 at most.
  // When all lines fit, the limit is 0.
  const int top = std::clamp(line, 0, std::max(0, LineCount() - VisibleRowCount()));
  if (top == topLine_) return;
  topLine_ = top;
  Invalidate();
}

void TCustomListView::ScrollAcross(int offset) {
  // Outside the report the extent is 0, so any offset falls back to 0 and cells of the other
  // styles are never shifted in pixels.
  const int across = viewStyle_ == vsReport ? Layout().CellWidth : 0;
  offset = std::clamp(offset, 0, std::max(0, across - ClientWidth()));
  if (offset == leftOffset_) return;
  leftOffset_ = offset;
  Invalidate();
}

// The sum of the widths before a column, not counting the scroll offset. Passing the number of
// columns gives the full width; a greater number gives the same.
int TCustomListView::ColumnLeft(int column) const {
  int x = 0;
  for (int i = 0; i < column && i < columns_->Count(); ++i) x += columns_->Items(i)->Width();
  return x;
}

// The column's place in the client area; negative once it is scrolled out to the left.
int TCustomListView::ColumnX(int column) const { return ColumnLeft(column) - leftOffset_; }

TPoint TCustomListView::CellOrigin(int index, const TLayout& l) const {
  const int line = index / l.PerLine - topLine_, place = index % l.PerLine;
  if (viewStyle_ == vsReport) return TPoint{-leftOffset_, HeaderHeight() + line * l.CellHeight};
  if (l.Down) return TPoint{line * l.CellWidth, place * l.CellHeight};
  return TPoint{place * l.CellWidth, line * l.CellHeight};
}

// The report's row spans its columns (the client area without any); its
// caption, the first column's text. Elsewhere an item's bounds hold its
// image and caption: an icon's cell, or the small image and the caption
// beside it.
TRect TCustomListView::ItemRect(int index, bool captionOnly) const {
  // An index out of range gives an empty rectangle, which no point hits.
  if (index < 0 || index >= items_->Count()) return TRect{};
  const TLayout l = Layout();
  const TPoint at = CellOrigin(index, l);
  const int caption = CaptionWidth(index);
  if (viewStyle_ == vsReport) {
    const bool report = columns_->Count() > 0;
    TRect row{at.X, at.Y, report ? ColumnX(columns_->Count()) : ClientWidth(), at.Y + l.CellHeight};
    if (!captionOnly) return row;
    // The caption's highlight follows the text but stops at the end of the first column, so it
    // does not run into the next one.
    return TRect{at.X, at.Y, std::min(report ? ColumnX(1) : row.Right, at.X + caption + 2), row.Bottom};
  }
  if (viewStyle_ == vsIcon) {
    if (!captionOnly) return TRect{at.X, at.Y, at.X + l.CellWidth, at.Y + l.CellHeight};
    // A long caption is held two pixels narrower than its cell, so neighbouring highlights do not
    // touch. The top repeats the gaps that LayoutIn puts into the cell height; change both
    // together.
    const int width = std::min(caption, l.CellWidth - 2), top = at.Y + 4 + ImageRoom() + 2;
    const int left = at.X + (l.CellWidth - width) / 2;
    return TRect{left, top, left + width, at.Y + l.CellHeight - 2};
  }
  // The whole item starts at the image, the caption after the room for it; both end at the same
  // right edge.
  const int left = at.X + (captionOnly ? ImageRoom() : 0);
  return TRect{left, at.Y, at.X + ImageRoom() + caption, at.Y + l.CellHeight};
}

// The items whose lines show, at least in part.
std::pair<int, int> TCustomListView::ShownItems() const {
  const int perLine = Layout().PerLine;
  const int first = std::min(items_->Count(), topLine_ * perLine);
  return {first, std::min(items_->Count(), (topLine_ + VisibleRowCount() + 1) * perLine)};
}

TListItem* TCustomListView::GetItemAt(int x, int y) const {
  // A point on the header never belongs to an item.
  if (y < HeaderHeight() || x < 0) return nullptr;
  const auto [first, last] = ShownItems();
  for (int i = first; i < last; ++i) {
    // Without RowSelect, a report row answers to its caption alone, so a click on a sub-item or on
    // the empty part of the row finds nothing.
    if (PtInRect(ItemRect(i, viewStyle_ == vsReport && !rowSelect_), TPoint{x, y})) return items_->Items(i);
  }
  return nullptr;
}

std::string TCustomListView::CellText(const TListItem* item, int column) const {
  if (column == 0) return item->Caption();
  const TStrings* sub = item->SubItems();
  // Column 1 shows the first sub-item. An item may have fewer sub-items than there are columns;
  // the cells left over are empty.
  return column - 1 < sub->Count() ? sub->Strings(column - 1) : std::string();
}

// Settings

void TCustomListView::SetViewStyle(TViewStyle v) {
  viewStyle_ = v;
  // Both positions are in units of the old style: a line holds another number of items now, and
  // the pixel offset is for the report alone. They start from 0, and then the selected item's line
  // is scrolled to.
  topLine_ = 0;
  leftOffset_ = 0;
  if (selected_ >= 0) ScrollTo(selected_);
  Invalidate();
}

void TCustomListView::SetRowSelect(bool v) { SetAndRepaint(this, rowSelect_, v); }

void TCustomListView::SetGridLines(bool v) { SetAndRepaint(this, gridLines_, v); }

void TCustomListView::SetShowColumnHeaders(bool v) { SetAndRepaint(this, showColumnHeaders_, v); }

void TCustomListView::SetHideSelection(bool v) { SetAndRepaint(this, hideSelection_, v); }

void TCustomListView::SetCheckboxes(bool v) { SetAndRepaint(this, checkboxes_, v); }

void TCustomListView::SetBorderStyle(TBorderStyle v) { SetAndRepaint(this, borderStyle_, v); }

void TCustomListView::SetBorderWidth(TBorderWidth v) {
  // A negative width would make the inner area larger than the control, so it counts as 0.
  borderWidth_ = std::max(0, v);
  Invalidate();
}

void TCustomListView::SetLargeImages(TCustomImageList* v) {
  // Following the list makes sure Notification hears of its removal and clears the pointer. The
  // repaint is needed because image sizes enter the layout.
  SetFollowedComponent(this, largeImages_, v);
  Invalidate();
}
void TCustomListView::SetSmallImages(TCustomImageList* v) {
  SetFollowedComponent(this, smallImages_, v);
  Invalidate();
}
void TCustomListView::SetStateImages(TCustomImageList* v) { SetFollowedComponent(this, stateImages_, v); }

void TCustomListView::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation != opRemove) return;
  // All three are compared without stopping at a match, since one image list may serve in several
  // roles.
  for (TCustomImageList** list : {&largeImages_, &smallImages_, &stateImages_})
    if (*list == component) *list = nullptr;
}

// Input

// The arrows step along a line and from line to line: Up and Down a row,
// Left and Right a column, wherever the items stand; Page Up and Page Down
// a page of lines.
void TCustomListView::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  const int count = items_->Count();
  // Leaves the key unused. It also guards the clamp at the end, whose upper bound would be -1,
  // below its lower one.
  if (count == 0) return;
  const TLayout l = Layout();
  // How far the index moves for a step down and a step across. In the list style items run
  // downwards, so the next one below is 1 away and the next column PerLine away; in the icon
  // styles it is the other way round.
  const int row = l.Down ? 1 : l.PerLine, column = l.Down ? l.PerLine : 1;
  // A report pages by one row less than it shows, so one row stays in sight: 10 visible rows move
  // the selection by 9.
  const int page = std::max(1, VisibleRowCount() - (viewStyle_ == vsReport ? 1 : 0)) * l.PerLine;
  int target = selected_;
  switch (key) {
    case VK_DOWN: target = selected_ + row; break;
    case VK_UP: target = selected_ < 0 ? 0 : selected_ - row; break;
    case VK_RIGHT:
      // The report has nothing to the side to select, so the key goes back unused.
      if (viewStyle_ == vsReport) return;
      target = selected_ + column;
      break;
    case VK_LEFT:
      if (viewStyle_ == vsReport) return;
      target = selected_ < 0 ? 0 : selected_ - column;
      break;
    case VK_NEXT: target = selected_ + page; break;
    case VK_PRIOR: target = selected_ - page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: return;
  }
  // Steps past either end stop at the first or last item, so SetItemIndex never gets an index it
  // would take as none.
  SetItemIndex(std::clamp(target, 0, count - 1));
  key = 0;
}

void TCustomListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Beyond the client area lie the scroll bars. They work in the control's own coordinates, as
  // InnerRect does, so the point is converted. The base class does not see such a click.
  if (x >= ClientWidth() || y >= ClientHeight()) {
    if (button == mbLeft) SyncedBars().MouseDown(InnerRect(), OwnPoint(x, y));
    return;
  }
  if (button == mbLeft) {
    if (CanFocus()) SetFocus();
    if (y < HeaderHeight()) {
      // A column answers from its left edge up to the next one's, scroll offset included, so a
      // column of width 0 can't be clicked.
      for (int i = 0; i < columns_->Count(); ++i)
        if (x >= ColumnX(i) && x < ColumnX(i + 1) && columnClick_ && OnColumnClick.Assigned())
          OnColumnClick(this, columns_->Items(i));
    } else if (TListItem* item = GetItemAt(x, y)) {
      // A click on empty space finds no item and leaves the selection as it is.
      SetSelected(item);
    }
  }
  // Called after the selection has changed, so a mouse handler already finds the clicked item
  // selected.
  inherited::MouseDown(button, shift, x, y);
}

void TCustomListView::MouseMove(TShiftState shift, int x, int y) {
  // While the bars use the movement, the base class gets none of it.
  if (SyncedBars().MouseMove(InnerRect(), OwnPoint(x, y))) return;
  inherited::MouseMove(shift, x, y);
}

void TCustomListView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && SyncedBars().MouseUp()) return;
  inherited::MouseUp(button, shift, x, y);
}

bool TCustomListView::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // The base class goes first; the bars turn the wheel into scrolling if it did not handle it.
  return inherited::DoMouseWheel(shift, wheelDelta, mousePos) || SyncedBars().MouseWheel(wheelDelta);
}

// Painting

void TCustomListView::PaintHeader(TCanvas* canvas) {
  const int h = HeaderHeight();
  canvas->Font()->Assign(Font());
  // Runs one step past the last column for the empty piece at the right.
  for (int i = 0; i <= columns_->Count(); ++i) {
    // Past the last column an empty header reaches the right edge.
    const int left = ColumnX(i);
    const int right = i < columns_->Count() ? ColumnX(i + 1) : std::max(left, ClientWidth());
    // Skips columns without width, and the empty piece once the columns fill the view.
    if (right <= left) continue;
    TRect face = DrawButtonFace(canvas, TRect{left, 0, right, h});
    if (i == columns_->Count()) continue;
    const TListColumn* column = columns_->Items(i);
    InflateRect(face, -4, 0);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextRect(face, column->Caption(),
                     AlignmentFormat(column->Alignment()) + TTextFormat{tfSingleLine, tfVerticalCenter, tfNoPrefix, tfEndEllipsis});
  }
}

void TCustomListView::PaintItem(TCanvas* canvas, int index) {
  const TListItem* item = items_->Items(index);
  const bool focused = Focused();
  // With HideSelection the mark goes when the view loses the focus; without it the mark stays, in
  // the button colour instead of the highlight.
  const bool marked = index == selected_ && (focused || !hideSelection_);
  const bool report = viewStyle_ == vsReport;
  // The whole row in a report with RowSelect, otherwise the caption alone. The mark and the focus
  // rectangle both use it.
  const TRect caption = ItemRect(index, !report || !rowSelect_);
  if (marked) FillWithColor(canvas, caption, focused ? clHighlight : clBtnFace);
  if (!report) {
    PaintImageAndCaption(canvas, index, marked && focused);
  } else {
    const TRect row = ItemRect(index, false);
    const bool columned = columns_->Count() > 0;
    // A report without columns is drawn as a single cell over the whole row, holding the caption.
    const int columns = columned ? columns_->Count() : 1;
    canvas->Font()->Assign(Font());
    canvas->Brush()->SetStyle(bsClear);
    for (int c = 0; c < columns; ++c) {
      TRect cell{columned ? ColumnX(c) : row.Left, row.Top, columned ? ColumnX(c + 1) : row.Right, row.Bottom};
      // Highlighted text colour belongs on highlighted ground alone: in all cells with RowSelect,
      // otherwise just in the first.
      const bool inked = marked && focused && (rowSelect_ || c == 0);
      canvas->Font()->SetColor(inked ? clHighlightText : Font()->Color());
      // The first cell starts 2 pixels in, in line with the caption's mark; the others keep 6
      // pixels on both sides so that neighbouring texts stay apart.
      InflateRect(cell, c == 0 ? -2 : -6, 0);
      const TAlignment alignment = columned ? columns_->Items(c)->Alignment() : taLeftJustify;
      canvas->TextRect(cell, CellText(item, c),
                       AlignmentFormat(alignment) + TTextFormat{tfSingleLine, tfVerticalCenter, tfNoPrefix, tfEndEllipsis});
    }
    if (gridLines_ && columned) {
      // The vertical lines below are drawn with the brush as this fill leaves it, so the
      // horizontal line has to come first. Each line takes the last pixel of its row or column.
      FillWithColor(canvas, TRect{row.Left, row.Bottom - 1, row.Right, row.Bottom}, clBtnFace);
      for (int c = 1; c <= columns; ++c) canvas->FillRect(TRect{ColumnX(c) - 1, row.Top, ColumnX(c), row.Bottom});
    }
  }
  // Drawn last, so that neither text nor grid lines cover it.
  if (index == selected_ && focused) canvas->DrawFocusRect(caption);
}

// An icon over its caption, centred in its cell; a small image left of
// its caption.
void TCustomListView::PaintImageAndCaption(TCanvas* canvas, int index, bool inked) {
  const TListItem* item = items_->Items(index);
  const TRect bounds = ItemRect(index, false), caption = ItemRect(index, true);
  TCustomImageList* images = viewStyle_ == vsIcon ? largeImages_ : smallImages_;
  // An image index below 0 means the item has none; its room stays empty, so captions remain in
  // line.
  if (images && item->ImageIndex() >= 0) {
    const bool icon = viewStyle_ == vsIcon;
    // Icons are centred across their cell, 4 pixels from the top as LayoutIn allows; small images
    // stand at the left, centred in height.
    const int x = icon ? (bounds.Left + bounds.Right - images->Width()) / 2 : bounds.Left;
    const int y = icon ? bounds.Top + 4 : (bounds.Top + bounds.Bottom - images->Height()) / 2;
    images->Draw(canvas, x, y, item->ImageIndex());
  }
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(inked ? clHighlightText : Font()->Color());
  canvas->Brush()->SetStyle(bsClear);
  TRect text = caption;
  // Takes back half of the padding on each side, so the text lies 2 pixels within its mark.
  InflateRect(text, -CaptionPadding / 2, 0);
  const TTextFormat format{viewStyle_ == vsIcon ? tfCenter : tfLeft, tfSingleLine, tfVerticalCenter, tfNoPrefix,
                           tfEndEllipsis};
  canvas->TextRect(text, item->Caption(), format);
}

void TCustomListView::PaintSelf(TCanvas* canvas) {
  const int b = BorderExtent() - borderWidth_;
  TRect inside = DrawWindowBorder(canvas, TRect{0, 0, Width(), Height()}, borderStyle_, Ctl3D());
  FillWithColor(canvas, inside, Color());
  // Painted before the origin moves, since the bars are placed by InnerRect in the control's own
  // coordinates.
  SyncedBars().Paint(canvas, InnerRect(), Enabled());
  TCanvasStateSaver saved(canvas);
  // From here on 0, 0 is the client area's corner, as ItemRect and ColumnX expect.
  canvas->MoveOrigin(b + borderWidth_, b + borderWidth_);
  canvas->IntersectClipRect(GetClientRect());
  if (HeaderHeight() > 0) PaintHeader(canvas);
  // Narrows the clip to the part below the header, so no item can draw over it.
  canvas->IntersectClipRect(TRect{0, HeaderHeight(), ClientWidth(), ClientHeight()});
  const auto [first, last] = ShownItems();
  for (int i = first; i < last; ++i) PaintItem(canvas, i);
}
