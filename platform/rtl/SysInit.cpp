#include "SysInit.h"

#include <dlfcn.h>
#include <link.h>

HMODULE FindHInstance(const void* address) {
  // The loader's own object lookup: dladdr would also search the module's
  // symbols for the nearest one, which costs more than the module purges
  // and layout reads that ask this for every class can afford.
  dl_find_object found;
  if (!address || _dl_find_object(const_cast<void*>(address), &found) != 0) return 0;
  return reinterpret_cast<HMODULE>(found.dlfo_map_start);
}

HMODULE ModuleOfLibraryHandle(void* libraryHandle) {
  link_map* map = nullptr;
  if (!libraryHandle || dlinfo(libraryHandle, RTLD_DI_LINKMAP, &map) != 0 || !map) return 0;
  // The dynamic section lies inside the module's own image.
  return FindHInstance(map->l_ld);
}
