/*
 * Runs the container wizard from queued input and checks what comes out. Keys and clicks are
 * posted before Execute, which opens the dialog and takes them from the queue until it closes. The
 * first tests put a TFakeIDE in BorlandIDEServices and look at the creators it receives; the
 * WizardRoadTest ones go through a TIDEHost and read the written unit and layout back from disk.
 * The last test unloads and reloads the design package that the others share, so it must leave the
 * same handle behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Boxes.h"
#include "DesignEditors.h"
#include "IDEServices.h"
#include "Messages.h"
#include "Qzreg.h"
#include "Qzwdlg.h"
#include "Qzwiz.h"
#include "Support.h"
#include "WCtlForm.h"

namespace fs = std::filesystem;

namespace {

// A project directory of its own for each test that writes modules.
class TProjectDirectory {
 public:
  TProjectDirectory() {
    std::string pattern = (fs::temp_directory_path() / "kalbrin-design-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer it is given, so the real name is in pattern after
    // the call and path_ is taken from there.
    if (!mkdtemp(pattern.data())) throw EInOutError("Cannot create a project directory");
    path_ = pattern;
  }
  ~TProjectDirectory() {
    // The overload with an error code does not throw for a directory it cannot remove, which
    // matters in a destructor that may run while a failed test unwinds.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string FileText(const fs::path& path) {
  // Binary mode keeps \r\n as it is on disk, since the tests compare line ends. A file that cannot
  // be opened gives an empty string, which then fails the caller's comparison.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

using TRegisterProc = void (*)();
TRegisterProc DesignRegisterProc() {
  return reinterpret_cast<TRegisterProc>(GetProcAddress(DesignPackage(), "Register"));
}

class WizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The queue is shared by all tests, so input left by one would drive the next one's dialog.
    InputQueue().Clear();
    applicationComponents = Application->ComponentCount();
  }
  void TearDown() override { InputQueue().Clear(); }

  // Every run leaves no dialog behind, whichever way it ended.
  void ExpectDialogGone(const std::string& what) {
    EXPECT_EQ(QzWDialog, nullptr) << what;
    EXPECT_EQ(Application->ComponentCount(), applicationComponents) << what;
  }

  // Baseline for ExpectDialogGone, taken before the wizard runs: the check is for the same count
  // as before, not for zero.
  int applicationComponents = 0;
  IPtr<TQzWizard> wizard{new TQzWizard};
};

TEST_F(WizardTest, AnswersTheRepository) {
  EXPECT_EQ(wizard->GetIDString(), "Brannoc.CustomContainerWizard");
  EXPECT_EQ(wizard->GetName(), "Custom Container");
  EXPECT_EQ(wizard->GetState().Bits(), 1u);
  EXPECT_EQ(wizard->GetAuthor(), "Ilvar Brannoc");
  EXPECT_EQ(wizard->GetComment(), "Custom Container Wizard");
  EXPECT_EQ(wizard->GetPage(), "New");

  const HICON glyph = wizard->GetGlyph();
  ASSERT_NE(glyph, 0u);
  EXPECT_EQ(IconResource(glyph), FindResource(DesignPackage(), "QzWizard", TResourceType::Icon));

  EXPECT_TRUE(Supports<IOTAProjectWizard>(wizard.get()));
  EXPECT_TRUE(Supports<IOTARepositoryWizard>(wizard.get()));
  EXPECT_TRUE(Supports<IOTAWizard>(wizard.get()));
  EXPECT_FALSE(Supports<IOTACreator>(wizard.get()));
}

TEST_F(WizardTest, NotifierCallsChangeNothing) {
  TFakeIDEInstalled ide;
  for (int i = 0; i < 3; ++i) {
    wizard->AfterSave();
    wizard->BeforeSave();
    wizard->Modified();
    wizard->Destroyed();
  }
  // The fixture's own reference is the one counted, so none of the calls above kept or released a
  // reference.
  EXPECT_EQ(wizard->RefCount(), 1);
  ExpectDialogGone("after the notifier calls");
  // Enter finishes the dialog, which shows that the wizard still works after Destroyed.
  InputQueue().PostKey(VK_RETURN);
  wizard->Execute();
  EXPECT_EQ(ide->createdModules, 1);
}

TEST_F(WizardTest, FinishCreatesOneModuleWhileTheDialogLivesAndCancelNone) {
  struct Route {
    const char* name;
    std::function<void()> post;
    // Modules expected from the route: 1 when it finishes, 0 when it cancels. The same number is
    // expected of name proposals, so a cancelled dialog must not even ask for names.
    int modules;
  };
  const Route routes[] = {
      {"Enter", [] { InputQueue().PostKey(VK_RETURN); }, 1},
      {"FinishClicked", [] { InputQueue().PostClick("Qzfinish"); }, 1},
      {"AltF", [] { InputQueue().PostAccelerator('f'); }, 1},
      {"EnterInTheEditBox",
       [] {
         // The click moves the focus into the edit box first; Enter must still reach the Finish
         // button from there.
         InputQueue().PostClick("QzeditClassName");
         InputQueue().PostKey(VK_RETURN);
       },
       1},
      {"Escape", [] { InputQueue().PostKey(VK_ESCAPE); }, 0},
      {"CancelClicked", [] { InputQueue().PostClick("Qzcancel"); }, 0},
      {"CloseBox", [] { InputQueue().PostCloseBox(); }, 0},
      {"EnterOnTheCancelButtonReachedByTab",
       [] {
         for (int i = 0; i < 3; ++i) InputQueue().PostKey(VK_TAB);  // tree, radio group, edit box, Cancel
         InputQueue().PostKey(VK_RETURN);
       },
       0},
  };
  for (const Route& route : routes) {
    TFakeIDEInstalled ide;
    // No route picks a tree item, so the base class stays at the dialog's initial choice, TForm,
    // and the generated source must read TForm1 = class(TForm).
    ide->proposedClass = "TForm1";
    std::string source;
    ide->onCreateModule = [&](const IPtr<IOTACreator>& creator) {
      EXPECT_NE(QzWDialog, nullptr) << route.name;
      // Asking for the source inside the callback, with the dialog checked before and after,
      // proves that it is still alive while the module is being created.
      source = Supports<IOTAModuleCreator>(creator)->NewImplSource("", "", "")->GetSource();
      EXPECT_NE(QzWDialog, nullptr) << route.name;
    };
    route.post();
    wizard->Execute();
    EXPECT_EQ(ide->createdModules, route.modules) << route.name;
    EXPECT_EQ(ide->prefixes.size(), std::size_t(route.modules)) << route.name;
    if (route.modules) {
      EXPECT_NE(source.find("  TForm1 = class(TForm)"), std::string::npos) << route.name;
    }
    // A key left over would mean the dialog closed earlier than the route intended, and it would
    // go on to drive the next route.
    EXPECT_TRUE(InputQueue().Empty()) << route.name;
    ExpectDialogGone(route.name);
  }
}

TEST_F(WizardTest, ExceptionsLeaveExecuteWithTheDialogFreed) {
  {
    TFakeIDEInstalled ide;
    // The ide object holds its own reference to the fake, so createdModules can still be read
    // after the global is cleared.
    BorlandIDEServices.reset();  // the IDE offers no module services
    InputQueue().PostKey(VK_RETURN);
    EXPECT_THROW(wizard->Execute(), EIntfCastError);
    EXPECT_EQ(ide->createdModules, 0);
    ExpectDialogGone("without module services");
  }
  {
    TFakeIDEInstalled ide;
    PackageLoad fixtures(FixturePackagePath());
    ide->onCreateModule = [&](const IPtr<IOTACreator>& creator) {
      // By now the creator has been built for TMyPanel. With the package gone, asking for the
      // source raises EClassNotFound, which must pass through CreateModule and Execute; the fake
      // has not yet counted the module, hence 0 below.
      fixtures.Unload();  // the chosen class leaves with its package
      Supports<IOTAModuleCreator>(creator)->NewImplSource("", "", "");
    };
    InputQueue().PostItemClick("Qztree", "TMyPanel");
    InputQueue().PostKey(VK_RETURN);
    EXPECT_THROW(wizard->Execute(), EClassNotFound);
    EXPECT_EQ(ide->createdModules, 0);
    ExpectDialogGone("when the creator raises");
  }
}

// The whole road, as a developer takes it in the IDE.
class WizardRoadTest : public WizardTest {
 protected:
  // A member outlives the locals of the test body, so the host is destroyed before its directory
  // is removed.
  TProjectDirectory project;
};

TEST_F(WizardRoadTest, FinishingOnABoxWritesTheUnitAndOpensItsDesigner) {
  TIDEHost host(project.Path());
  host.RegisterPackage(DesignPackage(), DesignRegisterProc());
  ASSERT_EQ(host.Repository().Count(), 1);
  EXPECT_EQ(host.Repository().Items(0).Package, DesignPackage());
  // Register kept no reference of its own: the repository holds the only one.
  EXPECT_EQ(static_cast<TQzWizard*>(host.Repository().Items(0).Wizard.get())->RefCount(), 1);

  InputQueue().PostItemClick("Qztree", "TBox");
  InputQueue().PostClick("QzeditClassName");  // the caret goes after the T
  // The text lands behind the T and takes the place of the rest of the proposed name, giving
  // TMyBox.
  InputQueue().PostText("MyBox");
  InputQueue().PostKey(VK_RETURN);
  host.Repository().Execute("New", "Custom Container");
  ExpectDialogGone("after Finish");

  ASSERT_EQ(host.ModuleServices().ModuleCount(), 1);
  IPtr<IOTAModule> module = host.ModuleServices().Modules(0);
  EXPECT_EQ(module->GetUnitIdent(), "Unit1");
  const std::string source = FileText(module->GetFileName());
  EXPECT_TRUE(source.starts_with("unit Unit1;\r\n")) << source;
  EXPECT_NE(source.find("  Forms, Dialogs, Boxes;\r\n"), std::string::npos) << source;
  EXPECT_NE(source.find("  TMyBox = class(TBox)\r\n"), std::string::npos) << source;
  EXPECT_NE(source.find("  RegisterComponents('Composites', [TMyBox]);\r\n"), std::string::npos) << source;

  IPtr<IOTAFormEditor> editor = module->GetFormEditor();
  ASSERT_TRUE(editor);
  TComponent* root = editor->GetRootComponent();
  // The designer edits an instance of the base class: TMyBox exists only as source text so far,
  // and the designer carries its name separately.
  EXPECT_EQ(root->ClassType(), TBox::StaticClass());
  EXPECT_TRUE(root->ComponentState().Contains(csDesignInstance));
  EXPECT_EQ(editor->GetFormDesigner()->GetRootClassName(), "TMyBox");
  EXPECT_EQ(editor->GetFormDesigner()->GetCustomModule()->ClassType(), TWinControlCustomModule::StaticClass());
  // The root is named after its class without the T. The layout ends its lines with \n, where the
  // unit has \r\n.
  EXPECT_TRUE(FileText(editor->GetFileName()).starts_with("object MyBox: TMyBox\n"));
}

TEST_F(WizardRoadTest, FinishingOnADevelopersFormClassUsesItsUnit) {
  // Declared before the host so that it is destroyed after it: the designer's root is an instance
  // of a class from this package.
  PackageLoad fixtures(FixturePackagePath());
  TIDEHost host(project.Path());
  host.RegisterPackage(DesignPackage(), DesignRegisterProc());

  InputQueue().PostItemClick("Qztree", "TBaseDialog");
  InputQueue().PostKey(VK_RETURN);
  host.Repository().Execute("New", "Custom Container");
  ExpectDialogGone("after Finish");

  ASSERT_EQ(host.ModuleServices().ModuleCount(), 1);
  IPtr<IOTAModule> module = host.ModuleServices().Modules(0);
  const std::string source = FileText(module->GetFileName());
  EXPECT_NE(source.find("  Forms, Dialogs, BaseDlg;\r\n"), std::string::npos) << source;
  EXPECT_NE(source.find("  TBaseDialog1 = class(TBaseDialog)\r\n"), std::string::npos) << source;
  EXPECT_NE(source.find("var\r\n  BaseDialog1: TBaseDialog1;\r\n"), std::string::npos) << source;
  EXPECT_EQ(module->GetFormEditor()->GetRootComponent()->ClassType(),
            FindCustomContainerClass("TBaseDialog"));
  // A form gets the plain custom module, where the TBox of the test before got the one for
  // windowed controls.
  EXPECT_EQ(module->GetFormEditor()->GetFormDesigner()->GetCustomModule()->ClassType(),
            TCustomModule::StaticClass());
}

TEST(DesignPackage, ListsTheRuntimeUnitsAgainAndLeavesTheRegistryToThem) {
  const TPackageInfo* info = GetPackageInfo(DesignPackage());
  ASSERT_NE(info, nullptr);
  EXPECT_STREQ(info->Description, "Kalbrin5 for Delphi 7 (Design)");
  std::vector<std::string> units;
  for (const TUnitInfo& unit : info->Units) units.push_back(unit.Name);
  EXPECT_EQ(units, (std::vector<std::string>{"Boxes", "Qzreg", "Qzwdlg", "Qzwizres", "Qzwiz"}));
  std::vector<std::string> required(info->Requires.begin(), info->Requires.end());
  EXPECT_EQ(required, (std::vector<std::string>{"rtl70", "vcl70", "designide70", "kalbrin70"}));

  // The runtime package still holds the registry when the design package goes.
  UnloadPackage(DesignPackage());
  EXPECT_EQ(GetCustomContainerClassListCount(), BaseContainerCount);
  // The reload must give the same handle, because the environment unloads the handle it stored at
  // the start and other tests look up resources and Register through it.
  EXPECT_EQ(LoadPackage(KALBRIN_DESIGN_PACKAGE), DesignPackage());
  EXPECT_EQ(GetCustomContainerClassListCount(), BaseContainerCount);
  EXPECT_EQ(GetCustomContainerClass(3), TBox::StaticClass());
}

}  // namespace
