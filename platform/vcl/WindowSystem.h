// WindowSystem: top-level windows of the desktop (through SDL2) for the
// platform's controls. A screen window shows a control's surface (a form's
// client area, any other control whole) from its back buffer, which the
// platform repaints where the controls were invalidated; it reports the
// desktop's input as window messages. Child windows stay the platform's
// own records. Nothing else in the platform knows the window system, and
// nothing here starts it before a screen window is made.
#pragma once

#include <memory>
#include <string>

#include "Forms.h"
#include "Messages.h"

DECLARE_EXCEPTION(ENoDisplay, Exception)

// Whether the environment names a display (DISPLAY or WAYLAND_DISPLAY).
bool DisplayAvailable();
// Raises ENoDisplay "no display: set DISPLAY or WAYLAND_DISPLAY" without one.
void RequireDisplay();

// A window of the desktop for `control`, titled `title`, whose client area
// is the control's surface; shown while it lives. Raises ENoDisplay without
// a display, EInvalidOperation when the window system cannot make it.
class TScreenWindow {
 public:
  TScreenWindow(TWinControl* control, const std::string& title);
  // A window without decoration at a point of the desktop, over the others
  // (a pop-up's), kept on the display.
  TScreenWindow(TWinControl* control, const std::string& title, TPoint screenPoint);
  ~TScreenWindow();
  TScreenWindow(const TScreenWindow&) = delete;
  TScreenWindow& operator=(const TScreenWindow&) = delete;

  TWinControl* Control() const;
  // Where the window's surface shows on the desktop.
  TPoint ScreenPosition() const;
  // Repaints what was invalidated and copies it to the screen (the event
  // source does this before it waits).
  void Present();
  // What the last Present repainted, in pixels.
  std::int64_t PaintedPixels() const;

  struct TImpl;

 private:
  std::unique_ptr<TImpl> impl_;
};

// The window system's input for every screen window, as a message source:
// each round presents the windows, waits for events (blocking, until the
// deadline a loop gives for its timers) and delivers them to the window
// they are for; keys and characters go to the window that has the keyboard,
// else to the last one made.
TMessageSource& ScreenEvents();

// Runs a modal form in a screen window titled with its caption: the modal
// loop over ScreenEvents. Install it as Application->ModalLoop (as the
// host's window commands do).
void RunScreenModalLoop(TCustomForm* form);

// Shows `control` in a screen window titled `title` and runs the
// application's main loop until it is hidden (its window closed).
void RunScreenWindow(TWinControl* control, const std::string& title);
