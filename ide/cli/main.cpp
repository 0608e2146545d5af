// kalbrin-ide: the host that plays the IDE, on the command line.
#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "Commands.h"
#include "DesignModule.h"
#include "ModuleNames.h"
#include "DesignScript.h"
#include "ProjectRun.h"

namespace {

constexpr const char* Footer =
    "Packages: kalbrin70.so and kalbrin70dsg.so are loaded from $KALBRIN_PACKAGE_DIR, or else from the\n"
    "lib directory beside the executable's directory; then each --package in the order given. A package's\n"
    "registration procedure is its exported entry `Register`, called once it is loaded.\n"
    "Windows: new --gui, design --gui and show need a display (DISPLAY or WAYLAND_DISPLAY); without one they\n"
    "fail, and so does a program that run starts.\n"
    "Exit status: 0 on success, 1 on failure, 2 for a bad command line or an unknown container class.";

// Returns the status it was given, so a caller can report and leave in one statement. The message
// goes to standard error and so stays out of what a command prints.
int Fail(const std::string& message, int status) {
  std::cerr << "kalbrin-ide: " << message << '\n';
  return status;
}

// What a command printed counts only once it has reached standard output (a
// full disk fails only here).
int Finish(int status) {
  // Cleared first so that a reason left by some earlier call is not reported as this one's; if the
  // flush fails with errno still 0, the message goes out without a reason.
  errno = 0;
  if (std::cout.flush()) return status;
  // Kept before the message is put together, as the library calls that do so may change errno.
  const int error = errno;
  return Fail(std::string("Cannot write to standard output") + (error ? ": " + std::string(std::strerror(error)) : ""), 1);
}

// The callback runs while the line is parsed and writes through the reference, so the variable has
// to live until then. It stays empty without --mode, which keeps "not chosen" apart from 0, the
// value for instance; the check lets only the two words through, so the lambda needs no third
// case.
void AddModeOption(CLI::App& command, std::optional<int>& mode) {
  command
      .add_option_function<std::string>(
          "--mode", [&mode](const std::string& m) { mode = m == "class" ? 1 : 0; },
          "instance: a designed container (the dialog's first item); class: a container class that registers itself")
      ->check(CLI::IsMember({"instance", "class"}));
}

// --base and --name are stored straight into choices, but the mode comes back in a variable of its
// own, which Run copies into the choices after parsing.
void AddChoiceOptions(CLI::App& command, TDialogChoices& choices, std::optional<int>& mode) {
  command.add_option("--base", choices.BaseClass, "the base class: the first node of the tree with that text")
      ->type_name("CLASS");
  AddModeOption(command, mode);
  command.add_option("--name", choices.ClassName, "typed over the class-name box")->type_name("TEXT");
}

// --png is required here, so render and dialog fail at parsing without it; design declares its own
// --png, which may be left out.
void AddPictureOptions(CLI::App& command, TPictureOptions& picture) {
  command.add_option("--png", picture.File, "the PNG file to write")->required()->type_name("FILE");
  command.add_flag("--force", picture.Force, "replace an existing file");
}

void AddContainerOptions(CLI::App& command, TContainerOptions& container) {
  command.add_option("CLASS", container.ClassName, "a registered container class or palette component")->required();
  command.add_option("--width", container.Width, "resize it to this width first")
      ->check(CLI::Range(1, 32767))
      ->type_name("W");
  command.add_option("--height", container.Height, "resize it to this height first")
      ->check(CLI::Range(1, 32767))
      ->type_name("H");
}

// Declares the options, parses the line, then runs one command. The options hold references to the
// variables declared here, so nothing may rely on those before parse has filled them, and they
// must stay in scope until then.
int Run(int argc, char** argv) {
  CLI::App app("The Kalbrin IDE host: loads the container packages and runs their wizard.", "kalbrin-ide");
  app.footer(Footer);
  app.require_subcommand(0, 1);  // none is reported below, so that a misspelt one is named
  std::vector<std::string> packages;
  // Belongs to the host and not to a command, so it is written before the command's name:
  // kalbrin-ide --package FILE list.
  app.add_option("--package", packages, "load a developer's package after the design package (repeatable)")
      ->type_name("FILE");

  TNewOptions newOptions;
  std::optional<int> newMode;
  bool newApplication = false;
  CLI::App* newCommand =
      app.add_subcommand("new", "run \"Custom Container\" of the \"New\" page and print the files written");
  AddChoiceOptions(*newCommand, newOptions.Choices, newMode);
  newCommand->add_option("--dir", newOptions.Directory, "the project directory (default: the current one)")
      ->type_name("DIR");
  newCommand
      ->add_option_function<std::string>(
          "--language",
          [&newOptions](const std::string& l) { newOptions.Language = l == "c++" ? TLanguage::Cpp : TLanguage::Pascal; },
          "pascal (the default): a Pascal unit; c++: a header and a source, and the directory's CMakeLists.txt")
      ->check(CLI::IsMember({"pascal", "c++"}));
  CLI::Option* cancel =
      newCommand->add_flag("--cancel", newOptions.Cancel, "press Escape instead of Enter: nothing is written");
  newCommand->add_flag("--force", newOptions.Force, "replace existing files");
  // Only sets a flag: the command is still new, and the dispatch at the end picks
  // RunNewApplication in place of RunNew.
  CLI::Option* application = newCommand->add_flag(
      "--application", newApplication,
      "the \"Application\" item instead: the program Project1 (Project1.dpr, or Project1.cpp and a CMakeLists.txt "
      "that builds it) and its main form's unit, Unit1");
  newCommand
      ->add_flag("--gui", newOptions.Gui,
                 "show the dialog in a window (needs a display): the other choices only pre-select, a person "
                 "finishes (Finish or Enter) or cancels (Cancel, Escape or the close box: nothing is written); "
                 "once finished, the designer opens on the new module until its window is closed")
      ->excludes(cancel);
  // The names are looked up among the options new has so far, so this comes after they are added.
  // --dir, --language, --force and --gui still go with --application.
  for (const char* choice : {"--base", "--mode", "--name", "--cancel"}) application->excludes(choice);

  TDialogChoices dialogChoices;
  std::optional<int> dialogMode;
  TPictureOptions dialogPicture;
  CLI::App* dialogCommand = app.add_subcommand("dialog", "save the wizard's dialog, after the choices, as a PNG");
  AddChoiceOptions(*dialogCommand, dialogChoices, dialogMode);
  AddPictureOptions(*dialogCommand, dialogPicture);

  CLI::App* listCommand =
      app.add_subcommand("list", "the registered container classes: index, class, unit, base container index");
  CLI::App* packagesCommand =
      app.add_subcommand("packages", "the loaded packages: name, description, units of its table");

  TRenderOptions render;
  CLI::App* renderCommand =
      app.add_subcommand("render", "create a registered class, paint it and save it as a PNG");
  AddContainerOptions(*renderCommand, render.Container);
  AddPictureOptions(*renderCommand, render.Picture);

  TDesignOptions design;
  CLI::App* designCommand = app.add_subcommand("design", "open a unit and its layout in the designer, driven by a script or in a window");
  designCommand->add_option("UNIT", design.Unit, "the unit (Unit1.pas, or Unit1.h or Unit1.cpp); its layout (Unit1.dfm) is beside it")->required();
  CLI::Option* script =
      designCommand->add_option("--script", design.Script, "design input, one line each (see the README)")->type_name("FILE");
  CLI::Option* designPicture =
      designCommand->add_option("--png", design.PictureFile, "save the designer's window after the script")->type_name("OUT");
  // take_all keeps the value of each repetition: --search a --search b leaves both directories, in
  // that order.
  designCommand
      ->add_option("--search", design.SearchDirectories,
                   "look there too for the units and layouts an inherited layout's ancestors have (repeatable)")
      ->expected(1)
      ->take_all()
      ->type_name("DIR");
  designCommand->add_flag("--force", design.Force, "replace an existing picture; make a new layout when the unit has none");
  designCommand
      ->add_flag("--gui", design.Gui,
                 "show the designer in a window (needs a display) until it is closed: Ctrl+S saves the unit and "
                 "its layout; closing with unsaved changes asks to save (Enter), discard or stay (Escape)")
      ->excludes(script)
      ->excludes(designPicture);

  TContainerOptions show;
  CLI::App* showCommand = app.add_subcommand(
      "show", "create a registered class and show it live in a window (needs a display) until closed");
  AddContainerOptions(*showCommand, show);

  std::string runDirectory = ".";
  CLI::App* runCommand = app.add_subcommand(
      "run", "configure and build a C++ application's project directory, then run its program (exit status: its own)");
  runCommand->add_option("DIR", runDirectory, "the project directory (default: the current one); builds in DIR/build");

  for (CLI::App* command : {newCommand, dialogCommand, listCommand, packagesCommand, renderCommand, showCommand,
                            designCommand, runCommand})
    command->footer(Footer);

  try {
    // CallForHelp is itself a ParseError, so its handler stands first; in the other order --help
    // would end as a bad command line with status 2.
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();  // the help of the command given, if any
    return Finish(0);
  } catch (const CLI::ParseError& e) {
    return Fail(e.what(), 2);
  }
  // The parser accepts a line without a command, so it is refused here, with the same status as
  // other mistakes on the line.
  if (app.get_subcommands().empty())
    return Fail("a command is required: new, dialog, list, packages, render, show, design or run", 2);
  // The modes are copied only now because parse fills the two variables; any earlier, both would
  // still be empty.
  newOptions.Choices.Mode = newMode;
  dialogChoices.Mode = dialogMode;

  try {
    // A command tests true when it was given on the line. With --application newCommand is true as
    // well, so the narrower test has to come first.
    if (*newCommand && newApplication) RunNewApplication(packages, newOptions, std::cout);
    else if (*newCommand) RunNew(packages, newOptions, std::cout);
    else if (*runCommand) return Finish(RunProject(runDirectory));
    else if (*dialogCommand) RunDialog(packages, dialogChoices, dialogPicture);
    else if (*listCommand) RunList(packages, std::cout);
    else if (*packagesCommand) RunPackages(packages, std::cout);
    else if (*renderCommand) RunRender(packages, render);
    else if (*showCommand) RunShow(packages, show);
    else if (*designCommand) RunDesign(packages, design);
  } catch (const EDesignScriptError& e) {
    // Handlers are tried in order, so the four kinds of error that give 2 stand before the general
    // Exception, which gives 1. BadLine throws this one both for a line that cannot be parsed and
    // for a step the window refuses.
    return Fail(e.Message(), 2);
  } catch (const EDesignModuleError& e) {
    return Fail(e.Message(), 2);
  } catch (const EModuleNameError& e) {
    return Fail(e.Message(), 2);
  } catch (const EUnknownContainer& e) {
    return Fail(e.Message(), 2);
  } catch (const Exception& e) {
    return Fail(e.Message(), 1);
  } catch (const std::exception& e) {
    return Fail(e.what(), 1);
  }
  // RunProject's status has been returned above; the other commands end here with 0, provided
  // their output could be written.
  return Finish(0);
}

}  // namespace

// Catches what is thrown outside Run's own try blocks, such as a mistake in declaring the options,
// so that it too ends as a message and status 1.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    return Fail(e.what(), 1);
  }
}
