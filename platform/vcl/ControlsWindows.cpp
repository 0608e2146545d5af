// Controls: the window manager's records, and the windows of windowed
// controls (CreateParams, CreateWnd and their upkeep).
#include "Controls.h"

#include <map>
#include <utility>

// ---------------------------------------------------------------------------
// The window manager. Everything runs on the one thread that owns the
// windows, so the table takes no lock.

namespace {
struct WindowTable {
  std::map<HWND, TWindowRecord> Records;  // handles grow, so this is creation order
  HWND NextHandle = 0x10000;
  // Records of controls with rectangles waiting for painting (the
  // application's window is never painted, and so always waits).
  std::size_t InvalidCount = 0;
  HWND LastInvalidated = 0;  // the control window that began to wait last
};
WindowTable& Windows() {
  static WindowTable table;
  return table;
}
TWindowRecord* FindRecord(HWND handle) {
  auto it = Windows().Records.find(handle);
  return it == Windows().Records.end() ? nullptr : &it->second;
}
}  // namespace

std::optional<TWindowRecord> FindWindowRecord(HWND handle) {
  if (const TWindowRecord* r = FindRecord(handle)) return *r;
  return std::nullopt;
}

std::vector<HWND> ChildWindows(HWND parent) {
  std::vector<HWND> list;
  for (const auto& [handle, record] : Windows().Records)
    if (record.Parent == parent) list.push_back(handle);
  return list;
}

int WindowCount() { return int(Windows().Records.size()); }

TWinControl* FindControl(HWND handle) {
  const TWindowRecord* r = FindRecord(handle);
  return r ? r->Control : nullptr;
}

HWND CreateWindowRecord(const TCreateParams& params, TWinControl* control) {
  if (params.WndParent && !FindRecord(params.WndParent)) throw EInvalidOperation("Invalid window handle");
  WindowTable& table = Windows();
  TWindowRecord r;
  r.Handle = table.NextHandle++;
  r.Parent = params.WndParent;
  r.Control = control;
  r.Rect = Bounds(params.X, params.Y, params.Width, params.Height);
  r.Caption = params.Caption;
  r.Style = params.Style;
  r.ExStyle = params.ExStyle;
  r.ClassName = params.WinClassName;
  r.InvalidRects = {TRect{0, 0, params.Width, params.Height}};
  table.Records.emplace(r.Handle, r);
  if (control) ++table.InvalidCount;
  return r.Handle;
}

void DestroyWindowRecord(HWND handle) {
  if (!FindRecord(handle)) return;
  // A control's window goes through the control, so that it forgets its handle.
  for (HWND child : ChildWindows(handle)) {
    if (TWinControl* c = FindControl(child)) c->DestroyHandle();
    else DestroyWindowRecord(child);
  }
  const auto it = Windows().Records.find(handle);
  if (it->second.Control && it->second.Invalid()) --Windows().InvalidCount;
  Windows().Records.erase(it);
}

void SetWindowRecordRect(HWND handle, const TRect& rect) {
  if (TWindowRecord* r = FindRecord(handle)) r->Rect = rect;
}

void SetWindowRecordParent(HWND handle, HWND parent) {
  if (TWindowRecord* r = FindRecord(handle)) r->Parent = parent;
}

void SetWindowRecordCaption(HWND handle, const std::string& caption) {
  if (TWindowRecord* r = FindRecord(handle)) r->Caption = caption;
}

void InvalidateWindowRecord(HWND handle, const TRect& rect) {
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  TWindowRecord* r = FindRecord(handle);
  if (!r) return;
  if (r->Control && !r->Invalid()) {
    ++Windows().InvalidCount;
    Windows().LastInvalidated = handle;
  }
  r->InvalidRects.push_back(rect);
}

void ValidateWindowRecord(HWND handle) { TakeWindowRecordInvalidRects(handle); }

std::vector<TRect> TakeWindowRecordInvalidRects(HWND handle) {
  TWindowRecord* r = FindRecord(handle);
  if (!r || !r->Invalid()) return {};
  if (r->Control) --Windows().InvalidCount;
  return std::exchange(r->InvalidRects, {});
}

bool AnyControlWindowInvalid() { return Windows().InvalidCount != 0; }

HWND SoleInvalidControlWindow() {
  const WindowTable& table = Windows();
  if (table.InvalidCount != 1) return 0;
  const auto it = table.Records.find(table.LastInvalidated);
  return it != table.Records.end() && it->second.Invalid() ? table.LastInvalidated : 0;
}

// ---------------------------------------------------------------------------
// TWinControl: its window

HWND TWinControl::Handle() {
  HandleNeeded();
  return handle_;
}

void TWinControl::HandleNeeded() {
  if (handle_) return;
  if (parent_) parent_->HandleNeeded();
  if (!handle_) CreateHandle();
}

void TWinControl::CreateHandle() {
  if (handle_) return;
  CreateWnd();
  for (TWinControl* c : tabList_)
    if (c->visible_) c->HandleNeeded();
}

void TWinControl::CreateParams(TCreateParams& params) {
  params = TCreateParams{};
  params.Caption = text_;
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (visible_) params.Style |= WS_VISIBLE;
  if (!enabled_) params.Style |= WS_DISABLED;
  if (tabStop_) params.Style |= WS_TABSTOP;
  params.X = left_;
  params.Y = top_;
  params.Width = width_;
  params.Height = height_;
  params.WndParent = parent_ ? parent_->Handle() : parentWindow_;
  params.WindowClass.Style = 0x0001 | 0x0002 | 0x0008;  // CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS
  params.WinClassName = ClassName();
  params.WindowClass.ClassName = params.WinClassName;
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  if ((params.Style & WS_CHILD) && params.WndParent == 0)
    throw EInvalidOperation(Format("Control '%s' has no parent window", {Name()}));
  handle_ = CreateWindowRecord(params, this);
}

void TWinControl::DestroyHandle() {
  if (handle_) DestroyWnd();
}

void TWinControl::DestroyWnd() {
  // Forgotten first, so that nothing reaches the window while it goes.
  DestroyWindowRecord(std::exchange(handle_, 0));
}

void TWinControl::SetParent(TWinControl* parent) {
  bool hadWindow = HandleAllocated();
  inherited::SetParent(parent);
  if (!hadWindow || !HandleAllocated()) return;
  // A window follows its control to the new parent; with no parent window
  // to hang under it is destroyed.
  if (parent_) SetWindowRecordParent(handle_, parent_->Handle());
  else if (parentWindow_) SetWindowRecordParent(handle_, parentWindow_);
  else DestroyHandle();
}

void TWinControl::SetText(const std::string& v) {
  inherited::SetText(v);
  if (handle_) SetWindowRecordCaption(handle_, text_);
}
