// SizeDialog: how to size the selection, a stored layout of the host: for
// the width and the height each, no change, the smallest's, the largest's,
// or a size typed below it (typing it chooses it). OK (Enter) and Cancel (Escape).
#pragma once

#include <optional>

#include "DesignTools.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

struct TSizeChoice {
  std::optional<TSizing> Width, Height;  // none: no change
};

class TSizeDialog : public TForm {
  DECLARE_CLASS(TSizeDialog, TForm)
 public:
  TRadioGroup* WidthGroup = nullptr;
  TEdit* WidthEdit = nullptr;
  TRadioGroup* HeightGroup = nullptr;
  TEdit* HeightEdit = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;

  void Loaded() override;
  // What is chosen; EDesignError for a size typed that is no number.
  TSizeChoice Choice() const;

 private:
  // Typing a size chooses it.
  void WidthTyped(TObject* sender);
  void HeightTyped(TObject* sender);
};

// Asks how to size, modally; nothing when cancelled.
std::optional<TSizeChoice> AskSizing();
