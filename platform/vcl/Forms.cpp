/*
 * Implements scroll boxes, forms, frames, the application object and the buffer a window is
 * painted from. A change in the children reaches AlignControls, which fits the container and calls
 * UpdateScrollBars; that recomputes the ranges and, through SetPosition and ScrollBy, shifts the
 * children when a position no longer fits. The application creates forms, takes the first as main
 * form and runs its loop until that form is hidden or destroyed. Showing or hiding a form passes
 * through VisibleChanged, which fires the events in order. TWindowSurface::Repaint collects what
 * the windows wait to have painted and paints it into a back buffer, from which CopyShown copies.
 */
#include "Forms.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iostream>

#include "Dialogs.h"
#include "Menus.h"
#include "Messages.h"
#include "RTLConsts.h"

DEFINE_ORD_TYPEINFO(TScrollBarInc, otSWord, 1, 32767)
DEFINE_SIMPLE_TYPEINFO(TExceptionEvent, tkMethod)
DEFINE_ENUM_TYPEINFO(TPosition, "poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                     "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter")
DEFINE_ENUM_TYPEINFO(TBorderIcon, "biSystemMenu", "biMinimize", "biMaximize", "biHelp")
DEFINE_SET_TYPEINFO(TBorderIcons, TBorderIcon)
DEFINE_ENUM_TYPEINFO(TFormStyle, "fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop")
DEFINE_ENUM_TYPEINFO(TWindowState, "wsNormal", "wsMinimized", "wsMaximized")
DEFINE_ENUM_TYPEINFO(TCloseAction, "caNone", "caHide", "caFree", "caMinimize")
DEFINE_SIMPLE_TYPEINFO(TCloseEvent, tkMethod)
DEFINE_SIMPLE_TYPEINFO(TCloseQueryEvent, tkMethod)

namespace {
// Runs an event handler; what it raises goes to the application's handler.
template <class Handler>
void GuardedEvent(TObject* sender, Handler&& handler) {
  try {
    handler();
  } catch (...) {
    // With no application to report to, the bare throw passes the same exception on to the caller.
    if (!Application) throw;
    Application->HandleException(sender);
  }
}

// A descendant of a form or frame class reads the layouts stored for it and
// its ancestors below `base`; finding none raises EResNotFound.
void ReadInheritedLayout(TComponent* root, TClass base) {
  if (!InitInheritedComponent(root, base))
    throw EResNotFound(Format(LoadResString(&SResNotFound), {root->ClassName()}));
}

// What a root adds to its layout after its child controls: the components
// it owns that have no parent.
void GetParentlessChildren(TComponent* self, const TGetChildProc& proc, TComponent* root) {
  // A form or frame nested in another root is asked with that outer root. Its own parentless
  // components are then left out, so they do not end up in the outer layout.
  if (root != self) return;
  for (int i = 0; i < self->ComponentCount(); ++i)
    if (TComponent* c = self->Components(i); !c->HasParent()) proc(c);
}

}  // namespace

// ---------------------------------------------------------------------------
// TControlScrollBar

struct TControlScrollBar::Published {
  // The values given here should agree with the initial field values: a property equal to its
  // default is left out of a layout, so a mismatch would change it on reading.
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TControlScrollBar::Increment, &TControlScrollBar::SetIncrement>("Increment",
                                                                                    TypeInfo(TScrollBarInc), 8),
      OrdProperty<&TControlScrollBar::Margin, &TControlScrollBar::SetMargin>("Margin", TypeInfo(Word), 0),
      OrdProperty<&TControlScrollBar::Position, &TControlScrollBar::SetPosition>("Position", TypeInfo(Integer), 0),
      OrdProperty<&TControlScrollBar::Range, &TControlScrollBar::SetRange, &TControlScrollBar::IsRangeStored>(
          "Range", TypeInfo(Integer), 0, "IsRangeStored"),
      OrdProperty<&TControlScrollBar::Tracking, &TControlScrollBar::SetTracking>("Tracking", TypeInfo(Boolean),
                                                                                  false),
      OrdProperty<&TControlScrollBar::Visible, &TControlScrollBar::SetVisible>("Visible", TypeInfo(Boolean), true),
  };
};
DEFINE_CLASS(TControlScrollBar, "Forms")

TPersistent* TControlScrollBar::GetOwner() const { return control_; }

// With AutoScroll on, UpdateScrollBars derives the range from the children, so a stored value
// would be redundant. A bar without a control reports its range as stored.
bool TControlScrollBar::IsRangeStored() const { return !control_ || !control_->AutoScroll(); }

// The page is the client size along this bar's direction. It shrinks when the other bar shows,
// because GetClientRect takes that bar's thickness off.
int TControlScrollBar::PageSize() const {
  if (!control_) return 0;
  TRect client = control_->GetClientRect();
  return kind_ == sbHorizontal ? client.Width() : client.Height();
}

// Differs from visible_, which merely permits the bar: a permitted bar still stays away while its
// range fits the room.
bool TControlScrollBar::IsScrollBarVisible() const {
  if (!control_) return false;
  bool horz = false, vert = false;
  control_->ShownScrollBars(horz, vert);
  return kind_ == sbHorizontal ? horz : vert;
}

// The margin is added to the content's extent in UpdateScrollBars, so it has an effect while
// AutoScroll computes the range. Negative values become 0.
void TControlScrollBar::SetMargin(int v) {
  margin_ = std::max(v, 0);
  if (control_) control_->UpdateScrollBars();
}

// With AutoScroll on and no layout being read, the update that follows replaces this value with
// the one computed from the children. With AutoScroll off the value stands, and the update brings
// the position back within it.
void TControlScrollBar::SetRange(int v) {
  range_ = std::max(v, 0);
  if (control_) control_->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool v) {
  visible_ = v;
  if (control_) control_->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int v) {
  // The last position still fills the page: with range 300 and page 100 the limit is 200, so a
  // request for 250 gives 200. A range smaller than the page gives the limit 0.
  int limit = std::max(0, range_ - PageSize());
  v = std::clamp(v, 0, limit);
  if (v == position_) return;
  // The children move against the position: going from 50 to 200 gives -150, which shifts them up
  // or left by 150.
  int delta = position_ - v;
  // The position must be stored before the children move. ContentExtent adds it to their places,
  // and an alignment set off by ScrollBy would otherwise measure with the old value.
  position_ = v;
  // While a layout is read the children come with their scrolled places.
  if (!control_ || control_->ComponentState().Contains(csLoading)) return;
  if (kind_ == sbHorizontal) control_->ScrollBy(delta, 0);
  else control_->ScrollBy(0, delta);
}

// Copies the settings but not the owning control or the kind, so a horizontal bar can take over
// those of a vertical one.
void TControlScrollBar::Assign(TPersistent* source) {
  auto* s = DynCast<TControlScrollBar>(source);
  if (!s) return TPersistent::Assign(source);
  // The fields are written directly rather than through the setters, so the bars are not updated
  // between two half-copied states.
  increment_ = s->increment_;
  margin_ = s->margin_;
  range_ = s->range_;
  tracking_ = s->tracking_;
  visible_ = s->visible_;
  // Comes after the range, since SetPosition clamps against range_ as it now stands.
  SetPosition(s->position_);
  if (control_) control_->UpdateScrollBars();
}

