#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FixtureLog.h"
#include "SysInit.h"
#include "SysUtils.h"
#include "Windows.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

bool IsMapped(const char* path) {
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override { FixtureLog().clear(); }
  void TearDown() override {
    EXPECT_THAT(LoadedPackages(), IsEmpty()) << "a test left a package loaded";
    EXPECT_FALSE(IsMapped(ALPHA_PACKAGE));
  }
};

TEST_F(PackageTest, UnitBodiesRunOnceInTableOrderAndReverse) {
  const HMODULE alpha = LoadPackage(ALPHA_PACKAGE);
  EXPECT_THAT(FixtureLog(), ElementsAre("AlphaOne.init", "AlphaTwo.init"));
  const HMODULE beta = LoadPackage(BETA_PACKAGE);
  EXPECT_THAT(LoadedPackages(), ElementsAre(alpha, beta));
  UnloadPackage(beta);
  UnloadPackage(alpha);
  EXPECT_THAT(FixtureLog(), ElementsAre("AlphaOne.init", "AlphaTwo.init", "BetaOne.init", "BetaOne.finit",
                                        "AlphaTwo.finit", "AlphaOne.finit"));
}

TEST_F(PackageTest, PackageListingAnotherPackagesUnitRunsItWhenAlone) {
  // The alpha package is mapped as beta's dependency but never initialised:
  // beta's table brings AlphaTwo up and down, AlphaOne stays untouched.
  const HMODULE beta = LoadPackage(BETA_PACKAGE);
  UnloadPackage(beta);
  EXPECT_THAT(FixtureLog(), ElementsAre("AlphaTwo.init", "BetaOne.init", "BetaOne.finit", "AlphaTwo.finit"));
}

TEST_F(PackageTest, FailingInitializationLeavesNothingLoaded) {
  try {
    LoadPackage(FAILING_PACKAGE);
    FAIL() << "the package loaded";
  } catch (const EPackageError& e) {
    EXPECT_THAT(e.Message(), HasSubstr(FAILING_PACKAGE));
    EXPECT_THAT(e.Message(), HasSubstr("boom"));
  }
  EXPECT_THAT(FixtureLog(), ElementsAre("FailOk.init", "FailBad.init", "FailOk.finit"));
  EXPECT_FALSE(IsMapped(FAILING_PACKAGE));
}

TEST_F(PackageTest, FilesThatAreNoPackagesAreRefused) {
  const std::string missing = std::string(FIXTURE_DIR) + "/no-such-package.so";
  const std::string text = std::string(FIXTURE_DIR) + "/alpha.rc";
  for (const std::string& path : {missing, text, std::string(PLAIN_LIBRARY)}) {
    SCOPED_TRACE(path);
    try {
      LoadPackage(path);
      FAIL() << "loaded";
    } catch (const EPackageError& e) {
      EXPECT_THAT(e.Message(), HasSubstr("Cannot load package '" + path + "': "));
    }
    EXPECT_FALSE(IsMapped(path.c_str()));
  }
  // The plain library needs the alpha package, whose entry points are not its own.
  EXPECT_THAT(FixtureLog(), IsEmpty());
}

TEST_F(PackageTest, InformationTableDescribesThePackage) {
  const HMODULE beta = LoadPackage(BETA_PACKAGE);
  const TPackageInfo* info = GetPackageInfo(beta);
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->Description, "Beta fixture");
  ASSERT_EQ(info->Requires.size(), 2u);
  EXPECT_STREQ(info->Requires[1], "rtlfixture_alpha");
  ASSERT_EQ(info->Units.size(), 2u);
  EXPECT_STREQ(info->Units[0].Name, "AlphaTwo");
  EXPECT_STREQ(info->Units[1].Name, "BetaOne");
  EXPECT_THAT(GetModuleFileName(beta), HasSubstr("rtlfixture_beta"));
  UnloadPackage(beta);
  EXPECT_EQ(GetPackageInfo(beta), nullptr);
  EXPECT_THROW(UnloadPackage(beta), EPackageError);
}

// What the unload routines saw while they ran.
struct UnloadSighting {
  HMODULE Module;
  bool StillMapped;
  std::string Description;
  std::vector<std::string> LogSoFar;
};
std::vector<UnloadSighting> sightings;

