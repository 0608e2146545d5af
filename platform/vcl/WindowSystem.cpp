#include "WindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

// Last, as its macros (None, Bool, ...) would clash with the platform's names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>

DEFINE_PLAIN_CLASS(ENoDisplay, "WindowSystem")

bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

void RequireDisplay() {
  if (!DisplayAvailable()) throw ENoDisplay("no display: set DISPLAY or WAYLAND_DISPLAY");
}

namespace {

[[noreturn]] void RaiseWindowSystemError(const char* what) {
  throw EInvalidOperation(Format("%s: %s", {std::string(what), std::string(SDL_GetError())}));
}

// Xlib's error handler is one for the process and every connection (the
// window system opens two: one for its windows, one to wake its own wait).
// Its default ends the program; none may. The window system wakes its wait
// with an event sent to one of its windows over the second connection, and
// the server may take that after the window went over the first: an event
// for a window already gone reaches no one, and that error is dropped.
// Any other is told once (each kind) on standard error, and the host goes
// on; only a lost display ends it (Xlib's I/O error handler must not return).
// Installed before the window system starts, so that what the window system
// puts back when it stops is this handler, and never taken out: connections
// report errors until they are closed.
class TXErrorHandler {
 public:
  static void Install() {
    if (installed_) return;
    installed_ = true;
    XSetErrorHandler(&OnError);
    XSetIOErrorHandler(&OnDisplayLost);
  }

 private:
  static int OnError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    const int kind = error->error_code << 8 | error->request_code;
    if (std::find(told_.begin(), told_.end(), kind) != told_.end()) return 0;
    told_.push_back(kind);
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error ignored: %s (request %d)\n", text, int(error->request_code));
    return 0;
  }
  [[noreturn]] static int OnDisplayLost(Display*) {
    std::fputs("Lost the connection to the display\n", stderr);
    std::_Exit(1);
  }
  static inline bool installed_ = false;
  static inline std::vector<int> told_;
};

void InstallPopupHooks();

// The window system is started for the first screen window and stopped
// when the last one goes.
class TVideoSession {
 public:
  static void Acquire() {
    if (users_++ > 0) return;
    RequireDisplay();
    // The host keeps its signals, and a window needs no screen-saver lock.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The window's surface is the system's own framebuffer, not a texture of a GL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    TXErrorHandler::Install();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      users_ = 0;
      RaiseWindowSystemError("Cannot start the window system");
    }
    SDL_StartTextInput();
    // The server's own events come too: they tell when it took each press.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    InstallPopupHooks();
  }
  static void Release() {
    if (--users_ > 0) return;
    PopupWindowHooks = {};
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
  }

 private:
  static inline int users_ = 0;
};

// The open screen windows by window-system id, in the order made.
std::map<Uint32, TScreenWindow*>& OpenWindows() {
  static std::map<Uint32, TScreenWindow*> windows;
  return windows;
}

// The buttons (as a mask) that each open window saw pressed and not yet
// released, by window-system id.
std::map<Uint32, Uint32>& HeldButtons() {
  static std::map<Uint32, Uint32> held;
  return held;
}

}  // namespace

struct TScreenWindow::TImpl {
  TWindowSurface Surface;
  SDL_Window* Window = nullptr;
  std::int64_t Painted = 0;
  TPoint Shown;  // the size of the control's surface the window was made or last resized for
  TPoint Copied;  // the size of the window's surface last copied to
  explicit TImpl(TWinControl* control) : Surface(control) {}

  // Makes the window at (x, y) of the desktop with `flags`, the control's surface its size.
  void Open(const std::string& title, int x, int y, Uint32 flags) {
    TWinControl* control = Surface.Control();
    // The control's own window record is what invalidation marks; one that
    // is no form hangs under the application's window.
    if (!control->Parent() && !control->ParentWindow() && !Is<TCustomForm>(control) && Application)
      control->SetParentWindow(Application->Handle());
    control->HandleNeeded();
    TVideoSession::Acquire();
    TRect shown = WindowSurfaceRect(control);
    Shown = TPoint{shown.Width(), shown.Height()};
    Window = SDL_CreateWindow(title.c_str(), x, y, std::max(1, shown.Width()), std::max(1, shown.Height()), flags);
    if (!Window) {
      TVideoSession::Release();
      RaiseWindowSystemError("Cannot make a window");
    }
  }
};

