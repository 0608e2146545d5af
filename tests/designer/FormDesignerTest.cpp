// The designer's core driven through its mouse and key entry points.
#include <gtest/gtest.h>

#include "Boxes.h"
#include "Classes.h"
#include "ComCtrls.h"
#include "DMForm.h"
#include "ExtCtrls.h"
#include "Inspector.h"
#include "Messages.h"
#include "ObjectText.h"
#include "StdCtrls.h"
#include "Support.h"
#include "WCtlForm.h"

namespace {

// The designed class as a developer's package declares it once the unit is
// saved: its fields and handler published.
class TBox1 : public TBox {
  DECLARE_CLASS(TBox1, TBox)
 public:
  // The fields start null so that a read which fails to bind one shows up: the layout reader fills
  // them by published name, and the round-trip test asserts each is set before using it.
  TPanel* Panel1 = nullptr;
  TButton* Button1 = nullptr;
  TTimer* Timer1 = nullptr;
  // Counts calls of the handler, which lets a test tell that an event read from a layout as a name
  // reached the real method.
  int Clicks = 0;
  void Button1Click(TObject*) { ++Clicks; }
};

}  // namespace

// The strings here are what ties a layout to the class. An object named Panel1 goes into the field
// published as "Panel1", and OnClick = Button1Click finds its method the same way, so a string
// that differs from the layout's name leaves the field null or the event unresolved.
struct TBox1::Published {
  static constexpr TFieldInfo Fields[] = {
      PublishedField<&TBox1::Panel1>("Panel1", &TPanel::ClassRecord),
      PublishedField<&TBox1::Button1>("Button1", &TButton::ClassRecord),
      PublishedField<&TBox1::Timer1>("Timer1", &TTimer::ClassRecord),
  };
  static constexpr TMethodInfo Methods[] = {
      PublishedMethod<TNotifyEvent, &TBox1::Button1Click>("Button1Click", TypeInfo(TNotifyEvent)),
  };
};
DEFINE_CLASS(TBox1, "FormDesignerTest")

namespace {

using Designer = DesignerTest;

// The root is an instance of TBox, the ancestor, although the layout says TBox1: the designed
// class exists only as source text here. Its name is therefore kept by the designer, and the
// handler is kept as a name instead of a method pointer.
TEST_F(Designer, OpensTheLayoutOverADesignRootOfTheAncestor) {
  Open(ReadFixture("Unit1.pas"),
       "object Box1: TBox1\n  Width = 200\n  object Button1: TButton\n    Left = 8\n    Top = 8\n"
       "    OnClick = Button1Click\n  end\nend\n");
  TComponent* root = designer_->Root();
  EXPECT_EQ(root->ClassType(), TBox::StaticClass());
  EXPECT_TRUE(root->ComponentState().Contains(csDesignInstance));
  EXPECT_TRUE(root->ComponentState().Contains(csDesigning));
  EXPECT_EQ(root->Name(), "Box1");
  EXPECT_EQ(designer_->ClassName(), "TBox1");
  EXPECT_EQ(static_cast<TControl*>(root)->Width(), 200);
  EXPECT_TRUE(Is<TWinControlCustomModule>(designer_->Designer().GetCustomModule()));
  ASSERT_NE(ControlNamed("Button1"), nullptr);
  EXPECT_TRUE(ControlNamed("Button1")->ComponentState().Contains(csDesigning));
  EXPECT_EQ(ControlNamed("Button1")->Parent(), root);
  EXPECT_EQ(designer_->HandlerOf(Find("Button1"), "OnClick"), "Button1Click");
  // Four spaces, because the event belongs to a button nested one level below the root. The
  // handler is written back by name although the root's class has no such method.
  EXPECT_NE(designer_->LayoutText().find("    OnClick = Button1Click\n"), std::string::npos);
}

TEST_F(Designer, RefusesLayoutsItCannotOpen) {
  const struct {
    const char* Layout;
    const char* Why;
  } cases[] = {
      {"object Form1: TForm1\nend\n", "a root of another class than the unit's"},
      {"object Box1: TBox1\n  Width = \nend\n", "text that cannot be read"},
      {"", "no root at all"},
      // An unknown property or class, or a value of the wrong kind, is kept as
      // read instead (tests/foreign).
  };
  // The unit is the same good one in each case, so the layout alone is the cause of the throw.
  for (const auto& c : cases)
    EXPECT_THROW(Open(ReadFixture("Unit1.pas"), c.Layout), Exception) << c.Why;
}

// Dropped points go to the nearest multiple of eight: 21 becomes 24 and 18 becomes 16. Without a
// dragged rectangle the size is the class's default, here 75 by 25.
TEST_F(Designer, AClickDropsAtTheDefaultSizeOnTheGridNamedWithTheFirstFreeNumber) {
  auto* first = DynCast<TButton>(DropAt("TButton", 21, 18));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "Button1");
  EXPECT_EQ(first->Caption(), "Button1");
  EXPECT_EQ(first->BoundsRect(), (TRect{24, 16, 24 + 75, 16 + 25}));
  EXPECT_EQ(DropAt("TButton", 100, 100)->Name(), "Button2");
  // The later drop left Button2 selected, so the first button has to be selected again before
  // Delete. That frees the number 1 while 2 is still taken, and the next drop must fill the gap
  // instead of counting on to 3.
  designer_->Select(first);
  designer_->KeyDown(VK_DELETE, {});
  EXPECT_EQ(DropAt("TButton", 200, 150)->Name(), "Button1");
  EXPECT_EQ(designer_->PaletteChoice(), nullptr) << "a drop puts the selection tool back";
}

