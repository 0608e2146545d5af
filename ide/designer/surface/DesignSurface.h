// DesignSurface: the design root as the designer's window shows it, inside
// a scroll box: the root painted with its children, the grid dots where
// nothing covers it, non-visual components as icons, the selection's grab
// handles (clipped to what shows of the root) and the band being dragged.
// The mouse goes to the form designer in the root's client coordinates; a
// double click adds the default event handler of what it hits. The root,
// selected, has handles of its own on its right and bottom edges, by which
// the mouse resizes it (one change). With a palette class chosen, the
// pointer shows where a drop would go: the container under it framed, the
// grid point marked, until it leaves the surface.
#pragma once

#include <cstdint>
#include <optional>

#include "CachedView.h"
#include "DesignerInput.h"
#include "FormDesigner.h"

class TDesignSurface : public TCachedView {
  DECLARE_CLASS(TDesignSurface, TCachedView)
 public:
  static constexpr int Margin = 8;  // work space around the root

  void Create(TComponent* owner) override;
  void Attach(TFormDesigner* designer, TDesignerInput* input);
  // Sized to the root and its margin.
  void FitToRoot();
  // Where the root's client area starts on the surface.
  TPoint RootOrigin() const;
  // The root's handles, on the surface: Right, BottomRight and Bottom
  // while the root alone is selected; empty for the others, and for a root
  // that is no control.
  TRect RootHandleRect(THandle handle) const;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void KeyDown(Word& key, TShiftState shift) override;

  // Called for a right click, at the root's client point.
  std::function<void(TPoint)> OnContextMenu;

 protected:
  void Draw(TCanvas* canvas) override;

 private:
  TPoint OnRoot(int x, int y) const;
  TRect RootBounds() const;  // the whole root, frame and all, on the surface
  // The root's bounds with the handle being dragged moved to `to`.
  TRect ResizedRoot(TPoint to) const;
  void ResizeRoot(TPoint to);
  void Hover(std::optional<TPoint> at);
  // The form's own picture (workspace, controls, grid, icons), drawn again
  // only when the form changed or the surface took another size; what an
  // input marks (handles, drop target, band) goes over it.
  TBitmap& FormPicture();
  void PaintForm(TCanvas* canvas, const TRect& client);
  void PaintGrid(TCanvas* canvas, const TRect& client);
  void PaintIcons(TCanvas* canvas);
  void PaintHandles(TCanvas* canvas, const TRect& client);
  void PaintDropTarget(TCanvas* canvas);

  TFormDesigner* designer_ = nullptr;
  TDesignerInput* input_ = nullptr;
  bool pressed_ = false;  // a press on the surface, until its release
  std::optional<THandle> rootHandle_;  // the root's handle being dragged
  TPoint rootDragStart_, rootDragNow_;
  std::optional<TPoint> hover_;  // the pointer, on the root, while a palette class is chosen
  TBitmap form_;
  std::uint64_t formChanges_ = 0;  // the designer's count of changes form_ was drawn at
};
