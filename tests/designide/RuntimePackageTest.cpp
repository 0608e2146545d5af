/*
 * Loads the real runtime package into a host, creates a form module descending from TBox, and
 * checks the designer, the written layout and the clean-up. The order at the end matters: the host
 * lets go of the package's modules and announcements while its code is still loaded, and the
 * library is unloaded after that.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FakeCreator.h"
#include "IDEServices.h"
#include "WCtlForm.h"

namespace fs = std::filesystem;

namespace {

// The containers' own package, loaded as the IDE loads it: a box descendant
// opens in a designer of the kind the package announced.
TEST(RuntimePackage, BoxModuleOpensOnABoxAndLeavesWithThePackage) {
  // mkdtemp overwrites the six X's in place, so the path has to be a writable string.
  std::string pattern = (fs::temp_directory_path() / "kalbrin-project-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  {
    TIDEHost host(dir);
    HMODULE package = LoadPackage(KALBRIN_RUNTIME_PACKAGE);

    std::string unit, cls, file;
    host.ModuleServices().GetNewModuleAndClassName("TBox", unit, cls, file);
    IPtr<TFakeCreator> creator(new TFakeCreator);
    creator->ancestorName = "Box";
    creator->implFileName = file;
    // Drops the leading T: TBox1 gives the form name Box1, as in the layout's first line.
    creator->formName = cls.substr(1);
    IPtr<IOTAFormEditor> editor = host.ModuleServices().CreateModule(creator)->GetFormEditor();

    TComponent* root = editor->GetRootComponent();
    EXPECT_STREQ(root->ClassName(), "TBox");
    EXPECT_TRUE(root->ComponentState().Contains(csDesignInstance));
    EXPECT_EQ(editor->GetFormDesigner()->GetCustomModule()->ClassType(), TWinControlCustomModule::StaticClass());
    std::ifstream layout(dir / "Unit1.dfm");
    std::string firstLine;
    std::getline(layout, firstLine);
    EXPECT_EQ(firstLine, "object Box1: TBox1");
    // Gives up the test's own reference before the package goes.
    editor.reset();

    host.ReleasePackage(package);
    EXPECT_EQ(host.ModuleServices().ModuleCount(), 0);
    for (const TCustomModuleAnnouncement& a : CustomModuleAnnouncements())
      EXPECT_NE(FindClassHInstance(a.ComponentBaseClass), package) << a.ComponentBaseClass->Name;
    UnloadPackage(package);

    IPtr<TFakeCreator> late(new TFakeCreator);
    late->ancestorName = "Box";
    late->implFileName = "Unit2.pas";
    EXPECT_THROW(host.ModuleServices().CreateModule(late), EClassNotFound);  // TBox left with its package
  }
  fs::remove_all(dir);
}

}  // namespace
