/*
 * Binds the registry to a loaded package by looking up four exported routines by name and keeping
 * their addresses. The lookups run in the constructor, so a package lacking one of them yields no
 * registry object. The addresses are valid only while the package stays loaded.
 */
#include "ContainerRegistry.h"

#include "SysUtils.h"
#include "Windows.h"

namespace {

template <class F>
F ExportedRoutine(HMODULE package, const char* decoratedName) {
  // F is not checked against the routine: it must match the signature in the decorated name, where
  // a final "i", for instance, means one int parameter.
  void* routine = GetProcAddress(package, decoratedName);
  if (!routine)
    throw EPackageError(Format("Package %s exports no routine %s", {GetModuleFileName(package), decoratedName}));
  return reinterpret_cast<F>(routine);
}

}  // namespace

// The routines are exported under their decorated (mangled) names:
// GetCustomContainerClassListCount(), GetCustomContainerClass(int),
// GetCustomContainerClass(std::string_view), GetBaseContainer(TClass).
TContainerRegistry::TContainerRegistry(HMODULE runtimePackage)
    : count_(ExportedRoutine<int (*)()>(runtimePackage, "_Z32GetCustomContainerClassListCountv")),
      classAt_(ExportedRoutine<TClass (*)(int)>(runtimePackage, "_Z23GetCustomContainerClassi")),
      classNamed_(ExportedRoutine<TClass (*)(std::string_view)>(
          runtimePackage, "_Z23GetCustomContainerClassSt17basic_string_viewIcSt11char_traitsIcEE")),
      baseContainer_(ExportedRoutine<int (*)(TClass)>(runtimePackage, "_Z16GetBaseContainerPK12TClassRecord")) {}
