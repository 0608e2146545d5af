// Forms: the application object, scrolling controls, scroll boxes, forms,
// frames, and the surface a top-level window shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Classes.h"
#include "Controls.h"

class TCustomForm;
class TMainMenu;

// ---------------------------------------------------------------------------
// Scrolling

using TScrollBarInc = std::int16_t;  // 1..32767
DECLARE_TYPEINFO(TScrollBarInc)

class TScrollingWinControl;

// One scroll bar of a scrolling control: the range is the extent of the
// content, the position how far it is scrolled.
class TControlScrollBar : public TPersistent {
  DECLARE_CLASS(TControlScrollBar, TPersistent)
 public:
  TControlScrollBar(TScrollingWinControl* control = nullptr, TScrollBarKind kind = sbHorizontal)
      : control_(control), kind_(kind) {}
  TScrollBarKind Kind() const { return kind_; }
  TScrollBarInc Increment() const { return increment_; }
  void SetIncrement(TScrollBarInc v) { increment_ = v; }
  int Margin() const { return margin_; }
  void SetMargin(int v);
  int Position() const { return position_; }
  void SetPosition(int v);  // clamped to 0..Range - page; scrolls the children
  int Range() const { return range_; }
  void SetRange(int v);
  bool Tracking() const { return tracking_; }
  void SetTracking(bool v) { tracking_ = v; }
  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  // Whether the bar shows: visible, and the range exceeds the page.
  bool IsScrollBarVisible() const;
  int ScrollPos() const { return IsScrollBarVisible() ? position_ : 0; }
  void Assign(TPersistent* source) override;

 protected:
  TPersistent* GetOwner() const override;

 private:
  friend class TScrollingWinControl;
  int PageSize() const;  // the client extent along the bar
  TScrollingWinControl* control_;
  TScrollBarKind kind_;
  TScrollBarInc increment_ = 8;
  int margin_ = 0;
  int position_ = 0;
  int range_ = 0;
  bool tracking_ = false;
  bool visible_ = true;
  bool calcAutoRange_ = false;  // the range follows the content while AutoScroll is on
};
extern const TTypeInfo TControlScrollBar_ClassTypeInfo;

class TScrollingWinControl : public TWinControl {
  DECLARE_CLASS(TScrollingWinControl, TWinControl)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  bool AutoScroll() const { return autoScroll_; }
  void SetAutoScroll(bool v);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool v);
  TControlScrollBar* HorzScrollBar() const { return horz_; }
  void SetHorzScrollBar(TControlScrollBar* v) { horz_->Assign(v); }
  TControlScrollBar* VertScrollBar() const { return vert_; }
  void SetVertScrollBar(TControlScrollBar* v) { vert_->Assign(v); }
  // Moves the children by (dx, dy).
  void ScrollBy(int dx, int dy);
  // With AutoScroll the ranges follow the extent of the children.
  void UpdateScrollBars();
  // Which bars show: a visible bar whose range exceeds the room left.
  void ShownScrollBars(bool& horz, bool& vert) const;

  // The room inside the borders less the shown scroll bars.
  TRect GetClientRect() const override;
  TPoint ClientOffset() const override { return InnerRect().TopLeft(); }

  // The shown bars take the left button: arrows, track and thumb; the
  // wheel scrolls the vertical bar (the horizontal one when only it shows).
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  bool DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) override;

 protected:
  // The room inside the borders, in the control's own coordinates.
  virtual TRect InnerRect() const { return TRect{0, 0, Width(), Height()}; }
  void AlignControls(TControl* control, TRect& rect) override;
  void Loaded() override;
  // Draws the shown scroll bars along the inner rectangle's edges.
  void PaintScrollBars(TCanvas* canvas);

 private:
  TPoint ContentExtent() const;  // of the children, scroll position taken out
  void SizeToContent();
  // The painted bars take their ranges, pages and positions from the
  // persistent ones.
  TWindowScrollBars& SyncedBars();
  void BarScrolled(TScrollBarKind kind, int position);
  TPoint OwnPoint(int x, int y) const { return TPoint{x + ClientOffset().X, y + ClientOffset().Y}; }

  TWindowScrollBars bars_;

  bool autoScroll_ = true;
  bool autoSize_ = false;
  bool updatingBars_ = false;
  TControlScrollBar* horz_ = nullptr;
  TControlScrollBar* vert_ = nullptr;
};

