/*
 * Creates modules for wizards: a creator object answers a fixed series of questions, and its
 * answers become a unit, for C++ a header, and for a form a designer and a layout file.
 * CreateModule collects the answers through AskCreator, checks the target paths, publishes the
 * files one by one and keeps them only when every step has succeeded. The finished module joins
 * modules_, which later lookups search and which name proposals consult so as not to repeat a
 * name. The language setting decides the file extensions, whether a header is required and whether
 * the CMake project is updated.
 */
#include "ModuleServices.h"

#include <array>
#include <optional>

#include "DMForm.h"
#include "FileOutput.h"
#include "Forms.h"
#include "WCtlForm.h"

namespace fs = std::filesystem;

DEFINE_PLAIN_CLASS(TOTAModule, "ModuleServices")

struct TModuleServices::Published {
  static constexpr TInterfaceEntry Interfaces[] = {InterfaceEntry<TModuleServices, IOTAModuleServices>()};
};
DEFINE_CLASS(TModuleServices, "ModuleServices")

TOTAModule::TOTAModule(std::string fileName, std::string unitIdent, IPtr<TDesigner> designer,
                       std::string headerFileName)
    : fileName_(std::move(fileName)),
      unitIdent_(std::move(unitIdent)),
      designer_(std::move(designer)),
      headerFileName_(std::move(headerFileName)) {}

// The header comes first, then the unit, then the layout. An empty header name means a Pascal
// unit, and a module without a designer has no layout.
std::vector<std::string> TOTAModule::FileNames() const {
  std::vector<std::string> files;
  if (!headerFileName_.empty()) files.push_back(headerFileName_);
  files.push_back(fileName_);
  if (designer_) files.push_back(designer_->GetFileName());
  return files;
}

namespace {

// ---------------------------------------------------------------------------
// Designer module kinds

struct TBuiltInKind {
  TClass Base;
  TClass Kind;
};

// What the IDE edits without any announcement.
std::array<TBuiltInKind, 3> BuiltInKinds() {
  return {{{TForm::StaticClass(), TCustomModule::StaticClass()},
           {TDataModule::StaticClass(), TDataModuleCustomModule::StaticClass()},
           {TFrame::StaticClass(), TWinControlCustomModule::StaticClass()}}};
}

// Expects the full name with its "T". Announcements are walked backwards, so the latest one wins
// over an earlier one of the same name; built-in bases and then registered classes follow. A
// registered class that is no component counts as not found.
TComponentClass FindAncestorClass(const std::string& name) {
  std::vector<TCustomModuleAnnouncement> announced = CustomModuleAnnouncements();
  for (auto it = announced.rbegin(); it != announced.rend(); ++it)
    if (it->ComponentBaseClass->ClassNameIs(name)) return it->ComponentBaseClass;
  for (const TBuiltInKind& builtIn : BuiltInKinds())
    if (builtIn.Base->ClassNameIs(name)) return builtIn.Base;
  TClass registered = GetClass(name);
  if (registered && registered->InheritsFrom(TComponent::StaticClass())) return registered;
  throw EClassNotFound(Format("Class %s not found", {name}));
}

std::string WithoutFirstCharacter(const std::string& s) { return s.empty() ? s : s.substr(1); }

}  // namespace

// Announced kinds are asked first, so a package can give its own kind even to a class that
// descends from TForm.
TClass ModuleKindFor(TComponentClass cls) {
  if (TClass announced = FindCustomModuleClass(cls)) return announced;
  for (const TBuiltInKind& builtIn : BuiltInKinds())
    if (cls->InheritsFrom(builtIn.Base)) return builtIn.Kind;
  return TCustomModule::StaticClass();  // any other component root is edited like a form
}

// ---------------------------------------------------------------------------
// TModuleServices

struct TModuleServices::TModuleAnswers {
  bool WithForm = false;
  // Held beyond the questions because CreateModule calls FormCreated on it after the unit is
  // published.
  IPtr<IOTAModuleCreator> ModuleCreator;
  std::string AncestorName;
  std::string ImplFileName;
  std::string IntfFileName;
  std::string UnitIdent;
  std::string FormName;
  IPtr<IOTAFile> ImplSource;
  IPtr<IOTAFile> IntfSource;
};

