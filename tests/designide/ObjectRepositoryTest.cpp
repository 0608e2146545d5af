/*
 * Checks how the repository keeps, finds, runs and releases wizards, first on its own and then
 * through the IDE host that owns one. A wizard goes in with a package handle and leaves when that
 * package is released. Package code registers through global functions, which work while a host
 * exists and throw once it has gone, so the host tests end its scope before their last checks.
 * Component classes follow the same path onto the palette.
 */
#include <gtest/gtest.h>

#include "FakeWizard.h"
#include "FixturePackage.h"
#include "IDEServices.h"

namespace {

// Plain markers: the tests need these handles just to differ from each other and from 0.
constexpr HMODULE PackageA = 0x1000, PackageB = 0x2000;

IPtr<TFakeWizard> MakeWizard(const char* id, const char* name, const char* page = "New") {
  return IPtr<TFakeWizard>(new TFakeWizard(id, name, page));
}

TEST(ObjectRepository, FindsByPageAndNameIgnoringCaseAndExecutes) {
  TObjectRepository repository;
  IPtr<TFakeWizard> container = MakeWizard("Tests.Container", "Custom Container");
  IPtr<TFakeWizard> dialog = MakeWizard("Tests.Dialog", "Dialog", "Dialogs");
  repository.Add(container, PackageA);
  repository.Add(dialog, PackageA);
  repository.Add(IPtr<IOTAWizard>(new TMenuWizard), PackageB);

  ASSERT_EQ(repository.Count(), 3);
  EXPECT_EQ(repository.Items(0).IDString, "Tests.Container");
  EXPECT_EQ(repository.Items(1).Page, "Dialogs");
  EXPECT_EQ(repository.Items(2).Page, "");  // not a repository wizard
  EXPECT_THROW(repository.Items(3), EListError);

  // Find returns an IOTAWizard, so the container is cast to that base before the addresses are
  // compared.
  EXPECT_EQ(repository.Find("new", "custom container").get(), static_cast<IOTAWizard*>(container.get()));
  // The page and the name both exist, but on different wizards, so the pair matches nothing.
  EXPECT_FALSE(repository.Find("Dialogs", "Custom Container"));

  repository.Execute("New", "Custom Container");
  EXPECT_EQ(container->executeCalls, 1);
  EXPECT_EQ(dialog->executeCalls, 0);
}

TEST(ObjectRepository, RefusesWhatItCannotRun) {
  TObjectRepository repository;
  IPtr<TFakeWizard> wizard = MakeWizard("Tests.Container", "Custom Container");
  repository.Add(wizard, PackageA);

  // The identifier alone makes a duplicate; name and package differ here.
  EXPECT_THROW(repository.Add(MakeWizard("Tests.Container", "Other"), PackageB), EInvalidOperation);
  EXPECT_THROW(repository.Add(IPtr<IOTAWizard>(), PackageB), EInvalidOperation);
  EXPECT_THROW(repository.Execute("New", "Nothing"), EInvalidOperation);
  // An empty state lacks wsEnabled, so the wizard is found but must be refused before its own
  // Execute runs.
  wizard->state = {};
  EXPECT_THROW(repository.Execute("New", "Custom Container"), EInvalidOperation);
  EXPECT_EQ(wizard->executeCalls, 0);
  EXPECT_EQ(repository.Count(), 1);
}

TEST(ObjectRepository, ReleasesOnlyThePackagesWizardsAfterTellingThem) {
  TObjectRepository repository;
  // B stands between the two wizards of A, so the removal has to pass over an entry and go on.
  IPtr<TFakeWizard> a1 = MakeWizard("A.1", "One"), b = MakeWizard("B", "Two"), a2 = MakeWizard("A.2", "Three");
  repository.Add(a1, PackageA);
  repository.Add(b, PackageB);
  repository.Add(a2, PackageA);

  repository.RemovePackageWizards(PackageA);

  ASSERT_EQ(repository.Count(), 1);
  EXPECT_EQ(repository.Items(0).IDString, "B");
  EXPECT_EQ(a1->destroyedCalls, 1);
  EXPECT_EQ(a2->destroyedCalls, 1);
  EXPECT_EQ(b->destroyedCalls, 0);
  EXPECT_EQ(a1->RefCount(), 1);  // only ours is left
  EXPECT_EQ(b->RefCount(), 2);
}

void RegisterTwoWizards() {
  // No package is named here: the host credits what is registered during this call to the handle
  // given to RegisterPackage.
  RegisterPackageWizard(IPtr<IOTAWizard>(new TFakeWizard("Pkg.One", "One", "New")));
  RegisterPackageWizard(IPtr<IOTAWizard>(new TMenuWizard));
}

TEST(IDEHost, InstallsItsServicesForPackagesWhileItRuns) {
  {
    TIDEHost host(std::filesystem::temp_directory_path());
    // The failed construction of a second host must leave the first one's services in place, as
    // the next lines check.
    EXPECT_THROW(TIDEHost second(std::filesystem::temp_directory_path()), EInvalidOperation);
    ASSERT_TRUE(BorlandIDEServices);
    IPtr<IOTAModuleServices> moduleServices = AsInterface<IOTAModuleServices>(BorlandIDEServices);
    EXPECT_EQ(moduleServices.get(), static_cast<IOTAModuleServices*>(&host.ModuleServices()));

    host.RegisterPackage(PackageA, RegisterTwoWizards);
    RegisterPackageWizard(MakeWizard("Loose", "Loose"));  // outside any package's registration
    ASSERT_EQ(host.Repository().Count(), 3);
    EXPECT_EQ(host.Repository().Items(0).Package, PackageA);
    EXPECT_EQ(host.Repository().Items(1).Package, PackageA);
    EXPECT_EQ(host.Repository().Items(2).Package, HMODULE(0));

    host.ReleasePackage(PackageA);
    EXPECT_EQ(host.Repository().Count(), 1);
  }
  EXPECT_FALSE(BorlandIDEServices);
  EXPECT_THROW(RegisterPackageWizard(MakeWizard("Late", "Late")), EInvalidOperation);
}

class TPaletteItem : public TComponent {
  DECLARE_CLASS(TPaletteItem, TComponent)
};

}  // namespace

