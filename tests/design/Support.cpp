#include "Support.h"

#include <gtest/gtest.h>

#include "SysUtils.h"

namespace {

HMODULE runtimePackage = 0;
HMODULE designPackage = 0;

class TPackagesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    runtimePackage = LoadPackage(KALBRIN_RUNTIME_PACKAGE);
    designPackage = LoadPackage(KALBRIN_DESIGN_PACKAGE);
  }
  void TearDown() override {
    // Reverse of the load order.
    UnloadPackage(designPackage);
    UnloadPackage(runtimePackage);
  }
};

[[maybe_unused]] ::testing::Environment* const packagesEnvironment =
    ::testing::AddGlobalTestEnvironment(new TPackagesEnvironment);

}  // namespace

HMODULE RuntimePackage() { return runtimePackage; }
HMODULE DesignPackage() { return designPackage; }

std::string FixturePackagePath() { return KALBRIN_DESIGN_FIXTURE_PACKAGE; }

struct TFakeIDE::Published {
  static constexpr TInterfaceEntry Interfaces[] = {
      InterfaceEntry<TFakeIDE, IBorlandIDEServices>(),
      InterfaceEntry<TFakeIDE, IOTAModuleServices>(),
  };
};
DEFINE_CLASS(TFakeIDE, "Support")

IPtr<IOTAModule> TFakeIDE::CreateModule(const IPtr<IOTACreator>& creator) {
  if (onCreateModule) onCreateModule(creator);
  // Counted after the routine has returned, so a routine that throws leaves the count as it was.
  ++createdModules;
  return {};
}

void TFakeIDE::GetNewModuleAndClassName(const std::string& prefix, std::string& unitIdent, std::string& className,
                                        std::string& fileName) {
  prefixes.push_back(prefix);
  unitIdent = proposedUnit;
  className = proposedClass;
  fileName = proposedFile;
}

TFakeIDEInstalled::TFakeIDEInstalled() : ide_(new TFakeIDE) {
  BorlandIDEServices = IPtr<IBorlandIDEServices>(ide_.get());
}

TFakeIDEInstalled::~TFakeIDEInstalled() { BorlandIDEServices.reset(); }
