/*
 * Composes the designer's window as one picture and routes keys to the part that should get them.
 * The designer, held by reference, owns the selection, the palette choice and the drag, and the
 * inspector works on that same designer, so painting reads their current state and keeps none of
 * its own. Paint works out the size first, then draws the palette, the surface and the inspector
 * in that order. Surface coordinates start at the root's client area, and SurfaceOrigin turns them
 * into window coordinates.
 */
#include "DesignerWindow.h"

#include <algorithm>

#include "Messages.h"

namespace {

// The painting routines and the size computed in Paint share these pixel measures. The palette is
// 20 + 30 = 50 high, so the surface and the inspector start below y = 50.
constexpr int PaletteTabsHeight = 20;
constexpr int PaletteHeight = PaletteTabsHeight + 30;
constexpr int Margin = 8;
constexpr int InspectorWidth = 260;
constexpr int InspectorNameWidth = 120;
constexpr int RowHeight = 16;
constexpr int MinimumHeight = 480;

// "TButton" gives "Button"; a lone "T" stays, so a label is never emptied.
std::string WithoutT(const std::string& className) {
  return className.size() > 1 && (className[0] == 'T' || className[0] == 't') ? className.substr(1) : className;
}

TRect Offset(TRect r, TPoint by) { return TRect{r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y}; }

}  // namespace

// The designer and the palette are kept as references and must outlive the window. With an empty
// palette page_ stays empty.
TDesignerWindow::TDesignerWindow(TFormDesigner& designer, const TComponentPalette& palette, TSave save)
    : designer_(designer), inspector_(designer), palette_(palette), save_(std::move(save)) {
  const std::vector<std::string> pages = palette_.Pages();
  if (!pages.empty()) page_ = pages.front();
}

void TDesignerWindow::ChoosePaletteItem(const std::string& className) {
  for (const TPaletteEntry& entry : palette_.Entries())
    if (entry.ComponentClass->ClassNameIs(className)) {
      // Switching the page along with the choice keeps the chosen item visible. An unknown class
      // throws before either has changed.
      page_ = entry.Page;
      designer_.ChoosePaletteClass(entry.ComponentClass);
      return;
    }
  throw EDesignError(Format("The palette has no %s", {className}));
}

void TDesignerWindow::KeyDown(Word key, TShiftState shift) {
  // Tested first, so saving also works while an inspector edit is open. Enter and Escape reach the
  // surface when no edit is open.
  if (shift.Contains(ssCtrl) && key == 'S') return Save();
  if (inspector_.Editing() && key == VK_RETURN) return inspector_.Commit();
  if (inspector_.Editing() && key == VK_ESCAPE) return inspector_.Cancel();
  designer_.KeyDown(key, shift);
}

void TDesignerWindow::Save() {
  save_(designer_);
  // Comes after the callback, so a save that throws leaves the designer unmarked.
  designer_.MarkSaved();
}

// ---------------------------------------------------------------------------
// Painting

TPoint TDesignerWindow::SurfaceOrigin() const {
  // A root that is no control has no frame to step over, so its origin is 8, 50 + 8 = 58.
  TPoint offset{0, 0};
  if (auto* control = DynCast<TControl>(designer_.Root())) offset = control->ClientOffset();
  return TPoint{Margin + offset.X, PaletteHeight + Margin + offset.Y};
}

void TDesignerWindow::Paint(TBitmap& bitmap) {
  const TRect surface = designer_.SurfaceRect(designer_.Root());
  auto* rootControl = DynCast<TControl>(designer_.Root());
  const int rootWidth = rootControl ? rootControl->Width() : surface.Right;
  const int rootHeight = rootControl ? rootControl->Height() : surface.Bottom;
  // A root 300 wide puts the inspector at 8 + 300 + 8 = 316 and makes the window at least 316 +
  // 260 = 576 wide; a wider palette page widens it further.
  const int inspectorLeft = Margin + rootWidth + Margin;
  const int width = std::max(inspectorLeft + InspectorWidth, PaletteWidth());
  // The extra row is the inspector's title. With 30 properties the inspector needs 50 + 4 + 31 *
  // 16 + 4 = 554 pixels, which then exceeds the minimum of 480.
  const int rows = int(inspector_.Rows().size()) + 1;
  const int height = std::max({MinimumHeight, PaletteHeight + Margin + rootHeight + Margin,
                               PaletteHeight + 4 + rows * RowHeight + 4});
  bitmap.SetSize(width, height);
  TCanvas* canvas = bitmap.Canvas();
  FillWithColor(canvas, TRect{0, 0, width, height}, clAppWorkSpace);
  PaintPalette(canvas, width);
  PaintSurface(canvas);
  PaintInspector(canvas, inspectorLeft, height);
}

// Repeats the item spacing of PaintPalette, 12 for padding and 2 for the gap, so change both
// together. Texts 30 and 40 wide give 4 + 44 + 54 + 2 = 104. It measures on a canvas of its own
// because the bitmap gets its size from the result.
int TDesignerWindow::PaletteWidth() const {
  TCanvas measuring;
  int width = 4;
  for (TComponentClass cls : palette_.ClassesOn(page_)) width += measuring.TextWidth(WithoutT(cls->Name)) + 12 + 2;
  return width + 2;
}

