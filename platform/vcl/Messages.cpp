#include "Messages.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "ActnList.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

// ---------------------------------------------------------------------------
// Describing input

namespace {
struct KeyNameEntry {
  Word Key;
  const char* Name;
};
constexpr KeyNameEntry KeyNames[] = {
    {VK_BACK, "Backspace"}, {VK_TAB, "Tab"},   {VK_RETURN, "Enter"}, {VK_ESCAPE, "Escape"},
    {VK_SPACE, "Space"},    {VK_END, "End"},   {VK_HOME, "Home"},    {VK_LEFT, "Left"},
    {VK_UP, "Up"},          {VK_RIGHT, "Right"}, {VK_DOWN, "Down"},  {VK_DELETE, "Delete"},
};

bool IsLetterOrDigitKey(Word key) { return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'); }

std::string KeyName(Word key) {
  for (const KeyNameEntry& k : KeyNames)
    if (k.Key == key) return k.Name;
  if (IsLetterOrDigitKey(key)) return std::string(1, char(key));
  if (key >= VK_F1 && key < VK_F1 + 12) return "F" + std::to_string(key - VK_F1 + 1);
  return Format("key $%.2x", {unsigned(key)});
}

// The key a script names: a name of the table, a letter or digit, F1 to F12; 0 if none.
Word KeyOfName(std::string_view name) {
  for (const KeyNameEntry& k : KeyNames)
    if (SameText(k.Name, name)) return k.Key;
  if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
    return Word(std::toupper(static_cast<unsigned char>(name[0])));
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f') &&
      name.find_first_not_of("0123456789", 1) == std::string_view::npos && name.size() <= 3) {
    const int n = std::stoi(std::string(name.substr(1)));
    if (n >= 1 && n <= 12) return Word(VK_F1 + n - 1);
  }
  return 0;
}

// "Ctrl+Shift+" and the like before a key's name.
std::string ShiftPrefix(TShiftState shift) {
  std::string prefix;
  if (shift.Contains(ssCtrl)) prefix += "Ctrl+";
  if (shift.Contains(ssAlt)) prefix += "Alt+";
  if (shift.Contains(ssShift)) prefix += "Shift+";
  return prefix;
}
}  // namespace

std::string TInputEvent::Describe() const {
  switch (Kind) {
    case TInputKind::Click:
      return Point ? Format("click on %s at (%d, %d)", {Control, Point->X, Point->Y}) : "click on " + Control;
    case TInputKind::ItemClick:
      return ItemIndex >= 0 ? Format("click on item %d of %s", {ItemIndex, Control})
                            : Format("click on item '%s' of %s", {ItemText, Control});
    case TInputKind::RightClick:
      return Point ? Format("right click on %s at (%d, %d)", {Control, Point->X, Point->Y})
                   : "right click on " + Control;
    case TInputKind::Key: return ShiftPrefix(Shift) + KeyName(Key);
    case TInputKind::Text: return "text '" + Text + "'";
    case TInputKind::Accelerator: return "Alt+" + Text;
    case TInputKind::CloseBox: return "close box";
  }
  return "input";
}

// ---------------------------------------------------------------------------
// Input scripts

namespace {
[[noreturn]] void RaiseBadLine(std::string_view line, std::string_view why) {
  throw EConvertError(Format("Bad input '%s': %s", {line, why}));
}

// Splits off the first word of `rest`.
std::string NextWord(std::string_view& rest) {
  std::size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  std::size_t end = rest.find(' ', start);
  std::string word(rest.substr(start, end - start));
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return word;
}

bool IsNumber(std::string_view s) {
  std::size_t digits = s.starts_with('-') ? 1 : 0;
  return s.size() > digits && s.find_first_not_of("0123456789", digits) == std::string_view::npos;
}
}  // namespace

TInputEvent ParseInputEvent(std::string_view line) {
  std::string_view rest = line;
  std::string verb = NextWord(rest);
  TInputEvent e;
  if (SameText(verb, "click") || SameText(verb, "rightclick")) {
    e.Kind = SameText(verb, "click") ? TInputKind::Click : TInputKind::RightClick;
    e.Control = NextWord(rest);
    std::string x = NextWord(rest), y = NextWord(rest);
    if (e.Control.empty()) RaiseBadLine(line, "a control is needed");
    if (!x.empty() || !y.empty()) {
      if (!IsNumber(x) || !IsNumber(y) || !Trim(rest).empty()) RaiseBadLine(line, "a point is two numbers");
      e.Point = TPoint{int(StrToInt(x)), int(StrToInt(y))};
    }
  } else if (SameText(verb, "item")) {
    e.Kind = TInputKind::ItemClick;
    e.Control = NextWord(rest);
    std::string item = Trim(rest);
    if (e.Control.empty() || item.empty()) RaiseBadLine(line, "a control and an item are needed");
    if (IsNumber(item)) e.ItemIndex = int(StrToInt(item));
    else e.ItemText = item;
    if (e.ItemIndex < -1) RaiseBadLine(line, "an item number is not negative");
  } else if (SameText(verb, "key")) {
    e.Kind = TInputKind::Key;
    std::string name = Trim(rest);
    for (bool more = true; more;) {
      more = false;
      for (auto [prefix, flag] : {std::pair{"Shift+", ssShift}, std::pair{"Ctrl+", ssCtrl}, std::pair{"Alt+", ssAlt}}) {
        const std::size_t n = std::string_view(prefix).size();
        if (name.size() > n && SameText(name.substr(0, n), prefix)) {
          e.Shift.Include(flag);
          name = name.substr(n);
          more = true;
        }
      }
    }
    e.Key = KeyOfName(name);
    if (e.Key == 0) RaiseBadLine(line, "unknown key");
  } else if (SameText(verb, "text")) {
    e.Kind = TInputKind::Text;
    e.Text = rest;
  } else if (SameText(verb, "alt")) {
    e.Kind = TInputKind::Accelerator;
    e.Text = Trim(rest);
    if (e.Text.size() != 1) RaiseBadLine(line, "one letter is needed");
  } else if (SameText(verb, "close") && Trim(rest).empty()) {
    e.Kind = TInputKind::CloseBox;
  } else {
    RaiseBadLine(line, "expected click, rightclick, item, key, text, alt or close");
  }
  return e;
}

