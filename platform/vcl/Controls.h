// Controls: controls and windowed controls, their windows in a small window
// manager, alignment, and the painting of a control tree into a bitmap.
//
// One interface, its implementation split by subject:
//   Controls.cpp            type information, size constraints, TControl
//   ControlsWinControl.cpp  TWinControl: child controls, tab order, focus, keys
//   ControlsWindows.cpp     the window manager's records, a control's window
//   ControlsAlign.cpp       alignment, anchors and margins
//   ControlsPaint.cpp       painting the tree, drawing helpers, TGraphicControl
//                           and TCustomControl
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Classes.h"
#include "Graphics.h"

class TControl;
class TWinControl;
class TDragObject;
class TPopupMenu;
class TDragDockObject;

// ---------------------------------------------------------------------------
// Types the published tables name

enum TAlign : std::uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
DECLARE_TYPEINFO(TAlign)

enum TAnchorKind : std::uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
DECLARE_TYPEINFO(TAnchorKind)
DECLARE_TYPEINFO(TAnchors)
inline constexpr TAnchors AnchorsLeftTop{akLeft, akTop};  // the default, bits 3

enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
DECLARE_TYPEINFO(TAlignment)

// Cursors: stored layouts write them by name (crDrag) through the mapping
// registered for TCursor.
using TCursor = std::int16_t;
DECLARE_TYPEINFO(TCursor)
inline constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4,
                         crSizeNESW = -6, crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10,
                         crHourGlass = -11, crDrag = -12, crNoDrop = -13, crHSplit = -14, crVSplit = -15,
                         crMultiDrag = -16, crSQLWait = -17, crNo = -18, crAppStart = -19, crHelp = -20,
                         crHandPoint = -21, crSizeAll = -22, crSize = -22;
bool CursorToIdent(std::int64_t cursor, std::string& ident);
bool IdentToCursor(std::string_view ident, std::int64_t& cursor);
// Each cursor name, in a fixed order.
void GetCursorValues(const std::function<void(const std::string&)>& proc);

using TCaption = std::string;
DECLARE_TYPEINFO(TCaption)

enum TBiDiMode : std::uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
DECLARE_TYPEINFO(TBiDiMode)
enum TDragKind : std::uint8_t { dkDrag, dkDock };
DECLARE_TYPEINFO(TDragKind)
enum TDragMode : std::uint8_t { dmManual, dmAutomatic };
DECLARE_TYPEINFO(TDragMode)
enum TDragState : std::uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
DECLARE_TYPEINFO(TDragState)
enum THelpType : std::uint8_t { htKeyword, htContext };
DECLARE_TYPEINFO(THelpType)
using THelpContext = std::int32_t;
DECLARE_TYPEINFO(THelpContext)

// What an action gives the controls linked to it.
struct TActionValues {
  std::string Caption, Hint;
  bool Enabled = true, Visible = true, Checked = false;
  THelpContext HelpContext = 0;
  std::int32_t ImageIndex = -1;
  int GroupIndex = 0;
  TShortCut ShortCut = 0;
  bool AutoCheck = false;
};

// Whether `own` is the client's own value, not what the action gave it
// (`given`, null without a linked action), and so stored with the client.
template <class T>
bool IsOwnActionValue(const TActionValues* given, const T& own, T TActionValues::*value) {
  return !given || !(given->*value == own);
}

// A change of a linked action as a control takes it: a value follows the
// action while the control still shows what the action gave it before (a
// value of the control's own stays); when the link is made every value
// follows, but while a layout is read only over the control's default.
struct TActionChange {
  const TActionValues& Now;
  const TActionValues* Given;  // null when the link is being made
  bool Loading;

  // Whether the control's value `own` becomes the action's.
  template <class T>
  bool Follows(const T& own, T TActionValues::*value) const {
    if (own == Now.*value) return false;
    if (Given) return own == Given->*value;
    return !Loading || own == TActionValues{}.*value;
  }
};
using TTabOrder = std::int16_t;  // -1: append after the siblings
DECLARE_TYPEINFO(TTabOrder)
enum TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };
DECLARE_TYPEINFO(TMouseButton)
enum TShiftStateFlag : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;
DECLARE_TYPEINFO(TShiftStateFlag)
DECLARE_TYPEINFO(TShiftState)

using TBorderWidth = std::int32_t;  // 0..MaxInt
DECLARE_TYPEINFO(TBorderWidth)
// A form's border; TBorderStyle is its subrange bsNone..bsSingle.
enum TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
DECLARE_TYPEINFO(TFormBorderStyle)
DECLARE_TYPEINFO(TBorderStyle)
enum TBevelCut : std::uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
DECLARE_TYPEINFO(TBevelCut)
using TBevelWidth = std::int32_t;  // 1..MaxInt
DECLARE_TYPEINFO(TBevelWidth)
using TConstraintSize = std::int32_t;  // 0..MaxInt; 0 means no limit
DECLARE_TYPEINFO(TConstraintSize)

using TModalResult = std::int32_t;
DECLARE_TYPEINFO(TModalResult)
inline constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                              mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

// ---------------------------------------------------------------------------
// Event types

using TMouseEvent = TEvent<TObject* /*Sender*/, TMouseButton, TShiftState, int /*X*/, int /*Y*/>;
using TMouseMoveEvent = TEvent<TObject*, TShiftState, int /*X*/, int /*Y*/>;
using TKeyEvent = TEvent<TObject*, Word& /*Key*/, TShiftState>;
using TKeyPressEvent = TEvent<TObject*, char& /*Key*/>;
using TDragDropEvent = TEvent<TObject*, TObject* /*Source*/, int /*X*/, int /*Y*/>;
using TDragOverEvent = TEvent<TObject*, TObject* /*Source*/, int, int, TDragState, bool& /*Accept*/>;
using TEndDragEvent = TEvent<TObject*, TObject* /*Target*/, int, int>;
using TStartDragEvent = TEvent<TObject*, TDragObject*& /*DragObject*/>;
using TStartDockEvent = TEvent<TObject*, TDragDockObject*& /*DragObject*/>;
using TUnDockEvent = TEvent<TObject*, TControl* /*Client*/, TWinControl* /*NewTarget*/, bool& /*Allow*/>;
using TDockDropEvent = TEvent<TObject*, TDragDockObject* /*Source*/, int, int>;
using TDockOverEvent = TEvent<TObject*, TDragDockObject* /*Source*/, int, int, TDragState, bool& /*Accept*/>;
using TGetSiteInfoEvent =
    TEvent<TObject*, TControl* /*DockClient*/, TRect& /*InfluenceRect*/, TPoint /*MousePos*/, bool& /*CanDock*/>;
