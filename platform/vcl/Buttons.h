// Buttons: push buttons with a glyph beside the caption, the stock kinds of
// dialog buttons (OK, Cancel, Help, ...), and speed buttons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
// Draws `glyph` at (x, y), its bottom-left pixel's colour left out;
// `emboss` shows it as a disabled button without a disabled glyph does.
void DrawGlyph(TCanvas* canvas, const TBitmap* glyph, int x, int y, bool emboss);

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
  // Neither the kind's nor the action's.
  bool IsCustomCaption() const { return Caption() != BitBtnCaption(Kind()) && IsCaptionStored(); }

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

  TBitBtnKind kind_ = bkCustom;
  Owned<TBitmap> glyph_;
  bool modifiedGlyph_ = false;
  TNumGlyphs numGlyphs_ = 1;
  int margin_ = -1;
  int spacing_ = 4;
  TButtonLayout layout_ = blGlyphLeft;
  TButtonStyle style_ = bsAutoDetect;
};

// ---------------------------------------------------------------------------
// Speed buttons

// A button without a window, for tool bars and palettes. With a GroupIndex
// it stays down once clicked and lets the others of its group (on the same
// parent) up; AllowAllUp lets a click raise the one that is down. Flat
// shows no edge but while pressed or down.
class TSpeedButton : public TGraphicControl {
  DECLARE_CLASS(TSpeedButton, TGraphicControl)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool v);  // for the whole group
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int v);
  // Only a button of a group stays down.
  bool Down() const { return down_; }
  void SetDown(bool v);
  bool IsDownStored() const { return IsOwnValue(down_, &TActionValues::Checked); }
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  // Glyphs side by side: up, disabled, clicked, down.
  TBitmap* Glyph() const { return glyph_.get(); }
  void SetGlyph(TBitmap* v) { glyph_->Assign(v); }
  TNumGlyphs NumGlyphs() const { return numGlyphs_; }
  void SetNumGlyphs(TNumGlyphs v);
  TButtonLayout Layout() const { return layout_; }
  void SetLayout(TButtonLayout v);
  int Margin() const { return margin_; }
  void SetMargin(int v);
  int Spacing() const { return spacing_; }
  void SetSpacing(int v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);

  // A left press shows the button pressed; the release over it clicks it
  // (a button of a group goes down first, or up with AllowAllUp).
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void Click() override;

 protected:
  void Paint() override;
  void EnabledChanged() override;
  void TextChanged() override;
  void ActionChange(const TActionChange& change) override;  // and GroupIndex, Checked as Down

 private:
  void GlyphChanged(TObject* sender);
  // The other buttons of the group on the same parent.
  std::vector<TSpeedButton*> GroupMates() const;

  Owned<TBitmap> glyph_;
  TNumGlyphs numGlyphs_ = 1;
  TButtonLayout layout_ = blGlyphLeft;
  int margin_ = -1;
  int spacing_ = 4;
  int groupIndex_ = 0;
  bool allowAllUp_ = false;
  bool down_ = false;
  bool flat_ = false;
  bool transparent_ = true;
  bool pressed_ = false;   // the left button went down on it
  bool pointerIn_ = false; // while pressed: the pointer is over it
};
