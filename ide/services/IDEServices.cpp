/*
 * Installs the IDE behind global pointers and hooks, so that packages can reach it, and takes it
 * down again. Wizards and components that a package registers come back through those hooks into
 * the repository and the palette.
 */
#include "IDEServices.h"

struct TIDEServices::Published {
  // The module services are a separate object that answers for the IDE's.
  static constexpr TInterfaceEntry Interfaces[] = {
      InterfaceEntry<TIDEServices, IBorlandIDEServices>(),
      InterfaceEntry<TIDEServices, IOTAPersonalityServices>(),
      {&IOTAModuleServices::IID,
       [](TObject* o) -> IInterface* {
         // The object handed out is the module services, so the cast goes to the TIDEServices
         // first and then through its member.
         return static_cast<IOTAModuleServices*>(static_cast<TIDEServices*>(o)->moduleServices_.get());
       }},
  };
};
DEFINE_CLASS(TIDEServices, "IDEServices")

namespace {
TIDEHost* InstalledHost = nullptr;  // RegisterComponentsProc is a plain routine
}  // namespace

TIDEHost::TIDEHost(std::filesystem::path projectDirectory) {
  if (BorlandIDEServices) throw EInvalidOperation("Another IDE is already running");
  IPtr<TModuleServices> moduleServices(new TModuleServices(std::move(projectDirectory)));
  services_ = IPtr<TIDEServices>(new TIDEServices(std::move(moduleServices)));
  BorlandIDEServices = IPtr<IBorlandIDEServices>(services_.get());
  SetRegisterPackageWizardHook([this](const IPtr<IOTAWizard>& wizard) { TakeWizard(wizard); });
  RegisterComponentsProc = &TIDEHost::TakeComponents;
  InstalledHost = this;
}

TIDEHost::~TIDEHost() {
  // The ways in are closed before the contents are released; services_ still holds the module
  // services for the last step.
  InstalledHost = nullptr;
  RegisterComponentsProc = nullptr;
  SetRegisterPackageWizardHook({});
  BorlandIDEServices.reset();
  repository_.Clear();
  palette_.Clear();
  ModuleServices().CloseAllModules();
}

void TIDEHost::TakeWizard(const IPtr<IOTAWizard>& wizard) { repository_.Add(wizard, registeringPackage_); }

void TIDEHost::TakeComponents(const std::string& page, std::span<const TClass> classes) {
  InstalledHost->palette_.Add(page, classes);
}

void TIDEHost::RegisterPackage(HMODULE package, void (*registerProc)()) {
  // Restores the previous package even when registerProc throws, and so allows nested
  // registration. TakeWizard reads the current one.
  struct TRegistering {
    HMODULE& current;
    HMODULE previous;
    ~TRegistering() { current = previous; }
  } registering{registeringPackage_, std::exchange(registeringPackage_, package)};
  registerProc();
}

void TIDEHost::ReleasePackage(HMODULE package) {
  // Modules go first, since their designers use the package's classes.
  ModuleServices().CloseModulesOf(package);
  repository_.RemovePackageWizards(package);
  palette_.RemovePackageComponents(package);
  ForgetModuleAnnouncements(package);
}