using TConstrainedResizeEvent = TEvent<TObject*, int& /*MinWidth*/, int& /*MinHeight*/, int& /*MaxWidth*/,
                                       int& /*MaxHeight*/>;
using TContextPopupEvent = TEvent<TObject*, TPoint /*MousePos*/, bool& /*Handled*/>;
using TMouseWheelEvent = TEvent<TObject*, TShiftState, int /*WheelDelta*/, TPoint /*MousePos*/, bool& /*Handled*/>;
using TMouseWheelUpDownEvent = TEvent<TObject*, TShiftState, TPoint /*MousePos*/, bool& /*Handled*/>;
using TCanResizeEvent = TEvent<TObject*, int& /*NewWidth*/, int& /*NewHeight*/, bool& /*Resize*/>;
DECLARE_TYPEINFO(TMouseEvent)
DECLARE_TYPEINFO(TMouseMoveEvent)
DECLARE_TYPEINFO(TKeyEvent)
DECLARE_TYPEINFO(TKeyPressEvent)
DECLARE_TYPEINFO(TDragDropEvent)
DECLARE_TYPEINFO(TDragOverEvent)
DECLARE_TYPEINFO(TEndDragEvent)
DECLARE_TYPEINFO(TStartDragEvent)
DECLARE_TYPEINFO(TStartDockEvent)
DECLARE_TYPEINFO(TUnDockEvent)
DECLARE_TYPEINFO(TDockDropEvent)
DECLARE_TYPEINFO(TDockOverEvent)
DECLARE_TYPEINFO(TGetSiteInfoEvent)
DECLARE_TYPEINFO(TConstrainedResizeEvent)
DECLARE_TYPEINFO(TContextPopupEvent)
DECLARE_TYPEINFO(TMouseWheelEvent)
DECLARE_TYPEINFO(TMouseWheelUpDownEvent)
DECLARE_TYPEINFO(TCanResizeEvent)

// ---------------------------------------------------------------------------
// Windows: records in a small window manager

using HWND = std::uintptr_t;  // 0: none

inline constexpr std::uint32_t WS_POPUP = 0x80000000u, WS_CHILD = 0x40000000u, WS_VISIBLE = 0x10000000u,
                               WS_DISABLED = 0x08000000u, WS_CLIPSIBLINGS = 0x04000000u,
                               WS_CLIPCHILDREN = 0x02000000u, WS_CAPTION = 0x00C00000u, WS_BORDER = 0x00800000u,
                               WS_DLGFRAME = 0x00400000u, WS_VSCROLL = 0x00200000u, WS_HSCROLL = 0x00100000u,
                               WS_SYSMENU = 0x00080000u, WS_THICKFRAME = 0x00040000u, WS_TABSTOP = 0x00010000u;
inline constexpr std::uint32_t WS_EX_DLGMODALFRAME = 0x1u, WS_EX_TOOLWINDOW = 0x80u, WS_EX_CLIENTEDGE = 0x200u,
                               WS_EX_CONTROLPARENT = 0x10000u;

struct TWndClass {
  std::uint32_t Style = 0;
  std::string ClassName;
};

// What CreateParams fills and CreateWnd turns into a window.
struct TCreateParams {
  std::string Caption;
  std::uint32_t Style = 0;
  std::uint32_t ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND WndParent = 0;
  void* Param = nullptr;
  TWndClass WindowClass;
  std::string WinClassName;
};

struct TWindowRecord {
  HWND Handle = 0;
  HWND Parent = 0;
  TWinControl* Control = nullptr;  // null for windows no control owns (the application's)
  TRect Rect;                      // in the parent window's client coordinates
  std::string Caption;
  std::uint32_t Style = 0;
  std::uint32_t ExStyle = 0;
  std::string ClassName;
  // What waits for painting: rectangles of the window, from its top-left
  // corner (the control's bounds, borders included).
  std::vector<TRect> InvalidRects;
  bool Invalid() const { return !InvalidRects.empty(); }
};

// Queries of the window manager (for the host and tests).
std::optional<TWindowRecord> FindWindowRecord(HWND handle);
std::vector<HWND> ChildWindows(HWND parent);  // creation order
int WindowCount();
TWinControl* FindControl(HWND handle);  // null for no window or a window of no control
// Window creation and upkeep, as CreateWnd and the controls use it.
HWND CreateWindowRecord(const TCreateParams& params, TWinControl* control);
void DestroyWindowRecord(HWND handle);  // its child windows go first
void SetWindowRecordRect(HWND handle, const TRect& rect);
void SetWindowRecordParent(HWND handle, HWND parent);
void SetWindowRecordCaption(HWND handle, const std::string& caption);
void InvalidateWindowRecord(HWND handle, const TRect& rect);
void ValidateWindowRecord(HWND handle);  // nothing waits for painting
// What waits for painting, which then no longer does.
std::vector<TRect> TakeWindowRecordInvalidRects(HWND handle);
bool AnyControlWindowInvalid();  // of any control's window
// The control's window that alone waits for painting; 0 when none or more
// than one wait, or when which one is not known.
HWND SoleInvalidControlWindow();

