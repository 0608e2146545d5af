// Qzwiz: the "Custom Container" wizard of the IDE's "New" page, and the
// module creator through which the IDE writes the new container's unit.
#pragma once

#include <string>

#include "ToolsAPI.h"

// Answers the IDE's questions about one new module from the dialog's choices
// and the container registry; lives while the IDE creates that module.
class TQzModuleCreator : public TInterfacedObject, public IOTAModuleCreator {
  DECLARE_CLASS(TQzModuleCreator, TInterfacedObject)
 public:
  INTERFACED_OBJECT_METHODS
  // `ancestorName` is the full name of the chosen base class ("TBox"). Asks
  // the IDE's module services for the new module's names and reads the
  // dialog's class-name box, so QzWDialog must exist. Raises EIntfCastError
  // when the IDE offers no module services.
  explicit TQzModuleCreator(const std::string& ancestorName);

  // IOTACreator
  std::string GetCreatorType() override { return "Form"; }
  bool GetExisting() override { return false; }
  std::string GetFileSystem() override { return ""; }
  IPtr<IOTAModule> GetOwner() override { return nullptr; }
  bool GetUnnamed() override { return true; }

  // IOTAModuleCreator
  std::string GetAncestorName() override { return FAncestorName; }
  std::string GetImplFileName() override { return FFileName; }
  // A C++ unit's header: the unit's file name with ".h"; a Pascal unit has none.
  std::string GetIntfFileName() override;
  std::string GetFormName() override;
  bool GetMainForm() override { return false; }
  bool GetShowForm() override { return true; }
  bool GetShowSource() override { return true; }
  IPtr<IOTAFile> NewFormFile(const std::string&, const std::string&) override { return nullptr; }
  // The unit written from the template that the dialog's mode and the base
  // container kind of the chosen class select: in Object Pascal, or the
  // source of a C++ unit when the IDE's personality is C++Builder's. The
  // arguments are not used. Raises EClassNotFound when the chosen class is
  // no longer registered.
  IPtr<IOTAFile> NewImplSource(const std::string& moduleIdent, const std::string& formIdent,
                               const std::string& ancestorIdent) override;
  // The header of a C++ unit from the same choice; none for Pascal.
  IPtr<IOTAFile> NewIntfSource(const std::string& moduleIdent, const std::string& formIdent,
                               const std::string& ancestorIdent) override;
  void FormCreated(const IPtr<IOTAFormEditor>&) override {}

 private:
  enum TUnitPart { upPascalUnit, upCppHeader, upCppSource };
  std::string Source(TUnitPart part);

  std::string FAncestorName;  // the chosen class's name less its "T"
  std::string FClassName;
  std::string FUnitIdent;
  std::string FFileName;
  bool FCpp = false;  // the IDE writes C++
};

// A unit source held in memory, handed to the IDE.
class TOTAFile : public TInterfacedObject, public IOTAFile {
  DECLARE_CLASS(TOTAFile, TInterfacedObject)
 public:
  INTERFACED_OBJECT_METHODS
  explicit TOTAFile(std::string source) : FSource(std::move(source)) {}
  std::string GetSource() override { return FSource; }
  TDateTime GetAge() override { return -1.0; }  // not on disk

 private:
  std::string FSource;
};

// The repository wizard "Custom Container" on the "New" page.
class TQzWizard : public TInterfacedObject, public IOTAProjectWizard {
  DECLARE_CLASS(TQzWizard, TInterfacedObject)
 public:
  INTERFACED_OBJECT_METHODS

  // IOTANotifier: nothing to do.
  void AfterSave() override {}
  void BeforeSave() override {}
  void Destroyed() override {}
  void Modified() override {}

  // IOTAWizard
  std::string GetIDString() override { return "Brannoc.CustomContainerWizard"; }
  std::string GetName() override { return "Custom Container"; }
  TWizardState GetState() override { return {wsEnabled}; }
  // Shows the dialog; on Finish has the IDE create the new module. The
  // dialog is freed and QzWDialog emptied on every way out.
  void Execute() override;

  // IOTARepositoryWizard
  std::string GetAuthor() override { return "Ilvar Brannoc"; }
  std::string GetComment() override { return "Custom Container Wizard"; }
  std::string GetPage() override { return "New"; }
  HICON GetGlyph() override;
};

// The design package's registration procedure: hands the wizard to the IDE.
extern "C" void Register();
