// The common controls in stored layouts: what each writes (its defaults
// not), in the order real layouts show, and read back the same.
#include <gtest/gtest.h>

#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

// Holds the common controls to their stored form: a fresh control must agree with its published
// defaults and usual size, and a whole layout must survive reading and writing unchanged.
// NewClasses drives the check of defaults. Layout is both the input and the expected output of the
// round trip, so its property order and the values it leaves out are part of what is tested. The
// last test sets apart two ways of giving a position: one set by code is limited to the range, one
// read from a layout is not.
const TClass NewClasses[] = {TPageControl::StaticClass(), TTabSheet::StaticClass(),    TUpDown::StaticClass(),
                             TDateTimePicker::StaticClass(), TToolBar::StaticClass(), TToolButton::StaticClass(),
                             TTrackBar::StaticClass(),    TProgressBar::StaticClass(), TListView::StaticClass(),
                             TStatusBar::StaticClass()};

// A control just made has nothing to write but what every control writes:
// its table's defaults and its constructor agree.
TEST(LayoutTest, FreshControlsHoldTheDefaultsTheirTablesPublish) {
  for (TClass cls : NewClasses) {
    Owned<TComponent> control(CreateComponent(cls, nullptr));
    int checked = 0;
    for (const TPropInfo* p : GetPropList(cls)) {
      // Properties without an ordinal getter or a published default have nothing to compare, so
      // they are passed over.
      if (!p->GetOrd || p->Default == NoDefault) continue;
      ++checked;
      // A property that is not stored cannot reach a layout, so its value may differ from the
      // default. For a stored one a difference would be written out for each new control.
      EXPECT_TRUE(!IsStoredProp(control.get(), p) || IsDefaultPropertyValue(control.get(), p))
          << cls->ClassName() << "." << p->Name << " is " << GetOrdProp(control.get(), p) << ", published default "
          << p->Default;
    }
    // Guards against a class passing because the loop skipped all its properties.
    EXPECT_GT(checked, 0) << cls->ClassName();
    // The registry must give back this very class, as a layout reader knows it only by name.
    EXPECT_EQ(GetClass(cls->ClassName()), cls);
    EXPECT_STREQ(cls->UnitName, "ComCtrls");
  }
}

TEST(LayoutTest, ControlsDropAtThePlatformsDefaultSizes) {
  struct Case {
    TClass cls;
    int width, height;
  };
  const Case cases[] = {{TPageControl::StaticClass(), 289, 193}, {TUpDown::StaticClass(), 16, 24},
                        {TDateTimePicker::StaticClass(), 186, 21}, {TToolBar::StaticClass(), 150, 29},
                        {TToolButton::StaticClass(), 23, 22},      {TTrackBar::StaticClass(), 150, 45},
                        {TProgressBar::StaticClass(), 150, 16},    {TListView::StaticClass(), 250, 150}};
  for (const Case& c : cases) {
    Owned<TComponent> made(CreateComponent(c.cls, nullptr));
    // The cast is unchecked, so a class added to the cases must descend from TControl.
    auto* control = static_cast<TControl*>(made.get());
    EXPECT_EQ(control->Width(), c.width) << c.cls->ClassName();
    EXPECT_EQ(control->Height(), c.height) << c.cls->ClassName();
  }
}

// Each control with what a designer writes for it, in the writer's form.
constexpr const char* Layout = R"(object Host: TPanel
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  BevelOuter = bvNone
  TabOrder = 0
  object Pages: TPageControl
    Left = 8
    Top = 8
    Width = 289
    Height = 193
    ActivePage = Second
    TabOrder = 0
    object First: TTabSheet
      Caption = 'First'
    end
    object Second: TTabSheet
      Caption = 'Second'
      ImageIndex = 1
      object OnSecond: TButton
        Left = 8
        Top = 8
        Width = 75
        Height = 25
        Caption = 'OnSecond'
        TabOrder = 0
      end
    end
  end
  object Count: TEdit
    Left = 8
    Top = 208
    Width = 121
    Height = 21
    TabOrder = 1
    Text = '5'
  end
  object Spin: TUpDown
    Left = 129
    Top = 208
    Width = 16
    Height = 21
    Associate = Count
    Max = 10
    Position = 5
    TabOrder = 2
  end
  object When: TDateTimePicker
    Left = 160
    Top = 208
    Width = 186
    Height = 21
    Date = 46377.500000000000000000
    Time = 46377.500000000000000000
    Kind = dtkTime
    TabOrder = 3
  end
  object Tools: TToolBar
    Left = 0
    Top = 0
    Width = 400
    Height = 29
    Caption = 'Tools'
    TabOrder = 4
    object Bold: TToolButton
      Left = 0
      Top = 2
      Caption = 'Bold'
      Grouped = True
      Style = tbsCheck
    end
    object Gap: TToolButton
      Left = 23
      Top = 2
      Width = 8
      Caption = 'Gap'
      Style = tbsSeparator
    end
  end
  object Level: TTrackBar
    Left = 8
    Top = 232
    Width = 150
    Height = 45
    Position = 3
    TabOrder = 5
  end
  object Done: TProgressBar
    Left = 160
    Top = 240
    Width = 150
    Height = 16
    Position = 40
    TabOrder = 6
  end
  object Files: TListView
    Left = 300
    Top = 8
    Width = 90
    Height = 150
    Columns = <
      item
        Caption = 'Name'
        Width = 60
      end
      item
        Caption = 'Size'
      end>
    Items = <
      item
        Caption = 'a.txt'
        SubItems.Strings = (
          '12')
      end>
    RowSelect = True
    TabOrder = 7
    ViewStyle = vsReport
  end
  object Status: TStatusBar
    Left = 0
    Top = 281
    Width = 400
    Height = 19
    Panels = <
      item
        Text = 'Ready'
        Width = 50
      end
      item
        Width = 50
      end>
  end
