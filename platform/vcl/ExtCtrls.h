// ExtCtrls: panels, timers, bevels, images, radio groups, shapes and
// splitters.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

#include "Controls.h"
#include "Graphics.h"
#include "StdCtrls.h"

class TStrings;
class TStringList;

// ---------------------------------------------------------------------------
// Panels

class TCustomPanel : public TCustomControl {
  DECLARE_CLASS(TCustomPanel, TCustomControl)
 public:
  void Create(TComponent* owner) override;

  // Where the caption sits across the panel (it is always centred vertically).
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut v);
  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut v);
  TBevelWidth BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(TBevelWidth v);
  // The band of the panel's colour between the outer and the inner bevel.
  TBorderWidth BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(TBorderWidth v);
  // bsSingle gives the panel a window border outside its client area.
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  bool FullRepaint() const { return fullRepaint_; }
  void SetFullRepaint(bool v) { fullRepaint_ = v; }
  bool Locked() const { return locked_; }
  void SetLocked(bool v) { locked_ = v; }

  TRect GetClientRect() const override;
  TPoint ClientOffset() const override;
  // Children align inside the bevels and the border band.
  void AdjustClientRect(TRect& rect) const override;

 protected:
  void CreateParams(TCreateParams& params) override;
  // The window border (bsSingle), then the client area through Paint.
  void PaintSelf(TCanvas* canvas) override;
  // The outer bevel, the border band, the inner bevel, the fill and the
  // caption centred vertically.
  void Paint() override;

 private:
  int WindowBorderExtent() const;
  void Changed();

  TAlignment alignment_ = taCenter;
  TBevelCut bevelInner_ = bvNone;
  TBevelCut bevelOuter_ = bvRaised;
  TBevelWidth bevelWidth_ = 1;
  TBorderWidth borderWidth_ = 0;
  TBorderStyle borderStyle_ = bsNone;
  bool fullRepaint_ = true;
  bool locked_ = false;
};

class TPanel : public TCustomPanel {
  DECLARE_CLASS(TPanel, TCustomPanel)
};

// The top-left and bottom-right colours of a bevel of kind `cut` (bvSpace
// draws like bvRaised).
void BevelColors(TBevelCut cut, TColor& topColor, TColor& bottomColor);

// ---------------------------------------------------------------------------
// Timers

// A non-visual component. It fires while a message loop runs (the modal
// loop, an application's main loop): each time its interval has passed
// since it started or last fired. Tick raises OnTimer at once.
class TTimer : public TComponent {
  DECLARE_CLASS(TTimer, TComponent)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);  // restarts the interval
  // Milliseconds; 0 stops the timer as Enabled = false does.
  Cardinal Interval() const { return interval_; }
  void SetInterval(Cardinal v);  // restarts the interval
  // Enabled with a non-zero interval, and not being designed.
  bool Running() const;
  // Raises OnTimer when the timer runs (enabled, a non-zero interval).
  void Tick();

  TNotifyEvent OnTimer;

 private:
  bool enabled_ = true;
  Cardinal interval_ = 1000;
};

using TTimerClock = std::chrono::steady_clock;
// Fires each running timer whose interval has passed by `now` (a timer not
// started yet starts at `now`) and gives when the next one is due; none
// while no timer runs. What a handler raises goes to the application's
// handler. The message loops call it; tests call it with a clock of their own.
std::optional<TTimerClock::time_point> FireDueTimers(TTimerClock::time_point now);

// ---------------------------------------------------------------------------
// Bevels

enum TBevelShape : std::uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
DECLARE_TYPEINFO(TBevelShape)
enum TBevelStyle : std::uint8_t { bsLowered, bsRaised };
DECLARE_TYPEINFO(TBevelStyle)

// A box, frame or line drawn in the button shadow and highlight colours.
class TBevel : public TGraphicControl {
  DECLARE_CLASS(TBevel, TGraphicControl)
 public:
  void Create(TComponent* owner) override;
  TBevelShape Shape() const { return shape_; }
  void SetShape(TBevelShape v);
  TBevelStyle Style() const { return style_; }
  void SetStyle(TBevelStyle v);