// ---------------------------------------------------------------------------
// The queue

namespace {
std::string NameOf(const TControl* control) {
  if (!control || control->Name().empty())
    throw EInvalidOperation("Input can only be posted for a named control");
  return control->Name();
}
}  // namespace

void TInputQueue::Post(TInputEvent event) { events_.push_back(std::move(event)); }

void TInputQueue::PostClick(std::string_view control) {
  TInputEvent e;
  e.Kind = TInputKind::Click;
  e.Control = control;
  Post(std::move(e));
}

void TInputQueue::PostClick(const TControl* control) { PostClick(NameOf(control)); }

void TInputQueue::PostClickAt(std::string_view control, TPoint clientPoint) {
  TInputEvent e;
  e.Kind = TInputKind::Click;
  e.Control = control;
  e.Point = clientPoint;
  Post(std::move(e));
}

void TInputQueue::PostNodeClick(const TTreeNode* node) {
  PostItemClick(NameOf(node ? node->TreeView() : nullptr), node->AbsoluteIndex());
}

void TInputQueue::PostItemClick(std::string_view control, int index) {
  TInputEvent e;
  e.Kind = TInputKind::ItemClick;
  e.Control = control;
  e.ItemIndex = index;
  Post(std::move(e));
}

void TInputQueue::PostItemClick(std::string_view control, std::string_view text) {
  TInputEvent e;
  e.Kind = TInputKind::ItemClick;
  e.Control = control;
  e.ItemText = text;
  Post(std::move(e));
}

void TInputQueue::PostKey(Word key, TShiftState shift) {
  TInputEvent e;
  e.Kind = TInputKind::Key;
  e.Key = key;
  e.Shift = shift;
  Post(std::move(e));
}

void TInputQueue::PostText(std::string_view text) {
  TInputEvent e;
  e.Kind = TInputKind::Text;
  e.Text = text;
  Post(std::move(e));
}

void TInputQueue::PostAccelerator(char letter) {
  TInputEvent e;
  e.Kind = TInputKind::Accelerator;
  e.Text = std::string(1, letter);
  Post(std::move(e));
}

void TInputQueue::PostCloseBox() {
  TInputEvent e;
  e.Kind = TInputKind::CloseBox;
  Post(std::move(e));
}

void TInputQueue::PostScript(std::string_view script) {
  while (!script.empty()) {
    std::size_t end = script.find('\n');
    std::string line = Trim(script.substr(0, end));
    if (!line.empty()) Post(ParseInputEvent(line));
    script = end == std::string_view::npos ? std::string_view{} : script.substr(end + 1);
  }
}

std::optional<TInputEvent> TInputQueue::Take() {
  if (events_.empty()) return std::nullopt;
  TInputEvent e = std::move(events_.front());
  events_.pop_front();
  return e;
}

namespace {
// The class library's application object may be made after this unit's
// static initialisation, so the hook is also installed on first use of the
// queue (input is always posted before a loop can use it).
void InstallModalLoop() {
  if (Application && !Application->ModalLoop) Application->ModalLoop = &RunModalLoop;
}
const bool ModalLoopInstalled = (InstallModalLoop(), true);
}  // namespace

TInputQueue& InputQueue() {
  static TInputQueue queue;
  InstallModalLoop();
  return queue;
}

// ---------------------------------------------------------------------------
// Window coordinates and hit-testing

namespace {

bool Usable(const TControl* c) { return c->Showing() && c->Enabled(); }

TPoint operator+(TPoint a, TPoint b) { return TPoint{a.X + b.X, a.Y + b.Y}; }
TPoint operator-(TPoint a, TPoint b) { return TPoint{a.X - b.X, a.Y - b.Y}; }

// The innermost showing control under a point of `c`'s client area; the
// point is made relative to what it returns.
TControl* ControlAt(TControl* c, TPoint& p) {
  auto* w = DynCast<TWinControl>(c);
  if (!w || !PtInRect(w->ClientRect(), p)) return c;  // its border or scroll bars
  for (int i = w->ControlCount() - 1; i >= 0; --i) {
    TControl* child = w->Controls(i);
    if (!child->Visible() || !PtInRect(child->BoundsRect(), p)) continue;
    p = p - child->BoundsRect().TopLeft() - child->ClientOffset();
    return ControlAt(child, p);
  }
  return c;
}

}  // namespace

TPoint ClientToWindow(const TControl* control, TPoint clientPoint, const TWinControl* window) {
  TPoint p = clientPoint;
  for (const TControl* c = control; c && c != window; c = c->Parent())
    p = p + c->ClientOffset() + c->BoundsRect().TopLeft();
  return p + window->ClientOffset() - WindowSurfaceRect(window).TopLeft();
}

TControl* ControlAtWindowPoint(TWinControl* window, TPoint windowPoint, TPoint& clientPoint) {
  clientPoint = windowPoint + WindowSurfaceRect(window).TopLeft() - window->ClientOffset();
  return PtInRect(window->ClientRect(), clientPoint) ? ControlAt(window, clientPoint) : window;
}

// ---------------------------------------------------------------------------
// Pop-up windows

