// Creating the chooser dialog from its stored form up to the first picture
// shown, against decoding its image list's pictures alone.
#include <cctype>

#include "ExtCtrls.h"
#include "Forms.h"
#include "ImgList.h"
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
  const auto dialogClass = static_cast<TClass>(GetProcAddress(design.Handle(), DialogClassSymbol));
  if (!dialogClass) {
    state.SkipWithError("the design package does not export the dialog's class record");
    return;
  }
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
