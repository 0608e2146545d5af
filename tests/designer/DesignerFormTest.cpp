// The designer's window as a form of the platform's controls, headless:
// window messages (as the window system reports them) reach the palette,
// the surface, the object tree, the inspector and its editors, and the
// keys; a repaint covers what changed (what shows is what a fresh picture
// gives); Ctrl+S saves; closing with unsaved changes asks, and the question
// answers Enter, Escape and its buttons.
#include <gtest/gtest.h>

#include "DesignSurface.h"
#include "DesignerWindow.h"
#include "InspectorView.h"
#include "PaletteView.h"
#include "Messages.h"
#include "ObjectTree.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

TPoint Centre(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

class DesignerForm : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    window_ = std::make_unique<TDesignerWindow>(
        *designer_, Palette(), [this](const TFormDesigner& d) { saved_.push_back(d.LayoutText()); }, "Unit1.pas",
        [this](const std::string& name) {
          asked_.push_back(name);
          return answer_;
        });
    surface_ = std::make_unique<TWindowSurface>(window_->Form());
    surface_->Repaint();
  }
  void TearDown() override {
    ReleaseMouseCapture();
    surface_.reset();
    window_.reset();
  }
  TDesignerForm* Form() const { return window_->Form(); }

  void Send(TMessageKind kind, TPoint p, TShiftState shift = {}) { SendMouse(*window_, kind, p, shift); }
  void ClickAt(TPoint p, TShiftState shift = {}) {
    Send(TMessageKind::MouseMove, p, shift);
    Send(TMessageKind::MouseDown, p, shift);
    Send(TMessageKind::MouseUp, p, shift);
  }
  void DragFromTo(TPoint from, TPoint to) {
    Send(TMessageKind::MouseMove, from);
    Send(TMessageKind::MouseDown, from);
    Send(TMessageKind::MouseMove, to, TShiftState{ssLeft});
    Send(TMessageKind::MouseUp, to);
  }
  void Key(Word key, TShiftState shift = {}) {
    TWindowMessage m;
    m.Kind = TMessageKind::KeyDown;
    m.Key = key;
    m.Shift = shift;
    window_->Dispatch(m);
    m.Kind = TMessageKind::KeyUp;
    window_->Dispatch(m);
  }
  void Chars(const std::string& text) {
    TWindowMessage m;
    m.Kind = TMessageKind::Char;
    m.Text = text;
    window_->Dispatch(m);
  }
  void Close() {
    TWindowMessage m;
    m.Kind = TMessageKind::Close;
    window_->Dispatch(m);
  }
  // A point of the design root's client area, in the window.
  TPoint OnSurface(int x, int y) const {
    const TPoint origin = window_->SurfaceOrigin();
    return TPoint{origin.X + x, origin.Y + y};
  }
  void ChooseOnPalette(const std::string& page, const std::string& className) {
    ClickAt(Centre(window_->PaletteTabRect(page)));
    ClickAt(Centre(window_->PaletteItemRect(className)));
  }
  // As a person scrolls to a row, clicks it, types and presses Enter.
  void EditRow(const std::string& row, const std::string& text) {
    window_->InspectorView()->Reveal(row);
    ClickAt(Centre(window_->InspectorRowRect(row)));
    Chars(text);
    Key(VK_RETURN);
  }

  void DoubleClickAt(TPoint p) {
    ClickAt(p);
    TWindowMessage m;
    m.Kind = TMessageKind::MouseDown;
    m.Point = p;
    m.DoubleClick = true;
    window_->Dispatch(m);
    m.Kind = TMessageKind::MouseUp;
    window_->Dispatch(m);
  }

  // Whether what the window repainted bit by bit is what a fresh picture of
  // it gives, each view drawn anew for it.
  ::testing::AssertionResult ShowsThePicture() {
    surface_->Repaint();
    TBitmap shown, expected;
    surface_->CopyShown(shown);
    for (TCachedView* view : std::initializer_list<TCachedView*>{window_->InspectorView(), window_->Surface()})
      view->ShowChanges();
    window_->Paint(expected);
    if (shown.Width() != expected.Width() || shown.Height() != expected.Height())
      return ::testing::AssertionFailure() << "the window's size differs from the picture's";
    for (int y = 0; y < shown.Height(); ++y)
      for (int x = 0; x < shown.Width(); ++x)
        if (shown.Canvas()->Pixels(x, y) != expected.Canvas()->Pixels(x, y))
          return ::testing::AssertionFailure() << "the window differs from the picture at " << x << "," << y;
    return ::testing::AssertionSuccess();
  }
  TColor PixelAt(TPoint p) {
    TBitmap picture;
    window_->Paint(picture);
    return picture.Canvas()->Pixels(p.X, p.Y);
  }

  std::unique_ptr<TDesignerWindow> window_;
  std::unique_ptr<TWindowSurface> surface_;
  std::vector<std::string> saved_, asked_;
  TCloseAnswer answer_ = TCloseAnswer::Stay;
};

