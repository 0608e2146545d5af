/*
 * Implements a scrolling grid control with fixed header cells, in-place text editing and drag
 * resizing, plus a descendant that stores a string for each cell. Layout is computed on demand
 * from the size lists, the fixed counts and the first scrolled column and row; painting, hit
 * testing and scroll bars share that geometry. Keys, clicks and the editor go through MoveTo,
 * which asks SelectCell, closes the editor, changes the current cell and then scrolls it into
 * view. Editor text passes through GetEditText and SetEditText, which the string grid overrides to
 * reach its own cells. The fixed counts must stay below the column and row counts, because the
 * clamps throughout rely on it.
 */
#include "Grids.h"

#include <algorithm>
#include <cstdlib>

#include "Messages.h"

DEFINE_PLAIN_CLASS(EInvalidGridOperation, "Grids")
DEFINE_ENUM_TYPEINFO(TGridOption, "goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                     "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving", "goEditing",
                     "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking")
DEFINE_SET_TYPEINFO(TGridOptions, TGridOption)
DEFINE_SIMPLE_TYPEINFO(TDrawCellEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TSelectCellEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TGetEditEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TSetEditEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TMovedEvent, tkMethod)

DEFINE_PLAIN_CLASS(TCustomGrid, "Grids")

namespace {
bool IsLoading(const TComponent* c) { return c->ComponentState().Contains(csLoading); }
}  // namespace

void TCustomGrid::Create(TComponent* owner) {
  inherited::Create(owner);
  SetOpaque(true);
  colWidths_.assign(5, defaultColWidth_);
  rowHeights_.assign(5, defaultRowHeight_);
  // Bar positions are row and column indexes, not pixels, because SyncedBars sets the ranges that
  // way. The setters clamp them again, so a thumb dragged to the last index stops at the largest
  // useful first row or column.
  bars_.OnScroll = [this](TScrollBarKind kind, TScrollCode, int position) {
    if (kind == sbVertical) SetTopRow(position);
    else SetLeftCol(position);
    Invalidate();  // the arrow let go shows raised again
  };
  SetBounds(Left(), Top(), 320, 120);
  SetTabStop(true);
  SetColor(clWindow);
  SizeChanged();
}

// Sizes

namespace {
// One axis of the grid, columns or rows: their sizes, how many are fixed,
// the current one and the first that scrolls into view.
struct TGridAxis {
  // These are references into the grid, so a temporary TGridAxis changes the grid's own fields.
  // The callers initialise it by position, so the order of the fields matters: swapping two of the
  // ints would still compile.
  std::vector<int>& Sizes;
  int& Fixed;
  int& Current;
  int& First;

  // Each column or row keeps its size: a count from a layout must not ask
  // for more memory than any grid could show.
  void SetCount(int count, int defaultSize) {
    // Tested before anything changes, so a refused count leaves the axis as it was.
    if (count > TCustomGrid::MaxGridCount) throw EInvalidGridOperation("Grid too large for operation");
    count = std::max(1, count);
    // At least one cell must remain that is not fixed. With 3 fixed and a new count of 2, Fixed
    // becomes 1 and both Current and First end at 1. This has to come before the clamps, which
    // need Fixed to be no greater than count - 1.
    if (count <= Fixed) Fixed = count - 1;
    Sizes.resize(std::size_t(count), defaultSize);
    Current = std::clamp(Current, Fixed, count - 1);
    First = std::clamp(First, Fixed, count - 1);
  }
  // Raising the fixed count pushes the current and first indexes out of the fixed area: going from
  // 1 to 3 moves a current index of 1 to 3. Lowering it leaves both alone, so cells just released
  // stay scrolled out until the grid scrolls back. No selection or scroll event is raised.
  void SetFixed(int fixed, const char* tooBig) {
    if (fixed < 0) throw EInvalidGridOperation("Grid index out of range");
    if (fixed >= int(Sizes.size())) throw EInvalidGridOperation(tooBig);
    Fixed = fixed;
    Current = std::max(Current, fixed);
    First = std::max(First, fixed);
  }
};
}  // namespace

void TCustomGrid::SetColCount(int v) {
  TGridAxis{colWidths_, fixedCols_, col_, leftCol_}.SetCount(v, defaultColWidth_);
  // Runs after the counts are settled, because the string grid's override reads them to decide
  // which texts to drop.
  SizeChanged();
  Invalidate();
}

void TCustomGrid::SetRowCount(int v) {
  TGridAxis{rowHeights_, fixedRows_, row_, topRow_}.SetCount(v, defaultRowHeight_);
  SizeChanged();
  Invalidate();
}

void TCustomGrid::SetFixedCols(int v) {
  TGridAxis{colWidths_, fixedCols_, col_, leftCol_}.SetFixed(v, "Fixed column count must be less than column count");
  Invalidate();
}

void TCustomGrid::SetFixedRows(int v) {
  TGridAxis{rowHeights_, fixedRows_, row_, topRow_}.SetFixed(v, "Fixed row count must be less than row count");
  Invalidate();
}

