// SysInit: what each module knows about itself.
#pragma once

#include "System.h"

// The handle (base address) of the module that contains `address`; 0 when
// the address lies in no loaded module.
HMODULE FindHInstance(const void* address);
// The handle of the module behind a dynamic-loader handle (dlopen's result);
// 0 for a null or unknown handle.
HMODULE ModuleOfLibraryHandle(void* libraryHandle);

namespace {
// Every module gets its own anchor, so HInstance() answers for the module
// whose code calls it.
[[maybe_unused]] const char ModuleAnchor = 0;
[[maybe_unused]] HMODULE HInstance() { return FindHInstance(&ModuleAnchor); }
}  // namespace
