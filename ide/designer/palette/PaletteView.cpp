#include "PaletteView.h"

DEFINE_PLAIN_CLASS(TPaletteView, "PaletteView")

void TPaletteView::Create(TComponent* owner) {
  inherited::Create(owner);
  SetHeight(PaletteHeight);
}

void TPaletteView::Attach(const TComponentPalette* palette, TFormDesigner* designer, TDesignerInput* input) {
  palette_ = palette;
  designer_ = designer;
  input_ = input;
  const std::vector<std::string> pages = palette_->Pages();
  page_ = pages.empty() ? std::string() : pages.front();
  ShowChanges();
}

void TPaletteView::ShowPage(const std::string& page) {
  if (page == page_) return;
  page_ = page;
  // The items of another page: the whole strip again, nothing of the last page left.
  ShowChanges();
}

void TPaletteView::ChooseItem(const std::string& className) {
  for (const TPaletteEntry& entry : palette_->Entries())
    if (entry.ComponentClass->ClassNameIs(className)) {
      ShowPage(entry.Page);
      designer_->ChoosePaletteClass(entry.ComponentClass);
      ShowChanges();
      return;
    }
  throw EDesignError(Format("The palette has no %s", {className}));
}

std::vector<TPaletteView::TItem> TPaletteView::Tabs() const {
  TCanvas measuring;
  std::vector<TItem> tabs;
  int x = 4;
  for (const std::string& page : palette_->Pages()) {
    const int w = measuring.TextWidth(page) + 12;
    tabs.push_back({page, TRect{x, 2, x + w, TabsHeight}});
    x += w + 2;
  }
  return tabs;
}

std::vector<TPaletteView::TItem> TPaletteView::Items() const {
  TCanvas measuring;
  std::vector<TItem> items;
  int x = 4;
  for (TComponentClass cls : palette_->ClassesOn(page_)) {
    const std::string text = ClassNameWithoutT(cls->Name);
    items.push_back({text, TRect{x, TabsHeight + 3, x + measuring.TextWidth(text) + 12, PaletteHeight - 3}});
    x = items.back().Bounds.Right + 2;
  }
  return items;
}

TRect TPaletteView::TabRect(const std::string& page) const {
  for (const TItem& tab : Tabs())
    if (SameText(tab.Text, page)) return tab.Bounds;
  return {};
}

TRect TPaletteView::ItemRect(const std::string& className) const {
  const std::vector<TComponentClass> classes = palette_->ClassesOn(page_);
  const std::vector<TItem> items = Items();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (classes[i]->ClassNameIs(className)) return items[i].Bounds;
  return {};
}

void TPaletteView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft || !palette_ || input_->CloseDropDown()) return;
  const TPoint p{x, y};
  input_->Take([&] {
    for (const TItem& tab : Tabs())
      if (PtInRect(tab.Bounds, p)) return ShowPage(tab.Text);
    const std::vector<TComponentClass> classes = palette_->ClassesOn(page_);
    const std::vector<TItem> items = Items();
    for (std::size_t i = 0; i < items.size(); ++i)
      if (PtInRect(items[i].Bounds, p)) {
        designer_->ChoosePaletteClass(classes[i] == designer_->PaletteChoice() ? nullptr : classes[i]);
        ShowChanges();
      }
  });
}

void TPaletteView::Draw(TCanvas* canvas) {
  FillWithColor(canvas, TRect{0, 0, Width(), Height()}, clBtnFace);
  if (!palette_) return;
  canvas->Font()->SetColor(clBtnText);
  for (const TItem& tab : Tabs()) {
    if (SameText(tab.Text, page_)) DrawRaisedFace(canvas, tab.Bounds);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(tab.Bounds.Left + 6, 4, tab.Text);
  }
  const std::vector<TComponentClass> classes = palette_->ClassesOn(page_);
  const std::vector<TItem> items = Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TRect& item = items[i].Bounds;
    if (classes[i] == designer_->PaletteChoice()) {
      FillWithColor(canvas, item, clBtnHighlight);
      DrawClientEdge(canvas, item);
    } else {
      DrawButtonFace(canvas, item);
    }
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(item.Left + 6, item.Top + 6, items[i].Text);
  }
}