namespace {
struct TPostedActions {
  std::vector<std::function<void()>> Actions;
  int Depth = 0;  // messages being dispatched, one inside another
};
TPostedActions& Posted() {
  static TPostedActions posted;
  return posted;
}

// Counts a message being dispatched, one inside another.
class TDispatchDepth {
 public:
  TDispatchDepth() { ++Posted().Depth; }
  ~TDispatchDepth() { --Posted().Depth; }
  TDispatchDepth(const TDispatchDepth&) = delete;
  TDispatchDepth& operator=(const TDispatchDepth&) = delete;
};

// What was posted while messages were dispatched (and what that posts), once
// the outermost is done. A message whose handler raised leaves them for the
// next one.
void RunPostedActions() {
  while (Posted().Depth == 0 && !Posted().Actions.empty()) {
    std::function<void()> action = std::move(Posted().Actions.front());
    Posted().Actions.erase(Posted().Actions.begin());
    action();
  }
}

std::vector<TPopupWindow*>& OpenList() {
  static std::vector<TPopupWindow*> open;
  return open;
}
}  // namespace

void PostAfterMessage(std::function<void()> action) {
  if (Posted().Depth == 0) return action();
  Posted().Actions.push_back(std::move(action));
}

TPopupWindowHooks PopupWindowHooks;

const std::vector<TPopupWindow*>& OpenPopups() { return OpenList(); }

void CloseAllPopups() {
  if (!OpenList().empty()) OpenList().front()->ClosePopup();
}

TWinControl* TopWindowOf(TControl* control) {
  if (!control) return nullptr;
  TControl* top = control;
  while (top->Parent()) top = top->Parent();
  return DynCast<TWinControl>(top);
}

DEFINE_PLAIN_CLASS(TPopupWindow, "Messages")

void TPopupWindow::Create(TComponent* owner) {
  inherited::Create(owner);
  SetVisible(false);
  SetColor(clMenu);
  if (Application) SetParentWindow(Application->Handle());
}

void TPopupWindow::Destroy() {
  // The opener hears of this through its free notification.
  Leave();
  inherited::Destroy();
}

void TPopupWindow::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  params.Style &= ~(WS_CHILD | WS_VISIBLE);
  params.Style |= WS_POPUP | WS_BORDER;
  params.ExStyle |= WS_EX_TOOLWINDOW;
}

bool TPopupWindow::IsOpen() const {
  return std::find(OpenList().begin(), OpenList().end(), this) != OpenList().end();
}

namespace {
// `along` moved back so that [along, along + size) lies within [0, limit)
// where it can; past `before` (the other side of the anchor) when it would
// reach beyond the limit.
int KeptWithin(int along, int size, int limit, int before) {
  if (along + size <= limit) return std::max(0, along);
  return std::max(0, std::min(before - size, limit - size));
}
}  // namespace

void TPopupWindow::PopupBeside(TControl* opener, const TRect& anchor, TPopupSide side) {
  TPoint at = side == TPopupSide::Below ? TPoint{anchor.Left, anchor.Bottom} : TPoint{anchor.Right, anchor.Top};
  if (side == TPopupSide::Below) {
    at.Y = KeptWithin(at.Y, Height(), ScreenHeight, anchor.Top);
    at.X = KeptWithin(at.X, Width(), ScreenWidth, anchor.Right);
  } else {
    at.X = KeptWithin(at.X, Width(), ScreenWidth, anchor.Left);
    at.Y = KeptWithin(at.Y, Height(), ScreenHeight, anchor.Bottom);
  }
  Open(opener, at);
}

void TPopupWindow::PopupAt(TControl* opener, TPoint at) {
  Open(opener, TPoint{KeptWithin(at.X, Width(), ScreenWidth, at.X), KeptWithin(at.Y, Height(), ScreenHeight, at.Y)});
}

void TPopupWindow::Open(TControl* opener, TPoint at) {
  if (IsOpen()) return;
  SetFollowedComponent<TControl>(this, opener_, opener);
  SetBounds(at.X, at.Y, Width(), Height());
  Show();
  HandleNeeded();
  OpenList().push_back(this);
  if (PopupWindowHooks.Opened) PopupWindowHooks.Opened(this);
}

void TPopupWindow::ClosePopup() {
  if (!IsOpen()) return;
  Leave();
  PostAfterMessage([this] { Free(); });
}

void TPopupWindow::Leave() {
  if (!IsOpen()) return;
  // The innermost first.
  while (OpenList().back() != this) OpenList().back()->ClosePopup();
  OpenList().pop_back();
  if (PopupWindowHooks.Closed) PopupWindowHooks.Closed(this);
  Hide();
  if (MouseCapture() == this) ReleaseMouseCapture();
}

void TPopupWindow::PopupKeyDown(Word key, TShiftState) {
  if (key == VK_ESCAPE) ClosePopup();
}

void TPopupWindow::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  if (operation != opRemove || component != opener_) return;
  opener_ = nullptr;
  ClosePopup();
}

// ---------------------------------------------------------------------------
// Hints

DEFINE_PLAIN_CLASS(THintWindow, "Messages")

namespace {
constexpr int HintBelowPointer = 20;  // the pointer's own height
constexpr int HintPadding = 3;
}  // namespace

void THintWindow::Create(TComponent* owner) {
  inherited::Create(owner);
  SetColor(clInfoBk);
}

void THintWindow::ActivateHint(TControl* opener, TPoint at, const std::string& text) {
  text_ = text;
  TCanvas measure;
  measure.Font()->Assign(Font());
  const TSize extent = measure.TextExtent(text);
  SetBounds(Left(), Top(), extent.cx + 2 * HintPadding + 2, extent.cy + 2 * HintPadding);
  PopupAt(opener, at);
}

void THintWindow::Paint() {
  TCanvas* canvas = Canvas();
  const TRect r{0, 0, Width(), Height()};
  FillWithColor(canvas, r, clInfoBk);
  canvas->Brush()->SetColor(clInfoText);
  canvas->FrameRect(r);
  canvas->Font()->Assign(Font());
  canvas->Font()->SetColor(clInfoText);
  canvas->Brush()->SetStyle(bsClear);
  canvas->TextOut(HintPadding + 1, HintPadding, text_);
}

