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
  static const std::array<std::string, 11> captions = {
      "", "OK", "Cancel", "&Help", "&Yes", "&No", "&Close", "Abort", "&Retry", "&Ignore", "&All"};
  return captions[kind];
}

TModalResult BitBtnModalResult(TBitBtnKind kind) {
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

void CheckMark(TCanvas* c, int dx) { ThickLine(c, clGreen, 3, {{3 + dx, 9}, {7 + dx, 13}, {14 + dx, 4}}); }

void Cross(TCanvas* c, TColor color, int inset) {
  ThickLine(c, color, 3, {{inset, inset}, {StockGlyphSize - inset, StockGlyphSize - inset}});
  ThickLine(c, color, 3, {{StockGlyphSize - inset, inset}, {inset, StockGlyphSize - inset}});
}

void Disc(TCanvas* c, TColor fill, TColor outline) {
  c->Brush()->SetColor(fill);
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
  glyph->SetSize(0, 0);
  if (kind == bkCustom) return;
  glyph->SetPixelFormat(pf24bit);
  glyph->SetSize(StockGlyphSize, StockGlyphSize);
  TCanvas* c = glyph->Canvas();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(StockGround);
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
  glyph_->OnChange = MakeEvent<TNotifyEvent, &TBitBtn::GlyphChanged>(this);
}

void TBitBtn::Destroy() {
  glyph_.reset();
  inherited::Destroy();
}

void TBitBtn::Click() {
  if (kind_ == bkClose)
    if (TCustomForm* form = GetParentForm(this)) return form->Close();
  // There is no help system to show for bkHelp; it clicks as a plain button.
  inherited::Click();
}

TBitBtnKind TBitBtn::Kind() const {
  if (kind_ == bkCustom) return bkCustom;
  bool diverged = Default() != IsDefaultKind(kind_) || Cancel() != IsCancelKind(kind_) ||
                  ModalResult() != BitBtnModalResult(kind_) || modifiedGlyph_;
  return diverged ? bkCustom : kind_;
}

void TBitBtn::SetKind(TBitBtnKind v) {
  if (v == Kind()) return;
  if (v != bkCustom) {
    SetDefault(IsDefaultKind(v));
    SetCancel(IsCancelKind(v));
    // A layout may have read its own caption before the kind.
    if (!ComponentState().Contains(csLoading) || Caption().empty()) SetCaption(BitBtnCaption(v));
    SetModalResult(BitBtnModalResult(v));
    glyph_->SetSize(0, 0);
    modifiedGlyph_ = false;
  }
  kind_ = v;
  Invalidate();
}

void TBitBtn::SetGlyph(TBitmap* v) {
  if (v) glyph_->Assign(v);
  else glyph_->SetSize(0, 0);
  modifiedGlyph_ = true;
}

void TBitBtn::GlyphChanged(TObject*) {
  // Glyphs side by side, as wide together as a whole number of squares.
  int w = glyph_->Width(), h = glyph_->Height();
  if (h > 0 && w % h == 0) numGlyphs_ = std::clamp(w / h, 1, 4);
  Invalidate();
}

void TBitBtn::SetNumGlyphs(TNumGlyphs v) {
  numGlyphs_ = std::clamp(v, 1, 4);
  Invalidate();
}

void TBitBtn::SetMargin(int v) {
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

void TBitBtn::ShownGlyph(TBitmap* shown) const {
  if (glyph_->Empty()) {
    GetBitBtnGlyph(kind_, shown);
    return;
  }
  int count = std::min(numGlyphs_, std::max(1, glyph_->Width()));
  int w = glyph_->Width() / count, h = glyph_->Height();
  int index = !Enabled() && count > 1 ? 1 : 0;
  shown->SetPixelFormat(pf24bit);
  shown->SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) shown->SetPixelColor(x, y, glyph_->PixelColor(index * w + x, y));
}

void TBitBtn::DrawGlyph(TCanvas* canvas, const TBitmap* glyph, int x, int y) const {
  int w = glyph->Width(), h = glyph->Height();
  TColor transparent = glyph->PixelColor(0, h - 1);
  // A button without a disabled glyph shows its glyph embossed.
  bool emboss = !Enabled() && numGlyphs_ < 2;
  for (int gy = 0; gy < h; ++gy)
    for (int gx = 0; gx < w; ++gx) {
      TColor c = glyph->PixelColor(gx, gy);
      if (c == transparent) continue;
      if (emboss) {
        canvas->SetPixels(x + gx + 1, y + gy + 1, clBtnHighlight);
        canvas->SetPixels(x + gx, y + gy, clBtnShadow);
      } else {
        canvas->SetPixels(x + gx, y + gy, c);
      }
    }
}

namespace {
// Where glyph and caption go along one axis of the button, the platform's way.
struct Placement {
  int Glyph, Text;
};
Placement Place(int room, int glyph, int text, int margin, int spacing) {
  if (glyph == 0 || text == 0) spacing = 0;
  if (margin < 0) {
    if (spacing < 0) {
      int gap = (room - glyph - text) / 3;
      margin = spacing = gap;
    } else {
      margin = (room - glyph - spacing - text) / 2;
    }
  } else if (spacing < 0) {
    spacing = (room - margin - glyph - text) / 2;
  }
  return {margin, margin + glyph + spacing};
}
}  // namespace

void TBitBtn::PaintSelf(TCanvas* canvas) {
  PaintFace(canvas);
  TBitmap glyph;
  ShownGlyph(&glyph);
  canvas->Font()->Assign(Font());
  TRect extent{0, 0, 0, 0};
  if (!Caption().empty()) canvas->TextRect(extent, Caption(), TTextFormat{tfCalcRect, tfSingleLine});
  int gw = glyph.Width(), gh = glyph.Height(), tw = extent.Width(), th = extent.Height();

  int gx, gy, tx, ty;
  if (layout_ == blGlyphLeft || layout_ == blGlyphRight) {
    Placement p = Place(Width(), gw, tw, margin_, spacing_);
    gx = p.Glyph, tx = p.Text;
    if (layout_ == blGlyphRight) gx = Width() - gx - gw, tx = Width() - tx - tw;
    gy = (Height() - gh) / 2, ty = (Height() - th) / 2;
  } else {
    Placement p = Place(Height(), gh, th, margin_, spacing_);
    gy = p.Glyph, ty = p.Text;
    if (layout_ == blGlyphBottom) gy = Height() - gy - gh, ty = Height() - ty - th;
    gx = (Width() - gw) / 2, tx = (Width() - tw) / 2;
  }
  if (!glyph.Empty()) DrawGlyph(canvas, &glyph, gx, gy);
  if (tw > 0) DrawCaption(canvas, TRect{tx, ty, tx + tw + 1, ty + th}, TTextFormat{tfSingleLine, tfLeft});
  PaintFocus(canvas);
}

namespace {
const bool ButtonsClassesRegistered = (RegisterClasses({TBitBtn::StaticClass()}), true);
}