// Overwrites every column, including widths set one by one, so individual widths have to be set
// after the default.
void TCustomGrid::SetDefaultColWidth(int v) {
  defaultColWidth_ = std::max(0, v);
  std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
  Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int v) {
  defaultRowHeight_ = std::max(0, v);
  std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
  Invalidate();
}

// An index outside the grid makes at() throw std::out_of_range; a negative one turns into a huge
// unsigned value and fails the same way. A width of 0 hides the column, since its cells then have
// empty rectangles, though its line still takes up room.
void TCustomGrid::SetColWidths(int col, int width) {
  colWidths_.at(std::size_t(col)) = std::max(0, width);
  Invalidate();
}

void TCustomGrid::SetRowHeights(int row, int height) {
  rowHeights_.at(std::size_t(row)) = std::max(0, height);
  Invalidate();
}

void TCustomGrid::SetFixedColor(TColor v) {
  fixedColor_ = v;
  Invalidate();
}

void TCustomGrid::SetGridLineWidth(int v) {
  gridLineWidth_ = std::max(0, v);
  Invalidate();
}

void TCustomGrid::SetOptions(TGridOptions v) {
  options_ = v;
  // Switching editing off closes an open editor and keeps its text, as leaving the cell would.
  if (!v.Contains(goEditing)) EndEditing(true);
  Invalidate();
}

void TCustomGrid::SetScrollBars(TScrollStyle v) {
  scrollBars_ = v;
  Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle v) {
  if (borderStyle_ == v) return;
  borderStyle_ = v;
  if (HandleAllocated()) DestroyHandle();  // the window's style changes
  Invalidate();
}

void TCustomGrid::SetDefaultDrawing(bool v) {
  defaultDrawing_ = v;
  Invalidate();
}

void TCustomGrid::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  AddWindowBorderStyle(params, borderStyle_, Ctl3D());
}

namespace {
// A list of sizes as the layout stores it: one integer a column (row),
// written once any differs from the default (from the ancestor's, when
// there is one); a list longer than the grid leaves the rest unread.
void DefineSizes(TFiler* filer, const char* name, TCustomGrid* grid, std::vector<int>& sizes, int defaultSize,
                 const std::vector<int>* ancestorSizes) {
  // Comparing whole lists means that a different number of columns or rows also counts as a
  // difference from the ancestor.
  const bool hasData = ancestorSizes ? sizes != *ancestorSizes
                                     : std::any_of(sizes.begin(), sizes.end(), [&](int s) { return s != defaultSize; });
  filer->DefineProperty(
      name,
      [grid, &sizes](TReader& r) {
        r.ReadListBegin();
        // Surplus integers are still consumed and then dropped, so the reader reaches the end of
        // the list before ReadListEnd. Entries the list does not cover keep their present size,
        // and negative ones become 0.
        for (std::size_t i = 0; !r.EndOfList(); ++i)
          if (const int size = r.ReadInteger(); i < sizes.size()) sizes[i] = std::max(0, size);
        r.ReadListEnd();
        grid->Invalidate();
      },
      [&sizes](TWriter& w) {
        w.WriteListBegin();
        for (int size : sizes) w.WriteInteger(size);
        w.WriteListEnd();
      },
      hasData);
}
}  // namespace

void TCustomGrid::DefineProperties(TFiler* filer) {
  inherited::DefineProperties(filer);
  auto* ancestor = DynCast<TCustomGrid>(filer->Ancestor());
  // When there is no ancestor grid the null pointer makes DefineSizes compare with the default
  // size instead.
  DefineSizes(filer, "ColWidths", this, colWidths_, defaultColWidth_, ancestor ? &ancestor->colWidths_ : nullptr);
  DefineSizes(filer, "RowHeights", this, rowHeights_, defaultRowHeight_, ancestor ? &ancestor->rowHeights_ : nullptr);
}

// Geometry

TRect TCustomGrid::InnerRect() const {
  // In window coordinates, with the border taken off all four sides. Cells and mouse points use
  // client coordinates, which start at 0,0 in this rectangle's top left corner; ClientOffset is
  // the step between the two.
  TRect r{0, 0, Width(), Height()};
  const int border = WindowBorderWidth(borderStyle_, Ctl3D());
  InflateRect(r, -border, -border);
  return r;
}

TPoint TCustomGrid::ClientOffset() const { return InnerRect().TopLeft(); }

// Each fixed column brings its line with it: one column of 64 with a line of 1 takes 65, which is
// where the scrolling columns begin.
int TCustomGrid::FixedWidth() const {
  int w = 0;
  for (int c = 0; c < fixedCols_; ++c) w += colWidths_[std::size_t(c)] + gridLineWidth_;
  return w;
}

int TCustomGrid::FixedHeight() const {
  int h = 0;
  for (int r = 0; r < fixedRows_; ++r) h += rowHeights_[std::size_t(r)] + gridLineWidth_;
  return h;
}

