// Creating the chooser dialog from its stored form up to the first picture
// shown, against reading its image list's pictures alone (a picture is
// decoded when first shown).
#include <cctype>
#include <cstring>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "Messages.h"
#include "ObjectText.h"
#include "Session.h"

namespace {

// The dialog's class record is no entry point of the design package; its
// data symbol is found by its linker name.
constexpr const char* DialogClassSymbol = "_ZN10TQzWDialog11ClassRecordE";

// The bytes the stored form holds for the image list's pictures.
std::string StoredPictures(HMODULE design) {
  HRSRC form = FindResource(design, "TQZWDIALOG", TResourceType::RCData);
  if (!form) throw Exception("the design package has no stored form TQZWDIALOG");
  const std::span<const unsigned char> data = ResourceData(form);
  const std::string text = ObjectBinaryToText(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  const std::size_t list = text.find("object Qzimagelist");
  const std::size_t start = text.find("Bitmap = {", list);
  const std::size_t end = text.find('}', start);
  if (list == std::string::npos || start == std::string::npos || end == std::string::npos)
    throw Exception("the stored form holds no pictures for Qzimagelist");
  std::string bytes, digits;
  for (std::size_t i = start + 10; i < end; ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) continue;
    digits += text[i];
    if (digits.size() == 2) {
      bytes += char(std::stoi(digits, nullptr, 16));
      digits.clear();
    }
  }
  return bytes;
}

// The dialog's class record in the loaded design package; null, with the
// benchmark skipped, when the package does not export it.
TClass DialogClass(benchmark::State& state, const PackageLoad& design) {
  const auto dialogClass = static_cast<TClass>(GetProcAddress(design.Handle(), DialogClassSymbol));
  if (!dialogClass) state.SkipWithError("the design package does not export the dialog's class record");
  return dialogClass;
}

bool ShowsAPicture(TComponent* dialog) {
  auto* image = DynCast<TImage>(dialog->FindComponent("Qzimage"));
  return image && !image->Picture()->Bitmap()->Empty();
}

void BM_ChooserDialog(benchmark::State& state) {
  if (DesignPackagePath().empty()) {
    state.SkipWithError("the design package is not part of this build");
    return;
  }
  BenchSession session;
  PackageLoad design(DesignPackagePath());
  const TClass dialogClass = DialogClass(state, design);
  if (!dialogClass) return;
  {
    Owned<TComponent> dialog(CreateComponent(dialogClass, Application));
    if (!ShowsAPicture(dialog.get())) {
      state.SkipWithError("the dialog shows no picture once created");
      return;
    }
  }
  const std::string pictures = StoredPictures(design.Handle());
  Owned<TImageList> list(Construct<TImageList>(nullptr));
  list->SetWidth(166);
  list->SetHeight(229);
  list->SetMasked(false);

  CompareWithBaseline(
      state, 3.0, [&] { CreateComponent(dialogClass, Application)->Free(); },
      [&] {
        TStringStream stream(pictures);
        list->LoadFromStream(stream);
      });
  state.counters["pictures"] = list->Count();
  state.counters["picture_bytes"] = double(pictures.size());
}
BENCHMARK(BM_ChooserDialog)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The back-buffer rectangle of `control`, a control inside `window`.
TRect BackBufferRect(const TControl* control, const TWinControl* window) {
  const TPoint inWindow = ClientToWindow(control->Parent(), control->BoundsRect().TopLeft(), window);
  const TPoint shown = WindowSurfaceRect(window).TopLeft();
  const int left = inWindow.X + shown.X, top = inWindow.Y + shown.Y;
  return TRect{left, top, left + control->Width(), top + control->Height()};
}

// Copies the rows of `r` out of `bitmap` into `out`, as a window takes
// its changed pixels from the back buffer.
void CopyPixels(const TBitmap& bitmap, const TRect& r, std::vector<std::uint8_t>& out) {
  const std::size_t bytesPerPixel = std::size_t(BitsPerPixel(bitmap.PixelFormat()) / 8);
  const std::size_t row = std::size_t(r.Width()) * bytesPerPixel;
  out.resize(row * std::size_t(r.Height()));
  for (int y = r.Top; y < r.Bottom; ++y)
    std::memcpy(out.data() + std::size_t(y - r.Top) * row,
                static_cast<const std::uint8_t*>(bitmap.ScanLine(y)) + std::size_t(r.Left) * bytesPerPixel, row);
  benchmark::DoNotOptimize(out.data());
}

TWindowMessage KeyMessage(TMessageKind kind) {
  TWindowMessage m;
  m.Kind = kind;
  m.Key = 'X';
  if (kind == TMessageKind::Char) m.Text = "x";
  return m;
}

// A character typed into the chooser dialog's edit box: from the key's
// messages to the window's back buffer repainted, against copying the edit
// box's pixels out of the back buffer. The pixels the platform painted per
// keystroke are reported beside the edit box's area.
void BM_DialogKeystroke(benchmark::State& state) {
  if (DesignPackagePath().empty()) {
    state.SkipWithError("the design package is not part of this build");
    return;
  }
  BenchSession session;
  PackageLoad design(DesignPackagePath());
  const TClass dialogClass = DialogClass(state, design);
  if (!dialogClass) return;
  Owned<TCustomForm> dialog(static_cast<TCustomForm*>(CreateComponent(dialogClass, Application)));
  auto* edit = DynCast<TCustomEdit>(dialog->FindComponent("QzeditClassName"));
  if (!edit) {
    state.SkipWithError("the dialog has no edit box QzeditClassName");
    return;
  }
  dialog->Show();
  TWindowSurface surface(dialog.get());
  surface.Repaint();
  TInputEvent click;
  click.Kind = TInputKind::Click;
  click.Control = edit->Name();
  DispatchInput(dialog.get(), click);
  surface.Repaint();

  const TRect editRect = BackBufferRect(edit, dialog.get());
  const TWindowMessage keyDown = KeyMessage(TMessageKind::KeyDown), keyChar = KeyMessage(TMessageKind::Char),
                       keyUp = KeyMessage(TMessageKind::KeyUp);
  const std::string startText = edit->Text();
  std::vector<std::uint8_t> copy;
  std::int64_t painted = 0, keys = 0;
  double keyTotal = 0, copyTotal = 0;
  for (auto _ : state) {
    // A full edit box starts again, out of the measured time.
    if (edit->Text().size() >= startText.size() + 16) {
      edit->SetText(startText);
      surface.Repaint();
    }
    const double start = ThreadSeconds();
    DispatchMessage(dialog.get(), keyDown);
    DispatchMessage(dialog.get(), keyChar);
    DispatchMessage(dialog.get(), keyUp);
    surface.Repaint();
    const double middle = ThreadSeconds();
    CopyPixels(surface.BackBuffer(), editRect, copy);
    const double end = ThreadSeconds();
    keyTotal += middle - start;
    copyTotal += end - middle;
    painted += surface.LastPaintedPixels();
    ++keys;
    state.SetIterationTime(middle - start);
  }
  if (edit->Text().size() <= startText.size()) {
    state.SkipWithError("the typed characters did not reach the edit box");
    return;
  }
  const double editArea = double(editRect.Width()) * editRect.Height();
  const double ratio = keyTotal / copyTotal;
  state.counters["baseline_us"] = copyTotal * 1e6 / double(keys);
  state.counters["ratio"] = ratio;
  state.counters["allowed"] = 3;
  state.counters["edit_box_pixels"] = editArea;
  state.counters["painted_pixels_per_key"] = double(painted) / double(keys);
  state.counters["painted_per_edit_area"] = double(painted) / double(keys) / editArea;
  state.counters["met"] = ratio <= 3 && double(painted) / double(keys) <= 2 * editArea ? 1 : 0;
}
BENCHMARK(BM_DialogKeystroke)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
