/*
 * Draws the design root with its grid and icons into a cached bitmap, then lays handles, drop
 * target and drag band over it. Mouse points are shifted from surface to root client coordinates
 * before the designer sees them, and its rectangles are shifted back for painting. A left press
 * either starts a drag of one of the root's handles, kept in rootHandle_ and applied on release,
 * or goes to the designer, with pressed_ tying the later moves and release to it. Attach must run
 * before FitToRoot, RootOrigin and the other methods that use the designer without a check.
 */
#include "DesignSurface.h"
#include "Placeholder.h"

#include <algorithm>
#include <iterator>

#include "DesignTools.h"
#include "Messages.h"

DEFINE_PLAIN_CLASS(TDesignSurface, "DesignSurface")

namespace {

TRect Offset(TRect r, TPoint by) { return TRect{r.Left + by.X, r.Top + by.Y, r.Right + by.X, r.Bottom + by.Y}; }

// The root stays where it is on the surface: its handles only resize it.
constexpr THandle RootHandles[] = {THandle::Right, THandle::BottomRight, THandle::Bottom};

}  // namespace

void TDesignSurface::Create(TComponent* owner) {
  inherited::Create(owner);
  SetTabStop(true);
}

void TDesignSurface::Attach(TFormDesigner* designer, TDesignerInput* input) {
  designer_ = designer;
  // A count kept from an earlier designer would mean nothing to this one, so it starts over.
  formChanges_ = 0;
  input_ = input;
  FitToRoot();
}

// A control's client area lies inside its frame: a ClientOffset of (4, 23) gives (12, 31). A root
// that is no control starts at (8, 8).
TPoint TDesignSurface::RootOrigin() const {
  TPoint offset{0, 0};
  if (auto* control = DynCast<TControl>(designer_->Root())) offset = control->ClientOffset();
  return TPoint{Margin + offset.X, Margin + offset.Y};
}

void TDesignSurface::FitToRoot() {
  TComponent* root = designer_->Root();
  const TRect client = designer_->SurfaceRect(root);
  auto* control = DynCast<TControl>(root);
  // A control is measured whole, frame included; another root has only its surface rectangle. A
  // 400 by 300 root makes a surface of 416 by 316.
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
  if (!designer_ || !Enabled()) return;
  const TPoint p = OnRoot(x, y);
  if (button == mbRight) {
    if (OnContextMenu) input_->Take([&] { OnContextMenu(p); });
    return;
  }
  if (button != mbLeft) return;
  // The root's handles are tried before the designer gets the press. RootHandleRect is empty
  // unless the root alone is selected, and no point lies in an empty rectangle, so otherwise the
  // loop falls through.
  for (THandle h : RootHandles)
    if (PtInRect(RootHandleRect(h), TPoint{x, y})) {
      rootHandle_ = h;
      rootDragStart_ = rootDragNow_ = TPoint{x, y};
      return;
    }
  // The drop mark belongs to a pointer with no button down; MouseMove does not bring it back while
  // pressed_ is set.
  Hover(std::nullopt);
  // This press is not passed on and pressed_ stays false, so the release that ends the double
  // click does not reach the designer either.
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
  if (!designer_) return;
  // Only the focus rectangle follows the pointer. The root keeps its size until the release, which
  // makes the whole drag one change.
  if (rootHandle_) {
    rootDragNow_ = TPoint{x, y};
    return ShowChanges();
  }
  // Without a palette class this passes nullopt, which also takes away a mark left from before the
  // choice ended.
  if (!pressed_) return Hover(designer_->PaletteChoice() ? std::optional(OnRoot(x, y)) : std::nullopt);
  if (!shift.Contains(ssLeft)) return;
  input_->Take([&] { designer_->MouseMove(OnRoot(x, y), shift); });
}

void TDesignSurface::MouseLeave() {
  inherited::MouseLeave();
  Hover(std::nullopt);
}

void TDesignSurface::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseUp(button, shift, x, y);
  if (button != mbLeft) return;
  if (rootHandle_) {
    // The handle is reset only after the resize, as ResizedRoot reads it to tell which edges move.
    input_->Take([&] { ResizeRoot(TPoint{x, y}); });
    rootHandle_.reset();
    return ShowChanges();
  }
  // Ignores a release whose press went elsewhere or was refused. The flag is cleared before the
  // designer is called, so it is down even if that call throws.
  if (!std::exchange(pressed_, false)) return;
  input_->Take([&] { designer_->MouseUp(OnRoot(x, y), shift); });
}