TScreenWindow::TScreenWindow(TWinControl* control, const std::string& title)
    : impl_(std::make_unique<TImpl>(control)) {
  const auto* form = DynCast<TCustomForm>(control);
  const bool sizeable = form && (form->BorderStyle() == bsSizeable || form->BorderStyle() == bsSizeToolWin);
  impl_->Open(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
              SDL_WINDOW_SHOWN | (sizeable ? SDL_WINDOW_RESIZABLE : 0));
  OpenWindows()[SDL_GetWindowID(impl_->Window)] = this;
  // Everything shows at once; later rounds repaint what changed.
  Present();
}

namespace {
// The X window behind a screen window, and its connection.
struct TXWindow {
  Display* Connection;
  ::Window Id;
};

std::optional<TXWindow> XWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  return TXWindow{info.info.x11.display, info.info.x11.window};
}

// A window that goes with a button held never sees its release: once the
// window is gone the server gives it to no window of the host's, and the
// window system would take the next press of that button for one it has
// seen already and drop it. The release is put in the window system's
// queue and taken while the window is still there.
void ReleaseHeldButtons(SDL_Window* window) {
  const auto held = HeldButtons().extract(SDL_GetWindowID(window));
  if (held.empty() || held.mapped() == 0) return;
  const std::optional<TXWindow> x = XWindowOf(window);
  if (!x) return;
  for (unsigned button : {Button1, Button2, Button3}) {
    if (!(held.mapped() & SDL_BUTTON(button))) continue;
    XEvent release{};
    release.xbutton.type = ButtonRelease;
    release.xbutton.display = x->Connection;
    release.xbutton.window = x->Id;
    release.xbutton.root = DefaultRootWindow(x->Connection);
    release.xbutton.button = button;
    release.xbutton.same_screen = True;
    XPutBackEvent(x->Connection, &release);
  }
  SDL_PumpEvents();
}

// Destroying a window, the window system waits for the server to unmap it.
// For a window another client destroyed already that never comes (the
// server refuses the unmapping): it is put in the window system's queue.
void ExpectWindowGoneFromServer(SDL_Window* window) {
  const std::optional<TXWindow> x = XWindowOf(window);
  if (!x) return;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(x->Connection, x->Id, &attributes) != 0) return;
  XEvent unmapped{};
  unmapped.xunmap.type = UnmapNotify;
  unmapped.xunmap.display = x->Connection;
  unmapped.xunmap.event = unmapped.xunmap.window = x->Id;
  XPutBackEvent(x->Connection, &unmapped);
}
}  // namespace

TScreenWindow::~TScreenWindow() {
  OpenWindows().erase(SDL_GetWindowID(impl_->Window));
  ReleaseHeldButtons(impl_->Window);
  ExpectWindowGoneFromServer(impl_->Window);
  SDL_DestroyWindow(impl_->Window);
  TVideoSession::Release();
}

TWinControl* TScreenWindow::Control() const { return impl_->Surface.Control(); }

std::int64_t TScreenWindow::PaintedPixels() const { return impl_->Painted; }

void TScreenWindow::Resized(int width, int height) {
  auto* form = DynCast<TCustomForm>(Control());
  if (!form || (impl_->Shown.X == width && impl_->Shown.Y == height)) return;
  impl_->Shown = TPoint{width, height};
  // The window holds the form's menu bar too, above its client area.
  const TRect surface = WindowSurfaceRect(form);
  form->SetClientWidth(width - (surface.Width() - form->ClientWidth()));
  form->SetClientHeight(height - (surface.Height() - form->ClientHeight()));
}

