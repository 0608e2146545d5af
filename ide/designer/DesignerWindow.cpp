#include "DesignerWindow.h"

#include <algorithm>
#include <utility>

#include "Messages.h"

namespace {

constexpr int PaletteTabsHeight = 20;
constexpr int PaletteHeight = PaletteTabsHeight + 30;
constexpr int Margin = 8;
constexpr int InspectorWidth = 260;
constexpr int InspectorNameWidth = 120;
constexpr int RowHeight = 16;
constexpr int MinimumHeight = 480;
constexpr int RowsTop = PaletteHeight + RowHeight + 4;  // the inspector's first row, below its title

std::string WithoutT(const std::string& className) {
  return className.size() > 1 && (className[0] == 'T' || className[0] == 't') ? className.substr(1) : className;
}

// "Button1: TButton"; the root by the unit's class.
std::string Titled(const TFormDesigner& designer, const TComponent* c) {
  return c->Name() + ": " + (c == designer.Root() ? designer.ClassName() : std::string(c->ClassName()));
}

TRect Offset(TRect r, TPoint by) { return TRect{r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y}; }

}  // namespace

TDesignerWindow::TDesignerWindow(TFormDesigner& designer, const TComponentPalette& palette, TSave save)
    : designer_(designer), inspector_(designer), palette_(palette), save_(std::move(save)) {
  const std::vector<std::string> pages = palette_.Pages();
  if (!pages.empty()) page_ = pages.front();
}

void TDesignerWindow::ChoosePaletteItem(const std::string& className) {
  for (const TPaletteEntry& entry : palette_.Entries())
    if (entry.ComponentClass->ClassNameIs(className)) {
      page_ = entry.Page;
      designer_.ChoosePaletteClass(entry.ComponentClass);
      return;
    }
  throw EDesignError(Format("The palette has no %s", {className}));
}

void TDesignerWindow::KeyDown(Word key, TShiftState shift) {
  if (shift.Contains(ssCtrl) && key == 'S') return Save();
  if (listDropped_) {
    if (key == VK_ESCAPE) listDropped_ = false;
    return;
  }
  if (inspector_.Editing()) {
    if (key == VK_RETURN) inspector_.Commit();
    else if (key == VK_ESCAPE) inspector_.Cancel();
    return;
  }
  designer_.KeyDown(key, shift);
}

void TDesignerWindow::KeyPress(char key) {
  if (!inspector_.Editing()) return;
  if (key == '\b') return inspector_.Erase();
  if (static_cast<unsigned char>(key) >= 0x20 && key != 0x7F) inspector_.Type(std::string(1, key));
}

TPoint TDesignerWindow::OnSurface(TPoint p) const {
  const TPoint origin = SurfaceOrigin();
  return TPoint{p.X - origin.X, p.Y - origin.Y};
}

void TDesignerWindow::MouseDown(TPoint p, TShiftState shift) {
  const std::string row = RowAt(p);
  if (inspector_.Editing() && row != inspector_.EditedRow()) inspector_.Leave();
  if (listDropped_) {
    // A press off the list only closes it.
    const std::string listed = ListedAt(p);
    listDropped_ = false;
    if (!listed.empty()) inspector_.SelectComponent(listed);
    return;
  }
  if (PtInRect(ComponentChooserRect(), p)) {
    listDropped_ = true;
    firstListed_ = 0;
    return;
  }
  if (p.Y < PaletteHeight) {
    for (const TPaletteItem& tab : PageTabs())
      if (PtInRect(tab.Bounds, p)) page_ = tab.Text;
    const std::vector<TComponentClass> classes = palette_.ClassesOn(page_);
    const std::vector<TPaletteItem> items = PageItems(page_);
    for (std::size_t i = 0; i < items.size(); ++i)
      if (PtInRect(items[i].Bounds, p))
        designer_.ChoosePaletteClass(classes[i] == designer_.PaletteChoice() ? nullptr : classes[i]);
    return;
  }
  if (p.X >= InspectorLeft()) {
    if (!row.empty() && row != inspector_.EditedRow() && !inspector_.Row(row)->ReadOnly) inspector_.BeginEdit(row);
    return;
  }
  designer_.MouseDown(OnSurface(p), shift);
  surfacePressed_ = true;  // a press the designer refused has no release
}

void TDesignerWindow::MouseMove(TPoint p, TShiftState shift) {
  if (surfacePressed_) designer_.MouseMove(OnSurface(p), shift);
}

void TDesignerWindow::MouseUp(TPoint p, TShiftState shift) {
  if (!std::exchange(surfacePressed_, false)) return;
  designer_.MouseUp(OnSurface(p), shift);
}