// A bar shows where its style allows and the cells do not fit; each bar
// takes room from the other's page, so the second test sees the first.
void TCustomGrid::ShownBars(bool& horz, bool& vert) const {
  // Measured against the inner rectangle and not the client one, because GetClientRect itself
  // calls this method to learn which bars to subtract.
  const TRect inner = InnerRect();
  int width = 0, height = 0;
  for (int w : colWidths_) width += w + gridLineWidth_;
  for (int h : rowHeights_) height += h + gridLineWidth_;
  const bool horzAllowed = scrollBars_ == ssHorizontal || scrollBars_ == ssBoth;
  const bool vertAllowed = scrollBars_ == ssVertical || scrollBars_ == ssBoth;
  horz = horzAllowed && width > inner.Width();
  vert = vertAllowed && height > inner.Height() - (horz ? ScrollBarSize : 0);
  // The vertical bar may have taken the width the columns needed. With bars 16 wide, cells of 310
  // by 200 in a 320 by 120 area need no horizontal bar at first, but the vertical one leaves 304,
  // so both show. No third test is needed, as the vertical bar is already on.
  if (vert && !horz) horz = horzAllowed && width > inner.Width() - ScrollBarSize;
}

// The bars are brought up to date from the grid's state just before they are painted or given
// mouse input, so the setters for sizes, counts and position need not touch them. Page sizes are
// at least 1 even when no whole row or column fits.
TWindowScrollBars& TCustomGrid::SyncedBars() const {
  bool horz = false, vert = false;
  ShownBars(horz, vert);
  bars_.Show(horz, vert);
  bars_.Vert.SetRange(fixedRows_, RowCount() - 1, std::max(1, VisibleRowCount()));
  bars_.Vert.SetPosition(topRow_);
  bars_.Horz.SetRange(fixedCols_, ColCount() - 1, std::max(1, VisibleColCount()));
  bars_.Horz.SetPosition(leftCol_);
  return bars_;
}

TRect TCustomGrid::GetClientRect() const {
  bool horz = false, vert = false;
  ShownBars(horz, vert);
  const TRect inner = InnerRect();
  return TRect{0, 0, std::max(0, inner.Width() - (vert ? ScrollBarSize : 0)),
               std::max(0, inner.Height() - (horz ? ScrollBarSize : 0))};
}

// Counts only rows that fit whole, and the line below the last one need not fit. A room of 74 with
// rows of 24 and lines of 1 goes 74, 49, 24, -1 and gives 3. The result is 0 when the first row is
// taller than the room, which is why callers raise it to 1.
int TCustomGrid::VisibleRowCount() const {
  int room = ClientHeight() - FixedHeight(), rows = 0;
  for (int r = topRow_; r < RowCount() && room >= rowHeights_[std::size_t(r)]; ++r, ++rows)
    room -= rowHeights_[std::size_t(r)] + gridLineWidth_;
  return rows;
}

int TCustomGrid::VisibleColCount() const {
  int room = ClientWidth() - FixedWidth(), cols = 0;
  for (int c = leftCol_; c < ColCount() && room >= colWidths_[std::size_t(c)]; ++c, ++cols)
    room -= colWidths_[std::size_t(c)] + gridLineWidth_;
  return cols;
}

// An empty rectangle means the cell is not on view: outside the grid, scrolled away or starting
// beyond the client area. The rectangle leaves out the cell's lines and may run past the client
// edge when the cell is only partly visible.
TRect TCustomGrid::CellRect(int col, int row) const {
  if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount()) return {};
  if ((col >= fixedCols_ && col < leftCol_) || (row >= fixedRows_ && row < topRow_)) return {};
  int x = 0, y = 0;
  // Columns scrolled away take no room. With one fixed column, leftCol_ at 3, widths of 64 and
  // lines of 1, column 3 starts at 65 and column 4 at 130.
  for (int c = 0; c < col; ++c)
    if (c < fixedCols_ || c >= leftCol_) x += colWidths_[std::size_t(c)] + gridLineWidth_;
  for (int r = 0; r < row; ++r)
    if (r < fixedRows_ || r >= topRow_) y += rowHeights_[std::size_t(r)] + gridLineWidth_;
  const TRect client = ClientRect();
  if (x >= client.Right || y >= client.Bottom) return {};
  return TRect{x, y, x + colWidths_[std::size_t(col)], y + rowHeights_[std::size_t(row)]};
}

// Searches by the same rectangles that painting uses, so a click finds the cell that was drawn
// there. The col and row arguments are left untouched when the result is false.
bool TCustomGrid::MouseToCell(int x, int y, int& col, int& row) const {
  if (!PtInRect(ClientRect(), TPoint{x, y})) return false;
  for (int c = 0; c < ColCount(); ++c)
    for (int r = 0; r < RowCount(); ++r)
      if (TRect cell = CellRect(c, r); !IsRectEmpty(cell)) {
        // A cell's lines count as the cell.
        cell.Right += gridLineWidth_;
        cell.Bottom += gridLineWidth_;
        if (PtInRect(cell, TPoint{x, y})) {
          col = c;
          row = r;
          return true;
        }
      }
  return false;
}

