/*
 * Runs the inherited check, then refuses a control on a root that is not windowed: on a data
 * module a TLabel raises, a TTimer passes.
 */
#include "DesignEditors.h"

#include "Controls.h"

DEFINE_PLAIN_CLASS(TCustomModule, "DesignEditors")

void TCustomModule::ValidateComponent(TComponent* component) {
  inherited::ValidateComponent(component);
  if (Is<TControl>(component) && !Is<TWinControl>(Root()))
    throw EComponentError(Format("Cannot place control %s on %s: it is not a windowed control",
                                 {component->ClassName(), Root()->ClassName()}));
}