void TDesignerWindow::Save() {
  // What is typed into a row is part of the module, as Enter would take it;
  // a value refused leaves nothing saved.
  inspector_.Leave();
  save_(designer_);
  designer_.MarkSaved();
}

// ---------------------------------------------------------------------------
// Painting

TPoint TDesignerWindow::SurfaceOrigin() const {
  TPoint offset{0, 0};
  if (auto* control = DynCast<TControl>(designer_.Root())) offset = control->ClientOffset();
  return TPoint{Margin + offset.X, PaletteHeight + Margin + offset.Y};
}

int TDesignerWindow::PictureHeight() const {
  if (shownHeight_ > 0) return shownHeight_;
  const int rows = int(inspector_.Rows().size()) + 1;
  return std::max({MinimumHeight, SurfaceBottom(), PaletteHeight + 4 + rows * RowHeight + 4});
}

int TDesignerWindow::SurfaceBottom() const {
  auto* rootControl = DynCast<TControl>(designer_.Root());
  const int rootHeight = rootControl ? rootControl->Height() : designer_.SurfaceRect(designer_.Root()).Bottom;
  return PaletteHeight + Margin + rootHeight + Margin;
}

int TDesignerWindow::ShownRows() const { return std::max(0, (PictureHeight() - RowsTop) / RowHeight); }

void TDesignerWindow::ScrollInspector(int rows) {
  int& first = listDropped_ ? firstListed_ : firstRow_;
  const std::size_t count = listDropped_ ? inspector_.ComponentNames().size() : inspector_.Rows().size();
  first = std::clamp(first + rows, 0, std::max(0, int(count) - ShownRows()));
}

bool TDesignerWindow::InInspector(TPoint p) const {
  return p.Y >= PaletteHeight && p.X >= InspectorLeft() && p.X < InspectorLeft() + InspectorWidth;
}

void TDesignerWindow::Paint(TBitmap& bitmap) {
  ScrollInspector(0);  // a selection with fewer rows shows its last ones
  const int inspectorLeft = InspectorLeft();
  const int width = std::max(inspectorLeft + InspectorWidth, PaletteWidth(page_));
  const int height = PictureHeight();
  bitmap.SetSize(width, height);
  TCanvas* canvas = bitmap.Canvas();
  FillWithColor(canvas, TRect{0, 0, width, height}, clAppWorkSpace);
  PaintPalette(canvas, width);
  PaintSurface(canvas);
  PaintInspector(canvas, inspectorLeft, height);
}

std::vector<TDesignerWindow::TPaletteItem> TDesignerWindow::PageTabs() const {
  TCanvas measuring;
  std::vector<TPaletteItem> tabs;
  int x = 4;
  for (const std::string& page : palette_.Pages()) {
    const int w = measuring.TextWidth(page) + 12;
    tabs.push_back({page, TRect{x, 2, x + w, PaletteTabsHeight}});
    x += w + 2;
  }
  return tabs;
}

std::vector<TDesignerWindow::TPaletteItem> TDesignerWindow::PageItems(const std::string& page) const {
  TCanvas measuring;
  std::vector<TPaletteItem> items;
  int x = 4;
  for (TComponentClass cls : palette_.ClassesOn(page)) {
    const std::string text = WithoutT(cls->Name);
    items.push_back({text, TRect{x, PaletteTabsHeight + 3, x + measuring.TextWidth(text) + 12, PaletteHeight - 3}});
    x = items.back().Bounds.Right + 2;
  }
  return items;
}

TRect TDesignerWindow::PaletteItemRect(const std::string& className) const {
  const std::vector<TComponentClass> classes = palette_.ClassesOn(page_);
  const std::vector<TPaletteItem> items = PageItems(page_);
  for (std::size_t i = 0; i < items.size(); ++i)
    if (classes[i]->ClassNameIs(className)) return items[i].Bounds;
  return {};
}

int TDesignerWindow::PaletteWidth(const std::string& page) const {
  const std::vector<TPaletteItem> items = PageItems(page);
  return items.empty() ? 6 : items.back().Bounds.Right + 4;
}

int TDesignerWindow::WidestPicture() const {
  int width = InspectorLeft() + InspectorWidth;
  for (const std::string& page : palette_.Pages()) width = std::max(width, PaletteWidth(page));
  return width;
}

int TDesignerWindow::InspectorLeft() const {
  auto* rootControl = DynCast<TControl>(designer_.Root());
  return Margin + (rootControl ? rootControl->Width() : designer_.SurfaceRect(designer_.Root()).Right) + Margin;
}