// Raises a guard flag for the length of a scope and lowers it on every way
// out, exceptions included (what keeps alignment and the like from re-entering).
class TFlagScope {
 public:
  explicit TFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~TFlagScope() { flag_ = false; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;

 private:
  bool& flag_;
};

// Points `field`, a reference `follower` keeps to another component, at
// `value`, and asks to be told when that one is freed; the follower's
// Notification then forgets it.
template <class T>
void SetFollowedComponent(TComponent* follower, T*& field, T* value) {
  if (field == value) return;
  if (field) field->RemoveFreeNotification(follower);
  field = value;
  if (value) value->FreeNotification(follower);
}

// ---------------------------------------------------------------------------
// Sub-objects

class TSizeConstraints : public TPersistent {
  DECLARE_CLASS(TSizeConstraints, TPersistent)
 public:
  explicit TSizeConstraints(TControl* control = nullptr) : control_(control) {}
  TConstraintSize MinWidth() const { return minWidth_; }
  TConstraintSize MinHeight() const { return minHeight_; }
  TConstraintSize MaxWidth() const { return maxWidth_; }
  TConstraintSize MaxHeight() const { return maxHeight_; }
  void SetMinWidth(TConstraintSize v);
  void SetMinHeight(TConstraintSize v);
  void SetMaxWidth(TConstraintSize v);
  void SetMaxHeight(TConstraintSize v);
  void Assign(TPersistent* source) override;
  TNotifyEvent OnChange;

 protected:
  TPersistent* GetOwner() const override;

 private:
  void Change();
  TControl* control_;
  TConstraintSize minWidth_ = 0, minHeight_ = 0, maxWidth_ = 0, maxHeight_ = 0;
};
extern const TTypeInfo TSizeConstraints_ClassTypeInfo;

#if KALBRIN_FLAVOUR == 100
// Space kept around a control that aligns with margins.
class TMargins : public TPersistent {
  DECLARE_CLASS(TMargins, TPersistent)
 public:
  explicit TMargins(TControl* control = nullptr) : TMargins(control, 3) {}
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Right() const { return right_; }
  int Bottom() const { return bottom_; }
  void SetLeft(int v) { Set(left_, v); }
  void SetTop(int v) { Set(top_, v); }
  void SetRight(int v) { Set(right_, v); }
  void SetBottom(int v) { Set(bottom_, v); }
  void Assign(TPersistent* source) override;

 protected:
  TMargins(TControl* control, int each) : control_(control), left_(each), top_(each), right_(each), bottom_(each) {}
  TPersistent* GetOwner() const override;
  TControl* Control() const { return control_; }
  // A side changed: what it spaces is aligned again.
  virtual void Changed();

 private:
  void Set(int& field, int v);
  TControl* control_;
  int left_, top_, right_, bottom_;
};
extern const TTypeInfo TMargins_ClassTypeInfo;

// Space a windowed control keeps inside its client area, between its edges
// and the children it aligns.
class TPadding : public TMargins {
  DECLARE_CLASS(TPadding, TMargins)
 public:
  explicit TPadding(TWinControl* control = nullptr);

 protected:
  void Changed() override;
};
extern const TTypeInfo TPadding_ClassTypeInfo;
#endif

// ---------------------------------------------------------------------------
// TControl

class TControl : public TComponent {
  DECLARE_CLASS(TControl, TComponent)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  // Parenting
  TWinControl* Parent() const { return parent_; }
  // Moves the control to `parent`'s child controls (the old parent's
  // RemoveControl, the new one's InsertControl); raises EInvalidOperation
  // for a control that would contain itself.
  virtual void SetParent(TWinControl* parent);
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* value) override;
  // Takes the reader's Parent as its parent before reading its properties;
  // what a change of bounds sets off runs once, when the read is done.
  void ReadState(TReader* reader) override;

  // Position and size, in the parent's client coordinates. Each setter
  // takes effect at once (constraints applied, window moved, children of
  // the parent re-aligned), but for a control being read: its ReadState
  // does that once, at the end.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
  void SetTop(int v) { SetBounds(left_, v, width_, height_); }
  void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
  void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
  virtual void SetBounds(int left, int top, int width, int height);
  // Held to int's range at its far edge: a control there never wraps.
  TRect BoundsRect() const {
    return TRect{left_, top_, int(std::min<long long>(INT_MAX, (long long)left_ + width_)),
                 int(std::min<long long>(INT_MAX, (long long)top_ + height_))};
  }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top); }
  // The client area in client coordinates (origin 0,0).
  virtual TRect GetClientRect() const;
  TRect ClientRect() const { return GetClientRect(); }
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int v);
  void SetClientHeight(int v);
  // Where the client area starts inside the control's bounds (past borders).
  virtual TPoint ClientOffset() const { return TPoint{0, 0}; }
  // The client area's origin on the screen (a parentless control's Left and
  // Top are screen coordinates), and conversions to and from it.
  TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;

  TAlign Align() const { return align_; }
  void SetAlign(TAlign v);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors v) { anchors_ = v; }
  bool IsAnchorsStored() const;
  // Made when first asked for: most controls never have limits, and a
  // large container keeps a small block fewer per control.
  TSizeConstraints* Constraints() const;
  void SetConstraints(TSizeConstraints* v) { Constraints()->Assign(v); }
  // Applies the constraints to a proposed size (OnConstrainedResize may
  // adjust the limits first).
  void ConstrainSize(int& width, int& height);
#if KALBRIN_FLAVOUR == 100
  bool AlignWithMargins() const { return alignWithMargins_; }
  void SetAlignWithMargins(bool v);
  TMargins* Margins() const { return margins_; }
  void SetMargins(TMargins* v) { margins_->Assign(v); }
