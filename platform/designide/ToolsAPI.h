// ToolsAPI: the IDE's tools interfaces — wizards, creators, source files and
// module services — and the IDE's services object.
//
// Method order in each interface is the order of its method table; a class
// implementing several of them derives from the most derived one once.
#pragma once

#include <functional>
#include <string>

#include "DesignIntf.h"
#include "Windows.h"

struct IOTAModule;
struct IOTAFormEditor;

// Identifiers of IOTANotifier, IOTAModule, IOTAFormEditor and
// IBorlandIDEServices are this library's own choice.
struct IOTANotifier : IInterface {
  DECLARE_IID("{B6386734-3025-413E-9CB5-5310835E2FE7}")
  virtual void AfterSave() = 0;
  virtual void BeforeSave() = 0;
  virtual void Destroyed() = 0;
  virtual void Modified() = 0;
};

// ---------------------------------------------------------------------------
// Wizards

enum TWizardStateFlag : std::uint8_t { wsEnabled, wsChecked };
using TWizardState = TSet<TWizardStateFlag>;

struct IOTAWizard : IOTANotifier {
  DECLARE_IID("{B75C0CE0-EEA6-11D1-9504-00608CCBF153}")
  virtual std::string GetIDString() = 0;
  virtual std::string GetName() = 0;
  virtual TWizardState GetState() = 0;
  virtual void Execute() = 0;
};

struct IOTARepositoryWizard : IOTAWizard {
  DECLARE_IID("{B75C0CE1-EEA6-11D1-9504-00608CCBF153}")
  virtual std::string GetAuthor() = 0;
  virtual std::string GetComment() = 0;
  virtual std::string GetPage() = 0;
  virtual HICON GetGlyph() = 0;  // 0: the repository shows its default picture
};

struct IOTAProjectWizard : IOTARepositoryWizard {
  DECLARE_IID("{36C8BF36-EFFE-11D1-AB1D-00C04FB16FB3}")
};

// ---------------------------------------------------------------------------
// Creators and source files

struct IOTAFile : IInterface {
  DECLARE_IID("{6E2AD9B0-F7F0-11D1-AB26-00C04FB16FB3}")
  virtual std::string GetSource() = 0;
  virtual TDateTime GetAge() = 0;  // -1: not on disk
};

struct IOTACreator : IInterface {
  DECLARE_IID("{6EDB9B9E-F57A-11D1-AB23-00C04FB16FB3}")
  virtual std::string GetCreatorType() = 0;  // "Form", "Unit", ...
  virtual bool GetExisting() = 0;
  virtual std::string GetFileSystem() = 0;  // empty: the IDE's own
  virtual IPtr<IOTAModule> GetOwner() = 0;
  virtual bool GetUnnamed() = 0;
};

struct IOTAModuleCreator : IOTACreator {
  DECLARE_IID("{6EDB9B9A-F57A-11D1-AB23-00C04FB16FB3}")
  virtual std::string GetAncestorName() = 0;  // the ancestor class name without its "T"
  virtual std::string GetImplFileName() = 0;
  virtual std::string GetIntfFileName() = 0;
  virtual std::string GetFormName() = 0;
  virtual bool GetMainForm() = 0;
  virtual bool GetShowForm() = 0;
  virtual bool GetShowSource() = 0;
  virtual IPtr<IOTAFile> NewFormFile(const std::string& formIdent, const std::string& ancestorIdent) = 0;
  virtual IPtr<IOTAFile> NewImplSource(const std::string& moduleIdent, const std::string& formIdent,
                                       const std::string& ancestorIdent) = 0;
  virtual IPtr<IOTAFile> NewIntfSource(const std::string& moduleIdent, const std::string& formIdent,
                                       const std::string& ancestorIdent) = 0;
  virtual void FormCreated(const IPtr<IOTAFormEditor>& formEditor) = 0;
};

// ---------------------------------------------------------------------------
// Modules

// The designer of a module with a form.
struct IOTAFormEditor : IInterface {
  DECLARE_IID("{A6BCA910-F7C7-4E7B-8F63-C700A32FD1B6}")
  virtual std::string GetFileName() = 0;  // the layout file
  virtual TComponent* GetRootComponent() = 0;
  virtual IPtr<IDesigner> GetFormDesigner() = 0;
};

struct IOTAModule : IInterface {
  DECLARE_IID("{0D37581C-D9E6-49DB-A94F-7E2B84CF8A99}")
  virtual std::string GetFileName() = 0;  // the unit file
  virtual std::string GetUnitIdent() = 0;
  virtual IPtr<IOTAFormEditor> GetFormEditor() = 0;  // empty for a module without a form
};

struct IOTAModuleServices : IInterface {
  DECLARE_IID("{F17A7BCD-E07D-11D1-AB0B-00C04FB16FB3}")
  // Asks the creator for everything, writes the new module and opens it
  // before returning.
  virtual IPtr<IOTAModule> CreateModule(const IPtr<IOTACreator>& creator) = 0;
  // Proposes names for a new module whose class name begins with `prefix`.
  virtual void GetNewModuleAndClassName(const std::string& prefix, std::string& unitIdent,
                                        std::string& className, std::string& fileName) = 0;
  virtual IPtr<IOTAModule> FindModule(const std::string& fileName) = 0;  // empty if not open
  virtual int ModuleCount() = 0;
  virtual IPtr<IOTAModule> Modules(int index) = 0;  // raises EListError outside 0..count-1
};

// The IDE's personality: the language new modules are written in. An IDE
// that offers no personality services writes Object Pascal.
inline constexpr const char* sDelphiPersonality = "Delphi.Personality";
inline constexpr const char* sCBuilderPersonality = "CBuilder.Personality";

struct IOTAPersonalityServices : IInterface {
  DECLARE_IID("{2D5BC5E4-8E1B-4C55-9D0A-6A3A0F1D2C71}")
  virtual std::string GetCurrentPersonality() = 0;
};

// The IDE's services object; the services are reached from it by
// interface query (BorlandIDEServices as IOTAModuleServices).
struct IBorlandIDEServices : IInterface {
  DECLARE_IID("{3BA64B61-64AC-4074-B93E-961B233BDBC1}")
};

// Set by the IDE while it runs; empty otherwise.
extern IPtr<IBorlandIDEServices> BorlandIDEServices;

// ---------------------------------------------------------------------------
// Package wizards

// The IDE takes the wizard and keeps a reference to it. Raises
// EInvalidOperation when no IDE has installed itself.
void RegisterPackageWizard(const IPtr<IOTAWizard>& wizard);

using TRegisterPackageWizardHook = std::function<void(const IPtr<IOTAWizard>&)>;
// The IDE installs the routine that receives package wizards; an empty
// routine uninstalls it.
void SetRegisterPackageWizardHook(TRegisterPackageWizardHook hook);