TEST_F(DesignerForm, APaletteClickAndASurfaceClickDropAndTheRepaintCoversWhatChanged) {
  const std::int64_t whole = std::int64_t(Form()->ClientWidth()) * Form()->ClientHeight();
  EXPECT_EQ(surface_->LastPaintedPixels(), std::int64_t(Form()->Width()) * Form()->Height());
  EXPECT_EQ(Form()->ClientHeight(), TDesignerWindow::InitialHeight) << "the window fits a small screen";
  EXPECT_TRUE(ShowsThePicture());

  ChooseOnPalette("Standard", "TButton");
  EXPECT_EQ(designer_->PaletteChoice(), TButton::StaticClass());
  surface_->Repaint();
  EXPECT_GT(surface_->LastPaintedPixels(), 0);
  EXPECT_LT(surface_->LastPaintedPixels(), whole / 10) << "choosing a palette item repaints the palette strip only";

  ClickAt(OnSurface(16, 16));
  ASSERT_NE(Find("Button1"), nullptr);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Button1"});
  EXPECT_EQ(ControlNamed("Button1")->Left(), 16);
  surface_->Repaint();
  EXPECT_LT(surface_->LastPaintedPixels(), whole);
  EXPECT_TRUE(ShowsThePicture());

  // Nothing changed: nothing is repainted.
  Send(TMessageKind::MouseMove, OnSurface(200, 200));
  surface_->Repaint();
  EXPECT_EQ(surface_->LastPaintedPixels(), 0);

  // A page of its own, a dragged rectangle, and the chosen item again as the selection tool.
  ChooseOnPalette("System", "TTimer");
  ClickAt(OnSurface(200, 150));
  EXPECT_NE(Find("Timer1"), nullptr);
  ChooseOnPalette("Standard", "TPanel");
  DragFromTo(OnSurface(100, 100), OnSurface(180, 140));
  ASSERT_NE(ControlNamed("Panel1"), nullptr);
  EXPECT_EQ(ControlNamed("Panel1")->Width(), 80);
  ChooseOnPalette("Standard", "TLabel");
  ClickAt(Centre(window_->PaletteItemRect("TLabel")));
  EXPECT_EQ(designer_->PaletteChoice(), nullptr);
  surface_->Repaint();
  EXPECT_TRUE(ShowsThePicture());

  // The panel's rows do not all fit: the wheel over the inspector scrolls them.
  EXPECT_EQ(window_->InspectorRowRect("Width").Bottom, 0);
  TWindowMessage wheel;
  wheel.Kind = TMessageKind::MouseWheel;
  wheel.Point = Centre(window_->InspectorRowRect("Align"));
  wheel.WheelDelta = -120 * 30;
  window_->Dispatch(wheel);
  EXPECT_GT(window_->InspectorRowRect("Width").Bottom, 0);
  EXPECT_EQ(window_->InspectorRowRect("Align").Bottom, 0);
  surface_->Repaint();
  EXPECT_TRUE(ShowsThePicture());
}

