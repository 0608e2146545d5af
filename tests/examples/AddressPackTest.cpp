// The example package as the IDE and an application see it: its classes in
// the container registry and on the palette, an address box built from its
// layout, and nothing of it left once it unloads.
//
// The test does not link the package: it reaches the classes by name and
// reads only the public fields that the header declares. The out-of-tree
// build runs it on its own copy of the package through
// $KALBRIN_ADDRESS_PACKAGE.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "AddressBoxes.h"
#include "DesignIntf.h"
#include "NoteGroups.h"
#include "Qzreg.h"
#include "SysUtils.h"
#include "Windows.h"

namespace {

std::string AddressPackagePath() {
  const char* path = std::getenv("KALBRIN_ADDRESS_PACKAGE");
  return path && *path ? path : KALBRIN_ADDRESS_PACKAGE;
}

struct PaletteEntry {
  std::string Page;
  std::string ClassName;
};
std::vector<PaletteEntry> Palette;

void RecordPaletteEntries(const std::string& page, std::span<const TClass> classes) {
  for (TClass cls : classes) Palette.push_back({page, cls->Name});
}

// Loads the runtime package, then the example package, and calls the
// example's Register as the IDE does; unloads both in reverse order.
class AddressPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Palette.clear();
    RegisterComponentsProc = &RecordPaletteEntries;
    runtime_ = LoadPackage(KALBRIN_RUNTIME_PACKAGE);
    baseCount_ = GetCustomContainerClassListCount();
    example_ = LoadPackage(AddressPackagePath());
    auto registerProc = reinterpret_cast<void (*)()>(GetProcAddress(example_, "Register"));
    ASSERT_NE(registerProc, nullptr);
    registerProc();
  }

  void TearDown() override {
    UnloadExample();
    ForgetModuleAnnouncements(runtime_);
    UnloadPackage(runtime_);
    RegisterComponentsProc = nullptr;
  }

  void UnloadExample() {
    if (!example_) return;
    const HMODULE module = std::exchange(example_, 0);
    ForgetModuleAnnouncements(module);
    UnloadPackage(module);
  }

  int baseCount_ = 0;

 private:
  HMODULE runtime_ = 0;
  HMODULE example_ = 0;
};

struct RegisteredContainer {
  std::string ClassName;
  std::string ParentName;
  int BaseIndex;
  std::string Unit;
};

TEST_F(AddressPackTest, RegisterAddsItsContainersAfterTheBaseClassesAndPutsTheDesignedOnesOnTheComposites) {
  const std::vector<RegisteredContainer> expected = {
      {"TAddressBoxBase", "TBox", 3, "AddressBoxes"},
      {"TAddressBox", "TAddressBoxBase", 3, "AddressBoxes"},
      {"TNoteGroup", "TControlGroupBox", 4, "NoteGroups"},
  };
  ASSERT_EQ(GetCustomContainerClassListCount(), baseCount_ + int(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].ClassName);
    TClass cls = GetCustomContainerClass(baseCount_ + int(i));
    EXPECT_EQ(cls->Name, expected[i].ClassName);
    EXPECT_EQ(cls->Parent->Name, expected[i].ParentName);
    EXPECT_EQ(GetBaseContainer(cls), expected[i].BaseIndex);
    EXPECT_EQ(IsBaseContainer(cls), -1);
    EXPECT_EQ(GetCustomContainerUnit(expected[i].ClassName), expected[i].Unit);
  }

  ASSERT_EQ(Palette.size(), 2u);
  EXPECT_EQ(Palette[0].Page, "Composites");
  EXPECT_EQ(Palette[0].ClassName, "TAddressBox");
  EXPECT_EQ(Palette[1].Page, "Composites");
  EXPECT_EQ(Palette[1].ClassName, "TNoteGroup");
}

TEST_F(AddressPackTest, AnAddressBoxReadsItsLayoutAndItsOnCreateFillsTheEdits) {
  TComponent* created = CreateComponent(FindCustomContainerClass("TAddressBox"), nullptr);
  ASSERT_TRUE(created->ClassNameIs("TAddressBox"));
  auto* box = static_cast<TAddressBox*>(created);

  EXPECT_EQ(box->Width(), 281);
  EXPECT_EQ(box->Height(), 129);
  EXPECT_EQ(box->BevelOuter(), bvLowered);
  ASSERT_NE(box->NameLabel, nullptr);
  EXPECT_EQ(box->NameLabel->Caption(), "Name");
  EXPECT_EQ(box->CityLabel->Caption(), "City");
  ASSERT_NE(box->NameEdit, nullptr);
  EXPECT_EQ(box->NameEdit->Text(), "Mara Quill");
  EXPECT_EQ(box->StreetEdit->Text(), "7 Lantern Row");
  EXPECT_EQ(box->CityEdit->Text(), "Eastmere");
  EXPECT_EQ(box->CityEdit->Parent(), box);
  // The timer is owned by the box but is no control of it.
  ASSERT_NE(box->SummaryTimer, nullptr);
  EXPECT_EQ(box->SummaryTimer->Owner(), box);
  EXPECT_EQ(box->SummaryTimer->Interval(), 500u);

  EXPECT_EQ(box->SummaryLabel->Caption(), "");
  box->CityEdit->SetText("");
  box->SummaryTimer->Tick();
  EXPECT_EQ(box->SummaryLabel->Caption(), "Mara Quill, 7 Lantern Row");
  box->Free();
}

TEST_F(AddressPackTest, ANoteGroupReadsItsLayout) {
  TComponent* created = CreateComponent(FindCustomContainerClass("TNoteGroup"), nullptr);
  ASSERT_TRUE(created->ClassNameIs("TNoteGroup"));
  auto* group = static_cast<TNoteGroup*>(created);
  EXPECT_EQ(group->Caption(), "Note");
  EXPECT_EQ(group->Height(), 81);
  ASSERT_NE(group->UrgentCheck, nullptr);
  EXPECT_EQ(group->UrgentCheck->Caption(), "Urgent");
  EXPECT_EQ(group->NoteEdit->Parent(), group);
  group->Free();
}

TEST_F(AddressPackTest, UnloadingThePackageTakesItsClassesOutOfTheRegistry) {
  UnloadExample();
  EXPECT_EQ(GetCustomContainerClassListCount(), baseCount_);
  for (const char* name : {"TAddressBoxBase", "TAddressBox", "TNoteGroup"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(GetCustomContainerClass(std::string_view(name)), nullptr);
    EXPECT_EQ(GetClass(name), nullptr);
  }
}

}  // namespace
