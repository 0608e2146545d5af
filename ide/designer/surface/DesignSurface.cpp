#include "DesignSurface.h"
#include "Placeholder.h"

#include <algorithm>

#include "DesignTools.h"
#include "Messages.h"

DEFINE_PLAIN_CLASS(TDesignSurface, "DesignSurface")

namespace {

TRect Offset(TRect r, TPoint by) { return TRect{r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y}; }


}  // namespace

void TDesignSurface::Create(TComponent* owner) {
  inherited::Create(owner);
  SetTabStop(true);
}

void TDesignSurface::Attach(TFormDesigner* designer, TDesignerInput* input) {
  designer_ = designer;
  input_ = input;
  FitToRoot();
}

TPoint TDesignSurface::RootOrigin() const {
  TPoint offset{0, 0};
  if (auto* control = DynCast<TControl>(designer_->Root())) offset = control->ClientOffset();
  return TPoint{Margin + offset.X, Margin + offset.Y};
}

void TDesignSurface::FitToRoot() {
  TComponent* root = designer_->Root();
  const TRect client = designer_->SurfaceRect(root);
  auto* control = DynCast<TControl>(root);
  const int width = control ? control->Width() : client.Right, height = control ? control->Height() : client.Bottom;
  if (Width() != width + 2 * Margin || Height() != height + 2 * Margin)
    SetBounds(Left(), Top(), width + 2 * Margin, height + 2 * Margin);
  ShowChanges();
}

TPoint TDesignSurface::OnRoot(int x, int y) const {
  const TPoint origin = RootOrigin();
  return TPoint{x - origin.X, y - origin.Y};
}

void TDesignSurface::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  if (!designer_ || !Enabled() || input_->CloseDropDown()) return;
  const TPoint p = OnRoot(x, y);
  if (button == mbRight) {
    if (OnContextMenu) input_->Take([&] { OnContextMenu(p); });
    return;
  }
  if (button != mbLeft) return;
  if (shift.Contains(ssDouble)) {
    input_->Take([&] { AddDefaultHandler(*designer_, designer_->ComponentAt(p)); });
    return;
  }
  input_->Take([&] {
    pressed_ = true;  // cleared again when the designer refuses the press
    try {
      designer_->MouseDown(p, shift);
    } catch (...) {
      pressed_ = false;
      throw;
    }
  });
}

void TDesignSurface::MouseMove(TShiftState shift, int x, int y) {
  inherited::MouseMove(shift, x, y);
  if (!pressed_ || !shift.Contains(ssLeft)) return;
  input_->Take([&] { designer_->MouseMove(OnRoot(x, y), shift); });
}

void TDesignSurface::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseUp(button, shift, x, y);
  if (button != mbLeft || !std::exchange(pressed_, false)) return;
  input_->Take([&] { designer_->MouseUp(OnRoot(x, y), shift); });
}

void TDesignSurface::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  if (key == 0 || !designer_ || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return;
  // Tab steps the selection, Enter and Escape do nothing of the form's.
  const Word pressed = std::exchange(key, Word(0));
  input_->Take([&] {
    if (pressed == VK_TAB) StepSelection(*designer_, !shift.Contains(ssShift));
    else designer_->KeyDown(pressed, shift);
  });
}

// ---------------------------------------------------------------------------
// Painting

void TDesignSurface::Draw(TCanvas* canvas) {
  FillWithColor(canvas, TRect{0, 0, Width(), Height()}, clAppWorkSpace);
  if (!designer_) return;
  TComponent* root = designer_->Root();
  const TPoint origin = RootOrigin();
  const TRect client = Offset(designer_->SurfaceRect(root), origin);
  if (auto* control = DynCast<TControl>(root)) {
    TBitmap picture;
    PaintControlTree(control, &picture);
    canvas->Draw(Margin, Margin, &picture);
  } else {
    FillWithColor(canvas, client, clWindow);
  }
  PaintGrid(canvas, client);
  PaintIcons(canvas);
  PaintHandles(canvas, client);
  const TRect band = designer_->DragRect();
  if (band.Right > band.Left || band.Bottom > band.Top) canvas->DrawFocusRect(Offset(band, origin));
}

// Grid dots where no control of the root covers it.
void TDesignSurface::PaintGrid(TCanvas* canvas, const TRect& client) {
  std::vector<TRect> covered;
  if (auto* parent = DynCast<TWinControl>(designer_->Root()))
    for (int i = 0; i < parent->ControlCount(); ++i) covered.push_back(designer_->SurfaceRect(parent->Controls(i)));
  for (int y = 0; y < client.Height(); y += DesignGrid)
    for (int x = 0; x < client.Width(); x += DesignGrid)
      if (std::none_of(covered.begin(), covered.end(), [&](const TRect& r) { return PtInRect(r, TPoint{x, y}); }))
        canvas->SetPixels(client.Left + x, client.Top + y, clBlack);
}

// Non-visual components as icons at their design position.
void TDesignSurface::PaintIcons(TCanvas* canvas) {
  TComponent* root = designer_->Root();
  const TPoint origin = RootOrigin();
  canvas->Font()->SetColor(clBtnText);
  for (int i = 0; i < root->ComponentCount(); ++i) {
    TComponent* c = root->Components(i);
    if (c->HasParent()) continue;
    const TRect icon = Offset(designer_->SurfaceRect(c), origin);
    DrawButtonFace(canvas, icon);
    const std::string letters = ClassNameWithoutT(LayoutClassName(c)).substr(0, 3);
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(icon.Left + (ComponentIconSize - canvas->TextWidth(letters)) / 2,
                    icon.Top + (ComponentIconSize - canvas->TextHeight(letters)) / 2, letters);
  }
}

// Black for one selected component, grey for several. Only what lies on
// the root's client area shows, as the root clips its children.
void TDesignSurface::PaintHandles(TCanvas* canvas, const TRect& client) {
  const std::vector<TComponent*>& selection = designer_->Selection();
  const TColor color = selection.size() == 1 ? clBlack : clGray;
  const TPoint origin = RootOrigin();
  TComponent* root = designer_->Root();
  for (const TComponent* c : selection) {
    if (c == root) continue;
    auto* control = DynCast<TControl>(c);
    if (!control) {
      canvas->Brush()->SetColor(color);
      canvas->FrameRect(Offset(designer_->SurfaceRect(c), origin));
      continue;
    }
    for (int h = 0; h < 8; ++h) {
      TRect handle = Offset(designer_->HandleRect(control, THandle(h)), origin);
      if (IntersectRect(handle, handle, client)) FillWithColor(canvas, handle, color);
    }
  }
}