TEST_F(DesignerForm, KeysMoveTheSelectionTypingGoesIntoTheInspectorAndCtrlSSaves) {
  // The keys are the designer's from the start, before any click.
  Key('S', TShiftState{ssCtrl});
  EXPECT_EQ(saved_.size(), 1u);
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 16));
  Key(VK_RIGHT);
  EXPECT_EQ(ControlNamed("Button1")->Left(), 17);

  // Typed with a slip rubbed out, then Enter; Delete while a row is edited
  // is the row's, not the component's.
  ClickAt(Centre(window_->InspectorRowRect("Caption")));
  EXPECT_EQ(window_->Inspector().EditedRow(), "Caption");
  Chars("Gx");
  Chars("\b");
  Key(VK_DELETE);
  Chars("o");
  Key(VK_RETURN);
  EXPECT_EQ(ControlNamed("Button1")->Caption(), "Go");
  EXPECT_FALSE(window_->Inspector().Editing());

  // A value refused: a one-line message, the property as it was.
  EditRow("Left", "far");
  EXPECT_EQ(ControlNamed("Button1")->Left(), 17);
  EXPECT_FALSE(window_->Message().empty());
  surface_->Repaint();
  EXPECT_TRUE(ShowsThePicture());

  EXPECT_TRUE(designer_->Modified());
  Key('S', TShiftState{ssCtrl});
  ASSERT_EQ(saved_.size(), 2u);
  EXPECT_NE(saved_[1].find("Caption = 'Go'"), std::string::npos) << saved_[1];
  EXPECT_FALSE(designer_->Modified());
  EXPECT_TRUE(window_->Message().empty()) << "the next input takes the message away";
}

TEST_F(DesignerForm, CtrlSTakesTheRowBeingEditedFirstAndARefusedValueSavesNothing) {
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 16));
  ClickAt(Centre(window_->InspectorRowRect("Caption")));
  Chars("Go");
  Key('S', TShiftState{ssCtrl});
  ASSERT_EQ(saved_.size(), 1u);
  EXPECT_NE(saved_[0].find("Caption = 'Go'"), std::string::npos) << saved_[0];
  EXPECT_FALSE(window_->Inspector().Editing());
  EXPECT_FALSE(designer_->Modified());

  ClickAt(Centre(window_->InspectorRowRect("Left")));
  Chars("far");
  Key('S', TShiftState{ssCtrl});
  EXPECT_EQ(saved_.size(), 1u) << "a refused value saves nothing";
  EXPECT_EQ(ControlNamed("Button1")->Left(), 16);
  EXPECT_EQ(window_->Message(), "'far' is not a valid value for Left");
  EXPECT_FALSE(window_->Inspector().Editing()) << "as Enter would, the edit is over";
  surface_->Repaint();
  EXPECT_TRUE(ShowsThePicture());
}

TEST_F(DesignerForm, TheComponentChooserSelectsWhatTheSurfaceCannotReach) {
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 16));
  EditRow("Left", "-200");  // off the surface: no click there reaches it
  ChooseOnPalette("System", "TTimer");
  ClickAt(OnSurface(200, 150));
  ASSERT_EQ(SelectedNames(), std::vector<std::string>{"Timer1"});
  surface_->Repaint();

  // The chooser names the selection; a press drops the module's components over the rows.
  ClickAt(Centre(window_->ComponentChooserRect()));
  ASSERT_TRUE(window_->ListDropped());
  EXPECT_EQ(window_->InspectorRowRect("Name").Bottom, 0) << "the list covers the rows";
  for (const char* name : {"Box1", "Button1", "Timer1"}) EXPECT_GT(window_->ListItemRect(name).Bottom, 0) << name;
  surface_->Repaint();
  EXPECT_GT(surface_->LastPaintedPixels(), 0);
  EXPECT_TRUE(ShowsThePicture());

  ClickAt(Centre(window_->ListItemRect("Button1")));
  EXPECT_FALSE(window_->ListDropped());
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Button1"});
  EditRow("Left", "24");
  EXPECT_EQ(ControlNamed("Button1")->Left(), 24);
  surface_->Repaint();
  EXPECT_TRUE(ShowsThePicture());

  // While the list is dropped keys go nowhere but Escape closes it; a press
  // off the list only closes it, even on the surface.
  ClickAt(Centre(window_->ComponentChooserRect()));
  Key(VK_DELETE);
  EXPECT_NE(Find("Button1"), nullptr);
  Key(VK_ESCAPE);
  EXPECT_FALSE(window_->ListDropped());
  ClickAt(Centre(window_->ComponentChooserRect()));
  ClickAt(OnSurface(200, 150));
  EXPECT_FALSE(window_->ListDropped());
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Button1"});

  // A row being edited is taken before the list drops.
  ClickAt(Centre(window_->InspectorRowRect("Caption")));
  Chars("Go");
  ClickAt(Centre(window_->ComponentChooserRect()));
  EXPECT_EQ(ControlNamed("Button1")->Caption(), "Go");
  EXPECT_TRUE(window_->ListDropped());
}

