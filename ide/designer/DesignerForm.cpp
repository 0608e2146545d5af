#include "DesignerForm.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "Messages.h"
#include "StdCtrls.h"

DEFINE_PLAIN_CLASS(TDesignerView, "DesignerForm")
DEFINE_PLAIN_CLASS(TDesignerForm, "DesignerForm")

namespace {

// What fits a small screen; the inspector scrolls, and a taller root makes
// the window as tall as it needs.
constexpr int MinimumViewHeight = 600;
constexpr int WheelRows = 3;  // what a notch of the wheel scrolls the inspector
// The squares in which two pictures are compared.
constexpr int Tile = 32;

TButton* AddButton(TForm* dialog, const char* name, const char* caption, int left, TModalResult result) {
  auto* button = Construct<TButton>(dialog);
  button->SetName(name);
  button->SetParent(dialog);
  button->SetCaption(caption);
  button->SetBounds(left, 48, 75, 25);
  button->SetModalResult(result);
  return button;
}

int BytesPerPixel(const TBitmap& b) { return b.PixelFormat() == pf32bit ? 4 : 3; }

bool TileDiffers(const TBitmap& a, const TBitmap& b, const TRect& tile) {
  const int bytes = BytesPerPixel(a);
  for (int y = tile.Top; y < tile.Bottom; ++y) {
    const auto* rowA = static_cast<const std::uint8_t*>(a.ScanLine(y)) + tile.Left * bytes;
    const auto* rowB = static_cast<const std::uint8_t*>(b.ScanLine(y)) + tile.Left * bytes;
    if (std::memcmp(rowA, rowB, std::size_t(tile.Width() * bytes)) != 0) return true;
  }
  return false;
}

// Where two pictures differ: runs of differing tiles along each row of
// tiles; the whole of both when their sizes or pixel formats differ.
std::vector<TRect> ChangedParts(const TBitmap& before, const TBitmap& after) {
  if (before.Width() != after.Width() || before.Height() != after.Height() ||
      BytesPerPixel(before) != BytesPerPixel(after))
    return {TRect{0, 0, std::max(before.Width(), after.Width()), std::max(before.Height(), after.Height())}};
  std::vector<TRect> parts;
  for (int top = 0; top < after.Height(); top += Tile) {
    const int bottom = std::min(top + Tile, after.Height());
    std::optional<TRect> run;
    for (int left = 0; left < after.Width(); left += Tile) {
      const TRect tile{left, top, std::min(left + Tile, after.Width()), bottom};
      if (TileDiffers(before, after, tile)) {
        if (run) run->Right = tile.Right;
        else run = tile;
      } else if (run) {
        parts.push_back(*std::exchange(run, std::nullopt));
      }
    }
    if (run) parts.push_back(*run);
  }
  return parts;
}

bool IsShiftKey(Word key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

}  // namespace

TCloseAnswer AskToSave(const std::string& moduleName) {
  Owned<TForm> dialog(CreateNew<TForm>(nullptr));
  dialog->SetName("SaveChanges");
  dialog->SetCaption("Save Changes");
  dialog->SetBorderStyle(bsDialog);
  dialog->SetClientWidth(300);
  dialog->SetClientHeight(88);
  auto* question = Construct<TLabel>(dialog.get());
  question->SetName("Question");
  question->SetParent(dialog.get());
  question->SetCaption("Save changes to " + moduleName + "?");
  question->SetBounds(12, 16, 276, 16);
  AddButton(dialog.get(), "SaveButton", "&Save", 51, mrYes)->SetDefault(true);
  AddButton(dialog.get(), "DiscardButton", "&Discard", 132, mrNo);
  AddButton(dialog.get(), "StayButton", "Stay", 213, mrCancel)->SetCancel(true);
  switch (dialog->ShowModal()) {
    case mrYes: return TCloseAnswer::Save;
    case mrNo: return TCloseAnswer::Discard;
    default: return TCloseAnswer::Stay;
  }
}

bool MayClose(TDesignerWindow& window, const std::string& moduleName, const TAskToSave& ask) {
  if (!window.Designer().Modified() && !window.Inspector().EditTyped()) return true;
  switch (ask(moduleName)) {
    case TCloseAnswer::Discard: return true;
    case TCloseAnswer::Stay: return false;
    case TCloseAnswer::Save: break;
  }
  try {
    window.Save();
    return true;
  } catch (const Exception& e) {
    window.SetMessage(e.Message());
    return false;
  }
}

// ---------------------------------------------------------------------------
// TDesignerView

void TDesignerView::Create(TComponent* owner) {
  inherited::Create(owner);
  SetTabStop(true);
  SetOpaque(true);
}

void TDesignerView::Attach(TDesignerWindow* window) {
  window_ = window;
  PaintFitted(shown_);
  OnMouseWheel = MakeEvent<TMouseWheelEvent, &TDesignerView::WheelTurned>(this);
  Invalidate();
}

void TDesignerView::WheelTurned(TObject*, TShiftState, int delta, TPoint at, bool& handled) {
  if (!window_ || !Enabled() || !window_->InInspector(at)) return;
  handled = true;
  Take([&] { window_->ScrollInspector(-delta / 120 * WheelRows); });
}

void TDesignerView::PaintFitted(TBitmap& picture) {
  window_->SetShownHeight(std::max(MinimumViewHeight, window_->SurfaceBottom()));
  window_->Paint(picture);
  const int width = std::max(window_->WidestPicture(), picture.Width()), height = picture.Height();
  SetBounds(0, 0, width, height);
  if (auto* form = DynCast<TCustomForm>(Parent())) {
    form->SetClientWidth(width);
    form->SetClientHeight(height);
  }
}

void TDesignerView::ShowChanges() {
  TBitmap next;
  PaintFitted(next);
  for (const TRect& part : ChangedParts(shown_, next)) InvalidateBoundsRect(part);
  shown_.Assign(&next);
}

void TDesignerView::Paint() {
  TCanvas* canvas = Canvas();
  // Where the picture does not reach: the work space, as the picture's own background.
  FillWithColor(canvas, TRect{shown_.Width(), 0, Width(), Height()}, clAppWorkSpace);
  FillWithColor(canvas, TRect{0, shown_.Height(), shown_.Width(), Height()}, clAppWorkSpace);
  canvas->Draw(0, 0, &shown_);
}

void TDesignerView::Take(const std::function<void()>& input) {
  try {
    input();
  } catch (const Exception& e) {
    window_->SetMessage(e.Message());
  }
  ShowChanges();
}

void TDesignerView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseDown(button, shift, x, y);
  if (button != mbLeft || !window_ || !Enabled()) return;
  window_->SetMessage({});
  Take([&] { window_->MouseDown(TPoint{x, y}, shift); });
}

