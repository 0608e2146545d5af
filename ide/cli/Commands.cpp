#include "Commands.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "AncestorSearch.h"
#include "ContainerRegistry.h"
#include "DesignModule.h"
#include "DesignerWindow.h"
#include "DesignScript.h"
#include "FileOutput.h"
#include "Messages.h"
#include "ObjectText.h"
#include "PackageSession.h"
#include "Placeholder.h"
#include "ProgramSource.h"
#include "Windows.h"
#include "WindowSystem.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* WizardPage = "New";
constexpr const char* WizardName = "Custom Container";

void SavePicture(const TBitmap& bitmap, const TPictureOptions& picture) {
  const fs::path target = picture.File;
  CheckTarget(target, picture.Force);
  TParentDirectories directories(target);
  TPendingFile file(target);
  bitmap.SaveToPNGFile(file.TemporaryName());
  file.Publish(picture.Force);
  directories.Keep();
}

// Runs the session's wizard with `loop` as its dialog's modal loop.
void RunWizard(TPackageSession& session, std::function<void(TCustomForm*)> loop) {
  TModalLoopOverride override(std::move(loop));
  session.Host().Repository().Execute(WizardPage, WizardName);
}

// Makes the choices at once, as the dialog opens; a person goes on from there.
void PreSelect(TCustomForm* dialog, const TDialogChoices& choices) {
  PostChoices(dialog, choices);
  while (std::optional<TInputEvent> event = InputQueue().Take()) DispatchInput(dialog, *event);
}

// The text of the stored layout `stream` holds from where it is; the
// stream is left where it was.
std::string StoredLayoutText(TStream& stream) {
  const std::int64_t start = stream.Position();
  TStringStream text;
  ObjectBinaryToText(stream, text);
  stream.SetPosition(start);
  return text.DataString();
}

// Creates a class a package registered (container or palette component) as
// an application would (its stored layout read, OnCreate raised), sized as
// asked. What its layouts name and no loaded package registers becomes a
// placeholder, as in the designer, and is named once on standard error.
// A container class without a stored layout of its own (one made in class
// mode) is created as its base is, with none read.
Owned<TControl> CreateContainer(TPackageSession& session, const TContainerOptions& options) {
  TClass cls = session.FindRegisteredClass(options.ClassName);
  if (!cls) throw EUnknownContainer("unknown container class: " + options.ClassName);
  const TContainerRegistry registry(session.RuntimePackage());
  const int base = registry.BaseContainerOf(cls);
  const bool descendant = registry.Find(cls->ClassName()) && base >= 0 && registry.ClassAt(base) != cls;
  const bool layoutLess =
      descendant && !FindResource(FindClassHInstance(cls), UpperCase(cls->ClassName()), TResourceType::RCData);
  TKeptRead kept;
  Owned<TComponent> instance;
  {
    TStoredLayoutReaderScope keeping(
        [&kept](TReader& reader, TStream& layout) { KeepUnknown(reader, StoredLayoutText(layout), kept); });
    instance.reset(CreateComponent(cls, nullptr, [&](TComponent& c) { c.SetDesignInstance(layoutLess); }));
  }
  for (const std::string& note : kept.Notes) std::cerr << "kalbrin-ide: " << note << '\n';
  instance->SetDesignInstance(false);
  auto* control = DynCast<TControl>(instance.get());
  if (!control) throw EInvalidOperation(Format("%s is no control and cannot be painted", {cls->ClassName()}));
  if (options.Width || options.Height)
    control->SetBounds(control->Left(), control->Top(), options.Width.value_or(control->Width()),
                       options.Height.value_or(control->Height()));
  instance.release();
  return Owned<TControl>(control);
}

std::string JoinUnitNames(const TPackageInfo& info) {
  std::string names;
  for (const TUnitInfo& unit : info.Units) names += (names.empty() ? "" : " ") + std::string(unit.Name);
  return names;
}

// The units of `package` that hold classes the design uses.
std::vector<std::string> UnitsUsedFrom(HMODULE package, const TUnitDesign& design) {
  std::vector<std::string> used;
  for (const TUnitInfo& unit : GetPackageInfo(package)->Units)
    if (std::find(design.Units.begin(), design.Units.end(), unit.Name) != design.Units.end())
      used.push_back(unit.Name);
  return used;
}

