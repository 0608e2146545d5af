// Grids: moving among the cells with the keys and the mouse, editing in
// place, the scroll bars, painting, and what a layout stores.
#include <gtest/gtest.h>

#include "FormInput.h"
#include "Grids.h"
#include "ObjectText.h"
#include "Support.h"

namespace {

// A 320 by 120 grid (5 columns of 64, rows of 24, a line of 1 each) with
// 20 rows: three scrolling rows show below the fixed one.
class GridTest : public FormInputTest {
 protected:
  void SetUp() override {
    FormInputTest::SetUp();
    grid = Add<TStringGrid>("Grid", form.get(), TRect{10, 10, 330, 130});
    grid->SetRowCount(20);
    grid->SetFocus();
  }
  TPoint CentreOf(int col, int row) const { return CenterPoint(grid->CellRect(col, row)); }
  TStringGrid* grid = nullptr;
};

TEST_F(GridTest, TheKeysMoveAmongTheCellsAndScrollTheRowsIntoView) {
  ASSERT_EQ(grid->VisibleRowCount(), 3);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
  Key(VK_UP);
  Key(VK_LEFT);  // the fixed cells are never current
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->Col(), 1);
  for (int i = 0; i < 3; ++i) Key(VK_DOWN);
  EXPECT_EQ(grid->Row(), 4);
  EXPECT_EQ(grid->TopRow(), 2);
  Key(VK_END);
  EXPECT_EQ(grid->Col(), 4);
  Key(VK_NEXT);
  EXPECT_EQ(grid->Row(), 7);
  Key(VK_HOME, TShiftState{ssCtrl});
  EXPECT_EQ(grid->Row(), 1);
  EXPECT_EQ(grid->TopRow(), 1);
  Key(VK_HOME);
  EXPECT_EQ(grid->Col(), 1);
  Key(VK_TAB);  // without goTabs Tab is for the form
  EXPECT_EQ(grid->Col(), 1);
  grid->SetOptions(grid->Options() + TGridOptions{goTabs});
  Key(VK_TAB, TShiftState{ssShift});  // back from the first column: the last of the row above
  EXPECT_EQ(grid->Col(), 1) << "nowhere above the first row";
  Key(VK_TAB);
  EXPECT_EQ(grid->Col(), 2);
}

TEST_F(GridTest, ACellIsEditedInPlaceAndEnterKeepsEscapeDropsMovingKeeps) {
  grid->SetOptions(grid->Options() + TGridOptions{goEditing});
  DispatchInput(form.get(), ParseInputEvent("text 42"));  // the input queue's text reaches the grid
  EXPECT_TRUE(grid->EditorMode());
  EXPECT_EQ(grid->EditorText(), "42");
  Key(VK_RETURN);
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(grid->Cells(1, 1), "42");

  Key(VK_F2);  // starts from what the cell holds
  Type("0");
  EXPECT_EQ(grid->EditorText(), "420");
  Key(VK_ESCAPE);
  EXPECT_EQ(grid->Cells(1, 1), "42");
  EXPECT_TRUE(form->Visible());

  Type("7");
  Key(VK_DOWN);
  EXPECT_EQ(grid->Cells(1, 1), "7");
  EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridTest, AClickMakesACellCurrentAndTheBarsScrollTheRows) {
  Click(grid, CentreOf(3, 2));
  EXPECT_EQ(grid->Col(), 3);
  EXPECT_EQ(grid->Row(), 2);
  Click(grid, CentreOf(0, 3));  // a fixed cell
  EXPECT_EQ(grid->Col(), 3);

  Click(grid, TPoint{grid->ClientWidth() + 8, grid->ClientHeight() - 8});  // the vertical bar's down arrow
  EXPECT_EQ(grid->TopRow(), 2);
  Mouse(TMessageKind::MouseWheel, grid, CentreOf(1, 2), -120);
  EXPECT_EQ(grid->TopRow(), 5);
  EXPECT_EQ(grid->Row(), 2) << "scrolling leaves the current cell";
}