namespace {

// The control the pointer rests over, for its hint. It follows that control
// and the hint it opened, so that either freed meanwhile is forgotten.
class THintTracker : public TComponent {
  DECLARE_CLASS(THintTracker, TComponent)
 public:
  void Create(TComponent* owner) override {
    inherited::Create(owner);
    timer_ = Construct<TTimer>(this);
    timer_->SetEnabled(false);
    timer_->SetInterval(HintPause);
    timer_->OnTimer = MakeEvent<TNotifyEvent, &THintTracker::Rested>(this);
  }
  THintWindow* Shown() const { return hint_; }

  // The pointer at a screen point over `c`: a control of its own restarts the wait.
  void Track(TControl* c, TPoint screenPoint) {
    pointer_ = screenPoint;
    TControl* hinted = c && c->ShowHint() && !c->Hint().empty() ? c : nullptr;
    if (hinted == control_) return;
    Cancel();
    SetFollowedComponent<TControl>(this, control_, hinted);
    timer_->SetEnabled(hinted != nullptr);
  }
  // Closes the hint; the control keeps it closed until the pointer leaves it.
  void Cancel() {
    timer_->SetEnabled(false);
    if (hint_) hint_->ClosePopup();
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    inherited::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == control_) {
      control_ = nullptr;
      timer_->SetEnabled(false);
    }
    if (component == hint_) hint_ = nullptr;
  }

 private:
  void Rested(TObject*) {
    timer_->SetEnabled(false);
    if (!control_ || !OpenPopups().empty() || !control_->Showing()) return;
    SetFollowedComponent<THintWindow>(this, hint_, Construct<THintWindow>(nullptr));
    hint_->SetName("HintWindow");  // the desktop's window is titled after it
    hint_->ActivateHint(control_, TPoint{pointer_.X, pointer_.Y + HintBelowPointer}, control_->Hint());
  }

  TTimer* timer_ = nullptr;
  TControl* control_ = nullptr;
  THintWindow* hint_ = nullptr;
  TPoint pointer_;
};
DEFINE_PLAIN_CLASS(THintTracker, "Messages")

THintTracker& HintTracker() {
  static THintTracker* tracker = Construct<THintTracker>(nullptr);  // lives as long as the library
  return *tracker;
}

}  // namespace

THintWindow* ShownHint() { return HintTracker().Shown(); }

// ---------------------------------------------------------------------------
// Dispatching window messages

namespace {

// The mouse capture: the control pressed while a button is held. It
// follows the control, so that a control freed meanwhile is forgotten.
class TMouseCapture : public TComponent {
  DECLARE_CLASS(TMouseCapture, TComponent)
 public:
  TControl* Control = nullptr;
  TSet<TMouseButton> Buttons;  // held since the press
  void Set(TControl* c) { SetFollowedComponent<TControl>(this, Control, c); }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == Control) Control = nullptr;
  }
};
DEFINE_PLAIN_CLASS(TMouseCapture, "Messages")

TMouseCapture& Capture() {
  static TMouseCapture* capture = Construct<TMouseCapture>(nullptr);  // lives as long as the library
  return *capture;
}

// The control under the pointer, which hears when the pointer leaves it.
// It follows the control, so that a control freed meanwhile is forgotten.
class TPointerOver : public TComponent {
  DECLARE_CLASS(TPointerOver, TComponent)
 public:
  void Track(TControl* c) {
    if (c == control_) return;
    TControl* left = control_;
    SetFollowedComponent<TControl>(this, control_, c);
    if (left) left->MouseLeave();
  }
  // The pointer has left `window`.
  void LeaveWindow(const TWinControl* window) {
    if (control_ && window->ContainsControl(control_)) Track(nullptr);
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    inherited::Notification(component, operation);
    if (operation == opRemove && component == control_) control_ = nullptr;
  }

 private:
  TControl* control_ = nullptr;
};
DEFINE_PLAIN_CLASS(TPointerOver, "Messages")

TPointerOver& PointerOver() {
  static TPointerOver* over = Construct<TPointerOver>(nullptr);  // lives as long as the library
  return *over;
}

// Where a control's client coordinates start in window coordinates.
TPoint WindowOffsetOf(const TControl* c, const TWinControl* window) { return ClientToWindow(c, TPoint{0, 0}, window); }

TShiftState WithButton(TShiftState shift, TMouseButton button) {
  shift.Include(button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle);
  return shift;
}

TWinControl* FocusedIn(TWinControl* window) {
  TWinControl* f = FocusedControl();
  return f && window->ContainsControl(f) ? f : nullptr;
}

// A control takes the focus when clicked if it is a tab stop or a button.
void FocusOnClick(TControl* c) {
  auto* w = DynCast<TWinControl>(c);
  if (w && (w->TabStop() || Is<TButtonControl>(w)) && w->CanFocus()) w->SetFocus();
}

bool IsPopup(const TWinControl* window) {
  return std::find(OpenPopups().begin(), OpenPopups().end(), window) != OpenPopups().end();
}

// A left press on a form's menu bar opens the menu there.
bool PressOnMenuBar(TWinControl* window, const TWindowMessage& m) {
  auto* form = DynCast<TCustomForm>(window);
  if (!form || !form->Menu() || m.Button != mbLeft) return false;
  const TPoint inForm = m.Point + WindowSurfaceRect(form).TopLeft();
  const TRect bar = form->MenuBarRect();
  if (!PtInRect(bar, inForm)) return false;
  ClickMenuBar(form, form->Menu(), bar, inForm);
  return true;
}

void MouseDownMessage(TWinControl* window, const TWindowMessage& m) {
  if (!OpenPopups().empty() && !IsPopup(window)) {
    // A press beside the pop-ups only closes them.
    CloseAllPopups();
    return;
  }
  if (PressOnMenuBar(window, m)) return;
  TPoint p;
  TControl* c = ControlAtWindowPoint(window, m.Point, p);
  if (Capture().Control && window->ContainsControl(Capture().Control)) {
    c = Capture().Control;  // a second button while one is held
    p = m.Point - WindowOffsetOf(c, window);
  } else if (!Usable(c)) {
    return;
  } else {
    Capture().Buttons = {};
    Capture().Set(c);
  }
  Capture().Buttons.Include(m.Button);
  if (m.Button == mbLeft) FocusOnClick(c);
  TShiftState shift = WithButton(m.Shift, m.Button);
  if (m.DoubleClick) {
    shift.Include(ssDouble);
    if (m.Button == mbLeft) c->DblClick();
  }
  c->MouseDown(m.Button, shift, p.X, p.Y);
}