// The developer's packages (--package) that the design uses.
std::vector<HMODULE> PackagesUsed(const TPackageSession& session, const TUnitDesign& design) {
  std::vector<HMODULE> used;
  for (HMODULE package : session.DeveloperPackages())
    if (!UnitsUsedFrom(package, design).empty()) used.push_back(package);
  return used;
}

// What a save writes: the unit and its layout, and a C++ header the units
// of the developer's packages the form uses.
std::vector<TModuleFile> ModuleFilesToSave(const TPackageSession& session, TDesignModule& module,
                                           const TFormDesigner& designer, const TUnitDesign& design) {
  std::vector<TModuleFile> files = module.Save(design, designer.LayoutText());
  std::vector<std::string> units;
  for (HMODULE package : session.DeveloperPackages())
    for (std::string& unit : UnitsUsedFrom(package, design)) units.push_back(std::move(unit));
  if (std::optional<TModuleFile> header = module.HeaderIncluding(units)) files.push_back(*std::move(header));
  return files;
}

// The application project the unit belongs to links the packages its form uses.
void LinkPackagesUsed(const TPackageSession& session, const fs::path& unit, const TUnitDesign& design) {
  const fs::path directory = unit.parent_path().empty() ? fs::path(".") : unit.parent_path();
  for (HMODULE package : PackagesUsed(session, design)) {
    const TProjectUpdate update =
        AddPackageToCMakeProject(directory, fs::absolute(GetModuleFileName(package)).lexically_normal().string());
    if (!update.Note.empty()) std::cerr << "kalbrin-ide: " << update.Note << '\n';
  }
}

// The designer over a module's unit and layout, as the session's palette
// offers components. A unit whose class descends from classes of other
// units (an inherited form, an inline frame) has their layouts read first,
// as found beside it or in `searchDirectories`; an inherited layout whose
// ancestor is not found is read over a form.
class TOpenDesigner {
 public:
  TOpenDesigner(TPackageSession& session, const fs::path& unit, bool makeLayout,
                const std::vector<std::string>& searchDirectories = {})
      : module_(unit, makeLayout) {
    for (const std::string& note : module_.LeftoverNotes()) std::cerr << "kalbrin-ide: note: " << note << '\n';
    const TUnitDeclaration& declaration = module_.Declaration();
    const TContainerRegistry containers(session.RuntimePackage());
    const TAncestorSearch search(unit, {searchDirectories.begin(), searchDirectories.end()},
                                 [containers](const std::string& name) { return containers.Find(name) != nullptr; });
    TAncestry ancestry = search.Find(declaration.AncestorName, declaration.ClassName);
    TClass ancestor = ancestry.Base.empty() ? nullptr : containers.Find(ancestry.Base);
    if (!ancestor && IsInheritedLayout(module_.LayoutText())) ancestor = TForm::StaticClass();
    if (!ancestor)
      throw EUnknownContainer(Format("%s descends from %s, which is no registered container class",
                                     {declaration.ClassName, declaration.AncestorName}));
    designer_.emplace(ancestor, ModuleKindFor(ancestor), declaration, module_.LayoutText(), std::move(ancestry),
                      [search](const std::string& frameClass) { return search.Find(frameClass); });
  }
  TDesignModule& Module() { return module_; }
  TFormDesigner& Designer() { return *designer_; }

 private:
  TDesignModule module_;
  std::optional<TFormDesigner> designer_;
};

TDesignerWindow::TLocateHandler HandlerLocator(const TDesignModule& module) {
  return [&module](const TFormDesigner& d, const std::string& handler) { return module.HandlerPlace(d.UnitDesign(), handler); };
}

// What the read kept without understanding it, on the window's message line.
void ShowNotes(TDesignerWindow& window, const TFormDesigner& designer) {
  std::string line;
  for (const std::string& note : designer.Notes()) line += (line.empty() ? "" : "; ") + note;
  window.SetMessage(line);
}

