// The designer's window as a form of the platform's controls, headless:
// window messages (as the window system reports them) reach the palette,
// the surface, the object tree, the inspector and its editors, and the
// keys; a repaint covers what changed (what shows is what a fresh picture
// gives); Ctrl+S saves; closing with unsaved changes asks, and the question
// answers Enter, Escape and its buttons.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "Boxes.h"
#include "DesignModule.h"
#include "DesignScript.h"
#include "DesignSurface.h"
#include "DesignerMenus.h"
#include "DesignerWindow.h"
#include "FontDialog.h"
#include "InspectorView.h"
#include "PaletteView.h"
#include "Messages.h"
#include "ObjectTree.h"
#include "StdCtrls.h"
#include "Support.h"
#include "WCtlForm.h"

namespace {

class DesignerForm : public DesignerWindowTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    OpenWindow();
  }
  // The window anew, on the designer as it is now.
  void OpenWindow() {
    surface_.reset();
    window_.reset();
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
    surface_.reset();  // it shows the window's form
    DesignerWindowTest::TearDown();
  }
  TDesignerForm* Form() const { return window_->Form(); }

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

  // The inspector's dropped list, a pop-up window of its own, and input to
  // it in its own coordinates.
  TInspectorList* List() const { return window_->InspectorView()->List(); }
  void SendToList(TMessageKind kind, TPoint p, int wheelDelta = 0) {
    TWindowMessage m;
    m.Kind = kind;
    m.Point = p;
    m.WheelDelta = wheelDelta;
    DispatchMessage(List(), m);
  }
  void ClickInList(const std::string& item) {
    const TPoint p = Centre(window_->ListItemRect(item));
    for (TMessageKind kind : {TMessageKind::MouseMove, TMessageKind::MouseDown, TMessageKind::MouseUp})
      SendToList(kind, p);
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

  // The chooser names the selection; a press drops the module's components
  // in a pop-up window below it.
  ClickAt(Centre(window_->ComponentChooserRect()));
  ASSERT_TRUE(window_->ListDropped());
  ASSERT_EQ(OpenPopups(), std::vector<TPopupWindow*>{List()});
  const TPoint chooserBottom = window_->InspectorView()->ClientToScreen(
      TPoint{window_->InspectorView()->ChooserRect().Left, window_->InspectorView()->ChooserRect().Bottom});
  EXPECT_EQ(List()->BoundsRect().TopLeft(), chooserBottom);
  for (const char* name : {"Box1", "Button1", "Timer1"}) EXPECT_GT(window_->ListItemRect(name).Bottom, 0) << name;
  EXPECT_EQ(List()->Highlighted(), List()->IndexOf("Timer1")) << "the selection is highlighted";
  EXPECT_TRUE(ShowsThePicture());

  ClickInList("Button1");
  EXPECT_FALSE(window_->ListDropped());
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Button1"});
  EditRow("Left", "24");
  EXPECT_EQ(ControlNamed("Button1")->Left(), 24);
  surface_->Repaint();
  EXPECT_TRUE(ShowsThePicture());

  // While the list is dropped keys go nowhere but Escape closes it; a press
  // off the list only closes it, even on the surface or the palette.
  ClickAt(Centre(window_->ComponentChooserRect()));
  Key(VK_DELETE);
  EXPECT_NE(Find("Button1"), nullptr);
  Key(VK_ESCAPE);
  EXPECT_FALSE(window_->ListDropped());
  ClickAt(Centre(window_->ComponentChooserRect()));
  ClickAt(OnSurface(200, 150));
  EXPECT_FALSE(window_->ListDropped());
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Button1"});
  ClickAt(Centre(window_->ComponentChooserRect()));
  ClickAt(Centre(window_->PaletteItemRect("TLabel")));
  EXPECT_FALSE(window_->ListDropped());
  EXPECT_EQ(designer_->PaletteChoice(), nullptr);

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
    if (!c.Closed) {
      EXPECT_TRUE(window_->Surface()->Focused()) << "the keys are the designer's again: " << trace;
    }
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
    // Scrolled, a notch at a time, towards the choice.
    for (int notches = 0; window_->ListItemRect(c.Choice).Bottom == 0 && notches < 50; ++notches)
      SendToList(TMessageKind::MouseWheel, TPoint{4, 4}, List()->IndexOf(c.Choice) < List()->TopIndex() ? 120 : -120);
    if (std::string_view(c.Row) == "Color") {
      // A named colour shows its swatch.
      TBitmap list;
      PaintControlTree(List(), &list);
      const TRect item = window_->ListItemRect(c.Choice);
      EXPECT_EQ(list.Canvas()->Pixels(item.Left + 12, Centre(item).Y), ColorToRGB(clRed));
    }
    ClickInList(c.Choice);
    EXPECT_FALSE(window_->ListDropped()) << c.Row;
    EXPECT_EQ(window_->Inspector().Row(c.Row)->Value, c.Choice);
    if (std::string_view(c.Row) == "Color") {
      const TRect row = window_->InspectorRowRect(c.Row);
      EXPECT_EQ(PixelAt(TPoint{row.Left + window_->InspectorView()->NameWidth() + 12, Centre(row).Y}), ColorToRGB(clRed))
          << "the row shows the colour's swatch too";
    }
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

// The inspector's editors, each opened from its row as a person opens it.

// The … button of a list of strings opens the string-list editor: Enter
// starts a line, OK sets the lines on every selected component as one
// change, Escape sets nothing.
TEST_F(DesignerForm, TheStringListEditorSetsTheLinesOfEverySelectedComponent) {
  ChooseOnPalette("Standard", "TMemo");
  ClickAt(OnSurface(16, 16));
  ChooseOnPalette("Standard", "TMemo");
  ClickAt(OnSurface(16, 120));
  ClickAt(OnSurface(20, 20), TShiftState{ssShift});
  ASSERT_EQ(designer_->Selection().size(), 2u);
  window_->InspectorView()->Reveal("Lines");
  const std::size_t steps = designer_->UndoCount();
  auto lines = [&](const char* memo) {
    std::vector<std::string> shown;
    const TStrings* strings = DynCast<TMemo>(Find(memo))->Lines();
    for (int i = 0; i < strings->Count(); ++i) shown.push_back(strings->Strings(i));
    return shown;
  };
  const std::vector<std::string> before = lines("Memo1");

  InputQueue().PostScript("text Gone\nkey Escape");
  ClickAt(Centre(window_->InspectorDropButtonRect("Lines")));  // the … button sits where a drop-down's would
  EXPECT_TRUE(InputQueue().Empty());
  EXPECT_EQ(lines("Memo1"), before);
  EXPECT_EQ(designer_->UndoCount(), steps);

  InputQueue().PostScript("key Ctrl+A\ntext One\nkey Enter\ntext Two's\nclick OkButton");
  ClickAt(Centre(window_->InspectorDropButtonRect("Lines")));
  EXPECT_TRUE(InputQueue().Empty());
  EXPECT_TRUE(window_->Message().empty()) << window_->Message();
  for (const char* memo : {"Memo1", "Memo2"})
    EXPECT_EQ(lines(memo), (std::vector<std::string>{"One", "Two's"})) << memo;
  EXPECT_NE(designer_->LayoutText().find("Lines.Strings = (\n      'One'\n      'Two''s'\n    )"), std::string::npos)
      << designer_->LayoutText();
  EXPECT_EQ(designer_->UndoCount(), steps + 1);
  Key('Z', TShiftState{ssCtrl});
  EXPECT_EQ(lines("Memo1"), before);
}

// The editor starts with the lines there are; Ctrl+Enter is OK.
TEST_F(DesignerForm, TheStringListEditorStartsWithTheLines) {
  ChooseOnPalette("Standard", "TListBox");
  ClickAt(OnSurface(16, 16));
  EditRow("Items", "('Alpha' 'Beta')");
  window_->InspectorView()->Reveal("Items");
  InputQueue().PostScript("key End\nkey Enter\ntext Gamma\nkey Ctrl+Enter");
  ClickAt(Centre(window_->InspectorDropButtonRect("Items")));
  EXPECT_TRUE(InputQueue().Empty());
  EXPECT_EQ(window_->Inspector().Row("Items")->Value, "('Alpha' 'Beta' 'Gamma')");
}

// The font dialog lists the families fontconfig knows; OK sets the name,
// size and style on every selected component as one change.
TEST_F(DesignerForm, TheFontDialogSetsTheChosenFontOnEverySelectedComponent) {
  ChooseOnPalette("Standard", "TLabel");
  ClickAt(OnSurface(16, 16));
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 64));
  ClickAt(OnSurface(18, 18), TShiftState{ssShift});
  ASSERT_EQ(designer_->Selection().size(), 2u);
  window_->InspectorView()->Reveal("Font");
  const std::size_t steps = designer_->UndoCount();
  const TFontChoice before{ControlNamed("Label1")->Font()->Name(), ControlNamed("Label1")->Font()->Size(), {}};

  InputQueue().PostScript("text DejaVu Serif\nitem StyleGroup Bold Italic\nclick UnderlineBox\nclick SizeEdit\n"
                          "key Ctrl+A\nkey Backspace\ntext 14\nclick OkButton");
  ClickAt(Centre(window_->InspectorDropButtonRect("Font")));
  EXPECT_TRUE(InputQueue().Empty());
  EXPECT_TRUE(window_->Message().empty()) << window_->Message();
  for (const char* name : {"Label1", "Button1"}) {
    TFont* font = ControlNamed(name)->Font();
    EXPECT_EQ(font->Name(), "DejaVu Serif") << name;
    EXPECT_EQ(font->Size(), 14) << name;
    EXPECT_EQ(font->Style(), (TFontStyles{fsBold, fsItalic, fsUnderline})) << name;
  }
  EXPECT_EQ(designer_->UndoCount(), steps + 1);
  Key('Z', TShiftState{ssCtrl});
  EXPECT_EQ(ControlNamed("Button1")->Font()->Name(), before.Name);
  EXPECT_EQ(ControlNamed("Button1")->Font()->Size(), before.Size);
  EXPECT_EQ(ControlNamed("Button1")->Font()->Style(), TFontStyles{});
}