 protected:
  void Paint() override;

 private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

// ---------------------------------------------------------------------------
// Images

class TImage : public TGraphicControl {
  DECLARE_CLASS(TImage, TGraphicControl)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  // Every change of the picture repaints the image (and resizes it when
  // AutoSize is on).
  TPicture* Picture() const { return picture_; }
  void SetPicture(TPicture* v) { picture_->Assign(v); }
  // While on, the image takes the size of its picture.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  bool Center() const { return center_; }
  void SetCenter(bool v);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool v);
  // With Stretch: keep the picture's proportions.
  bool Proportional() const { return proportional_; }
  void SetProportional(bool v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);

 protected:
  void Paint() override;

 private:
  void PictureChanged(TObject* sender);
  void AdjustSize();
  TRect DestRect() const;

  TPicture* picture_ = nullptr;
  bool autoSize_ = false;
  bool center_ = false;
  bool stretch_ = false;
  bool proportional_ = false;
  bool transparent_ = false;
};

// ---------------------------------------------------------------------------
// Radio groups

// A group box holding one radio button per item. The buttons belong to the
// group (they are not written to stored layouts); a click on one selects its
// item and raises OnClick. Setting ItemIndex in code raises no event.
class TCustomRadioGroup : public TCustomGroupBox {
  DECLARE_CLASS(TCustomRadioGroup, TCustomGroupBox)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  TStrings* Items() const;
  void SetItems(TStrings* v);
  // -1: no item; a value beyond the items is clamped to the last one.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);
  // 1..16
  int Columns() const { return columns_; }
  void SetColumns(int v);

  int ButtonCount() const { return int(buttons_.size()); }
  TRadioButton* Buttons(int index) const;  // raises EListError outside 0..count-1

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

 protected:
  void Loaded() override;
  void Resize() override;
  void FontChanged() override;
  void EnabledChanged() override;

 private:
  void ItemsChanged(TObject* sender);
  void ButtonClicked(TObject* sender);
  // Makes one button per item, with the item's text, and checks ItemIndex's.
  void UpdateButtons();
  void ArrangeButtons();

  TStringList* items_ = nullptr;
  std::vector<TRadioButton*> buttons_;
  int itemIndex_ = -1;
  int columns_ = 1;
};

class TRadioGroup : public TCustomRadioGroup {
  DECLARE_CLASS(TRadioGroup, TCustomRadioGroup)
};

// ---------------------------------------------------------------------------
// Shapes

enum TShapeType : std::uint8_t { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
DECLARE_TYPEINFO(TShapeType)

// A figure drawn with its own pen and brush; the square and circle kinds
// take the largest that fits, centred.
class TShape : public TGraphicControl {
  DECLARE_CLASS(TShape, TGraphicControl)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;
  TBrush* Brush() const { return brush_; }
  void SetBrush(TBrush* v) { brush_->Assign(v); }
  TPen* Pen() const { return pen_; }
  void SetPen(TPen* v) { pen_->Assign(v); }
  TShapeType Shape() const { return shape_; }
  void SetShape(TShapeType v);

 protected:
  void Paint() override;

 private:
  void StyleChanged(TObject* sender);
  TBrush* brush_ = nullptr;
  TPen* pen_ = nullptr;
  TShapeType shape_ = stRectangle;
};

// ---------------------------------------------------------------------------
// Splitters

enum TResizeStyle : std::uint8_t { rsNone, rsLine, rsUpdate, rsPattern };
DECLARE_TYPEINFO(TResizeStyle)
using TCanResizeSplitterEvent = TEvent<TObject* /*Sender*/, int& /*NewSize*/, bool& /*Accept*/>;
DECLARE_TYPEINFO(TCanResizeSplitterEvent)

// A bar between an aligned control and the rest of its parent: dragged, it
// resizes the control it sits against (the sibling aligned the same way
// whose edge touches it), never below MinSize (with AutoSnap, to nothing
// instead), nor so far that less than MinSize is left beyond it. The neighbour follows the pointer as it moves
// (whatever the ResizeStyle); OnMoved follows the release.
class TSplitter : public TGraphicControl {
  DECLARE_CLASS(TSplitter, TGraphicControl)
 public:
  void Create(TComponent* owner) override;