TModuleServices::TModuleServices(fs::path projectDirectory) : projectDirectory_(std::move(projectDirectory)) {}

// Notes the name before making the call, so creatorCalls_ also shows a call that threw. It passes
// on the result of the call, or nothing for a void one.
template <class F>
auto TModuleServices::Ask(const char* method, F&& call) {
  creatorCalls_.push_back(method);
  return call();
}

fs::path TModuleServices::PathOf(const std::string& fileName) const {
  return (projectDirectory_ / fs::path(fileName)).lexically_normal();  // an absolute name stays as it is
}

bool TModuleServices::IsNumberFree(const std::string& unitIdent, const std::string& className) const {
  // One clash in either name makes the number unusable, because unit and class share it. Class
  // names are compared only with open modules, while unit names are also compared with the files
  // on disk.
  for (const IPtr<TOTAModule>& module : modules_)
    if (SameText(module->GetUnitIdent(), unitIdent) || SameText(module->ClassName(), className)) return false;
  // With the error code, a directory that cannot be opened yields no entries instead of throwing,
  // so only open modules then limit the choice.
  std::error_code ec;
  // Unit file names are compared ignoring case, as the IDE's file system does.
  const std::vector<std::string> extensions =
      language_ == TLanguage::Cpp ? std::vector<std::string>{".h", ".cpp", ".dfm"}
                                  : std::vector<std::string>{".pas", ".dfm"};
  for (const fs::directory_entry& entry : fs::directory_iterator(projectDirectory_, ec)) {
    std::string name = entry.path().filename().string();
    for (const std::string& extension : extensions)
      if (SameText(name, unitIdent + extension)) return false;
  }
  return true;
}

void TModuleServices::GetNewModuleAndClassName(const std::string& prefix, std::string& unitIdent,
                                               std::string& className, std::string& fileName) {
  const std::string classPrefix = prefix.empty() ? "TForm" : prefix;  // no prefix: a form
  // Counts up from 1 until both names are free. With a Unit1.pas on disk and the prefix "TForm",
  // the result is Unit2, TForm2 and Unit2.pas.
  for (int n = 1;; ++n) {
    std::string unit = "Unit" + IntToStr(n);
    std::string cls = classPrefix + IntToStr(n);
    if (!IsNumberFree(unit, cls)) continue;
    unitIdent = unit;
    className = cls;
    fileName = unit + (language_ == TLanguage::Cpp ? ".cpp" : ".pas");  // relative to the project directory
    return;
  }
}

