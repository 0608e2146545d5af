// Messages: what a top-level window reports (mouse, keys, characters, the
// close request, at window coordinates), hit-tested and handed to its
// controls; the application's queue of named input, which becomes the same
// messages; and the message loops, which take input from a source (the
// queue, or the window system) and fire the timers.
#pragma once

#include <cstdint>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Controls.h"
#include "ExtCtrls.h"

class TCustomForm;
class TTreeNode;

// Virtual-key codes.
inline constexpr Word VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                      VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
                      VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                      VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B,
                      VK_SUBTRACT = 0x6D, VK_F1 = 0x70, VK_F2 = 0x71, VK_F4 = 0x73, VK_F10 = 0x79;

enum class TInputKind : std::uint8_t {
  Click,        // a left click on a control, at its centre or at a point
  ItemClick,    // a click on an item of a control: a tree node, a radio group's or a list box's item
  Key,          // a key pressed and released, with shift keys held
  Text,         // characters typed
  Accelerator,  // Alt+letter
  CloseBox,     // the close box of the form's caption
  RightClick,   // a right click on a control, at its centre or at a point
};

// One queued input. Controls are named, and found in the running form when
// the input is handled, so that nothing queued outlives what it points to.
struct TInputEvent {
  TInputKind Kind = TInputKind::Click;
  std::string Control;           // Click, ItemClick
  std::optional<TPoint> Point;   // Click: client coordinates; none = the centre
  int ItemIndex = -1;            // ItemClick: a node's absolute index or an item's index,
  std::string ItemText;          //   or else the item's text
  Word Key = 0;                  // Key
  TShiftState Shift;             // Key
  std::string Text;              // Text; Accelerator: the letter

  std::string Describe() const;  // "click on Qzfinish", for messages
};

class TInputQueue {
 public:
  void PostClick(std::string_view control);
  void PostClick(const TControl* control);
  void PostClickAt(std::string_view control, TPoint clientPoint);
  // A click on a node of a tree view (the node's tree and place in it).
  void PostNodeClick(const TTreeNode* node);
  // A click on an item of `control` by index (tree nodes count in tree
  // order) or by text (the first item of that text).
  void PostItemClick(std::string_view control, int index);
  void PostItemClick(std::string_view control, std::string_view text);
  void PostKey(Word key, TShiftState shift = {});
  void PostText(std::string_view text);
  void PostAccelerator(char letter);
  void PostCloseBox();
  void Post(TInputEvent event);
  // Posts each line of an input script that is not blank (see ParseInputEvent).
  void PostScript(std::string_view script);

  bool Empty() const { return events_.empty(); }
  int Count() const { return int(events_.size()); }
  std::optional<TInputEvent> Take();
  void Clear() { events_.clear(); }

 private:
  std::deque<TInputEvent> events_;
};

// One line of an input script, the form in which the host's command line
// takes input:
//   click <control> [<x> <y>]      item <control> <index or text>
//   rightclick <control> [<x> <y>] text <characters>
//   key [Ctrl+][Alt+][Shift+]<key> (Enter, Escape, Tab, Space, Backspace, Up,
//                                   Down, Left, Right, Home, End, Delete, a
//                                   letter or digit, F1 to F12)
//   alt <letter>                   close
// A control may be an open pop-up, by its name.
// Raises EConvertError for a line that is none of these.
TInputEvent ParseInputEvent(std::string_view line);

// ---------------------------------------------------------------------------
// Window messages

// Window coordinates have their origin at the top-left corner of what the
// top-level window shows (WindowSurfaceRect).
// A point of `control`'s client area in the window of `window`, which holds it.
TPoint ClientToWindow(const TControl* control, TPoint clientPoint, const TWinControl* window);
// The innermost showing control of `window` under a window point, and the
// point in its client coordinates; `window` itself off its children.
TControl* ControlAtWindowPoint(TWinControl* window, TPoint windowPoint, TPoint& clientPoint);