// The window keeps its size whatever the root's: the surface scrolls, and
// the layout follows the window's size.
TEST_F(DesignerForm, TheSurfaceScrollsAndTheLayoutFollowsTheWindowsSize) {
  auto* box = DynCast<TScrollBox>(window_->Surface()->Parent());
  ASSERT_NE(box, nullptr);
  bool horz = true, vert = true;
  box->ShownScrollBars(horz, vert);
  EXPECT_FALSE(vert);
  EditRow("Height", "700");
  EXPECT_EQ(Form()->ClientHeight(), TDesignerWindow::InitialHeight);
  EXPECT_EQ(window_->Surface()->Height(), 700 + 2 * TDesignSurface::Margin);
  box->ShownScrollBars(horz, vert);
  EXPECT_TRUE(vert) << "the root's bottom is reached by scrolling";
  EXPECT_TRUE(ShowsThePicture());

  const int boxWidth = box->Width(), inspectorHeight = window_->InspectorView()->Height();
  Form()->SetClientWidth(TDesignerWindow::InitialWidth + 200);
  Form()->SetClientHeight(TDesignerWindow::InitialHeight + 100);
  EXPECT_EQ(box->Width(), boxWidth + 200) << "the surface takes the room the window gains";
  EXPECT_EQ(window_->InspectorView()->Height(), inspectorHeight + 100) << "so do the inspector's rows";
  EXPECT_EQ(window_->PaletteView()->Width(), Form()->ClientWidth());
  EXPECT_TRUE(ShowsThePicture());
}

TEST_F(DesignerForm, ClosingAsksOnlyWithUnsavedChangesAndDoesWhatTheAnswerSays) {
  enum class Step { None, Drop, ChooseRow, TypeIntoRow };
  struct Case {
    Step Change;
    TCloseAnswer Answer;
    bool Asked, Saved, Closed;
  };
  const Case cases[] = {
      {Step::None, TCloseAnswer::Stay, false, false, true},
      {Step::Drop, TCloseAnswer::Stay, true, false, false},
      {Step::Drop, TCloseAnswer::Discard, true, false, true},
      {Step::Drop, TCloseAnswer::Save, true, true, true},
      {Step::ChooseRow, TCloseAnswer::Stay, false, false, true},
      {Step::TypeIntoRow, TCloseAnswer::Stay, true, false, false},
      {Step::TypeIntoRow, TCloseAnswer::Save, true, true, true},
  };
  for (const Case& c : cases) {
    TearDown();
    saved_.clear();
    asked_.clear();
    SetUp();
    if (c.Change == Step::Drop) {
      ChooseOnPalette("Standard", "TButton");
      ClickAt(OnSurface(20, 20));
    }
    if (c.Change == Step::ChooseRow || c.Change == Step::TypeIntoRow) {
      ClickAt(OnSurface(100, 100));
      ClickAt(Centre(window_->InspectorRowRect("Color")));
      ASSERT_TRUE(window_->Inspector().Editing());
    }
    if (c.Change == Step::TypeIntoRow) Chars("clRed");
    answer_ = c.Answer;
    Close();
    const std::string trace = "change " + std::to_string(int(c.Change)) + ", answer " + std::to_string(int(c.Answer));
    EXPECT_EQ(asked_, c.Asked ? std::vector<std::string>{"Unit1.pas"} : std::vector<std::string>{}) << trace;
    EXPECT_EQ(saved_.size(), c.Saved ? 1u : 0u) << trace;
    EXPECT_EQ(Form()->Visible(), !c.Closed) << trace;
    EXPECT_TRUE(Form()->Enabled()) << trace;
    if (!c.Closed) EXPECT_TRUE(window_->Surface()->Focused()) << "the keys are the designer's again: " << trace;
    if (c.Change == Step::TypeIntoRow && c.Saved) {
      EXPECT_NE(saved_[0].find("Color = clRed"), std::string::npos) << "what was typed is saved";
    }
  }
}