TEST_F(Designer, TheAddedControlsDropAtThePlatformsDefaultSizes) {
  struct Case {
    const char* className;
    int width, height;
  };
  const Case cases[] = {{"TScrollBar", 121, 16}, {"TSpeedButton", 23, 22}, {"TSpinEdit", 121, 21},
                        {"TShape", 65, 65},      {"TStringGrid", 320, 120}, {"TDrawGrid", 320, 120},
                        {"TCheckListBox", 121, 97}, {"TMaskEdit", 121, 21}, {"TLabeledEdit", 121, 21}};
  for (const Case& c : cases) {
    auto* control = DynCast<TControl>(DropAt(c.className, 21, 18));
    ASSERT_NE(control, nullptr) << c.className;
    EXPECT_EQ(control->BoundsRect(), (TRect{24, 16, 24 + c.width, 16 + c.height})) << c.className;
    // A drop leaves the new control selected, so Delete removes just that one. This clears the
    // spot, and the next class again lands on the root at (24, 16) and not on top of its
    // predecessor.
    designer_->KeyDown(VK_DELETE, {});
  }
}

// The name is shown only as long as the memo's text is nothing but that name. Renaming Memo1 to
// Notes replaces the line; once "more" is added the text is the user's, and renaming to Memo2
// leaves both lines alone.
TEST_F(Designer, ADroppedMemoShowsItsNameAsItsLineAndKeepsShowingIt) {
  auto* memo = DynCast<TMemo>(DropAt("TMemo", 21, 18));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->Lines()->Text(), "Memo1\r\n");
  designer_->Rename(memo, "Notes");
  EXPECT_EQ(memo->Lines()->Text(), "Notes\r\n");
  memo->Lines()->Add("more");
  designer_->Rename(memo, "Memo2");
  EXPECT_EQ(memo->Lines()->Text(), "Notes\r\nmore\r\n") << "lines of one's own stay";
}