DEFINE_PLAIN_CLASS(TPaletteItem, "ObjectRepositoryTest")

namespace {

TEST(IDEHost, PutsRegisteredComponentsOnThePaletteUntilTheirPackageGoes) {
  {
    TIDEHost host(std::filesystem::temp_directory_path());
    RegisterComponents("Composites", {TFixtureComponent::StaticClass(), TPaletteItem::StaticClass()});
    // A class keeps its first page: this call neither moves TPaletteItem nor creates a Samples
    // page.
    RegisterComponents("Samples", {TPaletteItem::StaticClass()});  // already on the palette
    EXPECT_THROW(RegisterComponents("Samples", {TObject::StaticClass()}), EComponentError);

    EXPECT_EQ(host.Palette().Pages(), std::vector<std::string>{"Composites"});
    EXPECT_EQ(host.Palette().ClassesOn("composites"),
              (std::vector<TComponentClass>{TFixtureComponent::StaticClass(), TPaletteItem::StaticClass()}));
    EXPECT_EQ(host.Palette().Find("tfixturecomponent"), TFixtureComponent::StaticClass());
    EXPECT_EQ(GetClass("TFixtureComponent"), TFixtureComponent::StaticClass());  // layouts may name it

    // TPaletteItem belongs to the test program and not to the fixture package, so it stays.
    host.ReleasePackage(FixturePackageHandle());
    EXPECT_EQ(host.Palette().ClassesOn("Composites"), std::vector<TComponentClass>{TPaletteItem::StaticClass()});
  }
  EXPECT_THROW(RegisterComponents("Composites", {TPaletteItem::StaticClass()}), EComponentError);
  // Takes both classes out of the registry that GetClass reads, so later tests in this process
  // start without them.
  UnRegisterClasses({TFixtureComponent::StaticClass(), TPaletteItem::StaticClass()});
}

}  // namespace