// A row chosen and left, by a click elsewhere or a save, keeps its value;
// what was typed, even all rubbed out, is taken.
TEST_F(DesignerForm, ARowOnlyChosenKeepsItsValue) {
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 16));
  ClickAt(Centre(window_->InspectorRowRect("Caption")));
  ClickAt(Centre(window_->InspectorRowRect("Left")));
  Key('S', TShiftState{ssCtrl});
  EXPECT_EQ(ControlNamed("Button1")->Caption(), "Button1");
  EXPECT_EQ(ControlNamed("Button1")->Left(), 16);
  EXPECT_TRUE(window_->Message().empty()) << window_->Message();
  EXPECT_EQ(saved_.size(), 1u);

  ClickAt(Centre(window_->InspectorRowRect("Caption")));
  Chars("x");
  Chars("\b");
  ClickAt(Centre(window_->InspectorRowRect("Left")));
  EXPECT_EQ(ControlNamed("Button1")->Caption(), "");
}

TEST_F(DesignerForm, TheQuestionTakesEnterEscapeItsButtonsAndTheCloseBox) {
  struct Case {
    const char* Input;
    TCloseAnswer Answer;
  };
  const Case cases[] = {
      {"key Enter", TCloseAnswer::Save},
      {"key Escape", TCloseAnswer::Stay},
      {"click DiscardButton", TCloseAnswer::Discard},
      {"click StayButton", TCloseAnswer::Stay},
      {"alt D", TCloseAnswer::Discard},
      {"close", TCloseAnswer::Stay},
  };
  for (const Case& c : cases) {
    InputQueue().PostScript(c.Input);
    EXPECT_EQ(AskToSave("Unit1.pas"), c.Answer) << c.Input;
    EXPECT_TRUE(InputQueue().Empty()) << c.Input;
  }
}

// A click on a value starts its editor with the value there, all of it
// selected, so that typing replaces it and the arrows tweak it.
TEST_F(DesignerForm, TheInPlaceEditorStartsWithTheCurrentValueSelected) {
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 16));
  ClickAt(Centre(window_->InspectorRowRect("Caption")));
  TEdit* editor = window_->InspectorView()->Editor();
  ASSERT_TRUE(editor->Visible());
  EXPECT_TRUE(editor->Focused());
  EXPECT_EQ(editor->Text(), "Button1");
  EXPECT_EQ(editor->SelLength(), 7);
  Key(VK_END);
  Chars("!");
  Key(VK_RETURN);
  EXPECT_EQ(ControlNamed("Button1")->Caption(), "Button1!");
  EXPECT_FALSE(editor->Visible());
  EXPECT_TRUE(window_->Surface()->Focused()) << "the keys go back to the surface";
  ClickAt(Centre(window_->InspectorRowRect("Caption")));
  Chars("x");
  Key(VK_ESCAPE);
  EXPECT_EQ(ControlNamed("Button1")->Caption(), "Button1!") << "Escape drops what was typed";
  EXPECT_TRUE(Form()->Visible());
}

