// Properties the 2007 flavour's controls publish beside the older ones:
// padding inside windowed controls, margins around controls that align with
// them, Align on edit boxes, buttons and combo boxes; and the combo box's
// ItemHeight, which both flavours publish.
#include <gtest/gtest.h>

#include <string>

#include "ExtCtrls.h"
#include "Forms.h"
#include "Mask.h"
#include "ObjectText.h"
#include "StdCtrls.h"

namespace {

// In70 marks a property that both flavours publish. The expected presence is In70 or flavour 100,
// so a row with In70 false works both ways: TEdit.Align must be found when the flavour is 100 and
// must be missing otherwise.
TEST(LaterEditions, EachFlavourPublishesItsOwnSet) {
  struct TCase {
    TClass Class;
    const char* Property;
    bool In70;
  };
  const TCase cases[] = {
      {TPanel::StaticClass(), "Padding", false},       {TGroupBox::StaticClass(), "Padding", false},
      {TScrollBox::StaticClass(), "Padding", false},   {TForm::StaticClass(), "Padding", false},
      {TFrame::StaticClass(), "Padding", false},       {TEdit::StaticClass(), "Align", false},
      {TMaskEdit::StaticClass(), "Align", false},      {TButton::StaticClass(), "Align", false},
      {TCheckBox::StaticClass(), "Align", false},      {TRadioButton::StaticClass(), "Align", false},
      {TComboBox::StaticClass(), "Align", false},      {TComboBox::StaticClass(), "ItemHeight", true},
      {TLabel::StaticClass(), "AlignWithMargins", false}, {TLabel::StaticClass(), "Margins", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(GetPropInfo(c.Class, c.Property) != nullptr, c.In70 || KALBRIN_FLAVOUR == 100)
        << c.Class->Name << '.' << c.Property;
}

// Their place among the class's properties, as the platform writes them.
TEST(LaterEditions, PropertiesStandInThePlatformsOrder) {
  // Before is the property that must stand directly in front of Property in the class's list.
  struct TCase {
    TClass Class;
    const char* Before;
    const char* Property;
  };
  // The ItemHeight row stands outside the conditional because both flavours publish it. The other
  // rows name properties that only flavour 100 has.
  const TCase cases[] = {
      {TComboBox::StaticClass(), "ItemHeight", "ItemIndex"},
#if KALBRIN_FLAVOUR == 100
      {TPanel::StaticClass(), "Locked", "Padding"},      {TGroupBox::StaticClass(), "Font", "Padding"},
      {TForm::StaticClass(), "KeyPreview", "Padding"},   {TScrollBox::StaticClass(), "HorzScrollBar", "Padding"},
      {TEdit::StaticClass(), "Align", "Anchors"},        {TButton::StaticClass(), "Action", "Align"},
      {TLabel::StaticClass(), "AlignWithMargins", "Left"}, {TLabel::StaticClass(), "HelpContext", "Margins"},
#endif
  };
  for (const TCase& c : cases) {
    const std::vector<const TPropInfo*> list = GetPropList(c.Class);
    // Gives list.end() for a name that isn't in the list. Letter case doesn't matter.
    auto at = [&](const char* name) {
      return std::find_if(list.begin(), list.end(), [&](const TPropInfo* p) { return SameText(p->Name, name); });
    };
    ASSERT_NE(at(c.Property), list.end()) << c.Class->Name << '.' << c.Property;
    // The two must be neighbours. A property slipped in between them fails the row even when the
    // relative order is right.
    EXPECT_EQ(at(c.Before) + 1, at(c.Property)) << c.Class->Name << '.' << c.Property;
  }
}

#if KALBRIN_FLAVOUR == 100
// The stored bounds already agree with the alignment, or loading would move the children and the
// text would not come back the same. Padding leaves 5 to 193 across and 6 to 92 down. Edit1 is
// therefore 188 wide, and ends at 6 + 21 = 27. Button1 starts at 5 + 10 = 15 across and 27 + 3 =
// 30 down, and ends at 92 - 3 = 89, a height of 59. The 3s are margins left at their default,
// which is why only Margins.Left is written.
constexpr const char* SpacedLayout = R"(object Host: TPanel
  Left = 0
  Top = 0
  Width = 200
  Height = 100
  BevelOuter = bvNone
  Padding.Left = 5
  Padding.Top = 6
  Padding.Right = 7
  Padding.Bottom = 8
  TabOrder = 0
  object Edit1: TEdit
    Left = 5
    Top = 6
    Width = 188
    Height = 21
    Align = alTop
    AutoSize = False
    TabOrder = 0
  end
  object Button1: TButton
    AlignWithMargins = True
    Left = 15
    Top = 30
    Width = 50
    Height = 59
    Margins.Left = 10
    Align = alLeft
    Caption = 'Go'
    TabOrder = 1
  end
  object Combo1: TComboBox
    Left = 100
    Top = 40
    Width = 80
    Height = 21
    ItemHeight = 18
    TabOrder = 2
  end
end
)";

// A layout with them reads and writes back as it was; the padding and the
// margins place the aligned children, and follow a change.
TEST(LaterEditions, PaddingAndMarginsReadWriteAndPlaceAlignedChildren) {
  TStringStream input(ObjectTextToBinary(SpacedLayout));
  Owned<TComponent> root(input.ReadComponent(nullptr));
  TStringStream output;
  output.WriteComponent(root.get());
  // The text must match exactly, so a default value written out or a property out of its order
  // fails as well.
  EXPECT_EQ(ObjectBinaryToText(output.DataString()), SpacedLayout);

  auto* host = DynCast<TPanel>(root.get());
  auto* edit = DynCast<TEdit>(root->FindComponent("Edit1"));
  auto* button = DynCast<TButton>(root->FindComponent("Button1"));
  ASSERT_TRUE(host && edit && button);
  EXPECT_EQ(DynCast<TComboBox>(root->FindComponent("Combo1"))->ItemHeight(), 18);
  // Only the edges tied to the far sides move: the edit's right edge to 300 - 7 = 293, and the
  // button's bottom to 150 - 8 - 3 = 139.
  host->SetBounds(0, 0, 300, 150);
  EXPECT_EQ(edit->BoundsRect(), (TRect{5, 6, 293, 27}));
  EXPECT_EQ(button->BoundsRect(), (TRect{15, 30, 65, 139}));
  // Nothing here asks for a new layout; the setters must bring it about. The edit moves to 0,0 and
  // the button to 10 across and 21 + 3 = 24 down.
  host->Padding()->SetLeft(0);
  host->Padding()->SetTop(0);
  EXPECT_EQ(edit->BoundsRect(), (TRect{0, 0, 293, 21}));
  EXPECT_EQ(button->BoundsRect(), (TRect{10, 24, 60, 139}));
  // The bottom edge is now 150 - 8 - 20 = 122.
  button->Margins()->SetBottom(20);
  EXPECT_EQ(button->BoundsRect(), (TRect{10, 24, 60, 122}));
  // With its margins off the button touches the edit at 21 and the padding at 150 - 8 = 142, and
  // keeps its width of 50.
  button->SetAlignWithMargins(false);
  EXPECT_EQ(button->BoundsRect(), (TRect{0, 21, 50, 142}));
}
#endif

}  // namespace