#endif

  // Text: Caption and Text are the same string.
  std::string Caption() const { return GetText(); }
  void SetCaption(const std::string& v) { SetText(v); }
  std::string Text() const { return GetText(); }
  virtual std::string GetText() const { return text_; }
  virtual void SetText(const std::string& v);
  bool IsCaptionStored() const;  // not when it is the action's

  TColor Color() const { return color_; }
  void SetColor(TColor v);  // clears ParentColor
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool v);  // true takes the parent's colour
  bool IsColorStored() const { return !parentColor_; }
  TFont* Font() const { return &font_; }
  void SetFont(TFont* v) { font_.Assign(v); }  // clears ParentFont
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool v);  // true takes the parent's font
  bool IsFontStored() const { return !parentFont_; }

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool IsVisibleStored() const;
  // Visible, and so is every parent up to a parentless one.
  bool Showing() const;
  // Takes part in its parent's painting and alignment: visible, or hidden
  // but being designed (a designer shows hidden controls, unless their
  // class hides them there too).
  virtual bool ShownInParent() const;
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool v);
  bool IsEnabledStored() const;

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& v) { hint_ = v; }
  bool IsHintStored() const;
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool v);  // clears ParentShowHint
  bool ParentShowHint() const { return parentShowHint_; }
  void SetParentShowHint(bool v);
  bool IsShowHintStored() const { return !parentShowHint_; }

  TBiDiMode BiDiMode() const { return biDiMode_; }
  void SetBiDiMode(TBiDiMode v);  // clears ParentBiDiMode
  bool ParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool v);
  bool IsBiDiModeStored() const { return !parentBiDiMode_; }
  bool Ctl3D() const { return ctl3D_; }
  void SetCtl3D(bool v);  // clears ParentCtl3D
  bool ParentCtl3D() const { return parentCtl3D_; }
  void SetParentCtl3D(bool v);
  bool IsCtl3DStored() const { return !parentCtl3D_; }

  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor v) { cursor_ = v; }
  TCursor DragCursor() const { return dragCursor_; }
  void SetDragCursor(TCursor v) { dragCursor_ = v; }
  TDragKind DragKind() const { return dragKind_; }
  void SetDragKind(TDragKind v) { dragKind_ = v; }
  TDragMode DragMode() const { return dragMode_; }
  void SetDragMode(TDragMode v) { dragMode_ = v; }
  THelpType HelpType() const { return helpType_; }
  void SetHelpType(THelpType v) { helpType_ = v; }
  const std::string& HelpKeyword() const { return helpKeyword_; }
  void SetHelpKeyword(const std::string& v);  // also sets HelpType to htKeyword
  THelpContext HelpContext() const { return helpContext_; }
  void SetHelpContext(THelpContext v);  // also sets HelpType to htContext

  TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* v);  // forgotten when the menu is freed
  bool IsOnClickStored() const;
  // The action whose Caption, Enabled, Hint and Visible the control takes,
  // and whose OnExecute a click runs; what it takes is not stored with it.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* v);
  // What the linked action gave the control, when it is one that has values.
  const TActionValues* LinkedValues() const;
  // Whether `own` is the control's own value, not the linked action's, and
  // so stored with the control.
  template <class T>
  bool IsOwnValue(const T& own, T TActionValues::*value) const {
    return IsOwnActionValue(LinkedValues(), own, value);
  }

  // Actions of the user, raising the events.
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  // The pointer has left the control: moved onto another one, or out of
  // the window.
  virtual void MouseLeave() {}
  // The wheel turned over the control (120 a notch, positive away from the
  // user): OnMouseWheel, then OnMouseWheelUp or Down, then whatever the
  // control scrolls. True when one of them handled it.
  virtual bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos);

  // Painting. There is no screen: Invalidate marks the control's rectangle
  // in the window record that shows it as waiting for painting, Update and
  // Repaint count that window as painted. Pixels come from PaintTo /
  // PaintControlTree, and a window's surface repaints what waits.
  void Invalidate();
  // Marks `rect` of the control (from its top-left corner) as waiting.
  void InvalidateBoundsRect(const TRect& rect);
  void Update();
  void Repaint();
  // Paints the control and its visible children onto `canvas`, the
  // control's top-left corner at (x, y), clipped to its bounds.
  void PaintTo(TCanvas* canvas, int x, int y);
  // True for a class whose PaintSelf sets every pixel of its bounds, with
  // whatever brush, pen and font the canvas holds (a descendant that paints
  // otherwise must say so again): where it holds all of a repaint, what lies
  // beneath it is not painted.
  virtual bool PaintsWholeBounds() const { return false; }
  void BringToFront();
  void SendToBack();

  TNotifyEvent OnClick, OnDblClick, OnResize;
  TMouseEvent OnMouseDown, OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TMouseWheelEvent OnMouseWheel;
  TMouseWheelUpDownEvent OnMouseWheelDown, OnMouseWheelUp;
  TDragDropEvent OnDragDrop;
  TDragOverEvent OnDragOver;
  TEndDragEvent OnEndDock, OnEndDrag;
  TStartDockEvent OnStartDock;
  TStartDragEvent OnStartDrag;
  TConstrainedResizeEvent OnConstrainedResize;
  TContextPopupEvent OnContextPopup;
  TCanResizeEvent OnCanResize;

 protected:
  // Draws the control itself (not its children) with the canvas origin at
  // the control's top-left corner. The base draws nothing.
  virtual void PaintSelf(TCanvas* canvas);
  // Hooks that run after the named state changed (also when it came from
  // the parent).
  virtual void TextChanged();
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void EnabledChanged();
  virtual void VisibleChanged();
  virtual void Resize();  // after a size change; raises OnResize
  virtual bool CanResize(int& width, int& height);
  // The parent's colour, font, hint flag, bidi mode or Ctl3D changed.
  virtual void ParentChanged();
  // After SetBounds moved or sized the control (`old` is where it was).
  virtual void BoundsChanged(const TRect& old);
  // Takes Caption, Enabled, Hint, Visible and HelpContext from the linked
  // action; controls that show more of it (Checked, ImageIndex) add theirs.
  virtual void ActionChange(const TActionChange& change);
  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;
  // The window (own or nearest parent's) that shows this control.
  HWND ShowingWindow() const;
  // Marks `rect` of the parent's client area as waiting for painting (where
  // the control was or now is).
  void InvalidateInParent(const TRect& rect);

 private:
  void TakeParentColor();
  void TakeParentFont();
  void TakeParentFlags();
  void FontChange(TObject* sender);
  void ConstraintsChange(TObject* sender);
  void NotifyChildren();

  TWinControl* parent_ = nullptr;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  TAlign align_ = alNone;
  TAnchors anchors_ = AnchorsLeftTop;
  mutable TSizeConstraints* constraints_ = nullptr;
  std::string text_;
  TColor color_ = clWindow;
  bool parentColor_ = true;
  // Held in the control: a block of its own per control was one more for
  // a large container to make, free and consolidate.
  mutable TFont font_;
  bool parentFont_ = true;
  bool takingParentFont_ = false;
  bool visible_ = true;
  bool enabled_ = true;
  std::string hint_;
  bool showHint_ = false, parentShowHint_ = true;
  TBiDiMode biDiMode_ = bdLeftToRight;
  bool parentBiDiMode_ = true;
  bool ctl3D_ = true, parentCtl3D_ = true;
  TCursor cursor_ = crDefault;
  TCursor dragCursor_ = crDrag;
  TDragKind dragKind_ = dkDrag;
  TDragMode dragMode_ = dmManual;
  THelpType helpType_ = htContext;
  std::string helpKeyword_;
  THelpContext helpContext_ = 0;
  TPopupMenu* popupMenu_ = nullptr;
  class TActionLink;
  TActionLink* actionLink_ = nullptr;  // made with the first action, freed in Destroy
