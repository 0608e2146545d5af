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

  // Runs `design Unit1.pas` over the fixture with the script; its standard error.
  std::string Design(const std::string& layout, const std::string& unit, const std::string& script) {
    WriteFile(dir_ / "Unit1.pas", Fixture(unit));
    WriteFile(dir_ / "Unit1.dfm", Fixture(layout));
    WriteFile(dir_ / "edit.script", script);
    const TProgramRun run = RunProgram({KALBRIN_IDE, "design", "Unit1.pas", "--script", "edit.script"},
                                       {.Dir = dir_, .Environment = {{"KALBRIN_PACKAGE_DIR", KALBRIN_PACKAGE_DIR}}});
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

}  // namespace
