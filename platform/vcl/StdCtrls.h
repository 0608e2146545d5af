// StdCtrls: the standard controls — group boxes, push buttons, check boxes,
// radio buttons, labels, edit boxes, static text, list boxes, combo boxes,
// memos and scroll bars.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"

// ---------------------------------------------------------------------------
// Types the published tables name

enum TTextLayout : std::uint8_t { tlTop, tlCenter, tlBottom };
DECLARE_TYPEINFO(TTextLayout)
enum TCheckBoxState : std::uint8_t { cbUnchecked, cbChecked, cbGrayed };
DECLARE_TYPEINFO(TCheckBoxState)
// The caption's side of a check box or radio button: taLeftJustify or
// taRightJustify (the caption right of the box).
using TLeftRight = TAlignment;
DECLARE_TYPEINFO(TLeftRight)
enum TStaticBorderStyle : std::uint8_t { sbsNone, sbsSingle, sbsSunken };
DECLARE_TYPEINFO(TStaticBorderStyle)
enum TScrollStyle : std::uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
DECLARE_TYPEINFO(TScrollStyle)
using TScrollEvent = TEvent<TObject* /*Sender*/, TScrollCode, int& /*ScrollPos*/>;
DECLARE_TYPEINFO(TScrollEvent)

// Draws a control's text laid out in `r` (in `font`); disabled text is
// embossed in the button highlight and shadow colours, as the platform
// shows it.
void DrawControlText(TCanvas* canvas, TFont* font, TRect r, std::string_view text, TTextFormat format, bool enabled);

// The sunken box of a check box in `box` (13 by 13), with its tick (grey
// when grayed or disabled).
void PaintCheckMark(TCanvas* canvas, const TRect& box, TCheckBoxState state, bool enabled);

// ---------------------------------------------------------------------------
// Group boxes

// A frame with the caption on its top edge; children sit inside the frame.
class TCustomGroupBox : public TCustomControl {
  DECLARE_CLASS(TCustomGroupBox, TCustomControl)
 public:
  void Create(TComponent* owner) override;
  // Children align inside the frame, below the caption.
  void AdjustClientRect(TRect& rect) const override;

 protected:
  void Paint() override;
  void FontChanged() override;
  // The height of a line of text in the box's font.
  int CaptionHeight() const;
};

class TGroupBox : public TCustomGroupBox {
  DECLARE_CLASS(TGroupBox, TCustomGroupBox)
};

// ---------------------------------------------------------------------------
// Buttons

// What push buttons, check boxes and radio buttons share.
class TButtonControl : public TWinControl {
  DECLARE_CLASS(TButtonControl, TWinControl)
 public:
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);

 protected:
  // The caption's layout: `alignment` across, centred vertically, one line
  // unless WordWrap is on.
  TTextFormat CaptionFormat(TAlignment alignment) const;
  // Draws the caption laid out in `r` ("&x" underlines x); embossed when disabled.
  void DrawCaption(TCanvas* canvas, const TRect& r, TTextFormat format) const;
  // Check boxes and radio buttons: the background, `paintMark` drawing in
  // the 13 by 13 box, and the caption on the `alignment` side of it.
  void PaintMarkAndCaption(TCanvas* canvas, TLeftRight alignment,
                           const std::function<void(TCanvas*, const TRect& box)>& paintMark) const;

 private:
  bool wordWrap_ = false;
};

class TButton : public TButtonControl {
  DECLARE_CLASS(TButton, TButtonControl)
 public:
  void Create(TComponent* owner) override;

  // Sets the ModalResult of the form the button sits on (when there is one),
  // then raises OnClick.
  void Click() override;

  // Enter presses the default button, Escape the cancel button (the form's
  // modal loop asks these).
  bool Default() const { return default_; }
  void SetDefault(bool v);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult v) { modalResult_ = v; }

 protected:
  // A raised push button with the caption centred.
  void PaintSelf(TCanvas* canvas) override;
  // Draws the button's frame and face over its whole area (a black outline
  // first for the default or focused button) and returns the room inside.
  TRect PaintFace(TCanvas* canvas) const;
  // The dotted focus mark inside the face, when the button has the focus.
  void PaintFocus(TCanvas* canvas) const;

 private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
};

class TCustomCheckBox : public TButtonControl {
  DECLARE_CLASS(TCustomCheckBox, TButtonControl)
 public:
  void Create(TComponent* owner) override;