// Scrolling and moving

int TCustomGrid::MaxTopRow() const {
  // Walks up from the last row for as long as whole rows still fit, giving the first row at which
  // the end of the grid is fully in view. With 10 rows of 24, lines of 1 and a room of 74, the
  // room left goes 50, 25, 0 and the result is 7, showing rows 7 to 9.
  int room = ClientHeight() - FixedHeight(), top = RowCount() - 1;
  room -= rowHeights_[std::size_t(top)];
  while (top > fixedRows_ && room >= rowHeights_[std::size_t(top - 1)] + gridLineWidth_)
    room -= rowHeights_[std::size_t(--top)] + gridLineWidth_;
  return std::max(fixedRows_, top);
}

int TCustomGrid::MaxLeftCol() const {
  int room = ClientWidth() - FixedWidth(), left = ColCount() - 1;
  room -= colWidths_[std::size_t(left)];
  while (left > fixedCols_ && room >= colWidths_[std::size_t(left - 1)] + gridLineWidth_)
    room -= colWidths_[std::size_t(--left)] + gridLineWidth_;
  return std::max(fixedCols_, left);
}

// The event fires only when the clamped value differs from the present one. The clamp is valid
// because MaxTopRow never returns less than fixedRows_.
void TCustomGrid::SetTopRow(int v) {
  v = std::clamp(v, fixedRows_, MaxTopRow());
  if (v == topRow_) return;
  topRow_ = v;
  Invalidate();
  if (OnTopLeftChanged.Assigned()) OnTopLeftChanged(this);
}

void TCustomGrid::SetLeftCol(int v) {
  v = std::clamp(v, fixedCols_, MaxLeftCol());
  if (v == leftCol_) return;
  leftCol_ = v;
  Invalidate();
  if (OnTopLeftChanged.Assigned()) OnTopLeftChanged(this);
}

// Moving back jumps straight to the cell, but moving forward goes one step at a time: rows and
// columns differ in size, so how many fit must be counted anew after each step. OnTopLeftChanged
// therefore fires once per step. Taking at least 1 as the visible count stops a cell larger than
// the room from being scrolled past.
void TCustomGrid::ScrollIntoView() {
  if (row_ < topRow_) SetTopRow(row_);
  while (row_ >= topRow_ + std::max(1, VisibleRowCount()) && topRow_ < MaxTopRow()) SetTopRow(topRow_ + 1);
  if (col_ < leftCol_) SetLeftCol(col_);
  while (col_ >= leftCol_ + std::max(1, VisibleColCount()) && leftCol_ < MaxLeftCol()) SetLeftCol(leftCol_ + 1);
}

// A move is allowed unless the handler clears the flag.
bool TCustomGrid::SelectCell(int col, int row) {
  bool can = true;
  if (OnSelectCell.Assigned()) OnSelectCell(this, col, row, can);
  return can;
}

void TCustomGrid::MoveTo(int col, int row) {
  // Callers may pass indexes beyond the edge, as the arrow and page keys do. They end at the
  // nearest cell that is not fixed, and when that is the current cell nothing happens and no event
  // is raised.
  col = std::clamp(col, fixedCols_, ColCount() - 1);
  row = std::clamp(row, fixedRows_, RowCount() - 1);
  if (col == col_ && row == row_) return;
  // While the component is loading the handler is not asked. A refusal returns before the editor
  // is closed, so typed text stays open in the old cell.
  if (!IsLoading(this) && !SelectCell(col, row)) return;
  // Must come before the indexes change, because EndEditing stores the text in the cell at col_
  // and row_.
  EndEditing(true);
  col_ = col;
  row_ = row;
  ScrollIntoView();
  Invalidate();
}

// Editing in place

std::string TCustomGrid::GetEditText(int col, int row) {
  std::string text;
  if (OnGetEditText.Assigned()) OnGetEditText(this, col, row, text);
  return text;
}

void TCustomGrid::SetEditText(int col, int row, const std::string& value) {
  if (OnSetEditText.Assigned()) OnSetEditText(this, col, row, value);
}

void TCustomGrid::StartEditing(const std::string& text) {
  editing_ = true;
  editText_ = text;
  Invalidate();
}

void TCustomGrid::EndEditing(bool keep) {
  if (!editing_) return;
  // Cleared before the text is handed over, so a handler that moves the cell or closes the editor
  // in turn comes back here and returns at once instead of storing twice.
  editing_ = false;
  if (keep) SetEditText(col_, row_, editText_);
  Invalidate();
}

void TCustomGrid::SetEditorMode(bool v) {
  // Asking for the editor when it is already open does nothing, so text typed so far is not
  // replaced by the stored text.
  if (v && options_.Contains(goEditing) && !editing_) StartEditing(GetEditText(col_, row_));
  else if (!v) EndEditing(true);
}

