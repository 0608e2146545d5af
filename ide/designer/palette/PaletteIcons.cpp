/*
 * Fills the caller's bitmap from resources, trying the class's module, then the host, then a
 * default picture, so a class without its own resource still gets an icon.
 */
#include "PaletteIcons.h"

#include "SysInit.h"
#include "Windows.h"

namespace {

constexpr const char* DefaultIcon = "PaletteDefault";
constexpr const char* ArrowIcon = "PaletteArrow";

bool LoadNamed(HMODULE module, const char* name, TBitmap* icon) {
  // Looking for the resource before loading turns a missing one into false, so the caller can try
  // the next module.
  if (!module || !FindResource(module, name, TResourceType::Bitmap)) return false;
  icon->LoadFromResourceName(module, name);
  return true;
}

}  // namespace

void LoadPaletteIcon(TComponentClass cls, TBitmap* icon) {
  // The class's own module first: a package's icon wins over the host's.
  if (LoadNamed(FindClassHInstance(cls), cls->Name, icon) || LoadNamed(HInstance(), cls->Name, icon)) return;
  icon->LoadFromResourceName(HInstance(), DefaultIcon);
}

void LoadPaletteArrow(TBitmap* icon) { icon->LoadFromResourceName(HInstance(), ArrowIcon); }