  // A click moves the state on (unchecked, checked, grayed when allowed),
  // then raises OnClick. Setting the state in code raises no event.
  void Click() override;

  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState v);
  bool Checked() const { return state_ == cbChecked; }
  void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool v);
  TLeftRight Alignment() const { return alignment_; }
  void SetAlignment(TLeftRight v);
  bool IsCheckedStored() const { return IsOwnValue(Checked(), &TActionValues::Checked); }

 protected:
  void PaintSelf(TCanvas* canvas) override;
  void ActionChange(const TActionChange& change) override;  // and Checked

 private:
  TLeftRight alignment_ = taRightJustify;
  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
};

class TCheckBox : public TCustomCheckBox {
  DECLARE_CLASS(TCheckBox, TCustomCheckBox)
};

class TRadioButton : public TButtonControl {
  DECLARE_CLASS(TRadioButton, TButtonControl)
 public:
  void Create(TComponent* owner) override;

  // A click checks the button; when that changes it, OnClick follows.
  void Click() override;

  bool Checked() const { return checked_; }
  // Checking a radio button unchecks the other radio buttons of its parent.
  // Setting it in code raises no event.
  void SetChecked(bool v);
  TLeftRight Alignment() const { return alignment_; }
  void SetAlignment(TLeftRight v);
  bool IsCheckedStored() const { return IsOwnValue(checked_, &TActionValues::Checked); }

 protected:
  void PaintSelf(TCanvas* canvas) override;
  void ActionChange(const TActionChange& change) override;  // and Checked

 private:
  TLeftRight alignment_ = taRightJustify;
  bool checked_ = false;
};

// ---------------------------------------------------------------------------
// Labels

// A control without a window that shows a caption.
class TCustomLabel : public TGraphicControl {
  DECLARE_CLASS(TCustomLabel, TGraphicControl)
 public:
  void Create(TComponent* owner) override;

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  // While on, the label takes the size of its text (WordWrap keeps the
  // width and grows the height).
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout v);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool v);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  // "&x" shows x underlined (and "&&" a single "&").
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool v);
  // The control that the label's accelerator focuses.
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* v);

 protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  // Resizes the label to its text when AutoSize is on (not while loading).
  void AdjustBounds();

 private:
  TTextFormat TextFormat() const;
  // The label's text laid out from the top left, as TextRect measures it.
  TRect TextBounds(int width) const;

  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  TTextLayout layout_ = tlTop;
  bool transparent_ = false;
  bool wordWrap_ = false;
  bool showAccelChar_ = true;
  TWinControl* focusControl_ = nullptr;
};

class TLabel : public TCustomLabel {
  DECLARE_CLASS(TLabel, TCustomLabel)
};

// ---------------------------------------------------------------------------
// Edit boxes

// A one-line text box. Typed text (TypeText, KeyPress) goes in at the caret
// and replaces the selection; every change of the text raises OnChange.
class TCustomEdit : public TWinControl {
  DECLARE_CLASS(TCustomEdit, TWinControl)
 public:
  void Create(TComponent* owner) override;

  // Types each character as a key press (OnKeyPress sees it first).
  void TypeText(std::string_view text);
  void Clear() { SetText(""); }

  // While on, the height follows the font: the text height and the border.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  // Entering the box by keyboard or in code selects all of its text.
  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool v) { autoSelect_ = v; }
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  // 0: no limit; typing stops at the limit (text set in code is not cut).
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int v);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool v) { readOnly_ = v; }
  // Shown in place of every character when not #0.
  char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char v);

  // The caret is at SelStart + SelLength's end; positions count characters.
  int SelStart() const { return selStart_; }
  void SetSelStart(int v);
  int SelLength() const { return selLength_; }
  void SetSelLength(int v);
  std::string SelText() const;
  void SelectAll();

  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  bool TakesTypedText() const override { return true; }
  // A left click puts the caret at the nearest character boundary.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  // Its border and background cover it (a memo's too).
  bool PaintsWholeBounds() const override { return true; }

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintSelf(TCanvas* canvas) override;  // a sunken white box with the text
  void TextChanged() override;
  void FontChanged() override;
  void DoEnter() override;
  void Loaded() override;
  virtual void Change();
  void AdjustHeight();
  bool CanResize(int& width, int& height) override;
  // The part of the box that changes when typing turns the shown text
  // `before` into `after`: the selection (or nothing, at the caret) is
  // replaced, and the caret goes to the end of what was typed.
  virtual TRect TypedRect(std::string_view before, std::string_view after) const;

 private:
  int BorderExtent() const;
  int AutoHeight() const;  // the text height and the border
  std::string DisplayText(const std::string& text) const;
  void ReplaceSelection(std::string_view with);
  void MoveCaret(int position);

  bool autoSize_ = true;
  bool autoSelect_ = true;
  TBorderStyle borderStyle_ = bsSingle;
  int maxLength_ = 0;
  bool readOnly_ = false;
  char passwordChar_ = 0;
  int selStart_ = 0;
  int selLength_ = 0;
  int pendingCaret_ = -1;  // where typing leaves the caret once the new text is set
};

