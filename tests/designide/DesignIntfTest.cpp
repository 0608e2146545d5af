/*
 * Checks how component classes are tied to the module kinds that design them, and what those kinds
 * say of themselves. RegisterCustomModule adds an announcement to a list shared by the whole
 * process, FindCustomModuleClass searches it along a class's ancestors, and
 * ForgetModuleAnnouncements takes out what belongs to one loaded module. TAlpha, TBeta and TGamma
 * descend from one another to give the search levels to climb, and the fixture package supplies
 * classes of a second module.
 */
#include <gtest/gtest.h>

#include "DMForm.h"
#include "FixturePackage.h"
#include "SysInit.h"
#include "WCtlForm.h"

namespace {

class TAlpha : public TComponent {
  DECLARE_CLASS(TAlpha, TComponent)
};
class TBeta : public TAlpha {
  DECLARE_CLASS(TBeta, TAlpha)
};
class TGamma : public TBeta {
  DECLARE_CLASS(TGamma, TBeta)
};

}  // namespace

DEFINE_PLAIN_CLASS(TAlpha, "DesignIntfTest")
DEFINE_PLAIN_CLASS(TBeta, "DesignIntfTest")
DEFINE_PLAIN_CLASS(TGamma, "DesignIntfTest")

namespace {

TClass Custom() { return TCustomModule::StaticClass(); }
TClass DataModule() { return TDataModuleCustomModule::StaticClass(); }
TClass WinControl() { return TWinControlCustomModule::StaticClass(); }

// Each test starts and ends with no announcements of its own classes.
class Announcements : public ::testing::Test {
 protected:
  // The list outlives a test, so both modules whose classes are announced here have to be
  // forgotten. Checking for an empty list at this point blames the test that left something behind
  // and not the next one.
  void TearDown() override {
    ForgetModuleAnnouncements(HInstance());
    ForgetModuleAnnouncements(FixturePackageHandle());
    EXPECT_TRUE(CustomModuleAnnouncements().empty());
  }
};

// A repeated pair is neither merged nor moved: announcing TBeta, TAlpha, TBeta gives three entries
// in that order.
TEST_F(Announcements, AreKeptInOrderIncludingRepeats) {
  RegisterCustomModule(TBeta::StaticClass(), WinControl());
  RegisterCustomModule(TAlpha::StaticClass(), DataModule());
  RegisterCustomModule(TBeta::StaticClass(), WinControl());

  auto list = CustomModuleAnnouncements();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].ComponentBaseClass, TBeta::StaticClass());
  EXPECT_EQ(list[0].CustomModuleClass, WinControl());
  EXPECT_EQ(list[1].ComponentBaseClass, TAlpha::StaticClass());
  EXPECT_EQ(list[1].CustomModuleClass, DataModule());
  EXPECT_EQ(list[2].ComponentBaseClass, TBeta::StaticClass());
}

TEST_F(Announcements, LookupTakesNearestAnnouncedAncestorAndLatestAnnouncement) {
  RegisterCustomModule(TAlpha::StaticClass(), DataModule());
  EXPECT_EQ(FindCustomModuleClass(TGamma::StaticClass()), DataModule());  // two levels up

  RegisterCustomModule(TBeta::StaticClass(), Custom());
  // The same class is announced a second time with another kind, so the lookup has to choose
  // between two entries at the same distance.
  RegisterCustomModule(TBeta::StaticClass(), WinControl());
  struct Case {
    TClass asked;
    TClass expected;
  } cases[] = {
      {TAlpha::StaticClass(), DataModule()},
      {TBeta::StaticClass(), WinControl()},   // the later of its two announcements
      {TGamma::StaticClass(), WinControl()},  // TBeta is nearer than TAlpha
      {TComponent::StaticClass(), nullptr},   // an ancestor of announced classes is not covered
      {TFixtureComponent::StaticClass(), nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(FindCustomModuleClass(c.asked), c.expected) << c.asked->Name;
}

TEST_F(Announcements, RefuseClassesOfTheWrongKind) {
  // Three ways to be wrong: a class that is no component, a component class given as the module
  // kind, and no class at all.
  EXPECT_THROW(RegisterCustomModule(TObject::StaticClass(), Custom()), EInvalidArgument);
  EXPECT_THROW(RegisterCustomModule(TAlpha::StaticClass(), TAlpha::StaticClass()), EInvalidArgument);
  EXPECT_THROW(RegisterCustomModule(nullptr, Custom()), EInvalidArgument);
  // The arguments are checked before anything is recorded, so a refused call leaves no entry.
  EXPECT_TRUE(CustomModuleAnnouncements().empty());
}

TEST_F(Announcements, ForgettingAModuleDropsWhatLiesInItAndKeepsTheOrderOfTheRest) {
  RegisterCustomModule(TAlpha::StaticClass(), Custom());
  RegisterCustomModule(TFixtureComponent::StaticClass(), WinControl());
  // TGamma itself lies in the test's module, but its kind lies in the package. The entry has to go
  // as well, or a lookup would hand out a class of a module that is being unloaded.
  RegisterCustomModule(TGamma::StaticClass(), TFixtureModule::StaticClass());  // its module kind leaves
  RegisterCustomModule(TBeta::StaticClass(), DataModule());

  ForgetModuleAnnouncements(FixturePackageHandle());

  auto list = CustomModuleAnnouncements();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].ComponentBaseClass, TAlpha::StaticClass());
  EXPECT_EQ(list[1].ComponentBaseClass, TBeta::StaticClass());
  EXPECT_EQ(FindCustomModuleClass(TFixtureComponent::StaticClass()), nullptr);
  // With its own entry gone, TGamma falls back to its parent TBeta, whose announcement was made
  // last and survived.
  EXPECT_EQ(FindCustomModuleClass(TGamma::StaticClass()), DataModule());
}

TEST(ModuleKinds, ChainAndAttributes) {
  EXPECT_TRUE(DataModule()->InheritsFrom(Custom()));
  EXPECT_TRUE(WinControl()->InheritsFrom(Custom()));
  EXPECT_TRUE(Custom()->InheritsFrom(TBaseCustomModule::StaticClass()));
  EXPECT_STREQ(DataModule()->UnitName, "DMForm");
  EXPECT_STREQ(WinControl()->UnitName, "WCtlForm");
  EXPECT_STREQ(Custom()->UnitName, "DesignEditors");

  Owned<TBaseCustomModule> frameKind(static_cast<TBaseCustomModule*>(WinControl()->NewInstance()));
  Owned<TBaseCustomModule> formKind(static_cast<TBaseCustomModule*>(Custom()->NewInstance()));
  // This attribute tells the two kinds apart: the kind for windowed controls reports it and the
  // plain custom module does not.
  EXPECT_TRUE(frameKind->GetAttributes().Contains(cmaVirtualSize));
  EXPECT_FALSE(formKind->GetAttributes().Contains(cmaVirtualSize));
}

}  // namespace
