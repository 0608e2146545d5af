// Grids: grids of cells in rows and columns, with fixed rows and columns
// along the top and left, the keys and the mouse to move among the cells,
// window scroll bars and editing in place; drawn by their owner (TDrawGrid)
// or holding a string a cell (TStringGrid).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Controls.h"
#include "StdCtrls.h"

DECLARE_EXCEPTION(EInvalidGridOperation, Exception)

enum TGridOption : std::uint8_t {
  goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected, goRowSizing,
  goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect, goAlwaysShowEditor, goThumbTracking
};
using TGridOptions = TSet<TGridOption>;
DECLARE_TYPEINFO(TGridOption)
DECLARE_TYPEINFO(TGridOptions)
inline constexpr TGridOptions DefaultGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                                 goRangeSelect};
enum TGridDrawStateFlag : std::uint8_t { gdSelected, gdFocused, gdFixed };
using TGridDrawState = TSet<TGridDrawStateFlag>;

using TDrawCellEvent = TEvent<TObject* /*Sender*/, int /*ACol*/, int /*ARow*/, TRect /*Rect*/, TGridDrawState>;
using TSelectCellEvent = TEvent<TObject*, int /*ACol*/, int /*ARow*/, bool& /*CanSelect*/>;
using TGetEditEvent = TEvent<TObject*, int /*ACol*/, int /*ARow*/, std::string& /*Value*/>;
using TSetEditEvent = TEvent<TObject*, int /*ACol*/, int /*ARow*/, const std::string& /*Value*/>;
using TMovedEvent = TEvent<TObject*, int /*FromIndex*/, int /*ToIndex*/>;
DECLARE_TYPEINFO(TDrawCellEvent)
DECLARE_TYPEINFO(TSelectCellEvent)
DECLARE_TYPEINFO(TGetEditEvent)
DECLARE_TYPEINFO(TSetEditEvent)
DECLARE_TYPEINFO(TMovedEvent)

// The grid proper. Col and Row are the current cell (never a fixed one);
// TopRow and LeftCol the first rows and columns shown past the fixed ones.
// With goEditing a typed character, F2 or Enter edits the current cell in
// place: Enter keeps what was typed, Escape drops it, moving to another
// cell keeps it. With goColSizing (goRowSizing) the line right of a column
// (below a row) drags to size it, among the fixed rows (columns). A layout
// stores ColWidths and RowHeights as lists once any size differs from the
// default.
class TCustomGrid : public TCustomControl {
  DECLARE_CLASS(TCustomGrid, TCustomControl)
 public:
  void Create(TComponent* owner) override;