void TDesignerView::MouseMove(TShiftState shift, int x, int y) {
  inherited::MouseMove(shift, x, y);
  // Only a drag changes the picture.
  if (!shift.Contains(ssLeft) || !window_ || !Enabled()) return;
  Take([&] { window_->MouseMove(TPoint{x, y}, shift); });
}

void TDesignerView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  inherited::MouseUp(button, shift, x, y);
  if (button != mbLeft || !window_ || !Enabled()) return;
  Take([&] { window_->MouseUp(TPoint{x, y}, shift); });
}

void TDesignerView::KeyDown(Word& key, TShiftState shift) {
  inherited::KeyDown(key, shift);
  if (key == 0 || !window_ || !Enabled()) return;
  // Every key is the designer's: Tab, Enter and Escape do nothing of the form's.
  const Word pressed = std::exchange(key, Word(0));
  if (IsShiftKey(pressed)) return;
  window_->SetMessage({});
  Take([&] { window_->KeyDown(pressed, shift); });
}

void TDesignerView::KeyPress(char& key) {
  inherited::KeyPress(key);
  if (key == 0 || !window_ || !Enabled() || !window_->Inspector().Editing()) return;
  const char typed = key;
  Take([&] { window_->KeyPress(typed); });
}

// ---------------------------------------------------------------------------
// TDesignerForm

Owned<TDesignerForm> TDesignerForm::Make(TDesignerWindow& window, const std::string& title,
                                         const std::string& moduleName, TAskToSave ask) {
  Owned<TDesignerForm> form(CreateNew<TDesignerForm>(nullptr));
  form->window_ = &window;
  form->moduleName_ = moduleName;
  form->ask_ = std::move(ask);
  form->SetName("Designer");
  form->SetCaption(title);
  form->SetBorderStyle(bsSingle);
  form->SetAutoScroll(false);
  form->view_ = Construct<TDesignerView>(form.get());
  form->view_->SetName("View");
  form->view_->SetParent(form.get());
  form->view_->Attach(&window);
  form->SetActiveControl(form->view_);
  form->OnCloseQuery = MakeEvent<TCloseQueryEvent, &TDesignerForm::QueryClose>(form.get());
  return form;
}

void TDesignerForm::DoShow() {
  inherited::DoShow();
  // The keys are the designer's from the start.
  if (view_ && view_->CanFocus()) view_->SetFocus();
}

void TDesignerForm::QueryClose(TObject*, bool& canClose) {
  // The designer takes no input while the question is open.
  view_->SetEnabled(false);
  try {
    canClose = MayClose(*window_, moduleName_, ask_);
  } catch (...) {
    view_->SetEnabled(true);
    throw;
  }
  view_->SetEnabled(true);
  view_->ShowChanges();
}
