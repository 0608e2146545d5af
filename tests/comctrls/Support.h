// What the common control tests share: a shown form to put controls on,
// window messages sent to it as a window system reports them, and pictures.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ComCtrls.h"
#include "Forms.h"
#include "Messages.h"
#include "ObjectText.h"

class FormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    form.reset(CreateNew<TForm>(nullptr));
    form->SetName("Form");
    form->SetClientWidth(400);
    form->SetClientHeight(300);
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

  // A mouse message at a point of `control`'s client area.
  void Mouse(TMessageKind kind, const TControl* control, TPoint p, TShiftState shift = {}) {
    TWindowMessage m;
    m.Kind = kind;
    m.Point = ClientToWindow(control, p, form.get());
    m.Shift = shift;
    DispatchMessage(form.get(), m);
  }
  void Click(const TControl* control, TPoint p) {
    Mouse(TMessageKind::MouseMove, control, p);
    Mouse(TMessageKind::MouseDown, control, p);
    Mouse(TMessageKind::MouseUp, control, p);
  }
  void Key(Word key, TShiftState shift = {}) {
    TWindowMessage m;
    m.Kind = TMessageKind::KeyDown;
    m.Key = key;
    m.Shift = shift;
    DispatchMessage(form.get(), m);
    m.Kind = TMessageKind::KeyUp;
    DispatchMessage(form.get(), m);
  }
  void Chars(const std::string& text) {
    TWindowMessage m;
    m.Kind = TMessageKind::Char;
    m.Text = text;
    DispatchMessage(form.get(), m);
  }

  Owned<TForm> form;
};

// The control painted alone, in a bitmap of its size.
inline void Paint(TControl* control, TBitmap& bitmap) { PaintControlTree(control, &bitmap); }

inline TColor Rgb(TColor c) { return ColorToRGB(c); }

// A text layout read into a new root, as a program reads its stored form.
inline TComponent* ReadLayout(const std::string& text) {
  TStringStream stream(ObjectTextToBinary(text));
  return stream.ReadComponent(nullptr);
}

// `root` written as its stored layout (binary).
inline std::string WriteLayout(TComponent* root) {
  TMemoryStream output;
  output.WriteComponent(root);
  std::string written(std::size_t(output.Size()), '\0');
  output.SetPosition(0);
  output.ReadBuffer(written.data(), output.Size());
  return written;
}