// The label is part of the edit: it shows the edit's name, moves with it, is
// edited as the edit's own rows and written as the edit's properties.
TEST_F(Designer, ALabelledEditsLabelGoesWithItAndIsEditedThroughIt) {
  // The y of 34 snaps to 32, which leaves room above the edit for its label.
  auto* edit = DynCast<TLabeledEdit>(DropAt("TLabeledEdit", 21, 34));
  ASSERT_NE(edit, nullptr);
  TBoundLabel* label = edit->EditLabel();
  EXPECT_EQ(label->Caption(), "LabeledEdit1");
  // The name went to the label's caption; the edit's own text must stay empty, or each new edit
  // would start out holding its name.
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(label->Top(), edit->Top() - 3 - label->Height());
  // Moves the edit one pixel from 24 to 25. The label's left is compared with the edit's
  // afterwards, so a label that stayed behind would be off by one.
  designer_->KeyDown(VK_RIGHT, {});
  EXPECT_EQ(label->Left(), edit->Left());
  designer_->Rename(edit, "NameEdit");
  EXPECT_EQ(label->Caption(), "NameEdit");
  TInspector inspector(*designer_);
  ASSERT_TRUE(inspector.Row("EditLabel"));
  EXPECT_EQ(inspector.Row("EditLabel")->Value, "(TBoundLabel)");
  // The label has no name row of its own: its identity is the edit's, and renaming goes through
  // the edit.
  EXPECT_FALSE(inspector.Row("EditLabel.Name"));
  inspector.SetValue("EditLabel.Caption", "&Name");
  inspector.SetValue("LabelPosition", "lpLeft");
  // On the left the gap of 3 is measured from the label's right edge, so its width counts. The
  // width is read after the caption changed, and the position must fit the new text.
  EXPECT_EQ(label->Left(), edit->Left() - 3 - label->Width());
  const std::string layout = designer_->LayoutText();
  EXPECT_NE(layout.find("    EditLabel.Caption = '&Name'\n    LabelPosition = lpLeft\n"), std::string::npos) << layout;
  // The label must not appear as an object of its own; it is saved only through the dotted
  // properties of the edit.
  EXPECT_EQ(layout.find("SubLabel"), std::string::npos) << layout;
}

// Both corners of a drag are snapped: (18, 14) to (203, 161) becomes (16, 16) to (200, 160). The
// parent is the innermost container under the rectangle, and the bounds are then stored relative
// to that parent, which is why 16 is taken off the group box's coordinates.
TEST_F(Designer, ADraggedRectangleGivesTheSizeAndTheInnermostContainerTheParent) {
  designer_->ChoosePaletteClass(Palette().Find("TPanel"));
  Drag(18, 14, 203, 161);
  auto* panel = DynCast<TPanel>(Find("Panel1"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->BoundsRect(), (TRect{16, 16, 200, 160}));
  designer_->ChoosePaletteClass(Palette().Find("TGroupBox"));
  Drag(40, 40, 160, 136);
  auto* group = DynCast<TGroupBox>(Find("GroupBox1"));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->Parent(), panel);
  EXPECT_EQ(group->BoundsRect(), (TRect{40 - 16, 40 - 16, 160 - 16, 136 - 16}));

  // Into the group box's client area, whatever lies on top there.
  TComponent* button = DropAt("TButton", 64, 72);
  EXPECT_EQ(ControlNamed("Button1")->Parent(), group);
  // SurfaceRect adds up the offsets of the parents again, so the button nested in group box and
  // panel comes back at the point where it was dropped.
  const TRect onSurface = designer_->SurfaceRect(button);
  EXPECT_EQ(onSurface.Left, 64);
  EXPECT_EQ(onSurface.Top, 72);
  DropAt("TLabel", 72, 80);  // on the button, which holds no controls
  EXPECT_EQ(ControlNamed("Label1")->Parent(), group);
  DropAt("TCheckBox", 264, 200);  // outside every container
  EXPECT_EQ(ControlNamed("CheckBox1")->Parent(), designer_->Root());
}

// A click on a tab acts on the page control instead of only selecting it, and the new active page
// is a change like others: it is saved in the layout and takes one step in the undo history.
TEST_F(Designer, AClickOnATabShowsItsPageAndWhatIsDroppedOnThePagesLandsOnTheActiveOne) {
  Open(ReadFixture("Unit1.pas"),
       "object Box1: TBox1\n  Width = 400\n  Height = 300\n  object PageControl1: TPageControl\n    Left = 8\n"
       "    Top = 8\n    Width = 289\n    Height = 193\n    ActivePage = TabSheet1\n"
       "    object TabSheet1: TTabSheet\n      Caption = 'TabSheet1'\n    end\n"
       "    object TabSheet2: TTabSheet\n      Caption = 'TabSheet2'\n    end\n  end\nend\n");
  auto* pages = DynCast<TPageControl>(Find("PageControl1"));
  ASSERT_NE(pages, nullptr);
  EXPECT_FALSE(ControlNamed("TabSheet2")->ShownInParent()) << "hidden pages stay hidden in the designer";
  const TRect onSurface = designer_->SurfaceRect(pages);
  // TabRect is in the page control's own coordinates, so the control's place on the surface is
  // added before clicking.
  const TPoint tab = CenterPoint(pages->TabRect(1));
  Click(onSurface.Left + tab.X, onSurface.Top + tab.Y);
  EXPECT_EQ(pages->ActivePage(), Find("TabSheet2"));
  EXPECT_NE(designer_->LayoutText().find("ActivePage = TabSheet2"), std::string::npos);

  DropAt("TButton", onSurface.Left + 40, onSurface.Top + 64);
  EXPECT_EQ(ControlNamed("Button1")->Parent(), Find("TabSheet2"));
  // On the row of tabs, past the last, it lands on the active page too.
  DropAt("TLabel", onSurface.Left + 250, onSurface.Top + 8);
  EXPECT_EQ(ControlNamed("Label1")->Parent(), Find("TabSheet2"));

  // Three steps back, latest first: the label, the button, then the choice of page. The page
  // control is looked up anew afterwards instead of relying on the pointer from before the undo.
  designer_->Undo();
  designer_->Undo();
  designer_->Undo();
  EXPECT_EQ(DynCast<TPageControl>(Find("PageControl1"))->ActivePage(), Find("TabSheet1")) << "choosing a page is undone";
}

