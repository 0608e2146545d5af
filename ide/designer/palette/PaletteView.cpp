/*
 * Builds the palette's pages of speed buttons and keeps their pressed state equal to the
 * designer's palette choice. Attach comes first: it stores the designer and the input and fills
 * buttons_, the list that the click handler and the lookups search. A click goes through input_ to
 * the designer, and ShowChoice then reads the choice back, so the designer holds the state and the
 * buttons only mirror it.
 */
#include "PaletteView.h"

#include "PaletteIcons.h"

#include <algorithm>

DEFINE_PLAIN_CLASS(TPaletteView, "PaletteView")

namespace {

constexpr int Gap = 2;  // around and between the buttons
constexpr int PaletteGroup = 1;

}  // namespace

void TPaletteView::Create(TComponent* owner) {
  inherited::Create(owner);
  // The keys stay with the surface: a tab chosen here takes no focus.
  SetTabStop(false);
}

// The height keeps what the control needs outside its display area and makes that area 28 + 2 * 2
// = 32 pixels high.
void TPaletteView::Attach(const TComponentPalette* palette, TFormDesigner* designer, TDesignerInput* input) {
  palette_ = palette;
  designer_ = designer;
  input_ = input;
  for (const std::string& page : palette_->Pages()) AddPage(page);
  // As tall as the tabs and one row of buttons.
  SetHeight(Height() - DisplayRect().Height() + ButtonSize + 2 * Gap);
  ShowChoice();
}

void TPaletteView::AddPage(const std::string& page) {
  auto* sheet = Construct<TTabSheet>(this);
  sheet->SetCaption(page);
  sheet->SetPageControl(this);
  // A null class stands for the arrow; added first, it is the leftmost button of its page.
  AddButton(sheet, nullptr);
  for (TComponentClass cls : palette_->ClassesOn(page)) AddButton(sheet, cls);
}

void TPaletteView::AddButton(TTabSheet* sheet, TComponentClass cls) {
  // The parent is set last, so ControlCount still counts only the earlier buttons: the arrow lands
  // at x = 2, the first class at 2 + 28 = 30, the next at 58.
  auto* button = Construct<TSpeedButton>(this);
  // The sheet holds its buttons alone: the next one goes after them.
  button->SetBounds(Gap + sheet->ControlCount() * ButtonSize, Gap, ButtonSize, ButtonSize);
  button->SetFlat(true);
  button->SetGroupIndex(PaletteGroup);
  button->SetAllowAllUp(true);  // the chosen one clicked again: the selection tool
  TBitmap icon;
  if (cls) LoadPaletteIcon(cls, &icon);
  else LoadPaletteArrow(&icon);
  button->SetGlyph(&icon);
  button->SetHint(cls ? std::string(cls->Name) : "Select");
  button->SetShowHint(true);
  button->OnClick = MakeEvent<TNotifyEvent, &TPaletteView::ButtonClick>(this);
  button->SetParent(sheet);
  buttons_.push_back({button, cls});
}

void TPaletteView::ButtonClick(TObject* sender) {
  if (!designer_) return;
  auto clicked = std::find_if(buttons_.begin(), buttons_.end(), [&](const TItemButton& b) { return b.Button == sender; });
  if (clicked == buttons_.end()) return;
  const TComponentClass cls = clicked->Class;
  // Choosing the class already chosen gives null, and so does the arrow, whose class is null: both
  // end at the selection tool.
  input_->Take([&] { designer_->ChoosePaletteClass(cls == designer_->PaletteChoice() ? nullptr : cls); });
  // The click has already toggled the button by itself. An arrow clicked while down has come up
  // although the choice is still null, and this puts it down again.
  ShowChoice();
}

// Goes over the buttons of all pages, so with nothing chosen the arrow of each page is down.
// Without a designer the choice counts as null.
void TPaletteView::ShowChoice() {
  const TComponentClass chosen = designer_ ? designer_->PaletteChoice() : nullptr;
  for (const TItemButton& b : buttons_)
    if (b.Button->Down() != (b.Class == chosen)) b.Button->SetDown(b.Class == chosen);
}

std::string TPaletteView::Page() const { return ActivePage() ? ActivePage()->Caption() : std::string(); }

// Looks on all pages, not just the one shown. Unlike a click, asking for the class already chosen
// keeps it chosen.
void TPaletteView::ChooseItem(const std::string& className) {
  for (const TItemButton& b : buttons_)
    if (b.Class && b.Class->ClassNameIs(className)) {
      SetActivePage(static_cast<TTabSheet*>(b.Button->Parent()));
      designer_->ChoosePaletteClass(b.Class);
      ShowChoice();
      return;
    }
  throw EDesignError(Format("The palette has no %s", {className}));
}

// Each page has an arrow of its own, so only a button whose parent is the active page counts. The
// result points into buttons_ and holds until that vector grows.
const TPaletteView::TItemButton* TPaletteView::ShownItem(const std::function<bool(const TItemButton&)>& which) const {
  for (const TItemButton& b : buttons_)
    if (b.Button->Parent() == ActivePage() && which(b)) return &b;
  return nullptr;
}

TSpeedButton* TPaletteView::ItemButton(const std::string& className) const {
  const TItemButton* b = ShownItem([&](const TItemButton& i) { return i.Class && i.Class->ClassNameIs(className); });
  return b ? b->Button : nullptr;
}

TSpeedButton* TPaletteView::ArrowButton() const {
  const TItemButton* b = ShownItem([](const TItemButton& i) { return !i.Class; });
  return b ? b->Button : nullptr;
}

TRect TPaletteView::TabRect(const std::string& page) const {
  for (int i = 0; i < PageCount(); ++i)
    if (SameText(Pages(i)->Caption(), page) && Pages(i)->TabIndex() >= 0) return inherited::TabRect(Pages(i)->TabIndex());
  return {};
}

TRect TPaletteView::ItemRect(const std::string& className) const {
  const TSpeedButton* button = ItemButton(className);
  if (!button) return {};
  TRect r = button->BoundsRect();
  // The button's bounds are relative to its sheet; adding the sheet's position makes them the
  // view's.
  OffsetRect(r, ActivePage()->Left(), ActivePage()->Top());
  return r;
}

void TPaletteView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (button != mbLeft) return;
  const int tab = IndexOfTabAt(x, y);
  if (tab >= 0 && tab != TabIndex()) SetTabIndex(tab);
  // Calls TControl's handler directly, passing over those of the classes between, since the tab
  // change has been made above.
  TControl::MouseDown(button, shift, x, y);
}
