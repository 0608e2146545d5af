/*
 * Builds the 100-widget composite in code from the table in Composite.h, so its names, places and
 * texts come from that one description, and exports it beside its class.
 */
#include "CompositeBox.h"

#include "BenchEntries.h"
#include "Composite.h"
#include "StdCtrls.h"

DEFINE_PLAIN_CLASS(TCompositeBox, "CompositeBox")

namespace {

// Maps a widget's kind to a control owned by the given component.
TControl* NewControl(composite::Kind kind, TComponent* owner) {
  switch (kind) {
    case composite::Kind::Label: return Construct<TLabel>(owner);
    case composite::Kind::Edit: return Construct<TEdit>(owner);
    case composite::Kind::Button: return Construct<TButton>(owner);
  }
  // Reached only for a value outside the three kinds, which Widgets() never yields.
  return nullptr;
}

}  // namespace

extern "C" {

TClass CompositeBoxClass() { return TCompositeBox::StaticClass(); }

// What the stored layout holds, written as code: the design-instance flag
// keeps Create from reading the layout.
TComponent* BuildCompositeBoxInCode() {
  // No owner is given, so the caller frees the box.
  auto* box = static_cast<TCompositeBox*>(CreateComponent(
      TCompositeBox::StaticClass(), nullptr, [](TComponent& c) { c.SetDesignInstance(true); }));
  box->SetDesignInstance(false);
  box->SetName(composite::RootName);
  box->SetBounds(0, 0, composite::RootWidth, composite::RootHeight);
  for (const composite::Widget& w : composite::Widgets()) {
    TControl* control = NewControl(w.kind, box);
    control->SetName(composite::NameOf(w));
    control->SetParent(box);
    control->SetBounds(w.left, w.top, w.width, w.height);
    control->SetText(composite::TextOf(w));
  }
  return box;
}

}  // extern "C"

DEFINE_EMPTY_UNIT(CompositeBox)