// The line right of a column (below a row) lies at the cell's edge; a
// drag from it among the fixed cells sizes that column (row).
TEST_F(GridTest, TheLinesBetweenFixedCellsDragToSizeColumnsAndRows) {
  grid->SetOptions(grid->Options() + TGridOptions{goColSizing, goRowSizing});
  const TRect fixedTop = grid->CellRect(2, 0), fixedLeft = grid->CellRect(0, 2);
  Drag(grid, TPoint{fixedTop.Right, 10}, TPoint{fixedTop.Right + 30, 12});
  EXPECT_EQ(grid->ColWidths(2), 94);
  EXPECT_EQ(grid->Col(), 1) << "sizing chooses no cell";
  Drag(grid, TPoint{10, fixedLeft.Bottom + 1}, TPoint{12, fixedLeft.Bottom - 9});
  EXPECT_EQ(grid->RowHeights(2), 15);
  EXPECT_EQ(grid->CellRect(1, 3).Top, fixedLeft.Top + 16) << "the rows below follow";

  // Off the fixed cells a press on a line chooses the cell instead.
  const TRect inner = grid->CellRect(1, 2);
  Drag(grid, TPoint{inner.Right, inner.Top + 5}, TPoint{inner.Right + 30, inner.Top + 5});
  EXPECT_EQ(grid->ColWidths(1), 64);
  EXPECT_EQ(grid->Row(), 2);

  // A scrolled grid sizes the column that shows at the line.
  grid->SetColCount(12);
  grid->SetLeftCol(5);
  const TRect shown = grid->CellRect(5, 0);
  Drag(grid, TPoint{shown.Right - 1, 10}, TPoint{shown.Right + 9, 10});
  EXPECT_EQ(grid->ColWidths(5), 73);

  grid->SetOptions(grid->Options() - TGridOptions{goColSizing});
  const TRect next = grid->CellRect(6, 0);
  Drag(grid, TPoint{next.Right, 10}, TPoint{next.Right + 30, 12});
  EXPECT_EQ(grid->ColWidths(6), 64) << "without goColSizing the line stays";
}

// The bar shows where the keys moved the view: its thumb at the end of the
// track once the last row is current.
TEST_F(GridTest, TheKeysMoveTheVerticalBarsThumbWithTheView) {
  TBitmap bitmap;
  const TPoint offset = grid->ClientOffset();
  const int barX = offset.X + grid->ClientWidth() + ScrollBarSize / 2;
  const int nearEnd = offset.Y + grid->ClientHeight() - ScrollBarSize - 4;
  auto thumbAtEnd = [&] {
    PaintControlTree(grid, &bitmap);
    return bitmap.PixelColor(barX, nearEnd) == Rgb(clBtnFace) && bitmap.PixelColor(barX + 1, nearEnd) == Rgb(clBtnFace);
  };
  EXPECT_FALSE(thumbAtEnd()) << "the dotted track shows at first";
  Key(VK_END, TShiftState{ssCtrl});
  EXPECT_EQ(grid->TopRow(), 17);
  EXPECT_TRUE(thumbAtEnd());
}

TEST(GridPaintTest, FixedCellsAreFaceColouredWithBlackLinesAndTheOthersShowTheirStrings) {
  Owned<TStringGrid> grid(Construct<TStringGrid>(nullptr));
  grid->SetScrollBars(ssNone);
  grid->SetCells(2, 2, "W");
  TBitmap bitmap;
  PaintControlTree(grid.get(), &bitmap);
  const TPoint origin = grid->ClientOffset();
  auto at = [&](int x, int y) { return bitmap.PixelColor(origin.X + x, origin.Y + y); };
  EXPECT_EQ(at(30, 12), Rgb(clBtnFace));
  EXPECT_EQ(at(64, 12), Rgb(clBlack)) << "the line right of the fixed column";
  EXPECT_EQ(at(129, 37), Rgb(clBtnFace)) << "a line between scrolling cells";
  EXPECT_EQ(at(160, 37), Rgb(clWindow));
  const TRect cell = grid->CellRect(2, 2);
  EXPECT_FALSE(IsRectEmpty(InkBounds(bitmap, TRect{origin.X + cell.Left + 1, origin.Y + cell.Top + 1,
                                                   origin.X + cell.Right - 1, origin.Y + cell.Bottom - 1},
                                     Rgb(clWindow))));
}

