// The registry of container classes: lookups by name and by index in a list
// of 1,000 classes, and the purge of the classes of a module that unloads.
#include <cstdio>
#include <cstring>
#include <vector>

#include "DesignIntf.h"
#include "Session.h"
#include "SysInit.h"

namespace {

constexpr int LocalCapacity = 4096;

// Container classes whose records lie in this program's image: the purge of
// the benchmarks' package must walk past them and leave them.
TClass LocalClass(int number, TClass parent) {
  static TClassRecord records[LocalCapacity];
  static char names[LocalCapacity][24];
  TClassRecord& record = records[number];
  if (!record.Name) {
    std::snprintf(names[number], sizeof names[number], "TLocalBox%04d", number);
    record.Name = names[number];
    record.Parent = parent;
    record.UnitName = "RegistryBench";
  }
  return &record;
}

// A session whose registry holds, after the six base classes, `local`
// classes of this program and then `module` classes of the benchmarks'
// package. The entries of this program leave with the session.
class RegistryFixture {
 public:
  RegistryFixture(int local, int module)
      : register_(session_.Entry<TBenchRegisterFunc>(RegisterContainerEntry)),
        unregister_(session_.Entry<TBenchRegisterFunc>(UnRegisterContainerEntry)),
        moduleClass_(session_.Entry<TBenchModuleClassFunc>(ModuleClassEntry)),
        ByName(session_.Entry<TBenchByNameFunc>(ContainerByNameEntry)),
        ByIndex(session_.Entry<TBenchByIndexFunc>(ContainerByIndexEntry)),
        Count(session_.Entry<TBenchCountFunc>(ContainerCountEntry)) {
    const TClass box = session_.Entry<TBenchClassFunc>(PlainBoxClassEntry)();
    for (int i = 0; i < local; ++i) {
      locals_.push_back(LocalClass(i, box));
      register_(locals_.back());
    }
    RegisterModuleClasses(module);
  }
  ~RegistryFixture() {
    for (TClass cls : locals_) unregister_(cls);
    ForgetModuleAnnouncements(HInstance());
    ForgetModuleAnnouncements(session_.BenchHandle());
  }

  void RegisterModuleClasses(int count) {
    for (int i = 0; i < count; ++i) register_(moduleClass_(i));
  }
  // What the package loader does for the benchmarks' package before it unmaps it.
  void PurgeModule() { NotifyModuleUnload(session_.BenchHandle()); }
  void ForgetPackageAnnouncements() { ForgetModuleAnnouncements(session_.BenchHandle()); }

 private:
  BenchSession session_;
  TBenchRegisterFunc register_, unregister_;
  TBenchModuleClassFunc moduleClass_;
  std::vector<TClass> locals_;

 public:
  const TBenchByNameFunc ByName;
  const TBenchByIndexFunc ByIndex;
  const TBenchCountFunc Count;
};

constexpr int RegistrySize = 1000;

void BM_RegistryLookupByName(benchmark::State& state) {
  RegistryFixture registry(RegistrySize / 2, RegistrySize / 2);
  // The last entry, written in other letter case, and a name that is not
  // there: both walk the whole list.
  const char* name = state.range(0) == 0 ? "tmodulebox0499" : "TNoSuchBox";
  const std::size_t length = std::strlen(name);
  const TClass expected = state.range(0) == 0 ? registry.ByIndex(registry.Count() - 1) : nullptr;
  for (auto _ : state) {
    if (registry.ByName(name, length) != expected) {
      state.SkipWithError("the lookup found the wrong class");
      break;
    }
  }
  state.SetLabel(state.range(0) == 0 ? "last entry" : "missing name");
  state.counters["entries"] = registry.Count();
  state.counters["per_entry"] = PerEntry(registry.Count());
}
BENCHMARK(BM_RegistryLookupByName)->Arg(0)->Arg(1);

void BM_RegistryLookupByIndex(benchmark::State& state) {
  RegistryFixture registry(RegistrySize / 2, RegistrySize / 2);
  const int count = registry.Count();
  int index = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(registry.ByIndex(index));
    index = index + 1 == count ? 0 : index + 1;
  }
  state.counters["entries"] = count;
}
BENCHMARK(BM_RegistryLookupByIndex);

// Half of the entries belong to the module that unloads; the purge must stay
// linear in the number of entries.
void BM_RegistryModulePurge(benchmark::State& state) {
  const int entries = int(state.range(0));
  RegistryFixture registry(entries / 2, 0);
  for (auto _ : state) {
    state.PauseTiming();
    registry.ForgetPackageAnnouncements();
    registry.RegisterModuleClasses(entries / 2);
    state.ResumeTiming();
    registry.PurgeModule();
  }
  if (registry.Count() != entries / 2 + 6) state.SkipWithError("the purge left classes of the module behind");
  state.SetComplexityN(entries);
  state.counters["purged"] = entries / 2;
  state.counters["per_entry"] = PerEntry(entries);
}
BENCHMARK(BM_RegistryModulePurge)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
