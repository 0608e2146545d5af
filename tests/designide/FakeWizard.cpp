/*
 * Lists the interfaces of the two wizards; TMenuWizard has IOTAWizard alone, so a query for a
 * repository wizard finds nothing on it.
 */
#include "FakeWizard.h"

struct TFakeWizard::Published {
  static constexpr TInterfaceEntry Interfaces[] = {
      InterfaceEntry<TFakeWizard, IOTAProjectWizard>(),
      InterfaceEntry<TFakeWizard, IOTARepositoryWizard>(),
      InterfaceEntry<TFakeWizard, IOTAWizard>(),
  };
};
DEFINE_CLASS(TFakeWizard, "FakeWizard")

struct TMenuWizard::Published {
  static constexpr TInterfaceEntry Interfaces[] = {InterfaceEntry<TMenuWizard, IOTAWizard>()};
};
DEFINE_CLASS(TMenuWizard, "FakeWizard")
