// Window messages as a window system reports them, and the message loop's
// waiting and timers, against the platform's own entry points.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "Messages.h"
#include "Pixels.h"
#include "StdCtrls.h"

namespace {

using Log = std::vector<std::string>;

struct Probe : TObject {
  Log log;
  std::string NameOf(TObject* sender) { return static_cast<TComponent*>(sender)->Name(); }
  void Clicked(TObject* s) { log.push_back("click " + NameOf(s)); }
  void Down(TObject* s, TMouseButton, TShiftState shift, int x, int y) {
    log.push_back(Format("down %s %d,%d%s", {NameOf(s), x, y, std::string(shift.Contains(ssDouble) ? " double" : "")}));
  }
  void Moved(TObject* s, TShiftState, int x, int y) { log.push_back(Format("move %s %d,%d", {NameOf(s), x, y})); }
  void Up(TObject* s, TMouseButton, TShiftState, int x, int y) { log.push_back(Format("up %s %d,%d", {NameOf(s), x, y})); }
  void KeyDown(TObject* s, Word& key, TShiftState shift) {
    log.push_back(Format("keydown %s %d%s", {NameOf(s), int(key), std::string(shift.Contains(ssShift) ? " shift" : "")}));
  }
  void KeyUp(TObject* s, Word& key, TShiftState) { log.push_back(Format("keyup %s %d", {NameOf(s), int(key)})); }
  void Wheel(TObject* s, TShiftState, int delta, TPoint, bool& handled) {
    log.push_back(Format("wheel %s %d", {NameOf(s), delta}));
    handled = true;
  }
  void Ticked(TObject* s) { log.push_back("tick " + NameOf(s)); }
};

// A form whose client area starts at the window's origin: a panel holding a
// button and a label, and an edit box beside it.
class WindowMessagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.reset(CreateNew<TForm>(nullptr));
    form->SetName("Form");
    form->SetClientWidth(300);
    form->SetClientHeight(200);
    panel = Add<TPanel>("Panel", form.get(), TRect{10, 10, 160, 110});
    button = Add<TButton>("Button", panel, TRect{20, 20, 100, 45});
    label = Add<TLabel>("Label", panel, TRect{20, 60, 100, 75});
    edit = Add<TEdit>("Edit", form.get(), TRect{170, 10, 290, 31});
    other = Add<TEdit>("Other", form.get(), TRect{170, 40, 290, 61});
    for (TControl* c : {static_cast<TControl*>(button), static_cast<TControl*>(label), static_cast<TControl*>(edit)}) {
      c->OnMouseDown = MakeEvent<TMouseEvent, &Probe::Down>(&probe);
      c->OnMouseMove = MakeEvent<TMouseMoveEvent, &Probe::Moved>(&probe);
      c->OnMouseUp = MakeEvent<TMouseEvent, &Probe::Up>(&probe);
    }
    button->OnClick = MakeEvent<TNotifyEvent, &Probe::Clicked>(&probe);
    edit->OnKeyDown = MakeEvent<TKeyEvent, &Probe::KeyDown>(&probe);
    edit->OnKeyUp = MakeEvent<TKeyEvent, &Probe::KeyUp>(&probe);
    form->Show();
  }
  void TearDown() override { ReleaseMouseCapture(); }

  template <class T>
  T* Add(const char* name, TWinControl* parent, TRect r) {
    T* c = Construct<T>(form.get());
    c->SetName(name);
    c->SetParent(parent);
    c->SetBoundsRect(r);
    return c;
  }

  void Send(TMessageKind kind, TPoint p = {}, bool doubleClick = false) {
    TWindowMessage m;
    m.Kind = kind;
    m.Point = p;
    m.DoubleClick = doubleClick;
    DispatchMessage(form.get(), m);
  }
  void Key(TMessageKind kind, Word key, TShiftState shift = {}) {
    TWindowMessage m;
    m.Kind = kind;
    m.Key = key;
    m.Shift = shift;
    DispatchMessage(form.get(), m);
  }
  void Chars(const std::string& text) {
    TWindowMessage m;
    m.Kind = TMessageKind::Char;
    m.Text = text;
    DispatchMessage(form.get(), m);
  }

  Probe probe;
  Owned<TForm> form;
  TPanel* panel = nullptr;
  TButton* button = nullptr;
  TLabel* label = nullptr;
  TEdit* edit = nullptr;
  TEdit* other = nullptr;
};

