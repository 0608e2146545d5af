// Painting a full-screen box into a 32-bit bitmap, against filling the same
// bitmap with one colour in a plain loop.
#include <cstdint>

#include "Controls.h"
#include "Graphics.h"
#include "Session.h"

namespace {

constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;

void FillBitmap(TBitmap& bitmap, std::uint32_t pixel) {
  const int width = bitmap.Width(), height = bitmap.Height();
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<std::uint32_t*>(bitmap.ScanLine(y));
    for (int x = 0; x < width; ++x) row[x] = pixel;
  }
}

void BM_BoxPaint(benchmark::State& state) {
  BenchSession session;
  Owned<TControl> box(static_cast<TControl*>(
      CreateComponent(session.Entry<TBenchClassFunc>(PlainBoxClassEntry)(), nullptr)));
  box->SetBounds(0, 0, ScreenWidth, ScreenHeight);
  TBitmap painted, filled;
  for (TBitmap* bitmap : {&painted, &filled}) {
    bitmap->SetPixelFormat(pf32bit);
    bitmap->SetSize(ScreenWidth, ScreenHeight);
  }
  CompareWithBaseline(
      state, 1.2, [&] { PaintControlTree(box.get(), &painted); },
      [&] { FillBitmap(filled, 0x00F0F0F0u); });
  benchmark::DoNotOptimize(filled.ScanLine(ScreenHeight / 2));
  // A box that painted nothing would look fast: its centre must hold its colour.
  if (painted.PixelColor(ScreenWidth / 2, ScreenHeight / 2) != ColorToRGB(clBtnFace))
    state.SkipWithError("the box did not paint its background");
}
BENCHMARK(BM_BoxPaint)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
