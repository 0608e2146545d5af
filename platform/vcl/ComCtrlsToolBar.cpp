// Tool bars and their buttons.
#include <algorithm>

#include "ComCtrls.h"
#include "ComCtrlsInternal.h"
#include "RTLConsts.h"

// Buttons laid out in rows on a bar, with both painting themselves. A button keeps no pointer of
// its own to the bar: it looks the bar up from its parent whenever it needs it, and reports what
// alters the layout through Rearrange, which ends in the bar's Changed. Changed asks for a realign
// and a repaint, and AlignControls lets ArrangeButtons place the children by the sizes that
// ButtonSize works out. Paint reads the bar's flat look, images, font and caption settings, so a
// button without a bar draws a plain face. EdgeExtent ties the bar's layout to its painted border.
DEFINE_ENUM_TYPEINFO(TToolButtonStyle, "tbsButton", "tbsCheck", "tbsDropDown", "tbsSeparator", "tbsDivider")
DEFINE_ENUM_TYPEINFO(TEdgeBorder, "ebLeft", "ebTop", "ebRight", "ebBottom")
DEFINE_SET_TYPEINFO(TEdgeBorders, TEdgeBorder)
DEFINE_ENUM_TYPEINFO(TEdgeStyle, "esNone", "esRaised", "esLowered")

static constexpr int SeparatorWidth = 8;

// ---------------------------------------------------------------------------
// TToolButton