  bool AutoSnap() const { return autoSnap_; }
  void SetAutoSnap(bool v) { autoSnap_ = v; }
  bool Beveled() const { return beveled_; }
  void SetBeveled(bool v);
  TConstraintSize MinSize() const { return minSize_; }
  void SetMinSize(TConstraintSize v) { minSize_ = std::max<TConstraintSize>(1, v); }
  TResizeStyle ResizeStyle() const { return resizeStyle_; }
  void SetResizeStyle(TResizeStyle v) { resizeStyle_ = v; }
  // The control the splitter resizes; null when none touches it.
  TControl* FindResizeControl() const;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

  TCanResizeSplitterEvent OnCanResize;
  TNotifyEvent OnMoved, OnPaint;

 protected:
  void Paint() override;

 private:
  bool Horizontal() const { return Align() == alTop || Align() == alBottom; }
  // The size the neighbour takes with the pointer moved `delta` along the drag.
  int SizeFor(int delta) const;

  TControl* resizing_ = nullptr;  // while dragged
  int startSize_ = 0;             // the neighbour's size when the drag began
  TPoint downAt_;                 // where the drag began, in the parent's client coordinates
  bool autoSnap_ = true;
  bool beveled_ = false;
  TConstraintSize minSize_ = 30;
  TResizeStyle resizeStyle_ = rsPattern;
};

// ---------------------------------------------------------------------------
// Labelled edit boxes

enum TLabelPosition : std::uint8_t { lpAbove, lpBelow, lpLeft, lpRight };
DECLARE_TYPEINFO(TLabelPosition)

class TCustomLabeledEdit;

// The label of a labelled edit box: a sub-component the edit owns, stored
// with the edit ("EditLabel.Caption"). The edit places it, so its Left and
// Top are only read.
class TBoundLabel : public TCustomLabel {
  DECLARE_CLASS(TBoundLabel, TCustomLabel)
 public:
  void Create(TComponent* owner) override;

 protected:
  // A label that changes its size (its caption, its font) is placed anew.
  void BoundsChanged(const TRect& old) override;
};
extern const TTypeInfo TBoundLabel_ClassTypeInfo;

// An edit box with a label of its own beside it, LabelSpacing pixels away
// on the side LabelPosition names; the label follows the edit's parent,
// bounds, visibility and enabled state.
class TCustomLabeledEdit : public TCustomEdit {
  DECLARE_CLASS(TCustomLabeledEdit, TCustomEdit)
 public:
  void Create(TComponent* owner) override;

  TBoundLabel* EditLabel() const { return editLabel_; }
  TLabelPosition LabelPosition() const { return labelPosition_; }
  void SetLabelPosition(TLabelPosition v);
  int LabelSpacing() const { return labelSpacing_; }
  void SetLabelSpacing(int v);
  // Puts the label where LabelPosition and LabelSpacing say.
  void PlaceLabel();

  void SetParent(TWinControl* parent) override;
  // In the designer the label shows the edit's name until it is given a
  // caption of its own.
  void SetName(const std::string& name) override;

 protected:
  void BoundsChanged(const TRect& old) override;
  void VisibleChanged() override;
  void EnabledChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  TBoundLabel* editLabel_ = nullptr;  // owned; null once freed
  TLabelPosition labelPosition_ = lpAbove;
  int labelSpacing_ = 3;
};

class TLabeledEdit : public TCustomLabeledEdit {
  DECLARE_CLASS(TLabeledEdit, TCustomLabeledEdit)
};
