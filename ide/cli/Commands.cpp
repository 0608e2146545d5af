#include "Commands.h"

#include <filesystem>
#include <iostream>

#include "ContainerRegistry.h"
#include "DesignModule.h"
#include "DesignerForm.h"
#include "DesignScript.h"
#include "FileOutput.h"
#include "Messages.h"
#include "PackageSession.h"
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

// Creates a class a package registered (container or palette component) as
// an application would (its stored layout read, OnCreate raised), sized as
// asked.
Owned<TControl> CreateContainer(TPackageSession& session, const TContainerOptions& options) {
  TClass cls = session.FindRegisteredClass(options.ClassName);
  if (!cls) throw EUnknownContainer("unknown container class: " + options.ClassName);
  Owned<TComponent> instance(CreateComponent(cls, nullptr));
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

// The unit and its layout, all written out before any takes its name.
void WriteModuleFiles(const std::vector<TModuleFile>& saved) {
  std::vector<std::unique_ptr<TPendingFile>> files;
  for (const TModuleFile& file : saved) CheckTarget(file.Path, true);
  for (const TModuleFile& file : saved) {
    files.push_back(std::make_unique<TPendingFile>(file.Path));
    files.back()->Write(file.Text);
  }
  for (const auto& file : files) file->Publish(true);
}

// The designer over a module's unit and layout, as the session's palette offers components.
class TOpenDesigner {
 public:
  TOpenDesigner(TPackageSession& session, const fs::path& unit) : module_(unit) {
    const TUnitDeclaration& declaration = module_.Declaration();
    TClass ancestor = TContainerRegistry(session.RuntimePackage()).Find(declaration.AncestorName);
    if (!ancestor)
      throw EUnknownContainer(Format("%s descends from %s, which is no registered container class",
                                     {declaration.ClassName, declaration.AncestorName}));
    designer_.emplace(ancestor, ModuleKindFor(ancestor), declaration, module_.LayoutText());
  }
  TDesignModule& Module() { return module_; }
  TFormDesigner& Designer() { return *designer_; }

 private:
  TDesignModule module_;
  std::optional<TFormDesigner> designer_;
};

// Shows the designer in a window of the desktop until it is closed; each
// save writes the unit and its layout at once.
void RunDesignerWindow(TPackageSession& session, const fs::path& unit) {
  TOpenDesigner open(session, unit);
  TDesignerWindow window(open.Designer(), session.Host().Palette(), [&](const TFormDesigner& d) {
    WriteModuleFiles(open.Module().Save(d.UnitDesign(), d.LayoutText()));
  });
  const std::string name = unit.filename().string();
  Owned<TDesignerForm> form = TDesignerForm::Make(window, name + " - Designer", name);
  // The question on closing is a window of its own.
  TModalLoopOverride modal(&RunScreenModalLoop);
  RunScreenWindow(form.get(), form->Caption());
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
    if (options.Gui) {
      out.flush();  // the files are named before the designer opens on them
      RunDesignerWindow(session, fs::path(options.Directory) / fs::path(files.front()).filename());
    }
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
    RunDesignerWindow(session, unitPath);
  } else {
    TOpenDesigner open(session, unitPath);
    std::vector<TModuleFile> saved;
    TDesignerWindow window(open.Designer(), session.Host().Palette(), [&](const TFormDesigner& d) {
      saved = open.Module().Save(d.UnitDesign(), d.LayoutText());
    });
    RunDesignScript(steps, window);
    WriteModuleFiles(saved);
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