struct TToolButton::Published {
  using B = TToolButton;
  // A property equal to its default is left out of a stored form, so each default here has to
  // agree with the value a new button starts with. ImageIndex uses -1 for no image, which Paint's
  // range test rejects.
  static constexpr TPropInfo Properties[] = {
      // The bar sizes its buttons; a separator keeps a width of its own.
      OrdProperty<&TControl::Width, &TControl::SetWidth, &B::IsWidthStored>("Width", TypeInfo(Integer), NoDefault,
                                                                             "IsWidthStored"),
      OrdProperty<&TControl::Height, &TControl::SetHeight, &B::IsHeightStored>("Height", TypeInfo(Integer),
                                                                                NoDefault, "False"),
      Publish::Action(),
      OrdProperty<&B::AllowAllUp, &B::SetAllowAllUp>("AllowAllUp", TypeInfo(Boolean), false),
      OrdProperty<&B::AutoSize, &B::SetAutoSize>("AutoSize", TypeInfo(Boolean), false),
      Publish::Caption(),
      OrdProperty<&B::Down, &B::SetDown, &B::IsDownStored>("Down", TypeInfo(Boolean), false, "IsDownStored"),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      ClassProperty<&B::DropdownMenu, &B::SetDropdownMenu>("DropdownMenu", &TPopupMenu_ClassTypeInfo),
      Publish::Enabled(),
      OrdProperty<&B::Grouped, &B::SetGrouped>("Grouped", TypeInfo(Boolean), false),
      OrdProperty<&B::ImageIndex, &B::SetImageIndex, &B::IsImageIndexStored>("ImageIndex", TypeInfo(TImageIndex), -1,
                                                                             "IsImageIndexStored"),
      OrdProperty<&B::Indeterminate, &B::SetIndeterminate>("Indeterminate", TypeInfo(Boolean), false),
      OrdProperty<&B::Marked, &B::SetMarked>("Marked", TypeInfo(Boolean), false),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&B::Wrap, &B::SetWrap>("Wrap", TypeInfo(Boolean), false),
      Publish::ShowHint(),
      OrdProperty<&B::Style, &B::SetStyle>("Style", TypeInfo(TToolButtonStyle), tbsButton),
      Publish::Visible(),
      Publish::OnClick(),
      Publish::OnContextPopup(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TToolButton, "ComCtrls")

void TToolButton::Create(TComponent* owner) {
  inherited::Create(owner);
  // The same 23 by 22 that the bar publishes as its default ButtonWidth and ButtonHeight. It holds
  // until a bar arranges the button.
  SetBounds(Left(), Top(), 23, 22);
}

// Null without a parent, or with a parent of another class, so callers test it before use.
TToolBar* TToolButton::ToolBar() const { return DynCast<TToolBar>(Parent()); }

void TToolButton::SetParent(TWinControl* parent) {
  inherited::SetParent(parent);
  // After the inherited call the lookup finds the new bar, so that is the one told here. With no
  // new bar nothing is left to arrange.
  if (TToolBar* bar = ToolBar()) bar->Changed();
}

// Changed repaints as well as arranges, so the button's own Invalidate is needed only when there
// is no bar.
void TToolButton::Rearrange() {
  if (TToolBar* bar = ToolBar()) bar->Changed();
  else Invalidate();
}

void TToolButton::SetStyle(TToolButtonStyle v) {
  if (v == style_) return;
  // Has to be read before style_ changes, as IsSeparator answers from the present style.
  const bool wasSeparator = IsSeparator();
  style_ = v;
  // The width is replaced only on crossing between button and separator: to 8 one way, to the
  // bar's ButtonWidth (23 without a bar) the other. Going from tbsSeparator to tbsDivider keeps a
  // width the user chose, and during reading the stored width must not be overwritten.
  if (!ComponentState().Contains(csReading) && IsSeparator() != wasSeparator)
    SetWidth(IsSeparator() ? SeparatorWidth : ToolBar() ? ToolBar()->ButtonWidth() : 23);
  Rearrange();
}

// The unbroken run of grouped check buttons around this one, found by walking outwards both ways.
// With A and B grouped checks, then a separator, then C, the group of B is A and B. Only tool
// buttons are listed, so another kind of control between two buttons does not split their group.
// This button is included without being tested, so the caller checks its own style first.
std::vector<TToolButton*> TToolButton::Group() const {
  TToolBar* bar = ToolBar();
  if (!bar) return {const_cast<TToolButton*>(this)};
  std::vector<TToolButton*> buttons;
  for (int i = 0; i < bar->ButtonCount(); ++i) buttons.push_back(bar->Buttons(i));
  // The search must succeed, since at + 1 is formed next; it does because a button whose parent is
  // the bar is among the bar's children.
  auto at = std::find(buttons.begin(), buttons.end(), this);
  auto member = [](const TToolButton* b) { return b->Grouped() && b->Style() == tbsCheck; };
  auto first = at, last = at + 1;
  while (first != buttons.begin() && member(*(first - 1))) --first;
  while (last != buttons.end() && member(*last)) ++last;
  return {first, last};
}

// Adds the checked state and the image to what every control takes from its action. Both go
// through the setters, so a button checked by its action still releases the others in its group.
void TToolButton::ActionChange(const TActionChange& change) {
  inherited::ActionChange(change);
  if (change.Follows(down_, &TActionValues::Checked)) SetDown(change.Now.Checked);
  if (change.Follows(imageIndex_, &TActionValues::ImageIndex)) SetImageIndex(change.Now.ImageIndex);
}

// Going down releases the rest of the group; going up touches nobody else, so code may leave a
// whole group up. The rule that one button stays down is kept by Click alone.
void TToolButton::SetDown(bool v) {
  if (v == down_) return;
  if (v && grouped_ && style_ == tbsCheck)
    for (TToolButton* other : Group())
      if (other != this && other->down_) {
        // Written directly: the other button only has to come up and repaint, with no further
        // search of the group.
        other->down_ = false;
        other->Invalidate();
      }
  down_ = v;
  Invalidate();
}

// An ungrouped check button toggles. A grouped one goes down when up, and comes up again only with
// AllowAllUp; otherwise clicking the one that is down leaves it down. The state changes before the
// inherited call, so an OnClick handler already sees the new Down.
void TToolButton::Click() {
  if (style_ == tbsCheck) {
    if (!grouped_) SetDown(!down_);
    else if (!down_) SetDown(true);
    else if (allowAllUp_) SetDown(false);
  }
  inherited::Click();
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // A separator or a disabled button never looks pressed, but the inherited call still runs for it
  // and for the other mouse buttons.
  if (button == mbLeft && Enabled() && !IsSeparator()) {
    pressed_ = true;
    Invalidate();
  }
  inherited::MouseDown(button, shift, x, y);
}

void TToolButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // Tests pressed_ and not Enabled, so a button disabled while it is held still comes up.
  if (button == mbLeft && pressed_) {
    pressed_ = false;
    Invalidate();
  }
  inherited::MouseUp(button, shift, x, y);
}

void TToolButton::SetAutoSize(bool v) {
  autoSize_ = v;
  Rearrange();
}

// A repaint is enough: ButtonSize allows for the width of the bar's images whether or not this
// button has one, so a new index moves nothing.
void TToolButton::SetImageIndex(TImageIndex v) { SetAndRepaint(this, imageIndex_, v); }

void TToolButton::SetIndeterminate(bool v) { SetAndRepaint(this, indeterminate_, v); }

void TToolButton::SetMarked(bool v) { SetAndRepaint(this, marked_, v); }

void TToolButton::SetWrap(bool v) {
  // ArrangeButtons starts a new row after a button with this set.
  wrap_ = v;
  Rearrange();
}

void TToolButton::TextChanged() {
  inherited::TextChanged();
  // With captions shown the text counts in ButtonSize, so a new one can move the buttons that
  // follow.
  if (ToolBar() && ToolBar()->ShowCaptions()) Rearrange();
}

void TToolButton::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // The menu is not owned by the button; without this the pointer would outlive it.
  if (operation == opRemove && component == dropdownMenu_) dropdownMenu_ = nullptr;
}