// A right click asks for the context menu: OnContextPopup first, then the
// pop-up menu of the control or of its nearest parent that has one, when
// that menu pops up by itself.
void ContextPopup(TControl* c, TPoint clientPoint) {
  const TPoint screen = c->ClientToScreen(clientPoint);
  for (TControl* at = c; at; at = at->Parent()) {
    bool handled = false;
    if (at->OnContextPopup.Assigned()) at->OnContextPopup(at, at->ScreenToClient(screen), handled);
    if (handled) return;
    if (TPopupMenu* menu = at->PopupMenu(); menu && menu->AutoPopup()) {
      menu->SetPopupComponent(at);
      menu->Popup(screen.X, screen.Y);
      return;
    }
  }
}

void MouseUpMessage(TWinControl* window, const TWindowMessage& m) {
  TControl* c = Capture().Control;
  if (!c || !window->ContainsControl(c) || !Capture().Buttons.Contains(m.Button)) return;
  Capture().Buttons.Exclude(m.Button);
  if (Capture().Buttons.Empty()) Capture().Set(nullptr);
  TPoint p = m.Point - WindowOffsetOf(c, window);
  const bool over = PtInRect(TRect{0, 0, c->Width(), c->Height()}, p + c->ClientOffset());
  // A release on a scroll bar or the border is no click.
  if (m.Button == mbLeft && PtInRect(c->ClientRect(), p)) c->Click();
  c->MouseUp(m.Button, m.Shift, p.X, p.Y);
  if (m.Button == mbRight && over) ContextPopup(c, p);
}

void MouseMoveMessage(TWinControl* window, const TWindowMessage& m) {
  TPoint p;
  TControl* under = ControlAtWindowPoint(window, m.Point, p);
  PointerOver().Track(Usable(under) ? under : nullptr);
  TControl* c = Capture().Control;
  if (c && window->ContainsControl(c)) p = m.Point - WindowOffsetOf(c, window);
  else c = under;
  HintTracker().Track(Usable(c) ? c : nullptr, c ? c->ClientToScreen(p) : TPoint{});
  if (Usable(c)) c->MouseMove(m.Shift, p.X, p.Y);
}

void MouseWheelMessage(TWinControl* window, const TWindowMessage& m) {
  TPoint p;
  for (TControl* c = ControlAtWindowPoint(window, m.Point, p); c; c = c == window ? nullptr : c->Parent())
    if (Usable(c) && c->DoMouseWheel(m.Shift, m.WheelDelta, m.Point)) return;
}

// The push button that answers Enter (Default) or Escape (Cancel).
template <class Match>
TControl* FindInTree(TWinControl* parent, const Match& match) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (match(c)) return c;
    if (auto* w = DynCast<TWinControl>(c))
      if (TControl* found = FindInTree(w, match)) return found;
  }
  return nullptr;
}

TButton* FindButton(TWinControl* parent, bool (TButton::*flag)() const) {
  return static_cast<TButton*>(FindInTree(parent, [flag](TControl* c) {
    auto* b = DynCast<TButton>(c);
    return b && (b->*flag)() && Usable(b);
  }));
}

// The windowed controls that Tab visits, in order: each tab stop, then what
// it holds.
void CollectTabStops(const TWinControl* parent, std::vector<TWinControl*>& out) {
  for (TWinControl* c : parent->TabList()) {
    if (!Usable(c)) continue;
    if (c->TabStop()) out.push_back(c);
    CollectTabStops(c, out);
  }
}

void FocusNext(TWinControl* window, bool forward) {
  std::vector<TWinControl*> stops;
  CollectTabStops(window, stops);
  if (stops.empty()) return;
  auto at = std::find(stops.begin(), stops.end(), FocusedIn(window));
  std::size_t n = stops.size();
  std::size_t i = at == stops.end() ? (forward ? n - 1 : 0) : std::size_t(at - stops.begin());
  stops[(forward ? i + 1 : i + n - 1) % n]->SetFocus();
}

// The accelerator letter of a caption ("&Finish" gives F), upper case; 0 if none.
char AcceleratorOf(std::string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i)
    if (caption[i] == '&') {
      if (caption[i + 1] != '&') return char(std::toupper(static_cast<unsigned char>(caption[i + 1])));
      ++i;
    }
  return 0;
}

using TReach = std::function<void()>;

// What Alt+letter reaches: the first control in child order that answers to it.
TReach AcceleratorTarget(TWinControl* parent, char letter) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (!Usable(c)) continue;
    if (AcceleratorOf(c->Caption()) == letter) {
      if (auto* b = DynCast<TButton>(c)) return [b] { b->Click(); };
      if (auto* check = DynCast<TButtonControl>(c)) return [check] {
          check->SetFocus();
          check->Click();
        };
      TWinControl* focus = nullptr;
      if (auto* l = DynCast<TCustomLabel>(c)) focus = l->FocusControl();
      if (auto* s = DynCast<TCustomStaticText>(c)) focus = s->FocusControl();
      if (focus && focus->CanFocus()) return [focus] { focus->SetFocus(); };
    }
    if (auto* w = DynCast<TWinControl>(c))
      if (auto found = AcceleratorTarget(w, letter)) return found;
  }
  return {};
}

bool IsNavigationKey(Word key) {
  return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || (key >= VK_LEFT && key <= VK_DOWN);
}

