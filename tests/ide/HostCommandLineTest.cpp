/*
 * Runs the kalbrin-ide program as a separate process and judges it from outside: by its exit
 * status, the text on its two output streams and the files it leaves. A fixture gives each test a
 * new temporary directory, in whose project subdirectory the program runs; the tests then read
 * files back or list that directory. Status 0 means success, 1 a command that failed, and 2 a
 * usage error or a refused class name. Tests of unit numbering run the program several times in
 * one directory, so the order of their runs matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "TextFiles.h"

namespace fs = std::filesystem;

namespace {

// Lines joined by CR LF, as the unit templates are.
std::string CrLfLines(std::initializer_list<const char*> lines) {
  // A CR LF follows the last line too, so a text compared with this one must also end in CR LF.
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

// The zeros make an empty {} mean 0 by 0. No test expects that size, so a file that is not a PNG
// fails the comparison.
struct TPictureSize {
  std::uint32_t Width = 0, Height = 0;
  friend bool operator==(const TPictureSize&, const TPictureSize&) = default;
};

// Width and height from a PNG file's header; zero for anything else.
TPictureSize PngSize(const fs::path& path) {
  const std::string data = ReadFile(path);
  // The 24 bytes are 8 of signature, 4 of chunk length, 4 of chunk name, and 4 each for width and
  // height. The size test has to come first, because compare throws when its start lies past the
  // end of the string.
  if (data.size() < 24 || data.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || data.compare(12, 4, "IHDR") != 0) return {};
  auto be32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // PNG stores numbers with the high byte first: 00 00 01 D4 gives 1 * 256 + 212 = 468. The cast
    // matters for bytes such as D4: where char is signed they would be sign-extended and set all
    // the higher bits of v.
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

// There are two levels of directory: dir_ holds what a test sets up around the project, and
// project below it is where the program runs. A listing of project therefore shows just what the
// program wrote or the test itself put there.
class HostCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X in place, so the pattern has to be a writable string, and
    // afterwards it holds the name of the directory made.
    std::string pattern = (fs::temp_directory_path() / "kalbrin-ide-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    fs::create_directory(dir_ / "project");
  }
  // A symbolic link is deleted itself, not followed, so a test may leave links in dir_.
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the host in the project directory; its standard output goes to
  // `standardOutput` when given.
  TProgramRun Run(const std::vector<std::string>& args, const char* standardOutput = nullptr) {
    // Relative paths in args count from the project directory. The three environment variables are
    // set empty so that values from the tester's own session do not reach the program, and a
    // desktop and a build machine give the same results.
    std::vector<std::string> argv{KALBRIN_IDE};
    argv.insert(argv.end(), args.begin(), args.end());
    // The host's commands here are the headless ones.
    return RunProgram(argv, {.Dir = Project(),
                             .Environment = {{"KALBRIN_PACKAGE_DIR", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
                             .Out = standardOutput ? standardOutput : ""});
  }

  fs::path Project() const { return dir_ / "project"; }
  // Directories are listed as well as files, so an empty result also shows that no directory was
  // made. Names are relative to the project, and sorted because the iterator promises no order.
  std::vector<std::string> ProjectFiles() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(Project()))
      names.push_back(fs::relative(e.path(), Project()).string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir_;
};

using Files = std::vector<std::string>;

// ---------------------------------------------------------------------------
// new

TEST_F(HostCommandLine, NewWithTheDialogsDefaultsWritesAFormUnitAndItsLayout) {
  TProgramRun run = Run({"new"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "Unit1.pas\nUnit1.dfm\n");
  EXPECT_EQ(run.Err, "");
  const std::string unit = ReadFile(Project() / "Unit1.pas");
  EXPECT_NE(unit.find("\r\n  TForm1 = class(TForm)\r\n"), std::string::npos) << unit;
  EXPECT_NE(unit.find("\r\nvar\r\n  Form1: TForm1;\r\n"), std::string::npos) << unit;
  // rfind from position 0 can match at the very start alone, so a result of 0 means the file
  // begins with this text. The layout's lines end in a bare LF, unlike the CR LF of the unit.
  EXPECT_EQ(ReadFile(Project() / "Unit1.dfm").rfind("object Form1: TForm1\n", 0), 0u);
}

TEST_F(HostCommandLine, NewBoxUnitIsTheContainerTemplateFilledIn) {
  // The directory out does not exist yet, so the program has to make it, and the printed paths
  // keep it as their prefix. The whole unit is compared below, so one changed space or line end in
  // the template fails this test.
  TProgramRun run = Run({"new", "--base", "TBox", "--dir", "out"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "out/Unit1.pas\nout/Unit1.dfm\n");
  EXPECT_EQ(ReadFile(Project() / "out/Unit1.pas"),
            CrLfLines({"unit Unit1;",
                       "",
                       "interface",
                       "",
                       "uses",
                       "  Windows, Messages, SysUtils, Classes, Graphics, Controls,",
                       "  Forms, Dialogs, Boxes;",
                       "",
                       "type",
                       "  TBox1 = class(TBox)",
                       "  private",
                       "    { Private declarations }",
                       "  protected",
                       "    { Protected declarations }",
                       "  public",
                       "    { Public declarations }",
                       "  published",
                       "    { Published declarations }",
                       "  end;",
                       "",
                       "procedure Register;",
                       "",
                       "implementation",
                       "",
                       "{$R *.DFM}",
                       "",
                       "procedure Register;",
                       "begin",
                       "  RegisterComponents('Composites', [TBox1]);",
                       "end;",
                       "",
                       "end."}));
  // The 320 by 240 given here is also the size at which the render test expects TBox to be
  // painted.
  EXPECT_EQ(ReadFile(Project() / "out/Unit1.dfm"),
            "object Box1: TBox1\n  Left = 0\n  Top = 0\n  Width = 320\n  Height = 240\nend\n");
}

// One run of the new command: the arguments after the command, and what the Pascal unit must and
// must not hold. The entries are whole lines, so their indentation counts. LayoutFirstLine has an
// initialiser so that a case can leave it out; when empty, the layout is not read.
struct TNewCase {
  std::vector<std::string> Args;
  std::vector<std::string> Present;  // lines of the unit, without their CR LF
  std::vector<std::string> Absent;
  std::string LayoutFirstLine = {};  // when given
};

class NewChoices : public HostCommandLine, public ::testing::WithParamInterface<TNewCase> {};

TEST_P(NewChoices, ReachTheUnit) {
  std::vector<std::string> args{"new"};
  args.insert(args.end(), GetParam().Args.begin(), GetParam().Args.end());
  TProgramRun run = Run(args);
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string unit = ReadFile(Project() / "Unit1.pas");
  // The line ends on both sides make this a match of a whole line, so a longer line that merely
  // contains the text does not count. The first line of the file has no line end before it and can
  // never match.
  for (const std::string& line : GetParam().Present)
    EXPECT_NE(unit.find("\n" + line + "\r\n"), std::string::npos) << line << "\n" << unit;
  for (const std::string& line : GetParam().Absent)
    EXPECT_EQ(unit.find("\n" + line + "\r\n"), std::string::npos) << line << "\n" << unit;
  if (!GetParam().LayoutFirstLine.empty()) {
    EXPECT_EQ(ReadFile(Project() / "Unit1.dfm").rfind(GetParam().LayoutFirstLine + "\n", 0), 0u);
  }
}

// The form name is the class name without its first letter, whatever that letter is: TMain gives
// Main, Xyz gives yz and MyBox gives yBox. In class mode the TControlGroupBox unit registers
// itself through RegisterCustomContainer and must not hold the {$R *.DFM} line, since no layout
// goes with it. The data module must not hold procedure Register.
INSTANTIATE_TEST_SUITE_P(
    HostCommandLine, NewChoices,
    ::testing::Values(
        // The base is the first node of that text, letter case ignored.
        TNewCase{{"--base", "tdatamodule"}, {"  TDataModule1 = class(TDataModule)", "  DataModule1: TDataModule1;"},
                 {"procedure Register;"}},
        TNewCase{{"--base", "TControlGroupBox", "--mode", "class", "--name", "TMyGroup"},
                 {"  TMyGroup = class(TControlGroupBox)", "  QzReg;", "  RegisterCustomContainer(TMyGroup);"},
                 {"{$R *.DFM}"}},
        // A name of two characters keeps the proposed one.
        TNewCase{{"--base", "TFrame", "--name", "TX"}, {"  TFrame1 = class(TFrame)", "  Forms, Dialogs, Boxes;"}, {}},
        // The typed name replaces the box's "T" rather than following it.
        TNewCase{{"--mode", "instance", "--name", "TMain"}, {"  TMain = class(TForm)", "  Main: TMain;"}, {},
                 "object Main: TMain"},
        // Without a leading "T" the form name still drops the first letter
        // ("Xyz: Xyz" would not compile); the layout names the unit's class.
        TNewCase{{"--name", "Xyz"}, {"  Xyz = class(TForm)", "  yz: Xyz;"}, {}, "object yz: Xyz"},
        TNewCase{{"--base", "TBox", "--name", "MyBox"}, {"  MyBox = class(TBox)"}, {}, "object yBox: MyBox"}));

TEST_F(HostCommandLine, NewInCppWritesHeaderSourceLayoutAndTheDirectorysPackage) {
  // One C++ run gives four files, printed in the order header, source, layout, project file. The
  // package in CMakeLists.txt takes its name from the directory, here boxes.
  TProgramRun run = Run({"new", "--language", "c++", "--base", "TBox", "--dir", "boxes"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "boxes/Unit1.h\nboxes/Unit1.cpp\nboxes/Unit1.dfm\nboxes/CMakeLists.txt\n");
  EXPECT_EQ(run.Err, "");
  const std::string header = ReadFile(Project() / "boxes/Unit1.h");
  // Unit1.layout.h is included but is not among the files written. The TBox1_LAYOUT macro used in
  // the class body is of the kind that the layout compiler puts into the header it makes at build
  // time.
  EXPECT_NE(header.find("\r\n#include \"Forms.h\"\r\n#include \"Boxes.h\"\r\n#include \"Unit1.layout.h\"\r\n"),
            std::string::npos) << header;
  EXPECT_NE(header.find("\r\nclass TBox1 : public TBox {\r\n  DECLARE_CLASS(TBox1, TBox)\r\n  TBox1_LAYOUT\r\n"),
            std::string::npos) << header;
  const std::string source = ReadFile(Project() / "boxes/Unit1.cpp");
  EXPECT_NE(source.find("RegisterComponents(\"Composites\", {TBox1::StaticClass()});"), std::string::npos) << source;
  EXPECT_EQ(ReadFile(Project() / "boxes/Unit1.dfm").rfind("object Box1: TBox1\n", 0), 0u);
  const std::string project = ReadFile(Project() / "boxes/CMakeLists.txt");
  EXPECT_NE(project.find("find_package(Kalbrin REQUIRED)\n\nkalbrin_package(boxes\n"), std::string::npos) << project;
  EXPECT_NE(project.find("  UNITS Unit1\n  LAYOUTS Unit1.dfm\n)\n"), std::string::npos) << project;

  // A class without a layout adds its unit alone; a form adds both.
  ASSERT_EQ(Run({"new", "--language", "c++", "--base", "TBox", "--mode", "class", "--dir", "boxes"}).Status, 0);
  // Both runs build on the first one. Class mode takes the number 2 and writes no layout; the form
  // takes 3 and writes one. UNITS therefore grows to three names while LAYOUTS skips Unit2.dfm.
  TProgramRun form = Run({"new", "--language", "c++", "--dir", "boxes"});
  ASSERT_EQ(form.Status, 0) << form.Err;
  EXPECT_EQ(form.Out, "boxes/Unit3.h\nboxes/Unit3.cpp\nboxes/Unit3.dfm\nboxes/CMakeLists.txt\n");
  EXPECT_NE(ReadFile(Project() / "boxes/CMakeLists.txt").find("  UNITS Unit1 Unit2 Unit3\n  LAYOUTS Unit1.dfm Unit3.dfm\n)\n"),
            std::string::npos);
}

TEST_F(HostCommandLine, NewInCppLeavesACMakeListsItDidNotWriteAlone) {
  const std::string mine = "project(Mine)\nadd_library(mine SHARED mine.cpp)\n";
  std::ofstream(Project() / "CMakeLists.txt") << mine;
  // A foreign CMakeLists.txt is no error: the unit is written and the status stays 0. The advice
  // goes to standard error, so standard output still lists just the files that were written.
  TProgramRun run = Run({"new", "--language", "c++", "--base", "TControlGroupBox"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "Unit1.h\nUnit1.cpp\nUnit1.dfm\n");
  EXPECT_EQ(run.Err,
            "kalbrin-ide: CMakeLists.txt is not the one kalbrin-ide wrote and is left as it is: add Unit1 and "
            "Unit1.dfm to it yourself\n");
  EXPECT_EQ(ReadFile(Project() / "CMakeLists.txt"), mine);
}

TEST_F(HostCommandLine, NewInPascalIgnoresTheCppUnitsNumbering) {
  ASSERT_EQ(Run({"new", "--language", "c++", "--base", "TBox"}).Status, 0);
  TProgramRun pascal = Run({"new", "--base", "TBox", "--language", "pascal"});
  ASSERT_EQ(pascal.Status, 0) << pascal.Err;
  EXPECT_EQ(pascal.Out, "Unit2.pas\nUnit2.dfm\n");  // Unit1.dfm is taken; no CMakeLists.txt for Pascal
}

// Class names the unit could not compile with are refused before anything
// is written: one line naming the name and the reason, exit status 2.
TEST_F(HostCommandLine, NewRefusesAClassNameThatCannotCompile) {
  // Reserved words are matched without regard to letter case, so Begin is refused like class.
  // Unit1 clashes because the directory is empty and the new unit would take that very name. X12
  // is a valid identifier in itself, but without its first letter it leaves 12 as the form name,
  // which is why that message speaks of a component name.
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } cases[] = {
      {{"--name", "class"}, "'class' is not a valid class name: it is a reserved word"},
      {{"--name", "Begin"}, "'Begin' is not a valid class name: it is a reserved word"},
      {{"--name", "TForm"}, "'TForm' is not a valid class name: a class of that name exists already"},
      {{"--base", "TBox", "--name", "TBox"}, "'TBox' is not a valid class name: a class of that name exists already"},
      {{"--name", "Unit1"}, "'Unit1' is not a valid class name: it is the name of its unit"},
      {{"--name", "123"}, "'123' is not a valid class name: it is no identifier"},
      {{"--name", "T a"}, "'T a' is not a valid class name: it is no identifier"},
      {{"--name", "X12"}, "'12' is not a valid component name: it is the form name that the class name 'X12' gives"},
  };
  for (const auto& c : cases) {
    // No directory out exists, so a run that made it before checking the name would show up in
    // ProjectFiles, even if it wrote no file there.
    std::vector<std::string> args{"new", "--dir", "out"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const TProgramRun run = Run(args);
    EXPECT_EQ(run.Status, 2) << testing::PrintToString(c.Args) << run.Err;
    EXPECT_EQ(run.Err, "kalbrin-ide: " + std::string(c.Message) + "\n");
    EXPECT_EQ(ProjectFiles(), Files{}) << testing::PrintToString(c.Args);
  }
}

// A container class of its own links no layout: none is written.
TEST_F(HostCommandLine, AClassWithoutLayoutGetsNoneAndRendersAsItsBase) {
  TProgramRun run = Run({"new", "--base", "TControlGroupBox", "--mode", "class", "--name", "TFancyGroup"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "Unit1.pas\n");
  // The complete listing is compared, so a layout that was written but not printed would be
  // noticed too.
  EXPECT_EQ(ProjectFiles(), Files{"Unit1.pas"});
}

TEST_F(HostCommandLine, NewCancelledWritesNothing) {
  // The other choices are valid and would give a unit without --cancel. Cancelling counts as a
  // normal outcome, hence status 0 and no output.
  TProgramRun run = Run({"new", "--base", "TBox", "--name", "TGone", "--cancel"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(ProjectFiles(), Files{});
}

TEST_F(HostCommandLine, SecondNewInTheSameDirectoryTakesTheNextUnitNumber) {
  ASSERT_EQ(Run({"new", "--base", "TBox"}).Status, 0);
  // The text is kept before the second run so that the comparison below can show that the first
  // unit was not rewritten.
  const std::string first = ReadFile(Project() / "Unit1.pas");
  TProgramRun run = Run({"new", "--base", "TBox"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "Unit2.pas\nUnit2.dfm\n");
  // The proposed class name takes the number of its unit: Unit1 holds TBox1 and Unit2 holds TBox2.
  EXPECT_NE(ReadFile(Project() / "Unit2.pas").find("  TBox2 = class(TBox)\r\n"), std::string::npos);
  EXPECT_EQ(ReadFile(Project() / "Unit1.pas"), first);
  EXPECT_EQ(ProjectFiles(), (Files{"Unit1.dfm", "Unit1.pas", "Unit2.dfm", "Unit2.pas"}));
}

// ---------------------------------------------------------------------------
// Errors

class UsageErrors : public HostCommandLine, public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(UsageErrors, ExitWithStatusTwoAndOneLine) {
  TProgramRun run = Run(GetParam());
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(run.Err.rfind("kalbrin-ide: ", 0), 0u) << run.Err;
  // Counting line ends catches any further line, such as a usage text printed after the message.
  EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
  EXPECT_EQ(ProjectFiles(), Files{});
}

// The cases are an unknown class in three commands, an unknown language and mode, render without a
// class, a width of 0, an unknown option, an unknown command and, last, no arguments at all.
INSTANTIATE_TEST_SUITE_P(HostCommandLine, UsageErrors,
                         ::testing::Values(std::vector<std::string>{"new", "--base", "TNope"},
                                           std::vector<std::string>{"new", "--language", "cobol"},
                                           std::vector<std::string>{"new", "--mode", "both"},
                                           std::vector<std::string>{"dialog", "--png", "d.png", "--base", "TNope"},
                                           std::vector<std::string>{"render", "TNope", "--png", "r.png"},
                                           std::vector<std::string>{"render", "--png", "r.png"},
                                           std::vector<std::string>{"render", "TBox", "--png", "r.png", "--width", "0"},
                                           std::vector<std::string>{"list", "--bogus"},
                                           std::vector<std::string>{"frobnicate"},
                                           std::vector<std::string>{}));

TEST_F(HostCommandLine, UnknownBaseNamesTheClass) {
  // The table above fixes just the prefix and the number of lines; here the whole message is
  // compared.
  EXPECT_EQ(Run({"new", "--base", "TNope"}).Err, "kalbrin-ide: unknown container class: TNope\n");
}

TEST_F(HostCommandLine, FailuresExitWithStatusOneAndLeaveNothingBehind) {
  // Hostile surroundings, outside the project directory.
  const fs::path fifo = dir_ / "fifo", link = dir_ / "link", kept = dir_ / "kept";
  // Opening a named pipe for writing blocks until a reader comes, and none does here. The program
  // therefore has to look at the kind of file before it opens it, or the test would hang.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  std::ofstream(kept) << "kept";
  fs::create_symlink(kept, link);
  // The first 2000 bytes of the real library keep its ELF header while the contents of its
  // segments are cut off. The path to it goes from the program's directory to the neighbouring lib
  // directory.
  const fs::path truncated = dir_ / "truncated.so";
  std::ofstream(truncated, std::ios::binary)
      << ReadFile(fs::path(KALBRIN_IDE).parent_path() / ".." / "lib" / "kalbrin70.so").substr(0, 2000);
  // Message is just a part of the expected line, since the paths in it change from run to run.
  // With --force a regular file may be replaced, but a pipe, a link and a directory are still
  // refused. No directory can be made below /proc/self, whatever rights the tester has. The name
  // of 301 letters is a valid identifier, so it ends with status 1 and not with the 2 of a refused
  // class name.
  struct {
    std::vector<std::string> Args;
    std::string Message;
  } cases[] = {
      {{"--package", "missing.so", "list"}, "Cannot load package 'missing.so': No such file or directory"},
      {{"--package", truncated.string(), "list"}, "': It is truncated: a loadable segment ends beyond the file."},
      {{"--package", dir_.string(), "list"}, "': It is not a regular file."},
      {{"render", "TDataModule", "--png", "r.png"}, "TDataModule is no control"},
      {{"new", "--dir", "/proc/self/no-such-dir"}, "Cannot create"},
      {{"render", "TBox", "--png", "target/"}, "\"target/\": the name ends in a directory separator"},
      {{"render", "TBox", "--png", "deep/er/"}, "the name ends in a directory separator"},
      {{"render", "TBox", "--png", fifo.string(), "--force"}, "it exists and is not a regular file"},
      {{"dialog", "--png", link.string(), "--force"}, "it exists and is not a regular file"},
      {{"dialog", "--png", dir_.string(), "--force"}, "it is a directory"},
      // Names the layout cannot take: refused before any directory is made.
      {{"new", "--dir", "out/deep", "--name", "T" + std::string(300, 'a')}, "Name too long for a stored layout"},
  };
  for (const auto& c : cases) {
    TProgramRun run = Run(c.Args);
    EXPECT_EQ(run.Status, 1) << testing::PrintToString(c.Args);
    EXPECT_EQ(run.Err.rfind("kalbrin-ide: ", 0), 0u) << run.Err;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
  }
  // The listing comes after all the cases, so one leftover from any of them fails it. A link that
  // is still a link, with its target unchanged, shows that --force neither replaced the link nor
  // wrote through it.
  EXPECT_EQ(ProjectFiles(), Files{});
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFile(kept), "kept");
}

// Output that does not reach standard output is a failure.
TEST_F(HostCommandLine, AFailedWriteOfStandardOutputExitsOne) {
  // Every write to /dev/full fails for lack of space. Buffered output may meet that error only
  // when it is flushed, so a program that does not check its last flush would exit with 0 here.
  // The rule holds for help text and for the file names that new prints as well.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"list"}, std::vector<std::string>{"packages"},
                                               std::vector<std::string>{"new", "--base", "TBox"},
                                               std::vector<std::string>{"list", "--help"}}) {
    TProgramRun run = Run(args, "/dev/full");
    EXPECT_EQ(run.Status, 1) << args[0];
    EXPECT_EQ(run.Err, "kalbrin-ide: Cannot write to standard output: No space left on device\n");
  }
}

TEST_F(HostCommandLine, PicturesReplaceAFileOnlyWithForce) {
  std::ofstream(Project() / "d.png") << "mine";
  TProgramRun refused = Run({"dialog", "--png", "d.png"});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_NE(refused.Err.find("the file exists"), std::string::npos) << refused.Err;
  // Opening a file for output would empty it, so the refusal has to come before that; the old
  // contents show that it did.
  EXPECT_EQ(ReadFile(Project() / "d.png"), "mine");

  TProgramRun forced = Run({"dialog", "--png", "d.png", "--force"});
  ASSERT_EQ(forced.Status, 0) << forced.Err;
  EXPECT_EQ(PngSize(Project() / "d.png"), (TPictureSize{468, 323}));
  EXPECT_EQ(ProjectFiles(), Files{"d.png"});  // no temporary left beside it
}

// ---------------------------------------------------------------------------
// list, packages, dialog, render, help

TEST_F(HostCommandLine, ListShowsTheRegistryInOrder) {
  TProgramRun run = Run({"list"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // Tabs part the fields, and the first field counts the rows from 0. The last one is not a second
  // index, though it looks like one here: the example package's rows 6 and 7 both have 3, the same
  // as TBox.
  EXPECT_EQ(run.Out,
            "0\tTForm\tForms\t0\n"
            "1\tTDataModule\tClasses\t1\n"
            "2\tTFrame\tForms\t2\n"
            "3\tTBox\tBoxes\t3\n"
            "4\tTControlGroupBox\tBoxes\t4\n"
            "5\tTControlScrollBox\tBoxes\t5\n");
}

TEST_F(HostCommandLine, PackagesShowTheirDescriptionsAndUnits) {
  TProgramRun run = Run({"packages"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // Spaces part the unit names, which are not sorted: Qzwizres stands before Qzwiz.
  EXPECT_EQ(run.Out,
            "kalbrin70\tKalbrin5 for Delphi 7\tBoxes Qzreg Qzregprc\n"
            "kalbrin70dsg\tKalbrin5 for Delphi 7 (Design)\tBoxes Qzreg Qzwdlg Qzwizres Qzwiz\n");
}

TEST_F(HostCommandLine, DialogPictureIsTheClientArea) {
  TProgramRun run = Run({"dialog", "--png", "d.png", "--base", "TControlScrollBox", "--mode", "class", "--name", "TLook"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "");
  EXPECT_EQ(PngSize(Project() / "d.png"), (TPictureSize{468, 323}));
  EXPECT_EQ(ProjectFiles(), Files{"d.png"});  // a look at the dialog creates no module
  // The choices show: the dialog as it opens looks different.
  ASSERT_EQ(Run({"dialog", "--png", "opened.png"}).Status, 0);
  EXPECT_EQ(PngSize(Project() / "opened.png"), (TPictureSize{468, 323}));
  // The size is the same whatever the choices are, so only the contents can tell the two pictures
  // apart. Equal bytes would mean that --base, --mode and --name had no effect on the dialog.
  EXPECT_NE(ReadFile(Project() / "opened.png"), ReadFile(Project() / "d.png"));
}

TEST_F(HostCommandLine, RenderPaintsTheContainerAtItsSize) {
  ASSERT_EQ(Run({"render", "TBox", "--png", "box.png"}).Status, 0);
  EXPECT_EQ(PngSize(Project() / "box.png"), (TPictureSize{320, 240}));
  // The class name is found without regard to letter case, and the given width and height replace
  // the default size.
  TProgramRun resized = Run({"render", "tcontrolgroupbox", "--png", "group.png", "--width", "200", "--height", "90"});
  ASSERT_EQ(resized.Status, 0) << resized.Err;
  EXPECT_EQ(PngSize(Project() / "group.png"), (TPictureSize{200, 90}));
}

TEST_F(HostCommandLine, HelpOnEveryCommand) {
  // The empty string stands for help on the program as a whole. It is not passed on, as the
  // program would otherwise receive an empty argument in the place of a command.
  for (const char* command : {"", "new", "dialog", "list", "packages", "render", "show"}) {
    std::vector<std::string> args;
    if (*command) args.push_back(command);
    args.push_back("--help");
    TProgramRun run = Run(args);
    EXPECT_EQ(run.Status, 0) << command;
    EXPECT_NE(run.Out.find(std::string("Usage: kalbrin-ide") + (*command ? " " : "") + command), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("KALBRIN_PACKAGE_DIR"), std::string::npos) << command;
    EXPECT_NE(run.Out.find("need a display"), std::string::npos) << command;
  }
}

// The window commands without a display: one line, and nothing written.
TEST_F(HostCommandLine, WindowCommandsNeedADisplay) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"new", "--gui"}, std::vector<std::string>{"show", "TBox"},
        std::vector<std::string>{"design", "Unit1.pas", "--gui"}}) {
    // Run sets both display variables empty, so no window can open on the tester's screen.
    // Unit1.pas does not exist, yet the message is about the display: that check has to come
    // before the file is looked at.
    TProgramRun run = Run(args);
    EXPECT_EQ(run.Status, 1) << args[0];
    EXPECT_EQ(run.Err, "kalbrin-ide: no display: set DISPLAY or WAYLAND_DISPLAY\n") << args[0];
  }
  EXPECT_TRUE(ProjectFiles().empty());
}

#ifdef KALBRIN_EXAMPLE_PACKAGE
// A developer's package: its containers join the registry after the base
// classes and serve as bases of new units.
TEST_F(HostCommandLine, PackageOptionBringsTheDevelopersContainers) {
  TProgramRun list = Run({"--package", KALBRIN_EXAMPLE_PACKAGE, "list"});
  ASSERT_EQ(list.Status, 0) << list.Err;
  // The line end in front and the numbers 6 and 7 place these rows directly after the base
  // classes, which take 0 to 5.
  EXPECT_NE(list.Out.find("\n6\tTAddressBoxBase\tAddressBoxes\t3\n7\tTAddressBox\tAddressBoxes\t3\n"),
            std::string::npos)
      << list.Out;

  TProgramRun made = Run({"--package", KALBRIN_EXAMPLE_PACKAGE, "new", "--base", "TAddressBox"});
  ASSERT_EQ(made.Status, 0) << made.Err;
  const std::string unit = ReadFile(Project() / "Unit1.pas");
  // The unit that declares the chosen base class joins the end of the uses clause, without which
  // the unit could not name TAddressBox.
  EXPECT_NE(unit.find("  Forms, Dialogs, Boxes, AddressBoxes;\r\n"), std::string::npos) << unit;
  EXPECT_NE(unit.find("  TAddressBox1 = class(TAddressBox)\r\n"), std::string::npos) << unit;
}

// A container class without a layout of its own renders as its base does.
TEST_F(HostCommandLine, AContainerClassWithoutLayoutRendersAsItsBase) {
  TProgramRun run = Run({"--package", KALBRIN_EXAMPLE_PACKAGE, "render", "TAddressBoxBase", "--png", "base.png"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  ASSERT_EQ(Run({"render", "TBox", "--png", "box.png"}).Status, 0);
  // Comparing whole files works as long as equal pictures give equal bytes; a time stamp written
  // into the PNG would break this test.
  EXPECT_EQ(ReadFile(Project() / "base.png"), ReadFile(Project() / "box.png"));
}
#endif

}  // namespace
