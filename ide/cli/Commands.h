// Commands: what each of the host's commands does, once its command line is
// read. Each loads the packages for its run and leaves them again; failures
// are the platform's exceptions.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "ModuleServices.h"

struct TNewOptions {
  TDialogChoices Choices;
  TLanguage Language = TLanguage::Pascal;
  std::string Directory = ".";
  bool Cancel = false;
  bool Force = false;
  bool Gui = false;  // the dialog in a window of the desktop, run by a person
};

struct TPictureOptions {
  std::string File;
  bool Force = false;
};

struct TContainerOptions {
  std::string ClassName;
  std::optional<int> Width, Height;
};

struct TDesignOptions {
  std::string Unit;         // Unit1.pas; its layout is Unit1.dfm beside it
  std::string Script;       // a file of design script lines; none: nothing is done
  std::string PictureFile;  // the designer's window as PNG, after the script
  bool Force = false;       // the picture may replace a file; a missing layout is made new
  bool Gui = false;         // the designer in a window of the desktop, run by a person
  // Where an inherited layout's ancestors are looked for, after the unit's directory.
  std::vector<std::string> SearchDirectories;
};

struct TRenderOptions {
  TContainerOptions Container;
  TPictureOptions Picture;
};

// Runs "Custom Container" of the "New" page, makes the choices on its
// dialog and finishes it (or cancels); writes the paths of the files the
// new module got, one a line: unit then layout, a C++ unit's header first,
// then the project's CMakeLists.txt when it was written or extended. With
// Gui the choices only pre-select, and a person finishes the dialog in a
// window (ENoDisplay without a display); once it wrote the module, the
// designer opens on it in a window until that is closed.
void RunNew(const std::vector<std::string>& packages, const TNewOptions& options, std::ostream& out);
// The IDE's "Application" item of the New page: the program Project1
// (Project1.dpr, or Project1.cpp and the directory's CMakeLists.txt, whose
// kalbrin_application call builds it) and its main form's module, Unit1
// with TForm1, made as "Custom Container" makes a form's. Writes the paths
// as RunNew does, the program first; with Gui the designer then opens on
// the main form.
void RunNewApplication(const std::vector<std::string>& packages, const TNewOptions& options, std::ostream& out);
// Saves the wizard's dialog, as it shows after the choices, as a PNG picture.
void RunDialog(const std::vector<std::string>& packages, const TDialogChoices& choices,
               const TPictureOptions& picture);
// The registered container classes: index, name, unit, base container index.
void RunList(const std::vector<std::string>& packages, std::ostream& out);
// The loaded packages: name, description, the units of its table.
void RunPackages(const std::vector<std::string>& packages, std::ostream& out);
// Creates a class a package registered (container or palette component)
// as an application would and saves it, painted with its children, as a
// PNG picture.
void RunRender(const std::vector<std::string>& packages, const TRenderOptions& options);
// Opens the unit in the designer and runs the script over it. The unit and
// its layout are written once the whole script has run, as its last save
// left them; a script line that cannot be read or is refused raises
// EDesignScriptError and nothing is written. With Gui the designer shows
// in a window instead until a person closes it, and each Ctrl+S writes the
// unit and its layout (ENoDisplay without a display).
void RunDesign(const std::vector<std::string>& packages, const TDesignOptions& options);
// Creates a registered class as RunRender does and shows it live in a
// window titled with the class name until the window is closed; it is then
// freed. ENoDisplay without a display.
void RunShow(const std::vector<std::string>& packages, const TContainerOptions& options);
