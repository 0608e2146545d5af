/*
 * Links packages to the running IDE: a wizard passed to RegisterPackageWizard goes straight to the
 * routine the IDE installed, and none is queued when there is none.
 */
#include "ToolsAPI.h"

IPtr<IBorlandIDEServices> BorlandIDEServices;

namespace {
TRegisterPackageWizardHook& PackageWizardHook() {
  static TRegisterPackageWizardHook hook;
  return hook;
}
}  // namespace

void SetRegisterPackageWizardHook(TRegisterPackageWizardHook hook) { PackageWizardHook() = std::move(hook); }

void RegisterPackageWizard(const IPtr<IOTAWizard>& wizard) {
  const TRegisterPackageWizardHook& hook = PackageWizardHook();
  if (!hook) throw EInvalidOperation("Cannot register a package wizard: no IDE is running");
  hook(wizard);
}
