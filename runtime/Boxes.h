// Boxes: container base classes that behave like forms.
//
// A descendant drawn in the form designer carries its layout as a stored
// layout named after its class; every instance reads that layout while it is
// built and then raises OnCreate; destruction raises OnDestroy. A container
// written as its own root also streams the non-visual components it owns.
#pragma once

#include "Classes.h"
#include "Controls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

// What the three containers share, over the platform control each wraps.
// Self is the container class itself, whose direct instances read no layout.
// The class has no record of its own: to the object model a container's
// parent is its platform base class.
template <class Base, class Self>
class TContainerBehaviour : public Base {
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  // Both start empty; a stored layout sets them through the published
  // properties.
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;
  // Public as the platform's is: callers re-parent a container directly.
  void SetParent(TWinControl* parent) override;

 protected:
  void CreateParams(TCreateParams& params) override;
};

class TBox;
class TControlGroupBox;
class TControlScrollBox;
extern template class TContainerBehaviour<TCustomPanel, TBox>;
extern template class TContainerBehaviour<TCustomGroupBox, TControlGroupBox>;
extern template class TContainerBehaviour<TScrollBox, TControlScrollBox>;

// A panel-like container; it paints its bevels, border band and background
// and no caption.
class TBox : public TContainerBehaviour<TCustomPanel, TBox> {
  DECLARE_CLASS(TBox, TCustomPanel)

 protected:
  void Paint() override;
};

// A group-box container; it paints as the platform group box does.
class TControlGroupBox : public TContainerBehaviour<TCustomGroupBox, TControlGroupBox> {
  DECLARE_CLASS(TControlGroupBox, TCustomGroupBox)
};

// A scroll-box container; it paints as the platform scroll box does.
class TControlScrollBox : public TContainerBehaviour<TScrollBox, TControlScrollBox> {
  DECLARE_CLASS(TControlScrollBox, TScrollBox)
};
