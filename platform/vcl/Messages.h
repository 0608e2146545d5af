// Messages: the application's queue of user input and the modal loop that a
// form's ShowModal runs over it. The host and tests post clicks, keys and
// typed text here; the loop hands them to the controls as the window system
// would.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "Controls.h"

class TCustomForm;
class TTreeNode;

// Virtual-key codes.
inline constexpr Word VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                      VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
                      VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                      VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F1 = 0x70, VK_F2 = 0x71;

enum class TInputKind : std::uint8_t {
  Click,        // a left click on a control, at its centre or at a point
  ItemClick,    // a click on an item of a control: a tree node, a radio group's item
  Key,          // a key pressed and released, with shift keys held
  Text,         // characters typed
  Accelerator,  // Alt+letter
  CloseBox,     // the close box of the form's caption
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
//   key [Shift+]<key>              (Enter, Escape, Tab, Space, Backspace,
//   text <characters>               Up, Down, Left, Right, Home, End, Delete)
//   alt <letter>                   close
// Raises EConvertError for a line that is none of these.
TInputEvent ParseInputEvent(std::string_view line);

// The application's one queue.
TInputQueue& InputQueue();

// Runs `form` modally: handles queued input one event at a time until the
// form's ModalResult is set and the form agrees to close. Exceptions from
// the controls' event handlers go to Application->HandleException and the
// loop goes on. Input the form cannot take (a control it does not have,
// text with no edit box focused) and a queue that runs dry while the form
// waits raise EInvalidOperation; the rest of the queue is then dropped and
// the form is left hidden. Installed as Application->ModalLoop.
void RunModalLoop(TCustomForm* form);

// Handles one input event for `form` (what the loop does with each).
void DispatchInput(TCustomForm* form, const TInputEvent& event);
