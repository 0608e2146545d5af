// The application's project on the host's side: new --application in both
// languages (the Pascal program compiled with Free Pascal against stubs),
// the application's CMakeLists.txt taking packages, and the build errors
// run reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CMakeProject.h"
#include "ProgramRun.h"
#include "ProjectRun.h"
#include "TextFiles.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty directory of its own, so the default names Project1 and Unit1 are free
// at the start and whatever is generated or compiled goes away with it.
class ApplicationProject : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kalbrin-app-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the IDE program inside the test's directory. The empty values keep a package folder or a
  // display set on the machine from influencing the result.
  TProgramRun Host(std::vector<std::string> args) {
    args.insert(args.begin(), KALBRIN_IDE);
    return RunProgram(args, {.Dir = dir_,
                             .Environment = {{"KALBRIN_PACKAGE_DIR", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}});
  }

  fs::path dir_;
};

TEST_F(ApplicationProject, ThePascalProgramCreatesTheMainFormAndRunsIt) {
  const TProgramRun run = Host({"new", "--application"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  // The program prints the files it created, one per line, in the order it lists them here.
  EXPECT_EQ(run.Out, "Project1.dpr\nUnit1.pas\nUnit1.dfm\n");
  EXPECT_EQ(ReadFile(dir_ / "Project1.dpr"),
            "program Project1;\n\nuses\n  Forms,\n  Unit1 in 'Unit1.pas' {Form1};\n\n{$R *.res}\n\nbegin\n"
            "  Application.Initialize;\n  Application.CreateForm(TForm1, Form1);\n  Application.Run;\nend.\n");
  EXPECT_NE(ReadFile(dir_ / "Unit1.pas").find("TForm1 = class(TForm)"), std::string::npos);

  // The checks above need only the generated text. From here on the program is really compiled, so
  // without the compiler or the layout converter the test counts as skipped, though a failure
  // above is still reported.
  if (std::string(FPC_PATH).empty() || std::string(FORMCONV_PATH).empty()) GTEST_SKIP() << "fpc is not installed";
  // The layout and the project's resources as {$R} asks for them (letter
  // case included): the layout in binary form, and a resource file with
  // nothing in it.
  ASSERT_EQ(RunProgram({FORMCONV_PATH, "txt2bin", "Unit1.dfm", "Unit1.DFM"}, {.Dir = dir_}).Status, 0);
  // The explicit length of 16 keeps the zero bytes: made from the literal alone, the string would
  // end at the first of them and be empty. With the 16 zeros appended, the file is 32 bytes long.
  WriteFile(dir_ / "Project1.res", std::string("\0\0\0\0\x20\0\0\0\xff\xff\0\0\xff\xff\0\0", 16) + std::string(16, '\0'));
  // The stub units compile into the project's directory, never beside their sources.
  const TProgramRun compiled = RunProgram({FPC_PATH, "-Mdelphi", "-v0", "-Fu" APPLICATION_FIXTURES "/fpc",
                                           "-Fu" DESIGNER_FPC_STUBS, "-FU" + dir_.string(), "Project1.dpr"},
                                          {.Dir = dir_});
  ASSERT_EQ(compiled.Status, 0) << compiled.Out << compiled.Err;
  const TProgramRun program = RunProgram({(dir_ / "Project1").string()}, {.Dir = dir_});
  EXPECT_EQ(program.Status, 0) << program.Err;
  // The generated program prints nothing itself; the stub units report the calls, so these lines
  // also prove the order in which they were made.
  EXPECT_EQ(program.Out, "Initialize\nCreateForm TForm1\nRun TForm1\n");
}

TEST_F(ApplicationProject, TheCppProgramIsBuiltByTheDirectorysCMakeListsAndIsNotReplacedWithoutForce) {
  const TProgramRun run = Host({"new", "--application", "--language", "c++"});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out, "Project1.cpp\nUnit1.h\nUnit1.cpp\nUnit1.dfm\nCMakeLists.txt\n");
  const std::string program = ReadFile(dir_ / "Project1.cpp");
  EXPECT_NE(program.find("#include \"Unit1.h\"\n"), std::string::npos) << program;
  EXPECT_NE(program.find("  Application->Initialize();\n  Application->CreateForm(TForm1::StaticClass(), Form1);\n"
                         "  Application->Run();\n"),
            std::string::npos)
      << program;
  const std::string lists = ReadFile(dir_ / "CMakeLists.txt");
  EXPECT_NE(lists.find("kalbrin_application(Project1\n  UNITS Unit1\n  LAYOUTS Unit1.dfm\n)\n"), std::string::npos)
      << lists;
  // Reads the project's name back out of the generated text, so the writer and this reader have to
  // agree on its form.
  EXPECT_EQ(ApplicationNameIn(lists), "Project1");

  // The same command again, now with Project1.cpp already present, must fail and name that file.
  const TProgramRun again = Host({"new", "--application", "--language", "c++"});
  EXPECT_EQ(again.Status, 1);
  EXPECT_NE(again.Err.find("Project1.cpp"), std::string::npos) << again.Err;
  // Unit1 is taken, so a second run that went ahead could have written Unit2. Its absence and the
  // unchanged CMakeLists.txt show that the refusal left no half-made project behind.
  EXPECT_FALSE(fs::exists(dir_ / "Unit2.h"));
  EXPECT_EQ(ReadFile(dir_ / "CMakeLists.txt"), lists);
}

TEST_F(ApplicationProject, AnApplicationsProjectTakesEachPackageOnceAndAPackagesProjectIsLeftAlone) {
  WriteApplicationProject(dir_, "Project1", false);
  EXPECT_TRUE(AddUnitToCMakeProject(dir_, "Unit1", "Unit1.dfm").Changed);
  EXPECT_TRUE(AddPackageToCMakeProject(dir_, "/p/MyBoxes.so").Changed);
  // The same path a second time reports no change, and the list checked below holds it once.
  EXPECT_FALSE(AddPackageToCMakeProject(dir_, "/p/MyBoxes.so").Changed);
  // A further package joins the same PACKAGES line, after the one already there.
  EXPECT_TRUE(AddPackageToCMakeProject(dir_, "/p/More.so").Changed);
  const std::string lists = ReadFile(dir_ / "CMakeLists.txt");
  EXPECT_NE(lists.find("kalbrin_application(Project1\n  UNITS Unit1\n  LAYOUTS Unit1.dfm\n"
                       "  PACKAGES /p/MyBoxes.so /p/More.so\n)\n"),
            std::string::npos)
      << lists;

  const fs::path package = dir_ / "package";
  fs::create_directory(package);
  // No WriteApplicationProject call comes first here, so adding the unit creates a package's
  // CMakeLists.txt instead of an application's.
  AddUnitToCMakeProject(package, "Unit1", "Unit1.dfm");
  const std::string before = ReadFile(package / "CMakeLists.txt");
  const TProjectUpdate update = AddPackageToCMakeProject(package, "/p/MyBoxes.so");
  EXPECT_FALSE(update.Changed);
  // The caller learns the reason from Note, since a refused package raises no exception.
  EXPECT_NE(update.Note.find("left as it is"), std::string::npos) << update.Note;
  EXPECT_EQ(ReadFile(package / "CMakeLists.txt"), before);
}

TEST(BuildErrors, EachErrorIsOneLineWithItsFileAndLine) {
  // Mixes the output of the compiler, the linker, the layout compiler and CMake. Progress lines,
  // the echoed command, source excerpts, the warning and the linker's closing summary are not
  // reported, which leaves five errors.
  const std::string output =
      "[1/3] Building CXX object CMakeFiles/Project1.dir/Unit1.cpp.o\n"
      "FAILED: CMakeFiles/Project1.dir/Unit1.cpp.o\n"
      "/usr/bin/c++ -c /p/Unit1.cpp\n"
      "/p/Unit1.cpp: In member function 'void TForm1::Go(TObject*)':\n"
      "/p/Unit1.cpp:12:14: error: 'x' was not declared in this scope\n"
      "   12 |   int y = x;\n"
      "/p/Unit2.h:3:10: fatal error: Missing.h: No such file or directory\n"
      "/p/Unit1.cpp:20:3: warning: unused variable 'z'\n"
      "/usr/bin/ld: CMakeFiles/Project1.dir/Unit1.cpp.o: in function `TForm1::Go(TObject*)':\n"
      "/p/Unit1.cpp:30: undefined reference to `TForm1::Gone(TObject*)'\n"
      "collect2: error: ld returned 1 exit status\n"
      "kalbrin-layoutc: /p/Unit1.dfm: 'end' expected on line 4\n"
      "CMake Error at CMakeLists.txt:9 (kalbrin_application):\n"
      "  kalbrin_application(Project1): /p/X.so has no XConfig.cmake beside it\n"
      "\n";
  EXPECT_EQ(BuildErrors(output), (std::vector<std::string>{
                                     "/p/Unit1.cpp:12: 'x' was not declared in this scope",
                                     "/p/Unit2.h:3: Missing.h: No such file or directory",
                                     "/p/Unit1.cpp:30: undefined reference to `TForm1::Gone(TObject*)'",
                                     "/p/Unit1.dfm:4: 'end' expected",
                                     "CMakeLists.txt:9: kalbrin_application(Project1): /p/X.so has no XConfig.cmake "
                                     "beside it",
                                 }));
  // A line of any length is read without recursing on it.
  const std::string longLine(100000, 'x');
  // None of the three lines counts as an error: the first is plain text, the second stops at the
  // word error without a message, and the third gives no line number.
  EXPECT_TRUE(BuildErrors(longLine + "\n" + longLine + ":1: error\nkalbrin-layoutc: " + longLine + "\n").empty());
  // A long message is kept whole; only the column and the word error are dropped.
  EXPECT_EQ(BuildErrors("a.cpp:3:1: error: " + longLine + "\n"), (std::vector<std::string>{"a.cpp:3: " + longLine}));
  EXPECT_TRUE(BuildErrors("ninja: no work to do.\n").empty());
}

}  // namespace
