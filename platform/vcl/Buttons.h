// Buttons: push buttons with a glyph beside the caption, and the stock
// kinds of dialog buttons (OK, Cancel, Help, ...).
#pragma once

#include <cstdint>
#include <string>

#include "Controls.h"
#include "Graphics.h"
#include "StdCtrls.h"

enum TBitBtnKind : std::uint8_t { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
DECLARE_TYPEINFO(TBitBtnKind)
enum TButtonLayout : std::uint8_t { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
DECLARE_TYPEINFO(TButtonLayout)
enum TButtonStyle : std::uint8_t { bsAutoDetect, bsWin31, bsNew };
DECLARE_TYPEINFO(TButtonStyle)
using TNumGlyphs = std::int32_t;  // 1..4
DECLARE_TYPEINFO(TNumGlyphs)

// What a stock kind brings: its caption and its modal result.
const std::string& BitBtnCaption(TBitBtnKind kind);
TModalResult BitBtnModalResult(TBitBtnKind kind);
// Draws the stock glyph of `kind` into `glyph` (18 by 18, its bottom-left
// pixel the transparent colour); bkCustom leaves it empty.
void GetBitBtnGlyph(TBitBtnKind kind, TBitmap* glyph);

class TBitBtn : public TButton {
  DECLARE_CLASS(TBitBtn, TButton)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  // bkClose closes the form the button sits on; the other kinds act as a
  // push button with their modal result.
  void Click() override;

  // A stock kind sets the caption, the modal result, Default (bkOK, bkYes)
  // and Cancel (bkCancel, bkNo) and shows its stock glyph. Once any of these
  // is changed afterwards, the kind reads as bkCustom.
  TBitBtnKind Kind() const;
  void SetKind(TBitBtnKind v);
  bool IsCustom() const { return Kind() == bkCustom; }
  bool IsCustomCaption() const { return Caption() != BitBtnCaption(Kind()); }

  // The glyph shown left of the caption; its bottom-left pixel's colour is
  // drawn as transparent. Several glyphs side by side: up, disabled,
  // clicked, down.
  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(TBitmap* v);
  TNumGlyphs NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(TNumGlyphs v);
  // -1: glyph and caption centred together; otherwise the glyph's distance
  // from the left edge.
  int Margin() const { return margin_; }
  void SetMargin(int v);
  // Between glyph and caption; -1 centres the caption in the room left.
  int Spacing() const { return spacing_; }
  void SetSpacing(int v);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout v);
  TButtonStyle Style() const { return style_; }
  void SetStyle(TButtonStyle v) { style_ = v; }

 protected:
  void PaintSelf(TCanvas* canvas) override;

 private:
  void GlyphChanged(TObject* sender);
  // The glyph to show in the current state, taken out of Glyph (or the stock one).
  void ShownGlyph(TBitmap* shown) const;
  void DrawGlyph(TCanvas* canvas, const TBitmap* glyph, int x, int y) const;

  TBitBtnKind kind_ = bkCustom;
  Owned<TBitmap> glyph_;
  bool modifiedGlyph_ = false;
  TNumGlyphs numGlyphs_ = 1;
  int margin_ = -1;
  int spacing_ = 4;
  TButtonLayout layout_ = blGlyphLeft;
  TButtonStyle style_ = bsAutoDetect;
};
