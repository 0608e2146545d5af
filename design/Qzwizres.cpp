#include "Qzwizres.h"

#include "SysInit.h"

// The texts are templates/QzSource*.pas, embedded under these identifiers.
RESOURCESTRING(sQzSourceContainerReg, 65520)
RESOURCESTRING(sQzSourceForm, 65521)
RESOURCESTRING(sQzSourceContainer, 65522)

DEFINE_EMPTY_UNIT(Qzwizres)