// The timer is dropped first and still saved last, so the order in the layout does not follow the
// order of creation. Its Left and Top are the place of the icon: (203, 101) snaps to (200, 104).
TEST_F(Designer, NonVisualComponentsAreIconsAtTheirDesignPositionStoredAfterTheControls) {
  TComponent* timer = DropAt("TTimer", 203, 101);
  DropAt("TButton", 8, 8);
  EXPECT_EQ(designer_->SurfaceRect(timer), (TRect{200, 104, 200 + ComponentIconSize, 104 + ComponentIconSize}));
  // The point lies 10 right and 16 below the icon's corner, so the icon is hit over its area and
  // not only at its origin.
  EXPECT_EQ(designer_->ComponentAt(TPoint{210, 120}), timer);
  const std::string layout = designer_->LayoutText();
  const std::size_t button = layout.find("object Button1: TButton"), timerAt = layout.find("object Timer1: TTimer");
  ASSERT_NE(timerAt, std::string::npos);
  EXPECT_LT(button, timerAt);
  EXPECT_NE(layout.find("  object Timer1: TTimer\n    Left = 200\n    Top = 104\n  end\n"), std::string::npos) << layout;
}

// A plain click replaces the selection, while a click with Shift adds a component or takes it out
// again. A click on the bare surface selects the root, so the selection falls back to Box1 and is
// not left empty.
TEST_F(Designer, ClickShiftClickAndRubberBandSelect) {
  DropAt("TButton", 8, 8);
  DropAt("TButton", 8, 48);
  DropAt("TButton", 160, 160);
  DropAt("TTimer", 280, 8);
  Click(20, 20);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Button1"});
  Click(20, 60, TShiftState{ssShift});
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button1", "Button2"}));
  Click(20, 20, TShiftState{ssShift});
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Button2"});
  Click(300, 200);  // empty surface
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Box1"});
  // The band is drawn from bottom right of its start upwards, so its corners must be put in order
  // first. The timer's top at 8 lies above the band's edge at 20: touching is enough to be
  // selected.
  Drag(120, 100, 310, 20);  // spans (120, 20) to (310, 100): the timer only
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Timer1"});
  // Button3 begins at (160, 160) and reaches past the band's corner at (170, 170), so it too is
  // selected by overlap; the timer at 280 stays out.
  Drag(2, 2, 170, 170);
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button1", "Button2", "Button3"}));
}

