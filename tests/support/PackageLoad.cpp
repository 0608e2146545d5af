/*
 * Ties a package's load to an object's lifetime; ending it early and destroying the object share
 * one path.
 */
#include "PackageLoad.h"

#include <gtest/gtest.h>

#include <utility>

#include "DesignIntf.h"
#include "SysUtils.h"

PackageLoad::PackageLoad(const std::string& path) : handle_(LoadPackage(path)) {}

PackageLoad::~PackageLoad() {
  try {
    Unload();
  } catch (const Exception& e) {
    ADD_FAILURE() << "unloading a package raised " << e.ClassName() << ": " << e.Message();
  }
}

void PackageLoad::Unload() {
  if (!handle_) return;
  // Cleared first, so that a throw below cannot make the destructor unload again.
  const HMODULE module = std::exchange(handle_, 0);
  ForgetModuleAnnouncements(module);
  UnloadPackage(module);
}