class TScrollBox : public TScrollingWinControl {
  DECLARE_CLASS(TScrollBox, TScrollingWinControl)
 public:
  void Create(TComponent* owner) override;
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle v);

 protected:
  TRect InnerRect() const override;
  void CreateParams(TCreateParams& params) override;
  // A sunken border (bsSingle), the client fill, then the scroll bars.
  void PaintSelf(TCanvas* canvas) override;

 private:
  TBorderStyle borderStyle_ = bsSingle;
};

// ---------------------------------------------------------------------------
// The application object

using TExceptionEvent = TEvent<TObject* /*Sender*/, Exception& /*E*/>;
DECLARE_TYPEINFO(TExceptionEvent)
// Runs a modal form until its ModalResult is set (filled by the input queue).
using TModalLoopProc = void (*)(TCustomForm* form);

class TApplication : public TComponent {
  DECLARE_CLASS(TApplication, TComponent)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  // The hidden main window.
  HWND Handle() const { return handle_; }
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& v);  // also the hidden window's caption
  TCustomForm* MainForm() const { return mainForm_; }
  void SetMainForm(TCustomForm* f) { mainForm_ = f; }

  // Reports the exception in flight: to OnException when set, else as one
  // line "ClassName: message" on standard error; EAbort is silent. Returns.
  void HandleException(TObject* sender);
  void ShowException(const Exception& e);
  // Runs MessagePump; without an input queue nothing is pending.
  void ProcessMessages();
  // Runs the modal loop hook; raises EInvalidOperation when none is set.
  void RunModalLoop(TCustomForm* form);
  TModalLoopProc ModalLoop = nullptr;
  // Delivers queued input, when an input queue is installed.
  void (*MessagePump)() = nullptr;

  TExceptionEvent OnException;

 private:
  HWND handle_ = 0;
  std::string title_;
  TCustomForm* mainForm_ = nullptr;
};

// Created when the class library loads, freed when it unloads.
extern TApplication* Application;

// ---------------------------------------------------------------------------
// Forms and frames

enum TPosition : std::uint8_t {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};
DECLARE_TYPEINFO(TPosition)
enum TBorderIcon : std::uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
DECLARE_TYPEINFO(TBorderIcon)
DECLARE_TYPEINFO(TBorderIcons)
enum TFormStyle : std::uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
DECLARE_TYPEINFO(TFormStyle)
enum TWindowState : std::uint8_t { wsNormal, wsMinimized, wsMaximized };
DECLARE_TYPEINFO(TWindowState)
enum TCloseAction : std::uint8_t { caNone, caHide, caFree, caMinimize };
DECLARE_TYPEINFO(TCloseAction)
enum TFormStateFlag : std::uint8_t { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateFlag>;

using TCloseEvent = TEvent<TObject*, TCloseAction& /*Action*/>;
using TCloseQueryEvent = TEvent<TObject*, bool& /*CanClose*/>;
DECLARE_TYPEINFO(TCloseEvent)
DECLARE_TYPEINFO(TCloseQueryEvent)

// Screen size used to centre forms.
inline constexpr int ScreenWidth = 1024, ScreenHeight = 768;

class TCustomForm : public TScrollingWinControl {
  DECLARE_CLASS(TCustomForm, TScrollingWinControl)
 public:
  // A descendant of TForm reads its own stored layout here (unless it is
  // TForm itself or is being designed) and then raises OnCreate; a missing
  // layout raises EResNotFound "Resource <class name> not found".
  void Create(TComponent* owner) override;
  void Destroy() override;

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle v);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons v) { borderIcons_ = v; }
  TPosition Position() const { return position_; }
  void SetPosition(TPosition v) { position_ = v; }
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle v) { formStyle_ = v; }
  TWindowState WindowState() const { return windowState_; }
  void SetWindowState(TWindowState v) { windowState_ = v; }
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int v) { pixelsPerInch_ = v; }
  int TextHeight() const { return textHeight_; }
  void SetTextHeight(int v) { textHeight_ = v; }
  bool Scaled() const { return scaled_; }
  void SetScaled(bool v) { scaled_ = v; }
  bool OldCreateOrder() const { return oldCreateOrder_; }
  void SetOldCreateOrder(bool v) { oldCreateOrder_ = v; }
  bool KeyPreview() const { return keyPreview_; }
  void SetKeyPreview(bool v) { keyPreview_ = v; }
  TFormState FormState() const { return formState_; }
  // The size is stored as the form's when it scrolls, else as the client's.
  bool IsFormSizeStored() const { return AutoScroll(); }
  bool IsClientSizeStored() const { return !IsFormSizeStored(); }

  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult v) { modalResult_ = v; }
  // Shows the form, runs Application->RunModalLoop(this), hides it and
  // returns ModalResult; raises EInvalidOperation "Cannot make a visible
  // window modal" for a form already shown.
  virtual int ShowModal();
  // Asks OnCloseQuery, then OnClose; a modal form gets mrCancel.
  void Close();
  bool CloseQuery();

  // The control that gets the focus within the form.
  TWinControl* ActiveControl() const { return activeControl_; }
  void SetActiveControl(TWinControl* control);
  // The height of the caption bar and the width of the frame.
  int CaptionHeight() const;
  int FrameWidth() const;

  // The menu bar, shown under the caption (the client area below it).
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* v);  // forgotten when the menu is freed
  // Where the menu bar shows, in the form's own coordinates; empty without a menu.
  TRect MenuBarRect() const;

  // As its own root, a form's layout holds its owned non-visual components
  // too, after the child controls.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  TNotifyEvent OnCreate, OnDestroy, OnShow, OnHide, OnActivate, OnDeactivate;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  TRect InnerRect() const override;
  void CreateParams(TCreateParams& params) override;
  void SetParent(TWinControl* parent) override;
  void VisibleChanged() override;
  void PaintSelf(TCanvas* canvas) override;  // frame, caption bar, client fill, scroll bars
  void FocusChanged(TWinControl* control) override;
  void RemoveFocus(TControl* control) override;
  void Notification(TComponent* component, TOperation operation) override;
  virtual void DoCreate();
  virtual void DoDestroy();
  virtual void DoShow();
  virtual void DoHide();

 private:
  friend TCustomForm* CreateNewForm(TClass formClass, TComponent* owner);
  void PlaceOnScreen();
  void FocusFirstControl();
  bool createNew_ = false;
  TFormBorderStyle borderStyle_ = bsSizeable;
  TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
  TPosition position_ = poDesigned;
  TFormStyle formStyle_ = fsNormal;
  TWindowState windowState_ = wsNormal;
  int pixelsPerInch_ = 96;
  int textHeight_ = 13;
  bool scaled_ = true;
  bool oldCreateOrder_ = false;
  bool keyPreview_ = false;
  TFormState formState_;
  TModalResult modalResult_ = mrNone;
  TWinControl* activeControl_ = nullptr;
  TMainMenu* menu_ = nullptr;
};