// The mouse works on the grid and the keys do not. Moving by (13, 5) takes the corner from (16,
// 16) to (29, 21), which snaps to (32, 24).
TEST_F(Designer, DraggingMovesOnTheGridHandlesResizeAndArrowKeysWorkByThePixel) {
  TControl* button = static_cast<TControl*>(DropAt("TButton", 16, 16));
  Drag(30, 30, 43, 35);  // by (13, 5): lands on the grid
  EXPECT_EQ(button->BoundsRect(), (TRect{32, 24, 32 + 75, 24 + 25}));
  const TRect handle = designer_->HandleRect(button, THandle::BottomRight);
  // The dragged edges are snapped, not the distance: the right edge goes from 107 to 137 and snaps
  // to 136, the bottom from 49 to 69 and snaps to 72. Starting 2 pixels inside the handle must not
  // shift the result.
  Drag(handle.Left + 2, handle.Top + 2, handle.Left + 2 + 30, handle.Top + 2 + 20);
  EXPECT_EQ(button->BoundsRect(), (TRect{32, 24, 136, 72}));
  designer_->KeyDown(VK_RIGHT, {});
  designer_->KeyDown(VK_DOWN, {});
  EXPECT_EQ(button->BoundsRect(), (TRect{33, 25, 137, 73}));
  // With Shift the arrows change the size and leave the corner alone: the right edge goes from 137
  // to 136 and the bottom from 73 to 72.
  designer_->KeyDown(VK_LEFT, TShiftState{ssShift});
  designer_->KeyDown(VK_UP, TShiftState{ssShift});
  EXPECT_EQ(button->BoundsRect(), (TRect{33, 25, 136, 72}));
  // Button1 is off the grid by now, at (33, 25). A press and release on one point must not snap it
  // back.
  Drag(40, 40, 40, 40);  // a click moves nothing
  EXPECT_EQ(button->BoundsRect(), (TRect{33, 25, 136, 72}));
}

TEST_F(Designer, DeleteTakesAControlWithWhatItHoldsAndTheirFieldsGoFromTheUnit) {
  designer_->ChoosePaletteClass(Palette().Find("TPanel"));
  Drag(8, 8, 200, 200);
  DropAt("TButton", 16, 16);
  DropAt("TEdit", 240, 16);
  // The point is inside the panel but clear of the button at (16, 16), so the panel itself gets
  // selected.
  Click(180, 180);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Panel1"});
  designer_->KeyDown(VK_DELETE, {});
  EXPECT_EQ(Find("Panel1"), nullptr);
  EXPECT_EQ(Find("Button1"), nullptr);
  // The deleted components cannot stay selected, so the selection goes back to the root.
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Box1"});
  const std::string unit = UnitText();
  EXPECT_EQ(unit.find("Panel1"), std::string::npos);
  EXPECT_EQ(unit.find("Button1"), std::string::npos);
  EXPECT_NE(unit.find("    Edit1: TEdit;\r\n"), std::string::npos);
}

// Paste puts the copy into the selected container, hence the changes of selection between copy and
// paste. Names that are taken get the next free number, also for nested controls, while the
// handler's name is carried over unchanged, so original and copy share one method.
TEST_F(Designer, PasteNamesAnewWhatClashesAndCarriesEventsAlong) {
  designer_->ChoosePaletteClass(Palette().Find("TPanel"));
  Drag(8, 8, 160, 120);
  DropAt("TButton", 16, 16);
  designer_->SetHandler(Find("Button1"), "OnClick", "Button1Click");
  designer_->Select(Find("Panel1"));
  designer_->KeyDown('C', TShiftState{ssCtrl});
  EXPECT_EQ(designer_->Clipboard().find("object Panel1: TPanel"), 0u);
  designer_->Select(designer_->Root());
  designer_->KeyDown('V', TShiftState{ssCtrl});
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Panel2"});
  ASSERT_NE(ControlNamed("Button2"), nullptr);
  EXPECT_EQ(ControlNamed("Button2")->Parent(), Find("Panel2"));
  EXPECT_EQ(designer_->HandlerOf(Find("Button2"), "OnClick"), "Button1Click");
  // One grid step right and down of the original.
  TRect below = ControlNamed("Panel1")->BoundsRect();
  below = TRect{below.Left + DesignGrid, below.Top + DesignGrid, below.Right + DesignGrid, below.Bottom + DesignGrid};
  EXPECT_EQ(ControlNamed("Panel2")->BoundsRect(), below);

  // Cut and paste into the first panel: the names are free again and stay.
  designer_->Select(Find("Panel2"));
  designer_->KeyDown('X', TShiftState{ssCtrl});
  EXPECT_EQ(Find("Panel2"), nullptr);
  designer_->Select(Find("Panel1"));
  designer_->Paste();
  ASSERT_NE(ControlNamed("Panel2"), nullptr);
  EXPECT_EQ(ControlNamed("Panel2")->Parent(), Find("Panel1"));
  // First and last match being the same place means that the field is not declared a second time
  // after cutting and pasting.
  EXPECT_EQ(UnitText().find("Button2: TButton"), UnitText().rfind("Button2: TButton"));

  designer_->SetClipboard("object : TNoSuchClass\nend\n");
  EXPECT_THROW(designer_->Paste(), Exception);
  EXPECT_NE(Find("Panel2"), nullptr) << "a failed paste changes nothing";
  designer_->SetClipboard("not a layout");
  EXPECT_THROW(designer_->Paste(), Exception);
}