void TCustomGrid::DoExit() {
  // Leaving the grid keeps the edit, and does so before the inherited exit handling runs.
  EndEditing(true);
  inherited::DoExit();
}

// Keys and the mouse

void TCustomGrid::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  // Enter stores the text and Escape drops it. Returning here keeps the same Enter from reaching
  // the case below, which would open the editor again.
  if (editing_ && (key == VK_RETURN || key == VK_ESCAPE)) {
    EndEditing(key == VK_RETURN);
    key = 0;
    return;
  }
  const int page = std::max(1, VisibleRowCount());
  const bool ctrl = shift.Contains(ssCtrl);
  switch (key) {
    case VK_UP: MoveTo(col_, row_ - 1); break;
    case VK_DOWN: MoveTo(col_, row_ + 1); break;
    case VK_LEFT:
      if (editing_) return;  // the caret stays at the end of the text
      MoveTo(col_ - 1, row_);
      break;
    case VK_RIGHT:
      if (editing_) return;
      MoveTo(col_ + 1, row_);
      break;
    case VK_PRIOR: MoveTo(col_, row_ - page); break;
    case VK_NEXT: MoveTo(col_, row_ + page); break;
    // With Ctrl the move is along the column to its first or last row; without it, along the row.
    case VK_HOME: ctrl ? MoveTo(col_, fixedRows_) : MoveTo(fixedCols_, row_); break;
    case VK_END: ctrl ? MoveTo(col_, RowCount() - 1) : MoveTo(ColCount() - 1, row_); break;
    case VK_TAB: {
      if (!options_.Contains(goTabs)) return;
      // Along the row, on to the next row's first cell or back to the row
      // above's last; past the first or last cell Tab is for the form.
      int col = col_ + (shift.Contains(ssShift) ? -1 : 1), row = row_;
      // With 5 columns of which 1 is fixed, Tab at column 4 of row 1 gives column 5, which becomes
      // column 1 of row 2. Shift+Tab from there gives column 0, which becomes column 4 of row 1.
      if (col >= ColCount()) col = fixedCols_, ++row;
      if (col < fixedCols_) col = ColCount() - 1, --row;
      // Returns without clearing the key, which leaves it for others to handle.
      if (row < fixedRows_ || row >= RowCount()) return;
      MoveTo(col, row);
      break;
    }
    case VK_F2:
    case VK_RETURN:
      if (!options_.Contains(goEditing)) return;
      SetEditorMode(true);
      break;
    default: return;
  }
  // Reached by the keys the grid acted on, even if the move was refused or stopped at an edge.
  // Cases that return earlier leave the key set.
  key = 0;
}

void TCustomGrid::KeyPress(char& key) {
  inherited::KeyPress(key);
  if (!options_.Contains(goEditing) || key == 0) return;
  // A plain char may be signed, and characters above 0x7f would then be negative and fail the test
  // against 0x20 below.
  const auto c = static_cast<unsigned char>(key);
  if (key == '\b') {
    // Backspace does not open the editor, so it cannot wipe a cell that is merely selected.
    if (!editing_) return;
    if (!editText_.empty()) editText_.pop_back();
  } else if (c >= 0x20 && key != 0x7f) {
    // The first character typed replaces what the cell held.
    if (!editing_) StartEditing("");
    editText_ += key;
  } else {
    return;
  }
  Invalidate();
  key = 0;
}

// Sizing: a line counts within two pixels of either side.
int TCustomGrid::SizingLineNear(const std::vector<int>& sizes, int fixed, int first, int at) const {
  // Follows the layout of CellRect along one axis. With sizes of 64, lines of 1 and nothing
  // scrolled, the first line is at 64 and answers to 62 through 66, the second at 129 to 127
  // through 131. Where two lines are close together the lower index wins; -1 means none is near.
  int end = 0;
  for (int i = 0; i < int(sizes.size()); ++i) {
    if (i >= fixed && i < first) continue;
    end += sizes[std::size_t(i)];
    if (std::abs(at - (end + gridLineWidth_ / 2)) <= 2) return i;
    end += gridLineWidth_;
  }
  return -1;
}

int TCustomGrid::SizingColAt(int x, int y) const {
  // Columns are sized only from within the fixed rows, so a grid without fixed rows offers no
  // column sizing. SizingRowAt does the same with the fixed columns.
  if (!options_.Contains(goColSizing) || y < 0 || y >= FixedHeight()) return -1;
  return SizingLineNear(colWidths_, fixedCols_, leftCol_, x);
}

int TCustomGrid::SizingRowAt(int x, int y) const {
  if (!options_.Contains(goRowSizing) || x < 0 || x >= FixedWidth()) return -1;
  return SizingLineNear(rowHeights_, fixedRows_, topRow_, y);
}

