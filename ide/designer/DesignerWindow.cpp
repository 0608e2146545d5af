/*
 * Builds the designer's form out of nested library controls, hands the views the designer and this
 * window, and runs their input through Take. Take turns a refused input's exception into the
 * message, and once the outermost input ends it refreshes the views from the designer, so a view
 * need not tell the others what it changed. Closing and saving share one notion of unsaved work:
 * the designer's modified flag or text still being typed in the inspector. The rectangle queries
 * translate a view's own coordinates into the form's, so that callers can aim input at what is
 * shown.
 */
#include "DesignerWindow.h"
#include "Placeholder.h"

#include <algorithm>
#include <utility>

#include "DesignSurface.h"
#include "DesignTools.h"
#include "DesignerMenus.h"
#include "InspectorView.h"
#include "ObjectTree.h"
#include "PaletteView.h"

namespace {

constexpr int SideWidth = 260;
constexpr int TreeHeight = 140;
constexpr int MessageHeight = 20;
constexpr int SplitterThickness = 3;

template <class T>
T* AddControl(TWinControl* parent, const char* name, TAlign align) {
  // The alignment is set before the parent, so the control joins its parent's layout already
  // docked.
  auto* control = Construct<T>(parent);
  control->SetName(name);
  control->SetAlign(align);
  control->SetParent(parent);
  return control;
}

// Resizes the pane before it; neither pane can be dragged away to nothing.
TSplitter* AddSplitter(TWinControl* parent, const char* name, TAlign align) {
  auto* splitter = AddControl<TSplitter>(parent, name, align);
  // With AutoSnap on, a splitter closes the pane once it is dragged below its minimum size; off,
  // the drag stops at that size.
  splitter->SetAutoSnap(false);
  if (align == alTop || align == alBottom) splitter->SetHeight(SplitterThickness);
  else splitter->SetWidth(SplitterThickness);
  return splitter;
}

// "Button1: TButton", or how many are selected.
std::string SelectionText(const TFormDesigner& designer) {
  // The selection must not be empty here, as front() is read without a test; the designer puts the
  // root back whenever an edit would leave nothing selected.
  const std::vector<TComponent*>& selection = designer.Selection();
  if (selection.size() > 1) return IntToStr(std::int64_t(selection.size())) + " components selected";
  return ComponentTitle(designer, selection.front());
}

}  // namespace

TDesignerWindow::TDesignerWindow(TFormDesigner& designer, const TComponentPalette& palette, TSave save,
                                 std::string moduleName, TAskToSave ask)
    : designer_(designer),
      inspector_(designer),
      paletteEntries_(palette),
      save_(std::move(save)),
      ask_(std::move(ask)),
      moduleName_(std::move(moduleName)) {
  // The parameter has been moved from by now, so the member is passed. Build comes before Refresh
  // because Refresh uses the views that Build creates.
  Build(moduleName_);
  Refresh();
}

// Defined here because the header only declares TDesignerMenus, and destroying menus_ needs the
// whole class. Being declared after form_, menus_ is destroyed before the form.
TDesignerWindow::~TDesignerWindow() = default;

void TDesignerWindow::Build(const std::string& moduleName) {
  form_.reset(CreateNew<TDesignerForm>(nullptr));
  TDesignerForm* form = form_.get();
  form->SetName("Designer");
  form->SetCaption(moduleName + " - Designer");
  form->SetAutoScroll(false);
  form->SetClientWidth(InitialWidth);
  form->SetClientHeight(InitialHeight);
  // A new key takes the last message away.
  form->OnKeyPreview = [this](Word key) {
    // Shift, Ctrl and Alt on their own leave the message standing, since they may just begin a
    // combination.
    if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU) SetMessage({});
  };
  form->MayClose = [this] { return MayClose(); };

  palette_ = AddControl<TPaletteView>(form, "Palette", alTop);
  status_ = AddControl<TStatusBar>(form, "StatusBar", alBottom);
  // ShowStatus addresses these panels by index: 0 for the place, 1 for "Modified", 2 for the
  // selection. A status bar's last panel takes the width left over, so 0 is enough for it.
  for (int width : {160, 80, 0}) status_->Panels()->Add()->SetWidth(width);
  auto* side = AddControl<TPanel>(form, "SidePanel", alLeft);
  side->SetWidth(SideWidth);
  side->SetBevelOuter(bvNone);
  side->SetCaption("");
  tree_ = AddControl<TObjectTree>(side, "ObjectTree", alTop);
  tree_->SetHeight(TreeHeight);
  // Controls with the same alignment are stacked by position, so this Top puts the splitter below
  // the tree rather than above it. SetLeft does the same for the side splitter further down.
  AddSplitter(side, "TreeSplitter", alTop)->SetTop(TreeHeight);
  messageLine_ = AddControl<TPanel>(side, "MessageLine", alBottom);
  messageLine_->SetHeight(MessageHeight);
  messageLine_->SetBevelOuter(bvNone);
  messageLine_->SetAlignment(taLeftJustify);
  messageLine_->SetColor(clInfoBk);
  messageLine_->Font()->SetColor(clMaroon);
  messageLine_->SetCaption("");
  inspectorView_ = AddControl<TInspectorView>(side, "Inspector", alClient);
  AddSplitter(form, "SideSplitter", alLeft)->SetLeft(SideWidth);
  surfaceBox_ = AddControl<TScrollBox>(form, "SurfaceBox", alClient);
  surfaceBox_->SetColor(clAppWorkSpace);
  surface_ = AddControl<TDesignSurface>(surfaceBox_, "Surface", alNone);

  palette_->Attach(&paletteEntries_, &designer_, this);
  tree_->Attach(&designer_, this);
  inspectorView_->Attach(&inspector_, &designer_, this);
  inspectorView_->ReturnFocus = surface_;
  surface_->Attach(&designer_, this);
  BuildMenus();
  form->SetActiveControl(surface_);
  // Shown from the start, headless too: the focus and the keys work as on a screen.
  form->Show();
  // A control can take the focus only while its form is visible, so this has to follow Show.
  FocusSurface();
}

