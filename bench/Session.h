// What the benchmarks share: the packages they load, the entry points of the
// benchmarks' package, and the comparison of a figure with its baseline.
#pragma once

#include <string>

#include "Baseline.h"
#include "BenchEntries.h"
#include "Classes.h"
#include "SysUtils.h"

std::string RuntimePackagePath();
std::string BenchPackagePath();
// Empty when the design package is not part of the build.
std::string DesignPackagePath();

// One load of a package, ended when it goes; the designer forgets what the
// package announced first, as the IDE does before it unloads a package.
class PackageLoad {
 public:
  explicit PackageLoad(const std::string& path);
  ~PackageLoad();
  PackageLoad(const PackageLoad&) = delete;
  PackageLoad& operator=(const PackageLoad&) = delete;
  HMODULE Handle() const { return handle_; }

 private:
  HMODULE handle_;
};

// The runtime package and the benchmarks' package, loaded for one benchmark.
class BenchSession {
 public:
  BenchSession();

  template <class F>
  F Entry(const char* name) const {
    void* symbol = GetProcAddress(bench_.Handle(), name);
    if (!symbol) throw Exception(std::string("The benchmarks' package has no entry point ") + name);
    return reinterpret_cast<F>(symbol);
  }
  HMODULE RuntimeHandle() const { return runtime_.Handle(); }
  HMODULE BenchHandle() const { return bench_.Handle(); }

 private:
  PackageLoad runtime_;
  PackageLoad bench_;
};

// Time per entry, from a figure of `entries` handled per iteration.
inline benchmark::Counter PerEntry(double entries) {
  return benchmark::Counter(entries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
