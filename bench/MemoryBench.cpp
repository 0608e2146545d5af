// Heap bytes per box, and per owned component read from a stored layout.
#include <malloc.h>

#include <vector>

#include "Session.h"

namespace {

// Bytes handed out by the allocator now, small and large blocks alike.
double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd);
}

// The heap growth per instance while `count` instances of `cls` live.
double BytesPerInstance(TClass cls, int count) {
  CreateComponent(cls, nullptr)->Free();  // first-use caches are not the instance's
  std::vector<TComponent*> instances;
  instances.reserve(std::size_t(count));
  const double before = HeapInUse();
  for (int i = 0; i < count; ++i) instances.push_back(CreateComponent(cls, nullptr));
  const double growth = HeapInUse() - before;
  for (TComponent* instance : instances) instance->Free();
  return growth / count;
}

void BM_HeapPerInstance(benchmark::State& state) {
  BenchSession session;
  const TClass box = session.Entry<TBenchClassFunc>(PlainBoxClassEntry)();
  const TClass benchBox = session.Entry<TBenchClassFunc>(BenchBoxClassEntry)();
  double perBox = 0, perDesignedBox = 0;
  for (auto _ : state) {
    perBox = BytesPerInstance(box, 1000);
    perDesignedBox = BytesPerInstance(benchBox, 100);
  }
  state.counters["bytes_per_TBox"] = perBox;
  state.counters["bytes_per_designed_box"] = perDesignedBox;
  // The designed box is a TBox with its 100 components (its extra fields are
  // part of the object and count towards the components).
  state.counters["bytes_per_component"] = (perDesignedBox - perBox) / 100;
}
BENCHMARK(BM_HeapPerInstance)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
