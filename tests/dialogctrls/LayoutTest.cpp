/*
 * Reads a whole dialog from layout text, checks the properties, runs it modally with queued input
 * and writes it back. The text is built at run time, because the glyph and the image list are
 * embedded as hex of what the classes themselves write. It is turned into binary and read into a
 * dialog created without a layout of its own. Event names in the layout are resolved through the
 * dialog's table of published methods.
 */
#include <gtest/gtest.h>

#include <string>

#include "Buttons.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "Messages.h"
#include "ObjectText.h"

namespace {

// A dialog whose layout binds the tree's change event by name.
class TLayoutDialog : public TForm {
  DECLARE_CLASS(TLayoutDialog, TForm)
 public:
  // Notes each change with a space after it, so the exact text also shows how many events came.
  void TreeChange(TObject*, TTreeNode* node) { changes += node->Text() + " "; }
  std::string changes;
};

// Ties the name TreeChange to the method and its event type; the line OnChange = TreeChange in the
// layout is looked up here.
struct TLayoutDialog::Published {
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TTVChangedEvent, &TLayoutDialog::TreeChange>("TreeChange", TypeInfo(TTVChangedEvent)),
  };
};
DEFINE_CLASS(TLayoutDialog, "LayoutTest")

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : bytes) {
    // The high half comes first: 0xBD becomes BD.
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

std::string PicturesStream() {
  Owned<TImageList> list(Construct<TImageList>(nullptr));
  list->SetWidth(4);
  list->SetHeight(2);
  list->SetMasked(false);
  TBitmap strip;
  strip.SetSize(8, 2);
  strip.Canvas()->Brush()->SetColor(RGB(248, 0, 0));  // exact in 5 bits a channel
  // Just the right half of the 8 x 2 strip is painted, so picture 1 is red and can be told from
  // picture 0.
  strip.Canvas()->FillRect(TRect{4, 0, 8, 2});
  list->Add(&strip, nullptr);
  TStringStream s;
  list->SaveToStream(s);
  return s.DataString();
}

std::string FinishGlyph() {
  TBitmap glyph;
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(3, 2);
  // The grey pixel is in the bottom-left corner, which gives the reading test a known colour to
  // look for.
  glyph.SetPixelColor(0, 1, RGB(189, 189, 189));
  TBytes data = glyph.WriteData();
  return std::string(data.begin(), data.end());
}

std::string DialogText() {
  // Cancel is given a kind and no caption, while Finish has no kind and spells out its caption,
  // Default and modal result; the tests below rest on that contrast. The raw string is broken
  // twice to insert the hex data.
  return R"(object Dialog: TLayoutDialog
  BorderIcons = [biSystemMenu]
  BorderStyle = bsToolWindow
  Caption = 'New Container'
  ClientHeight = 200
  ClientWidth = 300
  object Tree: TTreeView
    Left = 10
    Top = 10
    Width = 200
    Height = 120
    Color = clBtnFace
    HotTrack = True
    Indent = 19
    ReadOnly = True
    RowSelect = True
    TabOrder = 0
    OnChange = TreeChange
  end
  object Cancel: TBitBtn
    Left = 10
    Top = 150
    Width = 121
    Height = 25
    TabOrder = 1
    Kind = bkCancel
    Margin = 25
  end
  object Finish: TBitBtn
    Left = 150
    Top = 150
    Width = 121
    Height = 25
    Caption = '&Finish'
    Default = True
    ModalResult = 1
    TabOrder = 2
    Glyph.Data = {
      )" + Hex(FinishGlyph()) + R"(}
    Margin = 25
  end
  object Status: TStatusBar
    Left = 0
    Top = 181
    Width = 300
    Height = 19
    Panels = <>
    SimplePanel = True
    SimpleText = 'A notice'
  end
  object Pictures: TImageList
    Height = 2
    Masked = False
    Width = 4
    Left = 8
    Top = 8
    Bitmap = {
      )" + Hex(PicturesStream()) + R"(}
  end
end
)";
}

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The input queue outlives a single test, so it is emptied before and after, lest leftover
    // keys reach another dialog.
    InputQueue().Clear();
    // CreateNew makes the form without looking for a stored layout; its contents come from the
    // text read next.
    dialog.reset(CreateNew<TLayoutDialog>(nullptr));
    TStringStream binary(ObjectTextToBinary(DialogText()));
    binary.ReadComponent(dialog.get());
  }
  void TearDown() override { InputQueue().Clear(); }

  template <class T>
  T* Find(const char* name) {
    return As<T>(dialog->FindComponent(name));
  }

  Owned<TLayoutDialog> dialog;
};