void TDesignerWindow::PaintPalette(TCanvas* canvas, int width) {
  FillWithColor(canvas, TRect{0, 0, width, PaletteHeight}, clBtnFace);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->SetColor(clBtnText);
  int x = 4;
  for (const std::string& page : palette_.Pages()) {
    const int w = canvas->TextWidth(page) + 12;
    const TRect tab{x, 2, x + w, PaletteTabsHeight};
    if (SameText(page, page_)) DrawRaisedFace(canvas, tab);
    // Set again before each text, so that the letters don't fill the face behind them with the
    // brush.
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(x + 6, 4, page);
    x += w + 2;
  }
  x = 4;
  for (TComponentClass cls : palette_.ClassesOn(page_)) {
    const std::string text = WithoutT(cls->Name);
    const TRect item{x, PaletteTabsHeight + 3, x + canvas->TextWidth(text) + 12, PaletteHeight - 3};
    if (cls == designer_.PaletteChoice()) {
      FillWithColor(canvas, item, clBtnHighlight);
      DrawClientEdge(canvas, item);
    } else {
      DrawButtonFace(canvas, item);
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(item.Left + 6, item.Top + 6, text);
    x = item.Right + 2;
  }
}

void TDesignerWindow::PaintSurface(TCanvas* canvas) {
  TComponent* root = designer_.Root();
  const TPoint origin = SurfaceOrigin();
  const TRect client = Offset(designer_.SurfaceRect(root), origin);
  if (auto* control = DynCast<TControl>(root)) {
    TBitmap picture;
    PaintControlTree(control, &picture);
    const TPoint offset = control->ClientOffset();
    // The picture includes the root's frame, so it is moved back by the client offset; its corner
    // lands at 8, 58 and its client area at the origin.
    canvas->Draw(origin.X - offset.X, origin.Y - offset.Y, &picture);
  } else {
    FillWithColor(canvas, client, clWindow);
  }

  // Grid dots where no control of the root covers the surface.
  std::vector<TRect> covered;
  if (auto* parent = DynCast<TWinControl>(root))
    for (int i = 0; i < parent->ControlCount(); ++i) covered.push_back(designer_.SurfaceRect(parent->Controls(i)));
  // Dots and covered rectangles are both in surface coordinates, so the origin is added just when
  // drawing.
  for (int y = 0; y < client.Bottom - client.Top; y += DesignGrid)
    for (int x = 0; x < client.Right - client.Left; x += DesignGrid)
      if (std::none_of(covered.begin(), covered.end(), [&](const TRect& r) { return PtInRect(r, TPoint{x, y}); }))
        canvas->SetPixels(origin.X + x, origin.Y + y, clBlack);

  // Non-visual components as icons at their design position.
  canvas->Font()->SetColor(clBtnText);
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* c = root->Components(i);
    // Components with a parent are shown in the root's picture, if at all, and need no icon.
    if (c->HasParent()) continue;
    const TRect icon = Offset(designer_.SurfaceRect(c), origin);
    DrawButtonFace(canvas, icon);
    const std::string letters = WithoutT(c->ClassName()).substr(0, 3);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(icon.Left + (ComponentIconSize - canvas->TextWidth(letters)) / 2,
                    icon.Top + (ComponentIconSize - canvas->TextHeight(letters)) / 2, letters);
  }

  // Grab handles: black for one selected component, grey for several.
  const std::vector<TComponent*>& selection = designer_.Selection();
  const TColor handleColor = selection.size() == 1 ? clBlack : clGray;
  for (const TComponent* c : selection) {
    // The root gets no handles or frame, even when it is selected.
    if (c == root) continue;
    if (auto* control = DynCast<TControl>(c)) {
      // The cast relies on THandle numbering its eight handles from 0 to 7.
      for (int h = 0; h < 8; ++h) FillWithColor(canvas, Offset(designer_.HandleRect(control, THandle(h)), origin), handleColor);
    } else {
      canvas->Brush()->SetColor(handleColor);
      canvas->FrameRect(Offset(designer_.SurfaceRect(c), origin));
    }
  }
  const TRect band = designer_.DragRect();
  // One positive side is enough, so a drag along a straight line still shows.
  if (band.Right > band.Left || band.Bottom > band.Top) canvas->DrawFocusRect(Offset(band, origin));
}

void TDesignerWindow::PaintInspector(TCanvas* canvas, int left, int height) {
  const TRect area{left, PaletteHeight, left + InspectorWidth, height};
  FillWithColor(canvas, area, clBtnFace);
  // Needs a selection that is not empty, since front() on an empty vector is undefined.
  const TComponent* first = designer_.Selection().front();
  canvas->Font()->SetColor(clBtnText);
  canvas->Brush()->SetStyle(bsClear);
  // For the root the title takes the class name from the designer, which knows the name of the
  // class being designed; other components name their own class.
  const std::string title = designer_.Selection().size() == 1
                                ? first->Name() + ": " + (first == designer_.Root() ? designer_.ClassName() : first->ClassName())
                                : IntToStr(std::int64_t(designer_.Selection().size())) + " components";
  canvas->TextOut(left + 4, PaletteHeight + 2, title);
  int y = PaletteHeight + RowHeight + 4;
  for (const TInspectorRow& row : inspector_.Rows()) {
    const TRect value{left + InspectorNameWidth, y, area.Right - 2, y + RowHeight - 1};
    FillWithColor(canvas, value, clWindow);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clBtnText);
    canvas->TextOut(left + 4, y + 1, row.Name);
    canvas->Font()->SetColor(row.Kind == tkMethod ? clNavy : clWindowText);
    canvas->TextRect(value, value.Left + 2, y + 1, row.Value);
    y += RowHeight;
  }
}
