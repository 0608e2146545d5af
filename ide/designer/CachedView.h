// CachedView: a view of the designer's window that draws its picture into
// a bitmap of its own and shows that. Drawing it again after an input marks
// only the squares that changed as waiting for painting, so a change in
// one view repaints no other, and a view that did not change repaints
// nothing.
#pragma once

#include "Controls.h"

class TCachedView : public TCustomControl {
  DECLARE_CLASS(TCachedView, TCustomControl)
 public:
  void Create(TComponent* owner) override;
  // Draws the picture again and invalidates where it differs from what shows.
  void ShowChanges();

 protected:
  // The whole picture, the canvas as large as the view.
  virtual void Draw(TCanvas* canvas) = 0;
  void Paint() override;
  void Resize() override;

 private:
  TBitmap shown_;
};
