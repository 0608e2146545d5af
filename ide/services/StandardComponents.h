// StandardComponents: the class library's own components on the IDE's
// palette, on the pages where the IDE keeps them, before any package adds
// its pages.
#pragma once

#include "ComponentPalette.h"

void RegisterStandardComponents(TComponentPalette& palette);
