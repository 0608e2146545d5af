// The runtime package: its description, the packages it needs and its units
// in initialisation order.
#include "SysInit.h"

#if KALBRIN_FLAVOUR == 100
DEFINE_PACKAGE("Kalbrin5 for Delphi 2007", ("rtl100", "vcl100", "designide100"), Boxes, Qzreg, Qzregprc)
#else
DEFINE_PACKAGE("Kalbrin5 for Delphi 7", ("rtl70", "vcl70", "designide70"), Boxes, Qzreg, Qzregprc)
#endif
