// InspectorList: the inspector's drop-down list, in a pop-up window of its
// own so that a long list is not cut off at the inspector's edge. At most
// MostRows rows show, with a scroll bar beside them when there are more.
// The arrows, Page Up and Down, Home and End move the highlight (scrolling
// it into view), Enter chooses it and Escape closes; the mouse highlights
// what it is over, a click chooses, the bar and the wheel scroll.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Messages.h"

// A named colour's swatch drawn at `left` in the row `r`; gives where its
// name goes (`left` itself for a name that is no colour's).
int DrawColourSwatch(TCanvas* canvas, int left, const TRect& r, const std::string& name);

class TInspectorList : public TPopupWindow {
  DECLARE_CLASS(TInspectorList, TPopupWindow)
 public:
  static constexpr int RowHeight = 16, MostRows = 10;
  using TChoose = std::function<void(const std::string& item)>;

  void Create(TComponent* owner) override;
  // The items (shown by their titles), the one highlighted (-1: none), the
  // list's width, and what choosing an item does once the list has closed.
  void Fill(std::vector<std::string> items, std::vector<std::string> titles, int highlighted, int width,
            TChoose choose);
  // Named colours show their swatch before their name.
  bool Swatches = false;

  int ItemCount() const override { return int(items_.size()); }
  std::string ItemText(int i) const override { return items_[std::size_t(i)]; }
  // Empty for an item scrolled out of view.
  TRect ItemRect(int i) const override;
  int IndexOf(const std::string& item) const;
  int Highlighted() const { return highlighted_; }
  int TopIndex() const { return top_; }
  // Highlights an item, scrolled into view.
  void Highlight(int index);
  bool BarShown() const;
  TRect BarRect() const;

  void PopupKeyDown(Word key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;

 protected:
  void Paint() override;

 private:
  TRect InnerRect() const;  // inside the frame
  int RowsShown() const;
  int RowAt(TPoint p) const;
  void ScrollTo(int top);
  TWindowScrollBars& SyncedBars() const;
  void Choose(int index);

  std::vector<std::string> items_, titles_;
  int highlighted_ = -1, top_ = 0;
  TChoose choose_;
  mutable TWindowScrollBars bars_;
};
