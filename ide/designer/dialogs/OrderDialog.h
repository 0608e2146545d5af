// OrderDialog: an order of names to change, a stored layout of the host,
// for the tab order of a container's children and the creation order of
// the non-visual components: the list, Up and Down move the chosen name,
// OK (Enter) and Cancel (Escape).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Forms.h"
#include "StdCtrls.h"

class TOrderDialog : public TForm {
  DECLARE_CLASS(TOrderDialog, TForm)
 public:
  TListBox* Items = nullptr;
  TButton* UpButton = nullptr;
  TButton* DownButton = nullptr;
  TButton* OkButton = nullptr;
  TButton* CancelButton = nullptr;

  void Loaded() override;
  std::vector<std::string> Names() const;

 private:
  void UpClick(TObject* sender);
  void DownClick(TObject* sender);
  void MoveChosen(int by);
};

// Asks for the order of `names` in a dialog titled `caption`, modally;
// nothing when cancelled.
std::optional<std::vector<std::string>> AskOrder(const std::string& caption, const std::vector<std::string>& names);