namespace {

Uint32 SdlFormatOf(const TBitmap& bitmap) {
  switch (bitmap.PixelFormat()) {
    case pfDevice:
    case pf24bit: return SDL_PIXELFORMAT_BGR24;  // B, G, R bytes
    case pf32bit: return SDL_PIXELFORMAT_ARGB8888;  // B, G, R, A bytes
    default: throw EInvalidOperation("A window's back buffer holds 24 or 32-bit pixels");
  }
}

// Copies the window rectangle `r` of the back buffer (its surface starting
// at `origin`) to the window's surface.
void CopyToWindow(const TBitmap& back, TPoint origin, SDL_Surface* target, const TRect& r) {
  const int bytes = back.PixelFormat() == pf32bit ? 4 : 3;
  const auto* source = static_cast<const std::uint8_t*>(back.ScanLine(origin.Y + r.Top)) + (origin.X + r.Left) * bytes;
  auto* dest = static_cast<std::uint8_t*>(target->pixels) + r.Top * target->pitch +
               r.Left * target->format->BytesPerPixel;
  SDL_ConvertPixels(r.Width(), r.Height(), SdlFormatOf(back), source, back.BytesPerScanLine(),
                    target->format->format, dest, target->pitch);
}

// Moves a window that reaches past its display's edges back onto it, as far
// as it fits (a window grown in place from the centre).
void KeepOnDisplay(SDL_Window* window) {
  SDL_Rect display;
  const int index = SDL_GetWindowDisplayIndex(window);
  if (index < 0 || SDL_GetDisplayBounds(index, &display) != 0) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  const int left = std::max(display.x, std::min(x, display.x + display.w - w));
  const int top = std::max(display.y, std::min(y, display.y + display.h - h));
  if (left != x || top != y) SDL_SetWindowPosition(window, left, top);
}

}  // namespace

TScreenWindow::TScreenWindow(TWinControl* control, const std::string& title, TPoint screenPoint)
    : impl_(std::make_unique<TImpl>(control)) {
  impl_->Open(title, screenPoint.X, screenPoint.Y,
              SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR);
  KeepOnDisplay(impl_->Window);
  OpenWindows()[SDL_GetWindowID(impl_->Window)] = this;
  Present();
}

TPoint TScreenWindow::ScreenPosition() const {
  TPoint p;
  SDL_GetWindowPosition(impl_->Window, &p.X, &p.Y);
  return p;
}

void TScreenWindow::Present() {
  // The window follows its control when the control's surface changed size
  // (a form's client area set larger in code).
  const TRect shown = WindowSurfaceRect(Control());
  if (const TPoint size{shown.Width(), shown.Height()}; size.X != impl_->Shown.X || size.Y != impl_->Shown.Y) {
    impl_->Shown = size;
    SDL_SetWindowSize(impl_->Window, std::max(1, size.X), std::max(1, size.Y));
    KeepOnDisplay(impl_->Window);
  }
  std::vector<TRect> painted = impl_->Surface.Repaint();
  impl_->Painted = impl_->Surface.LastPaintedPixels();
  SDL_Surface* target = SDL_GetWindowSurface(impl_->Window);
  if (!target) RaiseWindowSystemError("Cannot paint a window");
  TRect bounds{0, 0, target->w, target->h};
  // A window surface of another size (the window resized) holds nothing yet:
  // all that it shows of the control is copied.
  if (target->w != impl_->Copied.X || target->h != impl_->Copied.Y) {
    impl_->Copied = TPoint{target->w, target->h};
    painted = {TRect{0, 0, shown.Width(), shown.Height()}};
  }
  if (painted.empty()) return;
  TPoint origin = shown.TopLeft();
  std::vector<SDL_Rect> rects;
  {
    const bool locked = SDL_MUSTLOCK(target);
    if (locked && SDL_LockSurface(target) != 0) RaiseWindowSystemError("Cannot paint a window");
    for (TRect r : painted) {
      if (!IntersectRect(r, r, bounds)) continue;
      CopyToWindow(impl_->Surface.BackBuffer(), origin, target, r);
      rects.push_back(SDL_Rect{r.Left, r.Top, r.Width(), r.Height()});
    }
    if (locked) SDL_UnlockSurface(target);
  }
  if (!rects.empty() && SDL_UpdateWindowSurfaceRects(impl_->Window, rects.data(), int(rects.size())) != 0)
    RaiseWindowSystemError("Cannot paint a window");
}

// ---------------------------------------------------------------------------
// Events

