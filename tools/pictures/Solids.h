// Solids: the wizard's emblem of three small solids (a red cone, a blue
// sphere, a yellow cube), as the Finish button's glyph and as the wizard icon.
#pragma once

#include "Graphics.h"

// Grey behind the glyph; the bitmap button treats the bottom-left pixel's
// colour as transparent.
inline constexpr TColor GlyphBackground = RGB(189, 189, 189);

// 18 x 17, 8 bits per pixel with a palette of the colours used.
Owned<TBitmap> DrawFinishGlyph();
// 32 x 32, 16 colours, masked outside the solids.
Owned<TIcon> DrawWizardIcon();