// A checked button that is not held: the face in a fine check of the face
// and the highlight, as the platform shows it.
static void PaintCheckedFace(TCanvas* canvas, const TRect& r) {
  // Pixels whose coordinates add up to an odd number take the highlight: (3, 2) does, (2, 2) keeps
  // the face colour.
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) canvas->SetPixels(x, y, (x + y) % 2 ? clBtnHighlight : clBtnFace);
}

void TToolButton::Paint() {
  TCanvas* canvas = Canvas();
  TToolBar* bar = ToolBar();
  const bool flat = bar && bar->Flat();
  TRect r{0, 0, Width(), Height()};
  if (IsSeparator()) {
    FillWithColor(canvas, r, bar ? bar->Color() : clBtnFace);
    // On a bar that is not flat a plain separator is just a gap; the line belongs to dividers and
    // flat bars. At the usual width of 8 it covers columns 3 and 4.
    if (flat || style_ == tbsDivider) {
      const int x = Width() / 2 - 1;
      for (int y = 0; y < Height(); ++y) {
        canvas->SetPixels(x, y, clBtnShadow);
        canvas->SetPixels(x + 1, y, clBtnHighlight);
      }
    }
    return;
  }
  const bool sunken = pressed_ || down_;
  if (sunken) {
    Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
    // Each Frame3D call takes its frame off r, so the second lies inside the first and the fill
    // below covers only what is left. A flat bar gets the single thin frame.
    if (!flat) Frame3D(canvas, r, cl3DDkShadow, clBtnFace, 1);
    if (down_ && !pressed_) PaintCheckedFace(canvas, r);
    else FillWithColor(canvas, r, clBtnFace);
  } else if (flat) {
    // The bar can be used without a test here, as flat is true only when there is one.
    FillWithColor(canvas, r, bar->Color());
  } else {
    r = DrawButtonFace(canvas, r);
  }
  // Image and caption move one pixel right and down with a sunken face.
  const int shift = sunken ? 1 : 0;
  TCustomImageList* images = bar ? bar->Images() : nullptr;
  const bool showCaption = bar && bar->ShowCaptions();
  // An index past the end of the list counts as no image, so a list shorter than the index is
  // harmless to Draw.
  const bool hasImage = images && imageIndex_ >= 0 && imageIndex_ < images->Count();
  TRect content{0, 0, Width(), Height()};
  OffsetRect(content, shift, shift);
  if (hasImage) {
    const int textHeight = showCaption && !bar->List() ? canvas->TextHeight("Tg") + 1 : 0;
    // A 16 by 16 image on a 23 by 22 button without captions lands at (3, 3), or (4, 4) when
    // sunken. In list mode with captions it sits 4 pixels from the left, with the text to its
    // right; otherwise room for one line of text is kept below it.
    const int x = showCaption && bar->List() ? content.Left + 4 : content.Left + (Width() - images->Width()) / 2;
    const int y = content.Top + (Height() - images->Height() - textHeight) / 2;
    images->Draw(canvas, x, y, imageIndex_);
    // The caption gets what the image leaves: the part to its right in list mode, the part below
    // it otherwise.
    if (bar->List()) content.Left = x + images->Width() + 2;
    else content.Top = y + images->Height() + 1;
  }
  if (showCaption || !hasImage) {
    canvas->Font()->Assign(bar ? bar->Font() : Font());
    if (!Enabled()) canvas->Font()->SetColor(clGrayText);
    canvas->Brush()->SetStyle(bsClear);
    if (!showCaption) return;
    TTextFormat format{tfSingleLine, tfCenter};
    // Under an image the text starts at the top of the remaining space, close to the image;
    // elsewhere it is centred in height.
    if (hasImage && !bar->List()) format.Include(tfTop);
    else format.Include(tfVerticalCenter);
    canvas->TextRect(content, Caption(), format);
  }
}