  int ColCount() const { return int(colWidths_.size()); }
  // At least 1; fewer columns than fixed ones leave one unfixed. More than
  // MaxGridCount raise EInvalidGridOperation "Grid too large for operation".
  static constexpr int MaxGridCount = 1 << 20;
  void SetColCount(int v);
  int RowCount() const { return int(rowHeights_.size()); }
  void SetRowCount(int v);
  // Raise EInvalidGridOperation "Fixed column count must be less than
  // column count" (rows likewise) when none would be left to move among.
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int v);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int v);
  int DefaultColWidth() const { return defaultColWidth_; }
  void SetDefaultColWidth(int v);  // every column takes it
  int DefaultRowHeight() const { return defaultRowHeight_; }
  void SetDefaultRowHeight(int v);
  int ColWidths(int col) const { return colWidths_.at(std::size_t(col)); }
  void SetColWidths(int col, int width);
  int RowHeights(int row) const { return rowHeights_.at(std::size_t(row)); }
  void SetRowHeights(int row, int height);
  TColor FixedColor() const { return fixedColor_; }
  void SetFixedColor(TColor v);
  int GridLineWidth() const { return gridLineWidth_; }
  void SetGridLineWidth(int v);
  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions v);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle v);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  bool DefaultDrawing() const { return defaultDrawing_; }
  void SetDefaultDrawing(bool v);

  int Col() const { return col_; }
  void SetCol(int v) { MoveTo(v, row_); }
  int Row() const { return row_; }
  void SetRow(int v) { MoveTo(col_, v); }
  int TopRow() const { return topRow_; }
  void SetTopRow(int v);
  int LeftCol() const { return leftCol_; }
  void SetLeftCol(int v);
  // The scrolling rows and columns that show whole.
  int VisibleRowCount() const;
  int VisibleColCount() const;
  // A cell's rectangle in client coordinates; empty when it does not show.
  TRect CellRect(int col, int row) const;
  // The cell under a client point; false off the cells.
  bool MouseToCell(int x, int y, int& col, int& row) const;
  bool EditorMode() const { return editing_; }
  void SetEditorMode(bool v);
  const std::string& EditorText() const { return editText_; }

  // The client area lies inside the border and beside the shown bars.
  TRect GetClientRect() const override;
  TPoint ClientOffset() const override;
  bool PaintsWholeBounds() const override { return true; }
  bool TakesTypedText() const override { return options_.Contains(goEditing); }

  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DblClick() override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  // The column (row) whose line under a client point a press would size; -1 for none.
  int SizingColAt(int x, int y) const;
  int SizingRowAt(int x, int y) const;

  TDrawCellEvent OnDrawCell;
  TSelectCellEvent OnSelectCell;
  TGetEditEvent OnGetEditText, OnGetEditMask;
  TSetEditEvent OnSetEditText;
  TMovedEvent OnColumnMoved, OnRowMoved;
  TNotifyEvent OnTopLeftChanged;

 protected:
  void CreateParams(TCreateParams& params) override;
  void DefineProperties(TFiler* filer) override;
  void PaintSelf(TCanvas* canvas) override;  // the border, the cells, the bars
  void DoExit() override;
  // Draws one cell's content; the grid has drawn its background (and the
  // fixed cells' edges) when DefaultDrawing is on. Raises OnDrawCell.
  virtual void DrawCell(TCanvas* canvas, int col, int row, const TRect& rect, TGridDrawState state);
  virtual bool SelectCell(int col, int row);
  // What the editor starts with, and where what it took goes.
  virtual std::string GetEditText(int col, int row);
  virtual void SetEditText(int col, int row, const std::string& value);
  virtual void SizeChanged() {}  // after ColCount or RowCount changed

 private:
  TRect InnerRect() const;  // inside the border, in the control's coordinates
  void ShownBars(bool& horz, bool& vert) const;
  TWindowScrollBars& SyncedBars() const;
  int FixedWidth() const;   // of the fixed columns, their lines included
  int FixedHeight() const;
  int MaxTopRow() const;
  int MaxLeftCol() const;
  // Makes (col, row) current when SelectCell allows, keeping what the editor
  // holds, and scrolls it into view.
  void MoveTo(int col, int row);
  void ScrollIntoView();
  void StartEditing(const std::string& text);
  void EndEditing(bool keep);
  void PaintCell(TCanvas* canvas, int col, int row, const TRect& rect);
  void PaintGridLines(TCanvas* canvas, int col, int row, const TRect& rect);
  // Where the line after each shown column (row) lies, by index.
  int SizingLineNear(const std::vector<int>& sizes, int fixed, int first, int at) const;
  void SizeTo(int at);

  // The column or row being sized: which, and where it starts.
  struct TSizing {
    bool Cols = true;
    int Index = -1;
    int Start = 0;
  };

  std::vector<int> colWidths_, rowHeights_;
  int fixedCols_ = 1, fixedRows_ = 1;
  int defaultColWidth_ = 64, defaultRowHeight_ = 24;
  TColor fixedColor_ = clBtnFace;
  int gridLineWidth_ = 1;
  TGridOptions options_ = DefaultGridOptions;
  TScrollStyle scrollBars_ = ssBoth;
  TBorderStyle borderStyle_ = bsSingle;
  bool defaultDrawing_ = true;
  int col_ = 1, row_ = 1;
  int topRow_ = 1, leftCol_ = 1;
  bool editing_ = false;
  std::string editText_;
  TSizing sizing_;
  mutable TWindowScrollBars bars_;
};

// A grid whose owner draws the cells (OnDrawCell).
class TDrawGrid : public TCustomGrid {
  DECLARE_CLASS(TDrawGrid, TCustomGrid)
};

// A grid of strings, a string a cell; the editor edits them.
class TStringGrid : public TDrawGrid {
  DECLARE_CLASS(TStringGrid, TDrawGrid)
 public:
  std::string Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& value);

 protected:
  void DrawCell(TCanvas* canvas, int col, int row, const TRect& rect, TGridDrawState state) override;
  std::string GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const std::string& value) override;
  void SizeChanged() override;

 private:
  std::vector<std::vector<std::string>> cells_;  // by row, then column; only as far as a cell was set
};