end
)";

TEST(LayoutTest, EveryControlReadsItsLayoutAndWritesItBackAsItWas) {
  // The text creates the whole tree, and Owned holds its root; the pointers taken from it below
  // are valid only while root lives.
  Owned<TComponent> root(ReadLayout(Layout));
  auto* pages = DynCast<TPageControl>(root->FindComponent("Pages"));
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->PageCount(), 2);
  // ActivePage stands before the sheets in the layout, so the name Second has to wait until that
  // sheet has been read.
  EXPECT_EQ(pages->ActivePage(), root->FindComponent("Second"));
  // A sheet that is not the active page is hidden, though the layout says nothing about its
  // visibility.
  EXPECT_FALSE(pages->Pages(0)->Visible());
  // The button's parent comes from the nesting in the layout, not from which page is showing.
  EXPECT_EQ(static_cast<TControl*>(root->FindComponent("OnSecond"))->Parent(), pages->Pages(1));
  // The sheets fill the page control's frame below the tabs.
  EXPECT_EQ(pages->Pages(0)->BoundsRect(), pages->DisplayRect());

  auto* spin = DynCast<TUpDown>(root->FindComponent("Spin"));
  ASSERT_NE(spin, nullptr);
  // Count is an edit box that comes earlier in the layout; the up-down must end up linked to that
  // same object.
  EXPECT_EQ(spin->Associate(), root->FindComponent("Count"));
  EXPECT_EQ(spin->Position(), 5);

  auto* when = DynCast<TDateTimePicker>(root->FindComponent("When"));
  ASSERT_NE(when, nullptr);
  // The stored 46377.5 is a date and half a day, and with Kind set to dtkTime just the half day
  // shows, as noon.
  EXPECT_EQ(when->DisplayText(), "12:00:00");

  auto* bold = DynCast<TToolButton>(root->FindComponent("Bold"));
  ASSERT_NE(bold, nullptr);
  // The separator counts as a button too, which makes two with Bold.
  EXPECT_EQ(bold->ToolBar()->ButtonCount(), 2);
  // Gap stores its width but no height, so the default of 22 applies: 23 + 8 gives the right edge
  // 31, and 2 + 22 the bottom 24.
  EXPECT_EQ(static_cast<TControl*>(root->FindComponent("Gap"))->BoundsRect(), (TRect{23, 2, 31, 24}));

  auto* files = DynCast<TListView>(root->FindComponent("Files"));
  ASSERT_NE(files, nullptr);
  ASSERT_EQ(files->Items()->Count(), 1);
  EXPECT_EQ(files->Items()->Items(0)->SubItems()->Strings(0), "12");
  // The Size column stores no width and so gets its default of 50. A status panel is different:
  // its width of 50 is written out in the layout above.
  EXPECT_EQ(files->Columns()->Items(1)->Width(), 50);

  auto* status = DynCast<TStatusBar>(root->FindComponent("Status"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->Panels()->Items(0)->Text(), "Ready");

  // The comparison is made on the binary form, so a property that is missing, added or out of
  // order fails it. The written layout is turned into text only for the failure message, where it
  // can be compared with Layout by eye.
  EXPECT_EQ(WriteLayout(root.get()), ObjectTextToBinary(Layout)) << ObjectBinaryToText(WriteLayout(root.get()));
}

// Reading checks nothing against Min and Max that may come later; what
// a program sets is kept within them.
TEST(LayoutTest, PositionsSetInCodeStayWithinTheRange) {
  Owned<TProgressBar> bar(Construct<TProgressBar>(nullptr));
  // A new bar ends at 100, so 150 is cut to that.
  bar->SetPosition(150);
  EXPECT_EQ(bar->Position(), 100);
  Owned<TTrackBar> track(Construct<TTrackBar>(nullptr));
  // The lower end is kept in the same way: -4 is raised to the track bar's minimum of 0.
  track->SetPosition(-4);
  EXPECT_EQ(track->Position(), 0);
  Owned<TComponent> root(ReadLayout(R"(object Bar: TProgressBar
  Left = 0
  Top = 0
  Width = 150
  Height = 16
  Position = 150
  Max = 200
end
)"));
  // Position is read while Max is still 100. Had the reader gone through the same limit as
  // SetPosition, 150 would have become 100, and the later Max of 200 could not bring it back.
  EXPECT_EQ(static_cast<TProgressBar*>(root.get())->Position(), 150);
}

}  // namespace
