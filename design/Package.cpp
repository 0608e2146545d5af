// The design package: its description, the packages it needs and its units
// in initialisation order. Boxes and Qzreg of the runtime package come first
// again, so that the registry is there before the wizard's units.
#include "SysInit.h"

DEFINE_PACKAGE("Kalbrin5 for Delphi 7 (Design)", ("rtl70", "vcl70", "designide70", "kalbrin70"), Boxes, Qzreg,
               Qzwdlg, Qzwizres, Qzwiz)
