// SaveChangesDialog: the question the designer asks when it closes with
// unsaved changes, a stored layout of the host: Save (the default button:
// Enter), Discard, and Stay (the Cancel button: Escape; also the close box).
#pragma once

#include <cstdint>
#include <string>

#include "Forms.h"
#include "StdCtrls.h"

enum class TCloseAnswer : std::uint8_t { Save, Discard, Stay };

class TSaveChangesDialog : public TForm {
  DECLARE_CLASS(TSaveChangesDialog, TForm)
 public:
  TLabel* Question = nullptr;
  TButton* SaveButton = nullptr;
  TButton* DiscardButton = nullptr;
  TButton* StayButton = nullptr;
};

// Asks whether to save the changes to `moduleName`, modally.
TCloseAnswer AskToSave(const std::string& moduleName);