// The new size is the distance from the cell's leading edge to the pointer: a start of 65 and a
// pointer at 165 give 100. Dragging back past the start gives 0, since the setters raise negative
// sizes.
void TCustomGrid::SizeTo(int at) {
  if (sizing_.Cols) SetColWidths(sizing_.Index, at - sizing_.Start);
  else SetRowHeights(sizing_.Index, at - sizing_.Start);
}

void TCustomGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The bars lie outside the client area and are laid out in the inner rectangle, so the point is
  // moved from client to window coordinates. A press they take goes no further.
  if (button == mbLeft && SyncedBars().MouseDown(InnerRect(), TPoint{x + ClientOffset().X, y + ClientOffset().Y}))
    return;
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  if (const int col = SizingColAt(x, y); col >= 0) {
    // Row 0 serves to find the column's left edge because it is fixed here: SizingColAt accepts
    // only points within the fixed rows, so row 0 cannot be scrolled away. An Index of 0 or more
    // then marks a drag in progress for MouseMove and MouseUp.
    sizing_ = TSizing{true, col, CellRect(col, 0).Left};
    return;
  }
  if (const int row = SizingRowAt(x, y); row >= 0) {
    sizing_ = TSizing{false, row, CellRect(0, row).Top};
    return;
  }
  int col = 0, row = 0;
  // Fixed cells are ruled out here because MoveTo would otherwise clamp a click on a header to the
  // nearest scrolling cell.
  if (MouseToCell(x, y, col, row) && col >= fixedCols_ && row >= fixedRows_) MoveTo(col, row);
}

void TCustomGrid::MouseMove(TShiftState shift, int x, int y) {
  if (SyncedBars().MouseMove(InnerRect(), TPoint{x + ClientOffset().X, y + ClientOffset().Y})) return;
  if (sizing_.Index >= 0) SizeTo(sizing_.Cols ? x : y);
  inherited::MouseMove(shift, x, y);
}

void TCustomGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && SyncedBars().MouseUp()) return;
  if (button == mbLeft && sizing_.Index >= 0) {
    // Applies the release point too, as it may differ from the last move, and then resets the
    // drag.
    SizeTo(sizing_.Cols ? x : y);
    sizing_ = TSizing{};
  }
  inherited::MouseUp(button, shift, x, y);
}

// A double click on the current cell edits it.
void TCustomGrid::DblClick() {
  inherited::DblClick();
  SetEditorMode(true);
}

bool TCustomGrid::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // The bars get the wheel only when the inherited handling has not used it.
  return inherited::DoMouseWheel(shift, wheelDelta, mousePos) || SyncedBars().MouseWheel(wheelDelta);
}

// Painting

void TCustomGrid::PaintGridLines(TCanvas* canvas, int col, int row, const TRect& rect) {
  // The lines lie just right of and below the cell's rectangle, and both cover the corner where
  // they meet.
  if (gridLineWidth_ <= 0) return;
  const bool fixed = col < fixedCols_ || row < fixedRows_;
  const bool vert = options_.Contains(fixed ? goFixedVertLine : goVertLine);
  const bool horz = options_.Contains(fixed ? goFixedHorzLine : goHorzLine);
  // Lines between fixed cells are black, between the others the face colour.
  const TColor line = fixed ? clBlack : clBtnFace;
  if (vert) FillWithColor(canvas, TRect{rect.Right, rect.Top, rect.Right + gridLineWidth_, rect.Bottom + gridLineWidth_}, line);
  if (horz) FillWithColor(canvas, TRect{rect.Left, rect.Bottom, rect.Right + gridLineWidth_, rect.Bottom + gridLineWidth_}, line);
}

void TCustomGrid::PaintCell(TCanvas* canvas, int col, int row, const TRect& rect) {
  TGridDrawState state;
  const bool fixed = col < fixedCols_ || row < fixedRows_;
  if (fixed) state.Include(gdFixed);
  const bool current = col == col_ && row == row_;
  // Row selection marks each scrolling cell of the current row as selected, while gdFocused
  // belongs to the current cell alone.
  if (!fixed && (current || (options_.Contains(goRowSelect) && row == row_))) state.Include(gdSelected);
  if (current && Focused()) state.Include(gdFocused);
  // Drawn before the clip is narrowed to the cell, since the lines lie outside it and would be cut
  // off.
  PaintGridLines(canvas, col, row, rect);
  TCanvasStateSaver saved(canvas);
  canvas->IntersectClipRect(rect);
  // The cell being edited returns before DrawCell, so OnDrawCell is not called for it and cannot
  // paint over the text being typed.
  if (current && editing_) {
    // The editor: the text typed on the window colour, the caret after it.
    FillWithColor(canvas, rect, clWindow);
    canvas->SetFont(Font());
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(rect.Left + 2, rect.Top + 2, editText_);
    const int caret = rect.Left + 2 + canvas->TextWidth(editText_);
    FillWithColor(canvas, TRect{caret, rect.Top + 2, caret + 1, rect.Top + 2 + canvas->TextHeight("0")}, clWindowText);
    return;
  }
  if (defaultDrawing_) {
    // The focused cell normally keeps the plain colour and shows only the focus rectangle;
    // goDrawFocusSelected or goRowSelect highlights it as well. When the grid lacks the focus, the
    // current cell is highlighted.
    const bool highlighted = state.Contains(gdSelected) &&
                             (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) ||
                              options_.Contains(goRowSelect));
    FillWithColor(canvas, rect, fixed ? fixedColor_ : highlighted ? clHighlight : Color());
    canvas->SetFont(Font());
    if (highlighted) canvas->Font()->SetColor(clHighlightText);
    if (fixed && Ctl3D()) {
      TRect edge = rect;
      Frame3D(canvas, edge, clBtnHighlight, clBtnShadow, 1);
    }
  }
  // Comes after the background, so descendants and OnDrawCell draw on top of it. The focus
  // rectangle follows last to stay visible over their drawing.
  DrawCell(canvas, col, row, rect, state);
  if (defaultDrawing_ && state.Contains(gdFocused) && !options_.Contains(goRowSelect)) canvas->DrawFocusRect(rect);
}

