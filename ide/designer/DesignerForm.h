// DesignerForm: the designer's window as a form of the platform, for a
// window of the desktop. Its view shows the designer's picture and hands
// the designer the mouse and the keys, repainting only the parts of the
// picture that changed; closing it with unsaved changes asks to save,
// discard or stay.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "DesignerWindow.h"
#include "Forms.h"

enum class TCloseAnswer : std::uint8_t { Save, Discard, Stay };
using TAskToSave = std::function<TCloseAnswer(const std::string& moduleName)>;

// Asks whether to save the changes to `moduleName` before the designer
// closes: a modal dialog titled "Save Changes" with Save (the default
// button: Enter), Discard and Stay (the Cancel button: Escape; also the
// close box).
TCloseAnswer AskToSave(const std::string& moduleName);

// Whether the designer may close: at once without unsaved changes (text
// typed into an inspector row and not yet taken is one), else as
// `ask` answers (Save saves first, and a save that fails keeps it open with
// its message shown).
bool MayClose(TDesignerWindow& window, const std::string& moduleName, const TAskToSave& ask);

// The designer's picture, taking the mouse (left button) and the keys.
class TDesignerView : public TCustomControl {
  DECLARE_CLASS(TDesignerView, TCustomControl)
 public:
  void Create(TComponent* owner) override;
  // Shows `window` from now on, sized to hold its picture.
  void Attach(TDesignerWindow* window);
  // Paints the designer's picture again and marks where it differs from
  // what was shown as waiting for painting; when the design root changed
  // size, the view and its form follow the picture's size.
  void ShowChanges();

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char& key) override;

 protected:
  void Paint() override;

 private:
  // Runs one input; what the designer refuses becomes the window's message.
  void Take(const std::function<void()>& input);
  // The designer's picture, the view (and the form it fills) sized to it.
  void PaintFitted(TBitmap& picture);
  void WheelTurned(TObject* sender, TShiftState shift, int delta, TPoint at, bool& handled);
  TDesignerWindow* window_ = nullptr;
  TBitmap shown_;
};

// The top-level form: the view over its whole client area, titled `title`.
class TDesignerForm : public TForm {
  DECLARE_CLASS(TDesignerForm, TForm)
 public:
  // A form made in code for `window`; `ask` answers a close request while
  // there are unsaved changes.
  static Owned<TDesignerForm> Make(TDesignerWindow& window, const std::string& title, const std::string& moduleName,
                                   TAskToSave ask = AskToSave);
  TDesignerView* View() const { return view_; }

 protected:
  void DoShow() override;

 private:
  void QueryClose(TObject* sender, bool& canClose);
  TDesignerWindow* window_ = nullptr;
  TDesignerView* view_ = nullptr;
  std::string moduleName_;
  TAskToSave ask_;
};
