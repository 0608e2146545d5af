// AlignDialog: how to line the selection up, a stored layout of the host:
// one choice along each axis (no change, either edge, the centres, equal
// spacing, the middle of the container). OK (Enter) and Cancel (Escape).
#pragma once

#include <optional>
#include <vector>

#include "DesignTools.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TAlignDialog : public TForm {
  DECLARE_CLASS(TAlignDialog, TForm)
 public:
  TRadioGroup* HorizontalGroup = nullptr;
  TRadioGroup* VerticalGroup = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;

  // The edges chosen, one per axis at most.
  std::vector<TAlignEdge> Edges() const;
};

// Asks how to align, modally; nothing when cancelled.
std::optional<std::vector<TAlignEdge>> AskAlignment();