#if KALBRIN_FLAVOUR == 100
  bool alignWithMargins_ = false;
  TMargins* margins_ = nullptr;
#endif

  friend class TWinControl;
};

// ---------------------------------------------------------------------------
// TWinControl

class TWinControl : public TControl {
  DECLARE_CLASS(TWinControl, TControl)
 public:
  void Destroy() override;

  // Child controls, in insertion order (the painting order).
  int ControlCount() const { return int(controls_.size()); }
  TControl* Controls(int index) const;  // raises EListError outside 0..count-1
  int IndexOfControl(const TControl* control) const;  // -1 when not a child
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(const TControl* control) const;  // itself or a descendant
  // The topmost visible child under `pos` (client coordinates): the last in
  // child order wins; disabled children count only when allowed.
  TControl* ControlAtPos(TPoint pos, bool allowDisabled = false, bool allowWinControls = true) const;

  // The window, created on demand (the parent's first).
  HWND Handle();
  bool HandleAllocated() const { return handle_ != 0; }
  void HandleNeeded();
  // Destroys the window and those of the child controls; the next Handle
  // creates them again (under whatever parent there is then).
  void DestroyHandle();
  // The window to hang under when there is no parent control.
  HWND ParentWindow() const { return parentWindow_; }
  void SetParentWindow(HWND v) { parentWindow_ = v; }

  void SetParent(TWinControl* parent) override;
  void SetText(const std::string& v) override;

  // Alignment of the child controls inside the client area.
  void Realign();
  void DisableAlign() { ++alignDisabled_; }
  void EnableAlign();
  // The part of the client area that children align in.
  virtual void AdjustClientRect(TRect& rect) const;

  TTabOrder TabOrder() const;
  void SetTabOrder(TTabOrder v);  // moves the control among its siblings; -1 or beyond: last
  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool v) { tabStop_ = v; }
  // The windowed children in tab order.
  const std::vector<TWinControl*>& TabList() const { return tabList_; }
  bool DockSite() const { return dockSite_; }
  void SetDockSite(bool v) { dockSite_ = v; }
  bool UseDockManager() const { return useDockManager_; }
  void SetUseDockManager(bool v) { useDockManager_ = v; }

  // Focus: one control of the application has it at a time.
  bool Focused() const;
  virtual bool CanFocus() const;  // showing and enabled up the parent chain
  // Raises EInvalidOperation "Cannot focus a disabled or invisible window"
  // when the control cannot take the focus.
  virtual void SetFocus();

  virtual void KeyDown(Word& key, TShiftState shift);
  virtual void KeyPress(char& key);
  virtual void KeyUp(Word& key, TShiftState shift);
  // A navigation key (Tab, arrows, Enter, Escape) the focused control left,
  // offered to the window's controls before the window's own navigation:
  // true when one took it. The base offers it to the showing windowed
  // children in turn.
  virtual bool DialogKey(Word key, TShiftState shift);
  // Whether typed text is for the control now (an edit box, a grid that
  // edits its cells); the input queue refuses text for any other.
  virtual bool TakesTypedText() const { return false; }

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void SetChildOrder(TComponent* child, int order) override;

#if KALBRIN_FLAVOUR == 100
  void Create(TComponent* owner) override;
  TPadding* Padding() const { return padding_; }
  void SetPadding(TPadding* v) { padding_->Assign(v); }
#endif

  TNotifyEvent OnEnter, OnExit;
  TKeyEvent OnKeyDown, OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TDockDropEvent OnDockDrop;
  TDockOverEvent OnDockOver;
  TGetSiteInfoEvent OnGetSiteInfo;
  TUnDockEvent OnUnDock;

 protected:
  virtual void CreateParams(TCreateParams& params);
  // Creates the window from the creation parameters; a child window whose
  // WndParent is 0 raises EInvalidOperation "Control '<name>' has no parent
  // window".
  virtual void CreateWnd();
  virtual void CreateHandle();
  virtual void DestroyWnd();
  // Places the child controls: alTop, alBottom, alLeft, alRight, then
  // alClient, each in the room the earlier ones leave. `control`, the one
  // whose change asked for this, goes first among equals.
  virtual void AlignControls(TControl* control, TRect& rect);
  virtual void DoEnter();
  virtual void DoExit();
  // Told on the top of the parent chain: the focus moved to `control`, or
  // `control` is leaving the tree (with whatever focus it held inside).
  virtual void FocusChanged(TWinControl* control);
  virtual void RemoveFocus(TControl* control);
  void PaintSelf(TCanvas* canvas) override;  // fills the client area with Color
  void Loaded() override;
  void BoundsChanged(const TRect& old) override;

 private:
  void AnchorChildren(int deltaWidth, int deltaHeight);
  void RealignFor(TControl* control);
  void FixupTabList();
  void NumberTabs(std::size_t from, std::size_t to);
  // Its place in the parent's tab list; the list's size when not there.
  std::size_t TabIndex() const;
  TWinControl* TopParent();

  std::vector<TControl*> controls_;
  std::vector<TWinControl*> tabList_;
  TTabOrder tabOrder_ = -1;  // as set; the place among the siblings once inserted
  HWND handle_ = 0;
  HWND parentWindow_ = 0;
  int alignDisabled_ = 0;
  bool aligning_ = false;
  bool tabStop_ = false;
  bool dockSite_ = false;
  bool useDockManager_ = false;
