// DesignerForm: the designer's top-level form. It sees every key first, so
// that the window's shortcuts (Ctrl+S) work wherever the focus is, and asks
// before it closes.
#pragma once

#include <functional>

#include "Forms.h"

class TDesignerForm : public TForm {
  DECLARE_CLASS(TDesignerForm, TForm)
 public:
  void Create(TComponent* owner) override;
  void KeyDown(Word& key, TShiftState shift) override;

  // A key the window takes as a shortcut; true when it did.
  std::function<bool(Word key, TShiftState shift)> Shortcut;
  // Whether a close request may close it.
  std::function<bool()> MayClose;

 private:
  void QueryClose(TObject* sender, bool& canClose);
};
