// DesignerForm: the designer's top-level form. It sees every key first,
// wherever the focus is, and asks before it closes.
#pragma once

#include <functional>

#include "Forms.h"

class TDesignerForm : public TForm {
  DECLARE_CLASS(TDesignerForm, TForm)
 public:
  void Create(TComponent* owner) override;
  void KeyDown(Word& key, TShiftState shift) override;

  // Hears each key before the focused control does.
  std::function<void(Word key)> OnKeyPreview;
  // Whether a close request may close it.
  std::function<bool()> MayClose;

 private:
  void QueryClose(TObject* sender, bool& canClose);
};
