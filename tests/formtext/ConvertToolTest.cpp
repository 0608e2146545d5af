// The kalbrin-convert command: its outputs and exit statuses.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "ObjectText.h"
#include "Support.h"

using namespace formtext;

namespace {

// Runs the built converter as a separate process in scratch directories and checks what a caller
// can see: exit status, standard error and the files left behind. Status 0 means converted, 1 a
// refused input or output, 2 a wrong command line. Expected outputs come from calling the
// conversion functions in-process, so these tests check the command around them and not the format
// itself.
const std::string Tool = KALBRIN_CONVERT_PATH;

// Lists the names in a directory, so that a leftover temporary file shows up as an extra entry.
std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // Directory iteration has no specified order; sorting makes the lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ConvertTool, ConvertsBothWays) {
  TScratchDir dir;
  std::string text = Fixture("dialog");
  WriteFile(dir / "in.dfm", text);
  TProgramRun toBinary = RunProgram({Tool, "--to-binary", (dir / "in.dfm").string(), (dir / "out.bin").string()});
  EXPECT_EQ(toBinary.Status, 0) << toBinary.Err;
  EXPECT_EQ(toBinary.Err, "");
  EXPECT_EQ(ReadFile(dir / "out.bin"), ObjectTextToBinary(text));

  // Takes the binary the first run wrote, so the two runs together make a round trip through
  // files.
  TProgramRun toText = RunProgram({Tool, "--to-text", (dir / "out.bin").string(), (dir / "out.dfm").string()});
  EXPECT_EQ(toText.Status, 0) << toText.Err;
  EXPECT_EQ(ReadFile(dir / "out.dfm"), ObjectBinaryToText(ObjectTextToBinary(text)));
  // Has to come before bom.dfm is written, since the list is exact.
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"in.dfm", "out.bin", "out.dfm"}));

  // The resource build converts layouts with this tool: one saved with a
  // byte order mark gives the same stream.
  WriteFile(dir / "bom.dfm", "\xEF\xBB\xBF" + text);
  TProgramRun bom = RunProgram({Tool, "--to-binary", (dir / "bom.dfm").string(), (dir / "bom.bin").string()});
  EXPECT_EQ(bom.Status, 0) << bom.Err;
  EXPECT_EQ(ReadFile(dir / "bom.bin"), ObjectTextToBinary(text));
}

// Bad input: status 1, one line on standard error, the output file as it was
// and no temporary file left beside it.
TEST(ConvertTool, BadInputExitsOneAndWritesNothing) {
  // The third input is the signature and a class name of length 2, "TF"; the stream ends where the
  // component name should start. The fourth is valid text given to the wrong mode, so the
  // signature is missing.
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
    // A fresh directory for each case keeps the exact list of entries at the end valid.
    TScratchDir dir;
    WriteFile(dir / "in", c.Input);
    // An output that already exists shows whether a failed run truncates or replaces it.
    WriteFile(dir / "out", "previous");
    TProgramRun r = RunProgram({Tool, c.Mode, (dir / "in").string(), (dir / "out").string()});
    EXPECT_EQ(r.Status, 1) << c.Input;
    // The message is searched for within the line, which leaves the text around it free.
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_EQ(r.Err.back(), '\n');
    EXPECT_EQ(ReadFile(dir / "out"), "previous");
    EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"in", "out"}));
  }
}

// Input that is not a regular file, or too large, is refused before it is
// read; an existing output that is not a regular file is left as it is.
TEST(ConvertTool, UnreadableInputOrUnwritableOutputExitsOne) {
  TScratchDir dir;
  WriteFile(dir / "in.dfm", "object F: T\nend\n");
  WriteFile(dir / "kept", "kept");
  std::filesystem::create_directory(dir / "subdir");
  // Opening a FIFO for reading normally blocks until a writer comes, so a tool that opened it that
  // way before checking would hang here.
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  // The target is a regular file, yet the link has to be refused as an output: the check looks at
  // the link itself.
  std::filesystem::create_symlink(dir / "kept", dir / "link");
  WriteFile(dir / "huge", "");
  // 64 << 20 is 67108864 bytes, so this file is one byte over the limit.
  std::filesystem::resize_file(dir / "huge", (64 << 20) + 1);  // sparse: nothing to read until it is read
  // Taken once all the fixtures exist. The cases share this directory, so a single out.bin or
  // temporary file left by one of them breaks the comparison after the loop.
  const std::vector<std::string> before = Entries(dir.Path());
  struct {
    std::filesystem::path In, Out;
    const char* Message;
  } cases[] = {
      {dir / "missing.dfm", dir / "out.bin", "No such file or directory"},
      {dir / "in.dfm", dir / "no-such-dir" / "out.bin", "Cannot create file"},
      {dir / "subdir", dir / "out.bin", "not a regular file"},
      {"/dev/zero", dir / "out.bin", "not a regular file"},
      {dir / "fifo", dir / "out.bin", "not a regular file"},
      {dir / "huge", dir / "out.bin", "larger than 64 MiB"},
      {dir / "in.dfm", dir / "fifo", "not a regular file"},
      {dir / "in.dfm", dir / "link", "not a regular file"},
      {dir / "in.dfm", dir / "subdir", "not a regular file"},
      {dir / "in.dfm", "/dev/null", "not a regular file"},
  };
  for (const auto& c : cases) {
    TProgramRun r = RunProgram({Tool, "--to-binary", c.In.string(), c.Out.string()});
    EXPECT_EQ(r.Status, 1) << c.In << " " << c.Out;
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
  }
  EXPECT_EQ(Entries(dir.Path()), before);
  // The list of names cannot show a FIFO or link replaced by a regular file of the same name, so
  // the kinds are checked too, and the link's target for a write through it.
  EXPECT_TRUE(std::filesystem::is_fifo(dir / "fifo"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
  EXPECT_EQ(ReadFile(dir / "kept"), "kept");
}

TEST(ConvertTool, BadUsageExitsTwoWithUsageLine) {
  // No arguments, too few, too many, an unknown mode, a missing mode, and --help with something
  // behind it.
  const std::vector<std::string> usages[] = {
      {}, {"--to-binary"}, {"--to-binary", "a"}, {"--to-text", "a", "b", "c"}, {"--frob", "a", "b"}, {"a", "b"},
      {"--help", "x"},
  };
  for (const auto& args : usages) {
    std::vector<std::string> argv{Tool};
    argv.insert(argv.end(), args.begin(), args.end());
    TProgramRun r = RunProgram(argv);
    EXPECT_EQ(r.Status, 2) << testing::PrintToString(args);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(r.Err.rfind("usage: kalbrin-convert", 0), 0u) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
  }
}

TEST(ConvertTool, HelpPrintsUsageAndExitsZero) {
  TProgramRun r = RunProgram({Tool, "--help"});
  EXPECT_EQ(r.Status, 0);
  // Help was asked for, so it goes to standard output; only its first line is fixed here.
  EXPECT_EQ(r.Out.rfind("usage: kalbrin-convert --to-binary|--to-text IN OUT\n", 0), 0u) << r.Out;
  EXPECT_EQ(r.Err, "");
}

}  // namespace
