// kalbrin-ide design, end to end: the built host run over copies of the
// wizard's unit, what it saves compiled with Free Pascal and read by its
// reader, and bad input that must leave every file as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "ProgramRun.h"
#include "Support.h"
#include "TextFiles.h"

namespace fs = std::filesystem;

namespace {

// Exit status and standard error of one run. A program killed before it could exit has status -1,
// as the crash test below expects.
struct TRun {
  int Status = -1;
  std::string Err;
};

// Runs `program` with `args` in `dir`; standard output goes to a file beside it.
TRun RunIn(const fs::path& dir, const std::string& program, const std::vector<std::string>& args,
           const fs::path& output) {
  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  const TProgramRun run = RunProgram(argv, {.Dir = dir, .Out = output});
  return {run.Status, run.Err};
}

// Gives each test a directory of its own with the wizard's unit and layout in it. Design runs the
// host there, and Files takes a snapshot that tests compare before and after a run to prove that
// nothing was written.
class DesignCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kalbrin-design-XXXXXX").string();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without its
    // directory.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    WriteFile(dir_ / "Unit1.pas", ReadFixture("Unit1.pas"));
    WriteFile(dir_ / "Unit1.dfm", ReadFixture("Unit1.dfm"));
  }
  void TearDown() override { fs::remove_all(dir_); }

  TRun Design(std::vector<std::string> args, std::map<std::string, std::string> environment = {}) {
    // Both inserts go to the front, so the later one ends up first: {"Unit1.pas"} becomes the
    // host's path, "design", "Unit1.pas".
    args.insert(args.begin(), "design");
    args.insert(args.begin(), KALBRIN_IDE);
    // Set after the caller's variables, so the run uses the built packages whatever a test passes
    // in.
    environment["KALBRIN_PACKAGE_DIR"] = KALBRIN_PACKAGE_DIR;
    const TProgramRun run = RunProgram(args, {.Dir = dir_, .Environment = environment, .Out = dir_ / "stdout.txt"});
    return {run.Status, run.Err};
  }
  // Every file of the project and its text, but the run's own output.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    // Takes the top level of the directory. A temporary left behind by a save shows up as an extra
    // name, so comparing two snapshots catches that as well as changed text.
    for (const fs::directory_entry& e : fs::directory_iterator(dir_))
      if (e.path().filename() != "stdout.txt") files[e.path().filename().string()] = ReadFile(e.path());
    return files;
  }

  fs::path dir_;
};

