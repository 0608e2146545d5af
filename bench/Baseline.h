// Measuring a figure beside its baseline in the same run, and heap growth;
// shared by kalbrin-bench and the peer programs, so it needs no platform.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <ctime>

// The CPU time of the calling thread (its time in the kernel included), so
// that other work on a busy machine does not weigh on one side only.
inline double ThreadSeconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs `measured` and `baseline` alternately, one of each per iteration, so
// that both see the same machine state. The measured time is the
// benchmark's own (use UseManualTime); the baseline's time and their ratio
// are reported beside it, and the ratio is returned.
template <class Measured, class Baseline>
double MeasureAgainstBaseline(benchmark::State& state, Measured&& measured, Baseline&& baseline) {
  double measuredTotal = 0, baselineTotal = 0;
  for (auto _ : state) {
    const double start = ThreadSeconds();
    measured();
    const double middle = ThreadSeconds();
    baseline();
    const double end = ThreadSeconds();
    measuredTotal += middle - start;
    baselineTotal += end - middle;
    state.SetIterationTime(middle - start);
  }
  const double ratio = measuredTotal / baselineTotal;
  state.counters["baseline_us"] = baselineTotal * 1e6 / double(state.iterations());
  state.counters["ratio"] = ratio;
  return ratio;
}

// As MeasureAgainstBaseline, with the ratio allowed and whether it is met.
template <class Measured, class Baseline>
void CompareWithBaseline(benchmark::State& state, double allowedRatio, Measured&& measured,
                         Baseline&& baseline) {
  const double ratio = MeasureAgainstBaseline(state, measured, baseline);
  state.counters["allowed"] = allowedRatio;
  state.counters["met"] = ratio <= allowedRatio ? 1 : 0;
}

// Bytes handed out by the allocator now, small and large blocks alike.
inline double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return double(info.uordblks + info.hblkhd);
}

// The heap growth per instance while `count` instances made by `make` live;
// `release` frees one. One instance is made and freed first: first-use
// caches are not the instance's.
template <class Make, class Release>
double HeapPerInstance(int count, Make&& make, Release&& release) {
  release(make());
  using Instance = decltype(make());
  Instance* instances = new Instance[count];
  const double before = HeapInUse();
  for (int i = 0; i < count; ++i) instances[i] = make();
  const double growth = HeapInUse() - before;
  for (int i = 0; i < count; ++i) release(instances[i]);
  delete[] instances;
  return growth / count;
}