// Asks in a fixed order that creatorCalls_ records, so moving a question changes what that list
// shows. Answers that cannot be honoured are refused with EInvalidOperation, before any file is
// written.
TModuleServices::TModuleAnswers TModuleServices::AskCreator(const IPtr<IOTACreator>& creator) {
  TModuleAnswers answers;
  const std::string creatorType = Ask("GetCreatorType", [&] { return creator->GetCreatorType(); });
  const bool existing = Ask("GetExisting", [&] { return creator->GetExisting(); });
  const std::string fileSystem = Ask("GetFileSystem", [&] { return creator->GetFileSystem(); });
  Ask("GetOwner", [&] { return creator->GetOwner(); });  // this IDE has no projects to own a module
  Ask("GetUnnamed", [&] { return creator->GetUnnamed(); });  // new modules are saved at once under their names
  // The refusals wait until the five opening questions have been asked.
  if (existing) throw EInvalidOperation("Cannot open an existing module: this IDE creates new modules only");
  if (!fileSystem.empty()) throw EInvalidOperation(Format("Unknown file system \"%s\"", {fileSystem}));

  answers.WithForm = SameText(creatorType, "Form");
  // Both conditions must hold: the creator supports the module interface, and its type is "Form"
  // or "Unit" in any case.
  answers.ModuleCreator = Supports<IOTAModuleCreator>(creator);
  if (!answers.ModuleCreator || !(answers.WithForm || SameText(creatorType, "Unit")))
    throw EInvalidOperation(Format("Cannot create a module of type \"%s\"", {creatorType}));
  IOTAModuleCreator& mc = *answers.ModuleCreator;

  answers.AncestorName = Ask("GetAncestorName", [&] { return mc.GetAncestorName(); });
  answers.ImplFileName = Ask("GetImplFileName", [&] { return mc.GetImplFileName(); });
  answers.IntfFileName = Ask("GetIntfFileName", [&] { return mc.GetIntfFileName(); });  // a C++ unit's header
  answers.FormName = Ask("GetFormName", [&] { return mc.GetFormName(); });
  // This IDE shows no windows of its own: the three answers are taken as given.
  Ask("GetMainForm", [&] { return mc.GetMainForm(); });
  Ask("GetShowForm", [&] { return mc.GetShowForm(); });
  Ask("GetShowSource", [&] { return mc.GetShowSource(); });

  // CreateModule puts the "T" in front again, so the default ancestor becomes TForm.
  if (answers.AncestorName.empty()) answers.AncestorName = "Form";
  // Only the missing names are filled in. A creator that names its form "Main" but gives no file
  // keeps "Main" and gets, say, Unit1.pas.
  if (answers.ImplFileName.empty() || answers.FormName.empty()) {
    std::string proposedUnit, proposedClass, proposedFile;
    GetNewModuleAndClassName("T" + answers.AncestorName, proposedUnit, proposedClass, proposedFile);
    if (answers.ImplFileName.empty()) answers.ImplFileName = proposedFile;
    // Stored without its first letter, as CreateModule adds the "T" again: TForm2 becomes Form2
    // here and TForm2 there.
    if (answers.FormName.empty()) answers.FormName = WithoutFirstCharacter(proposedClass);
  }
  // Directory and extension go: "forms/Unit2.pas" gives "Unit2".
  answers.UnitIdent = fs::path(answers.ImplFileName).stem().string();

  const IPtr<IOTAFile> formFile =
      Ask("NewFormFile", [&] { return mc.NewFormFile(answers.FormName, answers.AncestorName); });
  answers.ImplSource = Ask("NewImplSource", [&] {
    return mc.NewImplSource(answers.UnitIdent, answers.FormName, answers.AncestorName);
  });
  answers.IntfSource = Ask("NewIntfSource", [&] {
    return mc.NewIntfSource(answers.UnitIdent, answers.FormName, answers.AncestorName);
  });
  // The designer always starts from the ancestor class; a layout of the
  // creator's own has nowhere to go, nor has a header in Object Pascal.
  if (formFile) throw EInvalidOperation("Cannot take the creator's form file: layouts come from the designer");
  if (!answers.ImplSource) throw EInvalidOperation("The creator gave no unit source");
  if (language_ == TLanguage::Pascal && answers.IntfSource)
    throw EInvalidOperation("Cannot take the creator's interface source: a unit is one file");
  if (language_ == TLanguage::Cpp && (!answers.IntfSource || answers.IntfFileName.empty()))
    throw EInvalidOperation("The creator gave no header for the C++ unit");
  return answers;
}

