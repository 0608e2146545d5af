/*
 * Binds three routines of a loaded package to typed function pointers and looks up container
 * classes by name through them. The constructor resolves all three or throws.
 */
#include "ContainerRegistry.h"

#include "SysUtils.h"
#include "Windows.h"

namespace {

template <class F>
F ExportedRoutine(HMODULE package, const char* decoratedName) {
  void* routine = GetProcAddress(package, decoratedName);
  if (!routine)
    throw EPackageError(Format("Package %s exports no routine %s", {GetModuleFileName(package), decoratedName}));
  // The cast checks nothing: F must agree with the signature encoded in the decorated name, so
  // change the two together.
  return reinterpret_cast<F>(routine);
}

}  // namespace

// The routines are exported under their decorated (mangled) names:
// GetCustomContainerClassListCount(), GetCustomContainerClass(int),
// GetBaseContainer(TClass).
TContainerRegistry::TContainerRegistry(HMODULE runtimePackage)
    : count_(ExportedRoutine<int (*)()>(runtimePackage, "_Z32GetCustomContainerClassListCountv")),
      classAt_(ExportedRoutine<TClass (*)(int)>(runtimePackage, "_Z23GetCustomContainerClassi")),
      baseContainer_(ExportedRoutine<int (*)(TClass)>(runtimePackage, "_Z16GetBaseContainerPK12TClassRecord")) {}

// Ignores case, returns the first match, and gives null when no class has the name.
TClass TContainerRegistry::Find(std::string_view className) const {
  const int count = Count();
  for (int i = 0; i < count; ++i)
    if (TClass cls = ClassAt(i); SameText(cls->ClassName(), className)) return cls;
  return nullptr;
}
