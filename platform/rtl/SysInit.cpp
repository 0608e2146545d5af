#include "SysInit.h"

#include <dlfcn.h>
#include <link.h>

HMODULE FindHInstance(const void* address) {
  Dl_info info;
  if (!address || dladdr(address, &info) == 0) return 0;
  return reinterpret_cast<HMODULE>(info.dli_fbase);
}

HMODULE ModuleOfLibraryHandle(void* libraryHandle) {
  link_map* map = nullptr;
  if (!libraryHandle || dlinfo(libraryHandle, RTLD_DI_LINKMAP, &map) != 0 || !map) return 0;
  // The dynamic section lies inside the module's own image.
  return FindHInstance(map->l_ld);
}
