/*
 * Loads small fixture packages with LoadPackage, lets UnloadPackage take them down again, and
 * checks the traces this leaves. Unit bodies append lines such as "AlphaOne.init" to FixtureLog(),
 * so the order and number of runs can be compared as one list. LoadedPackages() and IsMapped()
 * show the package list and the process's real mappings, which must agree once a test is over. The
 * unload routines store what they see in the shared vector sightings. A test has to pair its loads
 * with unloads, because TearDown checks for leftovers.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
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
  // RTLD_NOLOAD makes dlopen answer only for a library that is already mapped, so asking never
  // loads the file.
  void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
  // A successful dlopen adds a reference even with RTLD_NOLOAD; without this dlclose the query
  // itself would keep the package mapped.
  if (handle) dlclose(handle);
  return handle != nullptr;
}

class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override { FixtureLog().clear(); }
  void TearDown() override {
    // An ASSERT that fails returns from the test body before its UnloadPackage; TearDown still
    // runs and reports the package left behind.
    EXPECT_THAT(LoadedPackages(), IsEmpty()) << "a test left a package loaded";
    EXPECT_FALSE(IsMapped(ALPHA_PACKAGE));
  }
};

// Beta's table lists AlphaTwo too, but alpha has already brought it up, so loading beta adds just
// BetaOne.init. For the same reason unloading beta finalises BetaOne alone, and AlphaTwo stays up
// until alpha goes.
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
  // FailBad logs its start and then raises. Units that had finished are taken down again, here
  // FailOk, while the unit that failed gets no finit.
  EXPECT_THAT(FixtureLog(), ElementsAre("FailOk.init", "FailBad.init", "FailOk.finit"));
  EXPECT_FALSE(IsMapped(FAILING_PACKAGE));
}

// A copy of the alpha package cut off after `size` bytes.
std::string TruncatedPackage(const std::filesystem::path& dir, std::size_t size) {
  std::ifstream in(ALPHA_PACKAGE, std::ios::binary);
  std::string bytes(size, '\0');
  // The string starts out filled with zeros, so the alpha package must hold at least `size` bytes
  // for the result to be a pure cut.
  in.read(bytes.data(), std::streamsize(size));
  const std::filesystem::path path = dir / ("alpha-" + std::to_string(size) + ".so");
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // path is handed to LoadPackage.
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

TEST_F(PackageTest, FilesThatAreNoPackagesAreRefused) {
  const std::filesystem::path scratch = std::filesystem::path(::testing::TempDir()) / "truncated-packages";
  std::filesystem::create_directories(scratch);
  // The three sizes reach different checks. A 64-bit ELF header takes 64 bytes, so 40 cuts into
  // the header itself, 100 keeps it but loses part of the program headers, and 2000 keeps those
  // but ends inside a segment.
  struct {
    std::string Path, Reason;
  } cases[] = {
      {std::string(FIXTURE_DIR) + "/no-such-package.so", "No such file or directory"},
      {std::string(FIXTURE_DIR) + "/alpha.rc", "It is not a shared object."},
      {FIXTURE_DIR, "It is not a regular file."},
      {"/dev/zero", "It is not a regular file."},
      {TruncatedPackage(scratch, 40), "It is not a shared object."},
      {TruncatedPackage(scratch, 100), "It is truncated: its program headers end beyond the file."},
      {TruncatedPackage(scratch, 2000), "It is truncated: a loadable segment ends beyond the file."},
      {PLAIN_LIBRARY, ""},  // a whole shared object, but no package
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    try {
      LoadPackage(c.Path);
      FAIL() << "loaded";
    } catch (const EPackageError& e) {
      EXPECT_THAT(e.Message(), HasSubstr("Cannot load package '" + c.Path + "': " + c.Reason));
    }
    // Checked for each file in turn, so a refusal that left its file mapped is reported under that
    // file's path.
    EXPECT_FALSE(IsMapped(c.Path.c_str()));
  }
  std::filesystem::remove_all(scratch);
  // The plain library needs the alpha package, whose entry points are not its own.
  EXPECT_THAT(FixtureLog(), IsEmpty());
}

TEST_F(PackageTest, InformationTableDescribesThePackage) {
  const HMODULE beta = LoadPackage(BETA_PACKAGE);
  const TPackageInfo* info = GetPackageInfo(beta);
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->Description, "Beta fixture");
  // The sizes are asserted before indexing, since an out-of-range index would end the run instead
  // of failing one test.
  ASSERT_EQ(info->Requires.size(), 2u);
  EXPECT_STREQ(info->Requires[1], "rtlfixture_alpha");
  ASSERT_EQ(info->Units.size(), 2u);
  EXPECT_STREQ(info->Units[0].Name, "AlphaTwo");
  EXPECT_STREQ(info->Units[1].Name, "BetaOne");
  EXPECT_THAT(GetModuleFileName(beta), HasSubstr("rtlfixture_beta"));
  UnloadPackage(beta);
  // The handle is stale from here on: asking for its information gives null, while unloading it
  // again raises.
  EXPECT_EQ(GetPackageInfo(beta), nullptr);
  EXPECT_THROW(UnloadPackage(beta), EPackageError);
}

// What the unload routines saw while they ran.
struct UnloadSighting {
  HMODULE Module;
  bool StillMapped;
  // Held as a string of its own, so it can still be compared after the package has been unmapped.
  std::string Description;
  std::vector<std::string> LogSoFar;
};
// The routines are plain functions without a context argument, so they share this vector with the
// tests. SetUp does not clear it; a test that uses it does so first.
std::vector<UnloadSighting> sightings;

void RecordUnload(HMODULE module) {
  const TPackageInfo* info = GetPackageInfo(module);
  // The log is copied at this moment, which lets a test tell whether finalisation had already
  // begun when the routine ran.
  sightings.push_back({module, FindHInstance(reinterpret_cast<const void*>(module)) == module,
                       info ? info->Description : "", FixtureLog()});
}

void RemoveItselfOnUnload(HMODULE) {
  sightings.push_back({0, false, "self-removing", {}});
  // Removes a routine while the routines are being run; the test then expects RecordUnload, which
  // is next in turn, to be called all the same.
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
  // VirtualQuery returns 0 when it can't describe the address. alpha is used as a bare number
  // here, since nothing is mapped there any more.
  EXPECT_EQ(VirtualQuery(reinterpret_cast<const void*>(alpha), &info, sizeof info), 0u) << "still mapped";

  sightings.clear();
  RemoveModuleUnloadProc(RecordUnload);
  // Both routines are gone by now, one removed by itself during the first unload and one on the
  // line above, so this round trip records nothing.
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
  // Gives back one of two loads: no finit, no unload routine, and the mapping stays. The unload at
  // count zero does all three.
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
  // EXPECT is used because a fatal ASSERT returns without a value and can't stand in a function
  // that returns T.
  EXPECT_NE(symbol, nullptr) << name;
  return reinterpret_cast<T>(symbol);
}

// Tests both directions: exceptions raised in alpha are caught here, and exceptions raised here
// pass through alpha's own handler. This works only if both modules agree on the identity of the
// exception types.
TEST_F(PackageTest, ExceptionsAreCaughtByTypeAcrossModules) {
  const HMODULE alpha = LoadPackage(ALPHA_PACKAGE);
  EXPECT_THROW(Export<void (*)()>(alpha, "RaiseConvertError")(), EConvertError);
  try {
    Export<void (*)()>(alpha, "RaiseAlphaError")();
    ADD_FAILURE() << "nothing raised";
  } catch (const Exception& e) {
    // The test catches the base class, and ClassName() still gives the class that was raised.
    EXPECT_STREQ(e.ClassName(), "EAlphaError");
    EXPECT_EQ(e.Message(), "raised in alpha");
  }
  auto catchesAbort = Export<bool (*)(void (*)())>(alpha, "CatchesAbort");
  EXPECT_TRUE(catchesAbort([] { throw EAbort("from the test"); }));
  // The handler in alpha must let other types through, so EConvertError travels across its frames
  // back to the test.
  EXPECT_THROW(catchesAbort([] { throw EConvertError("not an abort"); }), EConvertError);
  UnloadPackage(alpha);
}

TEST_F(PackageTest, GetProcAddressFindsOnlyTheModulesOwnSymbols) {
  const HMODULE beta = LoadPackage(BETA_PACKAGE);
  EXPECT_NE(GetProcAddress(beta, "GetPackageInfoTable"), nullptr);
  // Beta depends on alpha, and a plain dlsym on beta's handle would search the dependencies too,
  // so GetProcAddress has to filter out their symbols.
  EXPECT_EQ(GetProcAddress(beta, "RaiseAlphaError"), nullptr);  // the alpha package's
  EXPECT_EQ(GetProcAddress(beta, "NoSuchSymbol"), nullptr);
  UnloadPackage(beta);
}

}  // namespace