TEST(GridStoredTest, ALayoutGivesTheSizesAndOptionsAndTheFixedCountsStayBelowTheCounts) {
  constexpr const char* layout = R"(object Host: TPanel
  Left = 0
  Top = 0
  Width = 300
  Height = 200
  TabOrder = 0
  object Grid: TStringGrid
    Left = 8
    Top = 8
    Width = 200
    Height = 100
    ColCount = 3
    DefaultRowHeight = 18
    FixedCols = 0
    RowCount = 10
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goEditing]
    ScrollBars = ssVertical
    TabOrder = 0
  end
end
)";
  TStringStream input(ObjectTextToBinary(layout));
  Owned<TComponent> root(input.ReadComponent(nullptr));
  auto* grid = DynCast<TStringGrid>(root->FindComponent("Grid"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->RowHeights(9), 18);
  EXPECT_EQ(grid->ColCount(), 3);
  TStringStream output;
  output.WriteComponent(root.get());
  EXPECT_EQ(ObjectBinaryToText(output.DataString()), layout);

  try {
    grid->SetFixedCols(3);
    FAIL() << "three fixed columns of three";
  } catch (const EInvalidGridOperation& e) {
    EXPECT_EQ(e.Message(), "Fixed column count must be less than column count");
  }
  grid->SetRowCount(1);
  EXPECT_EQ(grid->FixedRows(), 0) << "fewer rows leave one that scrolls";
}

// A count from a layout asks for no more than a grid can hold: too many
// columns or rows are refused, and the cells of a large grid cost only
// those that were set, fewer columns or rows dropping what falls outside.
TEST(GridStoredTest, TooManyColumnsOrRowsAreRefusedAndCellsOutsideTheCountsGo) {
  Owned<TStringGrid> grid(Construct<TStringGrid>(nullptr));
  for (auto set : {&TCustomGrid::SetColCount, &TCustomGrid::SetRowCount}) {
    try {
      (grid.get()->*set)(TCustomGrid::MaxGridCount + 1);
      FAIL() << "a count past the largest";
    } catch (const EInvalidGridOperation& e) {
      EXPECT_EQ(e.Message(), "Grid too large for operation");
    }
  }
  EXPECT_EQ(grid->ColCount(), 5);
  grid->SetColCount(TCustomGrid::MaxGridCount);
  grid->SetRowCount(TCustomGrid::MaxGridCount);
  grid->SetCells(TCustomGrid::MaxGridCount - 1, 3, "far");
  grid->SetCells(1, 1, "near");
  EXPECT_EQ(grid->Cells(TCustomGrid::MaxGridCount - 1, 3), "far");
  EXPECT_EQ(grid->Cells(TCustomGrid::MaxGridCount - 2, 3), "");
  EXPECT_EQ(grid->Cells(2, 2), "");
  grid->SetColCount(4);
  grid->SetColCount(TCustomGrid::MaxGridCount);
  EXPECT_EQ(grid->Cells(TCustomGrid::MaxGridCount - 1, 3), "") << "dropped with its column";
  EXPECT_EQ(grid->Cells(1, 1), "near");
}

// Sizes set one by one are stored as the platform stores them: a list
// after the published properties, and only when one differs.
TEST(GridStoredTest, ColWidthsAndRowHeightsAreStoredAsListsOnceOneDiffers) {
  constexpr const char* layout = R"(object Grid: TStringGrid
  Left = 0
  Top = 0
  Width = 200
  Height = 100
  ColCount = 3
  RowCount = 2
  TabOrder = 0
  ColWidths = (
    64
    120
    64
  )
end
)";
  TStringStream input(ObjectTextToBinary(layout));
  Owned<TComponent> grid(input.ReadComponent(nullptr));
  auto* read = static_cast<TStringGrid*>(grid.get());
  EXPECT_EQ(read->ColWidths(1), 120);
  EXPECT_EQ(read->RowHeights(1), 24);
  TStringStream output;
  output.WriteComponent(read);
  EXPECT_EQ(ObjectBinaryToText(output.DataString()), layout);

  // What a list holds past the grid's rows is left.
  TStringStream longer(ObjectTextToBinary(R"(object Grid: TStringGrid
  RowCount = 2
  RowHeights = (
    30
    31
    32
  )
end
)"));
  Owned<TComponent> other(longer.ReadComponent(nullptr));
  auto* two = static_cast<TStringGrid*>(other.get());
  EXPECT_EQ(two->RowHeights(1), 31);
  EXPECT_EQ(two->RowCount(), 2);
}

}  // namespace
