/*
 * Adds the virtual size attribute to those the inherited kind reports.
 */
#include "WCtlForm.h"

DEFINE_PLAIN_CLASS(TWinControlCustomModule, "WCtlForm")

TCustomModuleAttributes TWinControlCustomModule::GetAttributes() {
  return inherited::GetAttributes() + TCustomModuleAttributes{cmaVirtualSize};
}