class TEdit : public TCustomEdit {
  DECLARE_CLASS(TEdit, TCustomEdit)
};

// ---------------------------------------------------------------------------
// Static text

// A windowed label. With AutoSize off the size stays as set and a long text
// is cut off at the edge.
class TCustomStaticText : public TWinControl {
  DECLARE_CLASS(TCustomStaticText, TWinControl)
 public:
  void Create(TComponent* owner) override;

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TStaticBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TStaticBorderStyle v);
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool v);
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* v);

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintSelf(TCanvas* canvas) override;
  void TextChanged() override;
  void FontChanged() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;
  void AdjustBounds();

 private:
  TTextFormat TextFormat() const;
  int BorderExtent() const { return borderStyle_ == sbsNone ? 0 : 1; }

  TAlignment alignment_ = taLeftJustify;
  bool autoSize_ = true;
  TStaticBorderStyle borderStyle_ = sbsNone;
  bool showAccelChar_ = true;
  TWinControl* focusControl_ = nullptr;
};

class TStaticText : public TCustomStaticText {
  DECLARE_CLASS(TStaticText, TCustomStaticText)
};

// ---------------------------------------------------------------------------
// List boxes, combo boxes, memos

// A list of strings, one of which may be chosen (ItemIndex).
class TCustomListBox : public TWinControl {
  DECLARE_CLASS(TCustomListBox, TWinControl)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  TStrings* Items() const;
  void SetItems(TStrings* v);
  // -1: none; a value outside the items chooses none.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int v);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);
  // The item at a client point, -1 for none.
  int ItemAtPos(TPoint p) const;
  // The first item shown; a vertical bar shows once the items do not fit.
  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int v);
  // The bounds less the bar (a press on it is no click).
  TRect GetClientRect() const override;

  // A left click chooses the item under it and raises OnClick; the bar
  // takes the presses on it, and the wheel.
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void PaintSelf(TCanvas* canvas) override;  // a sunken white box, a line an item, the bar
  // One item in its row: chosen on the highlight, its text from the left.
  virtual void DrawItem(TCanvas* canvas, int index, const TRect& rect);

 private:
  void ItemsChanged(TObject* sender);
  TRect InnerRect() const;  // inside the border
  int RowsPerPage() const;
  TWindowScrollBars& SyncedBars() const;
  TStringList* items_ = nullptr;
  mutable TWindowScrollBars bars_;
  int topIndex_ = 0;
  int itemIndex_ = -1;
  int itemHeight_ = 13;
  TBorderStyle borderStyle_ = bsSingle;
};

class TListBox : public TCustomListBox {
  DECLARE_CLASS(TListBox, TCustomListBox)
};

enum TComboBoxStyle : std::uint8_t { csDropDown, csSimple, csDropDownList };
DECLARE_TYPEINFO(TComboBoxStyle)

// An edit box with a list of strings to choose its text from.
class TCustomComboBox : public TWinControl {
  DECLARE_CLASS(TCustomComboBox, TWinControl)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  TStrings* Items() const;
  void SetItems(TStrings* v);
  // Choosing an item shows its text; -1 (or a value outside the items) none.
  int ItemIndex() const { return itemIndex_; }
  void SetItemIndex(int v);
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle v);
  int DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(int v) { dropDownCount_ = v; }
  // The height of a row of the dropped-down list.
  int ItemHeight() const { return itemHeight_; }
  void SetItemHeight(int v);

  // The list of items dropped down under the box, in a pop-up window: a
  // press on the button (anywhere with csDropDownList), Alt+Down or F4
  // drop it; a click or Enter chooses, Escape or a press beside it closes.
  bool DroppedDown() const;
  void SetDroppedDown(bool v);
  // Chooses an item as the user does: ItemIndex, then OnChange when it changed.
  void ChooseItem(int index);

  void KeyDown(Word& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;

  TNotifyEvent OnChange, OnDropDown, OnCloseUp;

 protected:
  void PaintSelf(TCanvas* canvas) override;  // the text box with its drop-down button
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TComboDropDown;
  TStringList* items_ = nullptr;
  int itemIndex_ = -1;
  TComboBoxStyle style_ = csDropDown;
  int dropDownCount_ = 8;
  int itemHeight_ = 13;
  TComponent* dropDown_ = nullptr;  // the open list's window, followed
};

