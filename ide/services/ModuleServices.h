// ModuleServices: the IDE's module services — names for new modules, and
// creating a module from a creator: its unit file, its designer and its
// layout file, in a project directory.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CMakeProject.h"
#include "Designer.h"

// The designer module kind that edits a root of `cls`: the one announced
// for it or its nearest announced ancestor, else the IDE's own for forms,
// data modules and frames, else the form's.
TClass ModuleKindFor(TComponentClass cls);

class TOTAModule : public TInterfacedObject, public IOTAModule {
  DECLARE_CLASS(TOTAModule, TInterfacedObject)
 public:
  INTERFACED_OBJECT_METHODS
  TOTAModule() = default;
  TOTAModule(std::string fileName, std::string unitIdent, IPtr<TDesigner> designer, std::string headerFileName = "");

  std::string GetFileName() override { return fileName_; }
  std::string GetUnitIdent() override { return unitIdent_; }
  IPtr<IOTAFormEditor> GetFormEditor() override { return IPtr<IOTAFormEditor>(designer_.get()); }
  TDesigner* Designer() const { return designer_.get(); }
  // The files the module got: a C++ unit's header, the unit, the layout.
  std::vector<std::string> FileNames() const;
  // The class the module declares for its design root; empty without a form.
  std::string ClassName() const { return designer_ ? designer_->GetRootClassName() : std::string(); }

 private:
  std::string fileName_;
  std::string unitIdent_;
  IPtr<TDesigner> designer_;
  std::string headerFileName_;
};

// The language the IDE writes new modules in (its personality).
enum class TLanguage { Pascal, Cpp };

class TModuleServices : public TInterfacedObject, public IOTAModuleServices {
  DECLARE_CLASS(TModuleServices, TInterfacedObject)
 public:
  INTERFACED_OBJECT_METHODS
  TModuleServices() = default;
  explicit TModuleServices(std::filesystem::path projectDirectory);

  // Creator type "Form" gives a unit with a designer, "Unit" a unit alone.
  // Nothing is written when the creator's answers cannot be used; an
  // existing file is overwritten only when SetOverwrite allows it, and
  // raises EInOutError otherwise. In C++ the unit is a header and a source,
  // and the project directory's CMakeLists.txt gets the unit (and its
  // layout, when the header includes what the build makes of it).
  IPtr<IOTAModule> CreateModule(const IPtr<IOTACreator>& creator) override;
  void GetNewModuleAndClassName(const std::string& prefix, std::string& unitIdent, std::string& className,
                                std::string& fileName) override;
  IPtr<IOTAModule> FindModule(const std::string& fileName) override;
  int ModuleCount() override { return int(modules_.size()); }
  IPtr<IOTAModule> Modules(int index) override;

  const std::filesystem::path& ProjectDirectory() const { return projectDirectory_; }
  void SetOverwrite(bool overwrite) { overwrite_ = overwrite; }
  TLanguage Language() const { return language_; }
  void SetLanguage(TLanguage language) { language_ = language; }
  TOTAModule& Module(int index) { return *static_cast<TOTAModule*>(Modules(index).get()); }
  // What the last C++ module did to the project's CMakeLists.txt.
  const TProjectUpdate& LastProjectUpdate() const { return lastProjectUpdate_; }
  // The creator's methods that the last CreateModule called, in order.
  const std::vector<std::string>& CreatorCalls() const { return creatorCalls_; }
  // Closes every module whose design root or a component on it has its class
  // in `package` (before the package is unloaded).
  void CloseModulesOf(HMODULE package);
  void CloseAllModules() { modules_.clear(); }

 private:
  struct TModuleAnswers;
  TModuleAnswers AskCreator(const IPtr<IOTACreator>& creator);
  template <class F>
  auto Ask(const char* method, F&& call);
  bool IsNumberFree(const std::string& unitIdent, const std::string& className) const;
  std::filesystem::path PathOf(const std::string& fileName) const;

  std::filesystem::path projectDirectory_;
  std::vector<IPtr<TOTAModule>> modules_;
  std::vector<std::string> creatorCalls_;
  bool overwrite_ = false;
  TLanguage language_ = TLanguage::Pascal;
  TProjectUpdate lastProjectUpdate_;
};
