/*
 * Implements two buttons with a glyph and a caption: one with stock kinds such as OK and Cancel,
 * and one that can stay down within a group. Property setters store a value and call Invalidate,
 * and painting later reads the stored state. Both paint by the same steps: cut the glyph for the
 * current state out of its strip, measure the caption, place the two, then draw them. A group of
 * speed buttons is not stored anywhere but found among the parent's controls when needed, so its
 * members write each other's state directly.
 */
#include "Buttons.h"

#include <algorithm>
#include <array>

#include "Forms.h"

DEFINE_ENUM_TYPEINFO(TBitBtnKind, "bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort",
                     "bkRetry", "bkIgnore", "bkAll")
DEFINE_ENUM_TYPEINFO(TButtonLayout, "blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom")
DEFINE_ENUM_TYPEINFO(TButtonStyle, "bsAutoDetect", "bsWin31", "bsNew")
DEFINE_ORD_TYPEINFO(TNumGlyphs, otSLong, 1, 4)

const std::string& BitBtnCaption(TBitBtnKind kind) {
  // Indexed by the kind itself, so the entries must keep the order of TBitBtnKind, as must the
  // results below. Being static, the strings outlive the reference returned.
  static const std::array<std::string, 11> captions = {
      "", "OK", "Cancel", "&Help", "&Yes", "&No", "&Close", "Abort", "&Retry", "&Ignore", "&All"};
  return captions[kind];
}

TModalResult BitBtnModalResult(TBitBtnKind kind) {
  // Custom, Help and Close give mrNone: choosing them sets no modal result.
  static constexpr TModalResult results[] = {mrNone, mrOk,    mrCancel, mrNone,   mrYes, mrNo,
                                             mrNone, mrAbort, mrRetry,  mrIgnore, mrAll};
  return results[kind];
}

static bool IsDefaultKind(TBitBtnKind kind) { return kind == bkOK || kind == bkYes; }
static bool IsCancelKind(TBitBtnKind kind) { return kind == bkCancel || kind == bkNo; }

// ---------------------------------------------------------------------------
// Stock glyphs, drawn on an olive ground that the button leaves out.

namespace {
constexpr int StockGlyphSize = 18;
constexpr TColor StockGround = clOlive;

void ThickLine(TCanvas* c, TColor color, int width, std::initializer_list<TPoint> points) {
  c->Pen()->SetColor(color);
  c->Pen()->SetWidth(width);
  c->Polyline(std::span<const TPoint>(points.begin(), points.size()));
}

// The tick runs down from (3,9) to (7,13) and up to (14,4); dx shifts it sideways, so that bkAll
// can draw two of them 4 pixels apart.
void CheckMark(TCanvas* c, int dx) { ThickLine(c, clGreen, 3, {{3 + dx, 9}, {7 + dx, 13}, {14 + dx, 4}}); }

// Two diagonals, equally far from the edges: inset 4 in the 18 pixel square runs from (4,4) to
// (14,14) and from (14,4) to (4,14).
void Cross(TCanvas* c, TColor color, int inset) {
  ThickLine(c, color, 3, {{inset, inset}, {StockGlyphSize - inset, StockGlyphSize - inset}});
  ThickLine(c, color, 3, {{StockGlyphSize - inset, inset}, {inset, StockGlyphSize - inset}});
}

void Disc(TCanvas* c, TColor fill, TColor outline) {
  c->Brush()->SetColor(fill);
  // A fill in the ground colour means a bare ring, so the inside is left unpainted.
  c->Brush()->SetStyle(fill == StockGround ? bsClear : bsSolid);
  c->Pen()->SetColor(outline);
  c->Pen()->SetWidth(2);
  c->Ellipse(2, 2, 16, 16);
}

void Letter(TCanvas* c, const char* text, TColor color) {
  c->Font()->SetName("MS Sans Serif");
  c->Font()->SetHeight(-15);
  c->Font()->SetStyle(TFontStyles{fsBold});
  c->Font()->SetColor(color);
  // Clear, so that the text does not paint a box in the brush's colour over the ground.
  c->Brush()->SetStyle(bsClear);
  TSize size = c->TextExtent(text);
  c->TextOut((StockGlyphSize - size.cx) / 2, (StockGlyphSize - size.cy) / 2, text);
}

void Polygon(TCanvas* c, TColor color, std::initializer_list<TPoint> points) {
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(color);
  c->Pen()->SetColor(color);
  c->Pen()->SetWidth(1);
  c->Polygon(std::span<const TPoint>(points.begin(), points.size()));
}
}  // namespace