// The panel's client area starts at (10, 10): the button at (30, 30) of the window.
TEST_F(WindowMessagesTest, HitTestingFindsTheInnermostControlGraphicOnesIncluded) {
  TPoint p;
  EXPECT_EQ(ControlAtWindowPoint(form.get(), TPoint{35, 32}, p), button);
  EXPECT_EQ(p, (TPoint{5, 2}));
  EXPECT_EQ(ControlAtWindowPoint(form.get(), TPoint{31, 71}, p), label);
  EXPECT_EQ(p, (TPoint{1, 1}));
  EXPECT_EQ(ControlAtWindowPoint(form.get(), TPoint{15, 15}, p), panel);
  EXPECT_EQ(ControlAtWindowPoint(form.get(), TPoint{295, 195}, p), form.get());
  EXPECT_EQ(ClientToWindow(button, TPoint{5, 2}, form.get()), (TPoint{35, 32}));
  label->SetVisible(false);
  EXPECT_EQ(ControlAtWindowPoint(form.get(), TPoint{31, 71}, p), panel);
}

TEST_F(WindowMessagesTest, ThePressedControlHasTheMouseUntilTheButtonIsUp) {
  Send(TMessageKind::MouseDown, {35, 32});
  EXPECT_EQ(MouseCapture(), button);
  Send(TMessageKind::MouseMove, {200, 150});  // far off, still the button's
  Send(TMessageKind::MouseUp, {200, 150});    // released off it: no click
  EXPECT_EQ(MouseCapture(), nullptr);
  Send(TMessageKind::MouseMove, {175, 15});  // now the edit's
  EXPECT_EQ(probe.log, (Log{"down Button 5,2", "move Button 170,120", "up Button 170,120", "move Edit 5,5"}));

  probe.log.clear();
  Send(TMessageKind::MouseDown, {35, 32});
  Send(TMessageKind::MouseUp, {36, 33});
  EXPECT_EQ(probe.log, (Log{"down Button 5,2", "click Button", "up Button 6,3"}));
}

TEST_F(WindowMessagesTest, AFreedControlLosesTheCapture) {
  Send(TMessageKind::MouseDown, {35, 32});
  button->Free();
  button = nullptr;
  EXPECT_EQ(MouseCapture(), nullptr);
  Send(TMessageKind::MouseUp, {35, 32});  // goes nowhere
  EXPECT_EQ(probe.log, Log{"down Button 5,2"});
}

TEST_F(WindowMessagesTest, DisabledControlsTakeNoMouseAndDoubleClicksAreMarked) {
  button->SetEnabled(false);
  Send(TMessageKind::MouseDown, {35, 32});
  Send(TMessageKind::MouseUp, {35, 32});
  EXPECT_TRUE(probe.log.empty());
  Send(TMessageKind::MouseDown, {31, 71});
  Send(TMessageKind::MouseUp, {31, 71});
  Send(TMessageKind::MouseDown, {31, 71}, true);
  EXPECT_EQ(probe.log, (Log{"down Label 1,1", "up Label 1,1", "down Label 1,1 double"}));
}

TEST_F(WindowMessagesTest, AClickFocusesATabStopAndTabMovesOnInTabOrder) {
  Send(TMessageKind::MouseDown, {175, 15});
  Send(TMessageKind::MouseUp, {175, 15});
  EXPECT_EQ(FocusedControl(), edit);
  Key(TMessageKind::KeyDown, VK_TAB);
  EXPECT_EQ(FocusedControl(), other);
  Key(TMessageKind::KeyDown, VK_TAB, TShiftState{ssShift});
  EXPECT_EQ(FocusedControl(), edit);
  Send(TMessageKind::MouseDown, {35, 32});  // a button takes the focus too
  EXPECT_EQ(FocusedControl(), button);
}

TEST_F(WindowMessagesTest, KeysReachTheFocusedControlAndCharactersAreTyped) {
  edit->SetFocus();
  edit->SetText("ab");
  Key(TMessageKind::KeyDown, VK_END, TShiftState{ssShift});
  Key(TMessageKind::KeyUp, VK_END);
  Chars("c\xc3\xa9");  // UTF-8 reaches the box as its bytes
  Chars("\b");
  EXPECT_EQ(probe.log, (Log{"keydown Edit 35 shift", "keyup Edit 35"}));
  EXPECT_EQ(edit->Text(), "abc\xc3");

  button->SetFocus();
  Chars("x");  // a button takes no characters
  EXPECT_EQ(edit->Text(), "abc\xc3");
}

TEST_F(WindowMessagesTest, TheWheelGoesUpFromTheControlUnderThePointer) {
  panel->OnMouseWheel = MakeEvent<TMouseWheelEvent, &Probe::Wheel>(&probe);
  TWindowMessage m;
  m.Kind = TMessageKind::MouseWheel;
  m.Point = TPoint{35, 32};  // over the button, which has no handler
  m.WheelDelta = -120;
  DispatchMessage(form.get(), m);
  EXPECT_EQ(probe.log, Log{"wheel Panel -120"});
}