TEST_F(DesignerForm, TheFontDialogListsTheInstalledFamiliesAndShowsTheSample) {
  Owned<TDesignerFontDialog> dialog(Construct<TDesignerFontDialog>(nullptr));
  const std::vector<std::string> families = FontFamilies();
  ASSERT_NE(std::find(families.begin(), families.end(), "DejaVu Sans"), families.end());
  EXPECT_EQ(dialog->FamilyList->Items()->Count(), int(families.size()));
  dialog->SetChoice(TFontChoice{"MS Sans Serif", 8, {}});
  EXPECT_EQ(dialog->FamilyList->ItemIndex(), -1) << "a family not installed is kept as typed";
  dialog->FamilyEdit->SetText("DejaVu Sans");
  EXPECT_EQ(dialog->FamilyList->Items()->Strings(dialog->FamilyList->ItemIndex()), "DejaVu Sans");
  dialog->StyleGroup->SetItemIndex(2);
  dialog->SizeEdit->SetText("20");
  EXPECT_EQ(dialog->SizeList->Items()->Strings(dialog->SizeList->ItemIndex()), "20");
  EXPECT_EQ(dialog->Sample->Font()->Name(), "DejaVu Sans");
  EXPECT_EQ(dialog->Sample->Font()->Size(), 20);
  EXPECT_EQ(dialog->Sample->Font()->Style(), TFontStyles{fsBold});
  dialog->SizeEdit->SetText("big");
  EXPECT_EQ(dialog->Sample->Font()->Size(), 20) << "a size that is no number keeps the last";

  // A click on a list's first row names it in the box above (a family not installed scrolls no list).
  InputQueue().PostScript("click FamilyList 20 10\nclick SizeList 20 10\nclick OkButton");
  const std::optional<TFontChoice> chosen = ChooseFont(TFontChoice{"MS Sans Serif", 30, {fsItalic}});
  EXPECT_TRUE(InputQueue().Empty());
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->Name, families.front());
  EXPECT_EQ(chosen->Size, 8);
  EXPECT_EQ(chosen->Style, TFontStyles{fsItalic});
}