TEST_F(LayoutTest, ReadsWhatTheDialogsLayoutSets) {
  auto* tree = Find<TTreeView>("Tree");
  EXPECT_EQ(tree->Color(), clBtnFace);
  EXPECT_TRUE(tree->HotTrack());
  EXPECT_TRUE(tree->ReadOnly());
  EXPECT_TRUE(tree->RowSelect());
  EXPECT_EQ(tree->Indent(), 19);
  EXPECT_TRUE(tree->OnChange.Assigned());

  auto* cancel = Find<TBitBtn>("Cancel");
  EXPECT_EQ(cancel->Kind(), bkCancel);
  // The layout gives neither this caption nor Cancel = True: both come from Kind = bkCancel.
  EXPECT_EQ(cancel->Caption(), "Cancel");
  EXPECT_TRUE(cancel->Cancel());
  EXPECT_EQ(cancel->Margin(), 25);
  auto* finish = Find<TBitBtn>("Finish");
  // Without a Kind line the button stays bkCustom, and ModalResult = 1 reads as mrOk.
  EXPECT_EQ(finish->Kind(), bkCustom);
  EXPECT_TRUE(finish->Default());
  EXPECT_EQ(finish->ModalResult(), mrOk);
  EXPECT_EQ(finish->Glyph()->Width(), 3);
  EXPECT_EQ(finish->Glyph()->PixelColor(0, 1), RGB(189, 189, 189));

  auto* status = Find<TStatusBar>("Status");
  EXPECT_TRUE(status->SimplePanel());
  EXPECT_EQ(status->SimpleText(), "A notice");
  EXPECT_EQ(status->Panels()->Count(), 0);

  auto* pictures = Find<TImageList>("Pictures");
  ASSERT_EQ(pictures->Count(), 2);
  TBitmap second;
  pictures->GetBitmap(1, &second);
  // The last pixel of the second picture, from the red half of the strip.
  EXPECT_EQ(second.PixelColor(3, 1), RGB(248, 0, 0));
}

TEST_F(LayoutTest, RunsModallyWithItsBoundEvents) {
  auto* tree = Find<TTreeView>("Tree");
  tree->Items()->Add(nullptr, "TForm");
  tree->Items()->Add(nullptr, "TBox");
  // Input is queued before ShowModal, because that call does not return until the dialog closes.
  // The click selects TBox and raises the change event; Return then closes the dialog through its
  // default button.
  InputQueue().PostItemClick("Tree", "TBox");
  InputQueue().PostKey(VK_RETURN);  // the tree has the focus: Finish is pressed
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(dialog->changes, "TBox ");

  // The letter comes from the caption '&Finish', so the button is pressed without having the
  // focus.
  InputQueue().PostAccelerator('f');
  EXPECT_EQ(dialog->ShowModal(), mrOk);
}

TEST_F(LayoutTest, WritesBackOnlyWhatDiffersFromTheKindAndTheDefaults) {
  TMemoryStream out;
  out.WriteComponent(dialog.get());
  std::string text = ObjectBinaryToText(std::string(static_cast<const char*>(out.Memory()), std::size_t(out.Size())));
  std::size_t cancel = text.find("object Cancel: TBitBtn");
  std::size_t finish = text.find("object Finish: TBitBtn");
  ASSERT_NE(cancel, std::string::npos);
  ASSERT_NE(finish, std::string::npos);
  // Finish is written after Cancel, so the text between the two headings belongs to Cancel. Its
  // kind is there, and what the kind implies is not.
  std::string cancelPart = text.substr(cancel, finish - cancel);
  EXPECT_NE(cancelPart.find("Kind = bkCancel"), std::string::npos) << cancelPart;
  EXPECT_EQ(cancelPart.find("ModalResult"), std::string::npos) << cancelPart;
  EXPECT_EQ(cancelPart.find("Caption"), std::string::npos) << cancelPart;
  // Finish has no kind to bring its modal result, so the value must be written out; its part ends
  // at the next "end".
  std::string finishPart = text.substr(finish, text.find("end", finish) - finish);
  EXPECT_NE(finishPart.find("ModalResult = 1"), std::string::npos) << finishPart;
  EXPECT_NE(text.find("Indent = 19"), std::string::npos);
  EXPECT_NE(text.find("OnChange = TreeChange"), std::string::npos);
  EXPECT_NE(text.find("Bitmap = {"), std::string::npos);
}

}  // namespace