// ---------------------------------------------------------------------------
// TScrollingWinControl

DEFINE_PLAIN_CLASS(TScrollingWinControl, "Forms")

void TScrollingWinControl::Create(TComponent* owner) {
  inherited::Create(owner);
  // Calls that arrive during the inherited creation find no bars yet; the null tests in
  // ShownScrollBars and UpdateScrollBars are there for them.
  horz_ = new TControlScrollBar(this, sbHorizontal);
  vert_ = new TControlScrollBar(this, sbVertical);
  // User input on the drawn bars comes back through this callback, so the position is changed in
  // one place, TControlScrollBar::SetPosition.
  bars_.OnScroll = [this](TScrollBarKind kind, TScrollCode, int position) { BarScrolled(kind, position); };
}

void TScrollingWinControl::Destroy() {
  // The bars outlast the inherited destruction, because calls made during it can still reach
  // ContentExtent, which reads them without a null test.
  inherited::Destroy();
  FreeAndNil(horz_);
  FreeAndNil(vert_);
}

void TScrollingWinControl::SetAutoScroll(bool v) {
  if (autoScroll_ == v) return;
  autoScroll_ = v;
  // With both ranges at 0 the update below clamps the positions to 0, which also moves scrolled
  // children back to their unscrolled places.
  if (!v) {
    horz_->range_ = 0;
    vert_->range_ = 0;
  }
  UpdateScrollBars();
}

void TScrollingWinControl::SetAutoSize(bool v) {
  autoSize_ = v;
  if (v) SizeToContent();
}

void TScrollingWinControl::ShownScrollBars(bool& horz, bool& vert) const {
  TRect inner = InnerRect();
  // Each bar takes room from the other's page, so the second test sees the first.
  horz = horz_ && horz_->visible_ && horz_->range_ > inner.Width();
  // A horizontal bar reduces the height available. With 100 pixels and a bar of, say, 16, a
  // vertical range of 90 fits alone but not above the other bar, since 90 is more than 84.
  vert = vert_ && vert_->visible_ && vert_->range_ > inner.Height() - (horz ? ScrollBarSize : 0);
  // The vertical bar may in turn push the horizontal one into view. Take an inner area of 200 by
  // 100, bars of 16 and ranges of 195 and 120: 195 fits in 200, 120 does not fit in 100, and 195
  // no longer fits in the 184 left, so both show. No third test is needed, as the vertical bar is
  // already on.
  if (vert && !horz) horz = horz_->visible_ && horz_->range_ > inner.Width() - ScrollBarSize;
}

// The result starts at 0,0 and gives the size left after the bars. A control smaller than its bars
// gets an empty area, not a negative one.
TRect TScrollingWinControl::GetClientRect() const {
  TRect inner = InnerRect();
  bool horz = false, vert = false;
  ShownScrollBars(horz, vert);
  return TRect{0, 0, std::max(0, inner.Width() - (vert ? ScrollBarSize : 0)),
               std::max(0, inner.Height() - (horz ? ScrollBarSize : 0))};
}

// Aligned children follow the client area; the range covers the others.
TPoint TScrollingWinControl::ContentExtent() const {
  TPoint extent{0, 0};
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    // Children that do not show in the parent are left out, so hiding the outermost one shrinks
    // the range.
    if (!c->ShownInParent() || (c->Align() != alNone && c->Align() != alCustom)) continue;
    // Adding the position undoes the scrolling, so the extent does not depend on how far the
    // content has moved. A child at Left -30, 100 wide, with position 50 ends at 120, just as it
    // does unscrolled at Left 20.
    extent.X = std::max(extent.X, c->Left() + c->Width() + horz_->position_);
    extent.Y = std::max(extent.Y, c->Top() + c->Height() + vert_->position_);
  }
  return extent;
}

void TScrollingWinControl::UpdateScrollBars() {
  // SetPosition below can move the children, which may align them and lead back here through
  // AlignControls. The flag makes such a nested call return at once.
  if (updatingBars_ || !horz_ || !vert_) return;
  TFlagScope updating(updatingBars_);
  // The children that scroll repaint where they were and are; the control
  // repaints whole only when what its bars show changed (a hidden bar's
  // range shows nowhere).
  auto shown = [this] {
    std::vector<int> state;
    for (const TControlScrollBar* bar : {horz_, vert_}) {
      if (bar->IsScrollBarVisible()) state.insert(state.end(), {1, bar->range_, bar->position_});
      else state.insert(state.end(), {0, 0, 0});
    }
    return state;
  };
  // Taken before the ranges and positions change, for the comparison at the end.
  const auto before = shown();
  // While a layout is being read the children are incomplete, so the ranges stay as read; Loaded
  // runs the update again.
  if (autoScroll_ && !ComponentState().Contains(csLoading)) {
    TPoint extent = ContentExtent();
    // The margin counts when there is content: an extent of 120 with margin 8 gives 128, while an
    // extent of 0 gives 0 and no bar.
    horz_->range_ = extent.X > 0 ? extent.X + horz_->margin_ : 0;
    vert_->range_ = extent.Y > 0 ? extent.Y + vert_->margin_ : 0;
  }
  // Setting a position to itself clamps it to the new range. If the range falls to 150 with a page
  // of 100, position 200 becomes 50 and the children move back by 150.
  for (TControlScrollBar* bar : {horz_, vert_}) bar->SetPosition(bar->position_);
  if (shown() != before) Invalidate();
}

void TScrollingWinControl::ScrollBy(int dx, int dy) {
  // Moves aligned and hidden children as well, and leaves the bars' positions alone. Called
  // directly, it therefore changes the children's unscrolled places, which the next update
  // measures anew.
  if (!dx && !dy) return;
  // The children align once all have moved; alignment comes back also when
  // moving one of them raises.
  DisableAlign();
  try {
    for (int i = 0; i < ControlCount(); ++i) {
      TControl* c = Controls(i);
      c->SetBounds(c->Left() + dx, c->Top() + dy, c->Width(), c->Height());
    }
  } catch (...) {
    EnableAlign();
    throw;
  }
  EnableAlign();
}

void TScrollingWinControl::SizeToContent() {
  // Does nothing during loading, when the children and their sizes are not yet complete.
  if (!autoSize_ || ComponentState().Contains(csLoading)) return;
  TPoint extent = ContentExtent();
  // Without an extent in both directions the size is kept, so an empty container does not collapse
  // to nothing.
  if (extent.X > 0 && extent.Y > 0) {
    SetClientWidth(extent.X);
    SetClientHeight(extent.Y);
  }
}

void TScrollingWinControl::AlignControls(TControl* control, TRect& rect) {
  // The order matters: the aligned children are placed first, then the container takes its
  // content's size, and last the bars are computed from the client area that results.
  inherited::AlignControls(control, rect);
  SizeToContent();
  UpdateScrollBars();
}

void TScrollingWinControl::Loaded() {
  inherited::Loaded();
  // Catches up on what was held back during loading: the ranges follow the children and the
  // positions are clamped to them.
  UpdateScrollBars();
}

