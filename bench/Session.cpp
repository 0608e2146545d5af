/*
 * Ties each package load to its unload, with paths fixed by build macros.
 */
#include "Session.h"

#include "DesignIntf.h"

std::string RuntimePackagePath() { return KALBRIN_RUNTIME_PACKAGE; }
std::string BenchPackagePath() { return KALBRIN_BENCH_PACKAGE; }
std::string DesignPackagePath() { return KALBRIN_DESIGN_PACKAGE; }

PackageLoad::PackageLoad(const std::string& path) : handle_(LoadPackage(path)) {}

PackageLoad::~PackageLoad() {
  ForgetModuleAnnouncements(handle_);
  UnloadPackage(handle_);
}

// Members are destroyed in reverse order, so the benchmarks' package unloads before the runtime
// package.
BenchSession::BenchSession() : runtime_(RuntimePackagePath()), bench_(BenchPackagePath()) {}