IPtr<IOTAModule> TModuleServices::CreateModule(const IPtr<IOTACreator>& creator) {
  // Cleared before anything can fail, so the list belongs to the latest attempt.
  creatorCalls_.clear();
  if (!creator) throw EInvalidOperation("Cannot create a module without a creator");
  TModuleAnswers answers = AskCreator(creator);

  const fs::path unitPath = PathOf(answers.ImplFileName);
  const fs::path headerPath = answers.IntfSource ? PathOf(answers.IntfFileName) : fs::path();
  // The layout lies beside the unit under the same stem: Unit2.pas gets Unit2.dfm.
  const fs::path layoutPath = fs::path(unitPath).replace_extension(".dfm");
  // All targets are checked before the first is written, so a name already taken leaves the other
  // files unwritten.
  if (!overwrite_) {
    if (answers.IntfSource) RefuseExisting(headerPath);
    RefuseExisting(unitPath);
    if (answers.WithForm) RefuseExisting(layoutPath);
  }
  // Both sources are fetched before anything is published, so a creator that throws here leaves no
  // files behind.
  const std::string source = answers.ImplSource->GetSource();
  const std::string header = answers.IntfSource ? answers.IntfSource->GetSource() : std::string();

  IPtr<TDesigner> designer;
  if (answers.WithForm) {
    TComponentClass ancestor = FindAncestorClass("T" + answers.AncestorName);
    // The module's class is the form name with the "T" the creator took off.
    designer = TDesigner::Open(ancestor, "T" + answers.FormName, answers.FormName, ModuleKindFor(ancestor),
                               layoutPath.string());
  }
  // The unit is on disk when the creator hears of its form; it goes again
  // when the layout cannot follow it.
  std::optional<TPublishedFile> publishedHeader;
  // The header and the unit go through the same steps: write a pending file, publish it, then hold
  // it in a TPublishedFile until Keep is called. An exception before that leaves the holder to
  // withdraw the file.
  if (answers.IntfSource) {
    TPendingFile headerFile(headerPath);
    headerFile.Write(header);
    headerFile.Publish(overwrite_);
    publishedHeader.emplace(headerPath);
  }
  TPendingFile unitFile(unitPath);
  unitFile.Write(source);
  unitFile.Publish(overwrite_);
  TPublishedFile publishedUnit(unitPath);
  std::optional<TPublishedFile> publishedLayout;
  if (designer) {
    // Runs before LayoutText, so whatever the creator changes in the form through the editor goes
    // into the layout file.
    Ask("FormCreated", [&] { answers.ModuleCreator->FormCreated(IPtr<IOTAFormEditor>(designer.get())); });
    TPendingFile layoutFile(layoutPath);
    layoutFile.Write(designer->LayoutText());
    layoutFile.Publish(overwrite_);
    publishedLayout.emplace(layoutPath);
  }
  // Updated while the files can still be withdrawn: if this throws, none of them has been kept.
  if (language_ == TLanguage::Cpp) {
    // The layout is built into the package when the header takes its part,
    // as a Pascal unit links its layout with {$R *.DFM}.
    const bool usesLayout = designer && header.find("\"" + answers.UnitIdent + ".layout.h\"") != std::string::npos;
    lastProjectUpdate_ = AddUnitToCMakeProject(unitPath.parent_path(), answers.UnitIdent,
                                               usesLayout ? layoutPath.filename().string() : "");
  }
  // The point of no return: once kept, the files stay even if a later line throws. Keep is called
  // only on holders that were filled.
  for (std::optional<TPublishedFile>* file : {&publishedHeader, &publishedLayout})
    if (*file) (*file)->Keep();
  publishedUnit.Keep();

  // For Pascal headerPath is empty, which FileNames takes as having no header.
  IPtr<TOTAModule> module(new TOTAModule(unitPath.string(), answers.UnitIdent, designer, headerPath.string()));
  modules_.push_back(module);
  return module;
}

// Resolves the name as CreateModule does, so a relative and an absolute name find the same module.
// Case is ignored, and the result is an empty pointer when none matches.
IPtr<IOTAModule> TModuleServices::FindModule(const std::string& fileName) {
  const std::string wanted = PathOf(fileName).string();
  for (const IPtr<TOTAModule>& module : modules_)
    if (SameText(module->GetFileName(), wanted)) return module;
  return {};
}

IPtr<IOTAModule> TModuleServices::Modules(int index) {
  if (index < 0 || index >= ModuleCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return modules_[std::size_t(index)];
}

// Call this while the package is still loaded, because the check and the release of a designer
// deal with its classes. Modules without a designer stay, and one that somebody else still
// references leaves the list but lives on.
void TModuleServices::CloseModulesOf(HMODULE package) {
  std::erase_if(modules_, [package](const IPtr<TOTAModule>& module) {
    return module->Designer() && module->Designer()->UsesClassesOf(package);
  });
}