// ---------------------------------------------------------------------------
// TToolBar

static constexpr TPropInfo ToolBarAlign =
    OrdProperty<&TControl::Align, &TControl::SetAlign>("Align", TypeInfo(TAlign), alTop);

struct TToolBar::Published {
  using T = TToolBar;
  // The defaults have to match a new bar, as for the button. A set's default is passed as its
  // bits, since the table holds plain ordinals.
  static constexpr TPropInfo Properties[] = {
      ToolBarAlign,
      Publish::Anchors(),
      OrdProperty<&T::AutoSize, &T::SetAutoSize>("AutoSize", TypeInfo(Boolean), false),
      OrdProperty<&T::BorderWidth, &T::SetBorderWidth>("BorderWidth", TypeInfo(TBorderWidth), 0),
      OrdProperty<&T::ButtonHeight, &T::SetButtonHeight>("ButtonHeight", TypeInfo(Integer), 22),
      OrdProperty<&T::ButtonWidth, &T::SetButtonWidth>("ButtonWidth", TypeInfo(Integer), 23),
      Publish::Caption(),
      Publish::Color(clBtnFace),
      Publish::Constraints(),
      Publish::Ctl3D(),
      ClassProperty<&T::DisabledImages, &T::SetDisabledImages>("DisabledImages", &TCustomImageList_ClassTypeInfo),
      Publish::DockSite(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      OrdProperty<&T::EdgeBorders, &T::SetEdgeBorders>("EdgeBorders", TypeInfo(TEdgeBorders),
                                                       std::int64_t(TEdgeBorders{ebTop}.Bits())),
      OrdProperty<&T::EdgeInner, &T::SetEdgeInner>("EdgeInner", TypeInfo(TEdgeStyle), esRaised),
      OrdProperty<&T::EdgeOuter, &T::SetEdgeOuter>("EdgeOuter", TypeInfo(TEdgeStyle), esLowered),
      Publish::Enabled(),
      OrdProperty<&T::Flat, &T::SetFlat>("Flat", TypeInfo(Boolean), false),
      Publish::Font(),
      ClassProperty<&T::HotImages, &T::SetHotImages>("HotImages", &TCustomImageList_ClassTypeInfo),
      ClassProperty<&T::Images, &T::SetImages>("Images", &TCustomImageList_ClassTypeInfo),
      OrdProperty<&T::Indent, &T::SetIndent>("Indent", TypeInfo(Integer), 0),
      OrdProperty<&T::List, &T::SetList>("List", TypeInfo(Boolean), false),
      Publish::ParentColor(false),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&T::ShowCaptions, &T::SetShowCaptions>("ShowCaptions", TypeInfo(Boolean), false),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(),
      OrdProperty<&T::Transparent, &T::SetTransparent>("Transparent", TypeInfo(Boolean), false),
      Publish::Visible(),
      OrdProperty<&T::Wrapable, &T::SetWrapable>("Wrapable", TypeInfo(Boolean), true),
      Publish::OnClick(),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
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
DEFINE_CLASS(TToolBar, "ComCtrls")

void TToolBar::Create(TComponent* owner) {
  inherited::Create(owner);
  // SetColor also ends following the parent's colour, in keeping with the False default of
  // ParentColor.
  SetColor(clBtnFace);
  SetBounds(Left(), Top(), 150, 29);
  SetAlign(alTop);
}

// Counts tool buttons only, so the result can be smaller than ControlCount and is the bound for
// Buttons, not for Controls.
int TToolBar::ButtonCount() const {
  int count = 0;
  for (int i = 0; i < ControlCount(); ++i) count += Is<TToolButton>(Controls(i)) ? 1 : 0;
  return count;
}

TToolButton* TToolBar::Buttons(int index) const {
  // n advances only on tool buttons, because && stops before n++ for anything else. With a button,
  // an edit box and a button as children, Buttons(1) is Controls(2). An index below zero or too
  // high matches nothing and ends in the exception.
  for (int i = 0, n = 0; i < ControlCount(); ++i)
    if (auto* b = DynCast<TToolButton>(Controls(i)); b && n++ == index) return b;
  throw EListError(Format(LoadResString(&SListIndexError), {index}));
}

// The repaint is asked for even if the realign moves nothing, since a setting such as Flat alters
// only the look.
void TToolBar::Changed() {
  Realign();
  Invalidate();
}

void TToolBar::SetButtonWidth(int v) {
  // A negative size would make ArrangeButtons step backwards.
  buttonWidth_ = std::max(0, v);
  Changed();
}

void TToolBar::SetButtonHeight(int v) {
  buttonHeight_ = std::max(0, v);
  Changed();
}

void TToolBar::SetFlat(bool v) {
  flat_ = v;
  Changed();
}

void TToolBar::SetShowCaptions(bool v) {
  showCaptions_ = v;
  Changed();
}

void TToolBar::SetList(bool v) {
  list_ = v;
  Changed();
}

void TToolBar::SetWrapable(bool v) {
  wrapable_ = v;
  Changed();
}

void TToolBar::SetTransparent(bool v) { SetAndRepaint(this, transparent_, v); }

void TToolBar::SetAutoSize(bool v) {
  autoSize_ = v;
  Changed();
}

void TToolBar::SetIndent(int v) {
  indent_ = std::max(0, v);
  Changed();
}

void TToolBar::SetEdgeBorders(TEdgeBorders v) {
  edgeBorders_ = v;
  Changed();
}

void TToolBar::SetEdgeInner(TEdgeStyle v) {
  edgeInner_ = v;
  Changed();
}

void TToolBar::SetEdgeOuter(TEdgeStyle v) {
  edgeOuter_ = v;
  Changed();
}

void TToolBar::SetBorderWidth(TBorderWidth v) {
  borderWidth_ = std::max(0, v);
  Changed();
}

void TToolBar::SetImages(TCustomImageList* v) {
  SetFollowedComponent(this, images_, v);
  // The width of the images counts in ButtonSize, so the buttons need arranging again.
  Changed();
}

// Button sizes come from Images alone, so this list and the next need no new layout.
void TToolBar::SetDisabledImages(TCustomImageList* v) { SetFollowedComponent(this, disabledImages_, v); }

void TToolBar::SetHotImages(TCustomImageList* v) { SetFollowedComponent(this, hotImages_, v); }

void TToolBar::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation != opRemove) return;
  // One list may serve in several of the three roles, so the loop goes through them all without
  // stopping at a match.
  for (TCustomImageList** list : {&images_, &disabledImages_, &hotImages_})
    if (*list == component) *list = nullptr;
  if (!ComponentState().Contains(csDestroying)) Invalidate();
}

void TToolBar::FontChanged() {
  inherited::FontChanged();
  // Captions are measured in the bar's font; with none shown the inherited repaint will do.
  if (showCaptions_) Changed();
}

// The edges are drawn outside the client area, each line of them a pixel.
int TToolBar::EdgeExtent(TEdgeBorder side) const {
  if (!edgeBorders_.Contains(side)) return borderWidth_;
  // With no border width, a lowered outer and a raised inner edge on the top side alone, the top
  // takes 2 pixels and the other sides 0. PaintSelf has to draw just as many.
  return borderWidth_ + (edgeOuter_ != esNone ? 1 : 0) + (edgeInner_ != esNone ? 1 : 0);
}

// Starts at zero, as ClientOffset carries the shift from the border. The size stops at 0 when the
// bar is smaller than its edges.
TRect TToolBar::GetClientRect() const {
  return TRect{0, 0, std::max(0, Width() - EdgeExtent(ebLeft) - EdgeExtent(ebRight)),
               std::max(0, Height() - EdgeExtent(ebTop) - EdgeExtent(ebBottom))};
}

TPoint TToolBar::ClientOffset() const { return TPoint{EdgeExtent(ebLeft), EdgeExtent(ebTop)}; }

TSize TToolBar::ButtonSize(const TToolButton* button) const {
  // A separator keeps its own width but takes the height of the row's buttons.
  if (button->IsSeparator()) return TSize{button->Width(), buttonHeight_};
  int width = buttonWidth_;
  if (showCaptions_ || button->AutoSize()) {
    TCanvas measure;
    measure.Font()->Assign(Font());
    // Measured on a canvas of its own, as arranging happens outside painting, and in the bar's
    // font, which Paint uses too. With a ButtonWidth of 23, images 16 wide and a text of 40, list
    // mode gives 48 + 22 = 70, and captions below the images give 48.
    const int text = measure.TextWidth(button->Caption()) + 8;
    const int image = images_ ? images_->Width() + (list_ ? 6 : 0) : 0;
    width = list_ ? std::max(width, text + image) : std::max(width, std::max(text, image + 8));
    // An AutoSize button without captions fits the image, 16 + 8 = 24, even where ButtonWidth is
    // larger.
    if (button->AutoSize() && !showCaptions_) width = images_ ? images_->Width() + 8 : width;
  }
  return TSize{width, buttonHeight_};
}

// Rows from the top-left, two pixels down, in child order: a row breaks
// after a button that wraps, or (Wrapable) before what would not fit.
void TToolBar::ArrangeButtons() {
  // Moving a child or setting the bar's height asks for another realign, which would come back
  // here in mid-loop. The scope object clears the flag on every way out.
  if (arranging_) return;
  TFlagScope arranging(arranging_);
  const int right = ClientWidth();
  int x = indent_, y = 2, rowHeight = buttonHeight_;
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    // Hidden controls leave no gap, and aligned ones are placed by the inherited alignment.
    if (!c->ShownInParent() || (c->Align() != alNone && c->Align() != alCustom)) continue;
    auto* button = DynCast<TToolButton>(c);
    const TSize size = button ? ButtonSize(button) : TSize{c->Width(), c->Height()};
    // The x > indent_ test keeps the first control of a row where it is, however wide, so no row
    // is left empty. With 100 pixels and buttons of 23, four end at 92 and the fifth goes to y =
    // 24.
    if (wrapable_ && x > indent_ && x + size.cx > right) {
      x = indent_;
      y += rowHeight;
    }
    c->SetBounds(x, y, size.cx, size.cy);
    x += size.cx;
    rowHeight = std::max(buttonHeight_, size.cy);
    if (button && button->Wrap()) {
      x = indent_;
      y += rowHeight;
    }
  }
  if (autoSize_ && Align() != alLeft && Align() != alRight)
    SetHeight((x > indent_ ? y + rowHeight : y) + 2 + EdgeExtent(ebTop) + EdgeExtent(ebBottom));
}

