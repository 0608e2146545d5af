/*
 * Pins the interface identifiers, the bits of the wizard state and the hook through which packages
 * register wizards. The identifiers are compared as text, so a changed digit shows up. The hook is
 * global state: the test that installs one also takes it away again.
 */
#include <gtest/gtest.h>

#include "FakeWizard.h"

namespace {

template <class I>
void ExpectFound(TFakeWizard* wizard, const char* iid) {
  EXPECT_EQ(GUIDToString(I::IID), iid);
  IPtr<I> found = Supports<I>(static_cast<IOTAWizard*>(wizard));
  ASSERT_TRUE(found) << iid;
  // Every interface part leads back to the one object and its one count.
  EXPECT_EQ(static_cast<TFakeWizard*>(found.get()), wizard) << iid;
}

TEST(ToolsInterfaces, WizardIsFoundUnderEachOfItsIdentifiers) {
  IPtr<TFakeWizard> wizard(new TFakeWizard("Tests.Wizard", "Wizard", "New"));
  ExpectFound<IOTAProjectWizard>(wizard.get(), "{36C8BF36-EFFE-11D1-AB1D-00C04FB16FB3}");
  ExpectFound<IOTARepositoryWizard>(wizard.get(), "{B75C0CE1-EEA6-11D1-9504-00608CCBF153}");
  ExpectFound<IOTAWizard>(wizard.get(), "{B75C0CE0-EEA6-11D1-9504-00608CCBF153}");
  // The references taken by the three lookups have been given back.
  EXPECT_EQ(wizard->RefCount(), 1);
  EXPECT_FALSE(Supports<IOTACreator>(static_cast<IOTAWizard*>(wizard.get())));
}

TEST(ToolsInterfaces, IdentifiersOfCreatorsFilesAndModuleServices) {
  struct Case {
    TGUID iid;
    const char* text;
  } cases[] = {
      {IOTACreator::IID, "{6EDB9B9E-F57A-11D1-AB23-00C04FB16FB3}"},
      {IOTAModuleCreator::IID, "{6EDB9B9A-F57A-11D1-AB23-00C04FB16FB3}"},
      {IOTAFile::IID, "{6E2AD9B0-F7F0-11D1-AB26-00C04FB16FB3}"},
      {IOTAModuleServices::IID, "{F17A7BCD-E07D-11D1-AB0B-00C04FB16FB3}"},
  };
  for (const Case& c : cases) EXPECT_EQ(GUIDToString(c.iid), c.text);
}

TEST(ToolsInterfaces, WizardStateIsASetWithEnabledAsItsFirstBit) {
  EXPECT_EQ(TWizardState{wsEnabled}.Bits(), 1u);
  // wsEnabled is bit 0 and wsChecked bit 1: 1 + 2 = 3.
  EXPECT_EQ((TWizardState{wsEnabled, wsChecked}).Bits(), 3u);
}

TEST(PackageWizards, GoToTheInstalledHookAndAreRefusedWithoutOne) {
  IPtr<IOTAWizard> wizard(new TFakeWizard("Tests.Wizard", "Wizard", "New"));
  EXPECT_THROW(RegisterPackageWizard(wizard), EInvalidOperation);

  IPtr<IOTAWizard> taken;
  SetRegisterPackageWizardHook([&](const IPtr<IOTAWizard>& w) { taken = w; });
  RegisterPackageWizard(wizard);
  // The hook captures a local by reference, so it must be emptied before this test returns; that
  // also restores the refusal checked below.
  SetRegisterPackageWizardHook({});
  EXPECT_EQ(taken.get(), wizard.get());
  EXPECT_THROW(RegisterPackageWizard(wizard), EInvalidOperation);
}

}  // namespace
