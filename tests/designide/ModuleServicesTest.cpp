/*
 * Runs whole module creations in a temporary directory and checks what they leave on disk, in the
 * list of modules and in the designer. A TFakeCreator supplies names and unit text; CreateModule
 * questions it, writes the .pas and .dfm files, opens a designer on the root and finally calls
 * FormCreated. Directory and services are new for every test, but the announcements that choose
 * the module kind are shared by the process and have to be withdrawn afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "DMForm.h"
#include "FakeCreator.h"
#include "FixturePackage.h"
#include "Forms.h"
#include "IDEServices.h"
#include "ObjectText.h"
#include "SysInit.h"
#include "TextFiles.h"
#include "WCtlForm.h"

namespace fs = std::filesystem;

namespace {

// A root that remembers the state it was created in.
class TTestRoot : public TComponent {
  DECLARE_CLASS(TTestRoot, TComponent)
 public:
  void Create(TComponent* owner) override {
    inherited::Create(owner);
    // Copied as soon as the inherited Create is done, which shows whether the design flags were
    // already set during creation. Reading ComponentState later could not tell that from flags set
    // afterwards.
    stateAtCreate = ComponentState();
  }
  TComponentState stateAtCreate;
};

}  // namespace

DEFINE_PLAIN_CLASS(TTestRoot, "ModuleServicesTest")

namespace {

std::vector<std::string> DirectoryListing(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // A directory iterator promises no order, so the names are sorted to let tests compare them with
  // a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

class ModuleServices : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kalbrin-project-XXXXXX").string();
    // mkdtemp replaces the X's in the string it is given, so it needs writable memory, and pattern
    // holds the real directory name only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    services = IPtr<TModuleServices>(new TModuleServices(dir));
    // The creators' default ancestor TestRoot stands for this class. The announcement gives it the
    // kind for windowed controls, which the designer is later expected to report.
    RegisterCustomModule(TTestRoot::StaticClass(), TWinControlCustomModule::StaticClass());
  }
  void TearDown() override {
    // The services are let go first, while the announced classes and the directory that the
    // modules refer to are still in place.
    services.reset();
    ForgetModuleAnnouncements(HInstance());
    // Needed after the test that announces a package class; after the others there is nothing of
    // that module to forget.
    ForgetModuleAnnouncements(FixturePackageHandle());
    fs::remove_all(dir);
  }

  IPtr<TFakeCreator> NewCreator() { return IPtr<TFakeCreator>(new TFakeCreator); }

  struct Names {
    std::string unit, cls, file;
  };
  // Gathers the three output parameters into one value, so that a test can compare proposals side
  // by side.
  Names Propose(const std::string& prefix) {
    Names n;
    services->GetNewModuleAndClassName(prefix, n.unit, n.cls, n.file);
    return n;
  }

  fs::path dir;
  IPtr<TModuleServices> services;
};

// A number is taken if a .pas or a .dfm file has it, in whatever letter case: unit1.PAS blocks 1
// and Unit2.dfm blocks 2, so 3 is proposed although Unit4.pas exists. A .txt file blocks nothing,
// and an empty prefix counts as TForm.
TEST_F(ModuleServices, ProposesTheFirstNumberFreeOnDisk) {
  struct Case {
    std::vector<std::string> files;
    std::string prefix;
    std::string unit, cls, file;
  } cases[] = {
      {{}, "TBox", "Unit1", "TBox1", "Unit1.pas"},
      {{}, "", "Unit1", "TForm1", "Unit1.pas"},
      {{"Unit1.pas"}, "TBox", "Unit2", "TBox2", "Unit2.pas"},
      {{"unit1.PAS", "Unit2.dfm", "Unit4.pas"}, "TBox", "Unit3", "TBox3", "Unit3.pas"},
      {{"Unit1.txt"}, "TForm", "Unit1", "TForm1", "Unit1.pas"},
  };
  for (const Case& c : cases) {
    for (const std::string& f : c.files) WriteFile(dir / f, "");
    Names n = Propose(c.prefix);
    EXPECT_EQ(n.unit, c.unit) << c.prefix;
    EXPECT_EQ(n.cls, c.cls) << c.prefix;
    EXPECT_EQ(n.file, c.file) << c.prefix;
    // The next row expects an empty directory, so this row's files are taken away again.
    for (const std::string& f : c.files) fs::remove(dir / f);
  }
}

TEST_F(ModuleServices, ProposalsSkipUnitsAndClassNamesOfThisSessionsModules) {
  IPtr<TFakeCreator> creator = NewCreator();
  creator->implFileName = "Other.pas";
  creator->formName = "Box1";  // declares TBox1
  services->CreateModule(creator);
  IPtr<TFakeCreator> second = NewCreator();
  second->implFileName = "Unit1.pas";
  second->formName = "Panel7";
  services->CreateModule(second);
  // With its files deleted, Unit1 can be known to be taken solely from the list of open modules.
  fs::remove(dir / "Unit1.pas");  // gone from disk, still open
  fs::remove(dir / "Unit1.dfm");

  Names box = Propose("TBox");
  EXPECT_EQ(box.unit, "Unit2");
  EXPECT_EQ(box.cls, "TBox2");
  // Class and unit share one number. TForm1 would be free, but Unit1 is taken by the open module,
  // so both move on to 2.
  Names form = Propose("TForm");
  EXPECT_EQ(form.unit, "Unit2");
  EXPECT_EQ(form.cls, "TForm2");
}

TEST_F(ModuleServices, CreateModuleAsksTheCreatorInOrderThenWritesUnitAndOpensDesigner) {
  IPtr<TFakeCreator> creator = NewCreator();
  bool unitWrittenBeforeFormCreated = false;
  TComponent* rootSeenByCreator = nullptr;
  creator->onFormCreated = [&](const IPtr<IOTAFormEditor>& editor) {
    // Looked up during the callback, since after CreateModule returns the file would be there
    // whichever came first.
    unitWrittenBeforeFormCreated = fs::exists(dir / "Unit1.pas");
    rootSeenByCreator = editor->GetRootComponent();
  };

  IPtr<IOTAModule> module = services->CreateModule(creator);

  const std::vector<std::string> expected = {
      "GetCreatorType", "GetExisting",   "GetFileSystem", "GetOwner",      "GetUnnamed",
      "GetAncestorName", "GetImplFileName", "GetIntfFileName", "GetFormName", "GetMainForm",
      "GetShowForm",    "GetShowSource", "NewFormFile",   "NewImplSource", "NewIntfSource",
      "FormCreated"};
  // The order is recorded twice, by the services and by the creator itself, and both records have
  // to agree with the list.
  EXPECT_EQ(services->CreatorCalls(), expected);
  EXPECT_EQ(creator->calls, expected);
  // The creator receives the bare unit name without path or extension, the form name, and the
  // ancestor without its T.
  EXPECT_EQ(creator->implSourceArguments, (std::vector<std::string>{"Unit1", "TestRoot1", "TestRoot"}));

  EXPECT_EQ(ReadFile(dir / "Unit1.pas"), creator->source);
  EXPECT_EQ(DirectoryListing(dir), (std::vector<std::string>{"Unit1.dfm", "Unit1.pas"}));
  EXPECT_TRUE(unitWrittenBeforeFormCreated);

  ASSERT_TRUE(module);
  EXPECT_EQ(fs::path(module->GetFileName()), dir / "Unit1.pas");
  EXPECT_EQ(module->GetUnitIdent(), "Unit1");
  IPtr<IOTAFormEditor> editor = module->GetFormEditor();
  ASSERT_TRUE(editor);
  EXPECT_EQ(fs::path(editor->GetFileName()), dir / "Unit1.dfm");

  auto* root = DynCast<TTestRoot>(editor->GetRootComponent());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root, rootSeenByCreator);
  EXPECT_EQ(root->Name(), "TestRoot1");
  EXPECT_EQ(root->Owner(), nullptr);
  // Both the state seen during creation and the present one are checked, because a component may
  // act on the design flags while it is being created.
  for (TComponentState state : {root->stateAtCreate, root->ComponentState()}) {
    EXPECT_TRUE(state.Contains(csDesignInstance));
    EXPECT_TRUE(state.Contains(csDesigning));
  }
  IPtr<IDesigner> designer = editor->GetFormDesigner();
  // The designed class exists only as a name in the unit and layout; the object behind it is a
  // TTestRoot, as the cast above shows.
  EXPECT_EQ(designer->GetRootClassName(), "TTestRoot1");
  ASSERT_NE(designer->GetCustomModule(), nullptr);
  EXPECT_EQ(designer->GetCustomModule()->ClassType(), TWinControlCustomModule::StaticClass());
  EXPECT_EQ(designer->GetCustomModule()->Root(), root);

  EXPECT_EQ(services->ModuleCount(), 1);
  EXPECT_EQ(services->FindModule("Unit1.pas").get(), module.get());
  EXPECT_EQ(services->Modules(0).get(), module.get());
  // Valid indexes run from 0 to one below ModuleCount, so with one module the index 1 is already
  // out of range.
  EXPECT_THROW(services->Modules(1), EListError);
}

TEST_F(ModuleServices, LayoutFileHoldsTheRootUnderTheNewClassName) {
  IPtr<IOTAModule> module = services->CreateModule(NewCreator());
  std::string layout = ReadFile(dir / "Unit1.dfm");
  // Cuts the layout at the first CR or LF, which leaves its first line whatever the line ends are.
  EXPECT_EQ(layout.substr(0, layout.find_first_of("\r\n")), "object TestRoot1: TTestRoot1");
  // It is a well-formed text form that the converter takes back.
  std::string binary = ObjectTextToBinary(layout);
  // These four characters are the signature that opens a binary form stream.
  EXPECT_EQ(binary.substr(0, 4), "TPF0");
  EXPECT_NE(binary.find("TTestRoot1"), std::string::npos);
}

// The layout names the class the unit declares on the ancestor, also when
// that is not "T" and the form name.
TEST_F(ModuleServices, LayoutNamesTheClassTheUnitDeclares) {
  IPtr<TFakeCreator> creator = NewCreator();
  creator->formName = "yz";
  // TOther has a different ancestor and has to be passed over. Xyz is found although its header
  // has other letter case and blanks inside the brackets. Taking "T" and the form name would have
  // given Tyz.
  creator->source = "unit Unit1;\r\n\r\ninterface\r\n\r\ntype\r\n  TOther = class(TObject)\r\n  end;\r\n"
                    "  Xyz = Class( ttestroot )\r\n  end;\r\n\r\nimplementation\r\n\r\n{$R *.DFM}\r\n\r\nend.\r\n";
  IPtr<IOTAModule> module = services->CreateModule(creator);
  std::string layout = ReadFile(dir / "Unit1.dfm");
  EXPECT_EQ(layout.substr(0, layout.find_first_of("\r\n")), "object yz: Xyz");
  EXPECT_EQ(module->GetFormEditor()->GetFormDesigner()->GetRootClassName(), "Xyz");
}

TEST_F(ModuleServices, NamesTheCreatorLeavesEmptyAreProposed) {
  IPtr<TFakeCreator> creator = NewCreator();
  creator->implFileName = "";
  creator->formName = "";
  IPtr<IOTAModule> module = services->CreateModule(creator);
  // The file name is proposed as Unit1 and the form name is built from the ancestor, TestRoot,
  // with the same number 1.
  EXPECT_EQ(creator->implSourceArguments, (std::vector<std::string>{"Unit1", "TestRoot1", "TestRoot"}));
  EXPECT_EQ(module->GetFormEditor()->GetRootComponent()->Name(), "TestRoot1");
  EXPECT_TRUE(fs::exists(dir / "Unit1.pas"));
}

TEST_F(ModuleServices, UnitCreatorGetsAUnitWithoutDesigner) {
  IPtr<TFakeCreator> creator = NewCreator();
  creator->creatorType = "Unit";
  IPtr<IOTAModule> module = services->CreateModule(creator);
  EXPECT_FALSE(module->GetFormEditor());
  EXPECT_EQ(DirectoryListing(dir), (std::vector<std::string>{"Unit1.pas"}));
  // The questions end with the interface source: without a designer there is no form to report, so
  // FormCreated is not called.
  EXPECT_EQ(services->CreatorCalls().back(), "NewIntfSource");
}

TEST_F(ModuleServices, ExistingFilesAreNeverOverwritten) {
  // Either file alone is enough to stop the creation, so a lone layout protects its unit's name
  // too.
  for (const char* existing : {"Unit1.pas", "Unit1.dfm"}) {
    WriteFile(dir / existing, "keep me");
    EXPECT_THROW(services->CreateModule(NewCreator()), EInOutError) << existing;
    // The listing also shows that the other file of the pair was not left behind by the refused
    // creation.
    EXPECT_EQ(DirectoryListing(dir), std::vector<std::string>{existing});
    EXPECT_EQ(ReadFile(dir / existing), "keep me");
    fs::remove(dir / existing);
  }
  EXPECT_EQ(services->ModuleCount(), 0);
}

TEST_F(ModuleServices, OverwriteReplacesBothFilesWhole) {
  WriteFile(dir / "Unit1.pas", "old unit");
  WriteFile(dir / "Unit1.dfm", "old layout");
  services->SetOverwrite(true);
  IPtr<TFakeCreator> creator = NewCreator();
  ASSERT_NO_THROW(services->CreateModule(creator));
  EXPECT_EQ(DirectoryListing(dir), (std::vector<std::string>{"Unit1.dfm", "Unit1.pas"}));  // no temporaries
  EXPECT_EQ(ReadFile(dir / "Unit1.pas"), creator->source);
  // Searching backwards from position 0 can match at the very start alone, so this tests for a
  // prefix.
  EXPECT_EQ(ReadFile(dir / "Unit1.dfm").rfind("object ", 0), 0u);
}

TEST_F(ModuleServices, AFailedCreationLeavesNoFileAndNoModule) {
  struct Case {
    const char* what;
    // Changes one field of a creator that would otherwise succeed, so the failure has a single
    // cause.
    std::function<void(TFakeCreator&)> arrange;
  } cases[] = {
      {"unknown ancestor", [](TFakeCreator& c) { c.ancestorName = "NoSuchClass"; }},
      {"no unit source", [](TFakeCreator& c) { c.giveSource = false; }},
      {"a form file of its own", [](TFakeCreator& c) { c.giveFormFile = true; }},
      {"unknown creator type", [](TFakeCreator& c) { c.creatorType = "Text"; }},
      {"existing module", [](TFakeCreator& c) { c.existing = true; }},
      {"invalid form name", [](TFakeCreator& c) { c.formName = "1st"; }},
      {"FormCreated raising", [](TFakeCreator& c) {
         c.onFormCreated = [](const IPtr<IOTAFormEditor>&) { throw EAbort("stop"); };
       }},
  };
  for (const Case& c : cases) {
    IPtr<TFakeCreator> creator = NewCreator();
    c.arrange(*creator);
    EXPECT_THROW(services->CreateModule(creator), Exception) << c.what;
    // The row where FormCreated throws is the demanding one: the unit is already on disk by then
    // and has to be taken away again.
    EXPECT_TRUE(DirectoryListing(dir).empty()) << c.what;
    EXPECT_EQ(services->ModuleCount(), 0) << c.what;
    // The one reference left is the test's own. A higher count would mean that the failed creation
    // still holds the creator.
    EXPECT_EQ(creator->RefCount(), 1) << c.what;  // the IDE let go of it
  }
}

TEST_F(ModuleServices, ClosingAPackagesModulesFreesTheirDesigners) {
  // Both the root class and its kind come from the package here, so the module that results
  // depends on the package entirely.
  RegisterCustomModule(TFixtureComponent::StaticClass(), TFixtureModule::StaticClass());
  IPtr<TFakeCreator> fromPackage = NewCreator();
  fromPackage->ancestorName = "FixtureComponent";
  fromPackage->formName = "FixtureComponent1";
  IPtr<IOTAModule> packageModule = services->CreateModule(fromPackage);
  EXPECT_EQ(packageModule->GetFormEditor()->GetFormDesigner()->GetCustomModule()->ClassType(),
            TFixtureModule::StaticClass());
  // Gives up the test's own reference before the modules are closed, as it would otherwise keep
  // this one alive past the closing.
  packageModule.reset();
  IPtr<TFakeCreator> local = NewCreator();
  local->implFileName = "Unit2.pas";
  services->CreateModule(local);

  // Picks modules by the loaded module their classes come from. Unit2 has its root in the test's
  // own module and has to survive.
  services->CloseModulesOf(FixturePackageHandle());

  ASSERT_EQ(services->ModuleCount(), 1);
  EXPECT_EQ(services->Modules(0)->GetUnitIdent(), "Unit2");
}

}  // namespace

namespace {

// The fixture announces TTestRoot alone, so the kinds expected for these three roots have to come
// from the services.
TEST_F(ModuleServices, PlatformRootsGetTheIDEsBuiltInModuleKinds) {
  struct Case {
    const char* ancestor;
    TClass rootClass;
    TClass kind;
  } cases[] = {
      {"Form", TForm::StaticClass(), TCustomModule::StaticClass()},
      {"DataModule", TDataModule::StaticClass(), TDataModuleCustomModule::StaticClass()},
      {"Frame", TFrame::StaticClass(), TWinControlCustomModule::StaticClass()},
  };
  int n = 0;
  for (const Case& c : cases) {
    IPtr<TFakeCreator> creator = NewCreator();
    creator->ancestorName = c.ancestor;
    // The modules are all created in one session, so each needs a file name of its own: Unit1,
    // Unit2 and Unit3.
    creator->implFileName = "Unit" + IntToStr(++n) + ".pas";
    creator->formName = std::string(c.ancestor) + "1";
    IPtr<IOTAFormEditor> editor = services->CreateModule(creator)->GetFormEditor();
    EXPECT_EQ(editor->GetRootComponent()->ClassType(), c.rootClass) << c.ancestor;
    EXPECT_EQ(editor->GetFormDesigner()->GetCustomModule()->ClassType(), c.kind) << c.ancestor;
  }
}

}  // namespace
