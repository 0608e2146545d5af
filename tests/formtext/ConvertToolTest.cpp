// The kalbrin-convert command: its outputs and exit statuses.
#include <gtest/gtest.h>

#include <algorithm>

#include "ObjectText.h"
#include "Support.h"

using namespace formtext;

namespace {

const std::string Tool = KALBRIN_CONVERT_PATH;

std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ConvertTool, ConvertsBothWays) {
  TScratchDir dir;
  std::string text = Fixture("dialog");
  WriteFile(dir / "in.dfm", text);
  TRunResult toBinary = RunProgram({Tool, "--to-binary", (dir / "in.dfm").string(), (dir / "out.bin").string()});
  EXPECT_EQ(toBinary.Status, 0) << toBinary.Err;
  EXPECT_EQ(toBinary.Err, "");
  EXPECT_EQ(ReadFile(dir / "out.bin"), ObjectTextToBinary(text));

  TRunResult toText = RunProgram({Tool, "--to-text", (dir / "out.bin").string(), (dir / "out.dfm").string()});
  EXPECT_EQ(toText.Status, 0) << toText.Err;
  EXPECT_EQ(ReadFile(dir / "out.dfm"), ObjectBinaryToText(ObjectTextToBinary(text)));
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"in.dfm", "out.bin", "out.dfm"}));
}

// Bad input: status 1, one line on standard error, the output file as it was
// and no temporary file left beside it.
TEST(ConvertTool, BadInputExitsOneAndWritesNothing) {
  struct {
    const char* Mode;
    std::string Input;
    const char* Message;
  } cases[] = {
      {"--to-binary", "object F: T\n  P = )\nend\n", "Invalid property value on line 2"},
      {"--to-binary", "not a layout", "'object' expected on line 1"},
      {"--to-text", "TPF0\x02TF", "Stream read error"},
      {"--to-text", "object F: T\nend\n", "Invalid stream format"},
  };
  for (const auto& c : cases) {
    TScratchDir dir;
    WriteFile(dir / "in", c.Input);
    WriteFile(dir / "out", "previous");
    TRunResult r = RunProgram({Tool, c.Mode, (dir / "in").string(), (dir / "out").string()});
    EXPECT_EQ(r.Status, 1) << c.Input;
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_EQ(r.Err.back(), '\n');
    EXPECT_EQ(ReadFile(dir / "out"), "previous");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"in", "out"}));
  }
}

TEST(ConvertTool, UnreadableInputOrUnwritableOutputExitsOne) {
  TScratchDir dir;
  WriteFile(dir / "in.dfm", "object F: T\nend\n");
  for (const auto& [in, out] : {std::pair{dir / "missing.dfm", dir / "out.bin"},
                                std::pair{dir / "in.dfm", dir / "no-such-dir" / "out.bin"}}) {
    TRunResult r = RunProgram({Tool, "--to-binary", in.string(), out.string()});
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
  }
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"in.dfm"}));
}

TEST(ConvertTool, BadUsageExitsTwoWithUsageLine) {
  const std::vector<std::string> usages[] = {
      {}, {"--to-binary"}, {"--to-binary", "a"}, {"--to-text", "a", "b", "c"}, {"--frob", "a", "b"}, {"a", "b"},
      {"--help", "x"},
  };
  for (const auto& args : usages) {
    std::vector<std::string> argv{Tool};
    argv.insert(argv.end(), args.begin(), args.end());
    TRunResult r = RunProgram(argv);
    EXPECT_EQ(r.Status, 2) << testing::PrintToString(args);
    EXPECT_EQ(r.Err.rfind("usage: kalbrin-convert", 0), 0u) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
  }
}

TEST(ConvertTool, HelpPrintsUsageAndExitsZero) {
  TRunResult r = RunProgram({Tool, "--help"});
  EXPECT_EQ(r.Status, 0);
  EXPECT_EQ(r.Out.rfind("usage: kalbrin-convert --to-binary|--to-text IN OUT\n", 0), 0u) << r.Out;
  EXPECT_EQ(r.Err, "");
}

}  // namespace
