// PaletteIcons: the 24×24 picture a palette button shows for a class. A
// module gives its classes theirs as bitmap resources named after the
// class (a package so, the host for the platform's classes); a class
// without one shows the host's default, and the arrow has its own.
#pragma once

#include "Classes.h"
#include "Graphics.h"

void LoadPaletteIcon(TComponentClass cls, TBitmap* icon);
void LoadPaletteArrow(TBitmap* icon);