TRect TDesignerWindow::PaletteTabRect(const std::string& page) const {
  for (const TPaletteItem& tab : PageTabs())
    if (SameText(tab.Text, page)) return tab.Bounds;
  return {};
}

TRect TDesignerWindow::ShownRowRect(int shownIndex) const {
  const int left = InspectorLeft(), y = RowsTop + shownIndex * RowHeight;
  return TRect{left, y, left + InspectorWidth, y + RowHeight};
}

TRect TDesignerWindow::InspectorRowRect(const std::string& row) const {
  if (listDropped_) return {};
  const std::vector<TInspectorRow> rows = inspector_.Rows();
  for (int i = firstRow_; i < int(rows.size()) && i < firstRow_ + ShownRows(); ++i)
    if (rows[std::size_t(i)].Name == row) return ShownRowRect(i - firstRow_);
  return {};
}

TRect TDesignerWindow::ComponentChooserRect() const {
  const int left = InspectorLeft();
  return TRect{left + 2, PaletteHeight + 1, left + InspectorWidth - 2, RowsTop - 2};
}

TRect TDesignerWindow::ComponentListRect(const std::string& name) const {
  if (!listDropped_) return {};
  const std::vector<std::string> names = inspector_.ComponentNames();
  for (int i = firstListed_; i < int(names.size()) && i < firstListed_ + ShownRows(); ++i)
    if (SameText(names[std::size_t(i)], name)) return ShownRowRect(i - firstListed_);
  return {};
}

namespace {

// Which of `count` items, the first shown being `first`, shows at a window
// point `y` of the rows; -1 for none.
int ShownItemAt(int y, int first, std::size_t count, int shown) {
  if (y < RowsTop) return -1;
  const int at = (y - RowsTop) / RowHeight;
  return at < shown && first + at < int(count) ? first + at : -1;
}

}  // namespace

std::string TDesignerWindow::RowAt(TPoint p) const {
  if (listDropped_ || !InInspector(p)) return {};
  const std::vector<TInspectorRow> rows = inspector_.Rows();
  const int at = ShownItemAt(p.Y, firstRow_, rows.size(), ShownRows());
  return at < 0 ? std::string() : rows[std::size_t(at)].Name;
}

std::string TDesignerWindow::ListedAt(TPoint p) const {
  if (!listDropped_ || !InInspector(p)) return {};
  const std::vector<std::string> names = inspector_.ComponentNames();
  const int at = ShownItemAt(p.Y, firstListed_, names.size(), ShownRows());
  return at < 0 ? std::string() : names[std::size_t(at)];
}

void TDesignerWindow::PaintPalette(TCanvas* canvas, int width) {
  FillWithColor(canvas, TRect{0, 0, width, PaletteHeight}, clBtnFace);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->SetColor(clBtnText);
  for (const TPaletteItem& tab : PageTabs()) {
    if (SameText(tab.Text, page_)) DrawRaisedFace(canvas, tab.Bounds);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(tab.Bounds.Left + 6, 4, tab.Text);
  }
  const std::vector<TComponentClass> classes = palette_.ClassesOn(page_);
  const std::vector<TPaletteItem> items = PageItems(page_);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TRect& item = items[i].Bounds;
    if (classes[i] == designer_.PaletteChoice()) {
      FillWithColor(canvas, item, clBtnHighlight);
      DrawClientEdge(canvas, item);
    } else {
      DrawButtonFace(canvas, item);
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(item.Left + 6, item.Top + 6, items[i].Text);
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
    canvas->Draw(origin.X - offset.X, origin.Y - offset.Y, &picture);
  } else {
    FillWithColor(canvas, client, clWindow);
  }

  // Grid dots where no control of the root covers the surface.
  std::vector<TRect> covered;
  if (auto* parent = DynCast<TWinControl>(root))
    for (int i = 0; i < parent->ControlCount(); ++i) covered.push_back(designer_.SurfaceRect(parent->Controls(i)));
  for (int y = 0; y < client.Bottom - client.Top; y += DesignGrid)
    for (int x = 0; x < client.Right - client.Left; x += DesignGrid)
      if (std::none_of(covered.begin(), covered.end(), [&](const TRect& r) { return PtInRect(r, TPoint{x, y}); }))
        canvas->SetPixels(origin.X + x, origin.Y + y, clBlack);

  // Non-visual components as icons at their design position.
  canvas->Font()->SetColor(clBtnText);
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* c = root->Components(i);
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
    if (c == root) continue;
    if (auto* control = DynCast<TControl>(c)) {
      for (int h = 0; h < 8; ++h) FillWithColor(canvas, Offset(designer_.HandleRect(control, THandle(h)), origin), handleColor);
    } else {
      canvas->Brush()->SetColor(handleColor);
      canvas->FrameRect(Offset(designer_.SurfaceRect(c), origin));
    }
  }
  const TRect band = designer_.DragRect();
  if (band.Right > band.Left || band.Bottom > band.Top) canvas->DrawFocusRect(Offset(band, origin));
}