// Enumerations, Booleans, colours, cursors and component references drop a
// list of their values; a click on one sets it.
TEST_F(DesignerForm, ADropDownListSetsTheValueChosenFromIt) {
  ChooseOnPalette("Standard", "TLabel");
  ClickAt(OnSurface(16, 16));
  ChooseOnPalette("Standard", "TEdit");
  ClickAt(OnSurface(16, 64));
  const struct {
    const char* Component;
    const char* Row;
    const char* Choice;
    const char* Saved;
  } cases[] = {
      {"Label1", "Alignment", "taCenter", "Alignment = taCenter"},
      {"Label1", "Transparent", "True", "Transparent = True"},
      {"Label1", "Color", "clRed", "Color = clRed"},
      {"Label1", "Cursor", "crHandPoint", "Cursor = crHandPoint"},
      {"Label1", "FocusControl", "Edit1", "FocusControl = Edit1"},
  };
  for (const auto& c : cases) {
    window_->Inspector().SelectComponent(c.Component);
    window_->InspectorView()->Reveal(c.Row);
    surface_->Repaint();
    ClickAt(Centre(window_->InspectorDropButtonRect(c.Row)));
    ASSERT_TRUE(window_->ListDropped()) << c.Row;
    EXPECT_TRUE(ShowsThePicture()) << c.Row;
    if (window_->ListItemRect(c.Choice).Bottom == 0) {
      TWindowMessage wheel;
      wheel.Kind = TMessageKind::MouseWheel;
      wheel.Point = Centre(window_->ComponentChooserRect());
      wheel.WheelDelta = -120 * 30;
      window_->Dispatch(wheel);
    }
    ClickAt(Centre(window_->ListItemRect(c.Choice)));
    EXPECT_FALSE(window_->ListDropped()) << c.Row;
    EXPECT_EQ(window_->Inspector().Row(c.Row)->Value, c.Choice);
    EXPECT_NE(designer_->LayoutText().find(c.Saved), std::string::npos) << c.Saved;
  }
  Key('Z', TShiftState{ssCtrl});
  EXPECT_EQ(window_->Inspector().Row("FocusControl")->Value, "") << "a choice is one step of undo";
}

// Events have a page of their own; a double click on an event row, or on
// a component, adds the handler named as the IDE names it.
TEST_F(DesignerForm, DoubleClicksAddHandlersAndEventsHaveTheirOwnPage) {
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 16));
  EXPECT_GT(window_->InspectorRowRect("Caption").Bottom, 0);
  EXPECT_EQ(window_->InspectorRowRect("OnClick").Bottom, 0) << "events are not among the properties";
  ClickAt(Centre(window_->InspectorPageTabRect(true)));
  EXPECT_EQ(window_->InspectorRowRect("Caption").Bottom, 0);
  ASSERT_GT(window_->InspectorRowRect("OnEnter").Bottom, 0);
  DoubleClickAt(Centre(window_->InspectorRowRect("OnEnter")));
  EXPECT_EQ(designer_->HandlerOf(Find("Button1"), "OnEnter"), "Button1Enter");

  DoubleClickAt(OnSurface(20, 20));
  EXPECT_EQ(designer_->HandlerOf(Find("Button1"), "OnClick"), "Button1Click");
  ChooseOnPalette("Standard", "TEdit");
  ClickAt(OnSurface(16, 64));
  DoubleClickAt(OnSurface(20, 68));
  EXPECT_EQ(designer_->HandlerOf(Find("Edit1"), "OnChange"), "Edit1Change");
  EXPECT_NE(UnitText().find("procedure Edit1Change(Sender: TObject);"), std::string::npos) << UnitText();
}

