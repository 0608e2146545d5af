/*
 * Loads package libraries in a fixed order, lets each register with the host, and lets them go in
 * reverse. The constructor fills the palette with the standard components before it loads
 * anything; Load then appends to packages_, and Close works from the back of that list.
 */
#include "PackageSession.h"

#include <cstdlib>

#include "ContainerRegistry.h"
#include "StandardComponents.h"
#include "SysUtils.h"
#include "Windows.h"

namespace fs = std::filesystem;

fs::path DefaultPackageDirectory() {
  if (const char* dir = std::getenv("KALBRIN_PACKAGE_DIR"); dir && *dir) return dir;
  std::error_code ec;
  // For /opt/k/bin/ide the result is /opt/k/lib; if the link cannot be read, exe is empty and the
  // result is the relative path ../lib.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return (exe.parent_path() / ".." / "lib").lexically_normal();
}

TPackageSession::TPackageSession(const fs::path& projectDirectory, const std::vector<std::string>& extraPackages)
    : host_(projectDirectory) {
  const fs::path dir = DefaultPackageDirectory();
  RegisterStandardComponents(host_.Palette());
  try {
    Load((dir / "kalbrin70.so").string());
    Load((dir / "kalbrin70dsg.so").string());
    for (const std::string& path : extraPackages) Load(path);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the packages loaded so far are
    // closed here.
    CloseQuietly();
    throw;
  }
}

TPackageSession::~TPackageSession() { CloseQuietly(); }

// On the way out of a failure that is being reported already.
void TPackageSession::CloseQuietly() noexcept {
  try {
    Close();
  } catch (...) {
  }
}

TComponentClass TPackageSession::FindRegisteredClass(std::string_view className) {
  // The container registry wins over the palette for the same name. RuntimePackage needs a loaded
  // package, so this must not be called after Close.
  if (TClass container = TContainerRegistry(RuntimePackage()).Find(className)) return container;
  return host_.Palette().Find(className);
}

void TPackageSession::Load(const std::string& path) {
  HMODULE package = LoadPackage(path);
  // Recorded before Register runs, so that Close also handles a package whose registration raises.
  packages_.push_back(package);
  // A package's registration procedure is its exported entry "Register".
  if (auto registerProc = reinterpret_cast<void (*)()>(GetProcAddress(package, "Register")))
    host_.RegisterPackage(package, registerProc);
}

void TPackageSession::Close() {
  std::exception_ptr first;
  while (!packages_.empty()) {
    HMODULE package = packages_.back();
    // Removed before the calls that may raise, so the loop still reaches the next package and
    // ends.
    packages_.pop_back();
    try {
      host_.ReleasePackage(package);
      UnloadPackage(package);
    } catch (...) {
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}