void RecordUnload(HMODULE module) {
  const TPackageInfo* info = GetPackageInfo(module);
  sightings.push_back({module, FindHInstance(reinterpret_cast<const void*>(module)) == module,
                       info ? info->Description : "", FixtureLog()});
}

void RemoveItselfOnUnload(HMODULE) {
  sightings.push_back({0, false, "self-removing", {}});
  RemoveModuleUnloadProc(RemoveItselfOnUnload);
}

TEST_F(PackageTest, UnloadRoutinesSeeThePackageBeforeItGoes) {
  sightings.clear();
  AddModuleUnloadProc(RecordUnload);
  AddModuleUnloadProc(RemoveItselfOnUnload);
  const HMODULE alpha = LoadPackage(ALPHA_PACKAGE);
  UnloadPackage(alpha);
  ASSERT_EQ(sightings.size(), 2u);
  EXPECT_EQ(sightings[0].Description, "self-removing");  // latest installed first
  EXPECT_EQ(sightings[1].Module, alpha);
  EXPECT_TRUE(sightings[1].StillMapped);
  EXPECT_EQ(sightings[1].Description, "Alpha fixture");
  EXPECT_THAT(sightings[1].LogSoFar, ElementsAre("AlphaOne.init", "AlphaTwo.init"));  // before finalisation
  MEMORY_BASIC_INFORMATION info;
  EXPECT_EQ(VirtualQuery(reinterpret_cast<const void*>(alpha), &info, sizeof info), 0u) << "still mapped";

  sightings.clear();
  RemoveModuleUnloadProc(RecordUnload);
  UnloadPackage(LoadPackage(ALPHA_PACKAGE));
  EXPECT_THAT(sightings, IsEmpty());
}

TEST_F(PackageTest, SecondLoadCountsAndRunsNoBodies) {
  sightings.clear();
  AddModuleUnloadProc(RecordUnload);
  const HMODULE first = LoadPackage(ALPHA_PACKAGE);
  const HMODULE second = LoadPackage(ALPHA_PACKAGE);
  EXPECT_EQ(first, second);
  EXPECT_THAT(LoadedPackages(), ElementsAre(first));
  UnloadPackage(first);
  EXPECT_THAT(FixtureLog(), ElementsAre("AlphaOne.init", "AlphaTwo.init"));
  EXPECT_THAT(sightings, IsEmpty());
  EXPECT_TRUE(IsMapped(ALPHA_PACKAGE));
  UnloadPackage(first);
  ASSERT_EQ(sightings.size(), 1u);
  EXPECT_EQ(sightings[0].Module, first);
  EXPECT_THAT(FixtureLog(), ElementsAre("AlphaOne.init", "AlphaTwo.init", "AlphaTwo.finit", "AlphaOne.finit"));
  RemoveModuleUnloadProc(RecordUnload);
}

template <class T>
T Export(HMODULE module, const char* name) {
  void* symbol = GetProcAddress(module, name);
  EXPECT_NE(symbol, nullptr) << name;
  return reinterpret_cast<T>(symbol);
}

TEST_F(PackageTest, ExceptionsAreCaughtByTypeAcrossModules) {
  const HMODULE alpha = LoadPackage(ALPHA_PACKAGE);
  EXPECT_THROW(Export<void (*)()>(alpha, "RaiseConvertError")(), EConvertError);
  try {
    Export<void (*)()>(alpha, "RaiseAlphaError")();
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.ClassName(), "EAlphaError");
    EXPECT_EQ(e.Message(), "raised in alpha");
  }
  auto catchesAbort = Export<bool (*)(void (*)())>(alpha, "CatchesAbort");
  EXPECT_TRUE(catchesAbort([] { throw EAbort("from the test"); }));
  EXPECT_THROW(catchesAbort([] { throw EConvertError("not an abort"); }), EConvertError);
  UnloadPackage(alpha);
}

TEST_F(PackageTest, GetProcAddressFindsOnlyTheModulesOwnSymbols) {
  const HMODULE beta = LoadPackage(BETA_PACKAGE);
  EXPECT_NE(GetProcAddress(beta, "GetPackageInfoTable"), nullptr);
  EXPECT_EQ(GetProcAddress(beta, "RaiseAlphaError"), nullptr);  // the alpha package's
  EXPECT_EQ(GetProcAddress(beta, "NoSuchSymbol"), nullptr);
  UnloadPackage(beta);
}

}  // namespace
