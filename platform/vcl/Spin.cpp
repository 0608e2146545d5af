/*
 * Keeps a whole number as the text of an edit box and steps it by key, button or wheel. The text
 * is the only store of the number: reading parses it and writing replaces it, with both passing
 * through the same bounds. Keys, button presses and the wheel all end in one step routine, which
 * respects ReadOnly. Typed text may stand outside the bounds until the focus leaves, when it is
 * rewritten. The button held down is remembered only for painting.
 */
#include "Spin.h"

#include <algorithm>

#include "Messages.h"

namespace {
constexpr int SpinButtonWidth = 15;

// Half of the spin buttons, with its arrow pointing up or down.
void DrawSpinButton(TCanvas* canvas, const TRect& r, bool up, bool pressed, bool enabled) {
  TRect face = r;
  if (pressed) {
    Frame3D(canvas, face, clBtnShadow, clBtnShadow, 1);
    FillWithColor(canvas, face, clBtnFace);
  } else {
    face = DrawButtonFace(canvas, r);
  }
  TPoint c = CenterPoint(r);
  if (pressed) c = TPoint{c.X + 1, c.Y + 1};
  const TColor color = enabled ? clBtnText : clGrayText;
  // Three rows of 1, 3 and 5 pixels make the arrow. Pointing up, the single pixel lies at c.Y - 1
  // and the widest row at c.Y + 1; pointing down, the order is mirrored.
  for (int row = 0; row < 3; ++row) {
    const int y = up ? c.Y - 1 + row : c.Y + 1 - row;
    for (int x = c.X - row; x <= c.X + row; ++x) canvas->SetPixels(x, y, color);
  }
}
}  // namespace

