// Heap bytes per box, and per owned component of the designed box, read
// from its stored layout and built in code.
#include "Session.h"

namespace {

void BM_HeapPerInstance(benchmark::State& state) {
  BenchSession session;
  const TClass box = session.Entry<TBenchClassFunc>(PlainBoxClassEntry)();
  const TClass benchBox = session.Entry<TBenchClassFunc>(BenchBoxClassEntry)();
  const auto buildInCode = session.Entry<TBenchBuildFunc>(BuildBenchBoxInCodeEntry);
  const auto release = [](TComponent* c) { c->Free(); };
  double perBox = 0, perDesignedBox = 0, perBoxInCode = 0;
  for (auto _ : state) {
    perBox = HeapPerInstance(1000, [&] { return CreateComponent(box, nullptr); }, release);
    perDesignedBox = HeapPerInstance(100, [&] { return CreateComponent(benchBox, nullptr); }, release);
    perBoxInCode = HeapPerInstance(100, buildInCode, release);
  }
  state.counters["bytes_per_TBox"] = perBox;
  state.counters["bytes_per_designed_box"] = perDesignedBox;
  // The designed box is a TBox with its 100 components (its extra fields are
  // part of the object and count towards the components).
  const double perComponent = (perDesignedBox - perBox) / 100;
  state.counters["bytes_per_component"] = perComponent;
  state.counters["bytes_per_component_in_code"] = (perBoxInCode - perBox) / 100;
  // What a component read from a layout took before the name lookups were indexed.
  constexpr double allowedPerComponent = 912;
  state.counters["allowed"] = allowedPerComponent;
  state.counters["met"] = perComponent <= allowedPerComponent ? 1 : 0;
}
BENCHMARK(BM_HeapPerInstance)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