namespace {

TShiftState ShiftOf(Uint16 mod) {
  TShiftState shift;
  if (mod & KMOD_SHIFT) shift.Include(ssShift);
  if (mod & KMOD_CTRL) shift.Include(ssCtrl);
  if (mod & KMOD_ALT) shift.Include(ssAlt);
  return shift;
}

TShiftState CurrentShift() {
  TShiftState shift = ShiftOf(Uint16(SDL_GetModState()));
  Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
  if (buttons & SDL_BUTTON_LMASK) shift.Include(ssLeft);
  if (buttons & SDL_BUTTON_RMASK) shift.Include(ssRight);
  if (buttons & SDL_BUTTON_MMASK) shift.Include(ssMiddle);
  return shift;
}

struct KeyEntry {
  SDL_Keycode Sdl;
  Word Key;
};
constexpr KeyEntry Keys[] = {
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB},         {SDLK_RETURN, VK_RETURN},   {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},   {SDLK_RSHIFT, VK_SHIFT},    {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},      {SDLK_RALT, VK_MENU},       {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},   {SDLK_PAGEDOWN, VK_NEXT},   {SDLK_END, VK_END},         {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},      {SDLK_UP, VK_UP},           {SDLK_RIGHT, VK_RIGHT},     {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},  {SDLK_DELETE, VK_DELETE},
};

// The virtual-key code of a key; 0 for one the platform has none for.
Word VirtualKeyOf(SDL_Keycode sdl) {
  if (sdl >= SDLK_a && sdl <= SDLK_z) return Word('A' + (sdl - SDLK_a));
  if (sdl >= SDLK_0 && sdl <= SDLK_9) return Word(sdl);
  if (sdl >= SDLK_F1 && sdl <= SDLK_F12) return Word(VK_F1 + (sdl - SDLK_F1));
  for (const KeyEntry& k : Keys)
    if (k.Sdl == sdl) return k.Key;
  return 0;
}

TScreenWindow* WindowOf(Uint32 id) {
  auto& open = OpenWindows();
  if (auto at = open.find(id); at != open.end()) return at->second;
  return nullptr;
}

// Keys go to the window with the keyboard, else to the newest one (a
// desktop without a window manager may give the keyboard to none).
TScreenWindow* KeyboardWindow(Uint32 id) {
  if (TScreenWindow* w = WindowOf(id)) return w;
  if (SDL_Window* focus = SDL_GetKeyboardFocus())
    if (TScreenWindow* w = WindowOf(SDL_GetWindowID(focus))) return w;
  auto& open = OpenWindows();
  return open.empty() ? nullptr : open.rbegin()->second;
}

// A double click is the second of two presses of a button (not a third)
// in one window, close in time and place. Presses are timed by the server
// when it tells the time: the window system's own clock reads a press when
// the host takes it, and a host still busy with the first press of a
// double click would take the second too late.
class TDoubleClicks {
 public:
  static constexpr Uint32 Time = 500;  // milliseconds, the platform's
  static constexpr int Distance = 4;  // pixels either way

  // The server's time of the press the window system reports next (the
  // server's own event for it comes first).
  void ServerPressed(Uint32 time) { serverTime_ = time; }

  bool IsDoubleClick(const SDL_MouseButtonEvent& press) {
    const Uint32 time = serverTime_.value_or(press.timestamp);
    const bool second = !last_.Second && press.windowID == last_.WindowId && press.button == last_.Button &&
                        time - last_.Time <= Time && std::abs(press.x - last_.X) <= Distance &&
                        std::abs(press.y - last_.Y) <= Distance;
    last_ = {press.windowID, press.button, press.x, press.y, time, second};
    return second;
  }

 private:
  struct TPress {
    Uint32 WindowId = 0;  // no window's
    Uint8 Button = 0;
    int X = 0, Y = 0;
    Uint32 Time = 0;
    bool Second = false;
  };
  std::optional<Uint32> serverTime_;
  TPress last_;
};

TDoubleClicks& DoubleClicks() {
  static TDoubleClicks clicks;
  return clicks;
}

// What an open window saw of a button: pressed or released.
void NoteButton(const SDL_MouseButtonEvent& b) {
  if (!WindowOf(b.windowID)) return;
  Uint32& held = HeldButtons()[b.windowID];
  held = b.state == SDL_PRESSED ? held | SDL_BUTTON(b.button) : held & ~SDL_BUTTON(b.button);
}

