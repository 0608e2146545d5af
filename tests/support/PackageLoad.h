// One load of a package through the loader, for the tests that load the
// packages themselves.
#pragma once

#include <string>

#include "Windows.h"

// Ended when it goes. Before it unloads, the designer forgets what the
// package announced, as the IDE does, so that no announcement outlives the
// classes it names.
class PackageLoad {
 public:
  explicit PackageLoad(const std::string& path);
  // A destructor must not throw: a failed unload fails the test instead.
  ~PackageLoad();
  PackageLoad(const PackageLoad&) = delete;
  PackageLoad& operator=(const PackageLoad&) = delete;

  HMODULE Handle() const { return handle_; }
  void Unload();  // ends the load now; the destructor then does nothing

 private:
  HMODULE handle_ = 0;
};
