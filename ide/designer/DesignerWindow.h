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
  // Keys: Ctrl+S saves; Enter and Escape end an inspector edit (other keys
  // go nowhere while one is edited); Escape closes the list of components
  // (other keys go nowhere while it is dropped); the rest go to the design
  // surface.
  void KeyDown(Word key, TShiftState shift);
  // A character typed: into the inspector row being edited (backspace
  // rubs out), else nowhere.
  void KeyPress(char key);
  // Takes the inspector edit in progress first (EDesignError when its value
  // is refused, and then nothing is saved).
  void Save();

  // The mouse, in the window's coordinates: a press on a palette page's
  // tab shows that page, on a palette item chooses it (the chosen one
  // again: the selection tool); on a row of the inspector starts editing
  // it (an edit of another row is taken first); on the inspector's top row
  // (the component chooser, naming the selection) drops the list of the
  // module's components, where a press chooses one (a press anywhere
  // else only closes the list); elsewhere it is the design surface's, which
  // keeps moves and the release until the button is up.
  void MouseDown(TPoint p, TShiftState shift);
  void MouseMove(TPoint p, TShiftState shift);
  void MouseUp(TPoint p, TShiftState shift);

  // A window of the desktop is `height` pixels tall whatever it shows: the
  // inspector then shows the rows that fit, from the first it is scrolled
  // to. 0 (the default): as tall as every row needs.
  void SetShownHeight(int height) { shownHeight_ = height; }
  // Scrolls the inspector (or the list of components, when dropped) by
  // that many rows (down when positive), as far as there are rows; the
  // wheel over it does so.
  void ScrollInspector(int rows);
  bool InInspector(TPoint p) const;
  // Below the design root, with its margin.
  int SurfaceBottom() const;

  // A one-line message shown below the inspector (input that was refused);
  // empty: none.
  void SetMessage(std::string message) { message_ = std::move(message); }
  const std::string& Message() const { return message_; }

  // Where that class's item shows on the palette page shown; empty when
  // the page has none.
  TRect PaletteItemRect(const std::string& className) const;
  TRect PaletteTabRect(const std::string& page) const;
  // Where the inspector shows that row; empty when it has none (or the
  // list of components covers it).
  TRect InspectorRowRect(const std::string& row) const;
  // The inspector's top row, naming the selection: a press drops the list
  // of components.
  TRect ComponentChooserRect() const;
  bool ComponentListDropped() const { return listDropped_; }
  // Where the dropped list shows that component; empty when it is not shown.
  TRect ComponentListRect(const std::string& name) const;
  // Where the design root's client area starts in the window.
  TPoint SurfaceOrigin() const;
  void Paint(TBitmap& bitmap);
  // The widest picture Paint gives while the root keeps its width: with
  // the widest palette page shown.
  int WidestPicture() const;

 private:
  struct TPaletteItem {
    std::string Text;
    TRect Bounds;
  };
  std::vector<TPaletteItem> PageTabs() const;
  std::vector<TPaletteItem> PageItems(const std::string& page) const;  // side by side
  int PaletteWidth(const std::string& page) const;
  int InspectorLeft() const;
  TPoint OnSurface(TPoint windowPoint) const;  // in the design root's client coordinates
  // The inspector row at a window point; empty off the rows.
  std::string RowAt(TPoint p) const;
  // The component the dropped list shows at a window point; empty off it.
  std::string ListedAt(TPoint p) const;
  // The top-down rectangle of the i-th row shown below the chooser.
  TRect ShownRowRect(int shownIndex) const;
  int PictureHeight() const;
  int ShownRows() const;  // how many rows the inspector has room for
  void PaintPalette(TCanvas* canvas, int width);
  void PaintSurface(TCanvas* canvas);
  void PaintInspector(TCanvas* canvas, int left, int height);
  void PaintComponentChooser(TCanvas* canvas);
  void PaintComponentList(TCanvas* canvas);

  TFormDesigner& designer_;
  TInspector inspector_;
  const TComponentPalette& palette_;
  TSave save_;
  std::string page_;  // the palette page shown
  std::string message_;
  bool surfacePressed_ = false;  // a press on the surface, until its release
  int shownHeight_ = 0;
  int firstRow_ = 0;  // the inspector's row shown first
  bool listDropped_ = false;  // the list of components, over the rows
  int firstListed_ = 0;  // the list's component shown first
};
