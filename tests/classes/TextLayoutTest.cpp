// Layouts kept in text form reach the reader through the converter the
// build uses; what the writer writes converts to text and back unchanged.
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "ObjectText.h"

namespace {

// Checks that layouts in text form and in binary form carry the same content. One test converts a
// handwritten text and reads it into a live TSampleRoot, the other writes a component tree, turns
// the bytes into text and back, and compares the bytes. SetUp registers the two sample classes
// first, since the reader finds classes by the names in the layout.
class TextLayouts : public ::testing::Test {
 protected:
  void SetUp() override { RegisterClasses({TSample::StaticClass(), TSampleRoot::StaticClass()}); }
};

TEST_F(TextLayouts, ConvertedTextLayoutReads) {
  const char* text =
      "object Root: TSampleRoot\n"
      "  Level = 7\n"
      "  object First: TSample\n"
      "    Count = 1000\n"
      "    Shade = shLight\n"
      "    Shades = [shMedium, shDark]\n"
      "    Caption = 'It'#39's'\n"
      "    Paint = pnGreen\n"
      "    Ratio = 0.5\n"
      "    Look.Face = 'Mono'\n"
      "    Lines.Strings = (\n"
      "      'a'\n"
      "      'b')\n"
      "    Items = <\n"
      "      item\n"
      "        Caption = 'x'\n"
      "        Width = 5\n"
      "      end>\n"
      "    Buddy = Second\n"
      "    OnPing = Ping\n"
      "    Left = 3\n"
      "    Blob = {0102FF}\n"
      "  end\n"
      "  object Second: TSample\n"
      "    Limit = 1\n"
      "  end\n"
      "end\n";
  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  ReadLayout(ObjectTextToBinary(text), root.get());
  // The checks below go through both pointers, so the test stops here if either child was not
  // connected to its field.
  ASSERT_NE(root->First, nullptr);
  ASSERT_NE(root->Second, nullptr);
  TSample* a = root->First;
  EXPECT_EQ(root->Level, 7);
  EXPECT_EQ(a->Count, 1000);
  EXPECT_EQ(a->Shade, shLight);
  EXPECT_EQ(a->Shades, (TShades{shMedium, shDark}));
  // The #39 between the quoted pieces is the character code of an apostrophe.
  EXPECT_EQ(a->Caption, "It's");
  EXPECT_EQ(a->Paint, pnGreen);
  EXPECT_EQ(a->Ratio, 0.5);
  EXPECT_EQ(a->Look()->Face, "Mono");
  EXPECT_EQ(a->Lines()->Text(), "a\r\nb\r\n");
  ASSERT_EQ(a->Items()->Count(), 1);
  EXPECT_EQ(static_cast<TSampleItem*>(a->Items()->Items(0))->Width, 5);
  // Buddy names Second before that object appears in the text, so the reference can be settled
  // only after Second has been read.
  EXPECT_EQ(a->Buddy, root->Second);
  EXPECT_EQ(a->OnPing.Data, root.get());
  EXPECT_EQ(a->DesignInfo(), 3);
  EXPECT_EQ(a->Blob, "\x01\x02\xFF");
  EXPECT_EQ(root->Second->Limit, 1);
}

TEST_F(TextLayouts, WrittenLayoutSurvivesTheTextForm) {
  Owned<TSampleRoot> root(Construct<TSampleRoot>(nullptr));
  root->SetName("Root");
  auto* a = Construct<TSample>(root.get());
  a->SetName("First");
  // At 400 characters the length does not fit in one byte, which calls for a longer string form
  // than the short captions use.
  a->Caption = std::string(400, 'y');
  a->Shades = {shLight};
  // 0.1 has no exact binary form, so the text must carry enough digits to give back the same
  // extended value.
  a->Precise = 0.1L;
  a->Big = -(std::int64_t(1) << 50);
  a->Wide = "\xE0";
  a->Lines()->Add("line");
  a->Items()->Add();
  a->Blob = std::string(100, '\x5A');
  a->OnPing = MakeEvent<TNotifyEvent, &TSampleRoot::Ping>(root.get());
  std::string bytes = WriteLayout(root.get());
  EXPECT_EQ(ObjectTextToBinary(ObjectBinaryToText(bytes)), bytes);
}

}  // namespace
