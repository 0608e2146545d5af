/*
 * Creates modules from a creator's answers, keeps the list of open ones, and finds or closes them.
 * CreateModule has AskCreator put the questions in a fixed order, fill in blank names and reject
 * what cannot be handled. It then checks the target paths, opens a designer for a form, writes
 * header, unit and layout, and enters the module in the list. Guard objects stand over the
 * published files until Keep is called near the end. The language decides the file extensions,
 * whether a header is required and whether the CMake project is updated.
 */
#include "ModuleServices.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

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

// The order is header, unit, layout, as in Unit2.h, Unit2.cpp, Unit2.dfm. A Pascal module has an
// empty header name and a module without a form has no designer, so a plain Pascal unit gives one
// name.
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

// Looks in three places and takes the first match: announced base classes, built-in ones, then
// registered classes. Announcements are walked backwards, so of two with the same class name the
// later in the list is used. The name must carry its "T". A registered class that is no component
// counts as not found.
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

}  // namespace

// An announcement takes precedence over the built-in table. The table is matched by descent, so a
// class derived from TDataModule gets TDataModuleCustomModule; the fallback means the result is
// not null.
TClass ModuleKindFor(TComponentClass cls) {
  if (TClass announced = FindCustomModuleClass(cls)) return announced;
  for (const TBuiltInKind& builtIn : BuiltInKinds())
    if (cls->InheritsFrom(builtIn.Base)) return builtIn.Kind;
  return TCustomModule::StaticClass();  // any other component root is edited like a form
}

