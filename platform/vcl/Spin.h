// Spin: an edit box of a whole number with a pair of buttons beside it that
// count it up and down.
#pragma once

#include <string>

#include "StdCtrls.h"

// The number counts by Increment with the Up and Down keys and the two
// buttons; with MaxValue and MinValue the same (0 and 0 by default) it has
// no bounds, otherwise it keeps within them. Text that is no number reads
// as MinValue.
class TSpinEdit : public TCustomEdit {
  DECLARE_CLASS(TSpinEdit, TCustomEdit)
 public:
  void Create(TComponent* owner) override;

  int Value() const;
  void SetValue(int v);
  int MinValue() const { return minValue_; }
  void SetMinValue(int v);
  int MaxValue() const { return maxValue_; }
  void SetMaxValue(int v);
  int Increment() const { return increment_; }
  void SetIncrement(int v) { increment_ = v; }
  // Off: the number changes only by the keys and buttons, not by typing.
  bool EditorEnabled() const { return editorEnabled_; }
  void SetEditorEnabled(bool v) { editorEnabled_ = v; }

  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  // A press on the upper button counts up, on the lower one down.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;

  // The buttons' halves, in the control's coordinates.
  TRect UpButtonRect() const;
  TRect DownButtonRect() const;

 protected:
  void PaintSelf(TCanvas* canvas) override;  // the edit box, the buttons over its right end
  void DoExit() override;  // the text is made a number within the bounds again

 private:
  int Bounded(int v) const;
  void Step(int by);

  int minValue_ = 0, maxValue_ = 0;
  int increment_ = 1;
  bool editorEnabled_ = true;
  int pressed_ = 0;  // +1 the upper button held, -1 the lower one
};