// Shows the designer in a window of the desktop until it is closed; each
// save writes the unit and its layout at once.
void RunDesignerWindow(TPackageSession& session, const fs::path& unit, bool makeLayout,
                       const std::vector<std::string>& searchDirectories = {}) {
  TOpenDesigner open(session, unit, makeLayout, searchDirectories);
  TDesignerWindow window(
      open.Designer(), session.Host().Palette(),
      [&](const TFormDesigner& d) {
        const TUnitDesign design = d.UnitDesign();
        WriteModuleFiles(ModuleFilesToSave(session, open.Module(), d, design));
        LinkPackagesUsed(session, unit, design);
      },
      unit.filename().string());
  window.LocateHandler = HandlerLocator(open.Module());
  ShowNotes(window, open.Designer());
  // The question on closing is a window of its own.
  TModalLoopOverride modal(&RunScreenModalLoop);
  RunScreenWindow(window.Form(), window.Form()->Caption());
}

}  // namespace

void RunNew(const std::vector<std::string>& packages, const TNewOptions& options, std::ostream& out) {
  if (options.Gui) RequireDisplay();
  TPackageSession session(options.Directory, packages);
  TModuleServices& modules = session.Host().ModuleServices();
  modules.SetOverwrite(options.Force);
  modules.SetLanguage(options.Language);
  const int before = modules.ModuleCount();
  RunWizard(session, [&](TCustomForm* dialog) {
    if (options.Gui) {
      PreSelect(dialog, options.Choices);
      RunScreenModalLoop(dialog);
      return;
    }
    PostChoices(dialog, options.Choices);
    InputQueue().PostKey(options.Cancel ? VK_ESCAPE : VK_RETURN);
    RunModalLoop(dialog);
  });
  if (modules.ModuleCount() > before) {
    const std::vector<std::string> files = modules.Module(modules.ModuleCount() - 1).FileNames();
    for (const std::string& file : files) out << file << '\n';
    const TProjectUpdate& project = modules.LastProjectUpdate();
    if (project.Changed) out << project.File.string() << '\n';
    if (!project.Note.empty()) std::cerr << "kalbrin-ide: " << project.Note << '\n';
    if (options.Gui && fs::path(files.back()).extension() == ".dfm") {  // a class without one has nothing to design
      out.flush();  // the files are named before the designer opens on them
      RunDesignerWindow(session, fs::path(options.Directory) / fs::path(files.front()).filename(), false);
    }
  }
  session.Close();
}

void RunNewApplication(const std::vector<std::string>& packages, const TNewOptions& options, std::ostream& out) {
  if (options.Gui) RequireDisplay();
  constexpr const char* Program = "Project1";
  const bool cpp = options.Language == TLanguage::Cpp;
  const fs::path directory = options.Directory;
  const fs::path programFile = directory / (std::string(Program) + (cpp ? ".cpp" : ".dpr"));
  const fs::path projectFile = directory / "CMakeLists.txt";
  CheckTarget(programFile, options.Force);
  if (cpp) CheckTarget(projectFile, options.Force);
  TParentDirectories directories(programFile);
  TPackageSession session(options.Directory, packages);
  TModuleServices& modules = session.Host().ModuleServices();
  modules.SetOverwrite(options.Force);
  modules.SetLanguage(options.Language);
  // The project comes first: the main form's module adds itself to its lists.
  struct TWrittenProject {
    fs::path file;
    bool kept = false;
    ~TWrittenProject() {
      std::error_code ec;
      if (!file.empty() && !kept) fs::remove(file, ec);
    }
  } project;
  if (cpp) {
    WriteApplicationProject(directory, Program, options.Force);
    project.file = projectFile;
  }
  const int before = modules.ModuleCount();
  RunWizard(session, [](TCustomForm* dialog) {
    TDialogChoices form;
    form.BaseClass = "TForm";
    PostChoices(dialog, form);
    InputQueue().PostKey(VK_RETURN);
    RunModalLoop(dialog);
  });
  if (modules.ModuleCount() == before) throw EInvalidOperation("The main form's module was not created");
  TOTAModule& form = modules.Module(modules.ModuleCount() - 1);
  const TProgramParts parts{Program, form.GetUnitIdent(), form.ClassName(), form.ClassName().substr(1)};
  TPendingFile file(programFile);
  file.Write(cpp ? CppProgramSource(parts) : PascalProgramSource(parts));
  file.Publish(options.Force);
  project.kept = true;
  directories.Keep();

  const std::vector<std::string> files = form.FileNames();
  out << programFile.lexically_normal().string() << '\n';
  for (const std::string& name : files) out << name << '\n';
  if (cpp) out << projectFile.lexically_normal().string() << '\n';
  if (options.Gui) {
    out.flush();  // the files are named before the designer opens on them
    RunDesignerWindow(session, directory / fs::path(files.front()).filename(), false);
  }
  session.Close();
}