// ---------------------------------------------------------------------------
// The root's own handles

TRect TDesignSurface::RootBounds() const {
  auto* root = DynCast<TControl>(designer_->Root());
  return root ? TRect{Margin, Margin, Margin + root->Width(), Margin + root->Height()} : TRect{};
}

TRect TDesignSurface::RootHandleRect(THandle handle) const {
  const std::vector<TComponent*>& selection = designer_->Selection();
  const bool rootAlone = selection.size() == 1 && selection.front() == designer_->Root();
  if (!rootAlone || !Is<TControl>(designer_->Root()) ||
      std::find(std::begin(RootHandles), std::end(RootHandles), handle) == std::end(RootHandles))
    return {};
  return GrabHandleRect(RootBounds(), handle);
}

// Never smaller than its frame and a grid step of client area.
TRect TDesignSurface::ResizedRoot(TPoint to) const {
  // The cast holds because a handle can be grabbed only when RootHandleRect gave it a rectangle,
  // which it does for a control alone.
  const auto* root = static_cast<const TControl*>(designer_->Root());
  TRect r = RootBounds();
  // Width less client width is the frame: a root 400 wide with 392 of client area may shrink to 8
  // plus one grid step.
  const int minWidth = root->Width() - root->ClientWidth() + DesignGrid;
  const int minHeight = root->Height() - root->ClientHeight() + DesignGrid;
  // The edge moves by the distance dragged, not to the pointer: from x = 405 to 385 makes 400 into
  // 380. Right skips the height, Bottom skips the width, and BottomRight goes through both lines.
  if (rootHandle_ != THandle::Bottom) r.Right = r.Left + std::max(minWidth, r.Width() + to.X - rootDragStart_.X);
  if (rootHandle_ != THandle::Right) r.Bottom = r.Top + std::max(minHeight, r.Height() + to.Y - rootDragStart_.Y);
  return r;
}

void TDesignSurface::ResizeRoot(TPoint to) {
  auto* root = static_cast<TControl*>(designer_->Root());
  const TRect r = ResizedRoot(to);
  // A click on a handle without a real move must not become a change of the form.
  if (r.Width() == root->Width() && r.Height() == root->Height()) return;
  // The root's class writes its size as the layout keeps it: Width and
  // Height, or ClientWidth and ClientHeight (a form that does not scroll).
  designer_->Change([&] { root->SetBounds(root->Left(), root->Top(), r.Width(), r.Height()); });
}

// ---------------------------------------------------------------------------
// Where a drop would go

void TDesignSurface::Hover(std::optional<TPoint> at) {
  // Mouse moves come often; one that leaves the mark where it was asks for no new drawing.
  if (hover_ == at) return;
  hover_ = at;
  ShowChanges();
}

void TDesignSurface::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  // A zero key has been used up by the inherited handling. Shift, Ctrl and Alt alone are left as
  // they are; any other key is zeroed below, so it counts as handled here.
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
  if (!designer_) return FillWithColor(canvas, TRect{0, 0, Width(), Height()}, clAppWorkSpace);
  // The picture covers the whole surface, wiping the marks of the drawing before, so it must come
  // before everything else.
  canvas->Draw(0, 0, &FormPicture());
  const TPoint origin = RootOrigin();
  const TRect client = Offset(designer_->SurfaceRect(designer_->Root()), origin);
  PaintHandles(canvas, client);
  PaintDropTarget(canvas);
  const TRect band = designer_->DragRect();
  // One side is enough: a band dragged straight across has width but no height and still shows.
  if (band.Right > band.Left || band.Bottom > band.Top) canvas->DrawFocusRect(Offset(band, origin));
  if (rootHandle_) canvas->DrawFocusRect(ResizedRoot(rootDragNow_));
}