void GetBitBtnGlyph(TBitBtnKind kind, TBitmap* glyph) {
  // Emptied before the test, so that bkCustom hands back an empty bitmap, which the painting code
  // takes as no glyph.
  glyph->SetSize(0, 0);
  if (kind == bkCustom) return;
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(StockGlyphSize, StockGlyphSize);
  TCanvas* c = glyph->Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(StockGround);
  // The ground must reach the bottom left corner and the drawings below must stay off it, since
  // DrawGlyph takes its transparent colour from that pixel.
  c->FillRect(TRect{0, 0, StockGlyphSize, StockGlyphSize});
  switch (kind) {
    case bkOK:
    case bkYes: CheckMark(c, 0); break;
    case bkAll:
      CheckMark(c, -2);
      CheckMark(c, 2);
      break;
    case bkCancel: Cross(c, clRed, 4); break;
    case bkHelp: Letter(c, "?", clNavy); break;
    case bkNo:
      Disc(c, StockGround, clRed);
      ThickLine(c, clRed, 2, {{5, 5}, {13, 13}});
      break;
    case bkAbort:
      Disc(c, clRed, clMaroon);
      ThickLine(c, clWhite, 2, {{6, 6}, {12, 12}});
      ThickLine(c, clWhite, 2, {{12, 6}, {6, 12}});
      break;
    case bkClose:
      c->Brush()->SetColor(clTeal);
      c->FillRect(TRect{5, 2, 13, 16});
      c->Brush()->SetColor(clYellow);
      c->FillRect(TRect{10, 8, 12, 10});
      break;
    case bkRetry:
      Disc(c, StockGround, clGreen);
      Polygon(c, clGreen, {{10, 1}, {16, 3}, {11, 7}});
      break;
    case bkIgnore: Polygon(c, clNavy, {{2, 7}, {10, 7}, {10, 3}, {16, 9}, {10, 15}, {10, 11}, {2, 11}}); break;
    case bkCustom: break;
  }
}

// Draws pixel by pixel and leaves out those in the colour of the bottom left pixel. The glyph must
// not be empty, as that pixel is read before the loops; both Paint routines test for it.
void DrawGlyph(TCanvas* canvas, const TBitmap* glyph, int x, int y, bool emboss) {
  int w = glyph->Width(), h = glyph->Height();
  TColor transparent = glyph->PixelColor(0, h - 1);
  for (int gy = 0; gy < h; ++gy)
    for (int gx = 0; gx < w; ++gx) {
      TColor c = glyph->PixelColor(gx, gy);
      if (c == transparent) continue;
      if (emboss) {
        // The highlight falls one pixel down and right, where a later step of the loops may put a
        // shadow pixel over it. With glyph pixels at (0,0) and (1,1), the highlight of the first
        // is covered by the shadow of the second, so light shows just along the lower right edges.
        canvas->SetPixels(x + gx + 1, y + gy + 1, clBtnHighlight);
        canvas->SetPixels(x + gx, y + gy, clBtnShadow);
      } else {
        canvas->SetPixels(x + gx, y + gy, c);
      }
    }
}

namespace {
// The glyph numbered `index` (up, disabled, clicked, down) of `count` side
// by side in `strip`; the first when the strip has fewer.
void CutGlyph(const TBitmap* strip, int count, int index, TBitmap* shown) {
  // No more parts than pixel columns, so that a part is at least one pixel wide; the inner max
  // keeps the divisor at 1 for an empty strip.
  count = std::min(count, std::max(1, strip->Width()));
  if (index >= count) index = 0;
  // A strip of 72 by 18 with 4 glyphs gives parts 18 wide, and index 1 copies columns 18 to 35.
  // Columns left over by the division are not shown.
  int w = strip->Width() / count, h = strip->Height();
  shown->SetPixelFormat(pf24bit);
  shown->SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) shown->SetPixelColor(x, y, strip->PixelColor(index * w + x, y));
}

