/*
 * Checks what a program can learn from a module handle: which module an address belongs to, and
 * which strings, icons and other resources that module carries. Most package tests get a freshly
 * loaded alpha package from the fixture and compare what they find with expected text or with
 * fixture files, byte for byte. Others load or register resources themselves to show that lookups
 * stop finding them once the module is unloaded or its resources are unregistered.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "Classes.h"
#include "RTLConsts.h"
#include "SysInit.h"
#include "SysUtils.h"
#include "Windows.h"

using ::testing::EndsWith;

namespace {

std::string FileBytes(const std::string& name) {
  std::ifstream in(std::string(FIXTURE_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Copies the whole range, embedded zero bytes included, so it can be compared with a file's
// contents.
std::string Bytes(std::span<const unsigned char> data) { return {data.begin(), data.end()}; }

// Loads the alpha package for one test.
class AlphaPackageTest : public ::testing::Test {
 protected:
  // Each test has its own load and unload, so pointers obtained from alpha must not be kept beyond
  // the test.
  void SetUp() override { alpha = LoadPackage(ALPHA_PACKAGE); }
  void TearDown() override { UnloadPackage(alpha); }
  HMODULE alpha = 0;
};

TEST_F(AlphaPackageTest, MemoryQueryReportsTheModuleThatDefinesAClass) {
  auto alphaThingClass = reinterpret_cast<TClass (*)()>(GetProcAddress(alpha, "AlphaThingClass"));
  ASSERT_NE(alphaThingClass, nullptr);
  MEMORY_BASIC_INFORMATION info;
  // Success is reported as the number of bytes filled in, failure as 0.
  ASSERT_EQ(VirtualQuery(alphaThingClass(), &info, sizeof info), sizeof info);
  EXPECT_EQ(reinterpret_cast<HMODULE>(info.AllocationBase), alpha);
  const auto address = reinterpret_cast<std::uintptr_t>(alphaThingClass());
  const auto base = reinterpret_cast<std::uintptr_t>(info.BaseAddress);
  EXPECT_LE(base, address);
  // The region is half-open: its end address is already outside.
  EXPECT_LT(address, base + info.RegionSize);

  // TComponent lives in the runtime library, so its address leads there and not to the test's own
  // module.
  ASSERT_EQ(VirtualQuery(TComponent::StaticClass(), &info, sizeof info), sizeof info);
  const HMODULE rtl = reinterpret_cast<HMODULE>(info.AllocationBase);
  EXPECT_THAT(GetModuleFileName(rtl), EndsWith("librtl" + std::to_string(KALBRIN_FLAVOUR) + ".so"));
  EXPECT_NE(rtl, HInstance());
}

TEST(MemoryQuery, RefusesAddressesOutsideModulesAndShortBuffers) {
  MEMORY_BASIC_INFORMATION info;
  int onTheStack = 0;
  auto onTheHeap = std::make_unique<int>(0);
  EXPECT_EQ(VirtualQuery(&onTheStack, &info, sizeof info), 0u);
  EXPECT_EQ(VirtualQuery(onTheHeap.get(), &info, sizeof info), 0u);
  EXPECT_EQ(VirtualQuery(nullptr, &info, sizeof info), 0u);
  // The address itself lies in a module; only the buffer, one byte too short, causes the refusal.
  EXPECT_EQ(VirtualQuery(TObject::StaticClass(), &info, sizeof info - 1), 0u);
  EXPECT_EQ(FindHInstance(onTheHeap.get()), 0u);
}

TEST(ResourceStrings, RtlMessagesComeFromItsStringTable) {
  EXPECT_EQ(LoadResString(&SClassNotFound), "Class %s not found");
  EXPECT_EQ(LoadResString(&SInvalidName), "'%s' is not a valid component name");
  EXPECT_EQ(LoadResString(&SFOpenError), "Cannot open file \"%s\"");
  EXPECT_EQ(LoadResString(&SInvalidPackageHandle), "Invalid package handle");
  // An identifier means something only together with its module: the same number finds nothing
  // here.
  EXPECT_EQ(LoadString(HInstance(), SClassNotFound.Identifier), "") << "the test's own module has no strings";
}

TEST_F(AlphaPackageTest, PackageStringsComeFromThePackage) {
  // The exported symbol is the record itself, not a function, so its address is used directly.
  auto greeting = static_cast<const TResStringRec*>(GetProcAddress(alpha, "SAlphaGreeting"));
  ASSERT_NE(greeting, nullptr);
  EXPECT_EQ(greeting->Module(), alpha);
  EXPECT_EQ(LoadResString(greeting), "Hello from alpha");
  EXPECT_EQ(LoadString(alpha, 1001), "tab\there \"quoted\" back\\slash AB # not a comment");
  // The text comes back raw: %s is not expanded and the CR LF pairs are kept.
  EXPECT_EQ(LoadString(alpha, 1002), "unit %s;\r\n\r\ninterface\r\n");
  EXPECT_EQ(LoadString(alpha, 1003), "");
}

TEST_F(AlphaPackageTest, NamedResourcesAreFoundIgnoringCase) {
  HRSRC data = FindResource(alpha, "alphadata", TResourceType::RCData);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(Bytes(ResourceData(data)), FileBytes("data.bin"));
  // The type is part of the key, so the right name under another type finds nothing.
  EXPECT_EQ(FindResource(alpha, "AlphaData", TResourceType::Icon), nullptr);
  EXPECT_EQ(FindResource(alpha, "Missing", TResourceType::RCData), nullptr);
  // A failed lookup's null handle can be passed on and gives empty data.
  EXPECT_TRUE(ResourceData(nullptr).empty());

  HICON icon = LoadIcon(alpha, "ALPHAICON");
  ASSERT_NE(icon, 0u);
  EXPECT_EQ(Bytes(ResourceData(IconResource(icon))), FileBytes("alpha.ico"));
  // The name exists, but as RCData, which does not load as an icon.
  EXPECT_EQ(LoadIcon(alpha, "AlphaData"), 0u);
}

#ifdef ALPHA_HAS_FORMS
TEST_F(AlphaPackageTest, LayoutsAreNamedAfterTheirRootClass) {
  for (const char* name : {"TALPHAFORM", "TAlphaChild"}) {
    HRSRC form = FindResource(alpha, name, TResourceType::RCData);
    ASSERT_NE(form, nullptr) << name;
    // TPF0 is the signature that opens a binary form stream.
    EXPECT_EQ(Bytes(ResourceData(form)).substr(0, 4), "TPF0");
  }
}
#endif

// Does without the fixture because it unloads the package midway, and TearDown would unload it
// again.
TEST(Resources, LeaveWithTheirModule) {
  const HMODULE alpha = LoadPackage(ALPHA_PACKAGE);
  ASSERT_NE(FindResource(alpha, "AlphaData", TResourceType::RCData), nullptr);
  UnloadPackage(alpha);
  EXPECT_EQ(FindResource(alpha, "AlphaData", TResourceType::RCData), nullptr);
  EXPECT_EQ(LoadString(alpha, 1000), "");
}

TEST(Resources, RegisteredByHandForAModule) {
  // Static because the registry hands out pointers to these very entries, as the address
  // comparison below shows; they must outlive the registration.
  static const unsigned char bytes[] = {1, 2, 3};
  // The string entry has no name and is found by its number, 7. Its size of 2 leaves out the third
  // byte, so the text is "\x01\x02".
  static const TResourceEntry entries[] = {{TResourceType::Bitmap, "PICTURE", 0, bytes, sizeof bytes},
                                           {TResourceType::String, "", 7, bytes, 2}};
  const HMODULE self = HInstance();
  RegisterModuleResources(self, entries);
  EXPECT_EQ(FindResource(self, "picture", TResourceType::Bitmap), &entries[0]);
  EXPECT_EQ(LoadString(self, 7), "\x01\x02");
  // Also keeps these entries from showing up in tests that run later in the same process.
  UnregisterModuleResources(self);
  EXPECT_EQ(FindResource(self, "picture", TResourceType::Bitmap), nullptr);
}

}  // namespace
