// PackageSession: the IDE's packages for one run of the host. The runtime
// package, then the design package, then the developer's packages are
// loaded and registered with the IDE; they leave in reverse order.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "IDEServices.h"

// Where kalbrin70.so and kalbrin70dsg.so are: $KALBRIN_PACKAGE_DIR when set,
// else the library directory beside the executable's (../lib).
std::filesystem::path DefaultPackageDirectory();

class TPackageSession {
 public:
  // Installs the IDE with `projectDirectory` for new modules, then loads the
  // packages; raises EPackageError when one cannot be loaded (those already
  // loaded leave again).
  TPackageSession(const std::filesystem::path& projectDirectory, const std::vector<std::string>& extraPackages);
  // Closes the session when Close did not.
  ~TPackageSession();
  TPackageSession(const TPackageSession&) = delete;
  TPackageSession& operator=(const TPackageSession&) = delete;

  TIDEHost& Host() { return host_; }
  HMODULE RuntimePackage() const { return packages_.front(); }
  // A class that a loaded package registered, in the container registry or
  // on the palette (letter case ignored); null when none did.
  TComponentClass FindRegisteredClass(std::string_view className);
  const std::vector<HMODULE>& Packages() const { return packages_; }
  // Releases and unloads the packages, last loaded first; every package is
  // unloaded even when one raises, then the first exception goes on.
  void Close();

 private:
  // Loads the package and calls its exported Register, if it has one.
  void Load(const std::string& path);
  void CloseQuietly() noexcept;

  TIDEHost host_;
  std::vector<HMODULE> packages_;  // load order
};