void NoteServerEvent(const SDL_SysWMmsg& msg) {
  if (msg.subsystem == SDL_SYSWM_X11 && msg.msg.x11.event.type == ButtonPress)
    DoubleClicks().ServerPressed(Uint32(msg.msg.x11.event.xbutton.time));
}

TMouseButton ButtonOf(Uint8 sdl) { return sdl == SDL_BUTTON_RIGHT ? mbRight : sdl == SDL_BUTTON_MIDDLE ? mbMiddle : mbLeft; }

void Deliver(TScreenWindow* window, const TWindowMessage& m) {
  if (window) DeliverMessage(window->Control(), m);
}

TWindowMessage Message(TMessageKind kind) {
  TWindowMessage m;
  m.Kind = kind;
  return m;
}

void HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      TWindowMessage m = Message(TMessageKind::MouseMove);
      m.Point = TPoint{e.motion.x, e.motion.y};
      m.Shift = CurrentShift();
      return Deliver(WindowOf(e.motion.windowID), m);
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_RIGHT &&
          e.button.button != SDL_BUTTON_MIDDLE)
        return;
      TWindowMessage m = Message(e.type == SDL_MOUSEBUTTONDOWN ? TMessageKind::MouseDown : TMessageKind::MouseUp);
      m.Point = TPoint{e.button.x, e.button.y};
      m.Button = ButtonOf(e.button.button);
      m.DoubleClick = e.type == SDL_MOUSEBUTTONDOWN && DoubleClicks().IsDoubleClick(e.button);
      m.Shift = ShiftOf(Uint16(SDL_GetModState()));
      NoteButton(e.button);
      return Deliver(WindowOf(e.button.windowID), m);
    }
    case SDL_MOUSEWHEEL: {
      TWindowMessage m = Message(TMessageKind::MouseWheel);
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      m.Point = TPoint{x, y};
      int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      m.WheelDelta = notches * 120;
      m.Shift = CurrentShift();
      if (m.WheelDelta != 0) Deliver(WindowOf(e.wheel.windowID), m);
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Word key = VirtualKeyOf(e.key.keysym.sym);
      if (key == 0) return;
      TScreenWindow* window = KeyboardWindow(e.key.windowID);
      TWindowMessage m = Message(e.type == SDL_KEYDOWN ? TMessageKind::KeyDown : TMessageKind::KeyUp);
      m.Key = key;
      m.Shift = ShiftOf(e.key.keysym.mod);
      Deliver(window, m);
      // Backspace types a character of its own; the window system reports
      // no text for it.
      if (e.type == SDL_KEYDOWN && key == VK_BACK) {
        TWindowMessage c = Message(TMessageKind::Char);
        c.Text = "\b";
        Deliver(window, c);
      }
      return;
    }
    case SDL_TEXTINPUT: {
      // With Alt or Ctrl held a key is a command, not text.
      if (SDL_GetModState() & (KMOD_ALT | KMOD_CTRL)) return;
      TWindowMessage m = Message(TMessageKind::Char);
      m.Text = e.text.text;
      return Deliver(KeyboardWindow(e.text.windowID), m);
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) Deliver(WindowOf(e.window.windowID), Message(TMessageKind::Close));
      else if (e.window.event == SDL_WINDOWEVENT_LEAVE)
        Deliver(WindowOf(e.window.windowID), Message(TMessageKind::MouseLeave));
      else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        if (TScreenWindow* w = WindowOf(e.window.windowID)) w->Resized(e.window.data1, e.window.data2);
      }
      else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
        if (WindowOf(e.window.windowID)) SDL_UpdateWindowSurface(SDL_GetWindowFromID(e.window.windowID));
      return;
    case SDL_SYSWMEVENT: return NoteServerEvent(*e.syswm.msg);
    default: return;
  }
}

void PresentAll() {
  std::vector<TScreenWindow*> windows;
  for (auto& [id, w] : OpenWindows()) windows.push_back(w);
  for (TScreenWindow* w : windows) w->Present();
}

class TScreenEventSource : public TMessageSource {
 public:
  void WaitAndHandle(std::optional<TMessageClock::time_point> deadline) override {
    PresentAll();
    SDL_Event e;
    if (!Wait(e, deadline)) return;
    do {
      HandleEvent(e);
    } while (SDL_PollEvent(&e));
    PresentAll();
  }

