/*
 * Gives a panel, a group box and a scroll box the life of a form: a descendant loads its
 * components from its own resource, fires OnCreate and OnDestroy, and can have a window without a
 * parent. One template, laid over the base class of each container, holds that behaviour, and the
 * panel adds its own painting. Construction runs from the base class through the layout to
 * OnCreate, and destruction fires OnDestroy before the base class tears anything down. The tables
 * at the end publish the properties and events, so a layout can name the handlers that the
 * template calls.
 */
#include "Boxes.h"

#include "Graphics.h"
#include "SysInit.h"

namespace {

RESOURCESTRING(SBoxResNotFound, 65520)  // "Resource for %s is not found."

// Calls a handler of the container's own; what it raises goes to the
// application, and construction or destruction goes on.
void RaiseContainerEvent(const TNotifyEvent& event, TComponent* container) {
  if (!event.Assigned()) return;
  try {
    event(container);
  } catch (...) {
    // This runs inside the catch block, where the exception is still the current one; after the
    // block it could no longer be rethrown or examined.
    Application->HandleException(container);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// What the three containers share

template <class Base, class Self>
void TContainerBehaviour<Base, Self>::Create(TComponent* owner) {
  Base::Create(owner);
  // The container class itself has no layout to load, and a design instance does not load one here
  // either. Both get a starting size and return early, so neither fires OnCreate.
  if (this->ClassType() == Self::StaticClass() || this->ComponentState().Contains(csDesignInstance)) {
    this->SetWidth(320);
    this->SetHeight(240);
    return;
  }
  // The root ancestor is the actual class's own parent: only the actual
  // class's layout is read, not those of classes in between.
  if (!InitInheritedComponent(this, this->ClassType()->ClassParent()))
    throw EResNotFound(LoadResString(&SBoxResNotFound), {this->ClassName()});
  // Comes last, so the handler, which the layout itself may have assigned, finds the loaded
  // components in place. If the layout is not found, the exception leaves first and OnCreate does
  // not run.
  RaiseContainerEvent(OnCreate, this);
}

template <class Base, class Self>
void TContainerBehaviour<Base, Self>::Destroy() {
  // Fires before the base class destroys anything, so the handler can still use the container and
  // the components it owns.
  RaiseContainerEvent(OnDestroy, this);
  Base::Destroy();
}

template <class Base, class Self>
void TContainerBehaviour<Base, Self>::CreateParams(TCreateParams& params) {
  Base::CreateParams(params);
  // Set after the base class has filled the parameters, so that this parent window is the one that
  // stands.
  if (!this->Parent()) params.WndParent = Application->Handle();
}

template <class Base, class Self>
void TContainerBehaviour<Base, Self>::SetParent(TWinControl* parent) {
  // A window made while parentless hangs under the application's window;
  // dropping it lets the platform make a fresh one under the new parent.
  if (!this->Parent() && this->HandleAllocated()) this->DestroyHandle();
  // The parent changes only now because the test above must see the old one.
  Base::SetParent(parent);
}

template <class Base, class Self>
void TContainerBehaviour<Base, Self>::GetChildren(const TGetChildProc& proc, TComponent* root) {
  Base::GetChildren(proc, root);
  // Components without a parent are reported only when the container is the root being walked.
  // Nested under another root, it reports just what the base class does.
  if (root != this) return;
  for (int i = 0; i < this->ComponentCount(); ++i) {
    TComponent* c = this->Components(i);
    // A component that has a parent is skipped here, as it is reached through that parent and
    // would otherwise be listed twice.
    if (!c->HasParent()) proc(c);
  }
}

template <class Base, class Self>
void TContainerBehaviour<Base, Self>::SetChildOrder(TComponent* child, int order) {
  if (Is<TControl>(child)) {
    Base::SetChildOrder(child, order);
    return;
  }
  // Positions past the child controls count the parentless owned components.
  const int k = order - this->ControlCount();
  // Counts the parentless components met so far, starting at zero. With 3 child controls and order
  // 4, k is 1; if the owned components are button, timer, button, image list, the second
  // parentless one is at index 3, and the child moves there. A negative k, or one past the last
  // parentless component, matches nothing and leaves the order alone.
  int j = -1;
  for (int i = 0; i < this->ComponentCount(); ++i) {
    if (this->Components(i)->HasParent()) continue;
    if (++j == k) {
      child->SetComponentIndex(i);
      return;
    }
  }
}

// The template's bodies are in this source file, so each container needs its instantiation here
// for other units to link against. A further container needs a line of its own.
template class TContainerBehaviour<TCustomPanel, TBox>;
template class TContainerBehaviour<TCustomGroupBox, TControlGroupBox>;
template class TContainerBehaviour<TScrollBox, TControlScrollBox>;

// ---------------------------------------------------------------------------
// TBox

namespace {

struct BevelColors {
  TColor TopLeft;
  TColor BottomRight;
};

BevelColors ColorsOf(TBevelCut cut) {
  if (cut == bvLowered) return {clBtnShadow, clBtnHighlight};
  return {clBtnHighlight, clBtnShadow};  // raised; space looks the same
}

// Frame3D shrinks rect by the width it draws, so the caller's next ring starts inside this one.
// With bvNone the rectangle stays as it is and the bevel takes no room.
void DrawBevel(TCanvas* canvas, TRect& rect, TBevelCut cut, int width) {
  if (cut == bvNone) return;
  const BevelColors colors = ColorsOf(cut);
  Frame3D(canvas, rect, colors.TopLeft, colors.BottomRight, width);
}

}  // namespace

// Paints from the outside in, each step working on the rectangle the last one left. With a 100 by
// 60 client area, both bevels on, BevelWidth 1 and BorderWidth 3, each side loses 1 + 3 + 1 = 5
// pixels and the fill covers 90 by 50.
void TBox::Paint() {
  TCanvas* canvas = Canvas();
  TRect rect = GetClientRect();
  DrawBevel(canvas, rect, BevelOuter(), BevelWidth());
  // Both edges take the control's own colour, so the border shows as a flat gap between the two
  // bevels.
  Frame3D(canvas, rect, Color(), Color(), BorderWidth());
  DrawBevel(canvas, rect, BevelInner(), BevelWidth());
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(rect);
  // The fill needs a solid brush, so the brush is cleared only after it; text drawn later on this
  // canvas then leaves the background showing. No caption is drawn here.
  canvas->Brush()->SetStyle(bsClear);
  canvas->SetFont(Font());
}

// ---------------------------------------------------------------------------
// Class records and published properties

namespace {

// Takes the class as a parameter because the event belongs to the shared template, and each table
// needs the member of its own container.
template <class Cls>
constexpr TPropInfo OnCreateProperty() {
  return EventProperty<&Cls::OnCreate>("OnCreate", TypeInfo(TNotifyEvent));
}
template <class Cls>
constexpr TPropInfo OnDestroyProperty() {
  return EventProperty<&Cls::OnDestroy>("OnDestroy", TypeInfo(TNotifyEvent));
}

}  // namespace

struct TBox::Published {
  // The last argument of an entry, where there is one, only declares a default. The table sets
  // nothing, so a changed default must agree with the value the control has after construction.
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      OrdProperty<&TBox::Alignment, &TBox::SetAlignment>("Alignment", TypeInfo(TAlignment), taCenter),
      Publish::Anchors(),
      OrdProperty<&TBox::BevelInner, &TBox::SetBevelInner>("BevelInner", TypeInfo(TBevelCut), bvNone),
      OrdProperty<&TBox::BevelOuter, &TBox::SetBevelOuter>("BevelOuter", TypeInfo(TBevelCut), bvRaised),
      OrdProperty<&TBox::BevelWidth, &TBox::SetBevelWidth>("BevelWidth", TypeInfo(TBevelWidth), 1),
      Publish::BiDiMode(),
      OrdProperty<&TBox::BorderWidth, &TBox::SetBorderWidth>("BorderWidth", TypeInfo(TBorderWidth), 0),
      OrdProperty<&TBox::BorderStyle, &TBox::SetBorderStyle>("BorderStyle", TypeInfo(TBorderStyle), bsNone),
      Publish::DockSite(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      OrdProperty<&TBox::FullRepaint, &TBox::SetFullRepaint>("FullRepaint", TypeInfo(Boolean), true),
      Publish::Color(clBtnFace),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::UseDockManager(true),
      Publish::Font(),
      OrdProperty<&TBox::Locked, &TBox::SetLocked>("Locked", TypeInfo(Boolean), false),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(false),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(false),
      Publish::Visible(),
      Publish::OnClick(),
      Publish::OnConstrainedResize(),
      Publish::OnContextPopup(),
      Publish::OnDockDrop(),
      Publish::OnDockOver(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnGetSiteInfo(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnMouseWheel(),
      Publish::OnMouseWheelDown(),
      Publish::OnMouseWheelUp(),
      Publish::OnResize(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
      Publish::OnUnDock(),
      OnCreateProperty<TBox>(),
      OnDestroyProperty<TBox>(),
  };
};
DEFINE_CLASS(TBox, "Boxes")

struct TControlGroupBox::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      Publish::BiDiMode(),
      Publish::Caption(),
      Publish::Color(clWindow),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::DockSite(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Font(),
      Publish::ParentBiDiMode(),
      Publish::ParentColor(true),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(false),
      Publish::Visible(),
      Publish::OnClick(),
      Publish::OnConstrainedResize(),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDockDrop(),
      Publish::OnDockOver(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnGetSiteInfo(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnMouseWheel(),
      Publish::OnMouseWheelDown(),
      Publish::OnMouseWheelUp(),
      Publish::OnResize(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
      Publish::OnUnDock(),
      OnCreateProperty<TControlGroupBox>(),
      OnDestroyProperty<TControlGroupBox>(),
  };
};
DEFINE_CLASS(TControlGroupBox, "Boxes")

struct TControlScrollBox::Published {
  // Only the two added events are listed, since TScrollBox, unlike the custom bases of the other
  // two containers, already publishes its own properties.
  static constexpr TPropInfo Properties[] = {
      OnCreateProperty<TControlScrollBox>(),
      OnDestroyProperty<TControlScrollBox>(),
  };
};
DEFINE_CLASS(TControlScrollBox, "Boxes")

DEFINE_EMPTY_UNIT(Boxes)