TEST_F(DesignCommand, AScriptDrawsABoxAndSavesItsLayoutAndUnit) {
  WriteFile(dir_ / "draw.script", ReadFixture("Draw.script"));
  TRun run = Design({"Unit1.pas", "--script", "draw.script", "--png", "designer.png"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  EXPECT_EQ(ReadFile(dir_ / "Unit1.dfm"), ReadFixture("Saved.dfm"));
  EXPECT_EQ(ReadFile(dir_ / "Unit1.pas"), ReadFixture("Saved.pas"));
  const std::string png = ReadFile(dir_ / "designer.png");
  // rfind with position 0 can match only at the start, so this tests for the PNG signature as a
  // prefix.
  EXPECT_EQ(png.rfind("\x89PNG", 0), 0u);

  // The picture is not replaced without --force; nothing else is written then.
  const auto before = Files();
  WriteFile(dir_ / "more.script", "palette TButton\nat 8 200\nsave\n");
  // The script itself would save, and designer.png exists from the first run. Status 1 with both
  // module files unchanged shows that the refused picture also holds back the save.
  run = Design({"Unit1.pas", "--script", "more.script", "--png", "designer.png"});
  EXPECT_EQ(run.Status, 1);
  auto after = Files();
  after.erase("more.script");
  EXPECT_EQ(after, before);
}

// The window's editors and tools, driven by the script as a person would.
TEST_F(DesignCommand, AScriptUsesTheInspectorsEditorsTheTreeAndTheTools) {
  // Button1 is drawn at 16,16 and Button2 at 40,64 with width 120. The tree selects Button1, and
  // Shift+at 44 68 hits Button2 and adds it to the selection. Aligning left then moves Button2
  // from 40 to 16, and the largest width brings Button1 up to 120. The double click at 20,20 falls
  // inside Button1 and makes its OnClick handler.
  WriteFile(dir_ / "tools.script",
            "palette TButton\nat 16 16\n"
            "edit Caption\ntext Go\nkey Enter\n"
            "pick Cursor crHandPoint\n"
            "palette TButton\nat 40 64\nset Width 120\n"
            "palette TEdit\nat 120 16\n"
            "tree Button1\nShift+at 44 68\n"
            "align left\nsize width largest\n"
            "taborder Edit1 Button2 Button1\n"
            "dblclick 20 20\n"
            "save\n");
  const TRun run = Design({"Unit1.pas", "--script", "tools.script"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string layout = ReadFile(dir_ / "Unit1.dfm"), unit = ReadFile(dir_ / "Unit1.pas");
  for (const char* line : {"Caption = 'Go'", "Cursor = crHandPoint", "OnClick = Button1Click"})
    EXPECT_NE(layout.find(line), std::string::npos) << line << "\n" << layout;
  // Both buttons at the first's left and the larger's width; the edit box first in tab order.
  EXPECT_NE(layout.find("object Button2: TButton\n    Left = 16\n    Top = 64\n    Width = 120\n"), std::string::npos)
      << layout;
  EXPECT_NE(layout.find("object Button1: TButton\n    Left = 16\n    Top = 16\n    Width = 120\n"), std::string::npos)
      << layout;
  EXPECT_NE(layout.find("object Edit1: TEdit\n    Left = 120\n    Top = 16\n    Width = 121\n    Height = 21\n"
                        "    TabOrder = 0\n"),
            std::string::npos)
      << layout;
  // The handler is named after the component and its event, Button1 and Click, and is declared in
  // the container's class.
  EXPECT_NE(unit.find("procedure TBox1.Button1Click(Sender: TObject);"), std::string::npos) << unit;
}

// The dialogs of the inspector's … buttons take the script's next lines as
// their input until they close; a line a dialog cannot take ends the
// script at that line.
TEST_F(DesignCommand, AScriptAnswersTheInspectorsDialogs) {
  // Ctrl+A selects what the memo's Lines hold at first, so First replaces it. Enter breaks the
  // line in that dialog, which therefore needs a click on OkButton, while in the font dialog Enter
  // accepts. Picking True for akBottom adds it to the anchors already set, akLeft and akTop.
  WriteFile(dir_ / "dialogs.script",
            "palette TMemo\nat 16 16\n"
            "open Lines\nkey Ctrl+A\ntext First\nkey Enter\ntext Second\nclick OkButton\n"
            "open Font\ntext DejaVu Sans\nitem StyleGroup Bold\nkey Enter\n"
            "pick Anchors.akBottom True\n"
            "save\n");
  TRun run = Design({"Unit1.pas", "--script", "dialogs.script"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string layout = ReadFile(dir_ / "Unit1.dfm");
  for (const char* line : {"Lines.Strings = (\n      'First'\n      'Second'\n    )", "Font.Name = 'DejaVu Sans'",
                           "Font.Style = [fsBold]", "Anchors = [akLeft, akTop, akBottom]"})
    EXPECT_NE(layout.find(line), std::string::npos) << line << "\n" << layout;

  const auto before = Files();
  // The saved layout already has a memo from the first run, so the one each script adds is Memo2,
  // the name the second message gives.
  const struct {
    const char* Script;
    const char* Error;
  } cases[] = {
      {"open Lines\nclick NoSuchButton\nsave\n", "line 4: "},
      {"open Lines\ntext still typing\n", "line 4: The dialog 'Memo2.Lines' is still open"},
      {"open Lines\nundo\n", "line 4: A dialog is open"},
      {"open Caption\n", "line 3: Caption has no editor"},
  };
  for (const auto& c : cases) {
    WriteFile(dir_ / "bad.script", std::string("palette TMemo\nat 16 100\n") + c.Script);
    run = Design({"Unit1.pas", "--script", "bad.script"});
    EXPECT_EQ(run.Status, 2) << c.Script;
    EXPECT_NE(run.Err.find(c.Error), std::string::npos) << c.Script << ": " << run.Err;
    auto after = Files();
    after.erase("bad.script");
    EXPECT_EQ(after, before) << c.Script;
  }
}

TEST_F(DesignCommand, WhatTheScriptDidNotSaveIsNotWritten) {
  WriteFile(dir_ / "s.script", "palette TButton\nat 8 8\n");
  const auto before = Files();
  // Leaving a change unsaved is not an error: the run ends with status 0 and the drawn button is
  // dropped.
  ASSERT_EQ(Design({"Unit1.pas", "--script", "s.script"}).Status, 0);
  EXPECT_EQ(Files(), before);
}

TEST_F(DesignCommand, BadInputEndsInOneLineAndChangesNoFile) {
  const struct {
    const char* Why;
    const char* Unit;    // null: the wizard's
    const char* Layout;  // null: the wizard's
    const char* Script;
    // 2 for a mistake in the script or a base class that is not registered, 1 for a unit without a
    // class or a layout that cannot be used.
    int Status;
    const char* Message;  // part of the one line
  } cases[] = {
      {"an unknown verb", nullptr, nullptr, "palette TButton\nat 8 8\nsave\nflap 1 2\n", 2, "line 4:"},
      {"a point of one number", nullptr, nullptr, "save\nat 8\n", 2, "line 2:"},
      {"an unknown key", nullptr, nullptr, "\n\nkey Ctrl+Hyper\n", 2, "line 3:"},
      {"a value refused after a save", nullptr, nullptr, "palette TButton\nat 8 8\nsave\nset Width wide\nsave\n", 2,
       "line 4: 'wide' is not a valid value for Width"},
      {"a class not on the palette", nullptr, nullptr, "palette TFrog\nsave\n", 2, "line 1: The palette has no TFrog"},
      {"a component the module lacks", nullptr, nullptr, "select Button7\n", 2, "line 1:"},
      {"a value the list lacks", nullptr, nullptr, "pick Align alMiddle\n", 2, "line 1: The list of Align has no alMiddle"},
      {"a row without a list", nullptr, nullptr, "pick Caption x\n", 2, "line 1: Caption has no list of values"},
      {"a component the tree lacks", nullptr, nullptr, "tree Button7\n", 2, "line 1: Button7 in the tree does not show"},
      {"one control to align", nullptr, nullptr, "palette TButton\nat 8 8\nalign left\n", 2,
       "line 3: Select two or more controls first"},
      {"text with no row edited", nullptr, nullptr, "text abc\n", 2, "line 1: No row of the inspector is being edited"},
      {"a unit of no registered container", "unit Unit1;\ninterface\ntype\n  TBox1 = class(TFrog)\n  end;\n"
                                            "implementation\nend.\n",
       nullptr, "save\n", 2, "TFrog, which is no registered container class"},
      {"a unit without class", "unit Unit1;\ninterface\nimplementation\nend.\n", nullptr, "save\n", 1,
       "The unit has no class declaration"},
      {"an unreadable layout", nullptr, "object Box1: TBox1\n  Width = \n", "save\n", 1, "line"},
      {"a layout of another class", nullptr, "object Form1: TForm1\nend\n", "save\n", 1, "TForm1"},
  };
  for (const auto& c : cases) {
    // A null leaves the wizard's file in place, so a case replaces just the file it is about.
    if (c.Unit) WriteFile(dir_ / "Unit1.pas", c.Unit);
    if (c.Layout) WriteFile(dir_ / "Unit1.dfm", c.Layout);
    WriteFile(dir_ / "bad.script", c.Script);
    // Taken once the case's files and its script are written, so the later snapshot needs no name
    // erased.
    const auto before = Files();
    const TRun run = Design({"Unit1.pas", "--script", "bad.script"});
    EXPECT_EQ(run.Status, c.Status) << c.Why << ": " << run.Err;
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << c.Why << ": " << run.Err;
    // Exactly one line end, so the message is a single complete line.
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << c.Why << ": " << run.Err;
    EXPECT_EQ(Files(), before) << c.Why;
    // The cases share one directory, so the next one needs the wizard's files back.
    WriteFile(dir_ / "Unit1.pas", ReadFixture("Unit1.pas"));
    WriteFile(dir_ / "Unit1.dfm", ReadFixture("Unit1.dfm"));
  }
  EXPECT_EQ(Design({"Missing.pas"}).Status, 1);
}

TEST_F(DesignCommand, ACppUnitKeepsItsHeaderAndGetsTheLayoutAndEmptyHandlerBodies) {
  fs::create_directory(dir_ / "cpp");
  // The host's own new command makes the C++ module: header, source and layout in cpp.
  TRun run = RunIn(dir_, KALBRIN_IDE, {"new", "--language", "c++", "--base", "TBox", "--dir", "cpp"}, dir_ / "new.txt");
  ASSERT_EQ(run.Status, 0) << run.Err;
  const std::string header = ReadFile(dir_ / "cpp/Unit1.h"), source = ReadFile(dir_ / "cpp/Unit1.cpp");
  const std::string layout = ReadFile(dir_ / "cpp/Unit1.dfm");
  WriteFile(dir_ / "draw.script", ReadFixture("Draw.script"));
  // Either file of the pair may be given to open the module, and the result must be the same.
  for (const char* unit : {"cpp/Unit1.h", "cpp/Unit1.cpp"}) {
    // The first pass saves over the source and layout, so each pass starts from the generated
    // texts. The header is not restored, because it must never have changed.
    WriteFile(dir_ / "cpp/Unit1.cpp", source);
    WriteFile(dir_ / "cpp/Unit1.dfm", layout);
    run = Design({unit, "--script", "draw.script"});
    ASSERT_EQ(run.Status, 0) << unit << ": " << run.Err;
    EXPECT_EQ(ReadFile(dir_ / "cpp/Unit1.h"), header);
    EXPECT_EQ(ReadFile(dir_ / "cpp/Unit1.dfm"), ReadFixture("Saved.dfm"));
    // The source's own line ends.
    EXPECT_EQ(ReadFile(dir_ / "cpp/Unit1.cpp"), source + "\r\nvoid TBox1::Button1Click(TObject*) {}\r\n"
                                                         "\r\nvoid TBox1::Timer1Timer(TObject*) {}\r\n");
  }
}

// Whether every line of `original` is in `saved`, in its order: as it was,
// or, for the end of the uses clause, with units before its ';'.
bool KeepsEveryLine(const std::string& original, const std::string& saved) {
  // Both streams move forward only: the search for each original line goes on in saved after the
  // previous match. A line that was moved up is thus not found, while added lines are passed over.
  std::istringstream before(original), after(saved);
  std::string line, other;
  auto kept = [&] {
    if (other == line) return true;
    // For "  Forms, Dialogs;" the line "  Forms, Dialogs, StdCtrls;" passes: it starts with the
    // text before the semicolon plus a comma and a space, and ends with the rest from the
    // semicolon on, a \r included. A line without a semicolon must match exactly.
    const std::size_t semicolon = line.rfind(';');
    return semicolon != std::string::npos && other.starts_with(line.substr(0, semicolon) + ", ") &&
           other.ends_with(line.substr(semicolon));
  };
  while (std::getline(before, line)) {
    bool found = false;
    while (!found && std::getline(after, other)) found = kept();
    // The saved text ran out before this line turned up, so it was lost, changed or moved.
    if (!found) return false;
  }
  return true;
}

// The saved unit compiles with Free Pascal against stub units, with the
// saved layout turned binary by the reference converter and linked in; the
// program it makes creates the container, and Free Pascal's reader binds
// the fields and handlers the designer declared. So it is for the wizard's
// unit and for units a developer wrote by hand in another tool's habits.
TEST_F(DesignCommand, TheSavedUnitCompilesAndItsLayoutReadsIntoItsClass) {
  if (std::string(FPC_PATH).empty() || std::string(FORMCONV_PATH).empty()) GTEST_SKIP() << "fpc is not installed";
  WriteFile(dir_ / "draw.script", ReadFixture("Draw.script"));
  for (const char* fixture : {"Unit1.pas", "HandWrittenDelphi.pas", "HandWrittenLazarus.pas"}) {
    SCOPED_TRACE(fixture);
    const std::string original = ReadFixture(fixture);
    // Each fixture is written under the name Unit1.pas, so the same script, layout and check
    // program serve all three.
    WriteFile(dir_ / "Unit1.pas", original);
    WriteFile(dir_ / "Unit1.dfm", ReadFixture("Unit1.dfm"));
    TRun run = Design({"Unit1.pas", "--script", "draw.script"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_TRUE(KeepsEveryLine(original, ReadFile(dir_ / "Unit1.pas"))) << ReadFile(dir_ / "Unit1.pas");

    const fs::path build = dir_ / "fpc";
    // Starts from an empty directory, so no compiled unit of the previous fixture can be picked up
    // in place of this one's source.
    fs::remove_all(build);
    fs::create_directory(build);
    fs::copy_file(dir_ / "Unit1.pas", build / "Unit1.pas");
    // {$R *.DFM}: the resource file is named as the unit asks, letter case included.
    run = RunIn(dir_, FORMCONV_PATH, {"txt2bin", "Unit1.dfm", (build / "Unit1.DFM").string()}, dir_ / "conv.txt");
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Runs in the build directory, where the compiler finds Unit1.pas; -Fu adds the directory of
    // the stub units. Check.dpr stays among the fixtures, so -FU and -o send what the compiler
    // makes to the build directory.
    run = RunIn(build, FPC_PATH,
                {"-Mdelphi", "-v0", "-Fu" + std::string(DESIGNER_FIXTURES) + "/fpc", "-FU" + build.string(),
                 "-o" + (build / "check").string(), std::string(DESIGNER_FIXTURES) + "/fpc/Check.dpr"},
                build / "fpc.txt");
    ASSERT_EQ(run.Status, 0) << ReadFile(build / "fpc.txt") << run.Err << ReadFile(build / "Unit1.pas");
    run = RunIn(build, (build / "check").string(), {}, build / "check.txt");
    ASSERT_EQ(run.Status, 0) << run.Err;
    // One expected text for all three units: the same script drew on the same layout, so how the
    // unit was written must not show in the created container.
    EXPECT_EQ(ReadFile(build / "check.txt"),
              "Box1 5\n"
              "Panel1 176x120\n"
              "Name: in Panel1\n"
              "Edit1 at 56,8\n"
              "Hello at 201,16 TRUE\n"
              "500 TRUE at 272,200\n");
  }
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  // The mask drops the file type and keeps the permission bits with set-user-ID, set-group-ID and
  // sticky. If stat fails, the zeroed struct gives 0, which matches none of the modes expected
  // below.
  return info.st_mode & 07777;
}

// The temporaries saving writes beside the module's files.
std::vector<std::string> Temporaries(const fs::path& dir) {
  // The prefix covers the temporaries of both the unit and the layout. Directory order is not
  // specified, so callers compare with an empty list or expect a single name.
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with(".Unit1.")) names.push_back(e.path().filename().string());
  return names;
}

TEST_F(DesignCommand, SavingKeepsModeAndLinksAndRefusesAReadOnlyUnit) {
  WriteFile(dir_ / "draw.script", ReadFixture("Draw.script"));
  ::chmod((dir_ / "Unit1.pas").c_str(), 0600);
  // A second name for the layout's file. A save that put a new file in its place would leave
  // Linked.dfm with the old text and the link count at 1.
  fs::create_hard_link(dir_ / "Unit1.dfm", dir_ / "Linked.dfm");
  TRun run = Design({"Unit1.pas", "--script", "draw.script"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(ModeOf(dir_ / "Unit1.pas"), 0600u);
  EXPECT_EQ(fs::hard_link_count(dir_ / "Unit1.dfm"), 2u);
  EXPECT_EQ(ReadFile(dir_ / "Linked.dfm"), ReadFixture("Saved.dfm"));
  EXPECT_EQ(Temporaries(dir_), std::vector<std::string>{});

  // The unit has to be put back while it is still writable, before its mode becomes 0400.
  WriteFile(dir_ / "Unit1.pas", ReadFixture("Unit1.pas"));
  ::chmod((dir_ / "Unit1.pas").c_str(), 0400);
  const auto before = Files();
  run = Design({"Unit1.pas", "--script", "draw.script"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("Unit1.pas\": Permission denied"), std::string::npos) << run.Err;
  // The layout is writable, yet it must stay unchanged too: a module is saved as a pair or not at
  // all.
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(ModeOf(dir_ / "Unit1.pas"), 0400u);
  EXPECT_EQ(Temporaries(dir_), std::vector<std::string>{});
}

TEST_F(DesignCommand, AFifoIsRefusedNotWaitedOn) {
  for (const char* file : {"Unit1.dfm", "Unit1.pas"}) {
    fs::remove(dir_ / file);
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a host that
    // simply opened it would hang instead of reporting an error.
    ASSERT_EQ(::mkfifo((dir_ / file).c_str(), 0644), 0);
    const TRun run = Design({"Unit1.pas"});
    EXPECT_EQ(run.Status, 1) << file;
    EXPECT_NE(run.Err.find(std::string(file) + "\": not a regular file"), std::string::npos) << run.Err;
    // The FIFO has to go first: writing to it would wait for a reader instead of making a regular
    // file.
    fs::remove(dir_ / file);
    WriteFile(dir_ / file, ReadFixture(file));
  }
}

// A save killed between giving the layout its name and the unit its name
// leaves the unit's temporary; the next open names it, and taking it
// finishes the save.
TEST_F(DesignCommand, ASaveKilledBetweenTheTwoNamesIsNamedOnTheNextOpen) {
  WriteFile(dir_ / "draw.script", ReadFixture("Draw.script"));
  // The variable makes the host die inside the save at the named point. The checks below find the
  // layout new and the unit still old, which fixes the order of the two renames: layout first,
  // then unit.
  TRun run = Design({"Unit1.pas", "--script", "draw.script"}, {{"KALBRIN_SAVE_CRASH", "between-names"}});
  EXPECT_EQ(run.Status, -1) << "killed: " << run.Err;
  EXPECT_EQ(ReadFile(dir_ / "Unit1.dfm"), ReadFixture("Saved.dfm"));
  EXPECT_EQ(ReadFile(dir_ / "Unit1.pas"), ReadFixture("Unit1.pas"));
  const std::vector<std::string> left = Temporaries(dir_);
  // Fatal on failure, because left[0] is used from here on.
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(left[0].starts_with(".Unit1.pas.")) << left[0];

  // Opened without a script, the module still loads with status 0: the leftover is reported in one
  // line and neither used nor removed.
  run = Design({"Unit1.pas"});
  EXPECT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find(left[0] + " holds Unit1.pas as the save that wrote Unit1.dfm left it: rename it to"),
            std::string::npos)
      << run.Err;
  EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
  fs::rename(dir_ / left[0], dir_ / "Unit1.pas");
  EXPECT_EQ(ReadFile(dir_ / "Unit1.pas"), ReadFixture("Saved.pas"));
}

// A save that fails after the layout has its name puts the layout back.
TEST_F(DesignCommand, ASaveThatFailsBetweenTheTwoNamesLeavesBothFilesAsTheyWere) {
  WriteFile(dir_ / "draw.script", ReadFixture("Draw.script"));
  const auto before = Files();
  // Here the save fails but the process lives on, so it can clean up after itself: the layout gets
  // its old text back and no temporary stays, unlike after the kill above.
  const TRun run = Design({"Unit1.pas", "--script", "draw.script"}, {{"KALBRIN_SAVE_CRASH", "fail-between-names"}});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("a failure injected at between-names"), std::string::npos) << run.Err;
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(Temporaries(dir_), std::vector<std::string>{});
}

TEST_F(DesignCommand, ALayoutGivenForItsUnitOrAMissingLayoutIsNamed) {
  TRun run = Design({"Unit1.dfm"});
  // Naming the wrong file counts as a mistake in the command, status 2, while a layout missing
  // from the disk gives 1.
  EXPECT_EQ(run.Status, 2);
  EXPECT_EQ(run.Err, "kalbrin-ide: Unit1.dfm is a layout: open its unit, Unit1.pas\n");

  fs::remove(dir_ / "Unit1.dfm");
  run = Design({"Unit1.pas"});
  EXPECT_EQ(run.Status, 1);
  EXPECT_NE(run.Err.find("Unit1.dfm"), std::string::npos) << run.Err;
  EXPECT_NE(run.Err.find("--force makes a new one"), std::string::npos) << run.Err;
  // The refusal must not create the layout on its way out.
  EXPECT_FALSE(fs::exists(dir_ / "Unit1.dfm"));

  WriteFile(dir_ / "s.script", "palette TButton\nat 8 8\nsave\n");
  run = Design({"Unit1.pas", "--force", "--script", "s.script"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // With --force the new layout starts from an empty container, named Box1 after the unit's class
  // TBox1, and the button drawn by the script is declared in the unit as usual.
  EXPECT_EQ(ReadFile(dir_ / "Unit1.dfm").rfind("object Box1: TBox1\n", 0), 0u) << ReadFile(dir_ / "Unit1.dfm");
  EXPECT_NE(ReadFile(dir_ / "Unit1.pas").find("Button1: TButton;"), std::string::npos);
}

}  // namespace
