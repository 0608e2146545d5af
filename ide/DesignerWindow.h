// DesignerWindow: what the designer's window holds — the palette along the
// top, the design surface below it, the inspector on the right — and where
// input for each goes. It paints itself into a bitmap; a window on the
// screen or a PNG shows that picture.
#pragma once

#include <functional>
#include <string>

#include "ComponentPalette.h"
#include "FormDesigner.h"
#include "Graphics.h"
#include "Inspector.h"

class TDesignerWindow {
 public:
  // Saving (Ctrl+S) hands the designer to `save`, which writes what it holds.
  using TSave = std::function<void(const TFormDesigner& designer)>;
  TDesignerWindow(TFormDesigner& designer, const TComponentPalette& palette, TSave save);

  TFormDesigner& Designer() { return designer_; }
  TInspector& Inspector() { return inspector_; }

  // A click on the palette item of that class; EDesignError when the
  // palette has none.
  void ChoosePaletteItem(const std::string& className);
  // Keys: Ctrl+S saves; Enter and Escape end an inspector edit; the rest go
  // to the design surface.
  void KeyDown(Word key, TShiftState shift);
  void Save();

  // Where the design root's client area starts in the window.
  TPoint SurfaceOrigin() const;
  void Paint(TBitmap& bitmap);

 private:
  int PaletteWidth() const;  // the items of the page shown, side by side
  void PaintPalette(TCanvas* canvas, int width);
  void PaintSurface(TCanvas* canvas);
  void PaintInspector(TCanvas* canvas, int left, int height);

  TFormDesigner& designer_;
  TInspector inspector_;
  const TComponentPalette& palette_;
  TSave save_;
  std::string page_;  // the palette page shown
};