void TCustomGrid::DrawCell(TCanvas*, int col, int row, const TRect& rect, TGridDrawState state) {
  if (OnDrawCell.Assigned()) OnDrawCell(this, col, row, rect, state);
}

void TCustomGrid::PaintSelf(TCanvas* canvas) {
  // The border and the bars are painted in window coordinates, so they come before the origin
  // moves to the client corner that CellRect counts from.
  DrawWindowBorder(canvas, TRect{0, 0, Width(), Height()}, borderStyle_, Ctl3D());
  const TRect inner = InnerRect();
  SyncedBars().Paint(canvas, inner, Enabled());
  TCanvasStateSaver saved(canvas);
  canvas->MoveOrigin(inner.Left, inner.Top);
  const TRect client = ClientRect();
  // Keeps cells that are only partly in view from painting over the bars and the border.
  canvas->IntersectClipRect(client);
  FillWithColor(canvas, client, Color());
  for (int row = 0; row < RowCount(); ++row)
    for (int col = 0; col < ColCount(); ++col)
      if (TRect cell = CellRect(col, row); !IsRectEmpty(cell)) PaintCell(canvas, col, row, cell);
}

// ---------------------------------------------------------------------------
// TDrawGrid, TStringGrid

// What the two publish alike: the stored sizes come before the fixed
// counts they bound.
#define KALBRIN_GRID_PUBLISHED                                                                                   \
  Publish::Align(), Publish::Anchors(), Publish::BiDiMode(),                                                     \
      OrdProperty<&G::BorderStyle, &G::SetBorderStyle>("BorderStyle", TypeInfo(TBorderStyle), bsSingle),        \
      Publish::Color(clWindow), OrdProperty<&G::ColCount, &G::SetColCount>("ColCount", TypeInfo(Integer), 5),    \
      Publish::Constraints(), Publish::Ctl3D(),                                                                  \
      OrdProperty<&G::DefaultColWidth, &G::SetDefaultColWidth>("DefaultColWidth", TypeInfo(Integer), 64),       \
      OrdProperty<&G::DefaultRowHeight, &G::SetDefaultRowHeight>("DefaultRowHeight", TypeInfo(Integer), 24),    \
      OrdProperty<&G::DefaultDrawing, &G::SetDefaultDrawing>("DefaultDrawing", TypeInfo(Boolean), true),        \
      Publish::DragCursor(), Publish::DragKind(), Publish::DragMode(), Publish::Enabled(),                       \
      OrdProperty<&G::FixedColor, &G::SetFixedColor>("FixedColor", TypeInfo(TColor), clBtnFace),                \
      OrdProperty<&G::FixedCols, &G::SetFixedCols>("FixedCols", TypeInfo(Integer), 1),                          \
      OrdProperty<&G::RowCount, &G::SetRowCount>("RowCount", TypeInfo(Integer), 5),                             \
      OrdProperty<&G::FixedRows, &G::SetFixedRows>("FixedRows", TypeInfo(Integer), 1), Publish::Font(),         \
      OrdProperty<&G::GridLineWidth, &G::SetGridLineWidth>("GridLineWidth", TypeInfo(Integer), 1),              \
      OrdProperty<&G::Options, &G::SetOptions>("Options", TypeInfo(TGridOptions),                               \
                                               std::int64_t(DefaultGridOptions)),                              \
      Publish::ParentBiDiMode(), Publish::ParentColor(false), Publish::ParentCtl3D(), Publish::ParentFont(),     \
      Publish::ParentShowHint(), Publish::PopupMenu(),                                                           \
      OrdProperty<&G::ScrollBars, &G::SetScrollBars>("ScrollBars", TypeInfo(TScrollStyle), ssBoth),            \
      Publish::ShowHint(), Publish::TabOrder(), Publish::TabStop(true), Publish::Visible(),                      \
      Publish::OnClick(), EventProperty<&G::OnColumnMoved>("OnColumnMoved", TypeInfo(TMovedEvent)),             \
      Publish::OnContextPopup(), Publish::OnDblClick(), Publish::OnDragDrop(), Publish::OnDragOver(),            \
      EventProperty<&G::OnDrawCell>("OnDrawCell", TypeInfo(TDrawCellEvent)), Publish::OnEndDock(),              \
      Publish::OnEndDrag(), Publish::OnEnter(), Publish::OnExit(),                                               \
      EventProperty<&G::OnGetEditMask>("OnGetEditMask", TypeInfo(TGetEditEvent)),                               \
      EventProperty<&G::OnGetEditText>("OnGetEditText", TypeInfo(TGetEditEvent)), Publish::OnKeyDown(),         \
      Publish::OnKeyPress(), Publish::OnKeyUp(), Publish::OnMouseDown(), Publish::OnMouseMove(),                 \
      Publish::OnMouseUp(), Publish::OnMouseWheelDown(), Publish::OnMouseWheelUp(),                              \
      EventProperty<&G::OnRowMoved>("OnRowMoved", TypeInfo(TMovedEvent)),                                       \
      EventProperty<&G::OnSelectCell>("OnSelectCell", TypeInfo(TSelectCellEvent)),                              \
      EventProperty<&G::OnSetEditText>("OnSetEditText", TypeInfo(TSetEditEvent)), Publish::OnStartDock(),      \
      Publish::OnStartDrag(), EventProperty<&G::OnTopLeftChanged>("OnTopLeftChanged", TypeInfo(TNotifyEvent))