 private:
  // Blocks for the next event, no longer than the deadline.
  bool Wait(SDL_Event& e, std::optional<TMessageClock::time_point> deadline) {
    if (!deadline) return SDL_WaitEvent(&e) == 1;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Now()).count();
    return SDL_WaitEventTimeout(&e, int(std::clamp<long long>(left, 0, 1 << 30))) == 1;
  }
};

}  // namespace

namespace {
// The screen windows of the open pop-ups.
std::map<TPopupWindow*, std::unique_ptr<TScreenWindow>>& PopupScreens() {
  static std::map<TPopupWindow*, std::unique_ptr<TScreenWindow>> screens;
  return screens;
}

TScreenWindow* ScreenWindowOf(const TWinControl* control) {
  for (auto& [id, w] : OpenWindows())
    if (w->Control() == control) return w;
  return nullptr;
}

// A pop-up's desktop place: where its platform place lies from its
// opener's window, from that window on the desktop.
TPoint DesktopPlaceOf(TPopupWindow* popup) {
  const TPoint at{popup->Left(), popup->Top()};
  TWinControl* owner = TopWindowOf(popup->Opener());
  TScreenWindow* screen = owner ? ScreenWindowOf(owner) : nullptr;
  if (!screen) return at;
  const TRect surface = WindowSurfaceRect(owner);
  const TPoint desktop = screen->ScreenPosition();
  return TPoint{desktop.X + at.X - owner->Left() - surface.Left, desktop.Y + at.Y - owner->Top() - surface.Top};
}

void PopupOpened(TPopupWindow* popup) {
  PopupScreens()[popup] = std::make_unique<TScreenWindow>(popup, popup->Name(), DesktopPlaceOf(popup));
}

void PopupClosed(TPopupWindow* popup) { PopupScreens().erase(popup); }

// Pop-ups do not outlive the loop that showed them.
struct TPopupsClosed {
  ~TPopupsClosed() { CloseAllPopups(); }
};

void InstallPopupHooks() {
  PopupWindowHooks.Opened = &PopupOpened;
  PopupWindowHooks.Closed = &PopupClosed;
}
}  // namespace

TMessageSource& ScreenEvents() {
  static TScreenEventSource source;
  return source;
}

void RunScreenModalLoop(TCustomForm* form) {
  SDL_Window* before = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetKeyboardFocus() : nullptr;
  const Uint32 beforeId = before ? SDL_GetWindowID(before) : 0;
  {
    TScreenWindow window(form, form->Caption());
    TPopupsClosed popupsClosed;
    RunModalLoopOver(ScreenEvents(), form);
  }
  // Back to where the person was (the newest window when none had the
  // keyboard); a desktop without a window manager gives it nowhere by itself.
  auto& open = OpenWindows();
  const Uint32 backId = WindowOf(beforeId) ? beforeId : open.empty() ? 0 : open.rbegin()->first;
  if (SDL_Window* back = backId ? SDL_GetWindowFromID(backId) : nullptr) {
    SDL_RaiseWindow(back);
    SDL_SetWindowInputFocus(back);
  }
}

namespace {
void RunScreenMainLoop(TCustomForm* form, const std::function<bool()>& done) {
  TScreenWindow window(form, form->Caption());
  RunMessageLoop(ScreenEvents(), done);
}

// A program linked with the window system runs over it once its
// application is initialised: the main form and each modal form in a
// window of its own.
void StartScreenApplication() {
  RequireDisplay();
  Application->MainLoop = &RunScreenMainLoop;
  Application->ModalLoop = &RunScreenModalLoop;
  // ProcessMessages handles what is pending and waits for nothing.
  Application->MessagePump = [] { ScreenEvents().WaitAndHandle(ScreenEvents().Now()); };
}

const bool ScreenApplicationInstalled = Application && (Application->InitProc = &StartScreenApplication, true);
}  // namespace

void RunScreenWindow(TWinControl* control, const std::string& title) {
  control->Show();
  TScreenWindow window(control, title);
  TPopupsClosed popupsClosed;
  RunMainLoop(ScreenEvents(), control);
}
