// CheckLst: a list box with a check box before each item.
#pragma once

#include <vector>

#include "StdCtrls.h"

// A click on an item's box, or Space on the chosen item, moves its state on
// (unchecked, checked, grayed when allowed) and raises OnClickCheck. The
// states follow the items by place: changing the items keeps the states of
// the places that remain.
class TCheckListBox : public TCustomListBox {
  DECLARE_CLASS(TCheckListBox, TCustomListBox)
 public:
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool v) { allowGrayed_ = v; }
  bool Flat() const { return flat_; }
  void SetFlat(bool v);
  // Raise EListError "List index out of bounds (%d)" outside the items.
  TCheckBoxState State(int index) const;
  void SetState(int index, TCheckBoxState v);
  bool Checked(int index) const { return State(index) == cbChecked; }
  void SetChecked(int index, bool v) { SetState(index, v ? cbChecked : cbUnchecked); }

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyPress(char& key) override;

  TNotifyEvent OnClickCheck;

 protected:
  void DrawItem(TCanvas* canvas, int index, const TRect& rect) override;

 private:
  void CheckIndex(int index) const;
  void Toggle(int index);
  mutable std::vector<TCheckBoxState> states_;  // grown to the items as they are asked for
  bool allowGrayed_ = false;
  bool flat_ = true;
};