enum class TMessageKind : std::uint8_t {
  MouseDown, MouseUp, MouseMove, MouseLeave, MouseWheel, KeyDown, KeyUp, Char, Close
};

struct TWindowMessage {
  TMessageKind Kind = TMessageKind::MouseMove;
  TPoint Point;                 // mouse messages: window coordinates
  TMouseButton Button = mbLeft; // MouseDown, MouseUp
  bool DoubleClick = false;     // MouseDown: the second press of a double click
  int WheelDelta = 0;           // MouseWheel: 120 a notch, positive away from the user
  Word Key = 0;                 // KeyDown, KeyUp: a virtual-key code (letters and digits: their upper-case character)
  TShiftState Shift;            // the shift keys held
  std::string Text;             // Char: the characters typed (UTF-8)
};

// Hands one message to the controls of the top-level `window`:
// - a mouse press goes to the control under the pointer, which takes the
//   focus if it is a tab stop or a button and captures the mouse until the
//   last button is up: moves and the release go to it, and a left release
//   over it clicks it; without capture a move goes to the control under
//   the pointer; a disabled control takes no mouse input;
// - when the pointer moves onto another control, or out of the window
//   (MouseLeave), the control it was over hears MouseLeave;
// - the wheel goes to the control under the pointer and up its parents
//   until one handles it (OnMouseWheel, or a scrolling control that scrolls);
// - keys go to the focused control (to the form first with KeyPreview),
//   then a navigation key to the window's controls (DialogKey), then Tab
//   moves the focus, Enter presses the default (or focused)
//   button, Escape the Cancel button (else a form is cancelled), Space a
//   focused button, arrows move among radio buttons, Alt+letter reaches the
//   control with that accelerator;
// - characters go to the focused control as key presses (an edit box, a
//   tree node being edited);
// - the close request closes a form (Close) and hides any other control.
// What the controls' handlers raise goes on to the caller.
void DispatchMessage(TWinControl* window, const TWindowMessage& message);
// DispatchMessage, with what the handlers raise going to
// Application->HandleException: how message sources deliver.
void DeliverMessage(TWinControl* window, const TWindowMessage& message);
// The control that has the mouse captured; null when none has.
TControl* MouseCapture();
void ReleaseMouseCapture();

// ---------------------------------------------------------------------------
// Pop-up windows: menus and a combo box's drop-down list

// Runs `action` once the message being dispatched has been handled (at
// once when none is): what a choice in a pop-up does, so that it runs after
// the pop-up has closed and its handlers have returned.
void PostAfterMessage(std::function<void()> action);

enum class TPopupSide : std::uint8_t { Below, Right };

// A window without decoration that opens beside what opened it, over the
// other windows. While pop-ups are open, a press in any other window closes
// them all (and does nothing else), and keys and characters go to the
// innermost one; Escape closes it. A pop-up is a top-level window record,
// headless too; the window system shows each open one in a window of its own.
class TPopupWindow : public TCustomControl {
  DECLARE_CLASS(TPopupWindow, TCustomControl)
 public:
  void Create(TComponent* owner) override;
  void Destroy() override;

  // Opens the window beside `anchor` (a screen rectangle: what opened it),
  // below it or to its right, kept inside the screen (above it or to its
  // left where there is no room); `opener` is the control it belongs to.
  void PopupBeside(TControl* opener, const TRect& anchor, TPopupSide side);
  // Opens it at a screen point, kept inside the screen.
  void PopupAt(TControl* opener, TPoint at);
  // Closes it and the pop-ups opened after it; it is freed after the
  // message being handled.
  void ClosePopup();
  bool IsOpen() const;
  TControl* Opener() const { return opener_; }

  // Items, for the named input (a click on an item of a pop-up).
  virtual int ItemCount() const { return 0; }
  virtual std::string ItemText(int) const { return {}; }
  virtual TRect ItemRect(int) const { return {}; }

  // A key while this is the innermost pop-up; the base closes on Escape.
  virtual void PopupKeyDown(Word key, TShiftState shift);

