// Layouts from other projects, end to end: the built host opens each
// hand-written fixture, a script makes one edit and saves, and the saved
// layout may differ from the original in that edit alone, as the reference
// converter sees them both (text to binary and back).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AncestorSearch.h"
#include "ProgramRun.h"
#include "TextFiles.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) { return ReadFile(fs::path(FOREIGN_FIXTURES) / name); }

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

class Fidelity : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kalbrin-foreign-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `design UNIT --script` over what the directory holds, with `extra` arguments.
  TProgramRun Run(const std::string& unit, const std::string& script, const std::vector<std::string>& extra = {}) {
    WriteFile(dir_ / "edit.script", script);
    std::vector<std::string> argv{KALBRIN_IDE, "design", unit, "--script", "edit.script"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    return RunProgram(argv, {.Dir = dir_, .Environment = {{"KALBRIN_PACKAGE_DIR", KALBRIN_PACKAGE_DIR}}});
  }
  // Runs `design Unit1.pas` over the fixture with the script; its standard error.
  std::string Design(const std::string& layout, const std::string& unit, const std::string& script) {
    WriteFile(dir_ / "Unit1.pas", Fixture(unit));
    WriteFile(dir_ / "Unit1.dfm", Fixture(layout));
    const TProgramRun run = Run("Unit1.pas", script);
    EXPECT_EQ(run.Status, 0) << run.Err;
    return run.Err;
  }
  // The reference converter's text for a layout: to binary and back.
  std::string Reference(const std::string& text) {
    WriteFile(dir_ / "in.dfm", text);
    for (auto [mode, from, to] : {std::tuple{"txt2bin", "in.dfm", "out.bin"}, std::tuple{"bin2txt", "out.bin", "out.txt"}}) {
      const TProgramRun run = RunProgram({FORMCONV_PATH, mode, from, to}, {.Dir = dir_});
      EXPECT_EQ(run.Status, 0) << run.Err;
    }
    return ReadFile(dir_ / "out.txt");
  }
  fs::path dir_;
};

struct TCase {
  const char* Layout;
  const char* Unit;
  const char* Script;
  const char* Changed;  // the one line of the reference text the edit changes, as it reads after
  bool Added = false;   // a line the original lacks, not one that replaces another
};

// The lines of `after` and of `before` between the lines both begin with
// and the lines both end with.
struct TLineChange {
  std::vector<std::string> Before, After;
};
TLineChange ChangedLines(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::size_t head = 0, tail = 0;
  while (head < before.size() && head < after.size() && before[head] == after[head]) ++head;
  while (tail < before.size() - head && tail < after.size() - head &&
         before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
    ++tail;
  return {{before.begin() + head, before.end() - tail}, {after.begin() + head, after.end() - tail}};
}

TEST_F(Fidelity, ASaveAfterOneEditDiffersInThatEditAlone) {
  if (std::string(FORMCONV_PATH).empty()) GTEST_SKIP() << "the reference converter was not built";
  const TCase cases[] = {
      {"UnknownClass.dfm", "Unit1.pas", "select Label1\nset Top 12\nsave\n", "      Top = 12"},
      {"UnknownClass.dfm", "Unit1.pas", "select Dial1\nset Sweep 180\nsave\n", "    Sweep = 180"},
      {"UnknownClass.dfm", "Unit1.pas", "select Dial1\nset Left 24\nsave\n", "    Left = 24"},
      {"UnknownProperties.dfm", "Unit1.pas", "select Button1\nset Caption Use\nsave\n", "    Caption = 'Use'"},
      {"UnknownProperties.dfm", "Unit1.pas", "select Button1\nset ExplicitWidth 90\nsave\n", "    ExplicitWidth = 90"},
      {"Unicode.dfm", "Unit1.pas", "select Label2\nset Left 16\nsave\n", "    Left = 16"},
      {"CrLf.dfm", "Unit1.pas", "select Button1\nset Caption Yes\nsave\n", "    Caption = 'Yes'"},
      {"Events.dfm", "Events.pas", "select Button1\nset Caption Go\nsave\n", "    Caption = 'Go'"},
      {"AutoSizeLabel.dfm", "Unit1.pas", "select Button1\nset Top 48\nsave\n", "    Top = 48"},
      {"InlineFrame.dfm", "Unit1.pas", "set Caption Framed\nsave\n", "  Caption = 'Framed'"},
      // Written by the 2007 flavour: what the 70 flavour lacks is kept.
      {"Spacing2007.dfm", "Unit1.pas", "select ComboBox1\nset ItemHeight 18\nsave\n", "    ItemHeight = 18"},
      {"Spacing2007.dfm", "Unit1.pas", "select Panel1\nset Padding.Left 12\nsave\n", "    Padding.Left = 12"},
      {"Spacing2007.dfm", "Unit1.pas", "select Edit1\nset Text Name\nsave\n", "      Text = 'Name'"},
      {"Spacing2007.dfm", "Unit1.pas", "select Panel1\nset Caption Top\nsave\n", "    Caption = 'Top'"},
      {"Events.dfm", "Events.pas", "select Button1\nset OnEnter Button1Enter\nsave\n", "    OnEnter = Button1Enter",
       true},
      {"Unicode.dfm", "Unit1.pas", "set Caption \u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1\nsave\n",
       "  Caption = #922#945#955#951#956#941#961#945"},
      {"AutoSizeLabel.dfm", "Unit1.pas", "select Label1\nset Left 12\nsave\n", "    Left = 12"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Layout) + ": " + c.Script);
    const std::string original = Fixture(c.Layout);
    Design(c.Layout, c.Unit, c.Script);
    const std::string saved = ReadFile(dir_ / "Unit1.dfm");
    const TLineChange change = ChangedLines(Lines(Reference(original)), Lines(Reference(saved)));
    EXPECT_EQ(change.After, std::vector<std::string>{c.Changed}) << saved;
    EXPECT_EQ(change.Before.size(), c.Added ? 0u : 1u) << saved;
  }
}