#if KALBRIN_FLAVOUR == 100
  TPadding* padding_ = nullptr;
#endif

  friend class TControl;
};

// The control that has the focus; null when none has.
TWinControl* FocusedControl();

// `control` is `outer` or lies somewhere inside it.
bool IsControlWithin(const TControl* control, const TControl* outer);

// ---------------------------------------------------------------------------
// Self-painting controls

// A self-painting control's canvas, made when first asked for: a control
// that is never painted (most of a large container's, until shown) keeps
// four small blocks fewer.
class TLazyCanvas {
 public:
  TCanvas* Get() const {
    if (!canvas_) canvas_.reset(new TCanvas);
    return canvas_.get();
  }

 private:
  mutable Owned<TCanvas> canvas_;
};

// A control without a window that draws itself on its parent.
class TGraphicControl : public TControl {
  DECLARE_CLASS(TGraphicControl, TControl)
 public:
  TCanvas* Canvas() const { return canvas_.Get(); }

 protected:
  virtual void Paint() {}
  void PaintSelf(TCanvas* canvas) override;
  // For a class whose Paint covers every pixel of its client area (and a
  // descendant's Paint must then do so too): its background is not erased
  // before Paint.
  void SetOpaque(bool on) { opaque_ = on; }

 private:
  TLazyCanvas canvas_;
  bool opaque_ = false;
};

// A windowed control that draws itself.
class TCustomControl : public TWinControl {
  DECLARE_CLASS(TCustomControl, TWinControl)
 public:
  TCanvas* Canvas() const { return canvas_.Get(); }

 protected:
  virtual void Paint() {}
  void PaintSelf(TCanvas* canvas) override;
  // For a class whose Paint covers every pixel of its client area (and a
  // descendant's Paint must then do so too): its background is not erased
  // before Paint.
  void SetOpaque(bool on) { opaque_ = on; }

 private:
  TLazyCanvas canvas_;
  bool opaque_ = false;
};

// Paints `control` and its visible children into `bitmap`, which is sized
// to the control first.
void PaintControlTree(TControl* control, TBitmap* bitmap);

// ---------------------------------------------------------------------------
// Scroll bars

enum TScrollBarKind : std::uint8_t { sbHorizontal, sbVertical };
DECLARE_TYPEINFO(TScrollBarKind)
enum TScrollCode : std::uint8_t {
  scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll
};
DECLARE_TYPEINFO(TScrollCode)

inline constexpr int ScrollBarSize = 16;  // width of a vertical bar, height of a horizontal one

// One scroll bar as a control draws it in a rectangle of its own: the
// positions Min..MaxPosition, where PageSize positions show at once (0: a
// bar without pages, whose thumb keeps its size). Press, Drag and the wheel
// work it as the mouse does; each gives the position the user asks for,
// which is the owner's to take with SetPosition.
class TScrollBarTrack {
 public:
  explicit TScrollBarTrack(TScrollBarKind kind) : kind_(kind) {}
  TScrollBarKind Kind() const { return kind_; }
  void SetKind(TScrollBarKind v) { kind_ = v; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  int PageSize() const { return pageSize_; }
  int Position() const { return position_; }
  // The last position a page still fills: Max - PageSize + 1.
  int MaxPosition() const { return std::max(min_, max_ - std::max(pageSize_ - 1, 0)); }
  // Sets the range and the page; the position is kept inside.
  void SetRange(int min, int max, int pageSize);
  void SetPosition(int v);  // clamped to Min..MaxPosition
  int SmallChange() const { return smallChange_; }
  void SetSmallChange(int v) { smallChange_ = std::max(1, v); }
  // 0: a page is PageSize.
  int LargeChange() const { return largeChange_; }
  void SetLargeChange(int v) { largeChange_ = std::max(0, v); }

  // The parts of a bar drawn in `r`: the arrow buttons at both ends, the
  // track between them and the thumb on it (empty when the track has no
  // room for one or there is nothing to scroll).
  struct TParts {
    TRect LineUp, LineDown, Track, Thumb;
  };
  TParts PartsIn(const TRect& r) const;
  // The classic bar: raised arrow buttons (sunken while held), a dotted
  // track, a raised thumb; disabled, grey arrows and no thumb.
  void Paint(TCanvas* canvas, const TRect& r, bool enabled) const;

  // A left press at `p` in the bar `r`: an arrow steps a line, the track a
  // page towards `p`, the thumb is held for Drag. False when nothing moves.
  bool Press(const TRect& r, TPoint p, TScrollCode& code, int& position);
  // While the thumb is held: the position that puts it under the pointer.
  bool Drag(const TRect& r, TPoint p, int& position) const;
  void Release();
  bool ThumbHeld() const { return held_ == Part::Thumb; }
  // The position `wheelDelta` asks for: three lines a notch.
  int WheelPosition(int wheelDelta) const;

 private:
  enum class Part : std::uint8_t { None, LineUp, LineDown, PageUp, PageDown, Thumb };
  int Extent() const { return max_ - min_ + 1; }
  TScrollBarKind kind_;
  int min_ = 0, max_ = 100, pageSize_ = 0, position_ = 0;
  int smallChange_ = 1, largeChange_ = 0;
  Part held_ = Part::None;
  int grab_ = 0;  // where the thumb was caught, from its start
};

// The window scroll bars of a control, along the right and bottom edges of
// the room inside its border: which show, painting, the mouse and the
// wheel. The owner keeps their ranges and which show, and is told through
// OnScroll what the user asks (the position is then the owner's to set).
class TWindowScrollBars {
 public:
  using TScrollProc = std::function<void(TScrollBarKind kind, TScrollCode code, int position)>;
  TScrollBarTrack Horz{sbHorizontal}, Vert{sbVertical};
  TScrollProc OnScroll;

