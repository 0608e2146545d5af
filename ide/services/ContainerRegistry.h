// ContainerRegistry: the container class registry of the loaded runtime
// package, reached through the routines the package exports, as the IDE
// reaches a package's code.
#pragma once

#include <string_view>

#include "System.h"

class TContainerRegistry {
 public:
  // Raises EPackageError when the package exports no registry.
  explicit TContainerRegistry(HMODULE runtimePackage);

  int Count() const { return count_(); }
  TClass ClassAt(int index) const { return classAt_(index); }
  int BaseContainerOf(TClass cls) const { return baseContainer_(cls); }
  // The first registered class of that name, letter case ignored; null when none.
  TClass Find(std::string_view className) const { return classNamed_(className); }

 private:
  int (*count_)() = nullptr;
  TClass (*classAt_)(int) = nullptr;
  TClass (*classNamed_)(std::string_view) = nullptr;
  int (*baseContainer_)(TClass) = nullptr;
};