// Brings the drawn bars in line with the control's values before they are used. Painting and input
// both get bars_ through here, so changes to ranges or positions need not be sent to it
// separately.
TWindowScrollBars& TScrollingWinControl::SyncedBars() {
  bool horz = false, vert = false;
  ShownScrollBars(horz, vert);
  bars_.Show(horz, vert);
  const TRect client = GetClientRect();
  for (const auto& [bar, page] : {std::pair{horz_, client.Width()}, std::pair{vert_, client.Height()}}) {
    TScrollBarTrack& track = bars_.Bar(bar->kind_);
    // The maximum is the last unit, not the count: range 300 gives 0 to 299. With a page of 100
    // the last page covers 200 to 299, which agrees with the limit of 200 in SetPosition.
    track.SetRange(0, bar->range_ - 1, page);
    track.SetSmallChange(bar->increment_);
    track.SetPosition(bar->position_);
  }
  return bars_;
}

void TScrollingWinControl::BarScrolled(TScrollBarKind kind, int position) {
  (kind == sbHorizontal ? horz_ : vert_)->SetPosition(position);
  // SetPosition may have clamped the value, so SyncedBars writes the accepted position back before
  // the bar's rectangle is marked for painting. The children that moved mark their own areas.
  InvalidateBoundsRect(SyncedBars().BarRect(kind, InnerRect()));
}

// Meant to be called at the end of a descendant's PaintSelf, so that the bars lie over what was
// painted before.
void TScrollingWinControl::PaintScrollBars(TCanvas* canvas) { SyncedBars().Paint(canvas, InnerRect(), Enabled()); }

void TScrollingWinControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // The bars get a left press first. One they take does not reach the inherited handling, so it
  // does not also count as a press on the control.
  if (button == mbLeft && SyncedBars().MouseDown(InnerRect(), OwnPoint(x, y))) return;
  inherited::MouseDown(button, shift, x, y);
}

void TScrollingWinControl::MouseMove(TShiftState shift, int x, int y) {
  // There is no button test here: the bars decide for themselves whether the movement concerns
  // them, for instance during a drag.
  if (SyncedBars().MouseMove(InnerRect(), OwnPoint(x, y))) return;
  inherited::MouseMove(shift, x, y);
}

void TScrollingWinControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (button == mbLeft && SyncedBars().MouseUp()) return;
  inherited::MouseUp(button, shift, x, y);
}

bool TScrollingWinControl::DoMouseWheel(TShiftState shift, int wheelDelta, TPoint mousePos) {
  // The inherited handling goes first; the bars get the wheel when it reports the movement as not
  // handled.
  return inherited::DoMouseWheel(shift, wheelDelta, mousePos) || SyncedBars().MouseWheel(wheelDelta);
}

// ---------------------------------------------------------------------------
// TScrollBox