void TToolBar::AlignControls(TControl* control, TRect& rect) {
  // Aligned children are placed first, then the rows.
  inherited::AlignControls(control, rect);
  ArrangeButtons();
}

// One line for each edge drawn: the outer then the inner, lowered as shadow
// over highlight, raised the other way round.
static void PaintEdgeLine(TCanvas* canvas, TRect& r, TEdgeStyle style, TEdgeBorders sides) {
  if (style == esNone) return;
  const TColor topLeft = style == esRaised ? clBtnHighlight : clBtnShadow;
  const TColor bottomRight = style == esRaised ? clBtnShadow : clBtnHighlight;
  canvas->Brush()->SetStyle(bsSolid);
  auto line = [&](const TRect& band, TColor color) {
    canvas->Brush()->SetColor(color);
    canvas->FillRect(band);
  };
  // Each line drawn is taken off r, so the next side starts beside it and the inner edge, drawn by
  // a second call, falls inside the outer one.
  if (sides.Contains(ebTop)) line(TRect{r.Left, r.Top, r.Right, r.Top + 1}, topLeft), ++r.Top;
  if (sides.Contains(ebLeft)) line(TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, topLeft), ++r.Left;
  if (sides.Contains(ebBottom)) line(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, bottomRight), --r.Bottom;
  if (sides.Contains(ebRight)) line(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, bottomRight), --r.Right;
}

void TToolBar::PaintSelf(TCanvas* canvas) {
  FillWithColor(canvas, TRect{0, 0, Width(), Height()}, Color());
  TRect r{0, 0, Width(), Height()};
  // The border width lies outside the edges, in the same order in which EdgeExtent adds them up.
  InflateRect(r, -borderWidth_, -borderWidth_);
  PaintEdgeLine(canvas, r, edgeOuter_, edgeBorders_);
  PaintEdgeLine(canvas, r, edgeInner_, edgeBorders_);
}