// A set unfolds into one True/False row per member; a member chosen from
// its list goes in or out of each selected component's set, the others
// keeping their own members.
TEST_F(DesignerForm, ASetMemberIsToggledFromItsOwnRow) {
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 16));
  EditRow("Anchors", "[akLeft,akTop,akRight]");
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 64));
  ClickAt(OnSurface(20, 20), TShiftState{ssShift});
  window_->InspectorView()->Reveal("Anchors");
  EXPECT_EQ(window_->InspectorRowRect("Anchors.akBottom").Bottom, 0) << "folded at first";
  const TRect anchors = window_->InspectorRowRect("Anchors");
  ClickAt(TPoint{anchors.Left + 6, Centre(anchors).Y});
  ASSERT_GT(window_->InspectorRowRect("Anchors.akBottom").Bottom, 0);
  EXPECT_EQ(window_->Inspector().Row("Anchors.akLeft")->Value, "True");
  EXPECT_EQ(window_->Inspector().Row("Anchors.akRight")->Value, "") << "the two differ";
  const std::size_t steps = designer_->UndoCount();

  ClickAt(Centre(window_->InspectorDropButtonRect("Anchors.akBottom")));
  ASSERT_TRUE(window_->ListDropped());
  EXPECT_EQ(List()->ItemCount(), 2);
  ClickInList("True");
  EXPECT_EQ(ControlNamed("Button1")->Anchors(), (TAnchors{akLeft, akTop, akRight, akBottom}));
  EXPECT_EQ(ControlNamed("Button2")->Anchors(), (TAnchors{akLeft, akTop, akBottom}));
  EXPECT_EQ(designer_->UndoCount(), steps + 1);

  // Typed into its row, as any value.
  EditRow("Anchors.akLeft", "False");
  EXPECT_EQ(ControlNamed("Button2")->Anchors(), (TAnchors{akTop, akBottom}));
  EditRow("Anchors.akTop", "maybe");
  EXPECT_EQ(window_->Message(), "'maybe' is not a valid value for Anchors.akTop");
  EXPECT_EQ(ControlNamed("Button2")->Anchors(), (TAnchors{akTop, akBottom}));
  Key('Z', TShiftState{ssCtrl});
  Key('Z', TShiftState{ssCtrl});
  EXPECT_EQ(ControlNamed("Button1")->Anchors(), (TAnchors{akLeft, akTop, akRight}));
}