// Where glyph and caption go along one axis of the button, the platform's way.
struct Placement {
  int Glyph, Text;
};
// A negative margin or spacing means automatic. For room 75, glyph 18 and text 30, margin -1 with
// spacing 4 centres the pair: the margin is 23 / 2 = 11 and the text starts at 33. With both -1
// the free 27 pixels split into three gaps of 9. Margin 5 with spacing -1 centres the text in what
// is left beside the glyph, a gap of 11.
Placement Place(int room, int glyph, int text, int margin, int spacing) {
  // With one of the two missing there is nothing to keep apart, so an automatic margin centres the
  // other exactly.
  if (glyph == 0 || text == 0) spacing = 0;
  if (margin < 0) {
    if (spacing < 0) {
      int gap = (room - glyph - text) / 3;
      margin = spacing = gap;
    } else {
      // Negative when the content is larger than the room, which then sticks out on both sides.
      margin = (room - glyph - spacing - text) / 2;
    }
  } else if (spacing < 0) {
    spacing = (room - margin - glyph - text) / 2;
  }
  return {margin, margin + glyph + spacing};
}

// Where a glyph of `glyph` and a caption of `text` go in a button of `room`.
struct GlyphAndText {
  TPoint Glyph, Text;
};
// Along the axis of the layout Place decides; across it both parts are centred. Place measures
// from the side where the glyph is, so right and bottom layouts mirror its result.
GlyphAndText PlaceGlyphAndText(TSize room, TSize glyph, TSize text, TButtonLayout layout, int margin, int spacing) {
  GlyphAndText at;
  if (layout == blGlyphLeft || layout == blGlyphRight) {
    Placement p = Place(room.cx, glyph.cx, text.cx, margin, spacing);
    at.Glyph.X = p.Glyph, at.Text.X = p.Text;
    // Mirrored, the example at Place with spacing 4 puts the glyph at 75 - 11 - 18 = 46 and the
    // text at 75 - 33 - 30 = 12, which keeps the gap of 4 between them.
    if (layout == blGlyphRight) at.Glyph.X = room.cx - p.Glyph - glyph.cx, at.Text.X = room.cx - p.Text - text.cx;
    at.Glyph.Y = (room.cy - glyph.cy) / 2, at.Text.Y = (room.cy - text.cy) / 2;
  } else {
    Placement p = Place(room.cy, glyph.cy, text.cy, margin, spacing);
    at.Glyph.Y = p.Glyph, at.Text.Y = p.Text;
    if (layout == blGlyphBottom) at.Glyph.Y = room.cy - p.Glyph - glyph.cy, at.Text.Y = room.cy - p.Text - text.cy;
    at.Glyph.X = (room.cx - glyph.cx) / 2, at.Text.X = (room.cx - text.cx) / 2;
  }
  return at;
}

// The extent of a one-line caption in `canvas`'s font; none when empty.
TSize CaptionExtent(TCanvas* canvas, const std::string& caption) {
  TRect extent{0, 0, 0, 0};
  // tfCalcRect measures into the rectangle instead of drawing. The result depends on the canvas's
  // font, so callers assign that first.
  if (!caption.empty()) canvas->TextRect(extent, caption, TTextFormat{tfCalcRect, tfSingleLine});
  return TSize{extent.Width(), extent.Height()};
}
}  // namespace

// ---------------------------------------------------------------------------
// TBitBtn