// A sub-object's rows fold under it; several selected show what they all
// have, blank where they differ, and an edit sets all of them.
TEST_F(DesignerForm, NestedRowsUnfoldAndSeveralSelectedShareTheirRows) {
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 16));
  EXPECT_EQ(window_->InspectorRowRect("Font.Style").Bottom, 0);
  const TRect font = window_->InspectorRowRect("Font");
  ClickAt(TPoint{font.Left + 6, Centre(font).Y});
  EXPECT_GT(window_->InspectorRowRect("Font.Style").Bottom, 0);
  EditRow("Font.Style", "[fsBold]");
  EXPECT_TRUE(ControlNamed("Button1")->Font()->Style().Contains(fsBold));

  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 64));
  EditRow("Caption", "Other");
  ClickAt(OnSurface(20, 20), TShiftState{ssShift});
  ASSERT_EQ(designer_->Selection().size(), 2u);
  EXPECT_EQ(window_->Inspector().Row("Caption")->Value, "") << "the captions differ";
  EXPECT_EQ(window_->Inspector().Row("Width")->Value, "75") << "the widths agree";
  EditRow("Caption", "Same");
  EXPECT_EQ(ControlNamed("Button1")->Caption(), "Same");
  EXPECT_EQ(ControlNamed("Button2")->Caption(), "Same");
}

// The object tree holds the components, controls under their parents; a
// click there selects, and a selection made elsewhere marks its node.
TEST_F(DesignerForm, TheObjectTreeAndTheSelectionFollowEachOther) {
  ChooseOnPalette("Standard", "TPanel");
  DragFromTo(OnSurface(8, 8), OnSurface(160, 120));
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 16));
  ChooseOnPalette("System", "TTimer");
  ClickAt(OnSurface(200, 150));
  TObjectTree* tree = window_->Tree();
  ASSERT_NE(tree->NodeOf("Button1"), nullptr);
  EXPECT_EQ(tree->NodeOf("Button1")->Parent(), tree->NodeOf("Panel1"));
  EXPECT_EQ(tree->NodeOf("Timer1")->Parent(), tree->NodeOf("Box1"));
  EXPECT_EQ(tree->Selected(), tree->NodeOf("Timer1"));
  ClickAt(Centre(window_->TreeNodeRect("Button1")));
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Button1"});
  EXPECT_EQ(window_->StatusBar()->Panels()->Items(2)->Text(), "Button1: TButton");
  EXPECT_EQ(window_->StatusBar()->Panels()->Items(1)->Text(), "Modified");
  window_->FocusSurface();
  Key(VK_TAB);
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Timer1"}) << "Tab steps to the next component";
  EXPECT_EQ(tree->Selected(), tree->NodeOf("Timer1"));
  Key(VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Button1"});
  Key('Z', TShiftState{ssCtrl});  // the timer's drop undone: a node less, none left over
  EXPECT_EQ(tree->NodeOf("Timer1"), nullptr);
  EXPECT_TRUE(ShowsThePicture());
}

// What the surface shows: grab handles only on the root's client area, a
// palette tab that leaves nothing of the page before, and an edit box
// whose height is the one its file gets.
TEST_F(DesignerForm, TheSurfaceShowsOnlyWhatIsThere) {
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 16));
  const int rootWidth = designer_->SurfaceRect(designer_->Root()).Right;
  EditRow("Left", IntToStr(rootWidth - 75 + 2));
  // The right-hand handles lie beyond the root, in its margin: the work space shows there.
  const TRect beyond = designer_->HandleRect(ControlNamed("Button1"), THandle::Right);
  const TPoint handle = OnSurface(beyond.Left + 2, beyond.Top + 2);
  EXPECT_EQ(PixelAt(handle), PixelAt(OnSurface(rootWidth + 4, 2))) << "a handle shows beyond the root";
  const TRect inside = designer_->HandleRect(ControlNamed("Button1"), THandle::Left);
  EXPECT_EQ(PixelAt(OnSurface(inside.Left + 2, inside.Top + 2)), clBlack);

  for (const char* page : {"Additional", "System", "Win32", "Standard"}) {
    ClickAt(Centre(window_->PaletteTabRect(page)));
    EXPECT_TRUE(ShowsThePicture()) << page;
  }

  ChooseOnPalette("Standard", "TEdit");
  DragFromTo(OnSurface(16, 64), OnSurface(120, 80));
  const std::string height = window_->Inspector().Row("Height")->Value;
  EXPECT_NE(designer_->LayoutText().find("Height = " + height), std::string::npos) << height;
  EXPECT_NE(height, "16") << "an edit box takes the height of its text";
}

}  // namespace