// Arrow keys move among the radio buttons of one parent, checking each.
bool MoveAmongRadioButtons(TRadioButton* from, Word key) {
  TWinControl* parent = from->Parent();
  if (!parent) return false;
  std::vector<TRadioButton*> buttons;
  for (int i = 0; i < parent->ControlCount(); ++i)
    if (auto* r = DynCast<TRadioButton>(parent->Controls(i)); r && Usable(r)) buttons.push_back(r);
  auto at = std::find(buttons.begin(), buttons.end(), from);
  if (at == buttons.end()) return false;
  std::size_t n = buttons.size(), i = std::size_t(at - buttons.begin());
  bool forward = key == VK_DOWN || key == VK_RIGHT;
  TRadioButton* next = buttons[(forward ? i + 1 : i + n - 1) % n];
  next->SetFocus();
  next->Click();
  return true;
}

// A short cut runs what it is the short cut of: an item of the form's
// menu, of a pop-up menu of the focused control or its parents, or an
// action of a list the form owns.
bool RunShortCut(TCustomForm* form, TWinControl* focused, Word key, TShiftState shift) {
  if (form->Menu() && form->Menu()->IsShortCut(key, shift)) return true;
  for (TControl* c = focused; c; c = c->Parent())
    if (c->PopupMenu() && c->PopupMenu()->IsShortCut(key, shift)) return true;
  // Most forms own no action list, and then no key needs a look at each component.
  if (!AnyActionList()) return false;
  for (int i = 0; i < form->ComponentCount(); ++i)
    if (auto* list = DynCast<TCustomActionList>(form->Components(i)); list && list->IsShortCut(key, shift))
      return true;
  return false;
}

bool IsShiftKey(Word key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

void KeyDownMessage(TWinControl* window, const TWindowMessage& m) {
  if (!OpenPopups().empty()) {
    OpenPopups().back()->PopupKeyDown(m.Key, m.Shift);
    return;
  }
  TWinControl* focused = FocusedIn(window);
  Word key = m.Key;
  auto* form = DynCast<TCustomForm>(window);
  if (form && !IsShiftKey(key) && RunShortCut(form, focused, key, m.Shift)) return;
  if (form && form->KeyPreview()) form->KeyDown(key, m.Shift);
  if (key != 0 && focused) focused->KeyDown(key, m.Shift);
  if (key == 0) return;
  if (m.Shift.Contains(ssAlt)) {
    if (!IsLetterOrDigitKey(key)) return;
    if (TReach reach = AcceleratorTarget(window, char(key))) reach();
    else if (form && form->Menu()) OpenMenuBarAccelerator(form, form->Menu(), form->MenuBarRect(), char(key));
    return;
  }
  if (IsNavigationKey(key) && window->DialogKey(key, m.Shift)) return;
  switch (key) {
    case VK_TAB: FocusNext(window, !m.Shift.Contains(ssShift)); break;
    case VK_RETURN: {
      auto* button = DynCast<TButton>(focused);
      if (!button) button = FindButton(window, &TButton::Default);
      if (button) button->Click();
      break;
    }
    case VK_ESCAPE:
      if (TButton* cancel = FindButton(window, &TButton::Cancel)) cancel->Click();
      else if (form) form->SetModalResult(mrCancel);
      break;
    case VK_SPACE:
      if (auto* b = DynCast<TButtonControl>(focused)) b->Click();
      break;
    case VK_UP:
    case VK_DOWN:
    case VK_LEFT:
    case VK_RIGHT:
      if (auto* radio = DynCast<TRadioButton>(focused)) MoveAmongRadioButtons(radio, key);
      break;
    default: break;
  }
}

void KeyUpMessage(TWinControl* window, const TWindowMessage& m) {
  if (!OpenPopups().empty()) return;
  if (TWinControl* focused = FocusedIn(window)) {
    Word key = m.Key;
    focused->KeyUp(key, m.Shift);
  }
}

// Characters: each a key press of the focused control (a button takes none).
void CharMessage(TWinControl* window, const TWindowMessage& m) {
  if (!OpenPopups().empty()) return;  // a pop-up takes its letters as keys
  TWinControl* focused = FocusedIn(window);
  if (!focused || Is<TButtonControl>(focused)) return;
  for (char c : m.Text) {
    char key = c;
    focused->KeyPress(key);
    if (FocusedIn(window) != focused) return;  // a handler moved the focus
  }
}

void CloseMessage(TWinControl* window) {
  CloseAllPopups();
  if (auto* form = DynCast<TCustomForm>(window)) form->Close();
  else window->Hide();
}

}  // namespace

TControl* MouseCapture() { return Capture().Control; }

void ReleaseMouseCapture() {
  Capture().Buttons = {};
  Capture().Set(nullptr);
}

namespace {
void HandleMessage(TWinControl* window, const TWindowMessage& message) {
  // Any input but the pointer's moves takes the hint away first.
  if (message.Kind != TMessageKind::MouseMove && message.Kind != TMessageKind::KeyUp) HintTracker().Cancel();
  switch (message.Kind) {
    case TMessageKind::MouseDown: return MouseDownMessage(window, message);
    case TMessageKind::MouseUp: return MouseUpMessage(window, message);
    case TMessageKind::MouseMove: return MouseMoveMessage(window, message);
    case TMessageKind::MouseLeave: return PointerOver().LeaveWindow(window);
    case TMessageKind::MouseWheel: return MouseWheelMessage(window, message);
    case TMessageKind::KeyDown: return KeyDownMessage(window, message);
    case TMessageKind::KeyUp: return KeyUpMessage(window, message);
    case TMessageKind::Char: return CharMessage(window, message);
    case TMessageKind::Close: return CloseMessage(window);
  }
}
}  // namespace

void DispatchMessage(TWinControl* window, const TWindowMessage& message) {
  {
    TDispatchDepth depth;
    HandleMessage(window, message);
  }
  RunPostedActions();
}

void DeliverMessage(TWinControl* window, const TWindowMessage& message) {
  try {
    DispatchMessage(window, message);
  } catch (...) {
    if (!Application) throw;
    Application->HandleException(window);
  }
}