TBitmap& TDesignSurface::FormPicture() {
  // Asked ahead of the size test, so a short circuit cannot skip it: apart from Attach's reset,
  // formChanges_ is used nowhere else.
  const bool changed = designer_->ChangedSince(formChanges_);
  if (!changed && form_.Width() == Width() && form_.Height() == Height()) return form_;
  form_.SetSize(Width(), Height());
  PaintForm(form_.Canvas(), Offset(designer_->SurfaceRect(designer_->Root()), RootOrigin()));
  return form_;
}

void TDesignSurface::PaintForm(TCanvas* canvas, const TRect& client) {
  FillWithColor(canvas, TRect{0, 0, Width(), Height()}, clAppWorkSpace);
  if (auto* control = DynCast<TControl>(designer_->Root())) {
    TBitmap picture;
    PaintControlTree(control, &picture);
    // Drawn at Margin and not at RootOrigin, because the picture includes the frame; the client
    // area then falls where RootOrigin says.
    canvas->Draw(Margin, Margin, &picture);
  } else {
    FillWithColor(canvas, client, clWindow);
  }
  // The dots go on after the controls' picture, which would otherwise hide them.
  PaintGrid(canvas, client);
  PaintIcons(canvas);
}

// The container a control would go into, framed, and the grid point a
// drop starts at, as a cross.
void TDesignSurface::PaintDropTarget(TCanvas* canvas) {
  const TComponentClass chosen = designer_->PaletteChoice();
  if (!hover_ || !chosen) return;
  const TPoint origin = RootOrigin();
  // Only a control goes into a container. For a non-visual class no frame is drawn, just the
  // cross.
  if (chosen->InheritsFrom(TControl::StaticClass()))
    if (const TWinControl* container = designer_->DropParentAt(*hover_)) {
      TRect frame = Offset(designer_->SurfaceRect(container), origin);
      canvas->Brush()->SetColor(clHighlight);
      // Two one-pixel frames, the second shrunk by a pixel on each side, make a border two pixels
      // thick.
      for (int i = 0; i < 2; ++i, InflateRect(frame, -1, -1)) canvas->FrameRect(frame);
    }
  // Snapping is done in root coordinates, where the grid starts, and the origin is added
  // afterwards. Right and bottom are exclusive, so a cross at x = 20 covers 16 to 24, nine pixels.
  const TPoint grid = SnappedToGrid(*hover_), at{origin.X + grid.X, origin.Y + grid.Y};
  FillWithColor(canvas, TRect{at.X - 4, at.Y, at.X + 5, at.Y + 1}, clHighlight);
  FillWithColor(canvas, TRect{at.X, at.Y - 4, at.X + 1, at.Y + 5}, clHighlight);
}

// Grid dots where no control of the root covers it.
void TDesignSurface::PaintGrid(TCanvas* canvas, const TRect& client) {
  // These rectangles and the loop's x and y are both relative to the client area; its position is
  // added only when a dot is set. A root that holds no controls leaves the list empty and gets
  // dots all over.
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
    // Components with a parent are already in the picture of the control tree.
    if (c->HasParent()) continue;
    const TRect icon = Offset(designer_->SurfaceRect(c), origin);
    DrawButtonFace(canvas, icon);
    const std::string letters = ClassNameWithoutT(LayoutClassName(c)).substr(0, 3);
    // A clear brush lets the button face show behind the letters instead of a filled box. It is
    // set in each round, after the face is drawn.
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
  // These need no check of the selection, as their rectangles are empty unless the root alone is
  // selected. They sit on the root's outer edge, so they are not cut to the client area as the
  // others are.
  for (THandle h : RootHandles) FillWithColor(canvas, RootHandleRect(h), clBlack);
  for (const TComponent* c : selection) {
    if (c == root) continue;
    auto* control = DynCast<TControl>(c);
    // A component that is no control cannot be resized, so it gets a frame around its icon in
    // place of handles.
    if (!control) {
      canvas->Brush()->SetColor(color);
      canvas->FrameRect(Offset(designer_->SurfaceRect(c), origin));
      continue;
    }
    for (int h = 0; h < 8; ++h) {
      // IntersectRect cuts the handle down in place and returns false when nothing of it is left,
      // so a handle half outside is drawn half.
      TRect handle = Offset(designer_->HandleRect(control, THandle(h)), origin);
      if (IntersectRect(handle, handle, client)) FillWithColor(canvas, handle, color);
    }
  }
}