// The divider between names and values follows the mouse, and so do the
// values and the editor.
TEST_F(DesignerForm, TheDividerMovesWithTheMouse) {
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 16));
  TInspectorView* view = window_->InspectorView();
  const int before = view->NameWidth();
  const TRect caption = window_->InspectorRowRect("Caption");
  const TPoint divider{caption.Left + before, Centre(caption).Y};
  DragFromTo(divider, TPoint{divider.X + 40, divider.Y + 30});
  EXPECT_EQ(view->NameWidth(), before + 40);
  EXPECT_FALSE(window_->Inspector().Editing()) << "moving the divider edits no row";
  ClickAt(Centre(window_->InspectorRowRect("Caption")));
  EXPECT_EQ(view->Editor()->Left(), before + 40 + 3);
  Key(VK_ESCAPE);
  DragFromTo(TPoint{divider.X + 40, divider.Y}, TPoint{caption.Left - 100, divider.Y});
  EXPECT_EQ(view->NameWidth(), 40) << "a name keeps some room";
  EXPECT_TRUE(ShowsThePicture());
}

// A list longer than the pop-up scrolls: its bar, the wheel and the keys.
TEST_F(DesignerForm, ALongListScrollsInItsPopUp) {
  ChooseOnPalette("Standard", "TButton");
  ClickAt(OnSurface(16, 16));
  window_->InspectorView()->Reveal("Cursor");
  ClickAt(Centre(window_->InspectorDropButtonRect("Cursor")));
  ASSERT_TRUE(window_->ListDropped());
  TInspectorList* list = List();
  ASSERT_GT(list->ItemCount(), TInspectorList::MostRows);
  ASSERT_TRUE(list->BarShown());
  EXPECT_EQ(list->Height(), TInspectorList::MostRows * TInspectorList::RowHeight + 2);
  const std::string last = list->ItemText(list->ItemCount() - 1);
  EXPECT_EQ(window_->ListItemRect(last).Bottom, 0);

  // The bar's lower arrow steps a row.
  const TRect bar = list->BarRect();
  const TPoint downArrow{Centre(bar).X, bar.Bottom - 4};
  SendToList(TMessageKind::MouseDown, downArrow);
  SendToList(TMessageKind::MouseUp, downArrow);
  EXPECT_EQ(list->TopIndex(), 1);
  EXPECT_TRUE(window_->ListDropped()) << "the bar chooses nothing";
  SendToList(TMessageKind::MouseWheel, TPoint{4, 4}, -120 * 100);
  EXPECT_EQ(list->TopIndex(), list->ItemCount() - TInspectorList::MostRows);
  EXPECT_GT(window_->ListItemRect(last).Bottom, 0);

  // Home and the arrows highlight (scrolled back into view), Enter chooses.
  Key(VK_HOME);
  EXPECT_EQ(list->TopIndex(), 0);
  Key(VK_DOWN);
  Key(VK_DOWN);
  const std::string third = list->ItemText(2);
  Key(VK_RETURN);
  EXPECT_FALSE(window_->ListDropped());
  EXPECT_EQ(window_->Inspector().Row("Cursor")->Value, third);

  // Escape closes it, choosing nothing.
  ClickAt(Centre(window_->InspectorDropButtonRect("Cursor")));
  Key(VK_END);
  Key(VK_ESCAPE);
  EXPECT_FALSE(window_->ListDropped());
  EXPECT_EQ(window_->Inspector().Row("Cursor")->Value, third);
}