TEST_F(WindowMessagesTest, TheCloseRequestClosesAFormAndHidesAnyOtherControl) {
  Send(TMessageKind::Close);
  EXPECT_FALSE(form->Visible());
  Owned<TPanel> alone(Construct<TPanel>(nullptr));
  TWindowMessage close;
  close.Kind = TMessageKind::Close;
  DispatchMessage(alone.get(), close);
  EXPECT_FALSE(alone->Visible());
}

// A source with a clock of its own: each wait moves the clock to the
// deadline (or runs the script's next step when there is none).
class TScriptedSource : public TMessageSource {
 public:
  TMessageClock::time_point now{};
  std::vector<std::optional<std::chrono::milliseconds>> waits;  // from the start
  std::function<void()> onWaitForever;
  TMessageClock::time_point Now() const override { return now; }
  void WaitAndHandle(std::optional<TMessageClock::time_point> deadline) override {
    if (!deadline) {
      waits.push_back(std::nullopt);
      onWaitForever();
      return;
    }
    waits.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - TMessageClock::time_point{}));
    now = *deadline;
  }
};

// The slow timer stops both; the loop then waits for input with no bound.
struct TStopper : TObject {
  std::vector<TTimer*> timers;
  Log* log = nullptr;
  void Stop(TObject*) {
    log->push_back("tick Slow");
    for (TTimer* t : timers) t->SetEnabled(false);
  }
};

std::int64_t Area(const TControl* c) { return std::int64_t(c->Width()) * c->Height(); }

// A control moved, sized, hidden, shown or raised repaints where it was and
// where it is, in its parent, and nothing else: the back buffer then holds
// what a fresh picture gives (no old pixels left behind), having painted no
// more than the two rectangles. A focus change repaints both controls.
TEST_F(WindowMessagesTest, AChangedControlRepaintsItsOldAndNewRectangleOnly) {
  edit->SetFocus();
  TWindowSurface surface(form.get());
  surface.Repaint();
  const std::int64_t whole = Area(form.get());
  struct Step {
    const char* What;
    std::function<void()> Do;
    std::int64_t Bound;  // the old and the new rectangle
  };
  const Step steps[] = {
      {"move the button", [&] { button->SetLeft(50); }, 2 * Area(button)},
      {"size the edit box", [&] { edit->SetWidth(60); }, Area(edit)},
      {"hide the label", [&] { label->SetVisible(false); }, Area(label)},
      {"show it again", [&] { label->SetVisible(true); }, Area(label)},
      {"move the label over the button", [&] { label->SetTop(25); }, 2 * Area(label)},
      {"raise the button over it", [&] { button->BringToFront(); }, Area(button)},
      {"move the panel and its children", [&] { panel->SetBounds(5, 100, 140, 90); }, 2 * Area(panel)},
      {"focus the other edit box", [&] { other->SetFocus(); }, Area(edit) + Area(other)},
      {"focus the button", [&] { button->SetFocus(); }, Area(other) + Area(button)},
  };
  for (const Step& step : steps) {
    step.Do();
    surface.Repaint();
    EXPECT_GT(surface.LastPaintedPixels(), 0) << step.What;
    EXPECT_LE(surface.LastPaintedPixels(), step.Bound) << step.What;
    EXPECT_LT(step.Bound, whole) << step.What;
    TBitmap fresh;
    PaintControlTree(form.get(), &fresh);
    EXPECT_TRUE(SamePixels(fresh, surface.BackBuffer())) << "after: " << step.What;
  }
}

// A surface takes what its own form's windows wait for and leaves what
// another form's wait for, whether that is the one window waiting or one
// of several.
TEST_F(WindowMessagesTest, ASurfaceLeavesWhatAnotherFormWaitsFor) {
  Owned<TForm> second(CreateNew<TForm>(nullptr));
  second->SetClientWidth(100);
  second->SetClientHeight(50);
  TEdit* box = Construct<TEdit>(second.get());
  box->SetParent(second.get());
  box->SetBoundsRect(TRect{10, 10, 90, 31});
  second->Show();
  TWindowSurface surface(form.get()), secondSurface(second.get());
  surface.Repaint();
  secondSurface.Repaint();
  struct Case {
    const char* What;
    std::function<void()> Change;
    std::int64_t Own;  // what the first form's surface paints
  };
  const Case cases[] = {
      {"the other form's box alone", [&] { box->SetText("x"); }, 0},
      {"both forms' boxes", [&] {
         box->SetText("y");
         edit->SetText("y");
       }, Area(edit)},
      {"the first form's box, then the other's", [&] {
         edit->SetText("z");
         box->SetText("z");
       }, Area(edit)},
  };
  for (const Case& c : cases) {
    c.Change();
    surface.Repaint();
    EXPECT_EQ(surface.LastPaintedPixels(), c.Own) << c.What;
    secondSurface.Repaint();
    EXPECT_EQ(secondSurface.LastPaintedPixels(), Area(box)) << c.What;
    TBitmap fresh;
    PaintControlTree(second.get(), &fresh);
    EXPECT_TRUE(SamePixels(fresh, secondSurface.BackBuffer())) << c.What;
  }
}

