/*
 * Refuses controls on a data module before the inherited check runs, so that this more specific
 * message is raised.
 */
#include "DMForm.h"

#include "Controls.h"

DEFINE_PLAIN_CLASS(TDataModuleCustomModule, "DMForm")

void TDataModuleCustomModule::ValidateComponent(TComponent* component) {
  if (Is<TControl>(component))
    throw EComponentError(Format("Controls cannot be added to a data module: %s", {component->ClassName()}));
  inherited::ValidateComponent(component);
}