// After an input adds a handler, the status bar names the file and line of
// its body as saving would write it, in a Pascal unit and in a C++ source,
// until another change.
TEST_F(DesignerForm, TheStatusBarNamesTheLineOfANewHandlersBody) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kalbrin-place-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const struct TRemoved {
    std::filesystem::path Path;
    ~TRemoved() { std::filesystem::remove_all(Path); }
  } dir{pattern};
  WriteFile(dir.Path / "Unit1.pas", ReadFixture("Unit1.pas"));
  WriteFile(dir.Path / "Unit1.h", "class TBox1 : public TBox {\n};\n");
  WriteFile(dir.Path / "Unit1.cpp", "#include \"Unit1.h\"\n");
  WriteFile(dir.Path / "Unit1.dfm", ReadFixture("Unit1.dfm"));
  const struct {
    const char* Unit;
    int Top;
    const char* Place;
  } cases[] = {
      {"Unit1.pas", 16, "Unit1.pas(36)"},  // the empty line between begin and end
      {"Unit1.h", 64, "Unit1.cpp(5)"},     // after Button1Click's: the body's braces
  };
  auto status = [&] { return window_->StatusBar()->Panels()->Items(0)->Text(); };
  for (const auto& c : cases) {
    const TDesignModule module(dir.Path / c.Unit, false);
    window_->LocateHandler = [&](const TFormDesigner& d, const std::string& handler) {
      return module.HandlerPlace(d.UnitDesign(), handler);
    };
    ChooseOnPalette("Standard", "TButton");
    ClickAt(OnSurface(16, c.Top));
    EXPECT_EQ(status(), "Unit1.pas") << c.Unit;
    DoubleClickAt(OnSurface(20, c.Top + 4));
    EXPECT_EQ(status(), c.Place) << c.Unit;
    EditRow("Left", "24");
    EXPECT_EQ(status(), "Unit1.pas") << c.Unit;
  }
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

