/*
 * Checks the published property tables of the standard controls against the controls themselves:
 * which properties a class lists and in what order, whether a newly made control agrees with its
 * table's defaults, which unit a class name leads to, and whether a stored layout survives a round
 * trip. The table tests work on class references through GetPropList, GetPropInfo and GetClass.
 * The layout tests turn text into binary, stream it into a component tree, and compare what that
 * tree writes with what was read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Buttons.h"
#include "CheckLst.h"
#include "ExtCtrls.h"
#include "Grids.h"
#include "Mask.h"
#include "ObjectText.h"
#include "Spin.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

// Keeps the order of the property list, so comparing two results checks the order of the
// properties as well as their names.
std::vector<std::string> PropertyNames(TClass cls) {
  std::vector<std::string> names;
  for (const TPropInfo* p : GetPropList(cls)) names.push_back(p->Name);
  return names;
}

TEST(PublishedTest, CustomPanelAndGroupBoxPublishOnlyTheBaseSet) {
  // The size of the base set depends on the flavour being built. It is pinned before the
  // comparisons because both of them would still hold if the base set itself gained or lost a
  // property.
  const std::size_t baseCount = KALBRIN_FLAVOUR == 100 ? 13 : 11;
  const std::vector<std::string> base = PropertyNames(TControl::StaticClass());
  ASSERT_EQ(base.size(), baseCount);
  EXPECT_EQ(PropertyNames(TCustomPanel::StaticClass()), base);
  EXPECT_EQ(PropertyNames(TCustomGroupBox::StaticClass()), base);
}

// The platform's streaming writes a property when it is stored and differs
// from its default; a control just made should have nothing of that kind to
// write, or its tables and its constructor disagree.
TEST(PublishedTest, FreshControlsHoldTheDefaultsTheirTablesPublish) {
  const TClass classes[] = {TPanel::StaticClass(),   TGroupBox::StaticClass(),   TButton::StaticClass(),
                            TCheckBox::StaticClass(), TRadioButton::StaticClass(), TLabel::StaticClass(),
                            TEdit::StaticClass(),     TStaticText::StaticClass(), TTimer::StaticClass(),
                            TBevel::StaticClass(),    TImage::StaticClass(),      TRadioGroup::StaticClass(),
                            TScrollBar::StaticClass(), TSpeedButton::StaticClass(), TSpinEdit::StaticClass(),
                            TShape::StaticClass(),     TSplitter::StaticClass(),    TStringGrid::StaticClass(),
                            TDrawGrid::StaticClass(),  TCheckListBox::StaticClass(), TMaskEdit::StaticClass()};
  for (TClass cls : classes) {
    // Made without an owner, so the Owned handle is what ends the control's life at the close of
    // each round.
    Owned<TComponent> control(CreateComponent(cls, nullptr));
    int checked = 0;
    for (const TPropInfo* p : GetPropList(cls)) {
      // A property without an ordinal getter, or one that declares no default, gives nothing to
      // compare and is passed over.
      if (!p->GetOrd || p->Default == NoDefault) continue;
      ++checked;
      // Either half is enough: a property that reports itself as not stored may hold another value
      // than its default. A stored one must match, so a stored BevelOuter on a new TPanel has to
      // read bvRaised.
      EXPECT_TRUE(!IsStoredProp(control.get(), p) || IsDefaultPropertyValue(control.get(), p))
          << cls->ClassName() << "." << p->Name << " is " << GetOrdProp(control.get(), p) << ", published default "
          << p->Default;
    }
    // Guards the loop above: with an empty list, or one where each property was skipped, it would
    // pass without having compared anything.
    EXPECT_GT(checked, 0) << cls->ClassName();
  }
}

TEST(PublishedTest, PanelsAndGroupBoxesPublishTheirOwnPropertiesAfterTheBaseSet) {
  const std::vector<std::string> panel = PropertyNames(TPanel::StaticClass());
  const std::size_t baseCount = KALBRIN_FLAVOUR == 100 ? 13 : 11;
  // Must hold before the next line, since moving the iterator past the end of the vector would be
  // undefined.
  ASSERT_GT(panel.size(), baseCount);
  // Drops the base names from the front. With a base of 11, the tail starts at index 11, so a name
  // that appears just in the base set does not satisfy the search below.
  const std::vector<std::string> own(panel.begin() + std::ptrdiff_t(baseCount), panel.end());
  for (const char* name : {"Alignment", "BevelInner", "BevelOuter", "BevelWidth", "BorderWidth", "BorderStyle",
                           "Caption", "FullRepaint", "Locked", "UseDockManager", "DockSite", "OnClick"})
    EXPECT_NE(std::find(own.begin(), own.end(), name), own.end()) << name;

  const TPropInfo* bevelOuter = GetPropInfo(TPanel::StaticClass(), "BevelOuter");
  ASSERT_NE(bevelOuter, nullptr);
  EXPECT_EQ(bevelOuter->Default, bvRaised);
  // A default belongs to the class that publishes it: the same property name, Color, is looked up
  // on two classes and gives two different defaults.
  EXPECT_EQ(GetPropInfo(TPanel::StaticClass(), "Color")->Default, clBtnFace);
  EXPECT_EQ(GetPropInfo(TGroupBox::StaticClass(), "Color")->Default, clWindow);
}

TEST(PublishedTest, StoredLayoutsCanNameEveryStandardControl) {
  struct Case {
    const char* name;
    const char* unit;
  };
  const Case cases[] = {{"TPanel", "ExtCtrls"},    {"TTimer", "ExtCtrls"},      {"TBevel", "ExtCtrls"},
                        {"TImage", "ExtCtrls"},    {"TRadioGroup", "ExtCtrls"}, {"TGroupBox", "StdCtrls"},
                        {"TButton", "StdCtrls"},   {"TCheckBox", "StdCtrls"},   {"TRadioButton", "StdCtrls"},
                        {"TLabel", "StdCtrls"},    {"TEdit", "StdCtrls"},       {"TStaticText", "StdCtrls"},
                        {"TScrollBar", "StdCtrls"}, {"TSpeedButton", "Buttons"},  {"TSpinEdit", "Spin"},
                        {"TShape", "ExtCtrls"},    {"TSplitter", "ExtCtrls"},   {"TStringGrid", "Grids"},
                        {"TDrawGrid", "Grids"},    {"TCheckListBox", "CheckLst"}, {"TMaskEdit", "Mask"}};
  for (const Case& c : cases) {
    // Looks the class up by its bare name, which is what a stored layout holds. A null result
    // stops the test, as the lines after it read through the reference.
    TClass cls = GetClass(c.name);
    ASSERT_NE(cls, nullptr) << c.name;
    // The unit name is kept in two places, on the class and in its type data, and both have to
    // agree with the table of cases.
    EXPECT_STREQ(cls->UnitName, c.unit) << c.name;
    EXPECT_STREQ(GetTypeData(cls->ClassInfo())->UnitName, c.unit) << c.name;
  }
  // The custom base classes are reached through StaticClass instead of GetClass, so this says
  // nothing about finding them by name.
  EXPECT_STREQ(TCustomPanel::StaticClass()->UnitName, "ExtCtrls");
  EXPECT_STREQ(TCustomGroupBox::StaticClass()->UnitName, "StdCtrls");
}

// A stored layout in the form the writer produces for these controls: read
// it, check what the controls made of it, write it back byte for byte.
constexpr const char* DialogLayout = R"(object Host: TPanel
  Left = 0
  Top = 0
  Width = 468
  Height = 323
  BevelOuter = bvNone
  object Qzlabel: TLabel
    Left = 192
    Top = 8
    Width = 157
    Height = 13
    AutoSize = False
    Caption = 'Choose the base container class:'
  end
  object Qzimage: TImage
    Left = 12
    Top = 10
    Width = 166
    Height = 229
    AutoSize = True
  end
  object Bevel1: TBevel
    Left = 11
    Top = 9
    Width = 169
    Height = 230
  end
  object Qztext: TStaticText
    Left = 192
    Top = 28
    Width = 165
    Height = 17
    AutoSize = False
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 2
  end
  object Qzradio: TRadioGroup
    Left = 7
    Top = 240
    Width = 177
    Height = 61
    ItemIndex = 0
    Items.Strings = (
      'Create container instance'
      'Create custom container class')
    TabOrder = 0
  end
  object QzeditClassName: TEdit
    Left = 288
    Top = 248
    Width = 169
    Height = 21
    AutoSize = False
    TabOrder = 1
    Text = 'T'
  end
end
)";

TEST(PublishedTest, TheDialogsControlsReadAndWriteTheirStoredLayout) {
  TMemoryStream input;
  const std::string binary = ObjectTextToBinary(DialogLayout);
  // The binary form can hold zero bytes, so its length is passed along and not taken from a
  // terminator. Writing leaves the position at the end, hence the return to 0 before reading.
  input.WriteBuffer(binary.data(), std::int64_t(binary.size()));
  input.SetPosition(0);
  Owned<TComponent> root(input.ReadComponent(nullptr));
  auto* host = DynCast<TPanel>(root.get());
  ASSERT_NE(host, nullptr);

  auto* label = DynCast<TLabel>(host->FindComponent("Qzlabel"));
  auto* text = DynCast<TStaticText>(host->FindComponent("Qztext"));
  auto* radio = DynCast<TRadioGroup>(host->FindComponent("Qzradio"));
  auto* edit = DynCast<TEdit>(host->FindComponent("QzeditClassName"));
  ASSERT_TRUE(label && text && radio && edit);
  EXPECT_EQ(label->Caption(), "Choose the base container class:");
  // Left and Top plus the stored size: 192 + 165 = 357 and 28 + 17 = 45.
  EXPECT_EQ(text->BoundsRect(), (TRect{192, 28, 357, 45}));
  EXPECT_TRUE(text->Font()->Style().Contains(fsBold));
  EXPECT_EQ(radio->ItemIndex(), 0);  // read before the items, kept until they came
  ASSERT_EQ(radio->ButtonCount(), 2);
  // ItemIndex = 0 stands before Items.Strings in the layout, so the choice has to reach the first
  // button once the buttons exist.
  EXPECT_TRUE(radio->Buttons(0)->Checked());
  EXPECT_EQ(edit->Text(), "T");
  EXPECT_EQ(edit->Height(), 21);
  EXPECT_EQ(radio->ComponentCount(), 2) << "the group owns its buttons";

  TMemoryStream output;
  output.WriteComponent(host);
  // Sized to the whole stream beforehand, because ReadBuffer fills memory that must already be
  // there.
  std::string written(std::size_t(output.Size()), '\0');
  output.SetPosition(0);
  output.ReadBuffer(written.data(), output.Size());
  // The stored radio group has no nested objects, so this also fails if the group writes its two
  // buttons as children. The message prints the written form as text, since a difference in binary
  // could not be read.
  EXPECT_EQ(written, binary) << ObjectBinaryToText(written);
}

// Every control the class library added for real forms, in one layout:
// read, written back byte for byte, and painted.
constexpr const char* AddedControlsLayout = R"(object Controls: TPanel
  Left = 0
  Top = 0
  Width = 640
  Height = 480
  object Bar: TScrollBar
    Left = 8
    Top = 8
    Width = 121
    Height = 16
    LargeChange = 10
    Max = 200
    PageSize = 20
    Position = 40
    TabOrder = 0
  end
  object Speed: TSpeedButton
    Left = 136
    Top = 8
    Width = 23
    Height = 22
    AllowAllUp = True
    GroupIndex = 1
    Down = True
    Caption = 'S'
    Flat = True
  end
  object Spin: TSpinEdit
    Left = 8
    Top = 32
    Width = 121
    Height = 21
    Increment = 5
    MaxValue = 100
    MinValue = -100
    TabOrder = 1
    Value = 15
  end
  object Shape: TShape
    Left = 136
    Top = 32
    Width = 65
    Height = 65
    Brush.Color = clRed
    Pen.Width = 3
    Shape = stRoundRect
  end
  object Side: TPanel
    Left = 1
    Top = 1
    Width = 100
    Height = 478
    Align = alLeft
    TabOrder = 2
  end
  object Split: TSplitter
    Left = 101
    Top = 1
    Width = 3
    Height = 478
    MinSize = 40
    ResizeStyle = rsUpdate
  end
  object Grid: TStringGrid
    Left = 208
    Top = 8
    Width = 320
    Height = 120
    ColCount = 4
    FixedCols = 0
    RowCount = 12
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goEditing, goTabs]
    ScrollBars = ssVertical
    TabOrder = 3
  end
  object Draw: TDrawGrid
    Left = 208
    Top = 136
    Width = 200
    Height = 100
    DefaultColWidth = 40
    FixedRows = 0
    TabOrder = 4
  end
  object Checks: TCheckListBox
    Left = 8
    Top = 104
    Width = 121
    Height = 97
    AllowGrayed = True
    Items.Strings = (
      'One'
      'Two'
    )
    TabOrder = 5
  end
  object Date: TMaskEdit
    Left = 8
    Top = 208
    Width = 121
    Height = 21
    EditMask = '!99/99/0000;1;_'
    MaxLength = 10
    TabOrder = 6
    Text = '01/02/2003'
  end
  object Notes: TMemo
    Left = 8
    Top = 240
    Width = 185
    Height = 89
    Lines.Strings = (
      'A line'
    )
    ScrollBars = ssBoth
    TabOrder = 7
  end
end
)";

TEST(PublishedTest, ALayoutOfTheAddedControlsReadsWritesBackAndPaints) {
  TStringStream input(ObjectTextToBinary(AddedControlsLayout));
  Owned<TComponent> root(input.ReadComponent(nullptr));
  TStringStream output;
  output.WriteComponent(root.get());
  // Compared as text, so the layout must be spelled exactly as ObjectBinaryToText prints it, down
  // to the closing parenthesis of a string list on a line of its own. DialogLayout closes its list
  // behind the last string and is compared in binary instead.
  EXPECT_EQ(ObjectBinaryToText(output.DataString()), AddedControlsLayout);
  TBitmap picture;
  // The cast relies on the layout's root being a TPanel. Painting the tree runs the paint code of
  // the controls in it, and the picture takes its width from the root's stored Width.
  PaintControlTree(static_cast<TControl*>(root.get()), &picture);
  EXPECT_EQ(picture.Width(), 640);
}

}  // namespace