// Typing repaints the edit box from where its text changed on, so a
// character typed at the end repaints less than the box; the back buffer
// then holds what a fresh picture gives, in a slanted face whose glyphs
// reach left of their origins and with a password character too.
TEST_F(WindowMessagesTest, TypingRepaintsTheEditBoxFromTheChangeOn) {
  struct Look {
    const char* What;
    std::function<void()> Set;
  };
  const Look looks[] = {
      {"plain", [] {}},
      {"italic", [&] {
         edit->Font()->SetStyle(TFontStyles{fsItalic});
         edit->Font()->SetHeight(-17);
       }},
      {"password", [&] { edit->SetPasswordChar('*'); }},
  };
  edit->SetFocus();
  for (const Look& look : looks) {
    SCOPED_TRACE(look.What);
    look.Set();
    edit->SetText("fWj");
    TWindowSurface surface(form.get());
    surface.Repaint();
    auto step = [&](const char* what, const std::function<void()>& action) {
      action();
      surface.Repaint();
      TBitmap fresh;
      PaintControlTree(form.get(), &fresh);
      EXPECT_TRUE(SamePixels(fresh, surface.BackBuffer())) << "after: " << what;
    };
    step("the caret to the end", [&] { edit->SetSelStart(3); });
    for (const char* typed : {"j", "f", "y"}) {
      step(typed, [&] { Chars(typed); });
      EXPECT_LT(surface.LastPaintedPixels(), Area(edit)) << typed;
    }
    step("the caret after the first character", [&] { edit->SetSelStart(1); });
    step("a character typed there", [&] { Chars("j"); });
    step("a selection", [&] {
      edit->SetSelStart(2);
      edit->SetSelLength(3);
    });
    step("typed over", [&] { Chars("W"); });
    step("backspace", [&] { Chars("\b"); });
    EXPECT_EQ(edit->Text(), "fjfy");
  }
}

TEST_F(WindowMessagesTest, TheLoopWaitsForTheNextTimerAndForInputWhenNoneRuns) {
  TTimer* fast = Construct<TTimer>(form.get());
  fast->SetName("Fast");
  fast->SetInterval(100);
  fast->OnTimer = MakeEvent<TNotifyEvent, &Probe::Ticked>(&probe);
  TTimer* slow = Construct<TTimer>(form.get());
  slow->SetInterval(250);
  TStopper stopper;
  stopper.timers = {fast, slow};
  stopper.log = &probe.log;
  slow->OnTimer = MakeEvent<TNotifyEvent, &TStopper::Stop>(&stopper);
  TScriptedSource source;
  source.onWaitForever = [&] { form->Hide(); };
  RunMainLoop(source, form.get());
  using ms = std::chrono::milliseconds;
  EXPECT_EQ(probe.log, (Log{"tick Fast", "tick Fast", "tick Slow"}));
  EXPECT_EQ(source.waits, (std::vector<std::optional<ms>>{ms(100), ms(200), ms(250), std::nullopt}));
}

TEST_F(WindowMessagesTest, ATimerFreedByAnotherHandlerDoesNotFire) {
  struct Freeing : TObject {
    TTimer* victim = nullptr;
    Log* log = nullptr;
    void Free(TObject*) {
      log->push_back("free");
      if (victim) std::exchange(victim, nullptr)->Free();
    }
  } freeing;
  freeing.log = &probe.log;
  TTimer* first = Construct<TTimer>(form.get());
  TTimer* second = Construct<TTimer>(form.get());
  second->SetName("Second");
  first->SetInterval(10);
  second->SetInterval(10);
  freeing.victim = second;
  first->OnTimer = MakeEvent<TNotifyEvent, &Freeing::Free>(&freeing);
  second->OnTimer = MakeEvent<TNotifyEvent, &Probe::Ticked>(&probe);
  const TTimerClock::time_point start{};
  FireDueTimers(start);  // both start
  FireDueTimers(start + std::chrono::milliseconds(10));
  EXPECT_EQ(probe.log, Log{"free"});
}

}  // namespace
