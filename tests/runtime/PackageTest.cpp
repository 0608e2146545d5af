#include "Qzregprc.h"
#include "Support.h"
#include "SysInit.h"
#include "WCtlForm.h"

namespace {

#if KALBRIN_FLAVOUR == 100
constexpr const char* Description = "Kalbrin5 for Delphi 2007";
const std::vector<std::string> Requires = {"rtl100", "vcl100", "designide100"};
#else
constexpr const char* Description = "Kalbrin5 for Delphi 7";
const std::vector<std::string> Requires = {"rtl70", "vcl70", "designide70"};
#endif

TEST(RuntimePackage, DescribesItselfAndListsItsUnitsInOrder) {
  PackageLoad runtime(RuntimePackagePath());
  const TPackageInfo* info = GetPackageInfo(runtime.Handle());
  ASSERT_TRUE(info);
  EXPECT_STREQ(info->Description, Description);
  EXPECT_EQ(std::vector<std::string>(info->Requires.begin(), info->Requires.end()), Requires);
  std::vector<std::string> units;
  for (const TUnitInfo& u : info->Units) units.push_back(u.Name);
  EXPECT_EQ(units, (std::vector<std::string>{"Boxes", "Qzreg", "Qzregprc"}));
}

TEST(RuntimePackage, LoadingRegistersTheBaseClassesAndAnnouncesTheThreeBoxes) {
  const std::size_t before = CustomModuleAnnouncements().size();
  ASSERT_EQ(RegisterCustomContainerProc, nullptr);
  PackageLoad runtime(RuntimePackagePath());

  EXPECT_EQ(RegisterCustomContainerProc, &RegisterCustomContainerProcImpl);
  EXPECT_EQ(RegisteredClasses(), BaseClasses());
  std::vector<TClass> announced;
  for (const TCustomModuleAnnouncement& a : AnnouncementsSince(before)) {
    announced.push_back(a.ComponentBaseClass);
    EXPECT_EQ(a.CustomModuleClass, TWinControlCustomModule::StaticClass()) << a.ComponentBaseClass->Name;
  }
  EXPECT_EQ(announced, (std::vector<TClass>{TBox::StaticClass(), TControlGroupBox::StaticClass(),
                                             TControlScrollBox::StaticClass()}));

  // The resource string the boxes raise with lies in the package itself.
  EXPECT_EQ(LoadString(runtime.Handle(), 65520), "Resource for %s is not found.");
}

TEST(RuntimePackage, AnotherLoadRunsNoUnitBodyAgain) {
  const std::size_t before = CustomModuleAnnouncements().size();
  PackageLoad first(RuntimePackagePath());
  PackageLoad second(RuntimePackagePath());
  EXPECT_EQ(first.Handle(), second.Handle());
  EXPECT_EQ(RegisteredClasses(), BaseClasses());
  EXPECT_EQ(AnnouncementsSince(before).size(), 3u);

  second.Unload();  // the first load still holds the units
  EXPECT_EQ(RegisterCustomContainerProc, &RegisterCustomContainerProcImpl);
  EXPECT_EQ(RegisteredClasses(), BaseClasses());
  first.Unload();
  EXPECT_EQ(RegisterCustomContainerProc, nullptr);
}

// The registry outlives the designer routine when another package still
// lists its unit: the package's own unload drops the boxes and leaves the
// routine unset, and the list refuses new classes but keeps the others.
TEST(RuntimePackage, AfterTheDesignerUnitIsFinalisedRegistrationIsRefused) {
  PackageLoad runtime(RuntimePackagePath());
  RegisterCustomContainer(TLocalBox::StaticClass());
  PackageLoad dependent(DependentPackagePath());
  EXPECT_EQ(GetCustomContainerClassListCount(), 7);  // its units' bodies ran before

  runtime.Unload();
  EXPECT_EQ(RegisterCustomContainerProc, nullptr);
  const std::vector<TClass> kept = {TForm::StaticClass(), TDataModule::StaticClass(), TFrame::StaticClass(),
                                    TLocalBox::StaticClass()};
  EXPECT_EQ(RegisteredClasses(), kept);
  try {
    RegisterCustomContainer(TLocalFrame::StaticClass());
    ADD_FAILURE() << "registered without the designer routine";
  } catch (const EComponentError& e) {
    EXPECT_EQ(e.Message(), "Cannot register TLocalFrame class.");
  }
  EXPECT_EQ(RegisteredClasses(), kept);
}

TEST(RuntimePackage, UnloadingFreesTheListAndTakesTheHookAway) {
  {
    PackageLoad runtime(RuntimePackagePath());
    RegisterCustomContainer(TLocalBox::StaticClass());
  }
  EXPECT_EQ(RegisterCustomContainerProc, nullptr);
  // With the list freed, a hook left behind would touch it here.
  NotifyModuleUnload(HInstance());

  PackageLoad again(RuntimePackagePath());
  EXPECT_EQ(RegisteredClasses(), BaseClasses());  // a new list: the old entries went with the old one
}

}  // namespace