  bool HorzShown() const { return horzShown_; }
  bool VertShown() const { return vertShown_; }
  void Show(bool horz, bool vert);
  TScrollBarTrack& Bar(TScrollBarKind kind) { return kind == sbHorizontal ? Horz : Vert; }
  // What `inner` leaves for the client area beside the shown bars, and
  // where a shown bar sits.
  TRect ClientIn(const TRect& inner) const;
  TRect BarRect(TScrollBarKind kind, const TRect& inner) const;
  void Paint(TCanvas* canvas, const TRect& inner, bool enabled) const;
  // Mouse input at `p` in the owner's own coordinates (from its top-left
  // corner); true when the bars took it: a press on a bar, and the moves
  // and release that follow it.
  bool MouseDown(const TRect& inner, TPoint p);
  bool MouseMove(const TRect& inner, TPoint p);
  bool MouseUp();
  // The vertical bar scrolls by the wheel, else the horizontal one; false
  // when neither shows.
  bool MouseWheel(int wheelDelta);

 private:
  void Scroll(TScrollBarKind kind, TScrollCode code, int position);
  bool horzShown_ = false, vertShown_ = false;
  std::optional<TScrollBarKind> pressed_;  // the bar the mouse went down on
};

// ---------------------------------------------------------------------------
// Drawing helpers the controls share

// Fills r with a solid brush of `color` (the canvas brush keeps that colour).
void FillWithColor(TCanvas* canvas, const TRect& r, TColor color);
// The text format that lays text out across as `alignment` says.
TTextFormat AlignmentFormat(TAlignment alignment);

// Edges and faces, each drawn inside `r`; each gives back the area within.
// The sunken two-pixel client edge of edit boxes, trees and scroll boxes.
TRect DrawClientEdge(TCanvas* canvas, TRect r);
// A push button: the raised two-step edge, filled with the button face.
TRect DrawButtonFace(TCanvas* canvas, TRect r);
// A scroll bar's track and a speed button held down: the button face
// dotted with the highlight colour.
void FillDotted(TCanvas* canvas, const TRect& r);
// A form's frame and a scroll bar's parts: the raised window edge, filled
// with the button face.
TRect DrawRaisedFace(TCanvas* canvas, TRect r);
// The border a windowed control has with bsSingle: the client edge under
// Ctl3D, else a one-pixel frame; none with bsNone.
int WindowBorderWidth(TBorderStyle style, bool ctl3D);
void AddWindowBorderStyle(TCreateParams& params, TBorderStyle style, bool ctl3D);
TRect DrawWindowBorder(TCanvas* canvas, TRect r, TBorderStyle style, bool ctl3D);

// ---------------------------------------------------------------------------
// Published entries of the common control properties, as the classes that
// publish them list them (the default differs where a class changes it):
//   static constexpr TPropInfo Properties[] = {Publish::Align(), Publish::Color(clBtnFace), ...};

extern const TTypeInfo TWinControl_ClassTypeInfo;

// An entry that the 100 flavour's class publishes and the 70 flavour's does
// not (Align on edit boxes and buttons, Padding): KALBRIN_PUBLISHED_IN_100(Publish::Align())
#if KALBRIN_FLAVOUR == 100
#define KALBRIN_PUBLISHED_IN_100(entry) entry,
#else
#define KALBRIN_PUBLISHED_IN_100(entry)
#endif

namespace Publish {
constexpr TPropInfo Action() {
  return ClassProperty<&TControl::Action, &TControl::SetAction>("Action", &TBasicAction_ClassTypeInfo);
}
constexpr TPropInfo Align() {
  return OrdProperty<&TControl::Align, &TControl::SetAlign>("Align", TypeInfo(TAlign), alNone);
}
constexpr TPropInfo Anchors() {
  return OrdProperty<&TControl::Anchors, &TControl::SetAnchors, &TControl::IsAnchorsStored>(
      "Anchors", TypeInfo(TAnchors), std::int64_t(AnchorsLeftTop), "IsAnchorsStored");
}
constexpr TPropInfo BiDiMode() {
  return OrdProperty<&TControl::BiDiMode, &TControl::SetBiDiMode, &TControl::IsBiDiModeStored>(
      "BiDiMode", TypeInfo(TBiDiMode), NoDefault, "IsBiDiModeStored");
}
constexpr TPropInfo Caption() {
  return StrProperty<&TControl::Caption, &TControl::SetCaption, &TControl::IsCaptionStored>(
      "Caption", TypeInfo(TCaption), "IsCaptionStored");
}
constexpr TPropInfo Color(TColor defaultColor = clWindow) {
  return OrdProperty<&TControl::Color, &TControl::SetColor, &TControl::IsColorStored>(
      "Color", TypeInfo(TColor), defaultColor, "IsColorStored");
}
constexpr TPropInfo Constraints() {
  return ClassProperty<&TControl::Constraints, &TControl::SetConstraints>("Constraints",
                                                                         &TSizeConstraints_ClassTypeInfo);
}
constexpr TPropInfo Ctl3D() {
  return OrdProperty<&TControl::Ctl3D, &TControl::SetCtl3D, &TControl::IsCtl3DStored>(
      "Ctl3D", TypeInfo(Boolean), NoDefault, "IsCtl3DStored");
}
constexpr TPropInfo DockSite() {
  return OrdProperty<&TWinControl::DockSite, &TWinControl::SetDockSite>("DockSite", TypeInfo(Boolean), false);
}
constexpr TPropInfo DragCursor() {
  return OrdProperty<&TControl::DragCursor, &TControl::SetDragCursor>("DragCursor", TypeInfo(TCursor), crDrag);
}
constexpr TPropInfo DragKind() {
  return OrdProperty<&TControl::DragKind, &TControl::SetDragKind>("DragKind", TypeInfo(TDragKind), dkDrag);
}
constexpr TPropInfo DragMode() {
  return OrdProperty<&TControl::DragMode, &TControl::SetDragMode>("DragMode", TypeInfo(TDragMode), dmManual);
}
constexpr TPropInfo Enabled() {
  return OrdProperty<&TControl::Enabled, &TControl::SetEnabled, &TControl::IsEnabledStored>(
      "Enabled", TypeInfo(Boolean), true, "IsEnabledStored");
}
constexpr TPropInfo Font() {
  return ClassProperty<&TControl::Font, &TControl::SetFont, &TControl::IsFontStored>(
      "Font", &TFont_ClassTypeInfo, "IsFontStored");
}
constexpr TPropInfo ParentBiDiMode() {
  return OrdProperty<&TControl::ParentBiDiMode, &TControl::SetParentBiDiMode>("ParentBiDiMode", TypeInfo(Boolean),
                                                                             true);
}
constexpr TPropInfo ParentColor(bool defaultValue = true) {
  return OrdProperty<&TControl::ParentColor, &TControl::SetParentColor>("ParentColor", TypeInfo(Boolean),
                                                                       defaultValue);
}
constexpr TPropInfo ParentCtl3D() {
  return OrdProperty<&TControl::ParentCtl3D, &TControl::SetParentCtl3D>("ParentCtl3D", TypeInfo(Boolean), true);
}
constexpr TPropInfo ParentFont(bool defaultValue = true) {
  return OrdProperty<&TControl::ParentFont, &TControl::SetParentFont>("ParentFont", TypeInfo(Boolean),
                                                                     defaultValue);
}
constexpr TPropInfo ParentShowHint() {
  return OrdProperty<&TControl::ParentShowHint, &TControl::SetParentShowHint>("ParentShowHint", TypeInfo(Boolean),
                                                                             true);
}
constexpr TPropInfo ShowHint() {
  return OrdProperty<&TControl::ShowHint, &TControl::SetShowHint, &TControl::IsShowHintStored>(
      "ShowHint", TypeInfo(Boolean), NoDefault, "IsShowHintStored");
}
constexpr TPropInfo TabOrder() {
  return OrdProperty<&TWinControl::TabOrder, &TWinControl::SetTabOrder>("TabOrder", TypeInfo(TTabOrder), -1);
}
constexpr TPropInfo TabStop(bool defaultValue = false) {
  return OrdProperty<&TWinControl::TabStop, &TWinControl::SetTabStop>("TabStop", TypeInfo(Boolean), defaultValue);
}
constexpr TPropInfo UseDockManager(bool defaultValue = false) {
  return OrdProperty<&TWinControl::UseDockManager, &TWinControl::SetUseDockManager>(
      "UseDockManager", TypeInfo(Boolean), defaultValue);
}
constexpr TPropInfo Visible() {
  return OrdProperty<&TControl::Visible, &TControl::SetVisible, &TControl::IsVisibleStored>(
      "Visible", TypeInfo(Boolean), true, "IsVisibleStored");
}

#if KALBRIN_FLAVOUR == 100
constexpr TPropInfo Padding() {
  return ClassProperty<&TWinControl::Padding, &TWinControl::SetPadding>("Padding", &TPadding_ClassTypeInfo);
}
#endif

#define KALBRIN_PUBLISH_EVENT(Cls, Name, Type) \
  constexpr TPropInfo Name() { return EventProperty<&Cls::Name>(#Name, TypeInfo(Type)); }
constexpr TPropInfo OnClick() {
  return EventProperty<&TControl::OnClick, &TControl::OnClick, &TControl::IsOnClickStored>(
      "OnClick", TypeInfo(TNotifyEvent), "IsOnClickStored");
}
KALBRIN_PUBLISH_EVENT(TControl, OnCanResize, TCanResizeEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnConstrainedResize, TConstrainedResizeEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnContextPopup, TContextPopupEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnDblClick, TNotifyEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnDragDrop, TDragDropEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnDragOver, TDragOverEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnEndDock, TEndDragEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnEndDrag, TEndDragEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnMouseDown, TMouseEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnMouseMove, TMouseMoveEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnMouseUp, TMouseEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnMouseWheel, TMouseWheelEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnMouseWheelDown, TMouseWheelUpDownEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnMouseWheelUp, TMouseWheelUpDownEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnResize, TNotifyEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnStartDock, TStartDockEvent)
KALBRIN_PUBLISH_EVENT(TControl, OnStartDrag, TStartDragEvent)
KALBRIN_PUBLISH_EVENT(TWinControl, OnDockDrop, TDockDropEvent)
KALBRIN_PUBLISH_EVENT(TWinControl, OnDockOver, TDockOverEvent)
KALBRIN_PUBLISH_EVENT(TWinControl, OnEnter, TNotifyEvent)
KALBRIN_PUBLISH_EVENT(TWinControl, OnExit, TNotifyEvent)
KALBRIN_PUBLISH_EVENT(TWinControl, OnGetSiteInfo, TGetSiteInfoEvent)
KALBRIN_PUBLISH_EVENT(TWinControl, OnKeyDown, TKeyEvent)
KALBRIN_PUBLISH_EVENT(TWinControl, OnKeyPress, TKeyPressEvent)
KALBRIN_PUBLISH_EVENT(TWinControl, OnKeyUp, TKeyEvent)
KALBRIN_PUBLISH_EVENT(TWinControl, OnUnDock, TUnDockEvent)
#undef KALBRIN_PUBLISH_EVENT
}  // namespace Publish

// The menus controls refer to, and Publish::PopupMenu with them.
#include "Menus.h"