struct TBitBtn::Published {
  using B = TBitBtn;
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&B::Cancel, &B::SetCancel, &B::IsCustom>("Cancel", TypeInfo(Boolean), false, "IsCustom"),
      StrProperty<&B::Caption, &B::SetCaption, &B::IsCustomCaption>("Caption", TypeInfo(TCaption),
                                                                    "IsCustomCaption"),
      OrdProperty<&B::Default, &B::SetDefault, &B::IsCustom>("Default", TypeInfo(Boolean), false, "IsCustom"),
      ClassProperty<&B::Glyph, &B::SetGlyph, &B::IsCustom>("Glyph", &TBitmap_ClassTypeInfo, "IsCustom"),
      OrdProperty<&B::Kind, &B::SetKind>("Kind", TypeInfo(TBitBtnKind), bkCustom),
      OrdProperty<&B::Layout, &B::SetLayout>("Layout", TypeInfo(TButtonLayout), blGlyphLeft),
      OrdProperty<&B::Margin, &B::SetMargin>("Margin", TypeInfo(Integer), -1),
      OrdProperty<&B::ModalResult, &B::SetModalResult, &B::IsCustom>("ModalResult", TypeInfo(TModalResult), 0,
                                                                     "IsCustom"),
      OrdProperty<&B::NumGlyphs, &B::SetNumGlyphs, &B::IsCustom>("NumGlyphs", TypeInfo(TNumGlyphs), 1, "IsCustom"),
      OrdProperty<&B::Style, &B::SetStyle>("Style", TypeInfo(TButtonStyle), bsAutoDetect),
      OrdProperty<&B::Spacing, &B::SetSpacing>("Spacing", TypeInfo(Integer), 4),
  };
};
DEFINE_CLASS(TBitBtn, "Buttons")

void TBitBtn::Create(TComponent* owner) {
  inherited::Create(owner);
  glyph_.reset(new TBitmap);
  // A bitmap changed in place, not just one set through SetGlyph, is counted and repainted too.
  glyph_->OnChange = MakeEvent<TNotifyEvent, &TBitBtn::GlyphChanged>(this);
}

void TBitBtn::Destroy() {
  glyph_.reset();
  inherited::Destroy();
}

void TBitBtn::Click() {
  // Closing replaces the inherited click altogether; without a parent form the button clicks as
  // usual. This asks the stored kind_, so a Close button whose properties have diverged still
  // closes.
  if (kind_ == bkClose)
    if (TCustomForm* form = GetParentForm(this)) return form->Close();
  // There is no help system to show for bkHelp; it clicks as a plain button.
  inherited::Click();
}

// Reports the stored kind only while the properties still agree with it. An OK button whose
// ModalResult is changed reads as bkCustom, and as bkOK again once mrOk is back. The caption is
// not compared, so a renamed OK button keeps its kind.
TBitBtnKind TBitBtn::Kind() const {
  if (kind_ == bkCustom) return bkCustom;
  bool diverged = Default() != IsDefaultKind(kind_) || Cancel() != IsCancelKind(kind_) ||
                  ModalResult() != BitBtnModalResult(kind_) || modifiedGlyph_;
  return diverged ? bkCustom : kind_;
}

void TBitBtn::SetKind(TBitBtnKind v) {
  // Compared with Kind(), not kind_, so setting bkOK again on an OK button that has diverged
  // restores its stock properties.
  if (v == Kind()) return;
  if (v != bkCustom) {
    SetDefault(IsDefaultKind(v));
    SetCancel(IsCancelKind(v));
    // A layout may have read its own caption before the kind.
    if (!ComponentState().Contains(csLoading) || Caption().empty()) SetCaption(BitBtnCaption(v));
    SetModalResult(BitBtnModalResult(v));
    // An empty bitmap makes ShownGlyph draw the stock glyph of the kind. The flag is cleared after
    // this, or Kind() would go on answering bkCustom.
    glyph_->SetSize(0, 0);
    modifiedGlyph_ = false;
  }
  kind_ = v;
  Invalidate();
}

// Copies the picture into the button's own bitmap, so the caller keeps v. Null empties it, which
// also counts as a modified glyph.
void TBitBtn::SetGlyph(TBitmap* v) {
  if (v) glyph_->Assign(v);
  else glyph_->SetSize(0, 0);
  modifiedGlyph_ = true;
}

