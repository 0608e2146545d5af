// What the design package's tests share: the two packages loaded as the IDE
// loads them, a package loaded for one test, and a stand-in for the IDE's
// module services.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "PackageLoad.h"
#include "ToolsAPI.h"

// The runtime package and the design package, loaded once for the whole run.
HMODULE RuntimePackage();
HMODULE DesignPackage();

// The containers of the fixture package: TMyPanel (a TBox in unit MyPanels)
// and TBaseDialog (a TForm in unit BaseDlg).
std::string FixturePackagePath();

// Module services that propose fixed names and hand each creator to a
// routine of the test. Installed as BorlandIDEServices while it lives.
class TFakeIDE : public TInterfacedObject, public IBorlandIDEServices, public IOTAModuleServices {
  DECLARE_CLASS(TFakeIDE, TInterfacedObject)
 public:
  INTERFACED_OBJECT_METHODS

  std::string proposedUnit = "Unit2";
  std::string proposedClass = "TBox1";
  std::string proposedFile = "Unit2.pas";
  std::vector<std::string> prefixes;  // of every name proposal asked for
  std::function<void(const IPtr<IOTACreator>&)> onCreateModule;
  int createdModules = 0;

  IPtr<IOTAModule> CreateModule(const IPtr<IOTACreator>& creator) override;
  void GetNewModuleAndClassName(const std::string& prefix, std::string& unitIdent, std::string& className,
                                std::string& fileName) override;
  IPtr<IOTAModule> FindModule(const std::string&) override { return {}; }
  int ModuleCount() override { return createdModules; }
  IPtr<IOTAModule> Modules(int) override { return {}; }
};

// Installs a fresh TFakeIDE as BorlandIDEServices; removes it again.
class TFakeIDEInstalled {
 public:
  TFakeIDEInstalled();
  ~TFakeIDEInstalled();
  TFakeIDEInstalled(const TFakeIDEInstalled&) = delete;
  TFakeIDEInstalled& operator=(const TFakeIDEInstalled&) = delete;
  TFakeIDE& operator*() const { return *ide_; }
  TFakeIDE* operator->() const { return ide_.get(); }

 private:
  IPtr<TFakeIDE> ide_;
};
