// The close request a window manager sends for a window's close box
// (WM_DELETE_WINDOW); kept apart, as Xlib's macros clash with GoogleTest's names.
#pragma once

#include <string>

// Sends it to `window` on `display`; false when the display cannot be opened.
bool SendCloseRequest(const std::string& display, unsigned long window);