void TDesignerWindow::BuildMenus() {
  menus_ = std::make_unique<TDesignerMenus>(*this, surface_);
  form_->SetClientHeight(InitialHeight);  // the menu bar comes above the client area
  // A right click on what is not selected selects it alone, as a click would.
  surface_->OnContextMenu = [this](TPoint p) {
    // ComponentAt falls back to the root, so a click on empty surface selects the root. A click on
    // one of several selected components keeps them all, and the menu's command then applies to
    // the group.
    TComponent* at = designer_.ComponentAt(p);
    const std::vector<TComponent*>& selection = designer_.Selection();
    if (std::find(selection.begin(), selection.end(), at) == selection.end()) designer_.Select(at);
  };
}

// Inputs may nest, as when an input asks to close and MayClose saves through Take again. taking_
// counts the depth, and just the outermost level compares handlers and refreshes.
void TDesignerWindow::Take(const std::function<void()>& input) {
  // Only the outermost input shows what it added.
  const bool outermost = taking_ == 0;
  std::vector<TUnitHandler> handlers;
  std::size_t steps = 0;
  if (outermost) {
    handlers = designer_.Handlers();
    steps = designer_.UndoCount();
  }
  ++taking_;
  try {
    input();
  } catch (const Exception& e) {
    SetMessage(e.Message());
  }
  --taking_;
  if (!outermost) return;
  // This comes before Refresh, which shows handlerPlace_ in the status bar.
  ShowAddedHandler(handlers, steps);
  Refresh();
}

// A handler the input added shows where its body is, until another change.
void TDesignerWindow::ShowAddedHandler(const std::vector<TUnitHandler>& before, std::size_t steps) {
  for (const TUnitHandler& h : designer_.Handlers())
    if (std::none_of(before.begin(), before.end(), [&](const TUnitHandler& b) { return SameText(b.Name, h.Name); })) {
      // Without a LocateHandler the place is empty, and the status bar falls back to the module's
      // name.
      handlerPlace_ = LocateHandler ? LocateHandler(designer_, h.Name) : std::string();
      return;
    }
  // An input that leaves the undo count as it was, such as a click that merely selects, keeps the
  // place shown.
  if (designer_.UndoCount() != steps) handlerPlace_.clear();
}

void TDesignerWindow::Refresh() {
  surface_->FitToRoot();
  surface_->ShowChanges();
  palette_->ShowChoice();
  tree_->Refresh();
  inspectorView_->Refresh();
  menus_->Update();
  ShowStatus();
}

void TDesignerWindow::ShowStatus() {
  auto show = [this](int panel, const std::string& text) {
    if (status_->Panels()->Items(panel)->Text() != text) status_->Panels()->Items(panel)->SetText(text);
  };
  show(0, handlerPlace_.empty() ? moduleName_ : handlerPlace_);
  // Typed text counts before it is taken, by the same test as in MayClose, so the bar agrees with
  // whether closing will ask.
  show(1, designer_.Modified() || inspector_.EditTyped() ? "Modified" : "");
  show(2, SelectionText(designer_));
  if (messageLine_->Caption() != message_) messageLine_->SetCaption(message_);
}

