// StringsEditorDialog: the string-list editor that the inspector's … button
// opens on a list of strings (a memo's Lines, a list box's Items), a stored
// layout of the host: the lines in a memo, where Enter starts a new line
// and Ctrl+A selects all, their count above it, OK (Ctrl+Enter) and Cancel
// (Escape).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Forms.h"
#include "StdCtrls.h"

class TStringsEditorDialog : public TForm {
  DECLARE_CLASS(TStringsEditorDialog, TForm)
 public:
  TLabel* CountLabel = nullptr;
  TMemo* Memo = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;

  void Create(TComponent* owner) override;
  // The lines shown, the memo focused.
  void SetLines(const std::vector<std::string>& lines);
  std::vector<std::string> Lines() const;

 private:
  void MemoKeyDown(TObject* sender, Word& key, TShiftState shift);
  void MemoChanged(TObject* sender);
};

// The lines edited modally (the caption names what they are); none when cancelled.
std::optional<std::vector<std::string>> EditStringList(const std::string& caption,
                                                       const std::vector<std::string>& lines);
// The memo's selection replaced by a line break, the caret after it.
void BreakMemoLine(TMemo* memo, std::string_view lineBreak);
