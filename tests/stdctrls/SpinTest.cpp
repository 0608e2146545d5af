// Spin edits: counting with the keys, the buttons and the wheel, inside the
// bounds; painting; what a layout stores.
#include <gtest/gtest.h>

#include "FormInput.h"
#include "ObjectText.h"
#include "Spin.h"
#include "Support.h"

namespace {

// Each test starts with the value 9, a maximum of 10 and an increment of 3, one step short of the
// upper bound. MinValue is left alone and acts as 0.
class SpinEditTest : public FormInputTest {
 protected:
  void SetUp() override {
    FormInputTest::SetUp();
    spin = Add<TSpinEdit>("Spin", form.get(), TRect{10, 10, 131, 31});
    spin->SetMaxValue(10);
    spin->SetIncrement(3);
    spin->SetValue(9);
    // Attached after the value is set, so the counter starts at 0 for the test.
    spin->OnChange = changes.Event();
    spin->SetFocus();
  }
  TSpinEdit* spin = nullptr;
  EventCounter changes;
};

TEST_F(SpinEditTest, UpAndDownAndTheButtonsCountByTheIncrementWithinTheBounds) {
  // From 9 a step up would give 12 and is cut to 10; a step down gives 7.
  Key(VK_UP);
  EXPECT_EQ(spin->Value(), 10);
  Key(VK_DOWN);
  EXPECT_EQ(spin->Value(), 7);
  Click(spin, CenterPoint(spin->UpButtonRect()));
  EXPECT_EQ(spin->Value(), 10);
  Click(spin, CenterPoint(spin->DownButtonRect()));
  Click(spin, CenterPoint(spin->DownButtonRect()));
  EXPECT_EQ(spin->Value(), 4);
  Mouse(TMessageKind::MouseWheel, spin, TPoint{20, 10}, 120);
  EXPECT_EQ(spin->Value(), 7);
  // One change for each step that moved the value: 10, 7, 10, 7, 4, 7.
  EXPECT_EQ(changes.Count, 6);
  EXPECT_TRUE(form->Visible()) << "the keys stay with the spin edit";
}

TEST_F(SpinEditTest, OnlyDigitsAreTypedAndTextThatIsNoNumberReadsAsMinValue) {
  Key(VK_UP);  // selects the whole number, so typing replaces it
  // The selected text is "10". The x is refused and the 5 takes the place of both digits.
  Type("x5");
  EXPECT_EQ(spin->Text(), "5");
  spin->SetText("");
  EXPECT_EQ(spin->Value(), 0);
  spin->SetValue(-4);
  EXPECT_EQ(spin->Text(), "0") << "kept within MinValue..MaxValue";
  // With MinValue and MaxValue both 0 the limits are off, so the -4 that was cut to 0 above is now
  // kept.
  spin->SetMaxValue(0);  // no bounds
  spin->SetValue(-4);
  EXPECT_EQ(spin->Value(), -4);
}

TEST(SpinEditPaintTest, TheButtonsSitAtTheRightEndWithTheirArrows) {
  Owned<TSpinEdit> spin(Construct<TSpinEdit>(nullptr));
  spin->SetBounds(0, 0, 121, 22);
  TBitmap bitmap;
  PaintControlTree(spin.get(), &bitmap);
  for (const TRect& button : {spin->UpButtonRect(), spin->DownButtonRect()}) {
    // The width of 121 less a border of 2.
    EXPECT_EQ(button.Right, 119);
    // The middle of a button lies on its arrow; its top left corner shows the raised edge.
    EXPECT_EQ(bitmap.PixelColor(CenterPoint(button).X, CenterPoint(button).Y), Rgb(clBtnText));
    EXPECT_EQ(bitmap.PixelColor(button.Left, button.Top), Rgb(clBtnHighlight));
  }
  EXPECT_EQ(bitmap.PixelColor(60, 11), Rgb(clWindow));
}

TEST(SpinEditStoredTest, TheValueIsAlwaysWrittenAndReadAfterItsBounds) {
  // Zero stores no bounds, yet its Value = 0 is written. In Spin the bounds come before the value,
  // and 75 lies within 50..100.
  constexpr const char* layout = R"(object Host: TPanel
  Left = 0
  Top = 0
  Width = 200
  Height = 40
  TabOrder = 0
  object Spin: TSpinEdit
    Left = 8
    Top = 8
    Width = 121
    Height = 21
    MaxValue = 100
    MinValue = 50
    TabOrder = 0
    Value = 75
  end
  object Zero: TSpinEdit
    Left = 8
    Top = 30
    Width = 121
    Height = 21
    TabOrder = 1
    Value = 0
  end
end
)";
  TStringStream input(ObjectTextToBinary(layout));
  Owned<TComponent> root(input.ReadComponent(nullptr));
  auto* spin = DynCast<TSpinEdit>(root->FindComponent("Spin"));
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->Value(), 75);
  TStringStream output;
  output.WriteComponent(root.get());
  EXPECT_EQ(ObjectBinaryToText(output.DataString()), layout);
}

}  // namespace