struct TScrollBox::Published {
  // The defaults clBtnFace for Color and false for ParentColor go with the colour that Create
  // sets. If one is changed the other must follow, or layouts that leave the property out are read
  // differently.
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      OrdProperty<&TScrollBox::AutoScroll, &TScrollBox::SetAutoScroll>("AutoScroll", TypeInfo(Boolean), true),
      OrdProperty<&TScrollBox::AutoSize, &TScrollBox::SetAutoSize>("AutoSize", TypeInfo(Boolean), false),
      Publish::BiDiMode(),
      OrdProperty<&TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle>("BorderStyle", TypeInfo(TBorderStyle),
                                                                         bsSingle),
      Publish::Constraints(),
      Publish::DockSite(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Color(clBtnFace),
      Publish::Ctl3D(),
      Publish::Font(),
      ClassProperty<&TScrollBox::HorzScrollBar, &TScrollBox::SetHorzScrollBar>("HorzScrollBar",
                                                                               &TControlScrollBar_ClassTypeInfo),
      KALBRIN_PUBLISHED_IN_100(Publish::Padding())
      Publish::ParentBiDiMode(),
      Publish::ParentColor(false),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(),
      ClassProperty<&TScrollBox::VertScrollBar, &TScrollBox::SetVertScrollBar>("VertScrollBar",
                                                                               &TControlScrollBar_ClassTypeInfo),
      Publish::Visible(),
      Publish::OnCanResize(),
      Publish::OnClick(),
      Publish::OnConstrainedResize(),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
      Publish::OnDockDrop(),
      Publish::OnDockOver(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnGetSiteInfo(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnMouseWheel(),
      Publish::OnMouseWheelDown(),
      Publish::OnMouseWheelUp(),
      Publish::OnResize(),
      Publish::OnStartDock(),
      Publish::OnStartDrag(),
      Publish::OnUnDock(),
  };
};
DEFINE_CLASS(TScrollBox, "Forms")

void TScrollBox::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(0, 0, 185, 41);
  SetColor(clBtnFace);
}

void TScrollBox::SetBorderStyle(TBorderStyle v) {
  if (borderStyle_ == v) return;
  borderStyle_ = v;
  // The border takes room from InnerRect, so both the children's alignment and the need for scroll
  // bars may change.
  Realign();
  UpdateScrollBars();
}

TRect TScrollBox::InnerRect() const {
  TRect r{0, 0, Width(), Height()};
  // The border is 2 pixels on each side: the initial 185 by 41 leaves an inner area of 181 by 37,
  // starting at 2,2.
  if (borderStyle_ == bsSingle) InflateRect(r, -2, -2);
  return r;
}

void TScrollBox::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  params.Style |= WS_CLIPCHILDREN;
  if (borderStyle_ == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TScrollBox::PaintSelf(TCanvas* canvas) {
  // The edge is drawn first and the scroll bars last, so that neither the inherited painting nor
  // the edge covers the bars.
  if (borderStyle_ == bsSingle) DrawClientEdge(canvas, TRect{0, 0, Width(), Height()});
  inherited::PaintSelf(canvas);
  PaintScrollBars(canvas);
}

// ---------------------------------------------------------------------------
// TApplication

DEFINE_PLAIN_CLASS(TApplication, "Forms")

TApplication* Application = nullptr;

void TApplication::Create(TComponent* owner) {
  inherited::Create(owner);
  // This hidden window stands behind the forms: TCustomForm::CreateParams gives its handle as the
  // parent window of forms that have none.
  TCreateParams params;
  params.Caption = title_;
  params.Style = WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU;  // hidden: no WS_VISIBLE
  params.WinClassName = "TApplication";
  params.WindowClass.ClassName = params.WinClassName;
  handle_ = CreateWindowRecord(params, nullptr);
}

void TApplication::Destroy() {
  // handle_ is already 0 when the window goes, and stays so while the inherited destruction deals
  // with the components the application owns.
  DestroyWindowRecord(std::exchange(handle_, 0));
  inherited::Destroy();
}

void TApplication::SetTitle(const std::string& v) {
  title_ = v;
  SetWindowRecordCaption(handle_, v);
}

void TApplication::HandleException(TObject* sender) {
  // Works from inside a catch block, where an exception is current; called elsewhere it finds none
  // and returns.
  std::exception_ptr e = std::current_exception();
  if (!e) return;
  try {
    // Thrown again so that the catch clauses can sort it by type. EAbort is itself an Exception
    // and must come before it, or it would be reported. What OnException or the message box raises
    // leaves this method.
    std::rethrow_exception(e);
  } catch (EAbort&) {
    // The silent exception: nothing to report.
  } catch (Exception& x) {
    if (OnException.Assigned()) OnException(sender, x);
    else ShowException(x);
  } catch (...) {
    // An exception of another kind cannot be passed to OnException or ShowException, which take an
    // Exception, so its text goes to the error stream.
    std::cerr << ExceptionText(e) << '\n';
  }
}

void TApplication::ShowException(const Exception& e) {
  // Outside Run there is no message loop under way, so the message is written as text instead of
  // shown in a dialog.
  if (!running_) {
    std::cerr << e.ClassName() << ": " << e.Message() << '\n';
    return;
  }
  std::string text = e.Message();
  // "File not found" becomes "File not found."; a text that ends in a full stop, or an empty one,
  // stays as it is.
  if (!text.empty() && text.back() != '.') text += '.';
  // The owner object frees the dialog also when ShowModal raises.
  Owned<TForm> box(CreateMessageDialog(text, mtCustom, {mbOK}));
  box->SetCaption(title_);
  box->ShowModal();
}

namespace {
// What escapes a program's main block ends it, as the platform's programs
// end: the message on one line, exit status 1.
[[noreturn]] void EndProgramOnException() {
  std::string message = "unknown exception";
  try {
    // std::terminate can also run without an exception being current; the message then stays
    // "unknown exception", as it does for types not caught below.
    if (std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
  } catch (const Exception& e) {
    message = e.Message();
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  // std::_Exit does not flush the streams, so pending output has to be written out here.
  std::cout.flush();
  std::cerr << (Application ? Application->Title() : std::string("program")) << ": " << message << std::endl;
  // Leaves without running static destructors, so the application object and its forms are not
  // torn down after the failure.
  std::_Exit(1);
}
}  // namespace

void TApplication::Initialize() {
  std::set_terminate(&EndProgramOnException);
  // A title the program has set beforehand is kept; otherwise the program's own name serves.
  if (title_.empty()) SetTitle(program_invocation_short_name);
  if (InitProc) InitProc();
}

void TApplication::CreateFormWith(TClass formClass, const std::function<void(TComponent*)>& setReference) {
  TComponent* form = nullptr;
  try {
    // The callback runs before the form's Create, as CreateNewForm relies on too. The program's
    // variable is therefore set by the time the layout is read and OnCreate runs, and handlers can
    // use it.
    form = CreateComponent(formClass, this, [&setReference](TComponent& c) { setReference(&c); });
  } catch (...) {
    // The callback may already have stored the form, which did not come into being; the variable
    // must not keep pointing to it.
    setReference(nullptr);
    throw;
  }
  // The first form created becomes the main form and later ones leave it so. TCustomForm::Destroy
  // clears the pointer, after which the next form created takes its place.
  if (!mainForm_)
    if (auto* f = DynCast<TCustomForm>(form)) mainForm_ = f;
}

void TApplication::Run() {
  // The forms go however the loop ends, and a later Run runs again.
  struct EndRun {
    TApplication* application;
    ~EndRun() {
      application->DestroyComponents();
      application->terminated_ = false;
    }
  } endRun{this};
  // Even this early return passes through endRun, so the components are destroyed and terminated_
  // is cleared.
  if (!mainForm_) return;
  // Declared after endRun and therefore undone before it. Errors raised while the forms are
  // destroyed then find running_ false, and ShowException writes them out instead of opening a
  // dialog.
  TFlagScope running(running_);
  mainForm_->Show();
  // Hiding the main form is enough to end the loop, which is how closing it ends the program. The
  // null test covers a main form destroyed while the loop runs.
  auto done = [this] { return terminated_ || !mainForm_ || !mainForm_->Visible(); };
  // An installed MainLoop takes the place of the built-in loop and gets the same end condition.
  if (MainLoop) {
    MainLoop(mainForm_, done);
  } else {
    TInputQueueSource source(mainForm_);
    RunMessageLoop(source, done);
  }
}

void TApplication::ProcessMessages() {
  if (MessagePump) MessagePump();
}

void TApplication::RunModalLoop(TCustomForm* form) {
  // ShowModal has already shown the form at this point; the exception makes its EndModal hide the
  // form and clear fsModal.
  if (!ModalLoop) throw EInvalidOperation("No modal loop is installed");
  ModalLoop(form);
}

namespace {
void HandleApplicationException(TObject* sender) {
  if (Application) Application->HandleException(sender);
}

// The application lives as long as the class library is loaded: made
// before, and freed after, the library's other static objects, so that
// their set-up can reach it.
struct ApplicationLifetime {
  ApplicationLifetime() {
    // The hook is set after construction, so it does not pass on errors to an application that is
    // still being built.
    Application = Construct<TApplication>(nullptr);
    ApplicationHandleException = &HandleApplicationException;
  }
  ~ApplicationLifetime() {
    // Taken out before the application is freed, so that errors during its destruction are not
    // sent to an object that is half gone.
    ApplicationHandleException = nullptr;
    FreeAndNil(Application);
  }
} applicationLifetime __attribute__((init_priority(1000)));
}  // namespace

// ---------------------------------------------------------------------------
// TCustomForm

DEFINE_PLAIN_CLASS(TCustomForm, "Forms")

TCustomForm* CreateNewForm(TClass formClass, TComponent* owner) {
  // Checked first because the static casts below do not test the class themselves.
  if (!formClass->InheritsFrom(TCustomForm::StaticClass())) RaiseInvalidCast();
  // createNew_ has to be set before Create runs, since Create looks at it to decide whether to
  // read a stored layout. This is how a form class without a layout can be created.
  return static_cast<TCustomForm*>(
      CreateComponent(formClass, owner, [](TComponent& c) { static_cast<TCustomForm&>(c).createNew_ = true; }));
}

void TCustomForm::Create(TComponent* owner) {
  inherited::Create(owner);
  // A new form starts hidden; the published default of Visible is false to match.
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
  SetColor(clBtnFace);
  SetParentFont(false);
  TComponentState state = ComponentState();
  // A layout is read for descendants of TForm in a running program. Plain TForm has none of its
  // own, and a form made through CreateNewForm or for the designer goes without.
  if (!createNew_ && ClassType() != TForm::StaticClass() && !state.Contains(csDesigning) &&
      !state.Contains(csDesignInstance)) {
    formState_.Include(fsCreating);
    // The destructor takes fsCreating out again also when reading the layout raises.
    struct Done {
      TFormState& s;
      ~Done() { s.Exclude(fsCreating); }
    } done{formState_};
    ReadInheritedLayout(this, TForm::StaticClass());
  }
  // Comes after the layout, which is what links the OnCreate handler and creates the components
  // that the handler may use.
  DoCreate();
}

void TCustomForm::Destroy() {
  // OnDestroy runs before anything is taken down, so its handler can still use the form's
  // components.
  DoDestroy();
  // Without this the application would keep a dangling main form. Run's end condition also tests
  // for the null set here.
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
  inherited::Destroy();
}

void TCustomForm::DoCreate() {
  // An error in the handler is reported and the creation goes on, so the form exists even when its
  // OnCreate fails.
  if (OnCreate.Assigned()) GuardedEvent(this, [&] { OnCreate(this); });
}

void TCustomForm::DoDestroy() {
  if (OnDestroy.Assigned()) GuardedEvent(this, [&] { OnDestroy(this); });
}

void TCustomForm::DoShow() {
  // Not guarded, unlike OnCreate and OnDestroy: an exception from the handler travels on to the
  // code that showed the form. The same holds for OnHide.
  if (OnShow.Assigned()) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide.Assigned()) OnHide(this);
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  if (borderStyle_ == v) return;
  borderStyle_ = v;
  // CreateParams turns the border style into window style bits, so the old window cannot be kept.
  if (HandleAllocated()) DestroyHandle();  // the window's style changes
  Realign();
  UpdateScrollBars();
}

// Frame and caption sizes feed both the layout, through InnerRect, and the painting in PaintSelf,
// so the two stay in step when a number changes here.
int TCustomForm::FrameWidth() const {
  switch (borderStyle_) {
    case bsNone: return 0;
    case bsSizeable:
    case bsSizeToolWin: return 4;
    default: return 3;
  }
}

int TCustomForm::CaptionHeight() const {
  switch (borderStyle_) {
    case bsNone: return 0;
    case bsToolWindow:
    case bsSizeToolWin: return 16;
    default: return 18;
  }
}

// A form inside a parent keeps its frame; with bsNone it has none.
TRect TCustomForm::InnerRect() const {
  int frame = FrameWidth();
  // A sizeable form of 320 by 240 without a menu has frame 4 and top 4 + 18 = 22. The inner area
  // runs from 4,22 to 316,236, which is 312 by 214. A form too small for its frame gets an empty
  // area.
  const int top = frame + CaptionHeight() + (menu_ ? MenuBarHeight : 0);
  return TRect{frame, top, std::max(frame, Width() - frame), std::max(top, Height() - frame)};
}

TRect TCustomForm::MenuBarRect() const {
  if (!menu_) return TRect{};
  // The bar sits directly below the caption, so its bottom edge is the top of InnerRect.
  const int frame = FrameWidth(), top = frame + CaptionHeight();
  return TRect{frame, top, std::max(frame, Width() - frame), top + MenuBarHeight};
}

void TCustomForm::SetMenu(TMainMenu* v) {
  if (menu_ == v) return;
  // A layout's ClientHeight holds with its menu; otherwise the form keeps its height.
  const int clientHeight = ClientHeight();
  // The old menu is released before menu_ changes, and the new one is told after the pointer is in
  // place.
  if (menu_) menu_->SetShownBy(nullptr);
  // Following the menu lets Notification clear the pointer if the menu is destroyed before the
  // form.
  SetFollowedComponent(this, menu_, v);
  if (menu_) menu_->SetShownBy(this);
  // The new menu has just taken MenuBarHeight from the client area. During loading the form grows
  // by that amount, so the client height read from the layout holds.
  if (ComponentState().Contains(csLoading)) SetClientHeight(clientHeight);
  Realign();
  UpdateScrollBars();
  Invalidate();
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  inherited::Notification(component, operation);
  // The menu is itself on its way out, so it is not told through SetShownBy; the form drops the
  // pointer and takes back the bar's room.
  if (operation == opRemove && component == menu_) {
    menu_ = nullptr;
    Realign();
    Invalidate();
  }
}

void TCustomForm::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  // A form placed inside a parent stays an ordinary child window; what follows is for top-level
  // windows.
  if (Parent()) return;
  // The window is created hidden and as a popup, whatever the inherited parameters asked for.
  params.Style &= ~(WS_CHILD | WS_VISIBLE);
  params.Style |= WS_POPUP | WS_CLIPCHILDREN;
  switch (borderStyle_) {
    case bsNone: break;
    case bsSingle:
    case bsToolWindow: params.Style |= WS_CAPTION | WS_BORDER; break;
    case bsSizeable:
    case bsSizeToolWin: params.Style |= WS_CAPTION | WS_THICKFRAME; break;
    case bsDialog:
      params.Style |= WS_CAPTION;
      params.ExStyle |= WS_EX_DLGMODALFRAME;
      break;
  }
  if (borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin) params.ExStyle |= WS_EX_TOOLWINDOW;
  // The system menu belongs to the caption, so a form without a border gets none.
  if (borderStyle_ != bsNone && borderIcons_.Contains(biSystemMenu)) params.Style |= WS_SYSMENU;
  params.ExStyle |= WS_EX_CONTROLPARENT;
  // The application's hidden window owns the form's window unless another parent window was given.
  if (!ParentWindow() && Application) params.WndParent = Application->Handle();
}

// A top-level window and a child window differ in style: going from one to
// the other needs a new window.
void TCustomForm::SetParent(TWinControl* parent) {
  if (parent != Parent() && HandleAllocated()) DestroyHandle();
  inherited::SetParent(parent);
}

void TCustomForm::PlaceOnScreen() {
  if (Parent() || (position_ != poScreenCenter && position_ != poDesktopCenter)) return;
  // Both centre positions are treated alike: on a screen of 1024 by 768, a 320 by 240 form goes to
  // 352,264. The other position values keep the bounds as set.
  SetBounds((ScreenWidth - Width()) / 2, (ScreenHeight - Height()) / 2, Width(), Height());
}

void TCustomForm::VisibleChanged() {
  inherited::VisibleChanged();
  // While loading or in the designer, neither a window is made nor an event fired here.
  if (ComponentState().Contains(csLoading) || ComponentState().Contains(csDesigning)) return;
  if (Visible()) {
    // Placed before the window is needed, so that it is created where it will stay. The flags go
    // in before their events, so OnShow already finds fsVisible set, and OnShow precedes
    // OnActivate.
    PlaceOnScreen();
    HandleNeeded();
    formState_.Include(fsVisible);
    DoShow();
    // A form shown becomes the active one; this platform has no other.
    formState_.Include(fsActivated);
    if (OnActivate.Assigned()) OnActivate(this);
  } else {
    formState_.Exclude(fsVisible);
    // OnDeactivate answers an earlier activation. If OnShow raised an exception, fsActivated was
    // not set, and hiding the form then fires OnHide without OnDeactivate.
    if (formState_.Contains(fsActivated) && OnDeactivate.Assigned()) OnDeactivate(this);
    formState_.Exclude(fsActivated);
    DoHide();
  }
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  activeControl_ = control;
  // On a form not yet visible the control is merely remembered; FocusFirstControl picks it up when
  // the form is shown modally.
  if (control && Visible() && control->CanFocus()) control->SetFocus();
}

void TCustomForm::FocusChanged(TWinControl* control) { activeControl_ = control; }

void TCustomForm::RemoveFocus(TControl* control) {
  inherited::RemoveFocus(control);
  // Taking the focus from a container also covers the active control inside it, so the form does
  // not keep pointing to a control that is going away.
  if (IsControlWithin(activeControl_, control)) activeControl_ = nullptr;
}

namespace {
// The first control that takes the focus, in tab order, depth first.
TWinControl* FirstTabStop(const TWinControl* parent) {
  for (TWinControl* c : parent->TabList()) {
    // A control that cannot take the focus is skipped together with everything inside it.
    if (!c->CanFocus()) continue;
    if (c->TabStop()) return c;
    // A container that is no tab stop itself may still hold one; if it does not, the search goes
    // on with the next control.
    if (TWinControl* inner = FirstTabStop(c)) return inner;
  }
  return nullptr;
}
}  // namespace

void TCustomForm::FocusFirstControl() {
  // An active control set earlier, by the layout or the program, wins as long as it can take the
  // focus.
  TWinControl* target = activeControl_ && activeControl_->CanFocus() ? activeControl_ : FirstTabStop(this);
  if (target) target->SetFocus();
}

int TCustomForm::ShowModal() {
  // The form must be hidden and not modal already, which also rules out a nested call for the same
  // form.
  if (Visible() || formState_.Contains(fsModal)) throw EInvalidOperation("Cannot make a visible window modal");
  // Cleared first, so that a result left from an earlier showing does not end the new one.
  modalResult_ = mrNone;
  formState_.Include(fsModal);
  struct EndModal {
    TCustomForm* form;
    ~EndModal() {
      form->formState_.Exclude(fsModal);
      // Hide fires OnDeactivate and OnHide. Their errors go to the application's handler, because
      // an exception that leaves a destructor ends the program.
      GuardedEvent(form, [this] { form->Hide(); });
    }
  } endModal{this};
  Show();
  FocusFirstControl();
  Application->RunModalLoop(this);
  // The result is copied before endModal hides the form, so a change of modalResult_ in OnHide
  // does not alter what is returned.
  return modalResult_;
}

void TCustomForm::GetChildren(const TGetChildProc& proc, TComponent* root) {
  inherited::GetChildren(proc, root);
  GetParentlessChildren(this, proc, root);
}

bool TCustomForm::CloseQuery() {
  // Closing is allowed unless a handler sets canClose to false.
  bool canClose = true;
  if (OnCloseQuery.Assigned()) OnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (OnClose.Assigned()) OnClose(this, action);
  if (action == caNone) return;
  // A modal form is not hidden or freed here, even with caFree, since ShowModal is still using it.
  // The result is what marks the end, and ShowModal hides the form when its loop returns.
  if (formState_.Contains(fsModal)) {
    modalResult_ = mrCancel;
    return;
  }
  if (action == caMinimize) windowState_ = wsMinimized;
  else Hide();
  // Freed last, after OnHide has run on the intact form. Nothing may touch the form after this
  // line.
  if (action == caFree) Free();
}

void TCustomForm::PaintSelf(TCanvas* canvas) {
  if (borderStyle_ != bsNone) {
    TRect r = DrawRaisedFace(canvas, TRect{0, 0, Width(), Height()});
    // Starts inside the raised edge and is one pixel lower than CaptionHeight: 17 pixels for a
    // caption of 18, which makes the close box below 13 by 13.
    TRect caption{r.Left, r.Top, r.Right, r.Top + CaptionHeight() - 1};
    canvas->Brush()->SetColor(clActiveCaption);
    canvas->FillRect(caption);
    int box = caption.Height() - 4;
    if (borderIcons_.Contains(biSystemMenu) && box > 4) {
      TRect close{caption.Right - box - 2, caption.Top + 2, caption.Right - 2, caption.Bottom - 2};
      DrawButtonFace(canvas, close);
      canvas->Pen()->SetColor(clBtnText);
      TRect x = close;
      InflateRect(x, -3, -3);
      canvas->MoveTo(x.Left, x.Top);
      canvas->LineTo(x.Right, x.Bottom);
      // LineTo leaves out its end point. In a cross of 7 pixels the first stroke covers 0 to 6;
      // the second starts at 6 and ends at -1, so that it covers the same pixels.
      canvas->MoveTo(x.Right - 1, x.Top);
      canvas->LineTo(x.Left - 1, x.Bottom);
      // The title's rectangle now ends before the close box, and TextRect cuts a long title off
      // there.
      caption.Right = close.Left - 2;
    }
    canvas->Font()->Assign(Font());
    canvas->Font()->SetColor(clCaptionText);
    canvas->Font()->SetStyle(TFontStyles{fsBold});
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextRect(caption, caption.Left + 3, caption.Top + (caption.Height() - canvas->TextHeight(Caption())) / 2,
                     Caption());
  }
  if (menu_) PaintMenuBar(canvas, menu_, MenuBarRect(), Font());
  inherited::PaintSelf(canvas);
  // Painted last, over the inherited painting.
  PaintScrollBars(canvas);
}

// ---------------------------------------------------------------------------
// TForm

struct TForm::Published {
  // The defaults for Color, ParentFont and Visible repeat what TCustomForm::Create sets and must
  // change with it. ClientHeight stands before Menu, so a layout in this order sets the client
  // height first, which SetMenu then preserves.
  static constexpr TPropInfo Properties[] = {
      OrdProperty<&TControl::Width, &TControl::SetWidth, &TCustomForm::IsFormSizeStored>(
          "Width", TypeInfo(Integer), NoDefault, "IsFormSizeStored"),
      OrdProperty<&TControl::Height, &TControl::SetHeight, &TCustomForm::IsFormSizeStored>(
          "Height", TypeInfo(Integer), NoDefault, "IsFormSizeStored"),
      Publish::Action(),
      ClassProperty<&TCustomForm::ActiveControl, &TCustomForm::SetActiveControl>("ActiveControl",
                                                                                 &TWinControl_ClassTypeInfo),
      Publish::Align(),
      Publish::Anchors(),
      OrdProperty<&TForm::AutoScroll, &TForm::SetAutoScroll>("AutoScroll", TypeInfo(Boolean), true),
      OrdProperty<&TForm::AutoSize, &TForm::SetAutoSize>("AutoSize", TypeInfo(Boolean), false),
      Publish::BiDiMode(),
      OrdProperty<&TForm::BorderIcons, &TForm::SetBorderIcons>(
          "BorderIcons", TypeInfo(TBorderIcons), std::int64_t(TBorderIcons{biSystemMenu, biMinimize, biMaximize})),
      OrdProperty<&TForm::BorderStyle, &TForm::SetBorderStyle>("BorderStyle", TypeInfo(TFormBorderStyle),
                                                               bsSizeable),
      Publish::Caption(),
      OrdProperty<&TControl::ClientHeight, &TControl::SetClientHeight, &TCustomForm::IsClientSizeStored>(
          "ClientHeight", TypeInfo(Integer), NoDefault, "IsClientSizeStored"),
      OrdProperty<&TControl::ClientWidth, &TControl::SetClientWidth, &TCustomForm::IsClientSizeStored>(
          "ClientWidth", TypeInfo(Integer), NoDefault, "IsClientSizeStored"),
      Publish::Color(clBtnFace),
      Publish::Constraints(),
      Publish::Ctl3D(),
      Publish::UseDockManager(),
      Publish::DockSite(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::ParentFont(false),
      Publish::Font(),
      OrdProperty<&TForm::FormStyle, &TForm::SetFormStyle>("FormStyle", TypeInfo(TFormStyle), fsNormal),
      ClassProperty<&TForm::HorzScrollBar, &TForm::SetHorzScrollBar>("HorzScrollBar",
                                                                     &TControlScrollBar_ClassTypeInfo),
      OrdProperty<&TForm::KeyPreview, &TForm::SetKeyPreview>("KeyPreview", TypeInfo(Boolean), false),
      KALBRIN_PUBLISHED_IN_100(Publish::Padding())
      ClassProperty<&TForm::Menu, &TForm::SetMenu>("Menu", &TMainMenu_ClassTypeInfo),
      OrdProperty<&TForm::OldCreateOrder, &TForm::SetOldCreateOrder>("OldCreateOrder", TypeInfo(Boolean)),
      Publish::ParentBiDiMode(),
      OrdProperty<&TForm::PixelsPerInch, &TForm::SetPixelsPerInch>("PixelsPerInch", TypeInfo(Integer)),
      Publish::PopupMenu(),
      OrdProperty<&TForm::Position, &TForm::SetPosition>("Position", TypeInfo(TPosition), poDesigned),
      OrdProperty<&TForm::Scaled, &TForm::SetScaled>("Scaled", TypeInfo(Boolean), true),
      Publish::ShowHint(),
      ClassProperty<&TForm::VertScrollBar, &TForm::SetVertScrollBar>("VertScrollBar",
                                                                     &TControlScrollBar_ClassTypeInfo),
      OrdProperty<&TControl::Visible, &TControl::SetVisible>("Visible", TypeInfo(Boolean), false),
      OrdProperty<&TForm::WindowState, &TForm::SetWindowState>("WindowState", TypeInfo(TWindowState), wsNormal),
      EventProperty<&TForm::OnActivate>("OnActivate", TypeInfo(TNotifyEvent)),
      Publish::OnCanResize(),
      Publish::OnClick(),
      EventProperty<&TForm::OnClose>("OnClose", TypeInfo(TCloseEvent)),
      EventProperty<&TForm::OnCloseQuery>("OnCloseQuery", TypeInfo(TCloseQueryEvent)),
      Publish::OnConstrainedResize(),
      Publish::OnContextPopup(),
      EventProperty<&TForm::OnCreate>("OnCreate", TypeInfo(TNotifyEvent)),
      Publish::OnDblClick(),
      EventProperty<&TForm::OnDestroy>("OnDestroy", TypeInfo(TNotifyEvent)),
      EventProperty<&TForm::OnDeactivate>("OnDeactivate", TypeInfo(TNotifyEvent)),
      Publish::OnDockDrop(),
      Publish::OnDockOver(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDock(),
      Publish::OnGetSiteInfo(),
      EventProperty<&TForm::OnHide>("OnHide", TypeInfo(TNotifyEvent)),
      Publish::OnKeyDown(),
      Publish::OnKeyPress(),
      Publish::OnKeyUp(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnMouseWheel(),
      Publish::OnMouseWheelDown(),
      Publish::OnMouseWheelUp(),
      Publish::OnResize(),
      EventProperty<&TForm::OnShow>("OnShow", TypeInfo(TNotifyEvent)),
      Publish::OnStartDock(),
      Publish::OnUnDock(),
      OrdProperty<&TForm::TextHeight, &TForm::SetTextHeight>("TextHeight", TypeInfo(Integer)),
  };
};
DEFINE_CLASS(TForm, "Forms")

TCustomForm* GetParentForm(TControl* control) {
  if (!control) return nullptr;
  TControl* top = control;
  while (top->Parent()) top = top->Parent();
  // The search goes to the topmost control: a form nested inside another gives the outer form, and
  // a tree whose top is no form gives null. A form without a parent gives itself.
  return DynCast<TCustomForm>(top);
}

// ---------------------------------------------------------------------------
// Frames

DEFINE_PLAIN_CLASS(TCustomFrame, "Forms")

void TCustomFrame::Create(TComponent* owner) {
  inherited::Create(owner);
  SetBounds(0, 0, 320, 240);
  // The surface colour until a parent lends its own.
  SetColor(clBtnFace);
  // Has to follow SetColor, because setting a colour of its own makes a control stop using its
  // parent's.
  SetParentColor(true);
  // Unlike a form, a frame reads its layout in the designer too, unless it is the instance being
  // designed.
  if (ClassType() != TFrame::StaticClass() && !ComponentState().Contains(csDesignInstance))
    ReadInheritedLayout(this, TFrame::StaticClass());
}

void TCustomFrame::GetChildren(const TGetChildProc& proc, TComponent* root) {
  inherited::GetChildren(proc, root);
  GetParentlessChildren(this, proc, root);
}

void TCustomFrame::CreateParams(TCreateParams& params) {
  inherited::CreateParams(params);
  // A child window cannot be created without a parent window, so the application's window stands
  // in until the frame has a parent.
  if (!Parent() && !ParentWindow() && Application) params.WndParent = Application->Handle();
}

struct TFrame::Published {
  static constexpr TPropInfo Properties[] = {
      Publish::Align(),
      Publish::Anchors(),
      OrdProperty<&TFrame::AutoScroll, &TFrame::SetAutoScroll>("AutoScroll", TypeInfo(Boolean), true),
      OrdProperty<&TFrame::AutoSize, &TFrame::SetAutoSize>("AutoSize", TypeInfo(Boolean), false),
      Publish::BiDiMode(),
      Publish::Constraints(),
      Publish::DockSite(),
      Publish::DragCursor(),
      Publish::DragKind(),
      Publish::DragMode(),
      Publish::Enabled(),
      Publish::Color(),
      Publish::Ctl3D(),
      Publish::Font(),
      ClassProperty<&TFrame::HorzScrollBar, &TFrame::SetHorzScrollBar>("HorzScrollBar",
                                                                       &TControlScrollBar_ClassTypeInfo),
      KALBRIN_PUBLISHED_IN_100(Publish::Padding())
      Publish::ParentBiDiMode(),
      Publish::ParentColor(),
      Publish::ParentCtl3D(),
      Publish::ParentFont(),
      Publish::ParentShowHint(),
      Publish::PopupMenu(),
      Publish::ShowHint(),
      Publish::TabOrder(),
      Publish::TabStop(),
      ClassProperty<&TFrame::VertScrollBar, &TFrame::SetVertScrollBar>("VertScrollBar",
                                                                       &TControlScrollBar_ClassTypeInfo),
      Publish::Visible(),
      Publish::OnCanResize(),
      Publish::OnClick(),
      Publish::OnConstrainedResize(),
      Publish::OnContextPopup(),
      Publish::OnDblClick(),
      Publish::OnDragDrop(),
      Publish::OnDragOver(),
      Publish::OnEndDrag(),
      Publish::OnEnter(),
      Publish::OnExit(),
      Publish::OnMouseDown(),
      Publish::OnMouseMove(),
      Publish::OnMouseUp(),
      Publish::OnMouseWheel(),
      Publish::OnMouseWheelDown(),
      Publish::OnMouseWheelUp(),
      Publish::OnResize(),
      Publish::OnStartDrag(),
  };
};
DEFINE_CLASS(TFrame, "Forms")

namespace {
// The comma expression runs the registration during static initialisation, and the constant exists
// to carry it. Once registered, these classes can be found by name when a layout mentions them.
const bool FormsClassesRegistered =
    (RegisterClasses({TForm::StaticClass(), TFrame::StaticClass(), TScrollBox::StaticClass()}), true);
}

// ---------------------------------------------------------------------------
// Window surfaces

TRect WindowSurfaceRect(const TWinControl* control) {
  if (auto* form = DynCast<TCustomForm>(control)) {
    // The menu bar shows in the window too, above the client area.
    TPoint at = control->ClientOffset();
    const int bar = form->Menu() ? MenuBarHeight : 0;
    // The offset points to the client area; the rectangle starts one menu bar higher and is taller
    // by as much. The form's frame and caption stay outside it.
    return Bounds(at.X, at.Y - bar, control->ClientWidth(), control->ClientHeight() + bar);
  }
  return TRect{0, 0, control->Width(), control->Height()};
}

namespace {
// `control`'s bounds in the coordinates of `root`, which holds it.
TRect BoundsInRoot(const TControl* control, const TControl* root) {
  TRect r{0, 0, control->Width(), control->Height()};
  for (const TControl* c = control; c != root; c = c->Parent()) {
    // Left and Top count from the parent's client area, so its offset is added at each level: a
    // button at 10,20 in a form whose client area starts at 4,22 lies at 14,42. `root` must be the
    // control itself or one of its ancestors, or the walk runs off the top.
    TPoint offset = c->Parent()->ClientOffset();
    OffsetRect(r, c->Left() + offset.X, c->Top() + offset.Y);
  }
  return r;
}

// What `control`'s window waits to have painted, as rectangles of `root`,
// within the window; the window then waits for nothing.
void TakeWindowInvalidRects(TWinControl* control, const TWinControl* root, std::vector<TRect>& out) {
  if (!control->HandleAllocated()) return;
  std::vector<TRect> rects = TakeWindowRecordInvalidRects(control->Handle());
  // The rectangles have been taken by now, so those of a control that does not show are dropped.
  if (rects.empty() || !control->Showing()) return;
  const TRect window = BoundsInRoot(control, root);
  for (TRect r : rects) {
    OffsetRect(r, window.Left, window.Top);
    if (IntersectRect(r, r, window)) out.push_back(r);
  }
}

void TakeTreeInvalidRects(TWinControl* control, const TWinControl* root, std::vector<TRect>& out) {
  TakeWindowInvalidRects(control, root, out);
  for (int i = 0; i < control->ControlCount(); ++i)
    if (auto* w = DynCast<TWinControl>(control->Controls(i))) TakeTreeInvalidRects(w, root, out);
}

bool IsWithin(const TControl* control, const TControl* root) {
  // A null control gives false, which covers a window for which FindControl finds no control.
  for (const TControl* c = control; c; c = c->Parent())
    if (c == root) return true;
  return false;
}

// What the windows of `root`'s tree wait to have painted (a graphic
// control's invalidation marks the window it shows on). A keystroke and
// most other changes leave one window waiting, which is found without a
// walk of the tree.
void TakeInvalidRects(TWinControl* root, std::vector<TRect>& out) {
  if (!AnyControlWindowInvalid()) return;
  if (const HWND sole = SoleInvalidControlWindow()) {
    // A window of another tree is left waiting, so its own surface still finds what it has to
    // paint.
    if (TWinControl* control = FindControl(sole); IsWithin(control, root)) TakeWindowInvalidRects(control, root, out);
    return;
  }
  TakeTreeInvalidRects(root, root, out);
}

// The multiplication is done in 64 bits, so large rectangles do not overflow an int.
std::int64_t Area(const TRect& r) { return std::int64_t(r.Width()) * r.Height(); }

// Joins two rectangles wherever the one around both has no more pixels than
// the two have together (one inside the other, a control moved a little),
// so that fewer pixels are painted, none twice over.
std::vector<TRect> Coalesced(std::vector<TRect> rects) {
  // Starts over after each join, because the larger rectangle may now fit together with one passed
  // before. A join removes one rectangle, so the loop ends.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < rects.size() && !joined; ++i)
      for (std::size_t j = i + 1; j < rects.size() && !joined; ++j) {
        TRect both;
        UnionRect(both, rects[i], rects[j]);
        // Two 10 by 10 squares, one shifted right by 2, fit in 12 by 10: 120 is not more than 200,
        // so they are joined. With the second at 20,20 the surrounding 30 by 30 has 900 pixels, so
        // both stay.
        if (Area(both) > Area(rects[i]) + Area(rects[j])) continue;
        rects[i] = both;
        rects.erase(rects.begin() + std::ptrdiff_t(j));
        joined = true;
      }
  }
  return rects;
}
}  // namespace

std::vector<TRect> TWindowSurface::Repaint() {
  lastPainted_ = 0;
  const TRect whole{0, 0, control_->Width(), control_->Height()};
  std::vector<TRect> invalid;
  // Taken even if the size has changed and everything is painted anyway; otherwise the windows
  // would go on waiting for parts already painted.
  TakeInvalidRects(control_, invalid);
  if (backBuffer_.Width() != whole.Width() || backBuffer_.Height() != whole.Height()) {
    PaintControlTree(control_, &backBuffer_);
    invalid = {whole};
  } else {
    // Each part is painted as the whole tree paints it, clipped to the part.
    TCanvas* canvas = backBuffer_.Canvas();
    for (TRect& r : invalid) IntersectRect(r, r, whole);
    // Parts wholly outside the control are empty after the intersection and would cost a painting
    // pass for nothing.
    std::erase_if(invalid, [](const TRect& r) { return r.Width() <= 0 || r.Height() <= 0; });
    invalid = Coalesced(std::move(invalid));
    for (const TRect& r : invalid) {
      // The origin is set back before the clip, so that the rectangle is meant in the buffer's own
      // coordinates on each pass.
      canvas->SetOrigin(TPoint{0, 0});
      canvas->SetClipRect(r);
      control_->PaintTo(canvas, 0, 0);
    }
    // Later drawing on the buffer must not stay confined to the last part.
    canvas->ResetClip();
  }
  // What the window shows of it, in window coordinates.
  const TRect shown = WindowSurfaceRect(control_);
  std::vector<TRect> painted;
  for (const TRect& r : invalid) {
    // Counts the pixels painted into the buffer, including those of the frame and caption that the
    // window does not show.
    lastPainted_ += Area(r);
    TRect part;
    if (!IntersectRect(part, r, shown)) continue;
    // With the shown part starting at 4,22, a rectangle at 14,42 in the buffer is reported at
    // 10,20.
    OffsetRect(part, -shown.Left, -shown.Top);
    painted.push_back(part);
  }
  return painted;
}

void TWindowSurface::CopyShown(TBitmap& out) {
  TRect shown = WindowSurfaceRect(control_);
  // The copy has the same origin as the rectangles returned by Repaint, so these can be used on it
  // directly. It shows the buffer as the last Repaint left it.
  out.SetSize(shown.Width(), shown.Height());
  out.Canvas()->CopyRect(TRect{0, 0, shown.Width(), shown.Height()}, backBuffer_.Canvas(),
                         shown);
}
