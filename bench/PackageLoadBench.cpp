// Loading and unloading the runtime package (its unit bodies, the six
// registrations, the module-unload hook), against mapping and unmapping the
// same file with the dynamic loader alone.
#include <dlfcn.h>

#include "Session.h"

namespace {

bool Mapped(const std::string& path) {
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (handle) dlclose(handle);
  return handle != nullptr;
}

void BM_RuntimePackageLoad(benchmark::State& state) {
  const std::string path = RuntimePackagePath();
  // The benchmark runs several times; only the first run can see the
  // package unmapped, and whether it stays so is reported below.
  static const bool mappedBefore = Mapped(path);
  if (mappedBefore) {
    state.SkipWithError("the runtime package is already mapped: its loading cannot be measured");
    return;
  }
  CompareWithBaseline(
      state, 1.5, [&] { PackageLoad load(path); },
      [&] {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // the flags the package loader uses
        if (!handle) throw Exception(dlerror());
        dlclose(handle);
      });
  // 0 when the dynamic loader keeps the file mapped after the last close,
  // and both sides then measure no mapping at all.
  state.counters["unmapped"] = Mapped(path) ? 0 : 1;
}
// First, while nothing else has mapped the runtime package.
BENCHMARK(BM_RuntimePackageLoad)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
