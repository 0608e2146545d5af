// The reader takes a class's next property from where the class's last
// instance had it. Instances whose lists part at a name that begins another
// (Align, Alignment) must read as looking each name up would read them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Forms.h"
#include "ObjectText.h"
#include "PropertyOrder.h"
#include "StdCtrls.h"

namespace {

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::filesystem::path Fixtures = std::filesystem::path(CONTROLS_TEST_DIR) / "fixtures";

TEST(PropertyOrder, ListsPartingAtAPrefixNameReadAsLookupsByName) {
  const std::string binary = ObjectTextToBinary(FileText(Fixtures / "AlignAlignment.dfm"));
  ASSERT_EQ(ReadBack(binary, false), ReadBack(binary, true));
  TStringStream stream(binary);
  Owned<TComponent> form(stream.ReadComponent(nullptr));
  struct TExpected {
    const char* Name;
    TAlign Align;
    TAlignment Alignment;
  };
  const TExpected expected[] = {
      {"Label1", alTop, taCenter},  {"Label2", alNone, taRightJustify}, {"Label3", alBottom, taCenter},
      {"Label4", alLeft, taLeftJustify}, {"Label5", alRight, taRightJustify}, {"Label6", alNone, taCenter},
  };
  for (const TExpected& e : expected) {
    auto* label = DynCast<TLabel>(form->FindComponent(e.Name));
    ASSERT_TRUE(label) << e.Name;
    EXPECT_EQ(label->Align(), e.Align) << e.Name;
    EXPECT_EQ(label->Alignment(), e.Alignment) << e.Name;
  }
}

// Every binary layout the shortcut's fuzz target starts from (the reader's
// seeds and the fixture above) reads alike both ways.
TEST(PropertyOrder, TheFuzzCorpusReadsAsLookupsByName) {
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS_DIR "/fuzz-property-order")) {
    const std::string binary = FileText(entry.path());
    const std::string withShortcut = ReadBack(binary, false);
    EXPECT_EQ(withShortcut, ReadBack(binary, true)) << entry.path();
    if (!withShortcut.starts_with("failed: ")) ++read;
  }
  EXPECT_GE(read, 4);  // layouts that read, not only ones refused alike
}

}  // namespace
