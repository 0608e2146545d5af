/*
 * Each call opens its own connection to the display, acts on the window as a separate X client and
 * disconnects.
 */
#include "CloseRequest.h"

#include <X11/Xlib.h>

bool SendCloseRequest(const std::string& displayName, unsigned long window) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty mask the event goes to the client that created the window; closing the display
  // flushes it.
  XSendEvent(display, window, False, NoEventMask, &e);
  XCloseDisplay(display);
  return true;
}

bool DestroyWindowFromOutside(const std::string& displayName, unsigned long window) {
  Display* display = XOpenDisplay(displayName.c_str());
  if (!display) return false;
  XDestroyWindow(display, window);
  // Waits until the server has processed the destruction.
  XSync(display, False);
  XCloseDisplay(display);
  return true;
}