// The layout text after each change is the reference: undo walks back through the recorded texts
// and redo walks forward again. For the counts to match, each entry must make exactly one undo
// step. Copying makes none, so copy and paste together count as one.
TEST_F(Designer, EveryChangeIsUndoneAndRedone) {
  std::vector<std::string> states{designer_->LayoutText()};
  const std::vector<std::function<void()>> changes = {
      [&] { DropAt("TButton", 16, 16); },
      [&] { Drag(20, 20, 60, 60); },
      [&] { designer_->KeyDown(VK_RIGHT, TShiftState{ssShift}); },
      [&] { DropAt("TTimer", 200, 200); },
      [&] { designer_->KeyDown(VK_DOWN, {}); },
      [&] { designer_->Rename(Find("Button1"), "OkButton"); },
      [&] { designer_->SetHandler(Find("OkButton"), "OnClick", "OkButtonClick"); },
      [&] {
        designer_->Select(Find("OkButton"));
        designer_->KeyDown('C', TShiftState{ssCtrl});
        designer_->KeyDown('V', TShiftState{ssCtrl});
      },
      [&] { designer_->KeyDown(VK_DELETE, {}); },
  };
  for (const auto& change : changes) {
    change();
    states.push_back(designer_->LayoutText());
    // A change without effect would make the comparisons below pass without proving anything.
    EXPECT_NE(states.back(), states[states.size() - 2]) << "change " << states.size() - 1 << " changed nothing";
  }
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    designer_->KeyDown('Z', TShiftState{ssCtrl});
    EXPECT_EQ(designer_->LayoutText(), states[i - 1]) << "undoing change " << i;
  }
  EXPECT_FALSE(designer_->CanUndo());
  for (std::size_t i = 1; i < states.size(); ++i) {
    designer_->KeyDown('Y', TShiftState{ssCtrl});
    EXPECT_EQ(designer_->LayoutText(), states[i]) << "redoing change " << i;
  }
  // The last change deletes the pasted copy, which was the one selected, so the original OkButton
  // is still there with its handler.
  EXPECT_EQ(designer_->HandlerOf(Find("OkButton"), "OnClick"), "OkButtonClick");
}

TEST_F(Designer, ANewEditAfterAnUndoClearsTheRedoList) {
  DropAt("TButton", 16, 16);
  designer_->Undo();
  DropAt("TEdit", 16, 64);
  EXPECT_FALSE(designer_->CanRedo());
  // With nothing to redo this must do nothing. If the dropped button came back here, the redo list
  // would belong to a history that the new edit has replaced.
  designer_->Redo();
  EXPECT_EQ(Find("Button1"), nullptr);
  ASSERT_NE(Find("Edit1"), nullptr);
  EXPECT_NE(UnitText().find("Edit1: TEdit;"), std::string::npos);
  EXPECT_EQ(UnitText().find("Button1"), std::string::npos);
}

// A name given to one component of a paste counts as taken for the next. Checking only against
// what was on the form before would name all three Button4.
TEST_F(Designer, APasteOfSeveralOfOneClassWhoseNamesAllClashNamesEachAnew) {
  for (int y : {16, 48, 80}) DropAt("TButton", 16, y);
  designer_->Select(Find("Button1"));
  designer_->ToggleSelected(Find("Button2"));
  designer_->ToggleSelected(Find("Button3"));
  designer_->CopySelection();
  designer_->Paste();
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button4", "Button5", "Button6"}));
  EXPECT_EQ(designer_->Root()->ComponentCount(), 6);
}

// Each step keeps a layout: the history keeps the latest UndoLimit.
TEST_F(Designer, TheUndoHistoryIsBounded) {
  DropAt("TButton", 16, 16);
  std::vector<std::string> states;
  for (std::size_t i = 0; i < UndoLimit + 20; ++i) {
    states.push_back(designer_->LayoutText());
    designer_->KeyDown(VK_RIGHT, {});
  }
  // The drop and the loop make UndoLimit + 21 changes, so the oldest 21 have been dropped from the
  // history. Undoing the rest ends after the drop and 20 moves, and that is states[20], as each
  // state is recorded before its move.
  EXPECT_EQ(designer_->UndoCount(), UndoLimit);
  while (designer_->CanUndo()) designer_->Undo();
  EXPECT_EQ(designer_->LayoutText(), states[20]);
}