// The file's own bytes: its line endings, and the text beyond Latin-1 as it
// was written (as #NNNN codes, and as UTF-8 in quotes).
TEST_F(Fidelity, LineEndingsAndTextBeyondLatin1StayAsWritten) {
  Design("CrLf.dfm", "Unit1.pas", "select Button1\nset Caption Yes\nsave\n");
  std::string expected = Fixture("CrLf.dfm");
  expected.replace(expected.find("'OK'"), 4, "'Yes'");
  EXPECT_EQ(ReadFile(dir_ / "Unit1.dfm"), expected);

  Design("Unicode.dfm", "Unit1.pas", "select Label2\nset Left 16\nsave\n");
  expected = Fixture("Unicode.dfm");
  expected.replace(expected.find("Left = 8\n    Top = 32"), 8, "Left = 16");
  EXPECT_EQ(ReadFile(dir_ / "Unit1.dfm"), expected);
}

// Each class nothing registers is named once on the command line; the
// unit's fields keep their classes; a placeholder's property is set as text.
TEST_F(Fidelity, PlaceholdersAreNamedAndTheUnitKeepsTheirClasses) {
  for (const char* value : {"'open", "1 object B: TB end"}) {
    WriteFile(dir_ / "Unit1.pas", Fixture("Unit1.pas"));
    WriteFile(dir_ / "Unit1.dfm", Fixture("UnknownClass.dfm"));
    WriteFile(dir_ / "bad.script", std::string("select Source1\nset Rate ") + value + "\n");
    const TProgramRun run = RunProgram({KALBRIN_IDE, "design", "Unit1.pas", "--script", "bad.script"},
                                       {.Dir = dir_, .Environment = {{"KALBRIN_PACKAGE_DIR", KALBRIN_PACKAGE_DIR}}});
    EXPECT_EQ(run.Status, 2) << value;
    EXPECT_NE(run.Err.find("is not a value"), std::string::npos) << run.Err;
  }
  const std::string err = Design("UnknownClass.dfm", "Unit1.pas", "select Source1\nset Rate 48000\nsave\n");
  EXPECT_EQ(err,
            "kalbrin-ide: TKnobDial: no loaded package registers it\n"
            "kalbrin-ide: TSignalSource: no loaded package registers it\n");
  const std::string unit = ReadFile(dir_ / "Unit1.pas");
  EXPECT_NE(unit.find("Dial1: TKnobDial;"), std::string::npos) << unit;
  EXPECT_NE(unit.find("Source1: TSignalSource;"), std::string::npos) << unit;
  EXPECT_NE(unit.find("Label1: TLabel;"), std::string::npos) << unit;
  std::string expected = Fixture("UnknownClass.dfm");
  expected.replace(expected.find("44100"), 5, "48000");
  EXPECT_EQ(ReadFile(dir_ / "Unit1.dfm"), expected);
}