class TForm : public TCustomForm {
  DECLARE_CLASS(TForm, TCustomForm)
};

// Builds a form without reading a stored layout (a form made in code).
TCustomForm* CreateNewForm(TClass formClass, TComponent* owner);
template <class T>
T* CreateNew(TComponent* owner) {
  return static_cast<T*>(CreateNewForm(T::StaticClass(), owner));
}

// The form a control sits on (the top of its parent chain), or null.
TCustomForm* GetParentForm(TControl* control);

class TCustomFrame : public TScrollingWinControl {
  DECLARE_CLASS(TCustomFrame, TScrollingWinControl)
 public:
  // A descendant of TFrame reads its own stored layout here unless it is
  // the root being designed.
  void Create(TComponent* owner) override;
  // As its own root, like a form's.
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

 protected:
  void CreateParams(TCreateParams& params) override;
};

class TFrame : public TCustomFrame {
  DECLARE_CLASS(TFrame, TCustomFrame)
};

// ---------------------------------------------------------------------------
// Window surfaces

// What a top-level window of `control` shows, in the control's own
// coordinates: a form's client area, any other control whole.
TRect WindowSurfaceRect(const TWinControl* control);

// The back buffer of a top-level window: its control painted whole through
// PaintControlTree's road, kept up to date by repainting only where the
// controls were invalidated. What it shows is what a picture of the
// control gives (byte for byte).
class TWindowSurface {
 public:
  explicit TWindowSurface(TWinControl* control) : control_(control) {}
  TWinControl* Control() const { return control_; }
  // Repaints what was invalidated since the last repaint (everything the
  // first time, and after the control changed size); gives the rectangles
  // repainted in window coordinates, each within the surface.
  std::vector<TRect> Repaint();
  // The pixels of the back buffer that the last Repaint painted.
  std::int64_t LastPaintedPixels() const { return lastPainted_; }
  // The control whole, as last repainted.
  const TBitmap& BackBuffer() const { return backBuffer_; }
  // The part the window shows, as last repainted.
  void CopyShown(TBitmap& out);

 private:
  TWinControl* control_;
  TBitmap backBuffer_;
  std::int64_t lastPainted_ = 0;
};