// Coordinates at the limits of what the layout holds are refused, never wrapped.
TEST_F(Designer, EditsAtTheLimitsOfTheCoordinatesAreRefused) {
  Open(ReadFixture("Unit1.pas"),
       "object Box1: TBox1\n  object Button1: TButton\n    Left = 2147483572\n    Top = 8\n    Width = 75\n"
       "    Height = 25\n  end\n  object Timer1: TTimer\n    Left = 32767\n    Top = -32768\n  end\nend\n");
  const std::string before = designer_->LayoutText();
  const struct {
    const char* Component;
    Word Key;
    TShiftState Shift;
  } cases[] = {
      {"Button1", VK_RIGHT, {}},        // its right edge at int's end
      {"Button1", VK_RIGHT, {ssShift}},  // wider
      {"Timer1", VK_RIGHT, {}},         // 16 bits a design position
      {"Timer1", VK_UP, {}},
  };
  for (const auto& c : cases) {
    designer_->Select(Find(c.Component));
    EXPECT_THROW(designer_->KeyDown(c.Key, c.Shift), EDesignError) << c.Component << " " << c.Key;
    EXPECT_EQ(designer_->LayoutText(), before);
  }
  // 2147483572 + 75 is exactly 2147483647, the largest int, so one more pixel in position or width
  // would overflow.
  EXPECT_EQ(ControlNamed("Button1")->BoundsRect().Right, 2147483647);
  designer_->ChoosePaletteClass(Palette().Find("TTimer"));
  // 40000 would be a fine position for a control, but a component without a window keeps each
  // coordinate in 16 bits, where 32767 is the largest.
  EXPECT_THROW(Click(40000, 40000), EDesignError);
  EXPECT_EQ(designer_->LayoutText(), before);
}

// A dropped button needs StdCtrls in the uses clause, and a Pascal unit cannot use itself.
// Dropping and pasting both refuse before anything is added, and updating the source refuses the
// same clash by itself.
TEST_F(Designer, AComponentOfAUnitNamedAsTheModulesOwnIsRefused) {
  std::string unit = ReadFixture("Unit1.pas");
  unit.replace(unit.find("unit Unit1;"), 11, "unit StdCtrls;");
  Open(unit, ReadFixture("Unit1.dfm"));
  designer_->ChoosePaletteClass(Palette().Find("TButton"));
  EXPECT_THROW(Click(16, 16), EDesignError);
  EXPECT_EQ(Find("Button1"), nullptr);
  designer_->SetClipboard("object Button1: TButton\nend\n");
  EXPECT_THROW(designer_->Paste(), EDesignError);
  EXPECT_EQ(Find("Button1"), nullptr);
  TUnitDesign design;
  design.Units = {"StdCtrls"};
  EXPECT_THROW(TUnitSource(unit).Updated(design), EUnitSourceError);
}

// A line far longer than a pattern matcher's stack can follow, in the
// layout and typed into the inspector.
TEST_F(Designer, OpensAndEditsAVeryLongString) {
  const std::string hint(100000, 'y');
  Open(ReadFixture("Unit1.pas"), "object Box1: TBox1\n  object Button1: TButton\n    Hint = '" + hint + "'\n  end\nend\n");
  EXPECT_EQ(ControlNamed("Button1")->Hint(), hint);
  TInspector inspector(*designer_);
  designer_->Select(Find("Button1"));
  inspector.SetValue("Caption", hint + "z");
  EXPECT_EQ(inspector.Row("Caption")->Value, hint + "z");
  EXPECT_NE(designer_->LayoutText().find(hint + "z"), std::string::npos);
}