// Inherited layouts: each case a directory of units and layouts as another
// project has them, the designed unit at its top.
class InheritedDesign : public Fidelity {
 protected:
  void Empty() {
    fs::remove_all(dir_);
    fs::create_directory(dir_);
  }
  // Copies the fixture directory and runs `design UNIT --script` with `extra` arguments.
  TProgramRun Open(const std::string& fixture, const std::string& unit, const std::string& script,
                   const std::vector<std::string>& extra = {}) {
    fs::copy(fs::path(FOREIGN_FIXTURES) / "inherited" / fixture, dir_, fs::copy_options::recursive);
    return Run(unit, script, extra);
  }
  std::string Original(const std::string& fixture, const std::string& file) {
    return ReadFile(fs::path(FOREIGN_FIXTURES) / "inherited" / fixture / file);
  }
  // The lines of the reference texts of `before` and `after` that differ:
  // what the first has there, then what the second has.
  TLineChange Changed(const std::string& before, const std::string& after) {
    return ChangedLines(Lines(Reference(before)), Lines(Reference(after)));
  }
};

using TLines = std::vector<std::string>;

// Open, one edit, save: the saved layout differs in that edit alone, an
// inherited component changed anew is written as what differs from the
// ancestor, and the unit declares no field for what the ancestor has.
TEST_F(InheritedDesign, AnEditOverAFoundAncestorChangesThatEditAlone) {
  if (std::string(FORMCONV_PATH).empty()) GTEST_SKIP() << "the reference converter was not built";
  struct TEdit {
    const char* Script;
    TLines Was, Now;
  } edits[] = {
      {"select Button1\nset Caption Save\nsave\n", {"    Caption = 'Apply'"}, {"    Caption = 'Save'"}},
      {"select Edit1\nset Top 80\nsave\n", {"    Top = 48"}, {"    Top = 80"}},
      // Label1 kept the ancestor's values: it is written anew with the one that differs.
      {"select Label1\nset Left 24\nsave\n", {}, {"  inherited Label1: TLabel", "    Left = 24", "  end"}},
      // The ancestor's value again: the line goes.
      {"select Button1\nset Caption OK\nsave\n", {"    Caption = 'Apply'"}, {}},
      // A handler is the unit's, which the writer does not compare.
      {"select Label1\nset OnClick Label1Click\nsave\n", {}, {"  inherited Label1: TLabel", "    OnClick = Label1Click", "  end"}},
  };
  for (const TEdit& e : edits) {
    SCOPED_TRACE(e.Script);
    Empty();
    const TProgramRun run = Open("form", "Unit2.pas", e.Script);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const auto [was, now] = Changed(Original("form", "Unit2.dfm"), ReadFile(dir_ / "Unit2.dfm"));
    EXPECT_EQ(was, e.Was);
    EXPECT_EQ(now, e.Now);
    const std::string unit = ReadFile(dir_ / "Unit2.pas");
    EXPECT_EQ(unit.find("Button1: TButton"), std::string::npos) << unit;
    EXPECT_EQ(unit.find("Label1: TLabel"), std::string::npos) << unit;
  }
}

