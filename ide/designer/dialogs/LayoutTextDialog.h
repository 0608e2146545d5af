// LayoutTextDialog: the module's layout in its text form, in a memo in a
// modal form (a stored layout of the host). OK reads the text edited there
// into the design; text refused keeps the dialog open with why (and its
// line) below the memo. Enter breaks the line; Cancel (Escape) drops the
// edit.
#pragma once

#include "FormDesigner.h"
#include "Forms.h"
#include "StdCtrls.h"

class TLayoutTextDialog : public TForm {
  DECLARE_CLASS(TLayoutTextDialog, TForm)
 public:
  TMemo* Memo = nullptr;
  TLabel* Refusal = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;

  void Loaded() override;
  void KeyDown(Word& key, TShiftState shift) override;
  // Shows the designer's layout; OK applies the text as one change.
  void Edit(TFormDesigner* designer);

 private:
  void OkClick(TObject* sender);

  TFormDesigner* designer_ = nullptr;
  bool carriageReturns_ = false;  // the layout's lines end in CR LF
};

// Edits the layout as text, modally. Without input left to take (headless)
// while a refusal shows, raises EDesignError with it.
void EditLayoutAsText(TFormDesigner& designer);