// The property list refers to the class through the name G. Both grids bind it to TCustomGrid,
// whose accessors they share.
struct TDrawGrid::Published {
  using G = TCustomGrid;
  static constexpr TPropInfo Properties[] = {KALBRIN_GRID_PUBLISHED};
};
DEFINE_CLASS(TDrawGrid, "Grids")

struct TStringGrid::Published {
  using G = TCustomGrid;
  static constexpr TPropInfo Properties[] = {KALBRIN_GRID_PUBLISHED};
};
DEFINE_CLASS(TStringGrid, "Grids")
#undef KALBRIN_GRID_PUBLISHED

// Cells are held only as far as one was set, so a large grid of empty
// cells costs nothing; fewer columns or rows drop what falls outside.
void TStringGrid::SizeChanged() {
  // Text cut off here is gone: shrinking the grid and growing it again brings back empty cells.
  // Growing needs no work, as Cells answers for places not yet held.
  if (cells_.size() > std::size_t(RowCount())) cells_.resize(std::size_t(RowCount()));
  for (auto& row : cells_)
    if (row.size() > std::size_t(ColCount())) row.resize(std::size_t(ColCount()));
}

// A cell that was never set and an index outside the grid both read as an empty string, whereas
// SetCells throws for an index outside.
std::string TStringGrid::Cells(int col, int row) const {
  if (row < 0 || row >= int(cells_.size()) || col < 0 || col >= int(cells_[std::size_t(row)].size())) return {};
  return cells_[std::size_t(row)][std::size_t(col)];
}

void TStringGrid::SetCells(int col, int row, const std::string& value) {
  if (row < 0 || row >= RowCount() || col < 0 || col >= ColCount()) throw EInvalidGridOperation("Grid index out of range");
  // Rows grow separately. Setting column 3 of row 2 in an empty grid makes three rows, of which
  // the last holds four strings and the first two hold none.
  if (cells_.size() <= std::size_t(row)) cells_.resize(std::size_t(row) + 1);
  std::vector<std::string>& cells = cells_[std::size_t(row)];
  if (cells.size() <= std::size_t(col)) cells.resize(std::size_t(col) + 1);
  cells[std::size_t(col)] = value;
  Invalidate();
}

void TStringGrid::DrawCell(TCanvas* canvas, int col, int row, const TRect& rect, TGridDrawState state) {
  if (DefaultDrawing()) {
    // The clear brush leaves the background from PaintCell showing behind the text. The offset of
    // 2 matches the editor's, so the text does not shift when editing begins.
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(rect.Left + 2, rect.Top + 2, Cells(col, row));
  }
  inherited::DrawCell(canvas, col, row, rect, state);
}

std::string TStringGrid::GetEditText(int col, int row) {
  std::string text = Cells(col, row);
  // The handler receives the stored text and may change it before it reaches the editor.
  if (OnGetEditText.Assigned()) OnGetEditText(this, col, row, text);
  return text;
}

void TStringGrid::SetEditText(int col, int row, const std::string& value) {
  // Stored before the event is raised, so a handler that reads Cells already finds the new value.
  SetCells(col, row, value);
  inherited::SetEditText(col, row, value);
}

namespace {
// Stored layouts name these classes.
const bool GridsClassesRegistered = (RegisterClasses({TDrawGrid::StaticClass(), TStringGrid::StaticClass()}), true);
}  // namespace