void TBitBtn::GlyphChanged(TObject*) {
  // Glyphs side by side, as wide together as a whole number of squares.
  int w = glyph_->Width(), h = glyph_->Height();
  // A glyph of 32 by 16 counts as 2 and one of 80 by 16 as 4, the limit. A width that is no
  // multiple of the height, such as 20 by 16, leaves the number as it was.
  if (h > 0 && w % h == 0) numGlyphs_ = std::clamp(w / h, 1, 4);
  Invalidate();
}

void TBitBtn::SetNumGlyphs(TNumGlyphs v) {
  numGlyphs_ = std::clamp(v, 1, 4);
  Invalidate();
}

void TBitBtn::SetMargin(int v) {
  // Any negative value becomes -1, which Place reads as automatic.
  margin_ = std::max(-1, v);
  Invalidate();
}

void TBitBtn::SetSpacing(int v) {
  spacing_ = std::max(-1, v);
  Invalidate();
}

void TBitBtn::SetLayout(TButtonLayout v) {
  layout_ = v;
  Invalidate();
}

// An empty bitmap of its own gives the stock glyph, which for bkCustom is empty as well. Otherwise
// the part for the state is cut out: 0 when enabled, 1 when disabled.
void TBitBtn::ShownGlyph(TBitmap* shown) const {
  if (glyph_->Empty()) return GetBitBtnGlyph(kind_, shown);
  CutGlyph(glyph_.get(), numGlyphs_, !Enabled() ? 1 : 0, shown);
}

void TBitBtn::PaintSelf(TCanvas* canvas) {
  PaintFace(canvas);
  TBitmap glyph;
  ShownGlyph(&glyph);
  // Before the measuring below, which uses the canvas's font.
  canvas->Font()->Assign(Font());
  const TSize text = CaptionExtent(canvas, Caption());
  const GlyphAndText at = PlaceGlyphAndText(TSize{Width(), Height()}, TSize{glyph.Width(), glyph.Height()}, text,
                                            layout_, margin_, spacing_);
  // A button without a disabled glyph shows its glyph embossed.
  if (!glyph.Empty()) DrawGlyph(canvas, &glyph, at.Glyph.X, at.Glyph.Y, !Enabled() && numGlyphs_ < 2);
  if (text.cx > 0)
    DrawCaption(canvas, TRect{at.Text.X, at.Text.Y, at.Text.X + text.cx + 1, at.Text.Y + text.cy},
                TTextFormat{tfSingleLine, tfLeft});
  PaintFocus(canvas);
}

// ---------------------------------------------------------------------------
// TSpeedButton