// Shows the text at once without a full Refresh. Refresh does not clear it; the next key or mouse
// press does.
void TDesignerWindow::SetMessage(std::string message) {
  message_ = std::move(message);
  ShowStatus();
}

void TDesignerWindow::Save() {
  // What is typed into a row is part of the module, as Enter would take it;
  // a value refused leaves nothing saved.
  inspector_.Leave();
  save_(designer_);
  // Reached only when neither the inspector nor save_ threw, so a failed save leaves the module
  // marked as modified.
  designer_.MarkSaved();
}

bool TDesignerWindow::MayClose() {
  if (!designer_.Modified() && !inspector_.EditTyped()) return true;
  // The designer takes no input while the question is open.
  form_->SetEnabled(false);
  TCloseAnswer answer = TCloseAnswer::Stay;
  try {
    answer = ask_(moduleName_);
  } catch (...) {
    // The form must be enabled again on this path too, or a question that throws would leave the
    // designer dead to input.
    form_->SetEnabled(true);
    throw;
  }
  form_->SetEnabled(true);
  FocusSurface();
  switch (answer) {
    case TCloseAnswer::Discard: return true;
    case TCloseAnswer::Stay: return false;
    case TCloseAnswer::Save: break;
  }
  bool saved = false;
  // Run through Take, a save that throws an Exception becomes the message, `saved` stays false and
  // the window stays open.
  Take([&] {
    Save();
    saved = true;
  });
  return saved;
}

void TDesignerWindow::FocusSurface() {
  if (surface_->CanFocus() && !surface_->Focused()) surface_->SetFocus();
}

void TDesignerWindow::Dispatch(const TWindowMessage& message) {
  // Cleared before the click is handled, so that a message the click itself causes stays visible.
  if (message.Kind == TMessageKind::MouseDown) SetMessage({});
  DispatchMessage(form_.get(), message);
}

// ---------------------------------------------------------------------------
// Where things show

TRect TDesignerWindow::InForm(const TControl* control, TRect r) const {
  // An empty rectangle means "not shown" and is returned as zeros; shifting it would make it look
  // like a place. Otherwise 10,5 to 30,15 in a control whose client area starts at 0,200 becomes
  // 10,205 to 30,215.
  if (r.Right <= r.Left || r.Bottom <= r.Top) return {};
  const TPoint at = ClientToWindow(control, TPoint{0, 0}, form_.get());
  OffsetRect(r, at.X, at.Y);
  return r;
}

TRect TDesignerWindow::PaletteItemRect(const std::string& className) const {
  return InForm(palette_, palette_->ItemRect(className));
}
TRect TDesignerWindow::PaletteTabRect(const std::string& page) const {
  return InForm(palette_, palette_->TabRect(page));
}
TRect TDesignerWindow::InspectorRowRect(const std::string& row) const {
  return InForm(inspectorView_, inspectorView_->RowRect(row));
}
TRect TDesignerWindow::InspectorDropButtonRect(const std::string& row) const {
  return InForm(inspectorView_, inspectorView_->DropButtonRect(row));
}
TRect TDesignerWindow::InspectorPageTabRect(bool events) const {
  return InForm(inspectorView_,
                inspectorView_->PageTabRect(events ? TInspectorView::TPage::Events : TInspectorView::TPage::Properties));
}
TRect TDesignerWindow::ComponentChooserRect() const { return InForm(inspectorView_, inspectorView_->ChooserRect()); }
// Not passed through InForm: the list has a window of its own, and the result is in that window's
// coordinates.
TRect TDesignerWindow::ListItemRect(const std::string& item) const { return inspectorView_->ListItemRect(item); }
bool TDesignerWindow::ListDropped() const { return inspectorView_->ListDropped(); }

TRect TDesignerWindow::TreeNodeRect(const std::string& name) const {
  TTreeNode* node = tree_->NodeOf(name);
  // A name without a node gives an empty rectangle, as for anything not shown.
  return node ? InForm(tree_, tree_->NodeRect(node, true)) : TRect{};
}

TPoint TDesignerWindow::SurfaceOrigin() const {
  return ClientToWindow(surface_, surface_->RootOrigin(), form_.get());
}

void TDesignerWindow::Paint(TBitmap& bitmap) {
  // Painted whole, leaving what waits for painting to the window that shows the form.
  TBitmap whole;
  PaintControlTree(form_.get(), &whole);
  // `shown` is the client area's place within the whole picture; just that part is copied, moved
  // to 0,0.
  const TRect shown = WindowSurfaceRect(form_.get());
  bitmap.SetSize(shown.Width(), shown.Height());
  bitmap.Canvas()->CopyRect(TRect{0, 0, shown.Width(), shown.Height()}, whole.Canvas(), shown);
}
