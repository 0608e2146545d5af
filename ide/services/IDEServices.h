// IDEServices: the IDE's services object and the IDE host that installs it
// for the packages (BorlandIDEServices, RegisterPackageWizard).
#pragma once

#include <filesystem>

#include "ComponentPalette.h"
#include "ModuleServices.h"
#include "ObjectRepository.h"

// What BorlandIDEServices points to; its module services are reached by
// querying it for IOTAModuleServices. Its personality is the language of
// its module services.
class TIDEServices : public TInterfacedObject, public IBorlandIDEServices, public IOTAPersonalityServices {
  DECLARE_CLASS(TIDEServices, TInterfacedObject)
 public:
  INTERFACED_OBJECT_METHODS
  TIDEServices() = default;
  explicit TIDEServices(IPtr<TModuleServices> moduleServices) : moduleServices_(std::move(moduleServices)) {}
  TModuleServices& ModuleServices() const { return *moduleServices_; }

  std::string GetCurrentPersonality() override {
    return moduleServices_->Language() == TLanguage::Cpp ? sCBuilderPersonality : sDelphiPersonality;
  }

 private:
  IPtr<TModuleServices> moduleServices_;
};

// The running IDE: while it lives, packages reach it through
// BorlandIDEServices, RegisterPackageWizard and RegisterComponents. One at a
// time.
class TIDEHost {
 public:
  // Raises EInvalidOperation while another IDE is installed.
  explicit TIDEHost(std::filesystem::path projectDirectory);
  ~TIDEHost();
  TIDEHost(const TIDEHost&) = delete;
  TIDEHost& operator=(const TIDEHost&) = delete;

  TObjectRepository& Repository() { return repository_; }
  TComponentPalette& Palette() { return palette_; }
  TModuleServices& ModuleServices() { return services_->ModuleServices(); }

  // Calls a package's registration procedure; the wizards it registers
  // belong to that package.
  void RegisterPackage(HMODULE package, void (*registerProc)());
  // Before a package is unloaded: its modules are closed, its wizards
  // released, its components taken off the palette and its designer
  // announcements forgotten.
  void ReleasePackage(HMODULE package);

 private:
  void TakeWizard(const IPtr<IOTAWizard>& wizard);
  static void TakeComponents(const std::string& page, std::span<const TClass> classes);

  IPtr<TIDEServices> services_;
  TObjectRepository repository_;
  TComponentPalette palette_;
  HMODULE registeringPackage_ = 0;
};
