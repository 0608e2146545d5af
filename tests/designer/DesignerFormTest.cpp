// The designer's window as a form of the platform, headless: window
// messages (as the window system reports them) reach the palette, the
// surface, the inspector and the keys; a repaint covers what changed and
// shows the designer's own picture; Ctrl+S saves; closing with unsaved
// changes asks, and the question answers Enter, Escape and its buttons.
#include <gtest/gtest.h>

#include "DesignerForm.h"
#include "Messages.h"
#include "StdCtrls.h"
#include "Support.h"

namespace {

TPoint Centre(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

class DesignerForm : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    window_ = std::make_unique<TDesignerWindow>(*designer_, Palette(), [this](const TFormDesigner& d) {
      saved_.push_back(d.LayoutText());
    });
    form_ = TDesignerForm::Make(*window_, "Unit1.pas - Designer", "Unit1.pas", [this](const std::string& name) {
      asked_.push_back(name);
      return answer_;
    });
    form_->Show();
    surface_ = std::make_unique<TWindowSurface>(form_.get());
    surface_->Repaint();
  }
  void TearDown() override {
    ReleaseMouseCapture();
    surface_.reset();
    form_.reset();
    window_.reset();
  }

  void Send(TMessageKind kind, TPoint p, TShiftState shift = {}) {
    TWindowMessage m;
    m.Kind = kind;
    m.Point = p;
    m.Shift = shift;
    DispatchMessage(form_.get(), m);
  }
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
    DispatchMessage(form_.get(), m);
    m.Kind = TMessageKind::KeyUp;
    DispatchMessage(form_.get(), m);
  }
  void Chars(const std::string& text) {
    TWindowMessage m;
    m.Kind = TMessageKind::Char;
    m.Text = text;
    DispatchMessage(form_.get(), m);
  }
  void Close() {
    TWindowMessage m;
    m.Kind = TMessageKind::Close;
    DispatchMessage(form_.get(), m);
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
  void EditRow(const std::string& row, const std::string& text) {
    ClickAt(Centre(window_->InspectorRowRect(row)));
    Chars(text);
    Key(VK_RETURN);
  }

  // Whether the window shows the designer's picture (and the work space beyond it).
  ::testing::AssertionResult ShowsThePicture() {
    TBitmap shown, expected;
    surface_->CopyShown(shown);
    window_->Paint(expected);
    for (int y = 0; y < shown.Height(); ++y)
      for (int x = 0; x < shown.Width(); ++x) {
        const bool inside = x < expected.Width() && y < expected.Height();
        const TColor want = inside ? expected.Canvas()->Pixels(x, y) : shown.Canvas()->Pixels(0, shown.Height() - 1);
        if (shown.Canvas()->Pixels(x, y) != want)
          return ::testing::AssertionFailure() << "the window differs from the picture at " << x << "," << y;
      }
    return ::testing::AssertionSuccess();
  }

  std::unique_ptr<TDesignerWindow> window_;
  Owned<TDesignerForm> form_;
  std::unique_ptr<TWindowSurface> surface_;
  std::vector<std::string> saved_, asked_;
  TCloseAnswer answer_ = TCloseAnswer::Stay;
};

TEST_F(DesignerForm, APaletteClickAndASurfaceClickDropAndTheRepaintCoversWhatChanged) {
  const std::int64_t whole = std::int64_t(form_->ClientWidth()) * form_->ClientHeight();
  EXPECT_EQ(surface_->LastPaintedPixels(), std::int64_t(form_->Width()) * form_->Height());
  EXPECT_EQ(form_->ClientHeight(), 600) << "the window fits a small screen";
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
  DispatchMessage(form_.get(), wheel);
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
  ASSERT_TRUE(window_->ComponentListDropped());
  EXPECT_EQ(window_->InspectorRowRect("Name").Bottom, 0) << "the list covers the rows";
  for (const char* name : {"Box1", "Button1", "Timer1"}) EXPECT_GT(window_->ComponentListRect(name).Bottom, 0) << name;
  surface_->Repaint();
  EXPECT_GT(surface_->LastPaintedPixels(), 0);
  EXPECT_TRUE(ShowsThePicture());

  ClickAt(Centre(window_->ComponentListRect("Button1")));
  EXPECT_FALSE(window_->ComponentListDropped());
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
  EXPECT_FALSE(window_->ComponentListDropped());
  ClickAt(Centre(window_->ComponentChooserRect()));
  ClickAt(OnSurface(200, 150));
  EXPECT_FALSE(window_->ComponentListDropped());
  EXPECT_EQ(SelectedNames(), std::vector<std::string>{"Button1"});

  // A row being edited is taken before the list drops.
  ClickAt(Centre(window_->InspectorRowRect("Caption")));
  Chars("Go");
  ClickAt(Centre(window_->ComponentChooserRect()));
  EXPECT_EQ(ControlNamed("Button1")->Caption(), "Go");
  EXPECT_TRUE(window_->ComponentListDropped());
}

TEST_F(DesignerForm, TheWindowFollowsTheDesignRootsSize) {
  const int width = form_->ClientWidth();
  EditRow("Height", "700");
  EXPECT_EQ(form_->ClientHeight(), window_->SurfaceBottom());
  EXPECT_GT(form_->ClientHeight(), 700);
  EXPECT_EQ(form_->ClientWidth(), width);
  surface_->Repaint();
  EXPECT_TRUE(ShowsThePicture());

  TWindowMessage wheel;
  wheel.Kind = TMessageKind::MouseWheel;
  wheel.Point = Centre(window_->InspectorRowRect("Align"));
  wheel.WheelDelta = -120 * 30;
  DispatchMessage(form_.get(), wheel);
  EditRow("Width", "900");
  EXPECT_EQ(DynCast<TControl>(designer_->Root())->Width(), 900);
  EXPECT_EQ(form_->ClientWidth(), window_->WidestPicture());
  EXPECT_GT(form_->ClientWidth(), 900);
  surface_->Repaint();
  EXPECT_TRUE(ShowsThePicture()) << "nothing of the picture is cut off";

  // Smaller again: as small as it was, and never below what fits a small screen.
  Key('Z', TShiftState{ssCtrl});
  Key('Z', TShiftState{ssCtrl});
  EXPECT_EQ(form_->ClientWidth(), width);
  EXPECT_EQ(form_->ClientHeight(), 600);
  surface_->Repaint();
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
    EXPECT_EQ(form_->Visible(), !c.Closed) << trace;
    EXPECT_TRUE(form_->View()->Enabled()) << trace;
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

}  // namespace
