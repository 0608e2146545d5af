// Speed buttons: groups, painting, and what a layout stores.
#include <gtest/gtest.h>

#include "Buttons.h"
#include "FormInput.h"
#include "ObjectText.h"
#include "Support.h"

namespace {

// Puts speed buttons on the form that all report to one counter, so clicks.Count is the total over
// the buttons of a test.
class SpeedButtonTest : public FormInputTest {
 protected:
  // Buttons are 23 wide, so lefts of 10, 33 and 56 set them edge to edge; group 0 makes a plain
  // button.
  TSpeedButton* AddButton(const char* name, int left, int group) {
    auto* b = Add<TSpeedButton>(name, form.get(), Bounds(left, 10, 23, 22));
    b->SetGroupIndex(group);
    b->OnClick = clicks.Event();
    return b;
  }
  void ClickOn(TControl* c) { Click(c, TPoint{11, 11}); }
  EventCounter clicks;
};

// Five clicks are made (a, other, and b three times) and each one counts, including the second on
// b, which changes nothing because the group may not yet be all up. Only after AllowAllUp does the
// third click on b release it.
TEST_F(SpeedButtonTest, AButtonOfAGroupStaysDownUntilAnotherOfItsGroupGoesDown) {
  TSpeedButton* a = AddButton("A", 10, 1);
  TSpeedButton* b = AddButton("B", 33, 1);
  TSpeedButton* other = AddButton("Other", 56, 2);
  ClickOn(a);
  EXPECT_TRUE(a->Down());
  ClickOn(other);
  EXPECT_TRUE(a->Down()) << "another group";
  ClickOn(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  ClickOn(b);
  EXPECT_TRUE(b->Down()) << "the one down stays down";
  b->SetAllowAllUp(true);
  EXPECT_TRUE(a->AllowAllUp()) << "the whole group allows it";
  ClickOn(b);
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(clicks.Count, 5);
}

TEST_F(SpeedButtonTest, APressLetGoOffTheButtonIsNoClickAndAPlainButtonNeverStaysDown) {
  TSpeedButton* plain = AddButton("Plain", 10, 0);
  // The press starts inside the button, but x = 60 lies beyond its 23 pixels, so the release falls
  // outside.
  Press(plain, TPoint{11, 11});
  Mouse(TMessageKind::MouseMove, plain, TPoint{60, 11});
  Mouse(TMessageKind::MouseUp, plain, TPoint{60, 11});
  EXPECT_EQ(clicks.Count, 0);
  ClickOn(plain);
  EXPECT_EQ(clicks.Count, 1);
  plain->SetDown(true);
  EXPECT_FALSE(plain->Down());
}

// The button keeps its default size of 23 x 22, which makes (22, 21) its bottom right pixel. The
// yellow host shows through wherever the button paints nothing.
TEST(SpeedButtonPaintTest, RaisedUpSunkenAndDottedDownAndFlatShowsNoEdgeUntilDown) {
  Owned<TPanel> host = YellowHost(40, 40);
  auto* button = Construct<TSpeedButton>(host.get());
  button->SetParent(host.get());
  TBitmap bitmap;
  PaintControlTree(host.get(), &bitmap);
  EXPECT_EQ(bitmap.PixelColor(0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(bitmap.PixelColor(22, 21), Rgb(cl3DDkShadow));

  button->SetGroupIndex(1);
  button->SetDown(true);
  PaintControlTree(host.get(), &bitmap);
  EXPECT_EQ(bitmap.PixelColor(0, 0), Rgb(clBtnShadow));
  EXPECT_NE(bitmap.PixelColor(5, 5), bitmap.PixelColor(6, 5)) << "the face of a button down is dotted";

  button->SetGroupIndex(0);  // lets it up
  button->SetFlat(true);
  PaintControlTree(host.get(), &bitmap);
  EXPECT_EQ(bitmap.PixelColor(0, 0), Rgb(clYellow));
  EXPECT_EQ(bitmap.PixelColor(11, 11), Rgb(clYellow)) << "flat and transparent";
}

// The text written back must equal the layout exactly, so property order and omitted defaults
// count too: Second gets no Down line because it is up. Any change to what a speed button or panel
// stores has to be made in this text as well.
TEST(SpeedButtonStoredTest, AGroupReadsWithTheButtonThatIsDownAndWritesItBack) {
  constexpr const char* layout = R"(object Host: TPanel
  Left = 0
  Top = 0
  Width = 100
  Height = 40
  TabOrder = 0
  object First: TSpeedButton
    Left = 0
    Top = 0
    Width = 23
    Height = 22
    AllowAllUp = True
    GroupIndex = 3
    Down = True
    Flat = True
  end
  object Second: TSpeedButton
    Left = 23
    Top = 0
    Width = 23
    Height = 22
    AllowAllUp = True
    GroupIndex = 3
    Caption = 'B'
  end
end
)";
  TStringStream input(ObjectTextToBinary(layout));
  // No root is passed in, so the stream creates the panel and Owned frees it together with its
  // buttons.
  Owned<TComponent> root(input.ReadComponent(nullptr));
  auto* first = DynCast<TSpeedButton>(root->FindComponent("First"));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Down());
  TStringStream output;
  output.WriteComponent(root.get());
  EXPECT_EQ(ObjectBinaryToText(output.DataString()), layout);
}

}  // namespace