// ---------------------------------------------------------------------------
// Named input: finding its target (which raises for input the form cannot
// take) gives the window messages a person's input would give.

namespace {

// Window messages, with the top-level window they go to (the form, or an
// open pop-up of it).
struct TMessages {
  TWinControl* Window = nullptr;
  std::vector<TWindowMessage> List;
};

[[noreturn]] void RaiseCannotTake(const TCustomForm* form, const TInputEvent& e, const std::string& why) {
  throw EInvalidOperation(Format("Form '%s' cannot take the %s: %s", {form->Name(), e.Describe(), why}));
}

TControl* FindNamedControl(TWinControl* parent, std::string_view name) {
  return FindInTree(parent, [name](const TControl* c) { return SameText(c->Name(), name); });
}

// The control the input names: an open pop-up (the innermost first; a
// combo box's list takes the box's name), else one of the form's; the form
// itself for an empty name.
TControl* TargetOf(TCustomForm* form, const TInputEvent& e) {
  if (e.Control.empty() || SameText(e.Control, form->Name())) return form;
  TControl* c = nullptr;
  for (auto popup = OpenPopups().rbegin(); !c && popup != OpenPopups().rend(); ++popup)
    if (SameText((*popup)->Name(), e.Control)) c = *popup;
  if (!c) c = FindNamedControl(form, e.Control);
  if (!c) RaiseCannotTake(form, e, "it has no control of that name");
  if (!c->Showing() || !c->Enabled()) RaiseCannotTake(form, e, "the control is hidden or disabled");
  return c;
}

TPoint CentreOf(const TControl* c) { return TPoint{c->ClientWidth() / 2, c->ClientHeight() / 2}; }

TWindowMessage MouseMessage(TMessageKind kind, TPoint windowPoint) {
  TWindowMessage m;
  m.Kind = kind;
  m.Point = windowPoint;
  return m;
}

// A click at a point of `control`: the pointer moves there, presses and releases.
TMessages ClickAt(const TControl* control, TPoint clientPoint, TMouseButton button = mbLeft) {
  TWinControl* window = TopWindowOf(const_cast<TControl*>(control));
  TPoint at = ClientToWindow(control, clientPoint, window);
  TWindowMessage down = MouseMessage(TMessageKind::MouseDown, at), up = MouseMessage(TMessageKind::MouseUp, at);
  down.Button = up.Button = button;
  return {window, {MouseMessage(TMessageKind::MouseMove, at), down, up}};
}

TWindowMessage KeyMessage(TMessageKind kind, Word key, TShiftState shift) {
  TWindowMessage m;
  m.Kind = kind;
  m.Key = key;
  m.Shift = shift;
  return m;
}

TWindowMessage CharsMessage(std::string text) {
  TWindowMessage m;
  m.Kind = TMessageKind::Char;
  m.Text = std::move(text);
  return m;
}

TMessages ClickMessages(TCustomForm* form, const TInputEvent& e) {
  TControl* named = TargetOf(form, e);
  TPoint p = e.Point ? *e.Point : CentreOf(named);
  // The click lands on whatever shows at that point, a child of the named control perhaps.
  TWinControl* window = TopWindowOf(named);
  TPoint landing;
  TControl* c = ControlAtWindowPoint(window, ClientToWindow(named, p, window), landing);
  if (!Usable(c)) RaiseCannotTake(form, e, Format("it lands on '%s', which is disabled", {c->Name()}));
  return ClickAt(named, p, e.Kind == TInputKind::RightClick ? mbRight : mbLeft);
}

TTreeNode* FindNode(TCustomTreeView* tree, const TInputEvent& e) {
  if (e.ItemIndex >= 0) return e.ItemIndex < tree->Items()->Count() ? tree->Items()->Item(e.ItemIndex) : nullptr;
  for (TTreeNode* n = tree->Items()->GetFirstNode(); n; n = n->GetNext())
    if (n->Text() == e.ItemText) return n;
  return nullptr;
}

TRadioButton* FindRadioButton(TCustomRadioGroup* group, const TInputEvent& e) {
  if (e.ItemIndex >= 0) return e.ItemIndex < group->ButtonCount() ? group->Buttons(e.ItemIndex) : nullptr;
  for (int i = 0; i < group->Items()->Count(); ++i)
    if (group->Items()->Strings(i) == e.ItemText && i < group->ButtonCount()) return group->Buttons(i);
  return nullptr;
}

// An item of a pop-up by index, or by its text (accelerator marks ignored); -1 if none.
int FindPopupItem(const TPopupWindow* popup, const TInputEvent& e) {
  if (e.ItemIndex >= 0) return e.ItemIndex < popup->ItemCount() ? e.ItemIndex : -1;
  for (int i = 0; i < popup->ItemCount(); ++i)
    if (StripHotkey(popup->ItemText(i)) == StripHotkey(e.ItemText)) return i;
  return -1;
}

// A point of a list box's row `index` where it shows; none when it does not.
std::optional<TPoint> ListItemPoint(const TCustomListBox* list, int index) {
  const TRect client = list->ClientRect();
  for (int y = client.Top; y < client.Bottom; ++y)
    if (list->ItemAtPos(TPoint{client.Left + 2, y}) == index) return TPoint{client.Left + 2, y + list->ItemHeight() / 2};
  return std::nullopt;
}

TMessages ItemClickMessages(TCustomForm* form, const TInputEvent& e) {
  TControl* c = TargetOf(form, e);
  if (auto* tree = DynCast<TCustomTreeView>(c)) {
    TTreeNode* node = FindNode(tree, e);
    if (!node) RaiseCannotTake(form, e, "the tree has no such node");
    // The user opens the branch and scrolls to the node before clicking it.
    node->MakeVisible();
    return ClickAt(tree, CenterPoint(tree->NodeRect(node, true)));
  }
  if (auto* group = DynCast<TCustomRadioGroup>(c)) {
    TRadioButton* button = FindRadioButton(group, e);
    if (!button) RaiseCannotTake(form, e, "the radio group has no such item");
    return ClickAt(button, CentreOf(button));
  }
  if (auto* list = DynCast<TCustomListBox>(c)) {
    const int index = e.ItemIndex >= 0 ? e.ItemIndex : list->Items()->IndexOf(e.ItemText);
    if (index < 0 || index >= list->Items()->Count()) RaiseCannotTake(form, e, "the list has no such item");
    // The user scrolls to the item before clicking it.
    if (std::optional<TPoint> at = ListItemPoint(list, index)) return ClickAt(list, *at);
    list->SetTopIndex(index);
    return ClickAt(list, ListItemPoint(list, index).value_or(TPoint{}));
  }
  if (auto* popup = DynCast<TPopupWindow>(c)) {
    const int index = FindPopupItem(popup, e);
    if (index < 0) RaiseCannotTake(form, e, "the pop-up has no such item");
    return ClickAt(popup, CenterPoint(popup->ItemRect(index)));
  }
  RaiseCannotTake(form, e, "the control has no items");
}

// A key pressed and released, with the character it types (as the window
// system translates Space and Backspace).
TMessages KeyMessages(TCustomForm* form, const TInputEvent& e) {
  TMessages m{form, {KeyMessage(TMessageKind::KeyDown, e.Key, e.Shift)}};
  if (e.Key == VK_SPACE || e.Key == VK_BACK) m.List.push_back(CharsMessage(std::string(1, char(e.Key))));
  m.List.push_back(KeyMessage(TMessageKind::KeyUp, e.Key, e.Shift));
  return m;
}

// Text goes to the focused control that takes it: an edit box, a tree whose
// node is being edited, a grid that edits its cells.
TMessages TextMessages(TCustomForm* form, const TInputEvent& e) {
  TWinControl* focused = FocusedIn(form);
  if (!focused || !focused->TakesTypedText()) RaiseCannotTake(form, e, "no edit box has the focus");
  return {form, {CharsMessage(e.Text)}};
}

bool MenuBarAnswers(TCustomForm* form, char letter) {
  if (!form->Menu()) return false;
  const TMenuItem* bar = form->Menu()->Items();
  for (int i = 0; i < bar->Count(); ++i)
    if (bar->Items(i)->Visible() && bar->Items(i)->Enabled() && GetHotkey(bar->Items(i)->Caption()) == letter)
      return true;
  return false;
}

TMessages AcceleratorMessages(TCustomForm* form, const TInputEvent& e) {
  char letter = e.Text.empty() ? 0 : char(std::toupper(static_cast<unsigned char>(e.Text[0])));
  if (!letter || (!AcceleratorTarget(form, letter) && !MenuBarAnswers(form, letter)))
    RaiseCannotTake(form, e, "no control answers to it");
  TShiftState alt{ssAlt};
  return {form,
          {KeyMessage(TMessageKind::KeyDown, Word(letter), alt), KeyMessage(TMessageKind::KeyUp, Word(letter), alt)}};
}

TMessages CloseBoxMessages(TCustomForm* form, const TInputEvent& e) {
  if (form->BorderStyle() == bsNone || !form->BorderIcons().Contains(biSystemMenu))
    RaiseCannotTake(form, e, "the form has no close box");
  TWindowMessage close;
  close.Kind = TMessageKind::Close;
  return {form, {close}};
}

TMessages MessagesFor(TCustomForm* form, const TInputEvent& e) {
  switch (e.Kind) {
    case TInputKind::Click:
    case TInputKind::RightClick: return ClickMessages(form, e);
    case TInputKind::ItemClick: return ItemClickMessages(form, e);
    case TInputKind::Key: return KeyMessages(form, e);
    case TInputKind::Text: return TextMessages(form, e);
    case TInputKind::Accelerator: return AcceleratorMessages(form, e);
    case TInputKind::CloseBox: return CloseBoxMessages(form, e);
  }
  RaiseCannotTake(form, e, "unknown input");
}

void Deliver(const TMessages& messages, void (*deliver)(TWinControl*, const TWindowMessage&)) {
  for (const TWindowMessage& m : messages.List) deliver(messages.Window, m);
}

}  // namespace