class TComboBox : public TCustomComboBox {
  DECLARE_CLASS(TComboBox, TCustomComboBox)
};

// An edit box of several lines: Lines and Text are the same text, the lines
// joined by CR LF.
class TCustomMemo : public TCustomEdit {
  DECLARE_CLASS(TCustomMemo, TCustomEdit)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  TStrings* Lines() const;
  void SetLines(TStrings* v);
  // Lines wrap to the width unless a horizontal bar shows.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool v);
  // The bars shown whether or not the text needs them (their arrows grey
  // when it does not): the vertical one scrolls by rows, the horizontal one
  // by pixels.
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle v);

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;

 protected:
  void PaintSelf(TCanvas* canvas) override;  // a sunken white box, the lines from the top, the bars
  void TextChanged() override;
  // Lines wrap and move: typing repaints the box whole.
  TRect TypedRect(std::string_view, std::string_view) const override { return TRect{0, 0, Width(), Height()}; }

 private:
  void LinesChanged(TObject* sender);
  bool Wraps() const { return wordWrap_ && scrollBars_ != ssHorizontal && scrollBars_ != ssBoth; }
  TTextFormat LineFormat() const;
  TRect InnerRect() const;  // inside the border
  // The rows `line` takes in a text area `width` wide.
  int RowsOf(const std::string& line, int width, int rowHeight) const;
  TWindowScrollBars& SyncedBars() const;
  void BarScrolled(TScrollBarKind kind, int position);

  TStringList* lines_ = nullptr;
  mutable TWindowScrollBars bars_;
  TScrollStyle scrollBars_ = ssNone;
  int topRow_ = 0, leftOffset_ = 0;  // how far the text is scrolled
  bool wordWrap_ = true;
  bool syncing_ = false;  // Lines and Text follow each other without looping
};

class TMemo : public TCustomMemo {
  DECLARE_CLASS(TMemo, TCustomMemo)
};

// ---------------------------------------------------------------------------
// Scroll bars

// A scroll bar as a control of its own: the arrows step SmallChange, the
// track pages by LargeChange, the thumb drags, the keys (arrows, Page Up
// and Down, Home, End) and the wheel move it. Each move the user makes
// goes through OnScroll, which may change the position asked for.
class TScrollBar : public TWinControl {
  DECLARE_CLASS(TScrollBar, TWinControl)
 public:
  void Create(TComponent* owner) override;

  TScrollBarKind Kind() const { return bar_.Kind(); }
  void SetKind(TScrollBarKind v);  // swaps width and height outside a layout's read
  int Min() const { return bar_.Min(); }
  void SetMin(int v) { SetParams(Position(), v, Max()); }
  int Max() const { return bar_.Max(); }
  void SetMax(int v) { SetParams(Position(), Min(), v); }
  int PageSize() const { return pageSize_; }
  void SetPageSize(int v);
  // Moves the thumb within Min..Max - PageSize + 1 and raises OnChange.
  int Position() const { return bar_.Position(); }
  void SetPosition(int v) { SetParams(v, Min(), Max()); }
  // Raises EInvalidOperation "Scroll bar property out of range" for a Max
  // below Min or below the page.
  void SetParams(int position, int min, int max);
  TScrollBarInc SmallChange() const { return TScrollBarInc(bar_.SmallChange()); }
  void SetSmallChange(TScrollBarInc v) { bar_.SetSmallChange(v); }
  TScrollBarInc LargeChange() const { return largeChange_; }
  void SetLargeChange(TScrollBarInc v);

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;
  void KeyDown(Word& key, TShiftState shift) override;
  bool PaintsWholeBounds() const override { return true; }

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

 protected:
  void PaintSelf(TCanvas* canvas) override;
  void EnabledChanged() override;
  virtual void Scroll(TScrollCode code, int& position);
  virtual void Change();

 private:
  TRect BarRect() const { return TRect{0, 0, Width(), Height()}; }
  // A move the user asked for: OnScroll, then the position it leaves.
  void UserScroll(TScrollCode code, int position);

  TScrollBarTrack bar_{sbHorizontal};
  int pageSize_ = 0;
  TScrollBarInc largeChange_ = 1;
};