 protected:
  void CreateParams(TCreateParams& params) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Open(TControl* opener, TPoint at);
  // Leaves the open pop-ups (with those opened after it) and hides.
  void Leave();
  TControl* opener_ = nullptr;
};

// The open pop-ups, the innermost last.
const std::vector<TPopupWindow*>& OpenPopups();
void CloseAllPopups();
// What the window system hears when a pop-up opens and when it closes.
struct TPopupWindowHooks {
  void (*Opened)(TPopupWindow* popup) = nullptr;
  void (*Closed)(TPopupWindow* popup) = nullptr;
};
extern TPopupWindowHooks PopupWindowHooks;
// The window `control` shows in: the top of its parent chain.
TWinControl* TopWindowOf(TControl* control);

// ---------------------------------------------------------------------------
// Hints

// A control's Hint, in a small pop-up below the pointer. It opens once the
// pointer has rested HintPause milliseconds (the timers tell) over a control
// whose ShowHint is set and whose Hint is not empty, while no other pop-up
// is open; it closes when the pointer moves onto another control, and on a
// press, a key or the wheel, which then go on as they would without it.
class THintWindow : public TPopupWindow {
  DECLARE_CLASS(THintWindow, TPopupWindow)
 public:
  void Create(TComponent* owner) override;
  // Sized to `text` and opened at a screen point.
  void ActivateHint(TControl* opener, TPoint at, const std::string& text);
  const std::string& Text() const { return text_; }

 protected:
  void Paint() override;

 private:
  std::string text_;
};

inline constexpr Cardinal HintPause = 500;
// The hint that shows; null when none does.
THintWindow* ShownHint();

// ---------------------------------------------------------------------------
// The application's queue of named input

// The application's one queue.
TInputQueue& InputQueue();

// Handles one input event for `form` (what the modal loop does with each):
// finds what it names (raising EInvalidOperation for input the form cannot
// take: a control it does not have or that is hidden or disabled, text
// with no edit box focused) and dispatches the window messages a person's
// input would give (a click: move, press and release at the control's
// centre or at its point; a key: down, the character it types, up).
void DispatchInput(TCustomForm* form, const TInputEvent& event);

// ---------------------------------------------------------------------------
// Message loops

using TMessageClock = TTimerClock;

// Where a message loop gets its input.
class TMessageSource {
 public:
  virtual ~TMessageSource() = default;
  virtual TMessageClock::time_point Now() const { return TMessageClock::now(); }
  // Handles the input there is; with none, waits for some until `deadline`
  // (none: as long as it takes) and handles it. Returns with nothing
  // handled when the deadline passes.
  virtual void WaitAndHandle(std::optional<TMessageClock::time_point> deadline) = 0;
};

// Runs until `done` answers true (asked before each round): input from
// `source`, and between inputs the timers that are due; the source waits no
// longer than the next timer. What a source raises ends the loop.
void RunMessageLoop(TMessageSource& source, const std::function<bool()>& done);

// The input queue as a message source for `form`: each round takes one
// event and dispatches it; an empty queue raises EInvalidOperation "Form
// '<name>' is waiting for input" (headless, nothing else would ever come).
class TInputQueueSource : public TMessageSource {
 public:
  explicit TInputQueueSource(TCustomForm* form) : form_(form) {}
  void WaitAndHandle(std::optional<TMessageClock::time_point> deadline) override;

 private:
  TCustomForm* form_;
};

// Runs `form` modally over `source` until its ModalResult is set; the form
// is hidden however the loop ends.
void RunModalLoopOver(TMessageSource& source, TCustomForm* form);

// Runs `form` modally over the input queue. Input the form cannot take and
// a queue that runs dry raise EInvalidOperation; the rest of the queue is
// then dropped. Installed as Application->ModalLoop.
void RunModalLoop(TCustomForm* form);

// An application's main loop for a shown control: runs over `source` until
// the control is hidden (its window closed).
void RunMainLoop(TMessageSource& source, TWinControl* control);