struct TSpinEdit::Published {
  using S = TSpinEdit;
  // The defaults for Increment, EditorEnabled and the bounds repeat the initial values of the
  // fields in Spin.h, so change both together.
  static constexpr TPropInfo Properties[] = {
      Publish::Anchors(),
      OrdProperty<&TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect>("AutoSelect", TypeInfo(Boolean), true),
      OrdProperty<&TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize>("AutoSize", TypeInfo(Boolean), true),
      Publish::Color(clWindow),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::DragCursor(),
      Publish::DragMode(),
      Publish::Enabled(),
      OrdProperty<&S::EditorEnabled, &S::SetEditorEnabled>("EditorEnabled", TypeInfo(Boolean), true),
      Publish::Font(),
      OrdProperty<&S::Increment, &S::SetIncrement>("Increment", TypeInfo(Integer), 1),
      OrdProperty<&TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength>("MaxLength", TypeInfo(Integer), 0),
      OrdProperty<&S::MaxValue, &S::SetMaxValue>("MaxValue", TypeInfo(Integer), 0),
      OrdProperty<&S::MinValue, &S::SetMinValue>("MinValue", TypeInfo(Integer), 0),
      Publish::ParentColor(false),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      OrdProperty<&TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly>("ReadOnly", TypeInfo(Boolean), false),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(true),
      OrdProperty<&S::Value, &S::SetValue>("Value", TypeInfo(Integer), NoDefault),
      Publish::Visible(),
      EventProperty<&TCustomEdit::OnChange>("OnChange", TypeInfo(TNotifyEvent)),
      Publish::OnClick(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnKeyDown(),
      Publish::OnKeyPress(),
      Publish::OnKeyUp(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TSpinEdit, "Spin")

void TSpinEdit::Create(TComponent* owner) {
  inherited::Create(owner);
  SetText("0");
}

// std::clamp needs its low end not above its high end, hence the inner max. With MinValue 10 and
// MaxValue still 0, the range is 10 to 10.
int TSpinEdit::Bounded(int v) const { return maxValue_ == minValue_ ? v : std::clamp(v, minValue_, std::max(minValue_, maxValue_)); }

int TSpinEdit::Value() const {
  try {
    return Bounded(int(StrToInt(Text())));
  } catch (const EConvertError&) {
    return minValue_;
  }
}

void TSpinEdit::SetValue(int v) {
  const std::string text = IntToStr(Bounded(v));
  // Equal text is left alone, while "007" is rewritten as "7".
  if (text != Text()) SetText(text);
}

void TSpinEdit::SetMinValue(int v) {
  minValue_ = v;
  // During loading the bounds arrive one at a time, and clamping to half a range could spoil a
  // Value already read: 50 in a range of 10 to 100 would become 10.
  if (!ComponentState().Contains(csLoading)) SetValue(Value());
}

void TSpinEdit::SetMaxValue(int v) {
  maxValue_ = v;
  if (!ComponentState().Contains(csLoading)) SetValue(Value());
}

void TSpinEdit::Step(int by) {
  if (ReadOnly()) return;
  SetValue(Value() + by);
  SelectAll();
}

void TSpinEdit::KeyDown(Word& key, TShiftState shift) {
  if (key == VK_UP || key == VK_DOWN) {
    Step(key == VK_UP ? increment_ : -increment_);
    // A zeroed key tells the caller that it was used up.
    key = 0;
    return;
  }
  inherited::KeyDown(key, shift);
}

// Only digits and a leading minus sign are typed; control characters
// (Backspace) go through.
void TSpinEdit::KeyPress(char& key) {
  const bool digit = key >= '0' && key <= '9';
  // The cast makes bytes above 0x7F count as characters, not as negative control codes, so they
  // are dropped. With EditorEnabled off, Backspace is dropped too.
  if (!editorEnabled_ || (!digit && key != '-' && static_cast<unsigned char>(key) >= 0x20)) key = 0;
  inherited::KeyPress(key);
}

TRect TSpinEdit::UpButtonRect() const {
  const int border = WindowBorderWidth(BorderStyle(), Ctl3D());
  const int middle = Height() / 2;
  return TRect{Width() - border - SpinButtonWidth, border, Width() - border, middle};
}

TRect TSpinEdit::DownButtonRect() const {
  const int border = WindowBorderWidth(BorderStyle(), Ctl3D());
  return TRect{Width() - border - SpinButtonWidth, Height() / 2, Width() - border, Height() - border};
}

void TSpinEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  const TPoint p{x, y};  // an edit box's client area is its whole bounds
  if (button == mbLeft && Enabled() && (PtInRect(UpButtonRect(), p) || PtInRect(DownButtonRect(), p))) {
    // The upper half is tested first and wins any point both might claim. Each press steps once.
    pressed_ = PtInRect(UpButtonRect(), p) ? 1 : -1;
    Step(pressed_ * increment_);
    Invalidate();
    return;
  }
  inherited::MouseDown(button, shift, x, y);
}

void TSpinEdit::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && pressed_ != 0) {
    // Cleared wherever the pointer is, since the release may come after it has left the button.
    pressed_ = 0;
    Invalidate();
  }
  inherited::MouseUp(button, shift, x, y);
}

bool TSpinEdit::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // The inherited handling goes first, and if it takes the wheel nothing is counted. Otherwise one
  // message is one step, whatever the size of its delta.
  if (inherited::DoMouseWheel(shift, wheelDelta, mousePos)) return true;
  Step(wheelDelta > 0 ? increment_ : -increment_);
  return true;
}

void TSpinEdit::DoExit() {
  // With bounds 0 to 10, a typed "250" becomes "10" and an empty text "0", before the inherited
  // exit handling runs.
  SetValue(Value());
  inherited::DoExit();
}

void TSpinEdit::PaintSelf(TCanvas* canvas) {
  inherited::PaintSelf(canvas);
  DrawSpinButton(canvas, UpButtonRect(), true, pressed_ > 0, Enabled());
  DrawSpinButton(canvas, DownButtonRect(), false, pressed_ < 0, Enabled());
}

namespace {
// Stored layouts name this class.
const bool SpinClassesRegistered = (RegisterClasses({TSpinEdit::StaticClass()}), true);
}  // namespace