// The designer only ever held a TBox with the names of fields and handlers. Reading its layout
// over a real TBox1 shows that those names lead to the actual fields and method.
TEST_F(Designer, WhatItSavesReadsBackOverTheAncestorAsTheRuntimeReadsIt) {
  designer_->ChoosePaletteClass(Palette().Find("TPanel"));
  Drag(16, 16, 200, 160);
  DropAt("TButton", 32, 40);
  designer_->SetHandler(Find("Button1"), "OnClick", "Button1Click");
  DropAt("TTimer", 256, 192);
  const std::string layout = designer_->LayoutText();

  // A descendant's own layout, read over the instance as its constructor does.
  Owned<TComponent> box(CreateComponent(TBox1::StaticClass(), nullptr, [](TComponent& c) { c.SetDesignInstance(true); }));
  // The reader takes the binary form, so the text is converted first, and the stream has to
  // outlive the reader that points to it.
  TStringStream binary(ObjectTextToBinary(layout));
  TReader(&binary).ReadRootComponent(box.get());
  auto* read = static_cast<TBox1*>(box.get());
  ASSERT_NE(read->Panel1, nullptr);
  ASSERT_NE(read->Button1, nullptr);
  ASSERT_NE(read->Timer1, nullptr);
  EXPECT_EQ(read->Name(), "Box1");
  EXPECT_EQ(read->Button1->Parent(), read->Panel1);
  EXPECT_EQ(read->Button1->BoundsRect(), ControlNamed("Button1")->BoundsRect());
  EXPECT_EQ(read->Panel1->BoundsRect(), (TRect{16, 16, 200, 160}));
  EXPECT_EQ(read->Timer1->DesignInfo(), Find("Timer1")->DesignInfo());
  // The click runs through the event that was read from the layout, so the count rises only if the
  // name Button1Click was resolved to this instance's method.
  read->Button1->Click();
  EXPECT_EQ(read->Clicks, 1);
}

TEST_F(Designer, ADataModuleTakesNonVisualComponentsOnly) {
  // The old designer is destroyed before the new one is built; assigning alone would have both
  // alive for a moment.
  designer_.reset();
  designer_ = std::make_unique<TFormDesigner>(
      TDataModule::StaticClass(), TDataModuleCustomModule::StaticClass(),
      TUnitSource("unit Unit2;\n\ninterface\n\ntype\n  TDataModule1 = class(TDataModule)\n  end;\n\n"
                  "implementation\n\nend.\n")
          .Declaration(),
      "object DataModule1: TDataModule1\nend\n");
  EXPECT_THROW(DropAt("TButton", 8, 8), Exception);
  // The refused button must leave nothing behind in the module, or it would be saved with the next
  // layout.
  EXPECT_EQ(designer_->Root()->ComponentCount(), 0);
  DropAt("TTimer", 48, 40);
  EXPECT_NE(designer_->LayoutText().find("  object Timer1: TTimer\n    Left = 48\n    Top = 40\n"), std::string::npos)
      << designer_->LayoutText();
}

// A form's caption bar names it until its layout gives it a caption; one
// it gives stays, undo and all, and a save adds none the layout lacked.
TEST_F(Designer, AFormShowsItsNameInItsCaptionBarUntilItsLayoutSaysOtherwise) {
  const TUnitDeclaration unit =
      TUnitSource("unit Unit1;\n\ninterface\n\ntype\n  TForm1 = class(TForm)\n  end;\n\nimplementation\n\nend.\n")
          .Declaration();
  for (const auto& [layout, caption] : {std::pair{"object Form1: TForm1\nend\n", "Form1"},
                                        std::pair{"object Form1: TForm1\n  Caption = 'Orders'\nend\n", "Orders"}}) {
    designer_.reset();
    designer_ = std::make_unique<TFormDesigner>(TForm::StaticClass(), TCustomModule::StaticClass(), unit, layout);
    EXPECT_EQ(DynCast<TControl>(designer_->Root())->Caption(), caption) << layout;
    DropAt("TButton", 8, 8);
    // Undo goes back to an earlier layout, and that layout may hold no caption. The shown name
    // must survive this without turning into a saved property.
    designer_->Undo();
    EXPECT_EQ(DynCast<TControl>(designer_->Root())->Caption(), caption) << layout;
    // Only a caption the layout gave is saved: the name shown is the designer's, and nothing was edited.
    const bool given = std::string_view(layout).find("Caption") != std::string_view::npos;
    // Both sides are truth values: the caption is found in the saved text exactly when the opened
    // layout had one.
    EXPECT_EQ(designer_->LayoutText().find(std::string("Caption = '") + caption + "'") != std::string::npos, given)
        << designer_->LayoutText();
  }
}

}  // namespace
