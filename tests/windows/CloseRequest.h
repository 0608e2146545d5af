// What other X clients do to the host's windows: the close request a window
// manager sends for a window's close box (WM_DELETE_WINDOW), and a window
// destroyed under its owner; kept apart, as Xlib's macros clash with
// GoogleTest's names.
#pragma once

#include <string>

// Sends it to `window` on `display`; false when the display cannot be opened.
bool SendCloseRequest(const std::string& display, unsigned long window);
// Destroys `window` on `display` from this other client (the server then
// refuses its owner's requests for it); false when the display cannot be opened.
bool DestroyWindowFromOutside(const std::string& display, unsigned long window);