void DispatchInput(TCustomForm* form, const TInputEvent& event) {
  Deliver(MessagesFor(form, event), &DispatchMessage);
}

// ---------------------------------------------------------------------------
// Message loops

void RunMessageLoop(TMessageSource& source, const std::function<bool()>& done) {
  while (!done()) {
    std::optional<TMessageClock::time_point> next = FireDueTimers(source.Now());
    if (done()) return;
    // Idle: actions bring their clients up to date before the next input.
    UpdateAllActions();
    source.WaitAndHandle(next);
  }
}

void TInputQueueSource::WaitAndHandle(std::optional<TMessageClock::time_point>) {
  std::optional<TInputEvent> event = InputQueue().Take();
  if (!event) throw EInvalidOperation(Format("Form '%s' is waiting for input", {form_->Name()}));
  Deliver(MessagesFor(form_, *event), &DeliverMessage);
}

void RunModalLoopOver(TMessageSource& source, TCustomForm* form) {
  struct Hidden {
    TCustomForm* form;
    ~Hidden() {
      ReleaseMouseCapture();
      try {
        form->Hide();
      } catch (...) {
        if (Application) Application->HandleException(form);  // nowhere to report it otherwise
      }
    }
  } hidden{form};
  RunMessageLoop(source, [form] { return form->ModalResult() != mrNone; });
}

void RunModalLoop(TCustomForm* form) {
  // Input the form could not take was meant for it; none of it is left for
  // the next form.
  struct DropRest {
    bool completed = false;
    ~DropRest() {
      if (!completed) InputQueue().Clear();
    }
  } dropRest;
  TInputQueueSource source(form);
  RunModalLoopOver(source, form);
  dropRest.completed = true;
}

void RunMainLoop(TMessageSource& source, TWinControl* control) {
  RunMessageLoop(source, [control] { return !control->Visible(); });
}