// An inline frame's components are the frame's own, named within it: the
// tree lists them under the frame, and a click selects that one, not the
// root's of the same name.
TEST_F(DesignerForm, TheObjectTreeListsAnInlineFramesComponents) {
  const TUnitDeclaration unit{"TBox1", "TBox", {{"Button1", "TButton"}, {"Frame21", "TFrame2"}}, {}, "Unit1"};
  const std::string frame =
      "object Frame2: TFrame2\n  Width = 160\n  Height = 96\n"
      "  object Panel1: TPanel\n    Left = 8\n    Top = 8\n    Width = 120\n    Height = 64\n"
      "    object Button1: TButton\n      Left = 8\n      Top = 8\n    end\n  end\nend\n";
  designer_ = std::make_unique<TFormDesigner>(
      TBox::StaticClass(), TWinControlCustomModule::StaticClass(), unit,
      "object Box1: TBox1\n  Width = 400\n  Height = 300\n"
      "  object Button1: TButton\n    Left = 200\n    Top = 200\n  end\n"
      "  inline Frame21: TFrame2\n    Left = 16\n    Top = 16\n  end\nend\n",
      TAncestry{}, [frame](const std::string& className) {
        return className == "TFrame2" ? TAncestry{"TFrame", {frame}, ""} : TAncestry{};
      });
  OpenWindow();
  TObjectTree* tree = window_->Tree();
  TTreeNode* frameNode = tree->NodeOf("Frame21");
  ASSERT_NE(frameNode, nullptr);
  ASSERT_EQ(frameNode->Count(), 1);
  TTreeNode* panelNode = frameNode->Item(0);
  EXPECT_EQ(panelNode->Text(), "Panel1: TPanel");
  ASSERT_EQ(panelNode->Count(), 1);
  auto* frameButton = Find("Frame21")->FindComponent("Button1");
  ASSERT_NE(frameButton, nullptr);

  ClickAt(Centre(window_->TreeNodeRect("Panel1")));
  EXPECT_EQ(designer_->Selection(), std::vector<TComponent*>{Find("Frame21")->FindComponent("Panel1")});
  tree->SetSelected(panelNode->Item(0));
  EXPECT_EQ(designer_->Selection(), std::vector<TComponent*>{frameButton});
  ClickAt(Centre(window_->TreeNodeRect("Button1")));
  EXPECT_EQ(designer_->Selection(), std::vector<TComponent*>{Find("Button1")}) << "the root's own";

  ClickAt(OnSurface(36, 36));  // the frame's button, on the surface
  ASSERT_EQ(designer_->Selection(), std::vector<TComponent*>{frameButton});
  EXPECT_EQ(tree->Selected(), panelNode->Item(0));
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

// ---------------------------------------------------------------------------
// The menus and the dialogs they open

class DesignerMenus : public DesignerForm {
 protected:
  // Runs script lines on the window; a refusal fails with the script's message.
  void Run(const std::string& script) { RunDesignScript(ParseDesignScript(script), *window_); }
  TMenuItem* Item(const std::string& name) const { return static_cast<TMenuItem*>(Form()->FindComponent(name)); }
  // The root's children in z-order, as the layout writes them.
  std::vector<std::string> ChildOrder() const {
    std::vector<std::string> names;
    auto* root = static_cast<TWinControl*>(designer_->Root());
    for (int i = 0; i < root->ControlCount(); ++i) names.push_back(root->Controls(i)->Name());
    return names;
  }
  void DropButtons(int count) {
    for (int i = 0; i < count; ++i) {
      ChooseOnPalette("Standard", "TButton");
      ClickAt(OnSurface(16 + 24 * i, 16 + 40 * i));
    }
  }
};

// The bar's menus show their short cuts, and an item is enabled as it
// applies; while an inspector row is edited, the editing keys (Delete,
// Ctrl+Z, ...) are the editor's, not the design's.
TEST_F(DesignerMenus, ItemsApplyAsTheDesignAllowsAndLeaveTheEditorItsKeys) {
  EXPECT_EQ(ShortCutToText(Item("SaveItem")->ShortCut()), "Ctrl+S");
  EXPECT_EQ(ShortCutToText(Item("UndoItem")->ShortCut()), "Ctrl+Z");
  EXPECT_FALSE(Item("UndoItem")->Enabled());
  EXPECT_FALSE(Item("DeleteItem")->Enabled()) << "the root cannot be deleted";
  EXPECT_FALSE(Item("PasteItem")->Enabled());
  EXPECT_THROW(Run("menu Edit|Undo"), EDesignScriptError);
  DropButtons(1);
  EXPECT_TRUE(Item("UndoItem")->Enabled());
  EXPECT_TRUE(Item("DeleteItem")->Enabled());

  ClickAt(Centre(window_->InspectorRowRect("Caption")));
  ASSERT_TRUE(window_->Inspector().Editing());
  EXPECT_FALSE(Item("DeleteItem")->Enabled());
  Key(VK_DELETE);
  EXPECT_NE(Find("Button1"), nullptr) << "Delete in the editor deleted the button";
  Key(VK_RETURN);
  EXPECT_EQ(ControlNamed("Button1")->Caption(), "") << "Delete rubbed out the selected text";

  Run("menu Edit|Copy\nmenu Edit|Paste");
  EXPECT_NE(Find("Button2"), nullptr);
  Run("menu Edit|Select All");
  EXPECT_EQ(SelectedNames(), (std::vector<std::string>{"Button1", "Button2"}));
  Run("menu edit|delete");
  EXPECT_EQ(ChildOrder(), std::vector<std::string>{});
  Run("menu Edit|Undo\nmenu Edit|Undo");
  EXPECT_EQ(ChildOrder(), std::vector<std::string>{"Button1"});
  Key('S', TShiftState{ssCtrl});
  EXPECT_EQ(saved_.size(), 1u) << "Ctrl+S is the Save item's";
}

TEST_F(DesignerMenus, TheViewMenuShowsAndHidesThePanes) {
  TControl* side = window_->Tree()->Parent();
  Run("menu View|Object Tree");
  EXPECT_FALSE(window_->Tree()->Visible());
  EXPECT_FALSE(Item("ObjectTreeItem")->Checked());
  EXPECT_TRUE(Item("InspectorItem")->Checked());
  EXPECT_GT(window_->InspectorView()->Height(), window_->Tree()->Height()) << "the inspector takes the tree's room";
  Run("menu View|Inspector");
  EXPECT_FALSE(side->Visible()) << "nothing left to show on the side";
  EXPECT_EQ(window_->InspectorRowRect("Caption").Bottom, 0);
  Key(VK_F10 + 1);  // F11
  EXPECT_TRUE(side->Visible());
  EXPECT_TRUE(window_->InspectorView()->Visible());
  EXPECT_TRUE(ShowsThePicture());
}

// Bring to Front and Send to Back change the order among siblings, which
// is the layout's order; each is one step of undo.
TEST_F(DesignerMenus, ZOrderIsTheLayoutsOrderAndUndoable) {
  DropButtons(3);
  // Undone and redone, the buttons are in the text the designer edits, as
  // in a layout read from a file.
  Run("undo\nredo\nselect Button1\nmenu Component|Bring to Front");
  EXPECT_EQ(ChildOrder(), (std::vector<std::string>{"Button2", "Button3", "Button1"}));
  const std::string layout = designer_->LayoutText();
  EXPECT_LT(layout.find("Button3: TButton"), layout.find("Button1: TButton")) << layout;
  Run("select Button3\nmenu Component|Send to Back");
  EXPECT_EQ(ChildOrder(), (std::vector<std::string>{"Button3", "Button2", "Button1"}));
  Run("undo");
  EXPECT_EQ(ChildOrder(), (std::vector<std::string>{"Button2", "Button3", "Button1"}));
  Run("undo");
  EXPECT_EQ(ChildOrder(), (std::vector<std::string>{"Button1", "Button2", "Button3"}));
  Run("select Box1");
  EXPECT_FALSE(Item("BringtoFrontItem")->Enabled());
}

// A right click opens the surface's context menu on what it hits, which
// it selects first when it is not selected.
TEST_F(DesignerMenus, TheContextMenuActsOnWhatTheRightClickHits) {
  DropButtons(2);
  Run("rightclick 20 20");
  ASSERT_FALSE(OpenPopups().empty());
  EXPECT_EQ(OpenPopups().back()->Name(), "SurfaceMenu");
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Button1"});
  Run("choose Delete");
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(ChildOrder(), std::vector<std::string>{"Button2"});
  EXPECT_THROW(Run("rightclick 50 60\nchoose Paste"), EDesignScriptError) << "nothing was copied";
  EXPECT_TRUE(OpenPopups().empty()) << "a refused choice leaves no menu open";
}

// The dialogs are answered through the input queue, as a script's lines
// after the menu line answer them; each answer is one step of undo.
TEST_F(DesignerMenus, TheAlignAndSizeDialogsAreAnsweredAndUndoable) {
  DropButtons(2);
  Run("select Button1\nShift+at 44 60");
  Run("menu Component|Align...\nitem HorizontalGroup Left sides\nitem VerticalGroup Centers\nkey Enter");
  EXPECT_EQ(ControlNamed("Button2")->Left(), 16);
  EXPECT_EQ(ControlNamed("Button2")->Top(), 16);
  Run("undo");
  EXPECT_EQ(ControlNamed("Button2")->Left(), 40) << "both axes are one step";
  EXPECT_EQ(ControlNamed("Button2")->Top(), 56);
  Run("menu Component|Align\nitem HorizontalGroup Center in window\nkey Escape");
  EXPECT_EQ(ControlNamed("Button2")->Left(), 40) << "Cancel aligns nothing";

  Run("select Button2\nset Width 120\nselect Button1\nShift+at 44 60");
  Run("menu Component|Size\nitem WidthGroup Shrink to smallest\nitem HeightGroup Height:\nclick HeightEdit\n"
      "text 40\nkey Enter");
  EXPECT_EQ(ControlNamed("Button2")->Width(), 75);
  EXPECT_EQ(ControlNamed("Button1")->Height(), 40);
  EXPECT_EQ(ControlNamed("Button2")->Height(), 40);
  try {
    Run("menu Component|Size\nclick WidthEdit\ntext wide\nkey Enter");  // typing chooses the size typed
    ADD_FAILURE() << "a width that is no number";
  } catch (const EDesignScriptError& e) {
    EXPECT_EQ(e.Message(), "line 4: 'wide' is not a width") << "the dialog's line that was refused";
  }
  EXPECT_EQ(ControlNamed("Button2")->Width(), 75);
}

TEST_F(DesignerMenus, TheOrderDialogsMoveNamesUpAndDown) {
  DropButtons(3);
  Run("menu Component|Tab Order\nitem Items Button3\nclick UpButton\nclick UpButton\nkey Enter");
  auto tabOrder = [&](const char* name) { return static_cast<TWinControl*>(ControlNamed(name))->TabOrder(); };
  EXPECT_EQ(tabOrder("Button3"), 0);
  EXPECT_EQ(tabOrder("Button1"), 1);
  Run("undo");
  EXPECT_EQ(tabOrder("Button3"), 2);

  ChooseOnPalette("System", "TTimer");
  ClickAt(OnSurface(200, 150));
  ChooseOnPalette("System", "TTimer");
  ClickAt(OnSurface(240, 150));
  Run("undo\nredo\nmenu Component|Creation Order\nitem Items Timer2\nclick UpButton\nkey Enter");
  EXPECT_EQ(CreationOrderNames(*designer_), (std::vector<std::string>{"Timer2", "Timer1"}));
  const std::string layout = designer_->LayoutText();
  EXPECT_LT(layout.find("Timer2: TTimer"), layout.find("Timer1: TTimer")) << layout;
  Run("undo");
  EXPECT_EQ(CreationOrderNames(*designer_), (std::vector<std::string>{"Timer1", "Timer2"}));
}

// View as Text: the text typed over the layout (Enter breaks the lines)
// becomes the design, as one step of undo; text that cannot be read keeps
// the dialog open saying why and where.
TEST_F(DesignerMenus, TheLayoutEditedAsTextIsAppliedOrRefusedWithItsLine) {
  DropButtons(1);
  const std::string typed = "text object Box1: TBox1\nkey Enter\ntext   Width = 300\nkey Enter\ntext   Height = 200\n"
                            "key Enter\ntext end\n";
  Run("menu View|As Text\n" + typed + "click OkButton");
  EXPECT_EQ(Find("Button1"), nullptr);
  EXPECT_EQ(static_cast<TControl*>(designer_->Root())->Width(), 300);
  EXPECT_EQ(designer_->LayoutText(), "object Box1: TBox1\n  Width = 300\n  Height = 200\nend");
  Run("undo");
  EXPECT_NE(Find("Button1"), nullptr);

  const std::string before = designer_->LayoutText();
  try {
    Run("rightclick 20 20\nchoose View as Text\ntext object Box1: TBox1\nkey Enter\ntext   Width = \nkey Enter\n"
        "text end\nclick OkButton");
    ADD_FAILURE() << "a value left out";
  } catch (const EDesignScriptError& e) {
    EXPECT_NE(e.Message().find("line 3"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(designer_->LayoutText(), before);
  EXPECT_THROW(Run("menu View|As Text\ntext object Other: TBox1\nkey Enter\ntext end\nclick OkButton"),
               EDesignScriptError);
  EXPECT_EQ(designer_->LayoutText(), before) << "the root is the module's";
  EXPECT_EQ(designer_->UndoCount(), 1u);
}

}  // namespace