void TDesignerWindow::PaintInspector(TCanvas* canvas, int left, int height) {
  const TRect area{left, PaletteHeight, left + InspectorWidth, height};
  FillWithColor(canvas, area, clBtnFace);
  PaintComponentChooser(canvas);
  int y = RowsTop;
  const std::string edited = inspector_.EditedRow();
  const std::vector<TInspectorRow> rows = inspector_.Rows();
  const int shown = ShownRows();
  for (int i = firstRow_; i < int(rows.size()) && i < firstRow_ + shown; ++i) {
    const TInspectorRow& row = rows[std::size_t(i)];
    const TRect value{left + InspectorNameWidth, y, area.Right - 2, y + RowHeight - 1};
    FillWithColor(canvas, value, clWindow);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clBtnText);
    canvas->TextOut(left + 4, y + 1, row.Name);
    if (row.Name == edited) {
      // What is typed, with the caret after it, in a frame.
      const std::string text = inspector_.EditedText();
      canvas->Font()->SetColor(clWindowText);
      canvas->TextRect(value, value.Left + 2, y + 1, text);
      const int caret = std::min(value.Left + 2 + canvas->TextWidth(text), value.Right - 2);
      FillWithColor(canvas, TRect{caret, y + 2, caret + 1, y + RowHeight - 3}, clWindowText);
      canvas->Brush()->SetColor(clWindowText);
      canvas->FrameRect(value);
    } else {
      canvas->Font()->SetColor(row.Kind == tkMethod ? clNavy : clWindowText);
      canvas->TextRect(value, value.Left + 2, y + 1, row.Value);
    }
    y += RowHeight;
  }
  if (listDropped_) PaintComponentList(canvas);
  if (!message_.empty()) {
    const TRect line{left, height - RowHeight - 2, area.Right, height};
    FillWithColor(canvas, line, clInfoBk);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(clMaroon);
    canvas->TextRect(line, left + 4, line.Top + 1, message_);
  }
}

void TDesignerWindow::PaintComponentChooser(TCanvas* canvas) {
  const TRect box = ComponentChooserRect();
  FillWithColor(canvas, box, clWindow);
  DrawClientEdge(canvas, box);
  const std::vector<TComponent*>& selection = designer_.Selection();
  const std::string title = selection.size() == 1 ? Titled(designer_, selection.front())
                                                  : IntToStr(std::int64_t(selection.size())) + " components";
  // The drop-down button at its right end, with its arrow.
  const TRect button{box.Right - 2 - RowHeight, box.Top + 2, box.Right - 2, box.Bottom - 2};
  DrawButtonFace(canvas, button);
  const int middle = (button.Left + button.Right) / 2, top = (button.Top + button.Bottom) / 2 - 2;
  for (int i = 0; i < 4; ++i) FillWithColor(canvas, TRect{middle - 3 + i, top + i, middle + 4 - i, top + i + 1}, clBtnText);
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->SetColor(clWindowText);
  canvas->TextRect(TRect{box.Left + 2, box.Top + 2, button.Left - 1, box.Bottom - 2}, box.Left + 4, box.Top + 2, title);
}

void TDesignerWindow::PaintComponentList(TCanvas* canvas) {
  const std::vector<std::string> names = inspector_.ComponentNames();
  const std::vector<TComponent*>& selection = designer_.Selection();
  TComponent* root = designer_.Root();
  const int shown = std::min(ShownRows(), int(names.size()) - firstListed_);
  for (int i = 0; i < shown; ++i) {
    const std::string& name = names[std::size_t(firstListed_ + i)];
    const TComponent* c = SameText(name, root->Name()) ? root : root->FindComponent(name);
    const bool chosen = selection.size() == 1 && selection.front() == c;
    const TRect item = ShownRowRect(i);
    FillWithColor(canvas, item, chosen ? clHighlight : clWindow);
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor(chosen ? clHighlightText : clWindowText);
    canvas->TextRect(item, item.Left + 4, item.Top + 1, Titled(designer_, c));
  }
  if (shown <= 0) return;
  canvas->Brush()->SetColor(clWindowFrame);
  canvas->FrameRect(TRect{ShownRowRect(0).Left, RowsTop, ShownRowRect(0).Right, RowsTop + shown * RowHeight});
}