void RunDialog(const std::vector<std::string>& packages, const TDialogChoices& choices,
               const TPictureOptions& picture) {
  TPackageSession session(fs::current_path(), packages);
  TBitmap shown;
  RunWizard(session, [&](TCustomForm* dialog) {
    PreSelect(dialog, choices);
    PaintClientArea(dialog, shown);
    dialog->SetModalResult(mrCancel);  // a look only: nothing is created
  });
  SavePicture(shown, picture);
  session.Close();
}

void RunList(const std::vector<std::string>& packages, std::ostream& out) {
  TPackageSession session(fs::current_path(), packages);
  const TContainerRegistry registry(session.RuntimePackage());
  const int count = registry.Count();
  for (int i = 0; i < count; ++i) {
    TClass cls = registry.ClassAt(i);
    out << i << '\t' << cls->ClassName() << '\t' << cls->UnitName << '\t' << registry.BaseContainerOf(cls) << '\n';
  }
  session.Close();
}

void RunPackages(const std::vector<std::string>& packages, std::ostream& out) {
  TPackageSession session(fs::current_path(), packages);
  for (HMODULE package : session.Packages()) {
    const TPackageInfo* info = GetPackageInfo(package);
    out << fs::path(GetModuleFileName(package)).stem().string() << '\t' << info->Description << '\t'
        << JoinUnitNames(*info) << '\n';
  }
  session.Close();
}

void RunRender(const std::vector<std::string>& packages, const TRenderOptions& options) {
  TPackageSession session(fs::current_path(), packages);
  {
    Owned<TControl> control = CreateContainer(session, options.Container);
    TBitmap picture;
    PaintControlTree(control.get(), &picture);
    SavePicture(picture, options.Picture);
  }
  session.Close();
}

void RunDesign(const std::vector<std::string>& packages, const TDesignOptions& options) {
  if (options.Gui) RequireDisplay();
  const std::vector<TDesignStep> steps =
      options.Script.empty() ? std::vector<TDesignStep>{} : ParseDesignScript(ReadTextFile(options.Script));
  const fs::path unitPath = options.Unit;
  if (!options.PictureFile.empty()) CheckTarget(options.PictureFile, options.Force);

  TPackageSession session(unitPath.parent_path().empty() ? fs::current_path() : unitPath.parent_path(), packages);
  if (options.Gui) {
    RunDesignerWindow(session, unitPath, options.Force, options.SearchDirectories);
  } else {
    TOpenDesigner open(session, unitPath, options.Force, options.SearchDirectories);
    for (const std::string& note : open.Designer().Notes()) std::cerr << "kalbrin-ide: " << note << '\n';
    std::vector<TModuleFile> saved;
    std::optional<TUnitDesign> savedDesign;
    TDesignerWindow window(
        open.Designer(), session.Host().Palette(),
        [&](const TFormDesigner& d) {
          savedDesign = d.UnitDesign();
          saved = ModuleFilesToSave(session, open.Module(), d, *savedDesign);
        },
        unitPath.filename().string());
    window.LocateHandler = HandlerLocator(open.Module());
    ShowNotes(window, open.Designer());
    RunDesignScript(steps, window);
    WriteModuleFiles(saved);
    if (savedDesign) LinkPackagesUsed(session, unitPath, *savedDesign);
    if (!options.PictureFile.empty()) {
      TBitmap picture;
      window.Paint(picture);
      SavePicture(picture, {options.PictureFile, options.Force});
    }
  }
  session.Close();
}

void RunShow(const std::vector<std::string>& packages, const TContainerOptions& options) {
  RequireDisplay();
  TPackageSession session(fs::current_path(), packages);
  {
    Owned<TControl> control = CreateContainer(session, options);
    auto* windowed = DynCast<TWinControl>(control.get());
    if (!windowed)
      throw EInvalidOperation(Format("%s has no window of its own and cannot be shown", {control->ClassName()}));
    RunScreenWindow(windowed, control->ClassName());
  }
  session.Close();
}