struct TSpeedButton::Published {
  using B = TSpeedButton;
  // GroupIndex stands before Down because SetDown ignores true while the group index is 0; a
  // layout has to give the group first.
  static constexpr TPropInfo Properties[] = {
      Publish::Action(),
      Publish::Align(),
      OrdProperty<&B::AllowAllUp, &B::SetAllowAllUp>("AllowAllUp", TypeInfo(Boolean), false),
      Publish::Anchors(),
      Publish::BiDiMode(),
      Publish::Constraints(),
      OrdProperty<&B::GroupIndex, &B::SetGroupIndex>("GroupIndex", TypeInfo(Integer), 0),
      OrdProperty<&B::Down, &B::SetDown, &B::IsDownStored>("Down", TypeInfo(Boolean), false, "IsDownStored"),
      Publish::Caption(),
      Publish::Enabled(),
      OrdProperty<&B::Flat, &B::SetFlat>("Flat", TypeInfo(Boolean), false),
      Publish::Font(),
      ClassProperty<&B::Glyph, &B::SetGlyph>("Glyph", &TBitmap_ClassTypeInfo),
      OrdProperty<&B::Layout, &B::SetLayout>("Layout", TypeInfo(TButtonLayout), blGlyphLeft),
      OrdProperty<&B::Margin, &B::SetMargin>("Margin", TypeInfo(Integer), -1),
      OrdProperty<&B::NumGlyphs, &B::SetNumGlyphs>("NumGlyphs", TypeInfo(TNumGlyphs), 1),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::ParentBiDiMode(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      OrdProperty<&B::Spacing, &B::SetSpacing>("Spacing", TypeInfo(Integer), 4),
      OrdProperty<&B::Transparent, &B::SetTransparent>("Transparent", TypeInfo(Boolean), true),
      Publish::Visible(),
      Publish::OnClick(),
      Publish::OnDblClick(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
  };
};
DEFINE_CLASS(TSpeedButton, "Buttons")

void TSpeedButton::Create(TComponent* owner) {
  inherited::Create(owner);
  glyph_.reset(new TBitmap);
  glyph_->OnChange = MakeEvent<TNotifyEvent, &TSpeedButton::GlyphChanged>(this);
  SetBounds(Left(), Top(), 23, 22);
}

void TSpeedButton::Destroy() {
  glyph_.reset();
  inherited::Destroy();
}

// The other speed buttons with the same group index on the same parent. Equal indexes on different
// parents do not affect each other, and index 0 or a missing parent gives an empty result.
std::vector<TSpeedButton*> TSpeedButton::GroupMates() const {
  std::vector<TSpeedButton*> mates;
  if (!Parent() || groupIndex_ == 0) return mates;
  for (int i = 0; i < Parent()->ControlCount(); ++i)
    if (auto* b = DynCast<TSpeedButton>(Parent()->Controls(i)); b && b != this && b->groupIndex_ == groupIndex_)
      mates.push_back(b);
  return mates;
}

void TSpeedButton::SetGroupIndex(int v) {
  groupIndex_ = v;
  if (v == 0 && down_) {
    // Written directly, since SetDown would refuse to let the button up without AllowAllUp.
    down_ = false;
    Invalidate();
  }
}

void TSpeedButton::SetAllowAllUp(bool v) {
  allowAllUp_ = v;
  // The mates' fields are set directly rather than through the setter, which would call back and
  // forth between them without end.
  for (TSpeedButton* b : GroupMates()) b->allowAllUp_ = v;
}

// The one down of a group stays down unless AllowAllUp; another of its
// group going down lets it up.
void TSpeedButton::ActionChange(const TActionChange& change) {
  inherited::ActionChange(change);
  // The group first: only a button of a group stays down.
  if (change.Follows(groupIndex_, &TActionValues::GroupIndex)) SetGroupIndex(change.Now.GroupIndex);
  // Without AllowAllUp, SetDown refuses an unchecked action's false. When the check moves within a
  // group of actions, the old button therefore comes up as the newly checked action's button goes
  // down.
  if (change.Follows(down_, &TActionValues::Checked)) SetDown(change.Now.Checked);
}

void TSpeedButton::SetDown(bool v) {
  // Outside a group a button cannot stay down, so true is turned into false and nothing changes.
  if (groupIndex_ == 0) v = false;
  if (v == down_ || (!v && !allowAllUp_)) return;
  down_ = v;
  if (v)
    for (TSpeedButton* b : GroupMates())
      if (b->down_) {
        // Cleared directly: SetDown(false) on the mate would be refused without AllowAllUp, and
        // two buttons would stay down.
        b->down_ = false;
        b->Invalidate();
      }
  Invalidate();
}

void TSpeedButton::SetFlat(bool v) {
  flat_ = v;
  Invalidate();
}

void TSpeedButton::GlyphChanged(TObject*) {
  int w = glyph_->Width(), h = glyph_->Height();
  if (h > 0 && w % h == 0) numGlyphs_ = std::clamp(w / h, 1, 4);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(TNumGlyphs v) {
  numGlyphs_ = std::clamp(v, 1, 4);
  Invalidate();
}

void TSpeedButton::SetLayout(TButtonLayout v) {
  layout_ = v;
  Invalidate();
}

void TSpeedButton::SetMargin(int v) {
  margin_ = std::max(-1, v);
  Invalidate();
}

void TSpeedButton::SetSpacing(int v) {
  spacing_ = std::max(-1, v);
  Invalidate();
}

void TSpeedButton::SetTransparent(bool v) {
  transparent_ = v;
  Invalidate();
}

void TSpeedButton::EnabledChanged() {
  inherited::EnabledChanged();
  Invalidate();
}

void TSpeedButton::TextChanged() {
  inherited::TextChanged();
  Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled()) return;
  // pressed_ lasts until the left button is released, while pointerIn_ follows the pointer; the
  // face looks pressed only while both hold.
  pressed_ = pointerIn_ = true;
  Invalidate();
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
  inherited::MouseMove(shift, x, y);
  if (!pressed_) return;
  const bool in = PtInRect(ClientRect(), TPoint{x, y});
  // Repaints just when the pointer crosses the edge, not at each move.
  if (in == pointerIn_) return;
  pointerIn_ = in;
  Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && pressed_) {
    // Reset before the inherited call, so that handlers run from there find the button released.
    pressed_ = pointerIn_ = false;
    Invalidate();
  }
  inherited::MouseUp(button, shift, x, y);
}

// The release over the button clicks it (the window messages call this);
// a button of a group goes down, or up again with AllowAllUp.
void TSpeedButton::Click() {
  // Before the inherited click, so that its handlers see the new Down. A second click on a button
  // that is down asks for false, which is refused without AllowAllUp; the click itself still goes
  // through.
  if (groupIndex_ != 0) SetDown(!down_);
  inherited::Click();
}

void TSpeedButton::Paint() {
  TCanvas* canvas = Canvas();
  TRect r = ClientRect();
  const bool sunken = down_ || (pressed_ && pointerIn_);
  // Only a button both flat and transparent lets what lies behind it show through.
  if (!transparent_ || !flat_) FillWithColor(canvas, r, clBtnFace);
  if (down_ && !(pressed_ && pointerIn_)) FillDotted(canvas, r);  // held down, as the platform shows it
  if (sunken) {
    // A copy, because Frame3D shrinks the rectangle it is given: the second frame lands inside the
    // first, while r stays whole for placing the content.
    TRect edge = r;
    Frame3D(canvas, edge, clBtnShadow, clBtnHighlight, 1);
    if (!flat_) Frame3D(canvas, edge, cl3DDkShadow, cl3DLight, 1);
  } else if (!flat_) {
    TRect edge = r;
    Frame3D(canvas, edge, clBtnHighlight, cl3DDkShadow, 1);
    Frame3D(canvas, edge, cl3DLight, clBtnShadow, 1);
  }
  TBitmap glyph;
  // Disabled wins over down, and down over pressed. A strip without the wanted part falls back to
  // its first: with 2 glyphs, index 3 for a button held down becomes 0.
  if (!glyph_->Empty()) CutGlyph(glyph_.get(), numGlyphs_, !Enabled() ? 1 : down_ ? 3 : sunken ? 2 : 0, &glyph);
  canvas->Font()->Assign(Font());
  const TSize text = CaptionExtent(canvas, Caption());
  GlyphAndText at = PlaceGlyphAndText(TSize{r.Width(), r.Height()}, TSize{glyph.Width(), glyph.Height()}, text,
                                      layout_, margin_, spacing_);
  const int shift = sunken ? 1 : 0;  // a pressed face moves its content down and right
  if (!glyph.Empty()) DrawGlyph(canvas, &glyph, at.Glyph.X + shift, at.Glyph.Y + shift, !Enabled() && numGlyphs_ < 2);
  if (text.cx > 0) {
    TRect caption{at.Text.X + shift, at.Text.Y + shift, at.Text.X + shift + text.cx + 1, at.Text.Y + shift + text.cy};
    // The rectangle is one pixel wider than the measured text, and the caption moves with the
    // glyph by the same shift.
    DrawControlText(canvas, Font(), caption, Caption(), TTextFormat{tfSingleLine, tfLeft}, Enabled());
  }
}

namespace {
// Stored layouts name these classes.
const bool ButtonsClassesRegistered = (RegisterClasses({TBitBtn::StaticClass(), TSpeedButton::StaticClass()}), true);
}  // namespace