// Without the ancestor's files the form opens anyway: its inherited
// components are placeholders written back as read, and the message names
// the ancestor and where it was looked for.
TEST_F(InheritedDesign, AMissingAncestorIsNamedAndItsComponentsKeptAsRead) {
  if (std::string(FORMCONV_PATH).empty()) GTEST_SKIP() << "the reference converter was not built";
  fs::copy(fs::path(FOREIGN_FIXTURES) / "inherited" / "form" / "Unit2.pas", dir_ / "Unit2.pas");
  fs::copy(fs::path(FOREIGN_FIXTURES) / "inherited" / "form" / "Unit2.dfm", dir_ / "Unit2.dfm");
  fs::create_directory(dir_ / "elsewhere");
  const TProgramRun run = Run("Unit2.pas", "select Edit1\nset Text Name\nsave\n", {"--search", "elsewhere"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(run.Err.find("kalbrin-ide: TBaseForm: ancestor not found (searched: ., elsewhere)\n"), std::string::npos)
      << run.Err;
  const auto [was, now] = Changed(Original("form", "Unit2.dfm"), ReadFile(dir_ / "Unit2.dfm"));
  EXPECT_EQ(was, TLines{"    Text = 'Edit1'"});
  EXPECT_EQ(now, TLines{"    Text = 'Name'"});
  // Still inherited: not to be deleted, and no field of the unit's.
  const TProgramRun refused = Run("Unit2.pas", "select Button1\nkey Delete\n");
  EXPECT_EQ(refused.Status, 2);
  EXPECT_NE(refused.Err.find("Button1 is inherited and cannot be deleted"), std::string::npos) << refused.Err;
  EXPECT_EQ(ReadFile(dir_ / "Unit2.pas"), Original("form", "Unit2.pas"));
}

// The ancestor's components stay: neither deleted nor renamed, by key, by
// the inspector or by cutting; the unit and layout are left as they were.
TEST_F(InheritedDesign, InheritedComponentsCannotBeDeletedOrRenamed) {
  const struct {
    const char* Script;
    const char* Refusal;
  } refusals[] = {
      {"select Button1\nkey Delete\n", "Button1 is inherited and cannot be deleted"},
      {"at 20 56\nkey Ctrl+X\n", "Label1 is inherited and cannot be deleted"},
      {"select Button1\nset Name Button9\n", "Button1 is inherited and cannot be renamed"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.Script);
    Empty();
    const TProgramRun run = Open("form", "Unit2.pas", r.Script);
    EXPECT_EQ(run.Status, 2);
    EXPECT_NE(run.Err.find(r.Refusal), std::string::npos) << run.Err;
    EXPECT_EQ(ReadFile(dir_ / "Unit2.dfm"), Original("form", "Unit2.dfm"));
  }
  // What the module itself added is its own.
  Empty();
  const TProgramRun run = Open("form", "Unit2.pas", "select Edit1\nset Name NameEdit\nsave\n");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_NE(ReadFile(dir_ / "Unit2.pas").find("NameEdit: TEdit;"), std::string::npos);
}

// An inline frame is read from its own unit's layout: its panel is where
// that layout puts it, an edit of it is written into the frame's entry, and
// what the entry did not list is written as what differs from the layout.
TEST_F(InheritedDesign, AnInlineFrameIsReadFromItsOwnLayout) {
  if (std::string(FORMCONV_PATH).empty()) GTEST_SKIP() << "the reference converter was not built";
  // The panel lies at 8,8 in the frame at 16,16.
  const TProgramRun run = Open("frame", "Unit1.pas", "at 100 60\nset Caption Outer\nsave\n");
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const auto [was, now] = Changed(Original("frame", "Unit1.dfm"), ReadFile(dir_ / "Unit1.dfm"));
  EXPECT_EQ(was, TLines{"      Caption = 'Inner'"});
  EXPECT_EQ(now, TLines{"      Caption = 'Outer'"});
  // The label kept its frame's values: it is written anew with the one that differs.
  Empty();
  const TProgramRun label = Open("frame", "Unit1.pas", "at 30 100\nset Top 88\nsave\n");
  ASSERT_EQ(label.Status, 0) << label.Err;
  const auto [none, added] = Changed(Original("frame", "Unit1.dfm"), ReadFile(dir_ / "Unit1.dfm"));
  EXPECT_EQ(none, TLines{});
  EXPECT_EQ(added, (TLines{"    inherited Label1: TLabel", "      Top = 88", "    end"}));
  Empty();
  const TProgramRun refused = Open("frame", "Unit1.pas", "at 100 60\nkey Delete\n");
  EXPECT_EQ(refused.Status, 2);
  EXPECT_NE(refused.Err.find("Panel1 is inherited and cannot be deleted"), std::string::npos) << refused.Err;
}

// A chain of two ancestors in two directories given with --search, the
// nearer one inherited itself; each directory is needed.
TEST_F(InheritedDesign, AChainOfAncestorsIsFoundInEachSearchedDirectory) {
  if (std::string(FORMCONV_PATH).empty()) GTEST_SKIP() << "the reference converter was not built";
  const std::string script = "select OkButton\nset Caption Close\nsave\n";
  const TProgramRun run = Open("chain", "Unit3.pas", script, {"--search", "lib1", "--search", "lib2"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Err, "");
  const std::string saved = ReadFile(dir_ / "Unit3.dfm");
  const auto [was, now] = Changed(Original("chain", "Unit3.dfm"), saved);
  EXPECT_EQ(was, TLines{"      Caption = 'Done'"});
  EXPECT_EQ(now, TLines{"      Caption = 'Close'"});
  std::string expected = Original("chain", "Unit3.dfm");  // CR LF stays
  expected.replace(expected.find("'Done'"), 6, "'Close'");
  EXPECT_EQ(saved, expected);

  Empty();
  const TProgramRun shortOne = Open("chain", "Unit3.pas", "save\n", {"--search", "lib2"});
  ASSERT_EQ(shortOne.Status, 0) << shortOne.Err;
  EXPECT_NE(shortOne.Err.find("TShellForm: ancestor not found (searched: ., lib2)"), std::string::npos) << shortOne.Err;
  EXPECT_EQ(ReadFile(dir_ / "Unit3.dfm"), Original("chain", "Unit3.dfm"));
}

// A class met again on the way down, or a frame inside itself, is refused.
TEST_F(InheritedDesign, AClassThatDescendsFromItselfIsRefused) {
  const TProgramRun run = Open("cycle", "Unit4.pas", "save\n");
  EXPECT_EQ(run.Status, 1);
  EXPECT_EQ(run.Err, "kalbrin-ide: TLoopA descends from itself: TForm4, TLoopA, TLoopB, TLoopA\n");
  EXPECT_EQ(ReadFile(dir_ / "Unit4.dfm"), Original("cycle", "Unit4.dfm"));

  const TProgramRun frame = Run("Unit5.pas", "save\n");
  EXPECT_EQ(frame.Status, 1);
  EXPECT_EQ(frame.Err, "kalbrin-ide: TLoopFrame holds itself: TLoopFrame, TLoopFrame\n");
}

}  // namespace

namespace {

// Which unit declares an ancestor: the uses clause's units first, then the
// others by name; a unit without a layout beside it is passed over.
TEST(AncestorSearch, TheUsesClauseChoosesAmongUnitsThatDeclareTheClass) {
  std::string pattern = (fs::temp_directory_path() / "kalbrin-ancestors-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  auto unit = [&](const std::string& name, const std::string& body) {
    WriteFile(dir / (name + ".pas"), "unit " + name + ";\ninterface\n" + body + "\nimplementation\nend.\n");
  };
  unit("Alpha", "type\n  TBase = class(TForm)\n  end;");
  WriteFile(dir / "Alpha.dfm", "object Base: TBase\n  Caption = 'Alpha'\nend\n");
  unit("Beta", "type\n  TBase = class(TFrame)\n  end;");  // no layout
  unit("Zulu", "type\n  { TBase = class(TDataModule) in a comment }\n  TBase = class(TFrame)\n  end;");
  WriteFile(dir / "Zulu.dfm", "object Base: TBase\n  Caption = 'Zulu'\nend\n");
  const auto known = [](const std::string& name) { return name == "TForm" || name == "TFrame"; };
  const struct {
    const char* Uses;
    const char* Base;
  } cases[] = {{"", "TForm"}, {"uses Beta, Zulu;", "TFrame"}, {"uses Beta in 'Beta.pas';", "TForm"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Uses);
    unit("Form2", std::string(c.Uses) + "\ntype\n  TForm2 = class(TBase)\n  end;");
    const TAncestry found = TAncestorSearch(dir / "Form2.pas", {}, known).Find("TBase", "TForm2");
    EXPECT_EQ(found.Base, c.Base);
    EXPECT_EQ(found.Layouts.size(), 1u);
    EXPECT_EQ(found.Note, "");
  }
  const TAncestry missing = TAncestorSearch(dir / "Form2.pas", {dir / "lib"}, known).Find("TNone");
  EXPECT_EQ(missing.Note, "TNone: ancestor not found (searched: " + dir.string() + ", " + (dir / "lib").string() + ")");
  fs::remove_all(dir);
}

}  // namespace