namespace {

// Turns "TBox2" into "Box2". The empty case is kept apart because substr(1) would throw on it.
std::string WithoutFirstCharacter(const std::string& s) { return s.empty() ? s : s.substr(1); }

// The "\r" is in the set because lines are split at "\n" alone and a CRLF file leaves it at the
// end. A blank string must return early: its first position is npos, and substr would throw.
std::string_view Trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool StartsWithText(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

// The class a Pascal line declares on `ancestorClass` ("  TBox1 = class(TBox)").
std::string PascalClassOnLine(std::string_view line, std::string_view ancestorClass) {
  // In "  TBox1 = class(TBox)" the equals sign is at 8, which gives the name "TBox1" and the rest
  // "class(TBox)". After "class" is cut off, "(TBox)" remains, and the text between the
  // parentheses is compared with the ancestor.
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  const std::string_view name = Trimmed(line.substr(0, equals));
  std::string_view rest = Trimmed(line.substr(equals + 1));
  if (name.empty() || name.find_first_of(" \t") != std::string_view::npos) return {};
  if (!StartsWithText(rest, "class")) return {};
  rest = Trimmed(rest.substr(5));
  // A forward declaration "TBox1 = class;" leaves ";" here and is passed over. The size is tested
  // first because front() and back() are undefined on an empty view.
  if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')') return {};
  return SameText(Trimmed(rest.substr(1, rest.size() - 2)), ancestorClass) ? std::string(name) : std::string();
}

// The class a C++ line declares on `ancestorClass` ("class TBox1 : public TBox {").
std::string CppClassOnLine(std::string_view line, std::string_view ancestorClass) {
  line = Trimmed(line);
  if (!line.starts_with("class ")) return {};
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return {};
  // The line starts with the six characters "class ", so the colon cannot be before 6 and the
  // length cannot wrap. In "class TBox1 : public TBox {" it is at 12, giving "TBox1" and "public
  // TBox {".
  const std::string_view name = Trimmed(line.substr(6, colon - 6));
  std::string_view rest = Trimmed(line.substr(colon + 1));
  if (name.empty() || name.find_first_of(" \t") != std::string_view::npos || !rest.starts_with("public ")) return {};
  rest = Trimmed(rest.substr(7));
  if (rest.ends_with('{')) rest = Trimmed(rest.substr(0, rest.size() - 1));
  // Compared with letter case, as C++ requires; the Pascal match above ignores it.
  return rest == ancestorClass ? std::string(name) : std::string();
}

// The class that the unit (a Pascal unit or a C++ header) declares on
// `ancestorClass`, which its layout must name; empty when it declares none.
std::string DeclaredClassName(std::string_view source, std::string_view ancestorClass) {
  for (std::size_t start = 0; start < source.size();) {
    // A last line without a line feed gives npos, which min turns into the size; start then passes
    // the end and the loop stops.
    const std::size_t end = std::min(source.find('\n', start), source.size());
    const std::string_view line = source.substr(start, end - start);
    start = end + 1;
    std::string name = PascalClassOnLine(line, ancestorClass);
    if (name.empty()) name = CppClassOnLine(line, ancestorClass);
    if (!name.empty()) return name;
  }
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------
// TModuleServices

struct TModuleServices::TModuleAnswers {
  // True for creator type "Form", false for "Unit". It decides whether there is a designer, a
  // layout file and a FormCreated call.
  bool WithForm = false;
  IPtr<IOTAModuleCreator> ModuleCreator;
  // Held without the leading "T": "Box" stands for the class TBox.
  std::string AncestorName;
  std::string ImplFileName;
  std::string IntfFileName;
  std::string UnitIdent;
  std::string FormName;
  IPtr<IOTAFile> ImplSource;
  IPtr<IOTAFile> IntfSource;
};

TModuleServices::TModuleServices(fs::path projectDirectory) : projectDirectory_(std::move(projectDirectory)) {}

template <class F>
auto TModuleServices::Ask(const char* method, F&& call) {
  // Recorded before the call, so a question that throws is still the last one listed.
  creatorCalls_.push_back(method);
  return call();
}

fs::path TModuleServices::PathOf(const std::string& fileName) const {
  // Normalising works on the text alone, so the file need not exist: "sub/../Unit2.pas" and
  // "Unit2.pas" give the same path. CreateModule and FindModule both go through here, which keeps
  // stored and wanted names comparable.
  return (projectDirectory_ / fs::path(fileName)).lexically_normal();  // an absolute name stays as it is
}

// A number is refused when either name is taken, by an open module or, for the unit, by a file in
// the project directory. A lone Unit1.dfm is enough to refuse 1, because the new layout would get
// that name.
bool TModuleServices::IsNumberFree(const std::string& unitIdent, const std::string& className) const {
  for (const IPtr<TOTAModule>& module : modules_)
    if (SameText(module->GetUnitIdent(), unitIdent) || SameText(module->ClassName(), className)) return false;
  std::error_code ec;
  // Unit file names are compared ignoring case, as the IDE's file system does.
  const std::vector<std::string> extensions =
      language_ == TLanguage::Cpp ? std::vector<std::string>{".h", ".cpp", ".dfm"}
                                  : std::vector<std::string>{".pas", ".dfm"};
  // With an error code passed, a directory that cannot be opened gives an empty range, so the open
  // modules alone decide.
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
  // Unit and class share one number. With prefix "TBox" and a unit1.PAS on disk, 1 is refused even
  // if TBox1 is free, and the result is Unit2, TBox2 and Unit2.pas.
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

TModuleServices::TModuleAnswers TModuleServices::AskCreator(const IPtr<IOTACreator>& creator) {
  TModuleAnswers answers;
  // These five questions are asked before any answer is judged, so a refused creator has still
  // been asked them all. Their order is what creatorCalls_ shows.
  const std::string creatorType = Ask("GetCreatorType", [&] { return creator->GetCreatorType(); });
  const bool existing = Ask("GetExisting", [&] { return creator->GetExisting(); });
  const std::string fileSystem = Ask("GetFileSystem", [&] { return creator->GetFileSystem(); });
  Ask("GetOwner", [&] { return creator->GetOwner(); });  // this IDE has no projects to own a module
  Ask("GetUnnamed", [&] { return creator->GetUnnamed(); });  // new modules are saved at once under their names
  if (existing) throw EInvalidOperation("Cannot open an existing module: this IDE creates new modules only");
  if (!fileSystem.empty()) throw EInvalidOperation(Format("Unknown file system \"%s\"", {fileSystem}));

  answers.WithForm = SameText(creatorType, "Form");
  // Being a module creator is a separate interface of the same creator; without it the remaining
  // questions cannot be asked.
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

  if (answers.AncestorName.empty()) answers.AncestorName = "Form";
  // Only the blank names are filled in. For ancestor "Box" the proposal may be Unit2.pas and
  // TBox2, giving the form name "Box2"; a creator that names Main.pas but no form keeps Main.pas
  // and gets "Box2".
  if (answers.ImplFileName.empty() || answers.FormName.empty()) {
    std::string proposedUnit, proposedClass, proposedFile;
    GetNewModuleAndClassName("T" + answers.AncestorName, proposedUnit, proposedClass, proposedFile);
    if (answers.ImplFileName.empty()) answers.ImplFileName = proposedFile;
    if (answers.FormName.empty()) answers.FormName = WithoutFirstCharacter(proposedClass);
  }
  // Taken from the final file name, given or proposed, so "forms/Main.pas" gives "Main". The
  // source questions below pass it on, so it must be set first.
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
  // The sources are judged after all three have been asked for. Pascal refuses a header source,
  // while C++ needs both the source and a file name for it.
  if (!answers.ImplSource) throw EInvalidOperation("The creator gave no unit source");
  if (language_ == TLanguage::Pascal && answers.IntfSource)
    throw EInvalidOperation("Cannot take the creator's interface source: a unit is one file");
  if (language_ == TLanguage::Cpp && (!answers.IntfSource || answers.IntfFileName.empty()))
    throw EInvalidOperation("The creator gave no header for the C++ unit");
  return answers;
}

IPtr<IOTAModule> TModuleServices::CreateModule(const IPtr<IOTACreator>& creator) {
  // Cleared for each creation, so the list describes the latest attempt, including one that
  // failed.
  creatorCalls_.clear();
  if (!creator) throw EInvalidOperation("Cannot create a module without a creator");
  TModuleAnswers answers = AskCreator(creator);

  const fs::path unitPath = PathOf(answers.ImplFileName);
  const fs::path headerPath = answers.IntfSource ? PathOf(answers.IntfFileName) : fs::path();
  const fs::path layoutPath = fs::path(unitPath).replace_extension(".dfm");
  // All targets are checked, the sources fetched and the designer opened before the first file is
  // written, so a failure in any of these leaves the disk untouched.
  if (answers.IntfSource) CheckTarget(headerPath, overwrite_);
  CheckTarget(unitPath, overwrite_);
  if (answers.WithForm) CheckTarget(layoutPath, overwrite_);
  const std::string source = answers.ImplSource->GetSource();
  const std::string header = answers.IntfSource ? answers.IntfSource->GetSource() : std::string();

  IPtr<TDesigner> designer;
  if (answers.WithForm) {
    const std::string ancestorName = "T" + answers.AncestorName;
    TComponentClass ancestor = FindAncestorClass(ancestorName);
    // The module's class is the one its unit declares; a unit that declares
    // none gets the form name with the "T" a creator takes off.
    std::string rootClassName = DeclaredClassName(answers.IntfSource ? header : source, ancestorName);
    // A form named "Box2" whose unit declares no class on the ancestor gets the root class
    // "TBox2".
    if (rootClassName.empty()) rootClassName = "T" + answers.FormName;
    designer =
        TDesigner::Open(ancestor, rootClassName, answers.FormName, ModuleKindFor(ancestor), layoutPath.string());
  }
  // The unit is on disk when the creator hears of its form; it goes again
  // when the layout cannot follow it.
  TParentDirectories directories(unitPath);
  // Declared outside the block so that the guard lasts to the end of the method. It is set only
  // after Publish has succeeded. The directories guard was declared earlier and is therefore
  // destroyed after the file guards.
  std::optional<TPublishedFile> publishedHeader;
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
    // The layout text is read after this call, so it shows the form as the creator leaves it. A
    // throw here ends the creation while the unit is still under its guard.
    Ask("FormCreated", [&] { answers.ModuleCreator->FormCreated(IPtr<IOTAFormEditor>(designer.get())); });
    TPendingFile layoutFile(layoutPath);
    layoutFile.Write(designer->LayoutText());
    layoutFile.Publish(overwrite_);
    publishedLayout.emplace(layoutPath);
  }
  if (language_ == TLanguage::Cpp) {
    // The layout is built into the package when the header takes its part,
    // as a Pascal unit links its layout with {$R *.DFM}.
    const bool usesLayout = designer && header.find("\"" + answers.UnitIdent + ".layout.h\"") != std::string::npos;
    // An empty layout name is passed when there is no designer or the header does not include the
    // quoted name, such as "Unit2.layout.h". The update comes before Keep, so if it throws, the
    // files are not kept.
    lastProjectUpdate_ = AddUnitToCMakeProject(unitPath.parent_path(), answers.UnitIdent,
                                               usesLayout ? layoutPath.filename().string() : "");
  }
  // Reached once the files and the project update have succeeded. A guard that was not set stands
  // for a file this module does not have.
  for (std::optional<TPublishedFile>* file : {&publishedHeader, &publishedLayout})
    if (*file) (*file)->Keep();
  publishedUnit.Keep();
  directories.Keep();

  // The full unit path is stored, which FindModule relies on. For Pascal the header path is empty,
  // and FileNames leaves it out.
  IPtr<TOTAModule> module(new TOTAModule(unitPath.string(), answers.UnitIdent, designer, headerPath.string()));
  modules_.push_back(module);
  return module;
}

IPtr<IOTAModule> TModuleServices::FindModule(const std::string& fileName) {
  // A relative name is taken from the project directory, as on creation, so "Unit2.pas" finds the
  // module stored under its full path. Case is ignored, and an unknown name gives an empty
  // pointer.
  const std::string wanted = PathOf(fileName).string();
  for (const IPtr<TOTAModule>& module : modules_)
    if (SameText(module->GetFileName(), wanted)) return module;
  return {};
}

IPtr<IOTAModule> TModuleServices::Modules(int index) {
  // Checked while the index is still signed: a negative one would become a huge value in the cast
  // below.
  if (index < 0 || index >= ModuleCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
  return modules_[std::size_t(index)];
}

void TModuleServices::CloseModulesOf(HMODULE package) {
  // A module without a designer stays open, whichever package its creator came from. Erasing drops
  // the list's own reference to the module.
  std::erase_if(modules_, [package](const IPtr<TOTAModule>& module) {
    return module->Designer() && module->Designer()->UsesClassesOf(package);
  });
}
