// A shown form without a frame, and the window messages a person's mouse
// and keys give its controls.
#pragma once

#include <gtest/gtest.h>

#include "Forms.h"
#include "Messages.h"

// Gives each test a fresh, shown 400 by 300 form and turns points and keys into the window
// messages DispatchMessage delivers to it. Click and Drag start with Press, and Press goes through
// Mouse, which maps a point in a control's client area to the form's coordinates. What Add makes
// belongs to the form and goes with it. A derived fixture with a SetUp of its own calls this one
// first, since Add needs the form.
class FormInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form.reset(CreateNew<TForm>(nullptr));
    form->SetName("Form");
    form->SetBorderStyle(bsNone);
    form->SetAutoScroll(false);
    form->SetBounds(0, 0, 400, 300);
    form->Show();
  }
  // Runs while the form still exists, so a press that a test never released leaves no capture
  // behind.
  void TearDown() override { ReleaseMouseCapture(); }

  template <class T>
  T* Add(const char* name, TWinControl* parent, TRect bounds) {
    T* c = Construct<T>(form.get());
    c->SetName(name);
    c->SetParent(parent);
    c->SetBoundsRect(bounds);
    return c;
  }

  void Mouse(TMessageKind kind, const TControl* c, TPoint clientPoint, int wheel = 0, bool doubleClick = false) {
    TWindowMessage m;
    m.Kind = kind;
    m.Point = ClientToWindow(c, clientPoint, form.get());
    m.WheelDelta = wheel;
    m.DoubleClick = doubleClick;
    DispatchMessage(form.get(), m);
  }
  void Press(const TControl* c, TPoint p) {
    Mouse(TMessageKind::MouseMove, c, p);
    Mouse(TMessageKind::MouseDown, c, p);
  }
  void Click(const TControl* c, TPoint p) {
    Press(c, p);
    Mouse(TMessageKind::MouseUp, c, p);
  }
  void Drag(const TControl* c, TPoint from, TPoint to) {
    Press(c, from);
    Mouse(TMessageKind::MouseMove, c, to);
    Mouse(TMessageKind::MouseUp, c, to);
  }
  // Sends no Char message, so a letter given here types nothing; Type does that, with the whole
  // text in one message.
  void Key(Word key, TShiftState shift = {}) {
    TWindowMessage m;
    m.Kind = TMessageKind::KeyDown;
    m.Key = key;
    m.Shift = shift;
    DispatchMessage(form.get(), m);
    m.Kind = TMessageKind::KeyUp;
    DispatchMessage(form.get(), m);
  }
  void Type(const std::string& text) {
    TWindowMessage m;
    m.Kind = TMessageKind::Char;
    m.Text = text;
    DispatchMessage(form.get(), m);
  }

  Owned<TForm> form;
};
